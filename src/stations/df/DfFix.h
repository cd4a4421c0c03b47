// SPDX-License-Identifier: GPL-3.0-or-later
// The position of a hunted transmitter from the DF reports of one frequency:
// the maximum-likelihood point, its 50% and 95% regions in their true shape,
// the 95% ellipse that best matches the region, each report's residual, and
// the warnings a hunter needs before trusting it.
#pragma once

#include <string>
#include <vector>

#include "geo/Geodesy.h"
#include "stations/df/DfFixParts.h"
#include "stations/df/DfReport.h"

namespace tarvik {

struct TDfFix {
  std::string Frequency;
  bool HasFix = false;  // false: no solution; Warnings says why
  double Lat = 0.0, Lon = 0.0;
  double SemiMajorMiles = 0.0, SemiMinorMiles = 0.0;
  double OrientationDeg = 0.0;  // the major axis, clockwise from true north, 0..180
  double SigmaDeg = 0.0;        // root mean square of the bearings' standard deviations
  int Bearings = 0;             // beam reports used
  std::vector<TDfUsed> Used;
  std::vector<TDfRegion> Regions;  // 50 then 95
  std::vector<std::string> Warnings;
  TDfGrid Grid;

  // Whether (lat, lon) lies inside the region of `level` (50 or 95).
  bool InRegion(double lat, double lon, int level) const;
};

// The fix of one frequency group from its usable reports (those of a
// TDfStore window). A fix needs two bearings, or one bearing and two heard
// omni reports; otherwise, or when the reports admit no bounded solution,
// HasFix is false and a warning says why.
TDfFix ComputeDfFix(const std::vector<TDfReport>& reports, const std::string& frequency = {});

}  // namespace tarvik
