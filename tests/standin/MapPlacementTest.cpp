// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "settings/PrivateProfile.h"
#include "standin/MapPlacement.h"
#include "standin/StandInHost.h"
#include "standin/mapwindow/MapWindow.h"
#include "tests/settings/TempFolder.h"

using namespace standin;

namespace {

// Five comma-separated fields are required, with spaces around them allowed and negative positions
// accepted. Four fields, a zero width or a word instead of a number are each refused.
TEST(MapPlacement, ReadsWhatItWritesAndRefusesTheRest) {
  const struct {
    const char* Text;
    std::optional<TMapPlacement> Expected;
  } cases[] = {
      {"10,20,700,500,0", TMapPlacement{QRect(10, 20, 700, 500), false}},
      {" -1366 , 5, 640, 480 , 1", TMapPlacement{QRect(-1366, 5, 640, 480), true}},
      {"10,20,700,500", std::nullopt},
      {"10,20,0,500,0", std::nullopt},
      {"10,20,wide,500,0", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseMapPlacement(c.Text), c.Expected) << c.Text;
    // Every accepted case must survive being formatted and parsed again; refused cases compare
    // nullopt with nullopt.
    EXPECT_EQ(c.Expected ? ParseMapPlacement(FormatMapPlacement(*c.Expected)) : std::nullopt, c.Expected);
  }
}

// With a stored x of 1300, 1366−1300 = 66 pixels show, and the window moves to the primary
// screen's corner with its size kept. At 1200, 166 pixels show and it stays where it is.
TEST(MapPlacement, APlacementNoScreenShowsMovesOntoThePrimary) {
  const QRect primary(0, 0, 1366, 728);
  const QRect right(1366, 0, 1920, 1050);
  const struct {
    QRect Stored;
    QList<QRect> Screens;
    QRect Expected;
  } cases[] = {
      {QRect(100, 50, 700, 600), {primary}, QRect(100, 50, 700, 600)},
      {QRect(1300, 50, 700, 600), {primary}, QRect(0, 0, 700, 600)},      // 66 px left: too little to grab
      {QRect(1200, 50, 700, 600), {primary}, QRect(1200, 50, 700, 600)},  // its title bar still shows
      {QRect(1500, 100, 1800, 900), {primary}, QRect(0, 0, 1366, 728)},   // the monitor it sat on is gone
      {QRect(1500, 100, 1800, 900), {primary, right}, QRect(1500, 100, 1800, 900)},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepOnScreens(c.Stored, c.Screens, primary), c.Expected) << c.Stored.x();
}

// A 1366x768 screen and a frame of a 21-pixel title bar and 1-pixel borders:
// the whole frame comes inside the screen, the borders kept round the window.
TEST(MapPlacement, TheWholeFrameComesInsideTheScreen) {
  const QRect screen(0, 0, 1366, 768);
  const QMargins borders(1, 21, 1, 1);
  const struct {
    const char* What;
    QRect Window, Expected;
  } cases[] = {
      {"foot 12 pixels below the screen", QRect(4, 49, 900, 730), QRect(4, 37, 900, 730)},
      {"taller than the screen", QRect(4, 32, 900, 800), QRect(4, 21, 900, 746)},
      {"past the right edge", QRect(700, 32, 900, 600), QRect(465, 32, 900, 600)},
      {"inside already", QRect(4, 32, 900, 700), QRect(4, 32, 900, 700)},
  };
  for (const auto& c : cases) {
    // The frame is the window grown by the borders, and the window that comes back is positioned
    // so that the whole frame is inside the screen.
    EXPECT_EQ(WindowForFrame(c.Window, c.Window.marginsAdded(borders), screen), c.Expected) << c.What;
  }
}

TEST(MapPlacement, BesideAnOpenWindowOnItsWiderSide) {
  const QRect screen(0, 32, 1366, 728);
  // A client at 359 with width 635 ends at 994. It leaves 372 pixels on the right and 359 on the
  // left, so the map takes the right side, starting 8 pixels after it at 1002 with width 364.
  EXPECT_EQ(BesideClient(screen, QRect(359, 230, 635, 470)), QRect(1002, 32, 364, 728));
  // A client from 400 to 1035 leaves 400 pixels on the left and 331 on the right, so the map goes
  // left with width 400−8 = 392.
  EXPECT_EQ(BesideClient(screen, QRect(400, 230, 635, 470)), QRect(0, 32, 392, 728));
  EXPECT_EQ(BesideClient(screen, QRect(100, 230, 635, 470)), QRect(743, 32, 623, 728));
  // With 300 pixels on the left and 266 on the right, neither side is accepted and nothing is
  // placed.
  EXPECT_EQ(BesideClient(screen, QRect(300, 230, 800, 470)), std::nullopt);
  // The first placement leaves at least kClientWindowRoom pixels to its right on the screen.
  EXPECT_GE(screen.right() - FirstMapPlacement(screen, kClientWindowRoom).right(), kClientWindowRoom);
}

// The host's window is shown before the host is returned, so tests can reach its map window
// straight away.
std::shared_ptr<TStandInHost> HostFrom(const std::string& ini, const QTemporaryDir& folder) {
  auto host = std::make_shared<TStandInHost>(LoadStandInSettings(ini), folder.path());
  host->ShowWindow();
  return host;
}

TEST(MapPlacement, TheViewAndPlacementComeBackAfterARestart) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  TMapRect left;
  QRect placed;
  {
    auto host = HostFrom(ini, folder);
    TMapWindow& window = *host->MapWindow();
    window.setGeometry(40, 60, 500, 400);
    // The keys are sent only after the map has taken on its 400-pixel height, so the view they
    // change is the laid-out one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.View().PixelHeight() == 400; }));
    // Zooming in and then panning left moves the view away from its starting area, so what is
    // restored can be told apart from a default.
    QTest::keyClick(&window, Qt::Key_Plus);
    QTest::keyClick(&window, Qt::Key_Left);
    left = window.VisibleArea();
    placed = window.normalGeometry();
  }
  auto host = HostFrom(ini, folder);
  EXPECT_EQ(host->MapWindow()->normalGeometry(), placed);
  const TMapRect back = host->Map()->Bounds();
  for (const auto& [got, want] :
       {std::pair{back.Left, left.Left}, {back.Top, left.Top}, {back.Width, left.Width}, {back.Height, left.Height}})
    EXPECT_NEAR(got, want, 0.01);
}

