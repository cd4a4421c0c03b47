// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host: settings, feeds, monitor text, station list, map trace, events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "host/Oxbel32_TLB.h"
#include "standin/MonitorText.h"
#include "standin/StandInHost.h"
#include "standin/base/StandInSettings.h"
#include "standin/feeds/Feed.h"
#include "standin/feeds/FeedKinds.h"
#include "standin/mapwindow/MapWindow.h"

namespace standin {
namespace {

constexpr int kWaitMs = 10000;  // an upper bound for event-loop waits, never reached when things work

// Writes in binary mode so CR LF pairs and NUL bytes reach the file unchanged, and returns the
// full path for the loader or feed under test; the stream is a temporary, so the file is closed
// before the path is returned.
std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& content) {
  const std::string path = dir.filePath(name).toStdString();
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Reads the whole file back byte for byte, so the trace text can be compared whole, line ends
// included.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs a feed to its end through the event loop and returns the lines it sent.
std::vector<std::string> RunFeed(TFeed& feed, int stopAfter = -1) {
  std::vector<std::string> lines;
  // Stopped from the handler, as a client may: no line comes after the stop.
  QObject::connect(&feed, &TFeed::LineReceived, [&lines, &feed, stopAfter](const QByteArray& line) {
    lines.push_back(line.toStdString());
    // The feed is stopped from inside the handler on the line that reaches stopAfter, and the wait
    // below ends on that same count; a negative stopAfter means run until the feed leaves the
    // running state.
    if (stopAfter >= 0 && static_cast<int>(lines.size()) >= stopAfter) feed.Stop();
  });
  feed.Start();
  EXPECT_TRUE(lines.empty()) << "lines must come from the event loop, not from Start";
  (void)QTest::qWaitFor(
      [&] {
        // Ends once the state is anything but "running", such as "finished" or a "cannot open"
        // message, or once enough lines came; qWaitFor keeps the event loop turning so lines sent
        // from it arrive.
        return feed.State() != QStringLiteral("running") ||
               (stopAfter >= 0 && static_cast<int>(lines.size()) >= stopAfter);
      },
      kWaitMs);
  // Stopped again after the wait, so a looping feed, or one still running when the wait gave up,
  // is halted before the lines are returned.
  feed.Stop();
  return lines;
}

// Every host test gets a trace file in its own temporary folder and a file feed naming a file that
// is never written, so lines come only from what a test hands to HandleLine or from a feed it sets
// itself.
TStandInSettings SettingsWithTrace(const QTemporaryDir& dir) {
  TStandInSettings settings;
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  settings.Trace = dir.filePath("trace.txt").toStdString();
  return settings;
}

// ---- settings ---------------------------------------------------------------

TEST(StandInSettings, MissingFileGivesTheDefaults) {
  QTemporaryDir dir;
  // The folder exists but holds no settings file, so every value below comes from the defaults.
  const TStandInSettings s = LoadStandInSettings(dir.filePath("Oxbel32.INI").toStdString());
  EXPECT_EQ(s.MyCall, "N0CALL");
  EXPECT_EQ(s.Feed, "demo");
  EXPECT_EQ(s.FeedRate, 2.0);
  EXPECT_EQ(s.Map, kDefaultMap);
  EXPECT_TRUE(s.Trace.empty());
  // The default map is around 49N 72W, about two degrees wide, height negative.
  EXPECT_NEAR(s.Map.Left + s.Map.Width / 2, -72 * 60, 1);
  EXPECT_NEAR(s.Map.Top + s.Map.Height / 2, 49 * 60, 1);
  EXPECT_LT(s.Map.Height, 0);
}

TEST(StandInSettings, ValuesOverrideTheDefaults) {
  // A leading NUL, bytes that are no text, an unclosed section header and a line with an empty key
  // come before a good [Host] section; the case builds its string from sizeof minus one so the
  // embedded NUL is kept and only the terminator is dropped.
  static constexpr char kJunk[] = "\0\xff[Host\n=\n[Host]\n\xfe\xfe=1\nMyCall=N4Q\n";
  // Each case gives the settings text and what the loader must make of it; a feedSuffix or
  // traceSuffix starting with "/" stands for a path the loader resolves against the folder the
  // settings file is in.
  struct Case {
    const char* name;
    std::string ini;
    std::string myCall;
    std::string feedSuffix;
    double rate;
    TMapRect map;
    std::string traceSuffix;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"plain",
       "[Host]\nMyCall=k1abc-9\nFeed=file: feeds/a.txt\nFeedRate=0\nMap=-4400.5,3000,60.25,-45\nTrace=t.txt\n",
       "K1ABC-9", "/feeds/a.txt", 0.0, {-4400.5, 3000, 60.25, -45}, "/t.txt"},
      {"case and blanks, CR LF",
       "; comment\r\n[ host ]\r\n  mycall =  N2XYZ \r\nFEEDRATE = 0.5\r\nfeed=DEMO\r\n", "N2XYZ", "DEMO", 0.5,
       kDefaultMap, ""},
      {"other sections ignored, first key wins",
       "[Other]\nMyCall=NOPE\n[Host]\nMyCall=N3A\nMyCall=N3B\n[Next]\nFeedRate=9\n", "N3A", "demo", 2.0,
       kDefaultMap, ""},
      {"hostile values fall back",
       "[Host]\nMyCall=\nFeedRate=-3\nMap=1,2,3\nTrace=\n", "N0CALL", "demo", 2.0, kDefaultMap, ""},
      {"map with positive height, rate not a number",
       "[Host]\nMap=-4400,3000,60,45\nFeedRate=fast\n", "N0CALL", "demo", 2.0, kDefaultMap, ""},
      {"map with five values or nan", "[Host]\nMap=1,2,3,-4,5\nFeedRate=nan\n", "N0CALL", "demo", 2.0, kDefaultMap,
       ""},
      {"binary junk", std::string(kJunk, sizeof kJunk - 1), "N4Q", "demo", 2.0, kDefaultMap, ""},
      {"only the first [Host] is read, as a feed chosen in the window is written there",
       "[Host]\nMyCall=N5A\n[host]\nFeedRate=0\n", "N5A", "demo", 2.0, kDefaultMap, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const TStandInSettings s = LoadStandInSettings(WriteFile(dir, "Oxbel32.INI", c.ini));
    EXPECT_EQ(s.MyCall, c.myCall);
    // A leading "/" marks a relative feed path: "file: feeds/a.txt" must come back as "file:" plus
    // the temporary folder plus "/feeds/a.txt", the blank after the colon gone; other feeds, such
    // as "DEMO", must come back exactly as written.
    if (c.feedSuffix.front() == '/') {
      EXPECT_EQ(s.Feed, "file:" + dir.path().toStdString() + c.feedSuffix);
    } else {
      EXPECT_EQ(s.Feed, c.feedSuffix);
    }
    EXPECT_EQ(s.FeedRate, c.rate);
    EXPECT_EQ(s.Map, c.map);
    // An empty traceSuffix means the trace was unset or empty and Trace stays empty; otherwise
    // "t.txt" becomes the folder path plus "/t.txt".
    EXPECT_EQ(s.Trace, c.traceSuffix.empty() ? "" : dir.path().toStdString() + c.traceSuffix);
  }
}

TEST(StandInSettings, LoopFeedPathIsTakenFromTheSettingsFolder) {
  QTemporaryDir dir;
  // The kind is matched in any case and written back as "loop:", while the path after it is
  // resolved against the settings folder as for file feeds.
  EXPECT_EQ(LoadStandInSettings(WriteFile(dir, "Oxbel32.INI", "[Host]\nFeed=LOOP: feeds/b.txt\n")).Feed,
            "loop:" + dir.path().toStdString() + "/feeds/b.txt");
}

TEST(StandInSettings, FurtherFeedsRunToTheFirstGapAndComeBackAsSaved) {
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::string> feeds;  // "/" starts a path in the settings folder
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"none: today's files", "[Host]\nFeed=aprsis:h:14580\n", {"aprsis:h:14580"}},
      {"a TNC beside APRS-IS", "[Host]\nFeed=aprsis:h:14580\nfeed2=kiss:127.0.0.1:8001\n",
       {"aprsis:h:14580", "kiss:127.0.0.1:8001"}},
      {"a gap ends the list", "[Host]\nFeed2=kiss:t:1\nFeed3=\nFeed4=serial:/dev/ttyUSB0:9600\n",
       {"demo", "kiss:t:1"}},
      {"a missing key ends it too", "[Host]\nFeed2=kiss:t:1\nFeed4=kiss:u:2\n", {"demo", "kiss:t:1"}},
      {"four at most, files from the settings folder",
       "[Host]\nFeed2=file:a.txt\nFeed3=kiss:t:1\nFeed4=loop: b.txt\nFeed5=kiss:u:2\n",
       {"demo", "file:/a.txt", "kiss:t:1", "loop:/b.txt"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    std::vector<std::string> expected = c.feeds;
    // Puts the folder path right after the colon of each ":/" entry, so "file:/a.txt" becomes
    // "file:" plus the folder plus "/a.txt", as the loader resolves relative file and loop paths;
    // entries such as "kiss:t:1" have no ":/" and stay as written.
    for (std::string& feed : expected)
      if (const auto slash = feed.find(":/"); slash != std::string::npos)
        feed.insert(slash + 1, dir.path().toStdString());
    TStandInSettings s = LoadStandInSettings(WriteFile(dir, "Oxbel32.INI", c.ini));
    EXPECT_EQ(FeedList(s), expected);
    // Saved and read again, one feed fewer: the last one does not come back from the file.
    s.MoreFeeds.resize(s.MoreFeeds.empty() ? 0 : s.MoreFeeds.size() - 1);
    // The first entry is the main Feed, which always comes back, so the expected list never drops
    // below one: the case with no further feeds keeps its single entry, since max(1, 0) is 1.
    expected.resize(std::max<std::size_t>(1, expected.size() - 1));
    ASSERT_TRUE(SaveStandInSettings(s).Ok);
    // The file is read back from IniPath, so the saved text must not leave the dropped feed's key
    // for the loader to pick up again.
    EXPECT_EQ(FeedList(LoadStandInSettings(s.IniPath)), expected);
  }
}

// ---- monitor text -------------------------------------------------------------

TEST(MonitorText, RadioAndInternetFrames) {
  // A radio frame starts with the port digit before the time and carries " Port=1"; a path element
  // of three characters beginning "qA", in any case and with blanks around it, marks an internet
  // frame, which starts with "I" and has no port. "QAZWSX", "QB1", "Q" and a destination "qAR" do
  // not count.
  struct Case {
    std::string line;
    std::string text;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"N0CALL-9>APRS,WIDE1-1,WIDE2-1:!4903.50N/07201.75W>Test",
       "107:05:09 N0CALL-9>APRS,WIDE1-1,WIDE2-1 Port=1 <UI>:!4903.50N/07201.75W>Test\r\n"},
      {"N0CALL>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W-PHG2360",
       "I07:05:09 N0CALL>APRS,TCPIP*,qAC,T2TEST <UI>:=4903.50N/07201.75W-PHG2360\r\n"},
      {"N0CALL>APRS,WIDE2-1,qAR,IGATE:>status", "I07:05:09 N0CALL>APRS,WIDE2-1,qAR,IGATE <UI>:>status\r\n"},
      {"N0CALL>APRS:>no path", "107:05:09 N0CALL>APRS Port=1 <UI>:>no path\r\n"},
      {"N0CALL>APRS,QAZWSX:>long element is no q construct",
       "107:05:09 N0CALL>APRS,QAZWSX Port=1 <UI>:>long element is no q construct\r\n"},
      {"N0CALL>APRS,WIDE1-1, qao :>any case, blanks around", "I07:05:09 N0CALL>APRS,WIDE1-1, qao  <UI>:>any case, blanks around\r\n"},
      {"N0CALL>APRS,QB1,Q:>no q construct", "107:05:09 N0CALL>APRS,QB1,Q Port=1 <UI>:>no q construct\r\n"},
      {"N0CALL>qAR:>a destination is no path", "107:05:09 N0CALL>qAR Port=1 <UI>:>a destination is no path\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto line = SplitTnc2(c.line);
    ASSERT_TRUE(line);
    // The clock is given as hours, minutes and seconds {7, 5, 9} and printed as "07:05:09" after
    // the one-character prefix; every text ends in CR LF.
    EXPECT_EQ(FormatMonitorText(*line, {7, 5, 9}), c.text);
  }
}

TEST(MonitorText, AReplayedMonitorLineGivesItsRadioPort) {
  struct Case {
    std::string header;
    std::string left;  // the header after the port is taken
    // With Port=2 and Port=12 the port is taken and it and everything after it leave the header;
    // Port=0, Port=123, a letter or nothing after the equals sign give no port and leave the
    // header whole.
    std::optional<int> port;
  };
  const std::vector<Case> cases = {
      {"K1A>APRS,WIDE1-1 Port=2 <UI>", "K1A>APRS,WIDE1-1", 2},
      {"K1A>APRS Port=12", "K1A>APRS", 12},
      {"K1A>APRS,WIDE1-1", "K1A>APRS,WIDE1-1", std::nullopt},
      {"K1A>APRS Port=0 <UI>", "K1A>APRS Port=0 <UI>", std::nullopt},
      {"K1A>APRS Port=123 <UI>", "K1A>APRS Port=123 <UI>", std::nullopt},
      {"K1A>APRS Port=x", "K1A>APRS Port=x", std::nullopt},
      {"K1A>APRS Port=", "K1A>APRS Port=", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    std::string_view header = c.header;
    // TakeRadioPort shortens the view it is given in place, so the next check sees what remains
    // after the call.
    EXPECT_EQ(TakeRadioPort(header), c.port);
    EXPECT_EQ(header, c.left);
  }
}

TEST(MonitorText, LinesThatAreNoFramesAreRefused) {
  // Refused: an empty line, a line with no colon, one whose header before the colon is empty, and
  // one whose colon comes before the ">" so the header has no source and destination.
  for (const char* text : {"", "no colon > here", ":N0CALL>APRS", "N0CALL:>APRS"})
    EXPECT_FALSE(SplitTnc2(text)) << text;
}

// ---- feeds --------------------------------------------------------------------

TEST(ReplayFeed, FileFeedSkipsCommentsAndEmptyLinesAndEndsAtTheEnd) {
  QTemporaryDir dir;
  // Lines starting with "#" are skipped while a "#" later in a line is kept as text; empty lines
  // and lines of only blanks are skipped, the CR before LF is dropped, and the last line counts
  // though it has no line end.
  const std::string path =
      WriteFile(dir, "feed.txt", "# a comment\nA>B:1\n\n   \r\nB>C:2\r\n#C>D:skipped\nC>D:3 # not a comment");
  // The arguments are the path, whether to loop, the rate, where 0 sends without pacing, and last
  // a string such as "file" or "demo".
  TReplayFeed feed(QString::fromStdString(path), false, 0, "file");
  EXPECT_EQ(RunFeed(feed), (std::vector<std::string>{"A>B:1", "B>C:2", "C>D:3 # not a comment"}));
  EXPECT_EQ(feed.State(), QStringLiteral("finished"));
}

TEST(ReplayFeed, RateZeroDeliversEveryLineThroughTheEventLoop) {
  QTemporaryDir dir;
  std::string content;
  for (int i = 0; i < 500; ++i) {
    const std::string n = std::to_string(i);
    content.append("N").append(n).append(">APRS:>").append(n).append("\n");
  }
  TReplayFeed feed(QString::fromStdString(WriteFile(dir, "feed.txt", content)), false, 0, "file");
  const auto lines = RunFeed(feed);
  ASSERT_EQ(lines.size(), 500U);
  EXPECT_EQ(lines.back(), "N499>APRS:>499");
  // Many lines in one turn of the event loop, not one per turn.
  TReplayFeed again(QString::fromStdString(WriteFile(dir, "feed.txt", content)), false, 0, "file");
  int received = 0;
  QObject::connect(&again, &TFeed::LineReceived, [&received] { ++received; });
  again.Start();
  // A single pass of the event loop after Start must already deliver more than one of the 500
  // lines, so rate 0 sends several lines per turn rather than one line per turn.
  QCoreApplication::processEvents();
  EXPECT_GT(received, 1);
}

TEST(ReplayFeed, LoopStartsAgainAtTheEnd) {
  QTemporaryDir dir;
  // With loop set, the comment line "#x" is skipped on each pass and reading starts again from the
  // first line after the last.
  TReplayFeed feed(QString::fromStdString(WriteFile(dir, "feed.txt", "A>B:1\n#x\nB>C:2\n")), true, 0, "demo");
  // Stopping in the handler at the fifth line shows the file read two and a half times: two lines
  // per pass, then the first line again.
  EXPECT_EQ(RunFeed(feed, 5), (std::vector<std::string>{"A>B:1", "B>C:2", "A>B:1", "B>C:2", "A>B:1"}));
}

TEST(ReplayFeed, HostileFilesEndQuietly) {
  struct Case {
    const char* name;
    std::string content;
    bool loop;
    std::vector<std::string> lines;
  };
  // 100000 bytes without a line end is longer than the feed keeps as one line, so such a line is
  // dropped whole and reading goes on with the next; as the last line of a file without a line end
  // it is dropped too.
  const std::string huge(100000, 'X');
  // clang-format off
  const std::vector<Case> cases = {
      {"empty", "", false, {}},
      {"empty, looping", "", true, {}},
      {"only comments, looping", "#a\n\n#b\n", true, {}},
      {"huge line dropped", "A>B:1\n" + huge + "\nB>C:2\n", false, {"A>B:1", "B>C:2"}},
      {"huge last line without end", "A>B:1\n" + huge, false, {"A>B:1"}},
      {"binary", std::string("\0\x01\xff>\x80:\0\n", 8), false, {std::string("\0\x01\xff>\x80:\0", 7)}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    TReplayFeed feed(QString::fromStdString(WriteFile(dir, "feed.txt", c.content)), c.loop, 0, "file");
    EXPECT_EQ(RunFeed(feed), c.lines);
    // Empty files and files of only comments must end even when looping rather than start again
    // forever, so the state is something other than "running" once RunFeed returns.
    EXPECT_NE(feed.State(), QStringLiteral("running"));
  }
}

TEST(ReplayFeed, MissingFileSaysWhy) {
  TReplayFeed feed(QStringLiteral("/nonexistent/feed.txt"), false, 0, "file");
  feed.Start();
  // Start on a path that cannot be opened puts the reason, path included, into State at once
  // instead of going to "running".
  EXPECT_TRUE(feed.State().startsWith(QStringLiteral("cannot open /nonexistent/feed.txt")));
}

TEST(ReplayFeed, WhatIsNoFileOfPacketsNeverHoldsTheWindow) {
  QTemporaryDir dir;
  // mkfifo makes a named pipe with no writer; a blocking open for reading would wait for one,
  // which is what these starts must never do.
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
  alarm(1);  // a start that waits for the FIFO's writer ends the test instead of hanging it
  for (const auto& [path, what] :
       {std::pair{dir.filePath("fifo"), "a FIFO"}, {dir.path(), "a folder"}, {"/dev/zero", "a device"}}) {
    TReplayFeed feed(path, false, 0, "file");
    feed.Start();
    EXPECT_EQ(feed.State().toStdString(),
              QStringLiteral("cannot replay %1: it is %2, not a regular file").arg(path, what).toStdString());
  }
  // Cancels the alarm once all three starts have returned, so it cannot fire during the timing
  // loop below.
  alarm(0);
  QFile sparse(dir.filePath("endless.txt"));  // one endless line: 4 GiB of holes, read as NUL bytes
  // resize extends the empty file to 4 GiB; read back, all of it is NUL bytes with no line end, so
  // the feed stays inside one line for the whole test.
  ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64{4} << 30));
  TReplayFeed feed(sparse.fileName(), false, 0, "file");
  feed.Start();
  QElapsedTimer run, turn;
  qint64 longest = 0;
  // Turns the event loop for half a second, timing each processEvents call and keeping the
  // longest.
  for (run.start(); run.elapsed() < 500; longest = std::max(longest, turn.elapsed())) {
    turn.start();
    QCoreApplication::processEvents();
  }
  // No single turn may take 250 ms or more, so the feed reads the endless line in bounded pieces
  // across turns instead of reading until a line end that never comes.
  EXPECT_LT(longest, 250);
  EXPECT_EQ(feed.State().toStdString(), "running");  // still in that line
}

TEST(ReplayFeed, FeedSettingChoosesTheFeed) {
  TStandInSettings settings;
  settings.Feed = "agw:127.0.0.1:8000";
  // The second argument is the folder the demo feed file is looked for in; here it is empty, and
  // the other kinds are made without it.
  EXPECT_TRUE(MakeFeed(settings, {})->Description().startsWith(QStringLiteral("unsupported feed")));
  settings.Feed = "serial:/dev/ttyS0";
  // A serial feed given without a speed is described at 9600 bit/s.
  EXPECT_EQ(MakeFeed(settings, {})->Description(), QStringLiteral("serial: /dev/ttyS0 at 9600 bit/s"));
  settings.Feed = "FILE:/tmp/x.txt";
  EXPECT_EQ(MakeFeed(settings, {})->Description(), QStringLiteral("file: /tmp/x.txt"));
  QTemporaryDir dir;
  settings.Feed = "Loop:" + WriteFile(dir, "loop.txt", "A>B:1\n");
  settings.FeedRate = 0;
  const auto loop = MakeFeed(settings, {});
  EXPECT_EQ(loop->Description(), QStringLiteral("loop: ") + dir.filePath("loop.txt"));
  // Three lines from a one-line loop file: the single line is read again on each pass.
  EXPECT_EQ(RunFeed(*loop, 3), (std::vector<std::string>{"A>B:1", "A>B:1", "A>B:1"}));
  WriteFile(dir, "demo-feed.txt", "A>B:1\n");
  settings.Feed = "Demo";
  // "Demo", matched in any case, names demo-feed.txt in the given folder.
  EXPECT_EQ(MakeFeed(settings, dir.path())->Description(), QStringLiteral("demo: ") + dir.filePath("demo-feed.txt"));
}

// ---- host: station list, own call, map ----------------------------------------

TEST(StandInHost, StationListHasOneEntryPerSourcePadded) {
  QTemporaryDir dir;
  // Lines go straight to HandleLine below, with no feed started; each frame makes or updates the
  // entry of its source.
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  host.HandleLine("N0CALL-9>APRS,WIDE1-1:!4903.50N/07201.75W>mobile");
  host.HandleLine("K1A>APRS:>status");
  // Same station as the first line: the source is matched in upper case with its trailing "*"
  // taken off, so no entry is added.
  host.HandleLine("n0call-9*>APRS:>again, lower case");
  host.HandleLine("LONGCALL1>APRS:>nine characters");
  host.HandleLine("not a frame");
  // "not a frame" has no colon and is not counted; the other four lines are, though only three
  // stations come of them.
  EXPECT_EQ(host.LinesHandled(), 4u);
  ASSERT_EQ(host.GetStationCount(), 3);
  // Each entry is a blank followed by the call left-justified in nine characters, so a
  // nine-character call such as LONGCALL1 leaves no trailing blank.
  const std::vector<std::string> expected = {" N0CALL-9 ", " K1A      ", " LONGCALL1"};
  for (std::int16_t i = 0; i < 3; ++i)
    EXPECT_EQ(host::NarrowText(host.GetStationEntry(i)), expected[static_cast<std::size_t>(i)]);
  std::int16_t outside = 3;
  // An index one past the last entry and a negative index both throw std::out_of_range instead of
  // reading outside the list.
  EXPECT_THROW(host.GetStationEntry(outside), std::out_of_range);
  outside = -1;
  EXPECT_THROW(host.GetStationEntry(outside), std::out_of_range);
}

TEST(StandInHost, StationInfoAnswersTheLastFrameOfTheStation) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  host.HandleLine("N0CALL-9>APRS,WIDE1-1:!4903.50N/07201.75W>first");
  host.HandleLine("N0CALL-9>APZZZ,DIGI1*:=4904.00N\\07202.00Wksecond");
  // This frame has no position and no symbol; the answers below still give the symbol table and
  // code of the second frame, while header and info field come from this last one.
  host.HandleLine("N0CALL-9>APZZZ:>status keeps the symbol");

  struct Case {
    std::u16string asked;
    std::string callsign, header, info, table, code;
    std::int16_t result;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {u"N0CALL-9", "N0CALL-9", "N0CALL-9>APZZZ", ">status keeps the symbol", "\\", "k", 1},
      {u" n0call-9 ", "N0CALL-9", "N0CALL-9>APZZZ", ">status keeps the symbol", "\\", "k", 1},
      {u"N9NONE", "N9NONE", "", "", "", "", 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    TStandInStationInfo info;
    // The asked call is trimmed and upper-cased, so " n0call-9 " finds the entry and comes back as
    // "N0CALL-9"; an unknown call gives 0 with the call echoed in upper case and every other field
    // empty.
    info.SetCallsign(c.asked);
    EXPECT_EQ(host.GetStationInfo(info), c.result);
    EXPECT_EQ(host::NarrowText(info.GetCallsign()), c.callsign);
    EXPECT_EQ(host::NarrowText(info.GetHeader()), c.header);
    EXPECT_EQ(host::NarrowText(info.GetInfoField()), c.info);
    EXPECT_EQ(host::NarrowText(info.GetSymbolTable()), c.table);
    EXPECT_EQ(host::NarrowText(info.GetSymbolCode()), c.code);
  }

  // A class derived from the host's own info type, passed through the base reference, is still
  // filled: GetMyInfo gives 1 and the default MyCall.
  class TForeignInfo : public TStandInMyInfo {};
  TForeignInfo notAStation;
  host::_clsMyInfo& mine = notAStation;
  EXPECT_EQ(host.GetMyInfo(mine), 1);
  EXPECT_EQ(host::NarrowText(notAStation.GetMyCallsign()), "N0CALL");
}

TEST(StandInHost, AStatusLocatorPlacesOnlyAStationWithoutAPlace) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  // The station first reports a position of its own, 47°10'N 76°30'W.
  host.HandleLine("TV2HIL>APRS,WIDE1-1:!4710.00N/07630.00W#PHG6460");
  host.HandleLine("TV2HIL>APRS:>FN49/# digi status");  // the square's centre is 400 km away
  host.HandleLine("TV9NEW>APRS:>FN49/# digi status");
  struct Case {
    std::string name;
    double lat, lon;
  };
  // TV2HIL keeps its reported position though its status carries a locator; TV9NEW, heard only
  // through the status, is placed at the centre of square FN49, 49.5°N 71°W.
  for (const Case& c : {Case{"TV2HIL", 47.0 + 10.0 / 60.0, -76.5}, Case{"TV9NEW", 49.5, -71.0}}) {
    const auto at = std::find_if(host.Stations().begin(), host.Stations().end(),
                                 [&](const THeardStation& s) { return s.Callsign() == c.name; });
    ASSERT_NE(at, host.Stations().end()) << c.name;
    EXPECT_TRUE(at->HasPosition) << c.name;
    EXPECT_NEAR(at->Latitude, c.lat, 1e-9) << c.name;
    EXPECT_NEAR(at->Longitude, c.lon, 1e-9) << c.name;
  }
}

// Reads every entry through the public index call, so the tests see the list in the host's own
// order.
std::vector<std::string> Entries(TStandInHost& host) {
  std::vector<std::string> entries;
  for (std::int16_t i = 0; i < host.GetStationCount(); ++i) {
    std::int16_t index = i;
    entries.push_back(host::NarrowText(host.GetStationEntry(index)));
  }
  return entries;
}

TEST(StandInHost, ObjectsAreEntriesOfTheirOwnAndNoiseIsNoStation) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  host.HandleLine("TV2DIG>APRS:!4845.00N/07215.00W#PHG5360");
  // A ";" object named NET146, with "*" marking it live: the object name, not the sender, becomes
  // an entry of its own.
  host.HandleLine("TV2DIG>APRS:;NET146   *111111z4915.00N/07140.00Wr146.940MHz");
  // A ")" item, AID#2, is also an entry of its own.
  host.HandleLine("TV1ABC>APRS:)AID#2!4903.50N/07201.75WA");
  host.HandleLine("TV1XYZ>APRS:;NET146   *111112z4916.00N/07141.00Wr146.940MHz");  // a newer report, another sender
  // Bytes that are no APRS packet do not make a station.
  host.HandleLine("Q9\x01>\xfe:\x80\x81garbage");
  // The source holds bytes that are no call characters, so no entry is made.
  host.HandleLine("K1\xfe\x02>APRS:!4903.50N/07201.75W-");
  // Eleven characters, longer than the nine an entry holds, so no entry is made.
  host.HandleLine("TOOLONGCALL>APRS:!4903.50N/07201.75W-");
  // An object whose name is control bytes makes no entry.
  host.HandleLine("TV1ABC>APRS:;\x01\x02\x03    *111111z4915.00N/07140.00Wr");
  std::mt19937 random(7);  // 200 KB of random bytes, line by line
  QByteArray noise;
  for (int i = 0; i < 200 * 1024; ++i) noise.append(static_cast<char>(random() & 0xFF));
  for (const QByteArray& line : noise.split('\n')) host.HandleLine(line);
  // The senders of objects are heard as stations when they send packets of their own.
  EXPECT_EQ(Entries(host), (std::vector<std::string>{" TV2DIG   ", " NET146   ", " AID#2    "}));
  TStandInStationInfo info;
  info.SetCallsign(u"NET146");
  ASSERT_EQ(host.GetStationInfo(info), 1);
  // The newer report from TV1XYZ replaced the one from TV2DIG: header, sender and the latitude
  // 49°16' all come from it.
  EXPECT_EQ(host::NarrowText(info.GetHeader()), "TV1XYZ>APRS");
  EXPECT_EQ(info.Station.Sender(), "TV1XYZ");
  EXPECT_NEAR(info.Station.Latitude, 49.0 + 16.0 / 60, 1e-9);
  info.SetCallsign(u"TV2DIG");
  ASSERT_EQ(host.GetStationInfo(info), 1);
  EXPECT_EQ(host::NarrowText(info.GetInfoField()), "!4845.00N/07215.00W#PHG5360") << "untouched by its object";

