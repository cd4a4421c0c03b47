// SPDX-License-Identifier: GPL-3.0-or-later
// The host's messages and beacon end to end, against an APRS-IS server and a
// KISS TNC written here on loopback: the login it checks, the answers and
// retries it records, and nothing at all when sending is not allowed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "messaging/Callsign.h"
#include "standin/StandInHost.h"
#include "standin/feeds/Ax25Frame.h"
#include "standin/feeds/Kiss.h"

namespace standin {
namespace {

namespace msg = tarvik::messaging;

// qWaitFor returns as soon as its condition holds, so this bound costs time only when a test is
// failing.
constexpr int kWaitMs = 10000;  // an upper bound, never reached when things work
constexpr int kQuietMs = 1500;  // how long "nothing is sent" is watched
const std::string kCall = "TV1ABC";

// An APRS-IS server: answers the login "verified" when its passcode is the
// call's, then records every line the client sends after it.
class TIsServer {
 public:
  // Listening on port 0 lets the system pick a free port; Feed() reads it back. A new connection
  // replaces m_client and receives a comment banner first.
  TIsServer() {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      m_client = m_server.nextPendingConnection();
      m_client->write("# aprsc 2.1.4 loopback\r\n");
      QObject::connect(m_client, &QTcpSocket::readyRead, [this] {
        while (m_client->canReadLine()) Heard(m_client->readLine().trimmed());
      });
    });
  }
  std::string Feed() const { return "aprsis:127.0.0.1:" + std::to_string(m_server.serverPort()); }
  void Send(const std::string& line) { m_client->write(QByteArray::fromStdString(line + "\r\n")); }
  bool LoggedIn() {
    // LoggedIn is true once the first line, taken as the login, has arrived.
    return QTest::qWaitFor([this] { return !Login.empty(); }, kWaitMs);
  }

  std::string Login;
  bool Verified = false;
  std::vector<std::string> Lines;

 private:
  // The first line received is the login; every line after it is recorded in Lines.
  void Heard(const QByteArray& line) {
    if (!Login.empty()) {
      Lines.push_back(line.toStdString());
      return;
    }
    Login = line.toStdString();
    const QList<QByteArray> words = line.split(' ');
    // A login is verified only if it has at least four words, "user" and "pass" sit in the first
    // and third places, and the passcode matches the one computed for the call.
    Verified = words.size() >= 4 && words[0] == "user" && words[2] == "pass" &&
               words[3].toInt() == msg::AprsIsPasscode(words[1].toStdString());
    // The logresp line answers verified or unverified. words.value(1) gives an empty call when the
    // login has fewer than two words.
    m_client->write("# logresp " + words.value(1) + (Verified ? " verified" : " unverified") + ", server LOOP\r\n");
  }

  QTcpServer m_server;
  QTcpSocket* m_client = nullptr;
};

// A KISS TNC: decodes every frame it is given.
class TTncServer {
 public:
  TTncServer() {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    // The decoder calls OnLine once for each complete frame, so partial reads pile up in the
    // decoder until a frame is whole.
    m_decoder.OnLine = [this](const std::string& line, int) { Lines.push_back(line); };
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      m_client = m_server.nextPendingConnection();
      QObject::connect(m_client, &QTcpSocket::readyRead, [this] { m_decoder.Feed(m_client->readAll().toStdString()); });
    });
  }
  std::string Feed() const { return "kiss:127.0.0.1:" + std::to_string(m_server.serverPort()); }
  bool Connected() {
    return QTest::qWaitFor([this] { return m_client != nullptr; }, kWaitMs);
  }
  // A TNC2 text line is turned into an AX.25 frame, then wrapped in KISS before it is written.
  void Send(const std::string& line) { m_client->write(QByteArray::fromStdString(KissEncode(*Tnc2ToAx25(line)))); }

  std::vector<std::string> Lines;

 private:
  QTcpServer m_server;
  QTcpSocket* m_client = nullptr;
  TKissDecoder m_decoder;
};

TStandInSettings Settings(const QTemporaryDir& dir, std::vector<std::string> feeds) {
  TStandInSettings settings;
  settings.MyCall = kCall;
  settings.Passcode = std::to_string(msg::AprsIsPasscode(kCall));
  // The first feed becomes the main one and the rest become MoreFeeds, so Feed(0) is always the
  // first feed given.
  settings.Feed = feeds.at(0);
  settings.MoreFeeds.assign(feeds.begin() + 1, feeds.end());
  settings.IniFolder = dir.path().toStdString();
  settings.Transmit = {true, true, true, "WIDE1-1,WIDE2-1"};
  settings.Beacon = {false, 30, "/-", "PHG5360", "Home"};
  // This position is what encodes as 4903.50N/07201.75W in the beacon lines expected further down.
  settings.MyPosition = "49.0583333,-72.0291667";
  return settings;
}

