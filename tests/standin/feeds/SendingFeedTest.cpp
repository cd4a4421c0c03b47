// SPDX-License-Identifier: GPL-3.0-or-later
// The feeds' sending side against servers written here, on loopback: an
// APRS-IS server that checks the login and answers it, and a KISS TNC that
// decodes what it is given.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "messaging/Callsign.h"
#include "messaging/SendRules.h"
#include "standin/feeds/RadioSender.h"
#include "standin/feeds/TcpFeed.h"
#include "tests/standin/feeds/LoopbackServer.h"

using namespace standin;
namespace messaging = tarvik::messaging;

namespace {

constexpr const char* kLocal = "127.0.0.1";

// The server's verdict on a login line, as an APRS-IS server gives it: the
// passcode must be the call's, and the client must say what it is.
QByteArray AnswerLogin(const QByteArray& loginLine) {
  const QStringList words = QString::fromLatin1(loginLine.trimmed()).split(QLatin1Char(' '));
  EXPECT_GE(words.size(), 6) << loginLine.toStdString();
  if (words.size() < 6 || words[0] != "user" || words[2] != "pass" || words[4] != "vers") return {};
  const std::string call = words[1].toStdString();
  const bool verified = words[3] == QString::number(messaging::AprsIsPasscode(call));
  return QByteArray("# logresp ") + words[1].toLatin1() + (verified ? " verified" : " unverified") +
         ", server T2LOOP\r\n";
}

std::string OwnLine(const std::string& call, messaging::TRoute route, std::string_view info) {
  messaging::TTransmitSettings settings;
  settings.MyCall = call;
  return messaging::OwnLine(settings, route, info);
}

TEST(AprsIsFeedSending, OnlyAVerifiedLoginSendsAndOnlyItsOwnLines) {
  const std::string call = "TV1ABC";
  const std::string right = std::to_string(messaging::AprsIsPasscode(call));
  struct Row {
    const char* name;
    std::string passcode;
    bool otherCall;  // the server answers "verified" for some other login
    bool verified;
  };
  const std::vector<Row> rows = {
      {"right passcode", right, false, true},
      {"wrong passcode", std::to_string((messaging::AprsIsPasscode(call) + 1) % 32768), false, false},
      {"receive only", "-1", false, false},
      {"answer for another call", right, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TLoopbackServer server;
    TAprsIsLogin login;
    login.Login = call;
    login.Passcode = row.passcode;
    login.Version = "1.0.0";
    TAprsIsFeed feed(kLocal, server.Port(), login);
    std::vector<bool> changes;
    QObject::connect(&feed, &TFeed::VerifiedChanged, [&changes](bool verified) { changes.push_back(verified); });
    const std::string own = OwnLine(call + "-9", messaging::TRoute::Internet, ":TV2XYZ   :hello{1");
    feed.Start();
    ASSERT_TRUE(server.WaitForClient(1));
    server.Last()->write("# aprsc 2.1.4 test\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.endsWith("\r\n"); }, 5000));
    const QByteArray loginLine = server.received;
    EXPECT_EQ(loginLine.toStdString(), "user TV1ABC pass " + row.passcode + " vers Tarvik 1.0.0\r\n");
    EXPECT_FALSE(feed.Send(own)) << "before the server answered";

    QByteArray answer = AnswerLogin(loginLine);
    if (row.otherCall) answer.replace("TV1ABC", "TV1ABD");
    const QString before = feed.State();
    server.Last()->write(answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.State() != before; }, 5000));
    EXPECT_EQ(feed.Verified(), row.verified);
    EXPECT_EQ(changes, row.verified ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_TRUE(feed.State().endsWith(row.verified ? "; login verified" : "; login unverified: receive only"))
        << feed.State().toStdString();

    EXPECT_EQ(feed.Send(own), row.verified);
    std::string twoLines = own;
    twoLines.append("\r\n").append(own);
    for (const std::string& refused : {std::string("TV2XYZ>APZTVK,TCPIP*:>not mine"), twoLines,
                                       std::string("#filter r/0/0/20000"), own + std::string(600, 'x')})
      EXPECT_FALSE(feed.Send(refused)) << refused;
    // A marker the server always gets, to know that everything before it has arrived.
    server.received.clear();
    const qint64 marked = server.Last()->write("# keepalive\r\n");
    ASSERT_EQ(marked, 13);
    if (row.verified) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() >= static_cast<int>(own.size()) + 2; }, 5000));
      QTest::qWait(50);
      EXPECT_EQ(server.received.toStdString(), own + "\r\n");
    } else {
      QTest::qWait(100);
      EXPECT_TRUE(server.received.isEmpty()) << server.received.toStdString();
    }

    // The connection goes: so does the verification, until the next login's answer.
    feed.SetRetryScheduler([](int, const std::function<void()>&) {});
    server.Last()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed.LastError().isEmpty(); }, 5000));
    EXPECT_FALSE(feed.Verified());
    EXPECT_EQ(changes, row.verified ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    EXPECT_FALSE(feed.Send(own));
  }
}

