// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/TrackStyle.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

constexpr double kArrowLengthsPerSegment = 3.0;
constexpr double kArrowHalfWidth = 0.5;  // of its length

}  // namespace

double TrackOpacity(double ageSeconds, double maxAgeSeconds, double floor) {
  // A max age of zero, below zero or NaN, and an infinite or NaN age, all give the floor.
  if (!(maxAgeSeconds > 0) || !std::isfinite(ageSeconds)) return floor;
  // Age is clamped to 0..max: with the default floor 0.2, an age of 30 s out of 60 s gives fresh
  // 0.5 and opacity 0.6.
  const double fresh = 1.0 - std::clamp(ageSeconds, 0.0, maxAgeSeconds) / maxAgeSeconds;
  return floor + (1.0 - floor) * fresh;
}

std::optional<std::array<TPixel, 3>> TrackArrow(TPixel from, TPixel to, double size) {
  const double dx = to.X - from.X;
  const double dy = to.Y - from.Y;
  const double length = std::hypot(dx, dy);
  // From (0,0) to (40,0) with size 10 the segment is long enough and gives tip (25,0), base (15,0)
  // and wings (15,5) and (15,-5).
  if (!(size > 0) || !(length >= kArrowLengthsPerSegment * size)) return std::nullopt;
  const double ux = dx / length;
  const double uy = dy / length;
  // The tip a half arrow past the middle, the base a half arrow before it.
  const TPixel tip{from.X + dx / 2 + ux * size / 2, from.Y + dy / 2 + uy * size / 2};
  const TPixel base{tip.X - ux * size, tip.Y - uy * size};
  const double wx = -uy * size * kArrowHalfWidth;
  const double wy = ux * size * kArrowHalfWidth;
  return std::array<TPixel, 3>{tip, TPixel{base.X + wx, base.Y + wy}, TPixel{base.X - wx, base.Y - wy}};
}

}  // namespace standin
