// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "app/models/StationListModel.h"
#include "app/pages/StationListView.h"
#include "stations/StationList.h"

using namespace tarvik;

namespace {

// CounterTexts gives the three label texts as plain decimals: 12345 has no thousands separator,
// and -1 keeps its sign.
TEST(CounterTexts, PlainDecimalsWithoutGrouping) {
  const TCounterTexts texts = CounterTexts({12345, 0, -1});
  EXPECT_EQ(QString("12345"), texts.Count);
  EXPECT_EQ(QString("0"), texts.Expired);
  EXPECT_EQ(QString("-1"), texts.Replaced);
}

// Each row reads refreshing, pageActive, paused, force, then the expected answer. A refresh
// already running, or an inactive page, refuses every time; pause refuses only when force is
// false.
TEST(ShouldRefreshStationList, PauseHoldsBackOnlyUnforcedRefreshes) {
  struct Case {
    bool refreshing, pageActive, paused, force, expected;
  };
  // clang-format off
  const Case cases[] = {
      {false, true, false, false, true},  {false, true, false, true, true},
      {false, true, true, false, false},  {false, true, true, true, true},
      {false, false, false, true, false}, {false, false, true, true, false},
      {true, true, false, true, false},   {true, true, false, false, false},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ShouldRefreshStationList(c.refreshing, c.pageActive, c.paused, c.force))
        << c.refreshing << c.pageActive << c.paused << c.force;
}

// The page is resized to 633 pixels wide and shown before any widget is checked.
TEST(StationListControls, ListViewAndPanelAsDesigned) {
  QWidget page;
  TStationListModel model;
  const TStationListControls c = CreateStationListControls(&page, &model);
  page.resize(633, 300);
  page.show();

  ASSERT_NE(nullptr, c.lvStations);
  EXPECT_EQ(&model, c.lvStations->model());
  EXPECT_TRUE(c.lvStations->showGrid());
  EXPECT_EQ(QAbstractItemView::SelectRows, c.lvStations->selectionBehavior());
  EXPECT_EQ(QAbstractItemView::NoEditTriggers, c.lvStations->editTriggers());
  // Pixel widths for columns 0 to 8 in order. They sum to 495, and the last section also
  // stretches.
  const int widths[] = {70, 75, 35, 65, 50, 50, 40, 60, 50};
  for (int col = 0; col < 9; ++col) EXPECT_EQ(widths[col], c.lvStations->columnWidth(col)) << col;
  EXPECT_TRUE(c.lvStations->horizontalHeader()->stretchLastSection());
  EXPECT_EQ(QString("List of stations"), c.lvStations->toolTip());

  EXPECT_EQ(QString("Pause Updates"), c.cbPauseUpdates->text());
  EXPECT_FALSE(c.cbPauseUpdates->isChecked());
  EXPECT_EQ(QString("Clear List"), c.btnClearList->text());
  EXPECT_EQ(QString("Purge the station list"), c.btnClearList->toolTip());
  EXPECT_EQ(QString("Reload List"), c.btnReloadList->text());
  EXPECT_EQ(QString("Clear and load stations from Oxbel"), c.btnReloadList->toolTip());
  // The three counter labels start at "0" before any station is counted.
  for (QLabel* l : {c.lblStationCount, c.lblExpiredPackets, c.lblStationsReplaced}) EXPECT_EQ(QString("0"), l->text());

  EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_C), c.miCopy->shortcut());
  EXPECT_EQ(QKeySequence(Qt::Key_F3), c.miLocate->shortcut());
  EXPECT_EQ(QKeySequence(Qt::Key_Delete), c.miRemove->shortcut());
  // The view's own action list is its context menu: copy, locate, a separator, then remove, with
  // exactly four entries.
  const QList<QAction*> menu = c.lvStations->actions();
  ASSERT_EQ(4, menu.size());
  EXPECT_EQ(c.miCopy, menu[0]);
  EXPECT_EQ(c.miLocate, menu[1]);
  EXPECT_TRUE(menu[2]->isSeparator());
  EXPECT_EQ(c.miRemove, menu[3]);
}

TEST(SelectedStationRow, WholeRowSelectionGivesTheModelRow) {
  QWidget page;
  TStationListModel model;
  const TStationListControls c = CreateStationListControls(&page, &model);
  // With an empty model nothing is selected, so the answer is -1.
  EXPECT_EQ(-1, SelectedStationRow(*c.lvStations));
  std::vector<TStationRow> rows(3);
  rows[0].Callsign = "C";
  rows[1].Callsign = "A";
  rows[2].Callsign = "B";
  model.SetRows(rows);
  // Selecting view row 2 (callsign "B") gives model row 2, the position in the vector handed to
  // SetRows.
  c.lvStations->selectRow(2);
  EXPECT_EQ(2, SelectedStationRow(*c.lvStations));
  model.SetRows(rows);  // a rebuild drops the selection
  // After the rebuild, with the same rows, nothing is selected again, so the answer is back to -1.
  EXPECT_EQ(-1, SelectedStationRow(*c.lvStations));
}

}  // namespace
