// SPDX-License-Identifier: GPL-3.0-or-later
// The GeoJSON of fixes built by hand: the frequency as a number, and regions
// and bearings across the 180th meridian cut into parts within -180..180.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "stations/df/DfExport.h"

using namespace tarvik;
using nlohmann::json;

namespace {

// Every position of a geometry's coordinates, at any depth, within the world.
void ExpectInWorld(const json& c) {
  if (c[0].is_number()) {
    EXPECT_LE(std::abs(c[0].get<double>()), 180.0) << c;
    return;
  }
  for (const json& part : c) ExpectInWorld(part);
}

TEST(DfExport, FrequencyAndTheAntimeridian) {
  const struct {
    const char* name;
    std::string frequency;
    double lon, west, east;  // the fix and its region's sides, as the fix gives them
    int bearing;             // of a 16-mile bearing from the fix's place
    json mhz;
    const char *region, *line;
  } rows[] = {
      {"far from it", "146.565", 10.0, 9.9, 10.1, 90, 146.565, "Polygon", "LineString"},
      {"no frequency", "", 10.0, 9.9, 10.1, 90, nullptr, "Polygon", "LineString"},
      {"east past 180", "146.565", 179.95, 179.9, 180.1, 90, 146.565, "MultiPolygon", "MultiLineString"},
      {"folded, bearing away", "146.565", 179.95, 179.9, -179.9, 270, 146.565, "MultiPolygon", "LineString"},
      {"fix west of it", "146.565", -179.95, 179.9, -179.9, 270, 146.565, "MultiPolygon", "MultiLineString"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TDfFix fix;
    fix.Frequency = row.frequency;
    fix.HasFix = true;
    fix.Lat = 65.5;
    fix.Lon = row.lon;
    fix.Regions.push_back({95, {{row.west, 65.4}, {row.east, 65.4}, {row.east, 65.6}, {row.west, 65.6}}, 0.0});
    fix.Regions[0].Ring.push_back(fix.Regions[0].Ring.front());
    TDfReport bearing;
    bearing.Lat = 65.5;
    bearing.Lon = row.lon;
    bearing.Bearing = row.bearing;
    bearing.RangeMiles = 16.0;
    fix.Used.push_back({bearing, 0.0, false});
    const json features = json::parse(DfFixesToGeoJson({fix}))["features"];
    ASSERT_EQ(features.size(), 3U);
    EXPECT_EQ(features[0]["properties"].value("freq_mhz", json("absent")), row.mhz);
    EXPECT_EQ(features[1]["geometry"]["type"], row.region);
    EXPECT_EQ(features[2]["geometry"]["type"], row.line);
    for (const json& f : features) ExpectInWorld(f["geometry"]["coordinates"]);
  }
}

}  // namespace
