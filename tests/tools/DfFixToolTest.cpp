// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "geo/Geodesy.h"
#include "tests/support/RunCommand.h"
#include "tools/tarvik-circles/CirclesOptions.h"

using namespace tarvik;
using nlohmann::json;

namespace {

// The hunt's transmitter is at 44.98 N, 93.27 W; the clock stands half an hour after the latest report.
const std::string kHunt = std::string(TARVIK_SOURCE_DIR) + "/tests/data/df-hunt.txt";
// Four hunters either side of the 180th meridian, the transmitter on it.
const std::string kHuntAcross = std::string(TARVIK_SOURCE_DIR) + "/tests/data/df-hunt-antimeridian.txt";
constexpr double kFoxLat = 44.98, kFoxLon = -93.27;

using tarvik::test::RunCommand;
using tarvik::test::TRun;

TRun RunTool(const std::string& args, const std::string& redirect = "2>/dev/null", const std::string& hunt = kHunt) {
  return RunCommand(std::string("'") + TARVIK_CIRCLES_EXE + "' --now 46363.5 " + args + " '" + hunt + "' " + redirect);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What ogrinfo reads from the tool's output in `format`.
TRun ReadInOgrinfo(const std::string& format, const std::string& hunt) {
  // Named after the process: test runs of other checkouts share the folder.
  const std::string path = ::testing::TempDir() + "tarvik-df-fix-test-" + std::to_string(::getpid()) + "." + format;
  std::ofstream(path, std::ios::binary) << RunTool("--df-fix --" + format, "2>/dev/null", hunt).Output;
  TRun read = RunCommand("ogrinfo -ro -al '" + path + "' 2>&1");
  std::remove(path.c_str());
  return read;
}

TEST(CirclesOptions, DfFixAndWindow) {
  const auto ok = circles::ParseOptions({"--df-fix", "--kml", "--window", "30"});
  EXPECT_EQ(ok.Error, "");
  EXPECT_TRUE(ok.Value.DfFix);
  EXPECT_EQ(ok.Value.Window, 30);
  EXPECT_EQ(circles::ParseOptions({"--df-fix", "--report"}).Error, "--df-fix writes GeoJSON or KML, not --report");
  EXPECT_EQ(circles::ParseOptions({"--window", "0"}).Error,
            "--window wants a whole number of minutes above 0, not \"0\"");
}

TEST(CirclesTool, DfFixOfAHunt) {
  const TRun run = RunTool("--df-fix");
  ASSERT_EQ(run.Status, 0);
  const json doc = json::parse(run.Output);
  std::map<std::string, int> kinds;
  for (const json& f : doc["features"]) {
    const json& p = f["properties"];
    ++kinds[p["kind"].get<std::string>()];
    EXPECT_EQ(p["frequency"], "146.565");
    if (p["kind"] == "df-fix") {
      const json& c = f["geometry"]["coordinates"];
      EXPECT_LT(GreatCircleMiles(c[1], c[0], kFoxLat, kFoxLon), 0.5);
      EXPECT_EQ(p["reports"], 8);  // six bearings (a trail of three), an omni and a "not heard" report
      EXPECT_GT(p["semi_major_mi"].get<double>(), p["semi_minor_mi"].get<double>());
      EXPECT_EQ(p["sigma_deg"], 4.0);  // Q 6
      EXPECT_EQ(p.value("freq_mhz", json("absent")), 146.565);
    }
    if (p["kind"] == "df-region") {
      EXPECT_TRUE(p["level"] == 50 || p["level"] == 95);
    }
  }
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"df-bearing", 6}, {"df-fix", 1}, {"df-region", 2}}));

  // A 40-minute window keeps only TV1DF's latest report of its trail.
  const json narrow = json::parse(RunTool("--df-fix --window 40").Output);
  EXPECT_EQ(narrow["features"][0]["properties"]["bearings"], 4);

  const std::string errors = RunTool("--df-fix", "2>&1 >/dev/null").Output;
  EXPECT_NE(errors.find("146.565 MHz: TV7DF: bearing over 360 degrees"), std::string::npos) << errors;
  EXPECT_NE(errors.find("146.565 MHz: TV8DF: no hits (N = 0): not usable"), std::string::npos) << errors;
}

// What a GIS reader makes of both files: every feature, no error.
TEST(CirclesTool, DfFixFilesReadInOgrinfo) {
  if (RunCommand("command -v ogrinfo >/dev/null").Status != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  for (const std::string format : {"geojson", "kml"}) {
    const TRun read = ReadInOgrinfo(format, kHunt);
    EXPECT_EQ(read.Status, 0) << read.Output;
    EXPECT_EQ(read.Output.find("ERROR"), std::string::npos) << read.Output;
    const std::size_t features = Count(read.Output, "OGRFeature("), lines = Count(read.Output, "LINESTRING (");
    EXPECT_EQ(features, 9U) << format;
    EXPECT_EQ(lines, 6U) << format;
    EXPECT_NE(read.Output.find("POINT (-93.2"), std::string::npos) << format;
  }
  // The frequency as a number on every feature of the GeoJSON.
  EXPECT_EQ(Count(ReadInOgrinfo("geojson", kHunt).Output, "freq_mhz (Real) = 146.565"), 9U);
}

// A region or a bearing across the 180th meridian is cut in two, one part
// either side, and nothing lies beyond it.
TEST(CirclesTool, DfFixAcrossTheAntimeridianReadsInOgrinfo) {
  if (RunCommand("command -v ogrinfo >/dev/null").Status != 0) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  for (const std::string format : {"geojson", "kml"}) {
    const TRun read = ReadInOgrinfo(format, kHuntAcross);
    EXPECT_EQ(read.Status, 0) << read.Output;
    EXPECT_EQ(read.Output.find("ERROR"), std::string::npos) << read.Output;
    EXPECT_EQ(Count(read.Output, "OGRFeature("), 7U) << format;
    EXPECT_EQ(Count(read.Output, "MULTIPOLYGON ((("), 2U) << format;    // the 50% and 95% regions
    EXPECT_EQ(Count(read.Output, "MULTILINESTRING (("), 4U) << format;  // every bearing reaches past the meridian
    EXPECT_NE(read.Output.find("Extent: (-180.000000, 65.5"), std::string::npos) << read.Output;
    EXPECT_NE(read.Output.find(") - (180.000000, 65.75"), std::string::npos) << read.Output;
  }
}

}  // namespace
