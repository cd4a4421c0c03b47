// Distance, bearing and destination on the 3956-mile sphere: figures worked
// out by other formulas, and round trips over every heading from the poles,
// the 180th meridian and ordinary places.
#include <gtest/gtest.h>

#include <cmath>

#include "stations/Geodesy.h"

using namespace tarvik;

namespace {

constexpr double kMilesPerDegree = 69.0452;  // 3956 miles * pi / 180

TEST(GreatCircleMiles, KnownDistances) {
  EXPECT_NEAR(GreatCircleMiles(45, -93, 46, -93), kMilesPerDegree, 0.001);
  EXPECT_NEAR(GreatCircleMiles(0, 179.5, 0, -179.5), kMilesPerDegree, 0.001);  // across the 180th meridian
  EXPECT_NEAR(GreatCircleMiles(0, 0, 0, 180), kMilesPerDegree * 180, 0.01);
}

TEST(Geodesy, DistanceAndBearingOfKnownPairs) {
  struct Case {
    double lat1, lon1, lat2, lon2, miles, bearing;
  };
  // clang-format off
  const Case cases[] = {
      {45, -93, 46, -93, 69.0452, 0},
      {0, 0, 0, 90, 6214.0703, 90},                         // a quarter of the equator
      {0, 179.5, 0, -179.5, 69.0452, 90},                   // east across the 180th meridian
      {0, -179.5, 0, 179.5, 69.0452, 270},
      {0, 0, 90, 0, 6214.0703, 0},                          // to the pole
      {51.4778, -0.0014, 40.6892, -74.0445, 3467.1587, 288.4312},
      {-33.8568, 151.2153, -41.2865, 174.7762, 1382.1525, 118.6657},
      {49.0, -72.0, 49.5, -71.0, 56.7716, 52.1707},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_NEAR(GreatCircleMiles(c.lat1, c.lon1, c.lat2, c.lon2), c.miles, 0.0001) << c.lat1 << "," << c.lon1;
    EXPECT_NEAR(InitialBearing(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing, 0.0001) << c.lat1 << "," << c.lon1;
  }
  EXPECT_EQ(InitialBearing(45, -93, 45, -93), 0.0);
}

TEST(Geodesy, DestinationOfKnownStarts) {
  struct Case {
    double lat, lon, bearing, miles, lat2, lon2;
  };
  const Case cases[] = {
      {45, -93, 45, 100, 46.014746, -91.525321},
      {10, 179.99, 90, 30, 9.999710, -179.568800},  // wraps to the west side
      {-60, 20, 200, 1000, -72.942524, 3.045621},
      {0, 0, 0, 6207.85619853181, 89.91, 0},
  };
  for (const Case& c : cases) {
    const TLonLat p = Destination(c.lat, c.lon, c.bearing, c.miles);
    EXPECT_NEAR(p.Lat, c.lat2, 1e-6) << c.lat << "," << c.lon;
    EXPECT_NEAR(p.Lon, c.lon2, 1e-6) << c.lat << "," << c.lon;
  }
}

// Going out on every whole heading and measuring back must give the distance
// and the heading again, also from a pole and beside the 180th meridian.
TEST(Geodesy, RoundTripsOnEveryHeading) {
  const TLonLat starts[] = {{0, 0}, {-93, 45}, {179.99, 10}, {-179.99, -10}, {30, 90}, {-150, -90}, {10, 89.9}};
  for (const TLonLat& s : starts) {
    for (const double miles : {0.5, 30.0, 3000.0}) {
      for (int heading = 0; heading < 360; ++heading) {
        const TLonLat p = Destination(s.Lat, s.Lon, heading, miles);
        ASSERT_TRUE(p.Lon >= -180 && p.Lon <= 180 && p.Lat >= -90 && p.Lat <= 90) << s.Lat << " " << heading;
        EXPECT_NEAR(GreatCircleMiles(s.Lat, s.Lon, p.Lat, p.Lon), miles, 1e-6 * miles) << s.Lat << " " << heading;
        const double back = InitialBearing(s.Lat, s.Lon, p.Lat, p.Lon);
        EXPECT_NEAR(std::remainder(back - heading, 360.0), 0.0, 1e-6) << s.Lat << "," << s.Lon << " " << heading;
      }
    }
  }
}

}  // namespace