std::shared_ptr<TStandInHost> Start(const TStandInSettings& settings, const QTemporaryDir& dir) {
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  // Messaging starts before the feed.
  host->StartMessaging();
  host->StartFeed();
  return host;
}

TEST(HostMessaging, AMessageForTheOwnCallIsAcknowledgedOnlyWhenSendingIsAllowedAndVerified) {
  struct Row {
    const char* name;
    bool enabled;
    bool internet;
    std::string passcode;
    bool acknowledged;
  };
  const std::string right = std::to_string(msg::AprsIsPasscode(kCall));
  const std::vector<Row> rows = {
      {"allowed and verified", true, true, right, true}, {"sending off", false, true, right, false},
      {"APRS-IS switch off", true, false, right, false}, {"unverified login", true, true, "12345", false},
      {"receive-only login", true, true, "-1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir dir;
    TIsServer server;
    TStandInSettings settings = Settings(dir, {server.Feed()});
    settings.Transmit.Enabled = row.enabled;
    settings.Transmit.Internet = row.internet;
    settings.Passcode = row.passcode;
    settings.Beacon.Enabled = true;  // would go at once, were sending allowed
    auto host = Start(settings, dir);
    ASSERT_TRUE(server.LoggedIn());
    EXPECT_EQ(server.Verified, row.passcode == right);
    QTest::qWait(200);  // the login answer reaches the feed
    QElapsedTimer clock;
    clock.start();
    server.Lines.clear();
    // The message ends in {7, so an acknowledgement must read ack7, with the addressee padded to
    // nine characters.
    server.Send("TV2XYZ>APRS,TCPIP*,qAC,T2TEST::TV1ABC   :Are you there?{7");
    const std::string ack = "TV1ABC>APZTVK,TCPIP*::TV2XYZ   :ack7";
    if (row.acknowledged) {
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return std::find(server.Lines.begin(), server.Lines.end(), ack) != server.Lines.end(); }, kWaitMs));
      EXPECT_LT(clock.elapsed(), 5000);
    } else {
      QTest::qWait(kQuietMs);
      // gtest evaluates the streamed message only on failure. front() is therefore reached only
      // when Lines is not empty.
      EXPECT_TRUE(server.Lines.empty()) << server.Lines.front();
    }
    // Heard and shown either way, once.
    ASSERT_EQ(host->Messaging()->Book().Messages().size(), 1u);
    EXPECT_EQ(host->Messaging()->Unread(), 1);
  }
}

TEST(HostMessaging, AMessageIsRetriedUntilAcknowledgedThenNeverAgainAndSurvivesARestart) {
  QTemporaryDir dir;
  TIsServer server;
  // The fake clock reads this value by reference, so each change to now followed by Tick moves the
  // messaging service's time.
  std::int64_t now = 1'800'000'000;
  const TStandInSettings settings = Settings(dir, {server.Feed()});
  auto host = Start(settings, dir);
  TMessagingService& messaging = *host->Messaging();
  messaging.SetClock([&now] { return now; });
  ASSERT_TRUE(server.LoggedIn());
  // Writing waits until the main feed reports a verified login, because an unverified one would
  // send nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->Feed().Verified(); }, kWaitMs));

  // An empty result means the message was accepted. The lower-case addressee goes out in upper
  // case, padded, with the number {1.
  EXPECT_EQ(messaging.Write("tv2xyz", "Meet at the club"), "");
  const std::string sent = "TV1ABC>APZTVK,TCPIP*::TV2XYZ   :Meet at the club{1";
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Lines.size() == 1; }, kWaitMs));
  EXPECT_EQ(server.Lines[0], sent);
  // After 29 seconds no resend is expected; the tick at 30 seconds sends the same line a second
  // time, and the state reads "retry 1".
  now += 29;
  messaging.Tick();
  now += 1;
  messaging.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.Lines.size() == 2; }, kWaitMs));
  EXPECT_EQ(server.Lines[1], sent);
  EXPECT_EQ(msg::StateText(messaging.Book().Messages().back()), "retry 1");

  server.Send("TV2XYZ>APRS,TCPIP*,qAC,T2TEST::TV1ABC   :ack1");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return messaging.Book().Messages().back().State == msg::TMessageState::Acknowledged; }, kWaitMs));
  // Twenty minutes of ticks after the acknowledgement must send nothing more; two lines in total.
  for (int i = 0; i < 20; ++i) {
    now += 60;
    messaging.Tick();
  }
  QTest::qWait(300);
  EXPECT_EQ(server.Lines.size(), 2u);

  // The next start finds the conversation in its own file, numbers going on after it.
  host.reset();
  // A new host in the same folder must find the one acknowledged message from before.
  auto again = Start(settings, dir);
  ASSERT_EQ(again->Messaging()->Book().Messages().size(), 1u);
  EXPECT_EQ(again->Messaging()->Book().Messages()[0].State, msg::TMessageState::Acknowledged);
}

