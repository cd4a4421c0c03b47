// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardCounts.h"

#include <gtest/gtest.h>

#include <vector>

namespace standin {
namespace {

// Packets counted by the minute over an hour: whole minutes age out, a minute
// partly inside the hour counts whole, and times out of order land in their minute.
TEST(HeardCounts, CountsTheMinutesOfTheLastHour) {
  struct TCase {
    std::vector<double> Heard;
    double Now;
    int Expected;
  };
  const TCase cases[] = {
      {{}, 0, 0},
      {{10, 20, 59}, 59, 3},
      {{10, 70, 130}, 130, 3},
      {{10, 70, 3605}, 3605, 3},  // the minute from 0 reaches into the hour before 3605
      {{10, 70, 3660}, 3660, 2},  // it has ended an hour before 3660: dropped
      {{10, 70}, 3700, 1},        // counted at a later time without a new packet
      {{10, 70}, 3720, 0},
      {{300, 100, 200, 100}, 300, 4},  // out of order
      {{100, 7300, 200}, 7300, 1},     // a time older than the hour: not counted
  };
  for (const TCase& c : cases) {
    THeardCounts counts;
    for (const double time : c.Heard) counts.Add(time, 3600);
    EXPECT_EQ(counts.Count(c.Now, 3600), c.Expected) << ::testing::PrintToString(c.Heard) << " at " << c.Now;
  }
  // A station heard every second for three hours keeps the last hour's minutes;
  // a move keeps them.
  THeardCounts busy;
  for (int second = 0; second < 3 * 3600; ++second) busy.Add(second, 3600);
  THeardCounts moved(std::move(busy));
  EXPECT_EQ(moved.Count(3 * 3600 - 1, 3600), 3660);
  EXPECT_EQ(busy.Count(3 * 3600 - 1, 3600), 0);  // NOLINT(bugprone-use-after-move): left empty
}

}  // namespace
}  // namespace standin
