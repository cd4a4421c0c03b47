// SPDX-License-Identifier: GPL-3.0-or-later
// The GeoJSON and KML of fixes built by hand: the numeric frequency and
// regions across the 180th meridian.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stations/df/DfExport.h"

using namespace tarvik;
using nlohmann::json;

namespace {

// A fix whose 95% region is a square of `half` degrees around it, its
// longitudes written as given (they may run past 180 or be folded).
TDfFix SquareFix(const std::string& frequency, double lat, double lon, std::vector<double> lons) {
  TDfFix fix;
  fix.Frequency = frequency;
  fix.HasFix = true;
  fix.Lat = lat;
  fix.Lon = lon;
  TDfRegion region;
  region.Level = 95;
  region.Ring = {{lons[0], lat - 0.1}, {lons[1], lat - 0.1}, {lons[1], lat + 0.1}, {lons[0], lat + 0.1}};
  region.Ring.push_back(region.Ring.front());
  fix.Regions.push_back(region);
  return fix;
}

TEST(DfExport, FrequencyAsANumber) {
  const json doc = json::parse(DfFixesToGeoJson(
      {SquareFix("146.565", 45.0, -93.0, {-93.1, -92.9}), SquareFix("", 45.0, -93.0, {-93.1, -92.9})}));
  const auto& features = doc["features"];
  ASSERT_EQ(features.size(), 4U);
  const auto mhz = [&features](std::size_t i) { return features[i]["properties"].value("freq_mhz", json("absent")); };
  EXPECT_EQ(mhz(0), 146.565);
  EXPECT_EQ(features[0]["properties"]["frequency"], "146.565");
  EXPECT_EQ(mhz(1), 146.565);  // its region
  EXPECT_TRUE(mhz(2).is_null());
}

TEST(DfExport, RegionAcrossTheAntimeridianIsCut) {
  const struct {
    const char* name;
    double fixLon;
    std::vector<double> lons;
    std::size_t polygons;
  } rows[] = {
      {"east of the fix past 180", 179.95, {179.9, 180.1}, 2},
      {"folded longitudes", 179.95, {179.9, -179.9}, 2},
      {"fix west of the meridian", -179.95, {179.9, -179.9}, 2},
      {"touching the meridian only", 179.9, {179.8, 180.0}, 1},
      {"far from it", 10.0, {9.9, 10.1}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<TDfFix> fixes = {SquareFix("146.565", 65.5, row.fixLon, row.lons)};
    const json geometry = json::parse(DfFixesToGeoJson(fixes))["features"][1]["geometry"];
    EXPECT_EQ(geometry["type"], row.polygons == 1 ? "Polygon" : "MultiPolygon");
    const json polygons = row.polygons == 1 ? json::array({geometry["coordinates"]}) : geometry["coordinates"];
    EXPECT_EQ(polygons.size(), row.polygons);
    if (polygons.size() != row.polygons) continue;
    double width = 0.0;  // the square's width, summed over its parts
    for (const json& polygon : polygons) {
      const json& ring = polygon[0];
      EXPECT_EQ(ring.front(), ring.back());
      double lo = 180.0, hi = -180.0, area = 0.0;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const double lon = ring[i][0];
        EXPECT_GE(lon, -180.0);
        EXPECT_LE(lon, 180.0);
        lo = std::min(lo, lon);
        hi = std::max(hi, lon);
        if (i + 1 < ring.size())
          area += ring[i][0].get<double>() * ring[i + 1][1].get<double>() -
                  ring[i + 1][0].get<double>() * ring[i][1].get<double>();
      }
      EXPECT_GT(area, 0.0);  // counter-clockwise
      width += hi - lo;
      if (row.polygons == 2) {
        EXPECT_TRUE(lo == -180.0 || hi == 180.0) << lo << " " << hi;
      }
    }
    EXPECT_NEAR(width, 0.2, 1e-9);
    const std::string kml = DfFixesToKml(fixes, "hunt");
    EXPECT_EQ(kml.find("<MultiGeometry>") != std::string::npos, row.polygons == 2);
  }
}

// A bearing that crosses the meridian is two lines that meet on it.
TEST(DfExport, BearingAcrossTheAntimeridianIsCut) {
  const struct {
    const char* name;
    double lon;
    int bearing;
    std::size_t parts;
  } rows[] = {{"east across", 179.99, 90, 2}, {"west across", -179.99, 270, 2}, {"away from it", 179.99, 270, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TDfFix fix = SquareFix("146.565", 65.5, 10.0, {9.9, 10.1});
    TDfReport r;
    r.Lat = 65.5;
    r.Lon = row.lon;
    r.Bearing = row.bearing;
    r.RangeMiles = 8.0;
    fix.Used.push_back({r, 0.0, false});
    const json geometry = json::parse(DfFixesToGeoJson({fix}))["features"][2]["geometry"];
    EXPECT_EQ(geometry["type"], row.parts == 1 ? "LineString" : "MultiLineString");
    const json lines = row.parts == 1 ? json::array({geometry["coordinates"]}) : geometry["coordinates"];
    EXPECT_EQ(lines.size(), row.parts);
    if (lines.size() != row.parts) continue;
    for (const json& line : lines) {
      EXPECT_GE(line.size(), 2U);
      for (const json& p : line) EXPECT_LE(std::abs(p[0].get<double>()), 180.0);
    }
    if (lines.size() == 2) {
      EXPECT_EQ(std::abs(lines[0].back()[0].get<double>()), 180.0);
      EXPECT_EQ(lines[1].front()[0].get<double>(), -lines[0].back()[0].get<double>());
      EXPECT_EQ(lines[1].front()[1], lines[0].back()[1]);
    }
    EXPECT_EQ(DfFixesToKml({fix}, "hunt").find("<MultiGeometry><LineString>") != std::string::npos, row.parts == 2);
  }
}

}  // namespace