  // A kill takes only the object out; the last entry takes its place.
  host.HandleLine("TV2DIG>APRS:;NET146   _111113z4915.00N/07140.00Wr");
  // The kill, "_" in place of "*", removes NET146 at index 1 and AID#2 moves from index 2 into its
  // place; TV2DIG stays, as killing an object it sent does not touch its own entry.
  EXPECT_EQ(Entries(host), (std::vector<std::string>{" TV2DIG   ", " AID#2    "}));
  info.SetCallsign(u"aid#2");
  // Found after the move and in lower case, so the lookup follows the entry to its new index.
  EXPECT_EQ(host.GetStationInfo(info), 1) << "the moved entry is still found";
  host.HandleLine("TV1ABC>APRS:)AID#2_4903.50N/07201.75WA");
  host.HandleLine("TV1ABC>APRS:)GONE_4903.50N/07201.75WA");  // a kill of nothing changes nothing
  // The item kill takes out AID#2, leaving TV2DIG alone.
  EXPECT_EQ(Entries(host), (std::vector<std::string>{" TV2DIG   "}));
}

TEST(StandInHost, PastItsLimitTheListLetsTheOldestHeardGo) {
  QTemporaryDir dir;
  TStandInSettings settings = SettingsWithTrace(dir);
  // With a limit of 3 the fourth distinct call lets one station go.
  settings.MaxStations = 3;
  TStandInHost host(settings, dir.path());
  std::vector<std::size_t> removed;
  QObject::connect(&host, &TStandInHost::StationRemoved, [&removed](std::size_t index) { removed.push_back(index); });
  for (const char* line : {"K1A>APRS:>a", "K1B>APRS:>b", "K1C>APRS:>c", "K1A>APRS:>a again", "K1D>APRS:>d"})
    host.HandleLine(line);
  EXPECT_EQ(Entries(host), (std::vector<std::string>{" K1A      ", " K1C      ", " K1D      "}));
  // K1A was heard again before K1D came, so K1B at index 1 was the oldest heard and went; K1C, the
  // last entry, moved into index 1 and K1D was added at index 2. One removal is signalled, with
  // the index it had.
  EXPECT_EQ(removed, (std::vector<std::size_t>{1}));
  host.HandleLine("K1C>APRS:>c again");
  host.HandleLine("K1E>APRS:>e");  // K1A is now the oldest heard
  // After K1C is heard again, K1A at index 0 is the oldest: it goes, K1D moves from index 2 to 0
  // and K1E is added last.
  EXPECT_EQ(Entries(host), (std::vector<std::string>{" K1D      ", " K1C      ", " K1E      "}));
  // Both stations let go are counted, K1B and K1A.
  EXPECT_EQ(host.LetGo(), 2u);
  EXPECT_EQ(LoadStandInSettings(WriteFile(dir, "a.INI", "[Host]\nMaxStations=12\n")).MaxStations, 12);
  // A limit of 0 is not taken and kDefaultMaxStations is used.
  EXPECT_EQ(LoadStandInSettings(WriteFile(dir, "b.INI", "[Host]\nMaxStations=0\n")).MaxStations, kDefaultMaxStations);
}

