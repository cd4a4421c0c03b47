// SPDX-License-Identifier: GPL-3.0-or-later
// The host started from a stored history: the same station list, places and
// tracks as a host that heard the same lines live, and the time bar's past windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "history/HistoryRecord.h"
#include "history/SqliteHistory.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"
#include "tests/support/HeardStation.h"

namespace standin {
namespace {

using test::HeardStation;

constexpr std::int64_t kStart = 1765700000;  // 2025-12-14 08:13:20 UTC
constexpr std::int64_t kNow = kStart + 3000;
constexpr double kClockAtStart = 5000.0;  // the live host's window clock when the first line came

// A mobile on the move, a digipeater heard twice at one place, an object, a
// killed object, a station with only a status, and one heard before the
// hour a restart looks back on.
const std::vector<std::pair<std::int64_t, const char*>> kLines = {
    {kStart - 7200, "TV4OLD>APRS:!4400.00N/09200.00W-old"},
    {kStart, "TV1ABC-9>APRS,WIDE1-1:!4500.00N/09300.00W>mobile"},
    {kStart + 100, "TV2XYZ>APRS:!4530.00N/09330.00W#digi"},
    {kStart + 200, "TV2XYZ>APRS:;NET      *111111z4600.00N/09400.00W-net"},
    {kStart + 300, "TV3NOP>APRS:>only a status"},
    {kStart + 400, "TV2XYZ>APRS:;GONE     *111111z4610.00N/09410.00W-"},
    {kStart + 500, "TV2XYZ>APRS:;GONE     _111111z4610.00N/09410.00W-"},
    {kStart + 600, "TV1ABC-9>APRS,WIDE1-1:!4510.00N/09310.00W>mobile"},
    {kStart + 1200, "TV1ABC-9>APRS,WIDE1-1:!4520.00N/09320.00W>mobile"},
    {kStart + 1800, "TV2XYZ>APRS:!4530.00N/09330.00W#digi"},
};

std::string MakeHistory(const QTemporaryDir& dir) {
  std::string path = dir.filePath("history.sqlite").toStdString();
  tarvik::TSqliteHistory store(path);
  std::vector<tarvik::THistoryRecord> records;
  records.reserve(kLines.size());
  for (const auto& [time, line] : kLines)
    records.push_back(tarvik::RecordOfLine(line, time, tarvik::GuessVia(line), "N0CALL"));
  store.Write(records);
  return path;
}

std::shared_ptr<TStandInHost> MakeHost(const QTemporaryDir& dir, double& clock) {
  TStandInSettings settings;
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  settings.Map = {-5700.0, 2820.0, 360.0, -180.0};
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->ShowWindow();
  host->MapWindow()->Clock = [&clock] { return clock; };
  return host;
}

// A track's places and times.
std::vector<std::tuple<double, double, double>> Points(const TMapStation& station) {
  std::vector<std::tuple<double, double, double>> points;
  for (const TTrackPoint& point : station.History.Track())
    points.emplace_back(point.World.X, point.World.Y, point.Time);
  return points;
}

TEST(HistoryRestore, TheMapComesBackAsTheLiveHostHadIt) {
  QTemporaryDir dir;
  const std::string path = MakeHistory(dir);

  double liveClock = 0;
  const auto live = MakeHost(dir, liveClock);
  // The live host heard only the hour before the stop, as a restart looks back on.
  for (const auto& [time, line] : kLines) {
    if (time < kNow - 3600) continue;
    liveClock = kClockAtStart + static_cast<double>(time - kStart);
    live->HandleLine(line);
  }

  double restoredClock = kClockAtStart + static_cast<double>(kNow - kStart);
  const auto restored = MakeHost(dir, restoredClock);
  restored->OpenHistory({path, 60}, kNow);
  EXPECT_EQ(restored->LinesHandled(), 0U) << "the clients hear nothing of the history";

  const THeardStations& want = live->Stations();
  const THeardStations& got = restored->Stations();
  ASSERT_EQ(got.size(), 4U);  // TV1ABC-9, TV2XYZ, NET, TV3NOP
  ASSERT_EQ(got.size(), want.size());
  const TMapStations& wantMap = live->MapWindow()->Stations();
  const TMapStations& gotMap = restored->MapWindow()->Stations();
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(std::string(want[i].Callsign()));
    EXPECT_EQ(
        std::make_tuple(got[i].Callsign(), got[i].Line(), got[i].HasPosition, got[i].Latitude, got[i].Longitude),
        std::make_tuple(want[i].Callsign(), want[i].Line(), want[i].HasPosition, want[i].Latitude, want[i].Longitude));
    const TMapStation& wantAt = HeardStation(wantMap, i);
    const TMapStation& gotAt = HeardStation(gotMap, i);
    EXPECT_EQ(std::tie(gotAt.HeardAt, gotAt.SymbolCode), std::tie(wantAt.HeardAt, wantAt.SymbolCode));
    EXPECT_EQ(Points(gotAt), Points(wantAt));
  }
  EXPECT_EQ(HeardStation(gotMap, 0).History.Track().size(), 3U) << "the mobile's track";
  EXPECT_TRUE(restored->MapWindow()->FeedText().contains("Stations from the history: 4"))
      << restored->MapWindow()->FeedText().toStdString();
}

// Dragged back, the map shows the stations of that time; "Live" brings the live ones back.
TEST(HistoryRestore, TheTimeBarShowsAPastWindowAndGoesBackToLive) {
  QTemporaryDir dir;
  const std::string path = MakeHistory(dir);
  double clock = 0;
  const auto host = MakeHost(dir, clock);
  TMapWindow& window = *host->MapWindow();
  window.TimeBar().UnixNow = [] { return kNow; };
  EXPECT_FALSE(window.TimeBar().isVisibleTo(&window)) << "no history, no time bar";
  host->OpenHistory({path, 60}, kNow);
  ASSERT_TRUE(window.TimeBar().isVisibleTo(&window));
  EXPECT_EQ(window.TimeBar().State().First(), kStart - 7200);

  window.TimeBar().LookAt(kStart + 700);
  QTRY_VERIFY(!window.PastLoading());  // read on the worker's thread
  ASSERT_NE(window.Past(), nullptr);
  EXPECT_EQ(window.Past()->Heard.size(), 4U);  // not TV4OLD, nor GONE

  window.TimeBar().GoLive();
  EXPECT_EQ(window.Past(), nullptr);
  EXPECT_EQ(window.TimeBar().TimeText(), "Live");

  // A drag that starts on the bar, off its controls, does not pan the map under it.
  const TMinutes before = window.View().ToMinutes({0, 0});
  QTest::mousePress(&window.TimeBar(), Qt::LeftButton, {}, QPoint(2, 2));
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 100), QPointF(300, 100), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&window, &move);
  EXPECT_EQ(window.View().ToMinutes({0, 0}).X, before.X);
}

