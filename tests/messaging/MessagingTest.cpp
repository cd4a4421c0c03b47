// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "aprs/APRSParser.h"
#include "messaging/Beacon.h"
#include "messaging/Callsign.h"
#include "messaging/MessageBook.h"
#include "messaging/MessageText.h"
#include "messaging/SendRules.h"

namespace tarvik::messaging {
namespace {

TEST(Callsign, WhatMayStandAsTheOwnCall) {
  for (const char* good : {"TV1ABC", "tv1abc-9", "K1AB-15", "2E0XYZ", "W1AW-0"})
    EXPECT_EQ(CallsignProblem(good), "") << good;
  for (const char* bad : {"", "AB", "TV1ABCD", "ABCDEF", "123456", "N0CALL", "nocall-1", "TV1ABC-16", "TV1ABC-",
                          "TV1ABC-A", "TV1 AB", "TV1ABC-05"})
    EXPECT_NE(CallsignProblem(bad), "") << bad;
  EXPECT_EQ(PasscodeProblem("12345"), "");
  for (const char* bad : {"", "-1", "123456", "12a"}) EXPECT_NE(PasscodeProblem(bad), "") << bad;
  // The well-known passcode of the placeholder call, and an SSID changes nothing.
  EXPECT_EQ(AprsIsPasscode("N0CALL"), 13023);
  EXPECT_EQ(AprsIsPasscode("n0call-7"), 13023);
}

TEST(MessageText, FieldsAsSentAndNumbersAsHeard) {
  EXPECT_EQ(MessageInfo("tv1abc", "Hi {there}|~", "42"), ":TV1ABC   :Hi there}{42");
  EXPECT_EQ(MessageInfo("TV1ABC-12", std::string(80, 'x'), ""), ":TV1ABC-12:" + std::string(67, 'x'));
  // 66 bytes, then a two-byte "é" that does not fit whole.
  EXPECT_EQ(MessageInfo("TV1ABC", std::string(66, 'x') + "\xC3\xA9z", ""), ":TV1ABC   :" + std::string(66, 'x'));
  EXPECT_EQ(AckInfo("TV1ABC", "7"), ":TV1ABC   :ack7");
  EXPECT_EQ(RejInfo("TV1ABC", "AB12"), ":TV1ABC   :rejAB12");
  struct Row {
    const char* Field;
    const char* Number;
    const char* ReplyAck;
  };
  for (const Row& r : {Row{"17", "17", ""}, Row{"17}42", "17", "42"}, Row{"17}", "17", ""}, Row{"}42", "", "42"},
                       Row{"123456", "", ""}, Row{"1 2", "", ""}, Row{" 9 ", "9", ""}}) {
    const TMessageNumber n = SplitMessageNumber(r.Field);
    EXPECT_EQ(n.Number, r.Number) << r.Field;
    EXPECT_EQ(n.ReplyAck, r.ReplyAck) << r.Field;
  }
}

aprs::TAprsPacket Heard(const char* line) { return *aprs::ParsePacket(line, {0.0, true}); }

TEST(MessageBook, HeardMessagesAreAcknowledgedEachTimeAndShownOnce) {
  TMessageBook book("TV9OWN");
  for (int i = 0; i < 2; ++i) {
    const auto answers = book.Hear(Heard("TV1ABC>APRS::TV9OWN   :Hello{5"), 100 + i);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].Info, ":TV1ABC   :ack5");
    EXPECT_TRUE(answers[0].Answer);
  }
  EXPECT_TRUE(book.Hear(Heard("TV1ABC>APRS::TV9OTH   :Not ours{6"), 102).empty());
  EXPECT_TRUE(book.Hear(Heard("TV1ABC>APRS::TV9OWN   :No number"), 103).empty());
  book.Hear(Heard("TV1ABC>APRS::TV9OWN   :No number"), 110);  // a repeat within 30 s
  book.Hear(Heard("TV2DEF>APRS::BLN3     :Net at 8"), 111);
  book.Hear(Heard("TV2DEF>APRS::BLN3     :Net at 9"), 112);  // replaces its earlier text
  ASSERT_EQ(book.Messages().size(), 2U);
  EXPECT_EQ(book.UnreadCount(), 2);
  book.MarkRead("tv1abc");
  EXPECT_EQ(book.UnreadCount(), 0);
  ASSERT_EQ(book.Bulletins().size(), 1U);
  EXPECT_EQ(book.Bulletins()[0].Text, "Net at 9");
}

