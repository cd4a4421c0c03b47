// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

#include "standin/MonitorText.h"
#include "standin/feeds/FeedKinds.h"
#include "standin/feeds/TcpFeed.h"
#include "tests/standin/feeds/LoopbackServer.h"

using namespace standin;

namespace {

// Records what a feed emits, in arrival order: plain lines from LineReceived, and radio lines with
// their port from RadioLineReceived.
struct Collected {
  std::vector<QByteArray> lines;
  std::vector<std::pair<QByteArray, int>> radio;
};

// The lambdas capture `out` by reference, so it must stay alive for as long as the feed can still
// emit.
void Collect(TTcpFeed& feed, Collected& out) {
  QObject::connect(&feed, &TFeed::LineReceived, [&out](const QByteArray& l) { out.lines.push_back(l); });
  QObject::connect(&feed, &TTcpFeed::RadioLineReceived,
                   [&out](const QByteArray& l, int port) { out.radio.emplace_back(l, port); });
}

// The login most tests use. Its filter appears word for word at the end of the expected login line
// when no view or range filter replaces it.
TAprsIsLogin Login() {
  TAprsIsLogin login;
  login.Login = "N0CALL";
  login.Version = "1.0.0";
  login.Filter = "r/49/-72/200";
  return login;
}

// The login goes out only after the server's "#" banner arrives. Later "#" lines, the logresp and
// the keepalive, raise no LineReceived, and the three packet lines keep their order though they
// come in two writes.
TEST(AprsIsFeed, LogsInAfterTheBannerSkipsCommentsAndKeepsOrder) {
  TLoopbackServer server;
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login());
  Collected got;
  Collect(feed, got);
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  server.Last()->write("# aprsc 2.1.4 test\r\n");
  // Waits for the whole CRLF-ended login before comparing, since TCP may deliver it in pieces.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.endsWith("\r\n"); }, 5000));
  EXPECT_EQ(server.received, QByteArray("user N0CALL pass -1 vers Tarvik 1.0.0 filter r/49/-72/200\r\n"));

  server.Last()->write("# logresp N0CALL unverified, server T2TEST\r\nA>B,TCPIP*,qAC,T2:>one\r\n");
  server.Last()->write("A>B,TCPIP*,qAC,T2:>two\r\n# keepalive\r\nA>B,TCPIP*,qAC,T2:>three\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.lines.size() == 3; }, 5000));
  EXPECT_EQ(got.lines[0], "A>B,TCPIP*,qAC,T2:>one");
  EXPECT_EQ(got.lines[1], "A>B,TCPIP*,qAC,T2:>two");
  EXPECT_EQ(got.lines[2], "A>B,TCPIP*,qAC,T2:>three");
  // Only the three packet lines are counted, not the logresp or the keepalive.
  EXPECT_EQ(feed.LinesReceived(), 3);
  EXPECT_TRUE(feed.State().startsWith("connected to 127.0.0.1:")) << feed.State().toStdString();
}

TEST(AprsIsFeed, SaysWhenTheLoginIsUnverifiedAndWhenAMinutePassesWithoutPackets) {
  TLoopbackServer server;
  TAprsIsLogin login = Login();
  // The login line below shows this filter as r/49.05/-72.03/100: the centre is cut to two
  // decimals and the range is kDefaultRangeKm.
  login.Filter = RangeFilter(49.0512, -72.0349, kDefaultRangeKm);
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), login);
  std::int64_t now = 0;
  // The test sets the feed's time by hand through `now`. The scheduler throws its callbacks away,
  // so only data from the server changes the state.
  feed.SetFilterClock([&] { return now; }, [](int, std::function<void()>) {});
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  server.Last()->write("# aprsc 2.1.4 test\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.endsWith("\r\n"); }, 5000));
  EXPECT_EQ(server.received, QByteArray("user N0CALL pass -1 vers Tarvik 1.0.0 filter r/49.05/-72.03/100\r\n"));

  // Sets the clock, makes the server send one line and waits up to 5 s for State to change, then
  // returns the new state. A write that changes nothing fails the expectation, tagged with the
  // line that was sent.
  const auto stateAfter = [&](std::int64_t at, const char* sent) {
    now = at;
    const QString before = feed.State();
    server.Last()->write(sent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return feed.State() != before; }, 5000)) << sent;
    return feed.State().toStdString();
  };
  const std::string unverified = "; login unverified: receive only";
  const std::string quiet = "; no packets for a minute with filter r/49.05/-72.03/100";
  // At 1000 the logresp marks the login unverified. At 61000 a keepalive with no packets in the
  // minute adds the quiet note. At 120000 a packet clears that note, and the line count comes
  // before the unverified suffix.
  EXPECT_TRUE(stateAfter(1000, "# logresp N0CALL unverified, server T2TEST\r\n").ends_with(unverified));
  EXPECT_TRUE(stateAfter(61000, "# aprsc 2.1.4 keepalive\r\n").ends_with(unverified + quiet));
  EXPECT_TRUE(stateAfter(120000, "A>B,TCPIP*:>one\r\n").ends_with(", 1 lines received" + unverified));
}