// The worker has answered the window's last request; the answer waits in the window's events.
bool WorkerDone(const TMapWindow& window) {
  for (int i = 0; i < 1000 && !window.PastWorker()->Idle(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return window.PastWorker()->Idle();
}

// Read off the window's thread: the bar says it is loading, an overtaken
// window's answer never replaces the latest, and "Live" stays live.
TEST(HistoryRestore, PastWindowsAreReadOnAWorkerAndTheLatestRequestWins) {
  QTemporaryDir dir;
  const std::string path = MakeHistory(dir);
  double clock = 0;
  const auto host = MakeHost(dir, clock);
  TMapWindow& window = *host->MapWindow();
  window.TimeBar().UnixNow = [] { return kNow; };
  host->OpenHistory({path, 60}, kNow);
  window.SetHistory(host->History(), path);
  ASSERT_NE(window.PastWorker(), nullptr);

  window.TimeBar().LookAt(kStart + 700);
  EXPECT_TRUE(window.TimeBar().TimeText().endsWith(QChar(0x2026))) << window.TimeBar().TimeText().toStdString();
  ASSERT_TRUE(WorkerDone(window));
  window.TimeBar().LookAt(kStart + 100);
  QCoreApplication::processEvents();  // the first answer comes, overtaken
  EXPECT_TRUE(window.Past() == nullptr || window.Past()->Time == kStart + 100);
  QTRY_VERIFY(!window.PastLoading());
  ASSERT_NE(window.Past(), nullptr);
  EXPECT_EQ(window.Past()->Heard.size(), 2U);  // TV1ABC-9, TV2XYZ
  EXPECT_FALSE(window.TimeBar().TimeText().endsWith(QChar(0x2026)));

  window.TimeBar().LookAt(kStart + 700);
  ASSERT_TRUE(WorkerDone(window));
  window.TimeBar().GoLive();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.Past(), nullptr) << "an answer on its way when going live";
  EXPECT_EQ(window.TimeBar().TimeText(), "Live");
  window.TimeBar().LookAt(kStart + 700);  // on its way as the host and its window go
}

}  // namespace
}  // namespace standin
