// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "standin/base/BackOff.h"

using namespace standin;

namespace {

// Next returns delays in milliseconds that double from 1000, while 32000 doubled (64000) is capped
// at 60000. Reset starts the sequence at 1000 again.
TEST(ReconnectDelay, DoublesUpToAMinuteAndResets) {
  TReconnectDelay d;
  std::vector<int> got;
  for (int i = 0; i < 9; ++i) got.push_back(d.Next());
  EXPECT_EQ(got, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
  d.Reset();
  EXPECT_EQ(d.Next(), 1000);
}

}  // namespace