TEST(AprsIsFeed, RetriesWithGrowingDelaysAndStartsOverAfterData) {
  TLoopbackServer server;
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login());
  std::vector<int> delays;
  std::function<void()> pending;
  // Each delay is recorded and the retry is kept, not run, so the test decides when each reconnect
  // happens.
  feed.SetRetryScheduler([&](int ms, std::function<void()> retry) {
    delays.push_back(ms);
    pending = std::move(retry);
  });
  std::int64_t now = 0;
  feed.SetClock([&] { return now; });
  Collected got;
  Collect(feed, got);
  feed.Start();
  // Each round waits for connection number `drop`, closes it from the server, waits until its
  // delay is recorded, then runs the retry. Moving the callback out leaves `pending` empty before
  // the feed schedules again.
  for (int drop = 1; drop <= 3; ++drop) {
    ASSERT_TRUE(server.WaitForClient(drop));
    server.Last()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(delays.size()) == drop; }, 5000));
    auto retry = std::move(pending);
    retry();
  }
  // The delay doubles with each failed connection: 1000, 2000, 4000 ms.
  EXPECT_EQ(delays, (std::vector<int>{1000, 2000, 4000}));
  EXPECT_TRUE(feed.LastError().size() > 0);

  // A connection that stays up a minute, delivering packets, starts the series over.
  ASSERT_TRUE(server.WaitForClient(4));
  server.Last()->write("A>B,TCPIP*:>x\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.lines.size() == 1; }, 5000));
  // Moving the clock on by kSteadyMs while data has flowed makes this connection count as steady,
  // so the next delay starts over at 1000.
  now += TReconnectingFeed::kSteadyMs;
  server.Last()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delays.size() == 4; }, 5000));
  EXPECT_EQ(delays.back(), 1000);

  // A retry scheduled before Stop does nothing.
  feed.Stop();
  // The retry saved before Stop runs now, but the server still counts 4 accepted connections, so
  // it opened none.
  pending();
  QTest::qWait(50);
  EXPECT_EQ(server.accepted, 4);
}

TEST(AprsIsFeed, SurvivesHostileServers) {
  TLoopbackServer server;
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login());
  // Retries are discarded, so a drop here would not reconnect.
  feed.SetRetryScheduler([](int, std::function<void()>) {});
  Collected got;
  Collect(feed, got);
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  QTcpSocket* s = server.Last();
  // The megabyte and the garbage, whose newlines are replaced by spaces, form one long line that
  // the final "\n" ends. Dropped is 1 because the whole run counts as one dropped line, and the
  // next line still comes through intact.
  s->write(QByteArray(1 << 20, 'x'));  // a megabyte without a newline
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>(i * 7 + 3);
  garbage.replace('\n', ' ');
  s->write(garbage);
  s->write("\nA>B,TCPIP*:>after\n");
  // The longer limit leaves time for the megabyte to pass through the loopback.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !got.lines.empty(); }, 10000));
  EXPECT_EQ(got.lines.back(), "A>B,TCPIP*:>after");
  EXPECT_EQ(feed.Dropped(), 1);
}