TEST(MessageBook, WrittenMessagesGoAgainAfterGrowingWaitsUntilAnswered) {
  TMessageBook book("TV9OWN");
  const std::int64_t id = book.Write("tv1abc", "Are you there?", 1000).Id;
  std::vector<std::int64_t> sent;
  for (std::int64_t t = 1000; t < 3000; ++t)
    for (const TSendLine& s : book.Due(t)) {
      EXPECT_EQ(s.Info, ":TV1ABC   :Are you there?{1");
      sent.push_back(t - 1000);
    }
  EXPECT_EQ(sent, (std::vector<std::int64_t>{0, 30, 90, 210, 450}));
  EXPECT_EQ(StateText(book.Messages().back()), "no answer");
  EXPECT_FALSE(book.NextDue());
  // A late answer still says it arrived; changes are handed out once.
  book.Hear(Heard("TV1ABC>APRS::TV9OWN   :ack1"), 3000);
  EXPECT_EQ(StateText(book.Messages().back()), "acknowledged");
  const auto changed = book.TakeChanged();
  ASSERT_EQ(changed.size(), 1U);
  EXPECT_EQ(changed[0].Id, id);
  EXPECT_TRUE(book.TakeChanged().empty());

  struct Row {
    const char* Answer;
    const char* State;
  };
  for (const Row& r :
       {Row{"TV1ABC>APRS::TV9OWN   :rej2", "rejected"}, Row{"TV1ABC>APRS::TV9OWN   :Yes{9}3", "acknowledged"},
        Row{"TV7XYZ>APRS::TV9OWN   :ack4", "retry 1"}}) {
    const TMessage& m = book.Write("TV1ABC", "again", 5000);
    book.Due(5000);
    book.Due(5030);
    book.Hear(Heard(r.Answer), 5031);
    EXPECT_EQ(StateText(*std::find_if(book.Messages().begin(), book.Messages().end(),
                                      [&](const TMessage& x) { return x.Number == m.Number && x.Outgoing; })),
              r.State)
        << r.Answer;
  }
}

TEST(MessageBook, KeptMessagesNameEachIdOnceAndLeaveRoomForNewOnes) {
  TMessageBook book("TV9OWN");
  const auto kept = [](std::int64_t id, const char* text) {
    TMessage m;
    m.Id = id;
    m.Peer = "TV1ABC";
    m.Text = text;
    return m;
  };
  // A damaged store: one id twice, one past any run's ids.
  book.Restore({kept(7, "first"), kept(3, "old"), kept(7, "copy"), kept(INT64_MAX, "damaged")});
  book.Write("TV1ABC", "new", 100);
  std::vector<std::pair<std::int64_t, std::string>> ids;
  for (const TMessage& m : book.Messages()) ids.emplace_back(m.Id, m.Text);
  EXPECT_EQ(ids, (std::vector<std::pair<std::int64_t, std::string>>{{3, "old"}, {7, "first"}, {8, "new"}}));
}

TEST(Beacon, InformationFieldAndFloors) {
  TBeaconSettings b;
  b.Latitude = 49.058333;
  b.Longitude = -72.029167;
  b.Phg = "PHG5360";
  b.Comment = "Home\n" + std::string(60, 'c');
  EXPECT_EQ(BeaconInfo(b), "=4903.50N/07201.75W-PHG5360Home " + std::string(38, 'c'));
  b.Latitude = -0.99999999;  // rounds into the next degree, not to 60 minutes
  b.Phg = "PHG53";
  b.Comment.clear();
  EXPECT_EQ(BeaconInfo(b), "=0100.00S/07201.75W-");
  EXPECT_NE(BeaconProblem(b), "");
  EXPECT_EQ(BeaconIntervalSeconds(30, false), 1800);
  EXPECT_EQ(BeaconIntervalSeconds(1, false), 600);
  EXPECT_EQ(BeaconIntervalSeconds(1, true), 300);
}

TEST(SendRules, NothingGoesUntilTurnedOnForTheRoute) {
  TTransmitSettings s;
  s.MyCall = "TV9OWN";
  EXPECT_NE(SendRefusal(s, TRoute::Radio, true), "");
  s.Enabled = true;
  s.Internet = true;
  EXPECT_NE(SendRefusal(s, TRoute::Radio, true), "");
  EXPECT_EQ(SendRefusal(s, TRoute::Internet, true), "");
  EXPECT_NE(SendRefusal(s, TRoute::Internet, false), "");
  s.MyCall = "N0CALL";
  EXPECT_NE(SendRefusal(s, TRoute::Internet, true), "");
  s.MyCall = "tv9own";
  EXPECT_EQ(OwnLine(s, TRoute::Radio, ":X"), "TV9OWN>APZTVK,WIDE1-1,WIDE2-1::X");
  EXPECT_EQ(OwnLine(s, TRoute::Internet, ":X"), "TV9OWN>APZTVK,TCPIP*::X");
  s.RadioPath.clear();
  EXPECT_EQ(OwnLine(s, TRoute::Radio, ":X"), "TV9OWN>APZTVK::X");
  EXPECT_TRUE(IsOwnLine("tv9own>APZTVK::X", "TV9OWN"));
  EXPECT_FALSE(IsOwnLine("TV1ABC>APRS,TCPIP*::X", "TV9OWN"));
  TRadioPacer pacer;
  EXPECT_TRUE(pacer.Take(0));
  EXPECT_FALSE(pacer.Take(4999));
  EXPECT_EQ(pacer.NextFree(100), 5000);
  EXPECT_TRUE(pacer.Take(5000));
}

}  // namespace
}  // namespace tarvik::messaging
