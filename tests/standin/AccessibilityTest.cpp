// SPDX-License-Identifier: GPL-3.0-or-later
// The host's windows by keyboard and screen reader: named controls, menus
// reachable by keys, the keyboard help, and alerts for what arrives.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "standin/HostSettingsDialog.h"
#include "standin/ShortcutsDialog.h"
#include "standin/StandInHost.h"
#include "standin/feeds/AprsIsDialog.h"
#include "standin/mapwindow/MapWindow.h"
#include "standin/sending/MessagesWindow.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Child.h"
#include "tests/support/QtPrinters.h"

namespace standin {
namespace {

using tarvik::test::Child;
using tarvik::test::UnnamedControls;
using tarvik::test::UnreachableEntries;

std::shared_ptr<TStandInHost> ShownHost(const QTemporaryDir& dir, const std::string& feed) {
  TStandInSettings settings = LoadStandInSettings(dir.filePath("Oxbel32.INI").toStdString());
  settings.MyCall = "TV9OWN";
  settings.Feed = feed;
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->ShowWindow();
  host->StartMessaging();
  return host;
}

TEST(HostAccessibility, EveryControlIsNamedAndEveryMenuEntryReachableByKeys) {
  QTemporaryDir dir;
  auto host = ShownHost(dir, "file:" + dir.filePath("none.txt").toStdString());
  TMapWindow& map = *host->Window();
  Child<QAction>(map, "actMessages")->trigger();
  THostSettingsDialog settings(host->Settings());
  TAprsIsDialog aprsIs(host->Settings());
  TShortcutsDialog shortcuts(MenuShortcutRows(*map.MenuBar()));
  for (QWidget* window : std::vector<QWidget*>{&map, &settings, &aprsIs, &shortcuts, map.findChild<TMessagesWindow*>()})
    EXPECT_EQ(UnnamedControls(*window), QStringList()) << window->metaObject()->className();
  EXPECT_EQ(UnreachableEntries(map), QStringList());
}

TEST(HostAccessibility, TheKeyboardHelpListsEachEntryWithTheKeysItHasNow) {
  QTemporaryDir dir;
  auto host = ShownHost(dir, "file:" + dir.filePath("none.txt").toStdString());
  TMapWindow& map = *host->Window();
  const auto keysOf = [&map](const QString& where, const QString& what) {
    for (const TShortcutRow& row : MenuShortcutRows(*map.MenuBar()))
      if (row.Where == where && row.What == what) return row.Keys;
    return QStringLiteral("not listed");
  };
  EXPECT_EQ(keysOf("Map", "Find station..."), "Ctrl+F");
  EXPECT_EQ(keysOf("Map", "Clear heard by"), "Esc");  // the window's own key, told in the entry
  EXPECT_EQ(keysOf("Help", "Keyboard Shortcuts"), "Alt+H, K");
  EXPECT_EQ(keysOf("Map > Heard by", "1 day"), "Alt+M, H, D");
  Child<QAction>(map, "actFind")->setShortcut(QKeySequence(Qt::Key_F3));
  EXPECT_EQ(keysOf("Map", "Find station..."), "F3");
}

std::vector<std::pair<QAccessible::Event, QString>>& Heard() {
  static std::vector<std::pair<QAccessible::Event, QString>> heard;
  return heard;
}

TEST(HostAccessibility, ScreenReadersHearWhatArrivesAndTheStationsTheKeysStepTo) {
  QTemporaryDir dir;
  QTcpServer closed;  // a port that refuses: the feed is lost at once
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  auto host = ShownHost(dir, "kiss:127.0.0.1:" + std::to_string(port));
  TMapWindow& map = *host->Window();
  Heard().clear();
  // Qt raises nothing while no screen reader listens: the platform's switch says one does.
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  ASSERT_NE(platform, nullptr);
  platform->setActive(true);
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::Alert)
      Heard().emplace_back(event->type(), event->object()->property("accessibleDescription").toString());
  });
  const auto said = [](const QString& start) {
    return std::any_of(Heard().begin(), Heard().end(), [&](const auto& e) { return e.second.startsWith(start); });
  };
  host->StartFeed();
  EXPECT_TRUE(QTest::qWaitFor([&] { return said("TNC lost: "); }, 5000));
  host->HandleLine("TV1ABC>APRS::TV9OWN   :hello{1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return said("Message from TV1ABC: hello"); }, 5000));
  host->HandleLine("TV2AAA>APRS:!4903.50N/07201.75W-");
  map.GoToStation("TV2AAA");
  Heard().clear();
  QTest::keyClick(&map, Qt::Key_N);  // the one station in view: the panel stays on it, and says so
  EXPECT_TRUE(said("TV2AAA"));
  map.FitArea({0, 600, 60, -60}, 400, 400);  // the Gulf of Guinea: no station
  QTest::keyClick(&map, Qt::Key_P);
  EXPECT_TRUE(said("No station in view"));
  QAccessible::installUpdateHandler(nullptr);
  platform->setActive(false);
}

}  // namespace
}  // namespace standin
