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
constexpr double kFoxLat = 44.98, kFoxLon = -93.27;

using tarvik::test::RunCommand;
using tarvik::test::TRun;

TRun RunTool(const std::string& args, const std::string& redirect = "2>/dev/null") {
  return RunCommand(std::string("'") + TARVIK_CIRCLES_EXE + "' --now 46363.5 " + args + " '" + kHunt + "' " + redirect);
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
    // Named after the process: test runs of other checkouts share the folder.
    const std::string path = ::testing::TempDir() + "tarvik-df-fix-test-" + std::to_string(::getpid()) + "." + format;
    std::ofstream(path, std::ios::binary) << RunTool("--df-fix --" + format).Output;
    const TRun read = RunCommand("ogrinfo -ro -al '" + path + "' 2>&1");
    EXPECT_EQ(read.Status, 0) << read.Output;
    EXPECT_EQ(read.Output.find("ERROR"), std::string::npos) << read.Output;
    const auto count = [&read](const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = read.Output.find(what); at != std::string::npos; at = read.Output.find(what, at + 1)) ++n;
      return n;
    };
    const std::size_t features = count("OGRFeature("), lines = count("LINESTRING (");
    EXPECT_EQ(features, 9U) << format;
    EXPECT_EQ(lines, 6U) << format;
    EXPECT_NE(read.Output.find("POINT (-93.2"), std::string::npos) << format;
    std::remove(path.c_str());
  }
}

}  // namespace