// At exit the placement, view, filter and units go to the file in one write; one
// that cannot be made (at the size limit) is told once, as tarvik.INI's is, the file left whole.
TEST(MapPlacement, TheExitSaveHoldsEveryPartOfTheViewOrIsToldOf) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  TMapFilter filter;
  filter.Internet = false;
  filter.MaxAgeMinutes = 30;
  const TWeatherUnits units{true, true, true};
  auto host = HostFrom(ini, folder);
  host->SetMapFilter(filter);
  host->SetWeatherUnits(units);
  // The file is reduced to an empty [Host] section just before Close. Everything read back
  // therefore comes from the exit save alone.
  WriteBytes(ini, "[Host]\n");
  host->Close();
  const TStandInSettings back = LoadStandInSettings(ini);
  EXPECT_EQ(back.MapWindow, FormatMapPlacement({host->MapWindow()->normalGeometry(), false}));
  EXPECT_NEAR(back.Map.Left, host->MapWindow()->VisibleArea().Left, 0.01);
  EXPECT_EQ(back.Show, filter);
  EXPECT_EQ(back.Weather, units);
  // Seven bytes of "[Host]\n" plus kMaxProfileFileSize−7 newlines make a file exactly at the size
  // limit.
  const std::string atLimit = "[Host]\n" + std::string(settings::kMaxProfileFileSize - 7, '\n');
  WriteBytes(ini, atLimit);
  testing::internal::CaptureStderr();
  host->Close();
  host.reset();
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string line = "tarvik: Unable to write to " + ini + ": ";
  EXPECT_NE(told.find(line), std::string::npos) << told;
  // The first and last positions of the message are the same only if it appears exactly once.
  EXPECT_EQ(told.find(line), told.rfind(line)) << told;
  EXPECT_TRUE(ReadBytes(ini) == atLimit);
}

TEST(MapPlacement, AStoredPlacementOffEveryScreenComesBackOnIt) {
  QTemporaryDir folder;
  const std::string ini = folder.filePath("Oxbel32.INI").toStdString();
  // The stored placement puts the window at 5000,4000. It is then moved inside the primary
  // screen's available area, with its 400×300 size kept.
  ASSERT_TRUE(settings::WritePrivateProfileString("Host", "MapWindow", "5000,4000,400,300,0", ini).Ok);
  auto host = HostFrom(ini, folder);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(host->MapWindow()->geometry())) << host->MapWindow()->geometry().x();
  EXPECT_EQ(host->MapWindow()->size(), QSize(400, 300));
}

TEST(MapPlacement, TheMapWindowCarriesTheHostsMenus) {
  QTemporaryDir folder;
  auto host = HostFrom(folder.filePath("Oxbel32.INI").toStdString(), folder);
  QStringList titles;
  // The map window's menu bar carries the same top-level menus as the host, in this order.
  for (const QAction* menu : host->MapWindow()->MenuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&Feed", "&Map", "&View", "&Help"}));
  for (const char* entry : {"actSettings", "actFilterFollowsMap", "actTiles", "actWeatherLabels", "actAbout"})
    EXPECT_NE(host->MapWindow()->findChild<QAction*>(entry), nullptr) << entry;
  EXPECT_TRUE(host->MapWindow()->HeardText().contains("Stations heard"));
}

}  // namespace
