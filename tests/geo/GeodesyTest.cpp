// SPDX-License-Identifier: GPL-3.0-or-later
// Figures worked out by other formulas; round trips on every heading from poles and the 180th meridian.
#include <gtest/gtest.h>

#include <cmath>

#include "geo/Geodesy.h"

using namespace tarvik;

namespace {

constexpr double kMilesPerDegree = 69.0452;  // 3956 miles * pi / 180

TEST(GreatCircleMiles, KnownDistances) {
  EXPECT_NEAR(GreatCircleMiles(45, -93, 46, -93), kMilesPerDegree, 0.001);
  EXPECT_NEAR(GreatCircleMiles(0, 179.5, 0, -179.5), kMilesPerDegree, 0.001);  // across the 180th meridian
  EXPECT_NEAR(GreatCircleMiles(0, 0, 0, 180), kMilesPerDegree * 180, 0.01);
}

// Each row gives the distance and initial bearing from start to end. Destination from the start,
// on that bearing for that distance, must land on the end.
TEST(Geodesy, KnownDistancesBearingsAndDestinations) {
  // clang-format off
  const struct { double lat1, lon1, lat2, lon2, miles, bearing; } cases[] = {
      {0, 0, 0, 90, 6214.0703, 90}, {0, 179.5, 0, -179.5, 69.0452, 90}, {0, -179.5, 0, 179.5, 69.0452, 270},
      {0, 0, 89.91, 0, 6207.8562, 0}, {51.4778, -0.0014, 40.6892, -74.0445, 3467.1587, 288.4312},
      {-33.8568, 151.2153, -41.2865, 174.7762, 1382.1525, 118.6657}, {49.0, -72.0, 49.5, -71.0, 56.7716, 52.1707},
      {45, -93, 46.014746, -91.525321, 100, 45}, {10, 179.99, 9.999710, -179.568800, 30, 90},
      {-60, 20, -72.942524, 3.045621, 1000, 200},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_NEAR(GreatCircleMiles(c.lat1, c.lon1, c.lat2, c.lon2), c.miles, 0.0001) << c.lat1 << "," << c.lon1;
    EXPECT_NEAR(InitialBearing(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing, 0.0001) << c.lat1 << "," << c.lon1;
    const TLonLat p = Destination(c.lat1, c.lon1, c.bearing, c.miles);
    EXPECT_NEAR(p.Lat, c.lat2, 1e-4) << c.lat1 << "," << c.lon1;  // the figures are rounded
    // std::remainder folds the difference into [-180, 180], so a result of 180 matches an expected
    // -180.
    EXPECT_NEAR(std::remainder(p.Lon - c.lon2, 360.0), 0.0, 1e-4) << c.lat1 << "," << c.lon1;
  }
}

TEST(Geodesy, RoundTripsOnEveryHeading) {
  // Initializers give longitude first; the starts include both poles, both sides of the 180th
  // meridian and a point 0.1 degree from the north pole.
  const TLonLat starts[] = {{0, 0}, {-93, 45}, {179.99, 10}, {-179.99, -10}, {30, 90}, {-150, -90}, {10, 89.9}};
  for (const TLonLat& s : starts) {
    for (const double miles : {0.5, 30.0, 3000.0}) {
      for (int heading = 0; heading < 360; ++heading) {
        const TLonLat p = Destination(s.Lat, s.Lon, heading, miles);
        ASSERT_TRUE(p.Lon >= -180 && p.Lon <= 180 && p.Lat >= -90 && p.Lat <= 90) << s.Lat << " " << heading;
        // The distance back must match to one part in a million, and the bearing back must equal
        // the heading modulo 360.
        EXPECT_NEAR(GreatCircleMiles(s.Lat, s.Lon, p.Lat, p.Lon), miles, 1e-6 * miles) << s.Lat << " " << heading;
        EXPECT_NEAR(std::remainder(InitialBearing(s.Lat, s.Lon, p.Lat, p.Lon) - heading, 360.0), 0.0, 1e-6) << heading;
      }
    }
  }
}

}  // namespace