TEST(HostMessaging, TheBeaconGoesAtStartThenNeverUnderTheRoutesFloor) {
  struct Row {
    bool radio;
    // The expected minimum gap between beacons: 600 s on APRS-IS and 300 s by radio.
    std::int64_t floor;  // seconds
  };
  for (const Row row : {Row{false, 600}, Row{true, 300}}) {
    SCOPED_TRACE(row.radio ? "radio" : "APRS-IS");
    QTemporaryDir dir;
    TIsServer is;
    TTncServer tnc;
    TStandInSettings settings = Settings(dir, {row.radio ? tnc.Feed() : is.Feed()});
    settings.Beacon.Enabled = true;
    settings.Beacon.Minutes = 1;  // asks for more than the floor allows
    auto host = std::make_shared<TStandInHost>(settings, dir.path());
    host->StartMessaging();
    std::int64_t now = 1'800'000'000;
    TMessagingService& messaging = *host->Messaging();
    // The clock is replaced before the feed starts, so the first beacon's time is taken from the
    // fake clock.
    messaging.SetClock([&now] { return now; });
    host->StartFeed();
    std::vector<std::string>& lines = row.radio ? tnc.Lines : is.Lines;
    if (row.radio) {
      ASSERT_TRUE(tnc.Connected());
      QTest::qWait(200);
      // On radio, the tick comes after the TNC has connected, which makes the first beacon go out
      // over it.
      messaging.Tick();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() == 1; }, kWaitMs));
    EXPECT_EQ(lines[0], row.radio ? "TV1ABC>APZTVK,WIDE1-1,WIDE2-1:=4903.50N/07201.75W-PHG5360Home"
                                  : "TV1ABC>APZTVK,TCPIP*:=4903.50N/07201.75W-PHG5360Home");
    // The host hears its own beacon as any other station's: its circle is drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->HeardCount() == 1; }, kWaitMs));
    EXPECT_EQ(host->Stations()[0].Callsign(), "TV1ABC");
    // One second before the minimum gap, neither a tick nor SendBeaconNow sends anything;
    // SendBeaconNow answers with a reason. At the gap itself, the tick sends the second beacon.
    now += row.floor - 1;
    messaging.Tick();
    EXPECT_TRUE(messaging.SendBeaconNow().contains(QStringLiteral("the last beacon went")));
    EXPECT_EQ(messaging.LinesSent(), 1u);
    now += 1;
    messaging.Tick();
    EXPECT_EQ(messaging.LinesSent(), 2u);
  }
}

TEST(HostMessaging, AnswersGoBackTheWayTheMessageCameAndMessagesGoWhereThePeerWasHeard) {
  QTemporaryDir dir;
  TIsServer is;
  TTncServer tnc;
  auto host = Start(Settings(dir, {is.Feed(), tnc.Feed()}), dir);
  ASSERT_TRUE(is.LoggedIn() && tnc.Connected());
  // Feed(0) is the APRS-IS feed, because it was the first given to Settings.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->Feed(0).Verified(); }, kWaitMs));
  tnc.Send("TV2XYZ>APRS,WIDE1-1::TV1ABC   :By radio{3");
  is.Send("TV3QRS>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tnc.Lines.size() == 1; }, kWaitMs));
  // The message heard from the TNC is acknowledged on the TNC, using the configured radio path.
  EXPECT_EQ(tnc.Lines[0], "TV1ABC>APZTVK,WIDE1-1,WIDE2-1::TV2XYZ   :ack3");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::any_of(host->Stations().begin(), host->Stations().end(),
                           [](const THeardStation& station) { return station.Callsign() == "TV3QRS"; });
      },
      kWaitMs));

  EXPECT_EQ(host->Messaging()->Write("TV3QRS", "By Internet"), "");
  EXPECT_EQ(host->Messaging()->Write("TV9NEW", "Never heard"), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return is.Lines.size() == 2; }, kWaitMs));
  EXPECT_EQ(is.Lines[0], "TV1ABC>APZTVK,TCPIP*::TV3QRS   :By Internet{1");
  EXPECT_EQ(is.Lines[1], "TV1ABC>APZTVK,TCPIP*::TV9NEW   :Never heard{2");
  // A message to the station heard on the radio waits its 5 s turn on the TNC.
  EXPECT_EQ(host->Messaging()->Write("TV2XYZ", "Back by radio"), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tnc.Lines.size() == 2; }, kWaitMs));
  // This message takes the next number, 3, which does not depend on the {3 the peer used, and it
  // goes out on the radio where the peer was heard.
  EXPECT_EQ(tnc.Lines[1], "TV1ABC>APZTVK,WIDE1-1,WIDE2-1::TV2XYZ   :Back by radio{3");
  // APRS-IS received nothing more than the two messages meant for it.
  EXPECT_EQ(is.Lines.size(), 2u);
}

}  // namespace
}  // namespace standin
