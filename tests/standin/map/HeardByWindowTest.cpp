// SPDX-License-Identifier: GPL-3.0-or-later
// "Heard by" in the map window over a real SQLite history: asked from the
// info panel and the Map menu, read on this thread or the worker's, kept a
// while, said in the status bar and cleared with Escape.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryRecord.h"
#include "history/SqliteHistory.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"

namespace standin {
namespace {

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

// The lines drawn as "FROM>TO count", those to the receivers, then " | " and the onward hops.
std::string Lines(const TMapWindow& window) {
  if (!window.HeardByShown()) return "none";
  std::string direct;
  std::string onward;
  for (const THeardByLine& line : window.HeardByShown()->Lines) {
    std::string& text = line.Onward ? onward : direct;
    text += (text.empty() ? "" : ", ") + line.From + ">" + line.To + " " + std::to_string(line.Count);
  }
  return direct + " | " + onward;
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

  panelChoice(tarvik::TNetworkWindow::Week);
  EXPECT_EQ(window.HeardByText(), "Heard by TV1MOB-9: no history");
  EXPECT_EQ(Lines(window), "none");

  // Read here, the window waiting: no database to open a store of its own on.
  window.SetHistory(&store);
  panelChoice(tarvik::TNetworkWindow::Week);
  EXPECT_EQ(window.HeardByText(), "Heard by: TV1MOB-9 was heard directly by 2 receivers in the last 7 days");
  EXPECT_EQ(Lines(window),
            "TV1MOB-9>TV2DGA 10, TV1MOB-9>TV3DGB 10 | TV2DGA>TV4IGT 3, TV2DGA>TV9ME 10, "
            "TV3DGB>TV4IGT 10");
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(Lines(window), "none");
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
  EXPECT_EQ(Lines(window), "TV1MOB-9>TV2DGA 7, TV1MOB-9>TV3DGB 7 | TV2DGA>TV4IGT 1, TV2DGA>TV9ME 7, TV3DGB>TV4IGT 7");
  EXPECT_EQ(window.HeardByWindow(), tarvik::TNetworkWindow::Hour);
  EXPECT_TRUE(button->menu()->actions().at(static_cast<int>(tarvik::TNetworkWindow::Hour))->isChecked());

  // Kept a while: another window, or another station, is drawn at once.
  panelChoice(tarvik::TNetworkWindow::Day);
  EXPECT_FALSE(window.HeardByComputing());
  EXPECT_EQ(Lines(window),
            "TV1MOB-9>TV2DGA 10, TV1MOB-9>TV3DGB 10 | TV2DGA>TV4IGT 3, TV2DGA>TV9ME 10, "
            "TV3DGB>TV4IGT 10");
  window.ShowHeardBy("TV4IGT", tarvik::TNetworkWindow::Day);
  EXPECT_FALSE(window.HeardByComputing());
  EXPECT_EQ(window.HeardByText(), "Heard by: TV4IGT was heard by nobody directly in the last day");
}

}  // namespace
}  // namespace standin