TEST(AprsIsFeed, FilterFollowsTheMapAtMostOnceInFiveSeconds) {
  TLoopbackServer server;
  // With the extra `true`, the login filter comes from the map view, not from the Login() filter.
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login(), true);
  std::int64_t now = 0;
  std::vector<std::pair<int, std::function<void()>>> later;
  feed.SetFilterClock([&] { return now; },
                      [&](int ms, std::function<void()> then) { later.emplace_back(ms, std::move(then)); });
  // Converts degrees to the map's minutes, with a negative height because the rect runs down from
  // its top. For (-73, 49.75, 2, 1.5) the view spans 48.25..49.75 and -73..-71. Adding half a view
  // on each side gives a/50.5/-74/47.5/-70.
  const auto degrees = [](double left, double top, double w, double h) {
    return TMapRect{left * 60, top * 60, w * 60, -h * 60};
  };
  feed.ViewChanged(degrees(-73, 49.75, 2, 1.5));
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  server.Last()->write("# aprsc 2.1.4 test\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.endsWith("\r\n"); }, 5000));
  QByteArray expected = "user N0CALL pass -1 vers Tarvik 1.0.0 filter a/50.5/-74/47.5/-70\r\n";
  EXPECT_EQ(server.received, expected);

  // Two pans within five seconds of the login: one filter, the last view's, when the time is up.
  now = 1000;
  feed.ViewChanged(degrees(-72, 49.75, 2, 1.5));
  now = 2000;
  feed.ViewChanged(degrees(-71, 49.75, 4, 3));
  // Both pans come within five seconds of the login at 0, so one deferred send is scheduled: 4000
  // ms after the first pan at 1000, that is at 5000. The second pan schedules nothing more.
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].first, 4000);  // five seconds after the login
  now = 5000;
  // Clears the stored callback and then runs it at 5000, so it cannot be run twice.
  std::exchange(later[0].second, nullptr)();
  // From the last view (-71, 49.75, 4, 3): latitude 46.75..49.75 padded by 1.5, longitude -71..-67
  // padded by 2. Later filters are sent as "#filter" lines.
  expected += "#filter a/51.25/-73/45.25/-65\r\n";
  // Long after: at once; across the 180th meridian, an area on each side.
  now = 60000;
  // Longitude 178..182 padded by 2 gives 176..184, which is split at 180 into 176..180 and
  // -180..-176. Latitude 10..-10 padded by 10 gives 20..-20.
  feed.ViewChanged(degrees(178, 10, 4, 20));
  expected += "#filter a/20/176/-20/180 a/20/-180/-20/-176\r\n";
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() >= expected.size(); }, 5000));
  EXPECT_EQ(server.received.toStdString(), expected.toStdString());
}

TEST(AprsIsFeed, ALineThenAResetOverAndOverBacksOffFurther) {
  TLoopbackServer server;
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login());
  std::vector<int> delays;
  feed.SetRetryScheduler([&](int ms, std::function<void()> retry) {
    delays.push_back(ms);
    // The retry runs on a later turn of the event loop. Because `feed` is the context object, Qt
    // drops the call if the feed is gone.
    QTimer::singleShot(0, &feed, std::move(retry));
  });
  // The clock stays at 0, so no connection ever lasts kSteadyMs, and one delivered line is not
  // enough to reset the backoff.
  feed.SetClock([] { return 0; });
  feed.Start();
  for (int connection = 1; connection <= 4; ++connection) {
    ASSERT_TRUE(server.WaitForClient(connection));
    server.Last()->write("A>B,TCPIP*:>x\r\n");
    // Each connection must deliver its line before it is reset, so the test covers data followed
    // by a reset.
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.LinesReceived() == connection; }, 5000));
    const linger reset{1, 0};  // closing then sends RST, not FIN
    setsockopt(static_cast<int>(server.Last()->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    server.Last()->abort();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return delays.size() == 4; }, 5000));
  // Even though every connection delivered a line, the delays keep doubling.
  EXPECT_EQ(delays, (std::vector<int>{1000, 2000, 4000, 8000}));
}

// The file descriptor of this process's socket whose local port is `port`, or -1.
int SocketOnPort(quint16 port) {
  // Tries each descriptor below 1024. getsockname fails on anything that is not a socket, so only
  // IPv4 sockets with a matching local port return.
  for (int fd = 0; fd < 1024; ++fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0 && address.sin_family == AF_INET &&
        ntohs(address.sin_port) == port)
      return fd;
  }
  return -1;
}

TEST(AprsIsFeed, AServerThatAcceptsAndNeverSpeaksIsLeftAfterTheSilenceLimit) {
  TLoopbackServer server;
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login());
  std::vector<int> delays;
  feed.SetRetryScheduler([&](int ms, std::function<void()> retry) {
    delays.push_back(ms);
    QTimer::singleShot(0, &feed, std::move(retry));
  });
  // A 300 ms limit lets the test wait for the give-up instead of a production-length silence.
  feed.SetSilenceLimit(300);
  QElapsedTimer clock;
  clock.start();
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return feed.State().startsWith("connected"); }, 5000));
  int keepAlive = 0;
  socklen_t size = sizeof keepAlive;
  // The server's peer port is the feed's local port, so this finds the feed's own socket and
  // checks that SO_KEEPALIVE is on.
  ASSERT_EQ(getsockopt(SocketOnPort(server.Last()->peerPort()), SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &size), 0);
  EXPECT_EQ(keepAlive, 1);
  // A second connection shows the feed gave up on the silent first one.
  ASSERT_TRUE(server.WaitForClient(2)) << feed.State().toStdString();
  EXPECT_GE(clock.elapsed(), 300);
  // 300 ms shown in whole seconds is 0 s.
  EXPECT_EQ(feed.LastError(), "nothing heard for 0 s");  // whole seconds
}

