// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/Geodesy.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Added before the fold so that the negative half of atan2's -180..180 range comes out in
// 180..360.
constexpr double kFullTurnDegrees = 360.0;

}  // namespace

double GreatCircleMiles(double lat1, double lon1, double lat2, double lon2) {
  const double phi1 = lat1 * kRadiansPerDegree;
  const double phi2 = lat2 * kRadiansPerDegree;
  const double dPhi = phi2 - phi1;
  const double dLambda = (lon2 - lon1) * kRadiansPerDegree;
  // The haversine term lies in 0..1 in exact arithmetic; rounding can lift its root just above 1,
  // which the min below keeps out of asin's domain.
  const double h =
      std::pow(std::sin(dPhi / 2), 2) + std::cos(phi1) * std::cos(phi2) * std::pow(std::sin(dLambda / 2), 2);
  // One degree of latitude: sqrt(h) = sin(0.5°) ≈ 0.0087265, giving 2 × 3956 × 0.0087266 ≈ 69.04
  // miles.
  return 2.0 * kEarthRadiusMiles * std::asin(std::min(1.0, std::sqrt(h)));
}

double InitialBearing(double lat1, double lon1, double lat2, double lon2) {
  const double phi1 = lat1 * kRadiansPerDegree;
  const double phi2 = lat2 * kRadiansPerDegree;
  const double dLambda = (lon2 - lon1) * kRadiansPerDegree;
  const double y = std::sin(dLambda) * std::cos(phi2);
  const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
  // fmod folds both -0 and a rounded 360 onto 0.
  return std::fmod(std::atan2(y, x) * kDegreesPerRadian + kFullTurnDegrees, kFullTurnDegrees);
}

TLonLat Destination(double lat, double lon, double bearing, double miles) {
  // Through unit vectors rather than the spherical sine rule, so that a start
  // on a pole, where east and north are only defined by `lon`, works too.
  const double phi = lat * kRadiansPerDegree;
  const double lambda = lon * kRadiansPerDegree;
  const double theta = bearing * kRadiansPerDegree;
  const double delta = miles / kEarthRadiusMiles;
  const double cLat = std::cos(phi), sLat = std::sin(phi), cLon = std::cos(lambda), sLon = std::sin(lambda);
  const double start[3] = {cLat * cLon, cLat * sLon, sLat};
  const double east[3] = {-sLon, cLon, 0.0};
  const double north[3] = {-sLat * cLon, -sLat * sLon, cLat};
  double p[3];
  for (int i = 0; i < 3; ++i)
    p[i] = start[i] * std::cos(delta) + (north[i] * std::cos(theta) + east[i] * std::sin(theta)) * std::sin(delta);
  // Rounding can push the unit vector's z a hair past ±1, where asin would give NaN.
  const double z = std::clamp(p[2], -1.0, 1.0);
  // Longitude first, matching TLonLat's field order; atan2 keeps it within -180..180.
  return {std::atan2(p[1], p[0]) * kDegreesPerRadian, std::asin(z) * kDegreesPerRadian};
}

}  // namespace tarvik