TEST(StandInHost, AFloodOfMadeUpCallsFromAServerStaysWithinTheLimit) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  // 6000 distinct calls, six times the limit of 1000 set below.
  constexpr int kCalls = 6000;
  QObject::connect(&server, &QTcpServer::newConnection, [&server] {
    QTcpSocket* s = server.nextPendingConnection();
    QByteArray lines = "# server banner\r\n";
    for (int i = 0; i < kCalls; ++i)
      lines += QByteArray("Q") + QByteArray::number(i, 36).toUpper() +
               ">APRS,TCPIP*,qAC,T2:!4903.50N/07201.75W#PHG5360 made up\r\n";
    s->write(lines);
  });
  QTemporaryDir dir;
  TStandInSettings settings = SettingsWithTrace(dir);
  settings.Feed = "aprsis:127.0.0.1:" + std::to_string(server.serverPort());
  settings.MaxStations = 1000;
  TStandInHost host(settings, dir.path());
  int most = 0;
  // Records the count after each StationHeard, so a limit passed even for a moment is seen.
  QObject::connect(&host, &TStandInHost::StationHeard, [&] { most = std::max(most, host.HeardCount()); });
  host.StartFeed();
  // Waits up to 20 seconds, turning the event loop, until 6000 lines have been handled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.LinesHandled() >= kCalls; }, 20000)) << host.LinesHandled();
  EXPECT_LE(most, 1000);
  // The count may sit below the limit by at most 1000 / 64 = 15, so at least 985 stations remain
  // at the end.
  EXPECT_GE(host.HeardCount(), 1000 - 1000 / 64);
  TStandInStationInfo info;
  info.SetCallsign(u"Q4MN");  // the last call sent, 5999 in base 36
  EXPECT_EQ(host.GetStationInfo(info), 1);
  info.SetCallsign(u"Q0");
  // Q0, the first call sent, has been let go.
  EXPECT_EQ(host.GetStationInfo(info), 0);
  host.StopFeed();
}