// What a TNC on the other end has decoded so far.
std::vector<std::string> Decoded(const QByteArray& bytes) {
  std::vector<std::string> lines;
  TKissDecoder decoder;
  decoder.OnLine = [&lines](const std::string& line, int port) {
    EXPECT_EQ(port, 0);
    lines.push_back(line);
  };
  decoder.Feed(bytes.toStdString());
  return lines;
}

TEST(KissFeedSending, OwnFramesReachTheTncWithTheirPathFiveSecondsApart) {
  TLoopbackServer server;
  const std::string call = "TV1ABC-7";
  TKissFeed feed(kLocal, server.Port(), call);
  feed.SetRetryScheduler([](int, const std::function<void()>&) {});
  std::int64_t now = 0;
  std::vector<std::pair<int, std::function<void()>>> later;
  feed.Radio().SetClock([&] { return now; },
                        [&](int ms, std::function<void()> then) { later.emplace_back(ms, std::move(then)); });
  const std::string first = OwnLine(call, messaging::TRoute::Radio, ">first");
  EXPECT_FALSE(feed.Send(first)) << "no TNC yet";
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return feed.State().startsWith("connected"); }, 5000));

  std::vector<std::int64_t> arrivals;
  const auto arrive = [&](std::size_t count) {
    const bool arrived = QTest::qWaitFor([&] { return Decoded(server.received).size() >= count; }, 5000);
    if (arrived) arrivals.push_back(now);
    return arrived;
  };
  ASSERT_TRUE(feed.Send(first));
  ASSERT_TRUE(arrive(1));

  // One second later: the second frame waits for the channel.
  now = 1000;
  const std::string second = OwnLine(call, messaging::TRoute::Radio, ">second");
  ASSERT_TRUE(feed.Send(second));
  ASSERT_EQ(later.size(), 1U);
  EXPECT_EQ(later[0].first, 4000);

  // Never on the air: another station's line, a line from the Internet, what no frame holds.
  for (const std::string& refused :
       {std::string("TV2XYZ>APZTVK,WIDE1-1,WIDE2-1:>not mine"), std::string("TV1ABC-7>APZTVK,TCPIP*:>internet"),
        OwnLine(call, messaging::TRoute::Radio, std::string(257, 'x')),
        std::string("TV1ABC-7>APZTVK,A,B,C,D,E,F,G,H,I:>nine digipeaters"),
        std::string("TV1ABC-9>APZTVK,WIDE1-1:>another SSID"), std::string("TV1ABC-7>APZTVK,WIDE1-1,qAR,TV9IGT:>gated")})
    EXPECT_FALSE(feed.Send(refused)) << refused;
  // The queue is short: two more wait, the next is refused.
  EXPECT_TRUE(feed.Send(OwnLine(call, messaging::TRoute::Radio, ">third")));
  EXPECT_TRUE(feed.Send(OwnLine(call, messaging::TRoute::Radio, ">fourth")));
  EXPECT_FALSE(feed.Send(OwnLine(call, messaging::TRoute::Radio, ">fifth")));
  EXPECT_EQ(feed.Radio().Waiting(), TRadioSender::kMaxWaiting);

  // A timer that fires early sends nothing and looks again.
  now = 4999;
  std::exchange(later[0].second, nullptr)();
  QTest::qWait(100);
  EXPECT_EQ(Decoded(server.received).size(), 1U);
  ASSERT_EQ(later.size(), 2U);
  EXPECT_EQ(later[1].first, 1);
  now = 5000;
  std::exchange(later[1].second, nullptr)();
  ASSERT_TRUE(arrive(2));
  ASSERT_EQ(later.size(), 3U);
  EXPECT_EQ(later[2].first, 5000);

  const std::vector<std::string> heard = Decoded(server.received);
  EXPECT_EQ(heard, (std::vector<std::string>{"TV1ABC-7>APZTVK,WIDE1-1,WIDE2-1:>first",
                                             "TV1ABC-7>APZTVK,WIDE1-1,WIDE2-1:>second"}));
  EXPECT_GE(arrivals[1] - arrivals[0], messaging::kRadioSpacingMs);
  EXPECT_EQ(feed.Radio().Sent(), 2);

  // The TNC goes away: what waited is not sent to the next one.
  server.Last()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !feed.LastError().isEmpty(); }, 5000));
  EXPECT_EQ(feed.Radio().Waiting(), 0U);
  now = 20000;
  std::exchange(later[2].second, nullptr)();
  EXPECT_EQ(feed.Radio().Sent(), 2);
}

}  // namespace
