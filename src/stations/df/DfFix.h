// SPDX-License-Identifier: GPL-3.0-or-later
// The position of a hunted transmitter from the DF reports of one frequency:
// the maximum-likelihood point, its 50% and 95% regions in their true shape,
// the 95% ellipse that best matches the region, each report's residual, and
// the warnings a hunter needs before trusting it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geo/Geodesy.h"
#include "stations/df/DfFixParts.h"
#include "stations/df/DfReport.h"

namespace tarvik {

// Each report that disagrees with the fix has a warning starting with this.
inline constexpr std::string_view kDfDisagreePrefix = "reports disagree: ";

struct TDfFix {
  std::string Frequency;
  bool HasFix = false;  // false: no solution; Warnings says why
  double Lat = 0.0, Lon = 0.0;
  double SemiMajorMiles = 0.0, SemiMinorMiles = 0.0;
  double OrientationDeg = 0.0;     // the major axis, clockwise from true north, 0..180
  double SigmaDeg = 0.0;           // root mean square of the bearings' standard deviations, as their digits claim
  double EstimatedSigmaDeg = 0.0;  // the same as the bearings' agreement shows (BoundScale times the bounds)
  int Bearings = 0;                // beam reports used, a repeat counted once
  // The bearings' spread as a fraction of their quality classes' bounds,
  // estimated from how they agree (the class says between 0.5 and 1); near 1
  // with few bearings, where the evidence cannot narrow it.
  double BoundScale = 0.0;
  // How widely the bearings scatter about the fix against what their quality
  // digits claim (half the class's bound): 1 as claimed, up to 2 still inside
  // the class, more when the digits promise too much. 0 with fewer than three
  // bearings that agree with the fix.
  double ScatterRatio = 0.0;
  // A common rotation of the bearings (four or more), clockwise degrees, with
  // its standard error; Rotated when it stands clear of its error and is
  // large enough to matter (a compass on magnetic north).
  double RotationDeg = 0.0, RotationSigmaDeg = 0.0;
  bool Rotated = false;
  int Repeats = 0;                   // bearings re-sent unchanged from the same place, counted once
  bool WhichBearingUnclear = false;  // one of three bearings disagrees, and which one cannot be told
  std::vector<TDfUsed> Used;
  std::vector<TDfRegion> Regions;  // 50 then 95
  std::vector<TDfRegion> Heat;     // the likelihood's contours, outermost first (kDfHeatPercents)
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
