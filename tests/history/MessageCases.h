// SPDX-License-Identifier: GPL-3.0-or-later
// What every history store must do with the own station's messages: keep
// them byte for byte per own call, replace one by its id, hand back the
// newest oldest first, and prune them by age only.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryStore.h"

namespace tarvik::test {

inline std::vector<std::int64_t> Ids(const std::vector<THistoryMessage>& messages) {
  std::vector<std::int64_t> ids;
  for (const THistoryMessage& m : messages) ids.push_back(m.Id);
  return ids;
}

inline void ExpectKeepsMessages(THistoryStore& store) {
  const std::vector<THistoryMessage> written = {
      {"TV9OWN", 1, 1000, "TV1ABC", false, "5", std::string("8-bit \xe4\xf6\xff\x00 end", 14), 0, 0, 0, true},
      {"TV9OWN", 2, 1010, "TV1ABC", true, "1", "", 1, 1, 1040, false},
      {"TV9OTH", 1, 1020, "TV2DEF", true, "", "another station's", 3, 5, 0, false},
      {"TV9OWN", 3, 1030, "O'B\\\"x", true, "AB12C", "'); DROP TABLE messages;--", -7, INT_MAX, INT64_MAX, false},
  };
  store.WriteMessages(written);
  const auto own = store.ReadMessages("TV9OWN", 10);
  ASSERT_EQ(own.size(), 3U);
  for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i], written[i < 2 ? i : 3]) << i;
  ASSERT_EQ(store.ReadMessages("TV9OTH", 10), std::vector{written[2]});
  EXPECT_EQ(Ids(store.ReadMessages("TV9OWN", 2)), (std::vector<std::int64_t>{2, 3}));
  EXPECT_TRUE(store.ReadMessages("tv9own", 10).empty());

  // One replaced by its id, twice in one batch: the last one stays.
  THistoryMessage acked = written[1];
  acked.State = 3;
  THistoryMessage again = acked;
  again.Sends = 2;
  store.WriteMessages(std::vector{acked, again});
  EXPECT_EQ(store.ReadMessages("TV9OWN", 10)[1], again);

  store.Write(std::vector<THistoryRecord>{RecordOfLine("TV1ABC>APRS:>x", 1000, THistoryVia::Radio, "")});
  store.PruneToSize(1);
  EXPECT_EQ(store.Stats().Packets, 0);
  EXPECT_EQ(store.ReadMessages("TV9OWN", 10).size(), 3U);
  store.PruneBefore(1015);
  EXPECT_EQ(Ids(store.ReadMessages("TV9OWN", 10)), std::vector<std::int64_t>{3});
  EXPECT_EQ(store.ReadMessages("TV9OTH", 10).size(), 1U);
}

}  // namespace tarvik::test
