// SPDX-License-Identifier: GPL-3.0-or-later
// Where to drive: from the own position, the bearing and distance to a fix
// and to the far edge of its 95% region (how far the fox may be at most),
// and whether the fix still tells where the fox is now.
#pragma once

#include <optional>
#include <string>

#include "aprs/APRSData.h"
#include "stations/df/DfFix.h"

namespace tarvik {

struct TDfDirections {
  double BearingToFix = 0.0;  // degrees true
  double MilesToFix = 0.0;
  double BearingToFar = 0.0;  // the 95% region's point farthest from the own position
  double MilesToFar = 0.0;
};

// Nothing without a fix.
std::optional<TDfDirections> DfDirectionsFrom(double lat, double lon, const TDfFix& fix);

enum class TDfFixState { Fresh, Stale, NoFix };

// A fix whose newest report is older than this no longer says where a moving
// fox is: the hunt is drawn grey and called stale.
inline constexpr double kDfStaleMinutes = 10.0;

// No fix, a stale one, or a fresh one at `now`.
TDfFixState DfFixStateAt(const TDfFix* fix, aprs::TDateTime now);

// "to the fix 37° 2.4 mi, far edge 52° 3.1 mi": one line for a label.
std::string DfDirectionsText(const TDfDirections& d);

}  // namespace tarvik
