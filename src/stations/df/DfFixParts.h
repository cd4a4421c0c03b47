// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a DF fix (DfFix.h) that its steps fill in: each report as
// used, with its residual; the regions; the likelihood sampled on a grid.
#pragma once

#include <array>
#include <vector>

#include "geo/Geodesy.h"
#include "stations/df/DfReport.h"

namespace tarvik {

// The uncertainty of a hunter's own position, miles: what keeps a fix from
// collapsing onto a reporting station.
inline constexpr double kDfHunterSigmaMiles = 0.03;

struct TDfUsed {
  TDfReport Report;
  double Residual = 0.0;  // standard deviations; a bearing's sign is observed minus expected
  bool Flagged = false;   // beyond kDfFlagSigmas; a "not heard" report, when the fix lies inside its circle
  bool Repeat = false;    // the same bearing re-sent from the same place: counted once, with the first
};

inline constexpr double kDfFlagSigmas = 3.0;

// The contours of a fix's heat picture: percent of the probability inside,
// outermost first, so that each is drawn over the wider ones.
inline constexpr std::array<int, 8> kDfHeatPercents = {90, 80, 70, 60, 40, 30, 20, 10};

struct TDfRegion {
  int Level = 0;              // percent of the probability inside: 50 or 95 (a heat contour: kDfHeatPercents)
  std::vector<TLonLat> Ring;  // closed: the last point repeats the first
  double AreaSquareMiles = 0.0;
};

// The likelihood sampled around the fix, in the hunt's local plane; kept so
// that a point can be tested against a region.
struct TDfGrid {
  double OriginLat = 0.0, OriginLon = 0.0;  // the plane's centre
  double CentreX = 0.0, CentreY = 0.0;      // the grid's centre in the plane, miles
  double AxisX = 0.0, AxisY = 1.0;          // the grid's first axis, a unit vector
  double HalfU = 0.0, HalfV = 0.0;          // half extents along the two axes, miles
  int Size = 0;                             // cells per side
  std::vector<double> LogDensity;           // Size * Size, relative to the highest
  double Level50 = 0.0, Level95 = 0.0;      // log densities at the regions' edges
};

}  // namespace tarvik
