// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "history/HistoryRecord.h"
#include "tests/support/HistoryFixture.h"
#include "tests/support/RunCommand.h"

using namespace tarvik;
using nlohmann::json;
using tarvik::test::RunCommand;

namespace {

constexpr std::int64_t kNow = 1797249600;  // 2026-12-14T12:00:00Z
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
constexpr double kKmPerTenthDegree = 11.11;

// A digi at 49N 72W claiming PHG5360 hears TV1S01..TV1S12 due north, TV1S0k
// k tenths of a degree away: eight in the last day (TV1S08 nearer later on),
// two more in the week, two more in the month (one of them two hops through
// TV4DIG); TV3IGT gates them; the own station TV9HOM hears the digi.
struct TTimed {
  std::optional<std::int64_t> AgoSeconds;  // nothing: the line carries no time
  std::string Line;
};
// `call` due north at `latitude` (DDMM), through the digi and gated.
std::string Gated(const char* call, const char* latitude) {
  return std::string(call) + ">APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!" + latitude + ".00N/07200.00W-";
}
// clang-format off
const std::vector<TTimed> kLines = {
    {40 * kDay, "TV1S01>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!4906.00N/07200.00W-too old"},
    {20 * kDay, "TV1S11>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!5006.00N/07200.00W-"},
    {20 * kDay, "TV1S12>APRS,TV2DIG*,WIDE1*,TV4DIG*,WIDE2*,qAR,TV3IGT:!5012.00N/07200.00W-"},
    {3 * kDay, "TV1S09>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!4954.00N/07200.00W-"},
    {3 * kDay, "TV1S10>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!5000.00N/07200.00W-"},
    {5 * kHour, "TV9HOM>APRS,TCPIP*,qAC,T2EDGE:!4900.00N/07210.00W-PHG2130"},
    {4 * kHour, "TV1S03>APRS,WIDE2-1,qAR,TV3IGT:!4918.00N/07200.00W-straight to the IGate"},
    {3 * kHour, Gated("TV1S01", "4906")}, {3 * kHour, Gated("TV1S02", "4912")}, {3 * kHour, Gated("TV1S03", "4918")},
    {3 * kHour, Gated("TV1S04", "4924")}, {3 * kHour, Gated("TV1S05", "4930")}, {3 * kHour, Gated("TV1S06", "4936")},
    {3 * kHour, Gated("TV1S07", "4942")}, {3 * kHour, Gated("TV1S08", "4948")},
    // The same packet as TV1S01's above, heard on the own port through the digi: one more link, no more hops.
    {3 * kHour - 5, "TV1S01>APRS,TV2DIG*,WIDE2-1 Port=1 <UI>:!4906.00N/07200.00W-"},
    {2 * kHour, "TV2DIG>APRS,WIDE2-1 Port=1 <UI>:!4900.00N/07200.00W#PHG5360"},
    {2 * kHour, "TV6OBJ>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:;OBJNAME  *111111z4903.50N/07201.75W-"},
    {2 * kHour, "TV7STA>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:>FN31pr status"},
    {std::nullopt, "TV\"Q\xe9>APRS,TV2DIG*,qAR,TV3IGT:>received with the line before"},
    {1 * kHour, "TV5NET>APRS,TCPIP*,qAC,T2EDGE:!4930.00N/07130.00W-"},
    {1 * kHour, "TV1S08>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!4903.00N/07200.00W-nearer"},
    {-1 * kHour, "TV1S13>APRS,TV2DIG*,WIDE2-1,qAR,TV3IGT:!4906.00N/07200.00W-after --now"},
};
// clang-format on

class CoverageJson : public ::testing::Test {
 protected:
  // The lines as a file, a line without a time given that of the one before when `timeAll`;
  // `more` lines of a station a minute apart in the last week at its end.
  std::string Write(const std::string& name, bool timeAll, int more = 0) const {
    std::ofstream out(m_temp.File(name), std::ios::binary);
    std::int64_t last = 0;
    for (const TTimed& t : kLines) {
      if (t.AgoSeconds) last = kNow - *t.AgoSeconds;
      if (t.AgoSeconds || timeAll) out << FormatTime(last) << '\t';
      out << t.Line << '\n';
    }
    for (int i = 0; i < more; ++i)
      out << FormatTime(kNow - (7 * kDay) + (std::int64_t{i} * 60)) << "\tTV1GEN>APRS,TV4DIG*,qAR,TV3IGT:>" << i
          << '\n';
    return m_temp.File(name);
  }
  static test::TRun Run(const std::string& args, const std::string& exe = TARVIK_CIRCLES_EXE) {
    return RunCommand("'" + exe + "' " + args);
  }
  static json Tool(const std::string& args) {
    const test::TRun run = Run(args);
    EXPECT_EQ(run.Status, 0) << args;
    return json::parse(run.Output);
  }
  test::THistoryFolder m_temp;
};

const std::string kAt = " --now " + FormatTime(kNow) + " ";

const json* Receiver(const json& doc, const std::string& call, int days) {
  for (const json& r : doc["receivers"])
    if (r["call"] == call && r["window_days"] == days) return &r;
  return nullptr;
}

TEST_F(CoverageJson, EdgesHopsAndReachOfAKnownNetwork) {
  const json doc = Tool("--coverage-json --mycall tv9hom" + kAt + "'" + Write("lines.txt", false) + "'");
  EXPECT_EQ(doc["percentile"], 90);
  EXPECT_EQ(doc["weighting"], "stations_max");
  EXPECT_EQ(doc["hops"], json::parse(R"({"0": 2, "1": 15, "2": 1})"));
  // clang-format off
  const std::vector<std::tuple<std::string, std::string, int, int, int, std::int64_t>> edges = {
      {"TV\"Q\xc3\xa9", "TV2DIG", 1, 1, 1, 2 * kHour},
      {"TV1S01", "TV2DIG", 1, 1, 1, 3 * kHour},     {"TV1S02", "TV2DIG", 1, 1, 1, 3 * kHour},
      {"TV1S03", "TV2DIG", 1, 1, 1, 3 * kHour},     {"TV1S03", "TV3IGT", 1, 1, 1, 4 * kHour},
      {"TV1S04", "TV2DIG", 1, 1, 1, 3 * kHour},     {"TV1S05", "TV2DIG", 1, 1, 1, 3 * kHour},
      {"TV1S06", "TV2DIG", 1, 1, 1, 3 * kHour},     {"TV1S07", "TV2DIG", 1, 1, 1, 3 * kHour},
      {"TV1S08", "TV2DIG", 2, 2, 2, kHour},         {"TV1S09", "TV2DIG", 0, 1, 1, 3 * kDay},
      {"TV1S10", "TV2DIG", 0, 1, 1, 3 * kDay},      {"TV1S11", "TV2DIG", 0, 0, 1, 20 * kDay},
      {"TV1S12", "TV2DIG", 0, 0, 1, 20 * kDay},     {"TV2DIG", "TV3IGT", 12, 14, 15, kHour},
      {"TV2DIG", "TV4DIG", 0, 0, 1, 20 * kDay},     {"TV2DIG", "TV9HOM", 2, 2, 2, 2 * kHour},
      {"TV4DIG", "TV3IGT", 0, 0, 1, 20 * kDay},     {"TV6OBJ", "TV2DIG", 1, 1, 1, 2 * kHour},
      {"TV7STA", "TV2DIG", 1, 1, 1, 2 * kHour},
  };
  // clang-format on
  ASSERT_EQ(doc["edges"].size(), edges.size()) << doc["edges"].dump(1);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto& [from, to, day, week, month, ago] = edges[i];
    const json& e = doc["edges"][i];
    EXPECT_EQ(std::tie(e["from"].get_ref<const std::string&>(), e["to"].get_ref<const std::string&>()),
              std::tie(from, to));
    EXPECT_EQ(e["counts"], (json{{"1", day}, {"7", week}, {"30", month}})) << from << ' ' << to;
    EXPECT_EQ(e["count"], month);
    EXPECT_EQ(e["last_heard"], FormatTime(kNow - ago)) << from << ' ' << to;
  }

