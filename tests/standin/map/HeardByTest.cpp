// SPDX-License-Identifier: GPL-3.0-or-later
// "Heard by": what it draws for a station and window of a known network, what
// the status bar says of it, how long a network read is kept; and the map
// window over a real SQLite history, asked from the info panel and the Map
// menu, read on this thread or the worker's, cleared with Escape.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "history/HistoryRecord.h"
#include "history/SqliteHistory.h"
#include "standin/StandInHost.h"
#include "standin/map/HeardByPicture.h"
#include "standin/map/HeardByWorker.h"
#include "standin/mapwindow/MapWindow.h"

namespace standin {
namespace {

using tarvik::TNetworkWindow;

// Digipeaters DIGA and DIGB and the IGate IGT around the mobile MOB; DIGC
// has sent no position. Counts by window: hour, day, 7 days, 30 days.
tarvik::TNetworkResult Network() {
  tarvik::TNetworkResult network;
  network.Positions = {{"MOB", {45.0, -93.0}},
                       {"DIGA", {45.2, -93.2}},
                       {"DIGB", {44.8, -92.8}},
                       {"IGT", {45.1, -93.5}},
                       {"OTHER", {45.5, -93.0}}};
  const auto edge = [](const char* from, const char* to, std::array<std::int64_t, 4> counts) {
    return tarvik::TNetworkEdge{from, to, counts, 0};
  };
  network.Edges = {
      edge("DIGA", "DIGB", {0, 1, 3, 3}), edge("DIGA", "IGT", {5, 40, 200, 800}), edge("DIGA", "MOB", {0, 0, 1, 1}),
      edge("DIGB", "DIGA", {0, 0, 2, 2}), edge("MOB", "DIGA", {0, 3, 12, 20}),    edge("MOB", "DIGB", {1, 2, 5, 5}),
      edge("MOB", "DIGC", {0, 0, 2, 2}),  edge("MOB", "IGT", {0, 0, 0, 4}),       edge("OTHER", "DIGA", {9, 9, 9, 9}),
      edge("ZZZ", "DIGA", {0, 1, 1, 1}),
  };
  auto& points = network.DirectPoints["DIGA"];
  points[static_cast<int>(TNetworkWindow::Week)] = {{"DIGA", "MOB", 45.0, -93.0, 25.0},
                                                    {"DIGA", "OTHER", 45.5, -93.0, 34.0}};
  const tarvik::TReceiverReach week{
      "DIGA", TNetworkWindow::Week,         true, 45.2, -93.2, std::nullopt, 25.0, 18.0, 31.0, 12,
      0,      tarvik::TReachVerdict::TooFew};
  tarvik::TReceiverReach hour = week;
  hour.Window = TNetworkWindow::Hour;
  hour.MeasuredKm.reset();
  tarvik::TReceiverReach month = week;  // an interval with no upper bound
  month.Window = TNetworkWindow::Month;
  month.CiHighKm.reset();
  tarvik::TReceiverReach day = month;  // a lower bound no lower than the figure, once rounded
  day.Window = TNetworkWindow::Day;
  day.CiLowKm = 24.6;
  network.Reaches = {hour, day, week, month};
  return network;
}

// The lines as "FROM>TO count", those to the receivers, then " | " and the onward hops.
std::string Lines(const THeardByPicture& picture) {
  std::string direct;
  std::string onward;
  for (const THeardByLine& line : picture.Lines) {
    std::string& text = line.Onward ? onward : direct;
    text += (text.empty() ? "" : ", ") + line.From + ">" + line.To + " " + std::to_string(line.Count);
  }
  return direct + " | " + onward;
}

TEST(HeardByPicture, LinesToTheReceiversOfTheWindowTheirOnwardHopsAndAReceiversCoverage) {
  const tarvik::TNetworkResult network = Network();
  const THeardByPlace mapPlace{-5600.0, 2650.0};
  struct TCase {
    const char *What, *Station;
    TNetworkWindow Window;
    std::optional<THeardByPlace> Fallback;
    std::string Lines;
    int Receivers, Unplaced;
    std::size_t Points;
    std::optional<double> RingKm;
    std::string Summary;
  };
  // clang-format off
  const std::vector<TCase> cases = {
      {"a week: DIGC has no place, the hop back to MOB is no onward hop", "MOB", TNetworkWindow::Week, {},
       "MOB>DIGA 12, MOB>DIGB 5 | DIGA>DIGB 3, DIGA>IGT 200, DIGB>DIGA 2", 3, 1, 0, {},
       "MOB was heard directly by 3 receivers in the last 7 days (1 with no known position)"},
      {"an hour, any case; no onward hop of DIGB in it", "mob", TNetworkWindow::Hour, {},
       "MOB>DIGB 1 | ", 1, 0, 0, {}, "MOB was heard directly by 1 receiver in the last hour"},
      {"a month brings the IGate that heard it once", "MOB", TNetworkWindow::Month, {},
       "MOB>DIGA 20, MOB>DIGB 5, MOB>IGT 4 | DIGA>DIGB 3, DIGA>IGT 800, DIGB>DIGA 2", 4, 1, 0, {},
       "MOB was heard directly by 4 receivers in the last 30 days (1 with no known position)"},
      {"a receiver: its direct stations and its ring", "DIGA", TNetworkWindow::Week, {},
       "DIGA>DIGB 3, DIGA>IGT 200, DIGA>MOB 1 | MOB>DIGB 5", 3, 0, 2, 25.0,
       "DIGA was heard directly by 3 receivers in the last 7 days; it hears out to 25 km (18 to 31 km) from 12 stations"},
      {"a receiver with too few stations for a reach", "DIGA", TNetworkWindow::Hour, {},
       "DIGA>IGT 5 | ", 1, 0, 0, {}, "DIGA was heard directly by 1 receiver in the last hour"},
      {"a reach with only its lower bound", "DIGA", TNetworkWindow::Month, {},
       "DIGA>DIGB 3, DIGA>IGT 800, DIGA>MOB 1 | MOB>DIGB 5, MOB>IGT 4", 3, 0, 0, 25.0,
       "DIGA was heard directly by 3 receivers in the last 30 days; it hears out to 25 km (at least 18 km) from 12 stations"},
      {"a lower bound that says no more than the figure", "DIGA", TNetworkWindow::Day, {}, "DIGA>DIGB 1, DIGA>IGT 40 | ",
       2, 0, 0, 25.0, "DIGA was heard directly by 2 receivers in the last day; it hears out to 25 km from 12 stations"},
      {"heard by nobody", "NOBODY", TNetworkWindow::Day, {}, " | ", 0, 0, 0, {},
       "NOBODY was heard by nobody directly in the last day; its own position is not known"},
      {"no place of its own: only the onward hops", "ZZZ", TNetworkWindow::Day, {},
       " | DIGA>DIGB 1, DIGA>IGT 40", 1, 0, 0, {},
       "ZZZ was heard directly by 1 receiver in the last day; its own position is not known"},
      {"the map's place of it stands in", "ZZZ", TNetworkWindow::Day, mapPlace,
       "ZZZ>DIGA 1 | DIGA>DIGB 1, DIGA>IGT 40", 1, 0, 0, {},
       "ZZZ was heard directly by 1 receiver in the last day"},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const THeardByPicture picture = HeardByPictureOf(network, c.Station, c.Window, c.Fallback);
    EXPECT_EQ(Lines(picture), c.Lines);
    EXPECT_EQ(std::tuple(picture.Receivers, picture.Unplaced, picture.Points.size()),
              std::tuple(c.Receivers, c.Unplaced, c.Points));
    EXPECT_EQ(picture.Ring ? std::optional(picture.Ring->Km) : std::nullopt, c.RingKm);
    EXPECT_EQ(HeardBySummary(picture), c.Summary);
  }

  // Places in the map's minutes: the station's own, the receiver's, the ring round the receiver.
  const THeardByPicture mob = HeardByPictureOf(network, "MOB", TNetworkWindow::Week, mapPlace);
  ASSERT_FALSE(mob.Lines.empty());
  EXPECT_DOUBLE_EQ(mob.Lines[0].FromPlace.X, -93.0 * 60);  // the history's place wins over the map's
  EXPECT_DOUBLE_EQ(mob.Lines[0].FromPlace.Y, 45.0 * 60);
  EXPECT_DOUBLE_EQ(mob.Lines[0].ToPlace.X, -93.2 * 60);
  EXPECT_DOUBLE_EQ(mob.Lines[0].ToPlace.Y, 45.2 * 60);
  const THeardByPicture diga = HeardByPictureOf(network, "DIGA", TNetworkWindow::Week);
  ASSERT_TRUE(diga.Ring);
  EXPECT_DOUBLE_EQ(diga.Ring->Centre.Y, 45.2 * 60);
  EXPECT_DOUBLE_EQ(diga.Points[1].Y, 45.5 * 60);
  // A minute of latitude is a nautical mile, near enough on the circles' sphere.
  EXPECT_NEAR(KmToMinutes(1.852), 1.0, 0.001);
}

TEST(HeardByCache, KeepsTheNetworkAShortWhileForTheSameOwnStation) {
  THeardByCache cache;
  EXPECT_EQ(cache.Get(0.0, "N0CALL"), nullptr);
  const auto network = std::make_shared<const tarvik::TNetworkResult>();
  cache.Put(network, 100.0, "N0CALL");
  const double fresh = THeardByCache::kFreshSeconds;
  // clang-format off
  const std::vector<std::tuple<double, const char*, bool>> cases = {
      {100.0, "N0CALL", true}, {100.0 + fresh - 1, "N0CALL", true}, {100.0 + fresh, "N0CALL", false},
      {99.0, "N0CALL", false},  // a clock that went back knows nothing of the read
      {101.0, "TV1ME", false},
  };
  // clang-format on
  for (const auto& [now, call, kept] : cases) EXPECT_EQ(cache.Get(now, call) != nullptr, kept) << now << " " << call;
  cache.Clear();
  EXPECT_EQ(cache.Get(100.0, "N0CALL"), nullptr);
}

// What the window draws, as Lines does; "none" for nothing.
std::string Shown(const TMapWindow& window) { return window.HeardByShown() ? Lines(*window.HeardByShown()) : "none"; }

constexpr std::int64_t kNow = 1765700000;
constexpr std::int64_t kStep = 600;  // ten packets of the mobile, one each ten minutes
constexpr int kPackets = 10;

// The mobile TV1MOB-9 heard by the digipeater TV2DGA, whose copy the own
// station TV9ME heard, and by TV3DGB, whose copy the IGate TV4IGT gated;
// TV4IGT also heard TV2DGA's own beacon three times.
std::vector<tarvik::THistoryRecord> Records() {
  std::vector<tarvik::THistoryRecord> records;
  const auto add = [&records](std::int64_t time, const std::string& line, tarvik::THistoryVia via) {
    records.push_back(tarvik::RecordOfLine(line, time, via, "TV9ME"));
  };
  using enum tarvik::THistoryVia;
  for (int i = 0; i < 3; ++i)
    add(kNow - 7200 + std::int64_t{i} * 1800, "TV2DGA>APRS,qAR,TV4IGT:!4512.00N/09312.00W#", Internet);
  add(kNow - 7000, "TV3DGB>APRS,TCPIP*,qAC,T2EDGE:!4448.00N/09248.00W#", Internet);
  add(kNow - 7000, "TV4IGT>APRS,TCPIP*,qAC,T2EDGE:!4506.00N/09330.00W&", Internet);
  for (int i = kPackets - 1; i >= 0; --i) {
    const std::string info = ":!45" + std::to_string(10 + i) + ".00N/09300.00W>";
    add(kNow - i * kStep, "TV1MOB-9>APRS,TV2DGA*,WIDE2-1" + info, Radio);
    add(kNow - i * kStep, "TV1MOB-9>APRS,TV3DGB*,WIDE2-1,qAR,TV4IGT" + info, Internet);
  }
  return records;
}

TEST(HeardByWindow, DrawsWhoHeardTheStationFromTheHistoryAndClearsWithEscape) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("history.sqlite").toStdString();
  tarvik::TSqliteHistory store(path);
  store.Write(Records());
  TStandInSettings settings;
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  settings.Map = {-5700.0, 2760.0, 240.0, -120.0};
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->ShowWindow();
  TMapWindow& window = *host->MapWindow();
  window.UtcNow = [] { return kNow; };
  window.SetOwnCall("tv9me");
  window.SetOwnPosition(TOwnPosition{45.0, -93.3});
  host->HandleLine("TV1MOB-9>APRS,TV2DGA*,WIDE2-1:!4510.00N/09300.00W>");
  window.OpenInfo(0);
  auto* button = window.findChild<QPushButton*>(QStringLiteral("btnInfoHeardBy"));
  ASSERT_TRUE(button && button->menu());
  const auto panelChoice = [button](tarvik::TNetworkWindow w) {
    button->menu()->actions().at(static_cast<int>(w))->trigger();
  };

