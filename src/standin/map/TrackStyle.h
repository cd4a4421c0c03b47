// SPDX-License-Identifier: GPL-3.0-or-later
// How a mobile's track reads: each segment fades with its age, and an arrow
// on it points the way the station went.
#pragma once

#include <array>
#include <optional>

#include "standin/map/MapProjection.h"

namespace standin {

// The opacity of a segment whose newer end is `ageSeconds` old, from 1 when
// new down to `floor` at `maxAgeSeconds` and beyond.
double TrackOpacity(double ageSeconds, double maxAgeSeconds, double floor = 0.2);

// The three corners of an arrowhead `size` pixels long at the middle of the
// segment from `from` to `to`, pointing to `to`; none for a segment too short
// to carry one (under three arrow lengths).
std::optional<std::array<TPixel, 3>> TrackArrow(TPixel from, TPixel to, double size);

}  // namespace standin
