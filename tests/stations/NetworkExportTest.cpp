// SPDX-License-Identifier: GPL-3.0-or-later
// One window of a known network as map files, read back by GDAL's ogrinfo too.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "geo/Geodesy.h"
#include "stations/reach/NetworkExport.h"
#include "tests/support/RunCommand.h"

using namespace tarvik;
using nlohmann::json;

namespace {

// Converts GreatCircleMiles to kilometres, so that each ring vertex can be checked against a
// measured reach given in km.
constexpr double kKmPerMile = 1.609344;
constexpr std::int64_t kLastHeard = 1765711245;  // 2025-12-14T11:20:45Z
// The window enums, used as indices into the per-window arrays of DirectPoints.
constexpr auto kWeek = static_cast<std::size_t>(TNetworkWindow::Week);
constexpr auto kDay = static_cast<std::size_t>(TNetworkWindow::Day);

TReceiverReach Reach(const char* call, TNetworkWindow window, bool located, std::optional<double> km) {
  const auto bound = [km](double off) { return km ? std::optional(*km + off) : std::nullopt; };
  return {call, window,     located,   45.0, -93.0, 36.2,
          km,   bound(-10), bound(10), 12,   40,    km ? TReachVerdict::ClaimsTooLittle : TReachVerdict::TooFew};
}

// The first count slot is zero and the second and third carry the day and week counts that the
// tests read back. Every edge is therefore empty for the hour window.
TNetworkEdge Edge(const char* from, const char* to, std::int64_t day, std::int64_t week) {
  return {from, to, {0, day, week, week}, kLastHeard};
}

// TV2DIG measured, TV1IGT too few for a ring, TV3NOP nowhere; the week's
// links: two drawn, one to a station of unknown position, one not in the week.
TNetworkResult KnownNetwork() {
  // TV2DIG has a measured ring in both windows. TV1IGT has a position but no km, so it becomes a
  // point. TV3NOP is not located, so neither it nor its direct point is drawn.
  TNetworkResult n;
  n.Reaches = {Reach("TV2DIG", TNetworkWindow::Day, true, 20.0), Reach("TV2DIG", TNetworkWindow::Week, true, 50.0),
               Reach("TV1IGT", TNetworkWindow::Week, true, std::nullopt),
               Reach("TV3NOP", TNetworkWindow::Week, false, 30.0)};
  // Reaches[2] is TV1IGT. Its position here is the one the week's point feature is expected to
  // carry.
  n.Reaches[2].Latitude = 45.5;
  n.Reaches[2].Longitude = -92.0;
  // The week gives TV2DIG two directly heard stations and the day gives it one, so the two windows
  // export different point counts.
  n.DirectPoints["TV2DIG"][kWeek] = {{"TV2DIG", "TV1SAX", 45.1, -93.0, 11.1}, {"TV2DIG", "TV1SBX", 45.4, -93.0, 44.5}};
  n.DirectPoints["TV2DIG"][kDay] = {{"TV2DIG", "TV1SAX", 45.1, -93.0, 11.1}};
  n.DirectPoints["TV3NOP"][kWeek] = {{"TV3NOP", "TV1SAX", 45.1, -93.0, 1.0}};
  // In the week, only TV1SAX>TV2DIG (10) and TV2DIG>TV1IGT (4) can be drawn. TV1SBX has zero
  // counts, and TV9XXX has no entry in Positions.
  n.Edges = {Edge("TV1SAX", "TV2DIG", 3, 10), Edge("TV1SBX", "TV2DIG", 0, 0), Edge("TV2DIG", "TV1IGT", 0, 4),
             Edge("TV9XXX", "TV2DIG", 1, 1)};
  n.Positions = {
      {"TV1SAX", {45.1, -93.0}}, {"TV1SBX", {45.4, -93.0}}, {"TV2DIG", {45.0, -93.0}}, {"TV1IGT", {45.5, -92.0}}};
  return n;
}

TEST(NetworkExport, OneWindowsRingsPointsAndDrawableLinks) {
  const TNetworkFeatures week = NetworkFeaturesOf(KnownNetwork(), TNetworkWindow::Week);
  const json doc = json::parse(NetworkToGeoJson(week));
  const json& f = doc["features"];
  // Six features: TV2DIG's week ring, TV1IGT's point, TV2DIG's two direct points and the two
  // drawable links. TV3NOP adds nothing.
  ASSERT_EQ(f.size(), 6U) << doc.dump(1);
  std::vector<std::string> kinds;  // rings, then the direct stations, then the links
  for (const json& x : f)
    kinds.push_back(x["properties"]["kind"].get<std::string>() + " " + x["geometry"]["type"].get<std::string>());
  EXPECT_EQ(kinds, std::vector<std::string>({"reach Polygon", "reach Point", "direct Point", "direct Point",
                                             "edge LineString", "edge LineString"}));
  const json& ring = f[0];
  EXPECT_EQ(ring["properties"], json::parse(R"({"kind":"reach","call":"TV2DIG","window":"7 days","claimed_km":36.2,
    "measured_km":50.0,"ci_low_km":40.0,"ci_high_km":60.0,"stations":12,"packets":40,"verdict":"claims too little"})"));
  // GeoJSON coordinates are longitude first, so v[1] is the latitude. Each vertex must lie 50 km
  // from TV2DIG's centre, within 10 m.
  for (const json& v : ring["geometry"]["coordinates"][0])
    EXPECT_NEAR(GreatCircleMiles(45.0, -93.0, v[1], v[0]) * kKmPerMile, 50.0, 0.01) << v;
  // A receiver with a position but no measured reach is exported as a point at that position, not
  // as a ring.
  EXPECT_EQ(f[1]["geometry"]["coordinates"], json::parse("[-92.0,45.5]"));
  // Index 3 is the second direct point, so the direct points keep the order of the DirectPoints
  // vector.
  EXPECT_EQ(f[3]["properties"], json::parse(R"({"kind":"direct","receiver":"TV2DIG","station":"TV1SBX","km":44.5})"));
  // The link's time is kLastHeard as formatted by IsoTime. The count is the week slot of the edge.
  EXPECT_EQ(
      f[5]["properties"],
      json::parse(R"({"kind":"edge","from":"TV2DIG","to":"TV1IGT","count":4,"last_heard":"2025-12-14T11:20:45Z"})"));
  EXPECT_EQ(f[5]["geometry"]["coordinates"], json::parse("[[-93.0,45.0],[-92.0,45.5]]"));  // longitude first

  // The day: its own ring, one point, one link; no link in the last hour.
  const TNetworkFeatures day = NetworkFeaturesOf(KnownNetwork(), TNetworkWindow::Day);
  // In the day window, TV2DIG's day ring measures 20 km and there is one direct point. Only
  // TV1SAX>TV2DIG has a non-zero day count (3); TV2DIG>TV1IGT has 0.
  EXPECT_EQ(
      std::tuple(day.Rings.size(), day.Rings[0].MeasuredKm, day.Points.size(), day.Edges.size(), day.Edges[0].Count),
      std::tuple(1U, 20.0, 1U, 1U, 3));
  EXPECT_TRUE(NetworkFeaturesOf(KnownNetwork(), TNetworkWindow::Hour).Edges.empty());

  const std::string kml = NetworkToKml(week, "Network <7 days>");
  // The style block is written once, ahead of the placemarks, with a colour in KML's hex form.
  EXPECT_NE(kml.find("<Style id=\"reach\"><LineStyle><color>ff0080ff</color>"), std::string::npos);
  // The '>' in the placemark name must arrive escaped. Coordinates are longitude,latitude pairs in
  // their shortest form, -93 rather than -93.0.
  EXPECT_NE(kml.find("<Placemark><name>TV2DIG &gt; TV1IGT</name><styleUrl>#edge</styleUrl><ExtendedData>"
                     "<Data name=\"kind\"><value>edge</value></Data><Data name=\"from\"><value>TV2DIG</value></Data>"
                     "<Data name=\"to\"><value>TV1IGT</value></Data><Data name=\"count\"><value>4</value></Data>"
                     "<Data name=\"last_heard\"><value>2025-12-14T11:20:45Z</value></Data></ExtendedData>"
                     "<LineString><tessellate>1</tessellate><coordinates>-93,45 -92,45.5</coordinates>"),
            std::string::npos)
      << kml;
  // KML numbers drop a trailing ".0": the 60 km upper bound is written as 60.
  EXPECT_NE(kml.find("<Data name=\"ci_high_km\"><value>60</value></Data>"), std::string::npos);
}

TEST(NetworkExport, IsoTimeOfEveryDateAndNoneOutside) {
  // Covers zero, one second before it, a leap-day second and 2^62 seconds. The last lies beyond
  // any date IsoTime will format, so it must give an empty string.
  const std::pair<std::int64_t, const char*> cases[] = {{0, "1970-01-01T00:00:00Z"},
                                                        {-1, "1969-12-31T23:59:59Z"},
                                                        {951868799, "2000-02-29T23:59:59Z"},
                                                        {INT64_C(1) << 62, ""}};
  for (const auto& [time, text] : cases) EXPECT_EQ(IsoTime(time), text) << time;
}

TEST(NetworkExport, OgrinfoReadsBothFormatsWithHostileCalls) {
  // Runs through the shell, so a missing ogrinfo shows up as a non-zero status and the test is
  // skipped rather than failed.
  if (tarvik::test::RunCommand("command -v ogrinfo >/dev/null").Status != 0)
    GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  TNetworkResult n = KnownNetwork();
  // Reaches[1] is TV2DIG's week ring. Its call now holds a control byte, the three markup
  // characters and a byte above 127.
  n.Reaches[1].Call = "TV\x01<&>\xE9";  // as 8-bit text from the air may name it
  // The direct points are copied under the new call, so the receiver keeps its two points and the
  // feature count stays at six.
  n.DirectPoints["TV\x01<&>\xE9"] = n.DirectPoints["TV2DIG"];
  // A 50 km ring centred at 179.9 degrees crosses the 180th meridian. The check at 200 expects the
  // reader to see it as a MULTIPOLYGON, not a plain polygon.
  n.Reaches[1].Latitude = 10.0;  // a ring cut by the 180th meridian
  n.Reaches[1].Longitude = 179.9;
  const TNetworkFeatures week = NetworkFeaturesOf(n, TNetworkWindow::Week);
  // gtest's TempDir ends in a path separator, so the file name can be appended directly.
  const std::string dir = ::testing::TempDir();
  const std::pair<std::string, std::string> files[] = {
      {dir + "tarvik-network-test.geojson", NetworkToGeoJson(week)},
      {dir + "tarvik-network-test.kml", NetworkToKml(week, "Tarvik network")},
  };
  for (const auto& [path, content] : files) {
    // The temporary stream is flushed and closed at the end of this statement, before ogrinfo
    // opens the file. Binary mode keeps the bytes exactly as exported.
    std::ofstream(path, std::ios::binary) << content;
    // -ro opens read-only and -al lists every layer with its features. 2>&1 puts GDAL's error
    // messages into Output, where the next checks look for "ERROR".
    const tarvik::test::TRun run = tarvik::test::RunCommand("ogrinfo -ro -al '" + path + "' 2>&1");
    SCOPED_TRACE(path + "\n" + run.Output);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output.find("ERROR"), std::string::npos);
    const auto count = [&](const std::string& what) {
      std::size_t found = 0;
      // Each search restarts one character after the last hit, so every occurrence in the listing
      // is counted.
      for (std::size_t at = run.Output.find(what); at != std::string::npos; at = run.Output.find(what, at + 1)) ++found;
      return found;
    };
    // Both formats must yield the same six features and two line strings once read back.
    EXPECT_EQ(count("OGRFeature("), 6U);
    EXPECT_EQ(count("LINESTRING ("), 2U);
    EXPECT_NE(run.Output.find("MULTIPOLYGON"), std::string::npos);
    // The markup characters must come back unescaped and the high byte as a two-byte UTF-8
    // sequence. This shows that both the escaping and the text encoding round-trip.
    EXPECT_NE(run.Output.find("<&>\xC3\xA9"), std::string::npos);
    std::remove(path.c_str());
  }
}

}  // namespace
