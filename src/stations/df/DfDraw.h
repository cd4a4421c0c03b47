// SPDX-License-Identifier: GPL-3.0-or-later
// A DF fix on a host map that draws only circles: the circle around the 95%
// region, centred on the fix, and a small filled circle at the fix itself.
// The same circles go into the fix's export beside its regions and bearings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stations/circles/CircleExport.h"
#include "stations/circles/MapSource.h"
#include "stations/df/DfFix.h"

namespace tarvik {

// Magenta, 0x00BBGGRR: apart from the class colours, the DF strengths and the reach.
inline constexpr std::int32_t kColorDfFix = 0xFF00FF;

// The fix's circles, the region's first; none for a group without a fix. The
// region's circle reaches the farthest point of the 95% region; the mark at
// the fix is a tenth of it, never under kDfMarkMinMiles.
std::vector<TExportCircle> DfFixCircles(const TDfFix& fix);
inline constexpr double kDfMarkMinMiles = 0.05;

// Draws DfFixCircles(fix) at true size, whatever their size on the map: the
// region's circle as an outline, the mark filled. The circles drawn.
std::vector<TExportCircle> PlotDfFix(TMapSource& host, const TDfFix& fix);

// The fix as ExportFormatOf(path) asks: its point, regions and bearings
// (DfExport.h) followed by its circles.
std::string DfFixFile(const TDfFix& fix, TExportFormat format);

}  // namespace tarvik
