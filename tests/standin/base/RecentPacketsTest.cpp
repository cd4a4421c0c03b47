// SPDX-License-Identifier: GPL-3.0-or-later
// One packet through two feeds within half a minute is one packet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/base/RecentPackets.h"

namespace standin {
namespace {

// A packet is identified by its source, destination and information field, while the path
// (digipeaters, q construct) is ignored. The window includes its end: 130 − 100 = 30 s is still a
// copy, but at 131 s the packet counts as First again. The copy at 140 is then OtherFeed against
// the one at 131 (9 s earlier), so a First starts a new window. A copy through the feed that saw
// the packet first returns SameFeed, even after another feed's copy.
TEST(RecentPackets, CopiesThroughAnotherFeedWithinTheWindowCountOnce) {
  struct Copy {
    std::string header;
    std::string info;
    unsigned feed;
    double time;
    TPacketCopy expected;
  };
  struct Case {
    const char* name;
    std::vector<Copy> copies;
  };
  constexpr auto kFirst = TPacketCopy::First;
  constexpr auto kSame = TPacketCopy::SameFeed;
  constexpr auto kOther = TPacketCopy::OtherFeed;
  const std::string info = "!4903.50N/07201.75W-test";
  // clang-format off
  const std::vector<Case> cases = {
      {"radio then the Internet, another path, 10 s later",
       {{"K1A>APRS,WIDE1-1", info, 0, 0, kFirst}, {"K1A>APRS,WIDE1*,qAR,IGATE", info, 1, 10, kOther}}},
      {"at exactly 30 s still the same packet",
       {{"K1A>APRS", info, 1, 100, kFirst}, {"K1A>APRS,WIDE1-1", info, 0, 130, kOther}}},
      {"after 31 s a packet again",
       {{"K1A>APRS", info, 1, 100, kFirst}, {"K1A>APRS,WIDE1-1", info, 0, 131, kFirst},
        {"K1A>APRS,qAR,X", info, 1, 140, kOther}}},
      {"another information field is another packet",
       {{"K1A>APRS", info, 0, 0, kFirst}, {"K1A>APRS", info + "!", 1, 1, kFirst}}},
      {"another source or destination is another packet",
       {{"K1A>APRS", info, 0, 0, kFirst}, {"K1B>APRS", info, 1, 1, kFirst}, {"K1A>APZ", info, 1, 1, kFirst},
        {"K1A-1>APRS", info, 1, 1, kFirst}}},
      {"a digipeated copy through the first feed is handed on, also after another feed's",
       {{"K1A>APRS", info, 0, 0, kFirst}, {"K1A>APRS,qAR,X", info, 1, 1, kOther},
        {"K1A>APRS,DIGI*", info, 0, 2, kSame}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh TRecentPackets, so no case sees packets from an earlier one.
    TRecentPackets recent;
    for (std::size_t i = 0; i < c.copies.size(); ++i) {
      const Copy& copy = c.copies[i];
      EXPECT_EQ(recent.Note(copy.header, copy.info, copy.feed, copy.time), copy.expected) << "copy " << i;
    }
  }
}

// One distinct packet is noted each second for 1000 seconds. Only those within the 30 s window (31
// seconds, ends included) may be held, so a size of at most 31 shows that older entries are
// dropped.
TEST(RecentPackets, KeepsOnlyWhatArrivedInTheWindow) {
  TRecentPackets recent;
  for (int second = 0; second < 1000; ++second)
    recent.Note("K1A>APRS", "!" + std::to_string(second), second % 2, second);
  EXPECT_LE(recent.Size(), 31u);
}

}  // namespace
}  // namespace standin
