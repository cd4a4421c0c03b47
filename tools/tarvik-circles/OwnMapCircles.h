// SPDX-License-Identifier: GPL-3.0-or-later
// The draw pass with no map to be too small for: each station is drawn on a
// map of its own, just around it, so that its circle is kept whatever its
// size. The pass still chooses the classes, the colours and the geometry.
#pragma once

#include <functional>
#include <vector>

#include "aprs/APRSCache.h"
#include "stations/circles/CircleExport.h"
#include "stations/circles/DrawPass.h"
#include "stations/reach/Coverage.h"

namespace tarvik::circles {

// Which station positions, latitude and longitude in degrees, take part.
using TPlaceFilter = std::function<bool(double latitude, double longitude)>;

// The circles the draw pass draws for the cached stations that `keep`
// accepts, none left out as too small.
std::vector<TExportCircle> CirclesOnOwnMaps(const aprs::TPacketCache& cache, const TCircleChoice& choice, bool fullSize,
                                            const TPlaceFilter& keep);

// The measured-reach circles of the `rows` that `keep` accepts, none left out
// as too small.
std::vector<TExportCircle> ReachCirclesOnOwnMaps(const aprs::TPacketCache& cache, const std::vector<TCoverageRow>& rows,
                                                 const TPlaceFilter& keep);

}  // namespace tarvik::circles
