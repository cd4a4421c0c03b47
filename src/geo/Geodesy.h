// SPDX-License-Identifier: GPL-3.0-or-later
// The earth as the circles and the coverage figures see it: a sphere of 3956
// statute miles, the angle units, and distance, bearing and destination along
// great circles.
//
// Positions are in degrees, north and east positive; bearings in degrees
// clockwise from true north; distances in statute miles. The range circle's
// own arithmetic (RangeCircle.cpp) keeps 32-bit steps and takes only the
// constants from here.
#pragma once

#include <numbers>

#include "text/Units.h"

namespace tarvik {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kEarthRadiusMiles = 3956.0;
using units::kMinutesPerDegree;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
// Host map units (minutes of arc) to radians.
inline constexpr double kRadiansPerMinute = kRadiansPerDegree / kMinutesPerDegree;

struct TLonLat {
  double Lon = 0.0;
  double Lat = 0.0;
  bool operator==(const TLonLat&) const = default;
};

// Great-circle distance between two points, by the haversine: well
// conditioned for the short distances radio covers.
double GreatCircleMiles(double lat1, double lon1, double lat2, double lon2);

// The initial bearing from the first point toward the second, in [0, 360).
// From a pole, bearings are counted from the meridian of `lon1`, as
// Destination counts them; between equal points it is 0.
double InitialBearing(double lat1, double lon1, double lat2, double lon2);

// The point `miles` away from (lat, lon) on the initial bearing `bearing`;
// its longitude within -180..180. A start on a pole works too.
TLonLat Destination(double lat, double lon, double bearing, double miles);

}  // namespace tarvik
