// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tools/tarvik-circles/CirclesOptions.h"
#include "tools/tarvik-decode/Options.h"

using namespace tarvik::decode;

namespace {

// One command line and what it should yield; the fields after "ok" are checked only for lines that
// parse.
struct OptionCase {
  const char* name;
  std::vector<std::string_view> args;
  bool ok;
  OutputMode mode;
  int flags;
  bool stats;
  double now;  // < 0: not pinned
  std::vector<std::string> files;
};

// clang-format off
const std::vector<OptionCase> kCases = {
    {"nothing reads standard input", {}, true, OutputMode::Json, 0, false, -1, {}},
    {"json and files", {"--json", "a.txt", "-", "b.txt"}, true, OutputMode::Json, 0, false, -1, {"a.txt", "-", "b.txt"}},
    {"report decimal", {"--report", "127"}, true, OutputMode::Report, 127, false, -1, {}},
    {"report hexadecimal", {"--report", "0x41", "f"}, true, OutputMode::Report, 0x41, false, -1, {"f"}},
    {"report zero", {"--report", "0"}, true, OutputMode::Report, 0, false, -1, {}},
    {"stats and now", {"--stats", "--now", "46363.5"}, true, OutputMode::Json, 0, true, 46363.5, {}},
    {"double dash ends options", {"--", "--stats"}, true, OutputMode::Json, 0, false, -1, {"--stats"}},
    {"report too big", {"--report", "256"}, false, OutputMode::Json, 0, false, -1, {}},
    {"report negative", {"--report", "-1"}, false, OutputMode::Json, 0, false, -1, {}},
    {"report not a number", {"--report", "all"}, false, OutputMode::Json, 0, false, -1, {}},
    {"report bad hexadecimal", {"--report", "0xZZ"}, false, OutputMode::Json, 0, false, -1, {}},
    {"report without value", {"--report"}, false, OutputMode::Json, 0, false, -1, {}},
    {"now without value", {"--now"}, false, OutputMode::Json, 0, false, -1, {}},
    {"now not a number", {"--now", "today"}, false, OutputMode::Json, 0, false, -1, {}},
    {"now infinite", {"--now", "1e999"}, false, OutputMode::Json, 0, false, -1, {}},
    {"json and report", {"--json", "--report", "1"}, false, OutputMode::Json, 0, false, -1, {}},
    {"report and json", {"--report", "1", "--json"}, false, OutputMode::Json, 0, false, -1, {}},
    {"unknown option", {"--jsn"}, false, OutputMode::Json, 0, false, -1, {}},
};
// clang-format on

TEST(Options, CommandLines) {
  for (const OptionCase& c : kCases) {
    const ParseResult r = ParseOptions(c.args);
    EXPECT_EQ(r.Error.empty(), c.ok) << c.name << ": " << r.Error;
    // When the error already differs from what is expected, that is reported and the values are
    // not compared.
    if (!c.ok || !r.Error.empty()) continue;
    EXPECT_EQ(r.Value.Mode, c.mode) << c.name;
    EXPECT_EQ(r.Value.ReportFlags, c.flags) << c.name;
    EXPECT_EQ(r.Value.Stats, c.stats) << c.name;
    // A negative "now" in the table means --now was not given.
    EXPECT_EQ(r.Value.Now.has_value(), c.now >= 0) << c.name;
    if (r.Value.Now) {
      EXPECT_EQ(*r.Value.Now, c.now) << c.name;
    }
    EXPECT_EQ(r.Value.Files, c.files) << c.name;
  }
}

// Each error must quote the value or name the option at fault.
TEST(Options, ErrorsNameTheOffendingValue) {
  EXPECT_NE(ParseOptions({"--report", "300"}).Error.find("\"300\""), std::string::npos);
  EXPECT_NE(ParseOptions({"--frobnicate"}).Error.find("--frobnicate"), std::string::npos);
  EXPECT_NE(ParseOptions({"--now"}).Error.find("--now"), std::string::npos);
}

// The circles tool's coverage: an empty error is a good command line.
struct CoverageCase {
  std::vector<std::string_view> args;
  std::string error;
  std::int64_t now;  // seconds since 1970; -1: not given
  tarvik::TReachWeighting weighting;
  std::string history;
  std::vector<std::string> files;
};

TEST(Options, CirclesCoverage) {
  using tarvik::TReachWeighting;
  // Without --weighting the result is StationsMax.
  const auto last = TReachWeighting::StationsLast;
  const auto max = TReachWeighting::StationsMax;
  // clang-format off
  const CoverageCase cases[] = {
      {{"--coverage-json", "a.txt"}, "", -1, max, "", {"a.txt"}},
      {{"--coverage-json", "--now", "2026-12-14T12:00:00Z", "--weighting", "stations_last"}, "", 1797249600, last, "", {}},
      {{"--coverage-json", "--now", "2026-12-14", "--history", "h.db"}, "", 1797206400, max, "h.db", {}},
      {{"--now", "46363.5", "--coverage-json"}, "", 1796644800, max, "", {}},
      {{"--coverage-json", "--now", "2026-12-14T25:00:00Z"}, "--now wants a time", -1, max, "", {}},
      {{"--coverage-json", "--now", "1e300"}, "--now wants a time", -1, max, "", {}},
      {{"--coverage-json", "--weighting", "packets"}, "--weighting wants stations_max or stations_last", -1, max, "", {}},
      {{"--coverage-json", "--weighting"}, "--weighting needs a value", -1, max, "", {}},
      {{"--coverage-json", "--history", "h.db", "a.txt"}, "--history reads the stored history, not FILEs", -1, max, "", {}},
      {{"--history", "h.db"}, "--history goes with --coverage-json", -1, max, "", {}},
      {{"--weighting", "stations_max", "--kml"}, "--weighting goes with --coverage-json", -1, max, "", {}},
      {{"--report", "--coverage-json"}, "--geojson, --kml, --report and --coverage-json exclude each other", -1, max, "", {}},
      {{"--coverage-json", "--df-fix"}, "--df-fix writes GeoJSON or KML, not --coverage-json", -1, max, "", {}},
  };
  // clang-format on
  for (const CoverageCase& c : cases) {
    const tarvik::circles::ParseResult r = tarvik::circles::ParseOptions(c.args);
    // Only the start of the error is compared; the last argument labels the case.
    EXPECT_EQ(r.Error.substr(0, c.error.size()), c.error) << c.args.back();
    // Values are checked only for good command lines that parsed.
    if (!c.error.empty() || !r.Error.empty()) continue;
    EXPECT_EQ(r.Value.Mode, tarvik::circles::OutputMode::CoverageJson);
    EXPECT_EQ(r.Value.NowSeconds.value_or(-1), c.now) << c.args.back();
    // std::tie compares weighting, history and files in one step.
    EXPECT_EQ(std::tie(r.Value.Weighting, r.Value.History, r.Value.Files), std::tie(c.weighting, c.history, c.files));
  }
}

}  // namespace
