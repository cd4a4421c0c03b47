// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <tuple>

#include "aprs/APRSParser.h"
#include "standin/sending/Conversation.h"

namespace standin {

// Lets gtest print a row in failure messages as its fields joined by bars, with "unread" added
// only when the row is unread. It sits in the row's own namespace so gtest's lookup finds it.
void PrintTo(const TConversationRow& r, std::ostream* out) {
  *out << r.Time << " | " << r.When << " | " << r.Direction << " | " << r.Text << " | " << r.State
       << (r.Unread ? " | unread" : "");
}

namespace {

using tarvik::messaging::TMessageBook;

constexpr std::int64_t kT0 = 1765720800;  // 2025-12-14 14:00:00 UTC

// The parsed packet is dereferenced unchecked, so every line given here must parse.
aprs::TAprsPacket Heard(const char* line) { return *aprs::ParsePacket(line, {0.0, true}); }

TEST(Conversation, PeersRowsAndBulletinsAsTheWindowShowsThem) {
  TMessageBook book("TV9OWN");
  EXPECT_EQ(BulletinsLabel(book), "Bulletins");
  // kT0 + 65 becomes the clock "14:01" and the full time 14:01:05 in the first row below.
  book.Hear(Heard("TV1ABC>APRS::TV9OWN   :Hello{5"), kT0 + 65);
  // Written in lower case, it still joins TV1ABC's conversation, as the rows below show.
  book.Write("tv1abc", "Hi back", kT0 + 120);  // number 1
  book.Due(kT0 + 120);
  book.Write("TV1ABC", "Going now", kT0 + 130);  // number 2
  book.Due(kT0 + 130);
  // Only the unacknowledged first message is sent again here, and its row reads "retry 1".
  book.Due(kT0 + 150);  // the first goes again
  // "ack2" matches message number 2, so "Going now" reads "acknowledged" while "Hi back" stays at
  // its retry.
  book.Hear(Heard("TV1ABC>APRS::TV9OWN   :ack2"), kT0 + 155);
  book.Hear(Heard("TV1ABC>APRS::TV9OWN   :Still there?{6"), kT0 + 180);
  // No Due follows this Write, so TV2DEF's only row stays at "sending".
  book.Write("TV2DEF", "Anyone?", kT0 + 200);
  book.Hear(Heard("TV3GHI>APRS::TV9OWN   :Test{9"), kT0 + 210);
  // Messages to BLN addressees go to the bulletin rows and make no peer. A digit after BLN shows
  // as "bulletin" and a letter as "announcement".
  book.Hear(Heard("TV2DEF>APRS::BLN3     :Net at 8"), kT0 + 300);
  book.Hear(Heard("TV4JKL>APRS::BLNA     :Hamfest Sunday"), kT0 + 3599);

  // Peers come last heard first (TV3GHI at +210, TV2DEF at +200, TV1ABC at +180), each with its
  // count of unread received messages. TV2DEF only wrote, so it shows no count.
  EXPECT_EQ(PeerEntries(book), (std::vector<TPeerEntry>{
                                   {"TV3GHI", "TV3GHI (1)", 1}, {"TV2DEF", "TV2DEF", 0}, {"TV1ABC", "TV1ABC (2)", 2}}));
  // clang-format off
  EXPECT_EQ(ConversationRows(book, "TV1ABC"), (std::vector<TConversationRow>{
      {"14:01", "2025-12-14 14:01:05 UTC", "received", "Hello",        "received",     true},
      {"14:02", "2025-12-14 14:02:00 UTC", "sent",     "Hi back",      "retry 1",      false},
      {"14:02", "2025-12-14 14:02:10 UTC", "sent",     "Going now",    "acknowledged", false},
      {"14:03", "2025-12-14 14:03:00 UTC", "received", "Still there?", "received",     true}}));
  EXPECT_EQ(ConversationRows(book, "TV2DEF"), (std::vector<TConversationRow>{
      {"14:03", "2025-12-14 14:03:20 UTC", "sent", "Anyone?", "sending", false}}));
  EXPECT_EQ(BulletinRows(book), (std::vector<TConversationRow>{
      {"14:05", "2025-12-14 14:05:00 UTC", "TV2DEF to BLN3", "Net at 8",       "bulletin",     false},
      {"14:59", "2025-12-14 14:59:59 UTC", "TV4JKL to BLNA", "Hamfest Sunday", "announcement", false}}));
  // clang-format on
  EXPECT_EQ(BulletinsLabel(book), "Bulletins (2)");

  // Reading clears the count and the "(2)" suffix but leaves the peer's place in the list.
  book.MarkRead("TV1ABC");
  EXPECT_EQ(PeerEntries(book)[2], (TPeerEntry{"TV1ABC", "TV1ABC", 0}));
}

TEST(Conversation, ClockAndUnreadTexts) {
  using TRow = std::tuple<std::int64_t, const char*, const char*>;  // the time, its clock, in full
  // The seconds are truncated, not rounded, so +59 still reads 14:00. Ten hours on crosses
  // midnight, and the largest int64 gives the placeholders.
  for (const auto& [time, clock, full] :
       {TRow{0, "00:00", "1970-01-01 00:00:00 UTC"}, TRow{kT0 + 59, "14:00", "2025-12-14 14:00:59 UTC"},
        TRow{kT0 + 36000, "00:00", "2025-12-15 00:00:00 UTC"},
        TRow{std::numeric_limits<std::int64_t>::max(), "--:--", "unknown time"}}) {
    EXPECT_EQ(UtcClock(time), clock) << time;
    EXPECT_EQ(UtcDateTime(time), full) << time;
  }
  // Zero unread gives an empty text rather than a "0 unread" message.
  EXPECT_EQ(UnreadText(0), "");
  EXPECT_EQ(UnreadText(1), "Messages: 1 unread");
  EXPECT_EQ(UnreadText(12), "Messages: 12 unread");
}

}  // namespace
}  // namespace standin