  std::vector<std::pair<std::string, int>> order, expected;
  for (const json& r : doc["receivers"]) order.emplace_back(r["call"], r["window_days"]);
  for (const char* call : {"TV2DIG", "TV3IGT", "TV4DIG", "TV9HOM"})
    for (const int days : {1, 7, 30}) expected.emplace_back(call, days);
  EXPECT_EQ(order, expected);
  // The digi: n stations, the percentile between the k-th and (k+1)-th nearest, the interval's low end.
  for (const auto& [days, n, k, low] : {std::tuple{1, 8, 7, 6}, std::tuple{7, 10, 9, 7}, std::tuple{30, 12, 11, 9}}) {
    const json& r = *Receiver(doc, "TV2DIG", days);
    EXPECT_EQ(std::tie(r["lat"], r["lon"], r["n_direct"], r["verdict"], r["ci_high_km"]),
              std::make_tuple(json(49.0), json(-72.0), json(n), json("too_little"), json(nullptr)))
        << r;
    EXPECT_NEAR(r["claimed_km"].get<double>(), 22.5 * 1.609, 0.2);
    EXPECT_GE(r["measured_km"].get<double>(), (k * kKmPerTenthDegree) - 0.1) << r;
    EXPECT_LE(r["measured_km"].get<double>(), ((k + 1) * kKmPerTenthDegree) + 0.1) << r;
    EXPECT_NEAR(r["ci_low_km"].get<double>(), low * kKmPerTenthDegree, 0.1) << r;
  }
  // The IGate's position is never heard; the own station's claim rests on one station.
  const json& igate = *Receiver(doc, "TV3IGT", 30);
  EXPECT_EQ(std::tie(igate["lat"], igate["lon"], igate["claimed_km"], igate["measured_km"], igate["verdict"]),
            std::make_tuple(json(nullptr), json(nullptr), json(nullptr), json(nullptr), json("no_phg")));
  const json& home = *Receiver(doc, "TV9HOM", 1);
  EXPECT_EQ(std::tie(home["n_direct"], home["verdict"], home["measured_km"], home["lon"]),
            std::make_tuple(json(1), json("too_few"), json(nullptr), json(-72.166667)));