TEST(StandInHost, AFeedThatCannotRunSaysWhyOnce) {
  QTemporaryDir dir;
  TStandInSettings settings = SettingsWithTrace(dir);
  settings.Feed = "bogus:whatever";
  TStandInHost host(settings, dir.path());
  // Shown before StartFeed, so the window is there when the failure is reported; its feed text
  // must hold the message exactly once.
  host.ShowWindow();
  host.StartFeed();
  EXPECT_EQ(host.Window()->FeedText().count(QStringLiteral("unsupported feed: bogus:whatever")), 1)
      << host.Window()->FeedText().toStdString();
}

TEST(StandInHost, MapTracesEveryDrawingOperation) {
  QTemporaryDir dir;
  TStandInSettings settings = SettingsWithTrace(dir);
  // Left, Top, Width and Height in minutes of arc, Height negative.
  settings.Map = {-4400.5, 3000, 60.25, -45};
  TStandInHost host(settings, dir.path());
  auto map = host.GetMap();
  // Each value comes back as float; all four convert to float exactly, so equality holds.
  EXPECT_EQ(map->GetMapLeft(), -4400.5F);
  EXPECT_EQ(map->GetMapTop(), 3000.0F);
  EXPECT_EQ(map->GetMapWidth(), 60.25F);
  EXPECT_EQ(map->GetMapHeight(), -45.0F);

  std::int16_t pen = 2;
  std::int16_t mode = 1;
  std::int32_t fill = 255;
  float x = -5576.74F, y = 2700, radius = 6.91F, start = 6.2831855F, aspect = 1;
  std::int32_t color = 16711935;
  double end = 6.283185307179586;
  map->SetPenWidth(pen);
  map->SetFillMode(mode);
  map->SetFillColor(fill);
  map->DrawCircle(x, y, radius, color, start, end, aspect);
  host.RedrawMap();
  // Each call is one line, the method name then its arguments separated by blanks; floats are
  // written in the fewest digits that read back, such as 6.2831855, and the double end in full,
  // 6.283185307179586. RedrawMap is traced too.
  EXPECT_EQ(ReadFile(settings.Trace),
            "SetPenWidth 2\nSetFillMode 1\nSetFillColor 255\n"
            "DrawCircle -5576.74 2700 6.91 16711935 6.2831855 6.283185307179586 1\nRedrawMap\n");
}

