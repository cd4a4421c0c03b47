// SPDX-License-Identifier: GPL-3.0-or-later
// kill -9 during a burst of writes, ten times over one file: after each the
// file is sound, nothing the writer reported committed is lost, no packet is
// missing in the middle, and what is lost is at most the last moments.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "history/SqliteHistory.h"
#include "tests/support/HistoryFixture.h"
#include "tests/support/RunCommand.h"

namespace tarvik {
namespace {

struct TReport {
  unsigned long long Added = 0, Written = 0;
  long long Ms = 0;  // since the writer started
};

TEST(HistoryKillLoop, EveryKillLeavesASoundFileWithAllButTheLastMoments) {
  const test::THistoryFolder temp;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> runMs(300, 2500);
  int checked = 0;  // rounds in which the writer got to report
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    // timeout kills the writer with SIGKILL and then itself the same way, hence 128 + 9.
    std::istringstream out(test::RunCommand("timeout -s KILL " + std::to_string(runMs(random) / 1000.0) + " '" +
                                            TARVIK_HISTORY_KILL_CHILD "' '" + temp.History() + "'; echo ended $?")
                               .Output);
    std::vector<TReport> reports;
    for (TReport report; out >> report.Added >> report.Written >> report.Ms;) reports.push_back(report);
    out.clear();
    std::string ended;
    std::getline(out, ended);
    ASSERT_EQ(ended, "ended 137") << "the writer was not killed, it ended by itself";
    // On a loaded machine the kill can come before the writer has begun: such
    // a round has nothing to check, but most rounds must have.
    if (reports.empty()) continue;
    ++checked;
    TSqliteHistory store(temp.History());
    ASSERT_EQ(store.IntegrityCheck(), "ok");
    const std::vector<std::string> lines = test::Lines(store);
    for (std::size_t n = 0; n < lines.size(); ++n)
      ASSERT_TRUE(lines[n].ends_with(">seq " + std::to_string(n))) << "packet " << n << " is not where it belongs";
    const std::uint64_t stored = lines.size();
    EXPECT_GE(stored, reports.back().Written);
    // The loss: how long before the kill the first packet that did not survive was added.
    double lostSeconds = 0;
    for (const TReport& report : reports) {
      if (report.Added <= stored) continue;
      lostSeconds = static_cast<double>(reports.back().Ms - report.Ms) / 1000 + 0.02;
      break;
    }
    std::printf("round %d: %llu packets added, %llu stored, the last %.2f s lost\n", round, reports.back().Added,
                static_cast<unsigned long long>(stored), lostSeconds);
    EXPECT_LE(lostSeconds, 1.5);
  }
  EXPECT_GE(checked, 5) << "too few rounds got as far as writing";
}

}  // namespace
}  // namespace tarvik