TEST(AprsIsFeed, AFloodNeverHoldsTheWindowAndStopsAtOnce) {
  // The server writes packet lines on its own thread as fast as the feed takes them.
  std::atomic<quint16> port = 0;
  std::atomic<bool> done = false;
  // The thread has no event loop, so it uses Qt's blocking waits. The port is published through an
  // atomic for the main thread.
  std::thread flood([&] {
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0)) return;
    port = listener.serverPort();
    if (!listener.waitForNewConnection(5000)) return;
    const std::unique_ptr<QTcpSocket> s(listener.nextPendingConnection());
    const QByteArray lines = QByteArray("N0CALL>APRS,TCPIP*,qAC,T2:!4903.50N/07201.75W-flood\r\n").repeated(1000);
    while (!done && s->state() == QAbstractSocket::ConnectedState) {
      // A new batch is queued only when less than one batch is still unsent, then the thread waits
      // up to 20 ms for writes.
      if (s->bytesToWrite() < lines.size()) s->write(lines);
      s->waitForBytesWritten(20);
    }
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return port != 0; }, 5000));
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), port, Login());
  // As the window does: one posted event per line, handled on a later turn.
  QObject window;
  int lines = 0;
  QObject::connect(&feed, &TFeed::LineReceived, [&] {
    QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
    ++lines;
  });
  feed.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return lines > 0; }, 5000));
  qint64 longestGap = 0;
  QElapsedTimer sinceTick;
  QTimer tick;
  // A 10 ms timer records the longest time between its ticks. A feed that read the whole flood in
  // one turn would show up as a long gap.
  QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  QEventLoop loop;
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);
  sinceTick.start();
  tick.start(10);
  loop.exec();
  EXPECT_LT(longestGap, 500);
  // More than 50000 lines in 2 s shows the flood really ran, so the gap check above means
  // something.
  EXPECT_GT(lines, 50000) << "no flood";
  std::printf("flood: %d lines in 2 s, longest event-loop gap %lld ms\n", lines, static_cast<long long>(longestGap));

  QElapsedTimer stopping;
  stopping.start();
  // Stop must return within 200 ms, and no line may come after it, though the flood is still
  // sending.
  feed.Stop();
  const int atStop = lines;
  QTest::qWait(20);
  EXPECT_LT(stopping.elapsed(), 200);
  EXPECT_EQ(lines, atStop);
  // Ends the writer loop before the join. Without it the join would wait until the connection
  // closes.
  done = true;
  flood.join();
}

TEST(AprsIsFeed, ABurstOfLinesIsAnnouncedOnceASecondNotOnceALine) {
  TLoopbackServer server;
  TAprsIsFeed feed(QStringLiteral("127.0.0.1"), server.Port(), Login());
  Collected got;
  Collect(feed, got);
  std::vector<QString> announced;
  QObject::connect(&feed, &TFeed::StateChanged, [&](const QString& state) { announced.push_back(state); });
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  // Waits for the connected announcement and then clears the list, so only announcements caused by
  // the burst are counted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !announced.empty(); }, 5000));  // connected
  announced.clear();
  constexpr int kLines = 5000;
  QElapsedTimer spent;
  spent.start();
  server.Last()->write(QByteArray("N0CALL>APRS,TCPIP*,qAC,T2:>burst\r\n").repeated(kLines));
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.lines.size() == std::size_t{kLines}; }, 10000));
  // The state says every line at once; the window hears of it once a second.
  EXPECT_TRUE(feed.State().endsWith(QStringLiteral(", 5000 lines received"))) << feed.State().toStdString();
  // The number of announcements is bounded by the time spent, in kCountsShownMs periods, plus two.
  // For example, after 2500 ms with a 1000 ms period, at most 4.
  EXPECT_LE(static_cast<qint64>(announced.size()), spent.elapsed() / TReconnectingFeed::kCountsShownMs + 2);
  // And the last count is announced, not left for the next line.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !announced.empty() && announced.back() == feed.State(); },
                              2 * TReconnectingFeed::kCountsShownMs));
}