TEST(StandInHost, RedrawMapClearsTheCircles) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  auto map = host.GetMap();
  float x = 1, y = 2, radius = 3, start = 6.2831855F, aspect = 1;
  std::int32_t color = 0x0000FF;
  double end = 6.283185307179586;
  std::int16_t pen = 3;
  map->SetPenWidth(pen);
  map->DrawCircle(x, y, radius, color, start, end, aspect);
  float y2 = 3;
  map->DrawCircle(x, y2, radius, color, start, end, aspect);
  // Both circles are kept, as they differ in y; the pen width set before drawing is stored with
  // each circle.
  ASSERT_EQ(host.Map()->Circles().size(), 2U);
  EXPECT_EQ(host.Map()->Circles()[0].PenWidth, 3);
  host.RedrawMap();
  EXPECT_TRUE(host.Map()->Circles().empty());
}

// A client that redraws every few seconds for days: circles drawn over themselves are kept
// once, and past the limit the oldest go, so neither memory nor painting grows without end.
TEST(DrawnCircles, RepeatsKeptOnceAndTheOldestGoPastTheLimit) {
  TDrawnCircles circles;
  // Add gives true for a new circle and false for an exact repeat, which is not stored again.
  EXPECT_TRUE(circles.Add({1, 2, 3, 0xFF, 1, 0, 0}));
  EXPECT_FALSE(circles.Add({1, 2, 3, 0xFF, 1, 0, 0}));
  EXPECT_TRUE(circles.Add({1, 2, 3, 0xFF, 2, 0, 0}));  // another pen is another circle
  EXPECT_TRUE(circles.Add({0.0F, 2, 3, 0xFF, 1, 0, 0}));
  // -0.0 and 0.0 compare equal as floats, so this counts as the circle added just before.
  EXPECT_FALSE(circles.Add({-0.0F, 2, 3, 0xFF, 1, 0, 0}));
  EXPECT_EQ(circles.All().size(), 3U);

  circles.Clear();
  // Adds one more circle than kMaxCircles, each with its own x from 0 up to kMaxCircles.
  for (std::size_t i = 0; i <= TDrawnCircles::kMaxCircles; ++i) circles.Add({static_cast<float>(i), 0, 1, 0, 1, 0, 0});
  // Passing the limit drops the oldest quarter at once: were the limit 8, nine adds would leave 9
  // − 2 = 7 circles, from x = 2 to x = 8.
  ASSERT_EQ(circles.All().size(), TDrawnCircles::kMaxCircles + 1 - TDrawnCircles::kMaxCircles / 4);
  EXPECT_EQ(circles.All().front().X, static_cast<float>(TDrawnCircles::kMaxCircles / 4));
  EXPECT_EQ(circles.All().back().X, static_cast<float>(TDrawnCircles::kMaxCircles));
  EXPECT_TRUE(circles.Add({0, 0, 1, 0, 1, 0, 0}));  // gone, so drawn anew
  EXPECT_FALSE(circles.Add({static_cast<float>(TDrawnCircles::kMaxCircles), 0, 1, 0, 1, 0, 0}));
}