  // All ten packets of the mobile, with the digipeater's three beacons the IGate heard.
  const std::string allTen =
      "TV1MOB-9>TV2DGA 10, TV1MOB-9>TV3DGB 10 | TV2DGA>TV4IGT 3, TV2DGA>TV9ME 10, TV3DGB>TV4IGT 10";
  panelChoice(tarvik::TNetworkWindow::Week);
  EXPECT_EQ(window.HeardByText(), "Heard by TV1MOB-9: no history");
  EXPECT_EQ(Shown(window), "none");

  // Read here, the window waiting: no database to open a store of its own on.
  window.SetHistory(&store);
  panelChoice(tarvik::TNetworkWindow::Week);
  EXPECT_EQ(window.HeardByText(), "Heard by: TV1MOB-9 was heard directly by 2 receivers in the last 7 days");
  EXPECT_EQ(Shown(window), allTen);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(Shown(window), "none");
  EXPECT_EQ(window.HeardByText(), "");

  // On the worker: computing, then drawn; the Map menu's choice is remembered by the panel.
  window.SetHistory(&store, path);
  auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuHeardBy"));
  ASSERT_NE(menu, nullptr);
  menu->actions().at(static_cast<int>(tarvik::TNetworkWindow::Hour))->trigger();
  EXPECT_TRUE(window.HeardByComputing());
  EXPECT_TRUE(window.HeardByText().startsWith("Heard by TV1MOB-9: computing...")) << window.HeardByText().toStdString();
  QTRY_VERIFY(!window.HeardByComputing());
  // The last hour holds the packets of the last 60 minutes, both ends included.
  EXPECT_EQ(Shown(window), "TV1MOB-9>TV2DGA 7, TV1MOB-9>TV3DGB 7 | TV2DGA>TV4IGT 1, TV2DGA>TV9ME 7, TV3DGB>TV4IGT 7");
  EXPECT_EQ(window.HeardByWindow(), tarvik::TNetworkWindow::Hour);
  EXPECT_TRUE(button->menu()->actions().at(static_cast<int>(tarvik::TNetworkWindow::Hour))->isChecked());

  // Kept a while: another window, or another station, is drawn at once.
  panelChoice(tarvik::TNetworkWindow::Day);
  EXPECT_FALSE(window.HeardByComputing());
  EXPECT_EQ(Shown(window), allTen);
  window.ShowHeardBy("TV4IGT", tarvik::TNetworkWindow::Day);
  EXPECT_FALSE(window.HeardByComputing());
  EXPECT_EQ(window.HeardByText(), "Heard by: TV4IGT was heard by nobody directly in the last day");
}

}  // namespace
}  // namespace standin