  // Each station at its last hearing: TV1S08 comes nearer, the day's percentile falls below the seventh.
  const json last = Tool("--coverage-json --weighting stations_last --mycall TV9HOM" + kAt + "- < '" +
                         m_temp.File("lines.txt") + "'");
  EXPECT_EQ(last["weighting"], "stations_last");
  EXPECT_LE((*Receiver(last, "TV2DIG", 1))["measured_km"].get<double>(), (7 * kKmPerTenthDegree) + 0.1);
  EXPECT_EQ(last["edges"], doc["edges"]);
}

// The stored history, read in many batches, gives what its lines give, with the windows at --now or at the newest
// packet.
TEST_F(CoverageJson, HistoryGivesWhatItsLinesGive) {
  constexpr int kMore = 9000;
  const std::string lines = Write("lines.txt", false, kMore);
  const std::string db = m_temp.File("h.db");
  ASSERT_EQ(
      Run("import '" + db + "' --mycall TV9HOM '" + Write("timed.txt", true, kMore) + "'", TARVIK_HISTORY_EXE).Output,
      "imported " + std::to_string(kLines.size() + kMore) + " lines\n");
  const std::string files = " '" + lines + "'";
  const std::string history = " --history '" + db + "'";
  for (const std::string& at :
       {"--coverage-json --mycall TV9HOM" + kAt, std::string("--coverage-json --mycall TV9HOM")}) {
    const json fromLines = Tool(at + files);
    EXPECT_EQ(Tool(at + history), fromLines) << at;
    bool future = false;
    int generated = 0;
    for (const json& e : fromLines["edges"]) {
      future = future || e["from"] == "TV1S13";
      if (e["from"] == "TV1GEN" && e["count"] == kMore) ++generated;
    }
    EXPECT_EQ(generated, 1) << at;
    EXPECT_EQ(future, at.find("--now") == std::string::npos)
        << "a line after --now is left out; without it the windows end at the newest";
  }
  const test::TRun missing = Run("--coverage-json --history '" + m_temp.File("none.db") + "' 2>&1");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Output, "tarvik-circles: there is no history " + m_temp.File("none.db") + "\n");
}

}  // namespace