// Turns TNC2 text into an AX.25 frame and KISS-encodes it on `port`. A conversion that fails fails
// the expectation and encodes an empty frame.
QByteArray Kiss(const char* tnc2, int port = 0) {
  const auto frame = Tnc2ToAx25(tnc2);
  EXPECT_TRUE(frame.has_value());
  return QByteArray::fromStdString(KissEncode(frame.value_or(""), port));
}

TEST(KissFeed, DecodesFramesDropsBadOnesAndSurvivesAHalfFrame) {
  TLoopbackServer server;
  TKissFeed feed(QStringLiteral("127.0.0.1"), server.Port());
  feed.SetRetryScheduler([](int, std::function<void()>) {});
  Collected got;
  Collect(feed, got);
  feed.Start();
  ASSERT_TRUE(server.WaitForClient(1));
  QTcpSocket* s = server.Last();
  s->write(Kiss("N0CALL>APRS,DIGI1*,WIDE2-1:!4903.50N/07201.75W-one"));
  // A valid KISS frame whose payload is not AX.25. It is the one frame counted by Dropped.
  s->write(QByteArray::fromStdString(KissEncode("not ax.25")));
  s->write(Kiss("N0CALL-9>APRS:>two", 2));
  // The first ten bytes of a frame, with no closing delimiter, so it is never emitted.
  s->write(Kiss("N0CALL>APRS:>half").left(10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.radio.size() == 2; }, 5000));
  s->disconnectFromHost();
  // LastError being set shows the feed has seen the close. By then the half frame has still
  // produced no line.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !feed.LastError().isEmpty(); }, 5000));
  EXPECT_EQ(got.radio[0].first, "N0CALL>APRS,DIGI1*,WIDE2-1:!4903.50N/07201.75W-one");
  // KISS port 0 is reported as 1, and port 2 below as 3: the reported port is the KISS port plus
  // one.
  EXPECT_EQ(got.radio[0].second, 1);
  EXPECT_EQ(got.radio[1].first, "N0CALL-9>APRS:>two");
  EXPECT_EQ(got.radio[1].second, 3);
  EXPECT_EQ(feed.Dropped(), 1);
  // The KISS feed emits only RadioLineReceived, never LineReceived.
  EXPECT_TRUE(got.lines.empty());
}

TEST(TcpFeed, HostPortParsing) {
  QString host;
  quint16 port = 0;
  EXPECT_TRUE(SplitHostPort("rotate.example.net:14580", host, port));
  EXPECT_EQ(host, "rotate.example.net");
  EXPECT_EQ(port, 14580);
  // Brackets around an IPv6 host are removed. The bad inputs below cover an empty string, no port,
  // an empty port, no host, port 0, a port over 65535 and a port that is not a number.
  EXPECT_TRUE(SplitHostPort("[::1]:8001", host, port));
  EXPECT_EQ(host, "::1");
  for (const char* bad : {"", "host", "host:", ":80", "host:0", "host:65536", "host:x1"})
    EXPECT_FALSE(SplitHostPort(bad, host, port)) << bad;
}

}  // namespace

namespace {

TEST(TcpFeed, FeedSettingsChooseTheNetworkFeeds) {
  TStandInSettings settings;
  settings.MyCall = "N0CALL-5";
  settings.Feed = "aprsis:127.0.0.1:14580";
  auto feed = MakeFeed(settings, QString());
  ASSERT_NE(dynamic_cast<TAprsIsFeed*>(feed.get()), nullptr);
  EXPECT_EQ(feed->Description(), "aprsis: 127.0.0.1:14580");

  // The kind prefix is matched in any case, and Description shows it in lower case.
  settings.Feed = "KISS:localhost:8001";
  feed = MakeFeed(settings, QString());
  ASSERT_NE(dynamic_cast<TKissFeed*>(feed.get()), nullptr);
  EXPECT_EQ(feed->Description(), "kiss: localhost:8001");

  // Without a port the setting gives TNoFeed, not a network feed.
  settings.Feed = "kiss:localhost";
  feed = MakeFeed(settings, QString());
  EXPECT_NE(dynamic_cast<TNoFeed*>(feed.get()), nullptr);
}

TEST(TcpFeed, KissPortReachesTheMonitorText) {
  const auto line = SplitTnc2("N0CALL>APRS,WIDE1-1:>x");
  ASSERT_TRUE(line.has_value());
  // The port passed in appears as "Port=3" between the path and "<UI>".
  EXPECT_EQ(FormatMonitorText(*line, {1, 2, 3}, 3), "101:02:03 N0CALL>APRS,WIDE1-1 Port=3 <UI>:>x\r\n");
}

}  // namespace