TEST(StandInHost, UnwritableTraceDoesNotStopDrawing) {
  QTemporaryDir dir;
  TStandInSettings settings = SettingsWithTrace(dir);
  // A trace path inside folders that do not exist, so the trace file cannot be opened.
  settings.Trace = dir.filePath("no/such/folder/trace.txt").toStdString();
  TStandInHost host(settings, dir.path());
  std::int16_t pen = 1;
  host.GetMap()->SetPenWidth(pen);
  host.RedrawMap();
  // The failure is kept in TraceError rather than thrown, and RedrawMap above still returned.
  EXPECT_NE(host.Map()->TraceError().find("cannot write trace"), std::string::npos);
}

// ---- host: events -------------------------------------------------------------

class TRecordingSink : public host::_clsOxbEvents {
 public:
  // Holds the host by reference so it can read the packet text and detach itself from inside
  // Invoke.
  explicit TRecordingSink(TStandInHost& host) : m_host(host) {}
  void Invoke(host::TOxbEvent event) override {
    Events.push_back(event);
    if (event == host::TOxbEvent::DataAvailable) Packets.push_back(host::NarrowText(m_host.GetPacket()));
    // Unadvises with the cookie Advise returned, while the host is still delivering this event.
    if (UnadviseOnEvent) m_host.Unadvise(Cookie);
  }
  std::vector<host::TOxbEvent> Events;
  std::vector<std::string> Packets;
  bool UnadviseOnEvent = false;
  int Cookie = 0;

