// SPDX-License-Identifier: GPL-3.0-or-later
// The host's windows by keyboard and screen reader: names, menu keys, the keyboard help, alerts, the map's keys.
#include <gtest/gtest.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QTemporaryDir>
#include <QTest>

#include "standin/HostSettingsDialog.h"
#include "standin/ShortcutsDialog.h"
#include "standin/StandInHost.h"
#include "standin/feeds/AprsIsDialog.h"
#include "standin/mapwindow/MapKeys.h"
#include "standin/mapwindow/MapWindow.h"
#include "standin/sending/MessagesWindow.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Child.h"
#include "tests/support/QtPrinters.h"

namespace standin {
namespace {

using namespace tarvik::test;

// The replay file does not exist, so the only lines the host sees are those handed to HandleLine
// below.
TEST(HostAccessibility, ControlsHaveNamesMenusKeysAndScreenReadersHearWhatArrives) {
  QTemporaryDir dir;
  TStandInSettings settings = LoadStandInSettings(dir.filePath("Oxbel32.INI").toStdString());
  settings.MyCall = "TV9OWN";
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  TStandInHost host(settings, dir.path());
  host.ShowWindow();
  host.StartMessaging();
  TMapWindow& map = *host.Window();
  // Opening the messages window makes it a child of the map, so findChild can reach it in the
  // loop.
  Child<QAction>(map, "actMessages")->trigger();
  // The dialogs take the map as their Qt parent, so they are deleted with it. The class name in
  // each failure message identifies the window that has unnamed controls.
  for (QWidget* window : std::initializer_list<QWidget*>{
           &map, new THostSettingsDialog(host.Settings(), &map), new TAprsIsDialog(host.Settings(), &map),
           new TShortcutsDialog({}, &map), map.findChild<TMessagesWindow*>()})
    EXPECT_EQ(UnnamedControls(*window), QStringList()) << window->metaObject()->className();
  EXPECT_EQ(UnreachableEntries(map), QStringList());
  // F3 is assigned before the rows are built, so a match below shows the help reads the actions'
  // current shortcuts rather than a fixed list.
  Child<QAction>(map, "actFind")->setShortcut(QKeySequence(Qt::Key_F3));  // the help follows
  QStringList rows;
  // Rows are flattened to "Where: What Keys". A submenu's Where joins the menu names with " > ",
  // and its keys are the Alt mnemonic sequence.
  for (const TShortcutRow& row : MenuShortcutRows(*map.MenuBar())) rows << row.Where + ": " + row.What + " " + row.Keys;
  for (const char* row : {"Map: Find station... F3", "Map: Next station N", "Map > Heard by: 1 day Alt+M, H, D"})
    EXPECT_TRUE(rows.contains(row)) << row;
  // Qt raises nothing while no screen reader listens: the platform's switch says one does.
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  // Switched off again at the end so that later tests run with no listener.
  platform->setActive(true);
  // Static because installUpdateHandler takes a plain function pointer, so the lambda must not
  // capture anything.
  static QStringList alerts;
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    // Only Alert events are kept, recorded by the announced object's accessibleDescription.
    if (event->type() == QAccessible::Alert) alerts << event->object()->property("accessibleDescription").toString();
  });
  // A substring match against any collected alert, because other alerts may arrive alongside the
  // expected one.
  const auto said = [](const QString& text) { return !alerts.filter(text).isEmpty(); };
  // The lost-feed alert is checked right away with no wait, so it must be raised while the signal
  // is handled.
  emit host.Feed().Lost(QStringLiteral("connection refused"));
  EXPECT_EQ(alerts, QStringList{"Replay lost: connection refused"});
  // The message is addressed to the host's own callsign TV9OWN. Its alert is awaited for up to 5 s
  // instead of being expected at once.
  host.HandleLine("TV1ABC>APRS::TV9OWN   :hello{1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return said("Message from TV1ABC: hello"); }, 5000));
  host.HandleLine("TV2AAA>APRS:!4903.50N/07201.75W-");
  map.GoToStation("TV2AAA");
  // Earlier alerts are cleared so that only the N key's announcement is compared.
  alerts.clear();
  QTest::keyClick(&map, Qt::Key_N);  // the one station in view: the panel stays on it, and says so
  EXPECT_EQ(alerts, QStringList{"TV2AAA"});
  QAccessible::installUpdateHandler(nullptr);
  platform->setActive(false);
}

// Each row gives a key with modifiers, the action expected for it, and the view's expected change.
TEST(MapKeys, EachKeyMovesTheViewByItsShareOrStepsTheStationsInTheOrderOfTheirNames) {
  // clang-format off
  struct Row { int key; Qt::KeyboardModifiers modifiers; TMapKey action; double across, down, zoom; };
  // The centre's move in window widths and heights; the scale's factor.
  const Row rows[] = {
      {Qt::Key_Left, {}, TMapKey::PanWest, -0.25, 0, 1},              {Qt::Key_Right, {}, TMapKey::PanEast, 0.25, 0, 1},
      {Qt::Key_Up, {}, TMapKey::PanNorth, 0, -0.25, 1},               {Qt::Key_Down, {}, TMapKey::PanSouth, 0, 0.25, 1},
      {Qt::Key_Plus, Qt::ShiftModifier, TMapKey::ZoomIn, 0, 0, 2},    {Qt::Key_Plus, Qt::KeypadModifier, TMapKey::ZoomIn, 0, 0, 2},
      {Qt::Key_Equal, Qt::ControlModifier, TMapKey::ZoomIn, 0, 0, 2}, {Qt::Key_PageUp, {}, TMapKey::ZoomIn, 0, 0, 2},
      {Qt::Key_Minus, {}, TMapKey::ZoomOut, 0, 0, 0.5},               {Qt::Key_PageDown, {}, TMapKey::ZoomOut, 0, 0, 0.5},
      {Qt::Key_N, Qt::ShiftModifier, TMapKey::NextStation, 0, 0, 1},  {Qt::Key_P, {}, TMapKey::PreviousStation, 0, 0, 1},
      {Qt::Key_Left, Qt::ControlModifier, TMapKey::None, 0, 0, 1},    {Qt::Key_N, Qt::AltModifier, TMapKey::None, 0, 0, 1}};
  // clang-format on
  for (const Row& row : rows) {
    // The key is printed in hex, with the modifiers as an int, so a failing row can be identified.
    SCOPED_TRACE(testing::Message() << std::hex << row.key << " " << row.modifiers.toInt());
    // Every row starts from the same freshly fitted view, so moves do not pile up.
    TMercatorView view = TMercatorView::Fitting({-4500, 3000, 120, -90}, 800, {120, 1400});
    const TMercatorView before = view;
    EXPECT_EQ(MapKeyOf(row.key, row.modifiers), row.action);
    // MoveView reports whether it changed the view, so rows mapped to None must return false.
    EXPECT_EQ(MoveView(view, row.action), row.across != 0 || row.down != 0 || row.zoom != 1);
    // The change in the centre is scaled by WorldPixels over PixelWidth, which expresses it in
    // window widths; the next check does the same in heights.
    EXPECT_NEAR((view.Centre().X - before.Centre().X) * view.WorldPixels() / view.PixelWidth(), row.across, 1e-9);
    EXPECT_NEAR((view.Centre().Y - before.Centre().Y) * view.WorldPixels() / view.PixelHeight(), row.down, 1e-9);
    EXPECT_NEAR(view.WorldPixels() / before.WorldPixels(), row.zoom, 1e-12);
  }
  // The step order is by name, with equal names kept in list order: 3 (TV1AAA), 7 and 4 (both
  // TV1BBB), then 9 (WX2). A start that is absent or not shown goes to the first entry forward and
  // the last backward.
  const std::vector<TSteppable> shown{{7, "TV1BBB"}, {3, "TV1AAA"}, {9, "WX2"}, {4, "TV1BBB"}};
  // From (99: none; 5: no longer shown), on or back, to; round at the ends.
  // clang-format off
  const std::tuple<std::size_t, bool, std::size_t> steps[] = {{99, true, 3}, {99, false, 9}, {3, true, 7}, {7, true, 4},
                                                              {4, true, 9}, {9, true, 3}, {3, false, 9}, {4, false, 7}, {5, true, 3}};
  // clang-format on
  for (const auto& [from, on, to] : steps)
    EXPECT_EQ(StepStation(shown, from == 99 ? std::nullopt : std::optional(from), on), to) << from << on;
  // An empty list gives no station, whatever the start.
  EXPECT_EQ(StepStation({}, 3, true), std::nullopt);
}

}  // namespace
}  // namespace standin