 private:
  TStandInHost& m_host;
};

TEST(StandInHost, EventsReachAdvisedSinksUntilUnadvise) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  // A fixed clock, so the packet text is the same on every run: "23:59:58" after the port digit.
  host.SetTimeSource([] { return TClockTime{23, 59, 58}; });
  TRecordingSink first(host), second(host);
  first.Cookie = host.Advise(&first);
  second.Cookie = host.Advise(&second);
  second.UnadviseOnEvent = true;  // detaches itself during its first event

  host.HandleLine("N0CALL>APRS,WIDE1-1:>one");
  // After HandleLine returns no event is under way, so GetPacket gives empty text.
  EXPECT_TRUE(host::NarrowText(host.GetPacket()).empty());  // valid only during the event
  host.Unadvise(first.Cookie);
  // Neither sink gets "two": first was unadvised just before, and second detached itself during
  // "one".
  host.HandleLine("N0CALL>APRS:>two");

  EXPECT_EQ(first.Packets, (std::vector<std::string>{"123:59:58 N0CALL>APRS,WIDE1-1 Port=1 <UI>:>one\r\n"}));
  // second still got "one" in full though it detached during that same event.
  EXPECT_EQ(second.Packets, first.Packets);
  // A null sink is refused with std::invalid_argument.
  EXPECT_THROW(host.Advise(nullptr), std::invalid_argument);
}

TEST(StandInHost, ClockIsReadOncePerTurnOfTheEventLoop) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  int reads = 0;
  // Each read of the clock gives the next second, so the seconds in the texts show how often it
  // was read.
  host.SetTimeSource([&reads] { return TClockTime{1, 2, ++reads}; });
  TRecordingSink sink(host);
  sink.Cookie = host.Advise(&sink);
  host.HandleLine("N0CALL>APRS:>one");
  host.HandleLine("N0CALL>APRS:>two");
  // Ends the turn, so the next line reads the clock again: "one" and "two" share second 1, and
  // "three" gets second 2.
  QCoreApplication::processEvents();
  host.HandleLine("N0CALL>APRS:>three");
  EXPECT_EQ(sink.Packets, (std::vector<std::string>{"101:02:01 N0CALL>APRS Port=1 <UI>:>one\r\n",
                                                    "101:02:01 N0CALL>APRS Port=1 <UI>:>two\r\n",
                                                    "101:02:02 N0CALL>APRS Port=1 <UI>:>three\r\n"}));
}

TEST(StandInHost, NestedEventLeavesTheOuterPacketText) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  host.SetTimeSource([] { return TClockTime{0, 0, 0}; });
  class TPumpingSink : public host::_clsOxbEvents {
   public:
    explicit TPumpingSink(TStandInHost& h) : m_host(h) {}
    void Invoke(host::TOxbEvent) override {
      // On the first event only, a second line is handled from inside the sink, so the inner event
      // runs to its end before the outer Invoke goes on.
      if (m_depth++ == 0) m_host.HandleLine("INNER>APRS:>inner");  // as if events were pumped here
      // Read after the inner event returned: the outer Invoke must see its own text again, not the
      // inner one's, so the host brings back the outer text when the nested event ends.
      Texts.push_back(host::NarrowText(m_host.GetPacket()));
    }
    std::vector<std::string> Texts;

   private:
    TStandInHost& m_host;
    int m_depth = 0;
  } sink(host);
  host.Advise(&sink);
  host.HandleLine("OUTER>APRS:>outer");
  EXPECT_EQ(sink.Texts, (std::vector<std::string>{"100:00:00 INNER>APRS Port=1 <UI>:>inner\r\n",
                                                  "100:00:00 OUTER>APRS Port=1 <UI>:>outer\r\n"}));
}

TEST(StandInHost, SinkMayReleaseTheLastReferenceWhileClosing) {
  QTemporaryDir dir;
  // Held through a shared_ptr the sink takes over, so releasing it in Invoke destroys the host
  // while the host is still calling out.
  auto server = std::make_shared<TStandInHost>(SettingsWithTrace(dir), dir.path());
  class TReleasingSink : public host::_clsOxbEvents {
   public:
    // Dropping the last reference here destroys the host from inside its own event delivery.
    void Invoke(host::TOxbEvent) override { Held.reset(); }
    std::shared_ptr<TStandInHost> Held;
  } sink;
  server->Advise(&sink);
  sink.Held = std::move(server);
  TStandInHost* raw = sink.Held.get();
  // Close raises an event that reaches the sink, which releases the host; the test needs Close to
  // return without touching the host's members after that call.
  raw->Close();  // under ASan, a use after free here would be caught
  EXPECT_EQ(sink.Held, nullptr);

  auto again = std::make_shared<TStandInHost>(SettingsWithTrace(dir), dir.path());
  again->Advise(&sink);
  sink.Held = std::move(again);
  raw = sink.Held.get();
  // The same through a data event: the sink frees the host during HandleLine.
  raw->HandleLine("N0CALL>APRS:>last words");
  EXPECT_EQ(sink.Held, nullptr);
}

TEST(StandInHost, ClosingTheWindowRaisesOxbel32IsClosing) {
  QTemporaryDir dir;
  TStandInHost host(SettingsWithTrace(dir), dir.path());
  TRecordingSink sink(host);
  sink.Cookie = host.Advise(&sink);
  host.ShowWindow();
  ASSERT_NE(host.Window(), nullptr);
  // close on the shown window is accepted and raises Oxbel32IsClosing once, with no other event,
  // to the advised sink.
  EXPECT_TRUE(host.Window()->close());
  EXPECT_EQ(sink.Events, (std::vector<host::TOxbEvent>{host::TOxbEvent::Oxbel32IsClosing}));
}

TEST(StandInHost, WrapperHearsTheFileFeedThroughTheEventLoop) {
  QTemporaryDir dir;
  TStandInSettings settings = SettingsWithTrace(dir);
  settings.Feed = "file:" + WriteFile(dir, "feed.txt", "# demo\nN0CALL>APRS:>one\n\nN1CALL>APRS,TCPIP*:>two\n");
  settings.FeedRate = 0;
  auto server = std::make_shared<TStandInHost>(settings, dir.path());
  server->SetTimeSource([] { return TClockTime{1, 2, 3}; });
  // The registry's starter hands out this one host, so the client objects below connect to it
  // instead of starting another.
  host::THostRegistry registry;
  registry.SetStarter([server] { return server; });

  host::TclsOxb oxb(registry);
  // AutoConnect is off, so the connection is made only at the explicit Connect below.
  oxb.AutoConnect = false;
  std::vector<std::string> texts;
  oxb.OnDataAvailable = [&texts](host::TclsOxb& sender) { texts.push_back(host::NarrowText(sender.GetPacket())); };
  oxb.Connect();
  server->ShowWindow();
  server->StartFeed();
  (void)QTest::qWaitFor([&] { return server->Feed().State() != QStringLiteral("running"); }, kWaitMs);

  // The comment and empty lines in the file give no text; "TCPIP*" alone in the path is enough for
  // the "I" prefix and no port.
  EXPECT_EQ(texts, (std::vector<std::string>{"101:02:03 N0CALL>APRS Port=1 <UI>:>one\r\n",
                                             "I01:02:03 N1CALL>APRS,TCPIP* <UI>:>two\r\n"}));
  // Two sources heard, one per frame line of the file.
  EXPECT_EQ(server->Window()->HeardText(), QStringLiteral("Stations heard: 2"));
  EXPECT_TRUE(server->Window()->FeedText().contains(QStringLiteral("finished")));

  host::TclsMyInfo my(registry);
  host::TclsOxb oxb2(registry);
  // A second client, asking through the default interface of a separate info object, gets the
  // host's MyCall.
  oxb2.GetMyInfo(my.DefaultInterface());
  EXPECT_EQ(host::NarrowText(my.GetMyCallsign()), "N0CALL");
  oxb.Disconnect();
}

}  // namespace
}  // namespace standin
