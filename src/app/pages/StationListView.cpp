// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/StationListView.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/models/StationListModel.h"
#include "app/pages/PageSupport.h"
#include "stations/StationList.h"

namespace tarvik {

namespace {

// The context is the page's class name, so these texts share translations with the page's own tr()
// calls.
QString Tr(const char* text) { return QCoreApplication::translate("tarvik::TStationListPage", text); }

// Makes a caption label and a value label side by side. The value starts at "0" and is kept at
// least 40 pixels wide.
QLabel* AddCounter(QHBoxLayout* layout, QWidget* page, const QString& caption, const QString& name) {
  layout->addWidget(new QLabel(caption, page));
  auto* value = new QLabel(QStringLiteral("0"), page);
  value->setObjectName(name);
  value->setMinimumWidth(40);
  layout->addWidget(value);
  return value;
}

QAction* AddMenuItem(QTableView* list, const QString& name, const QString& caption, const QKeySequence& shortcut,
                     const QString& hint) {
  // The action is owned by the list. Added to the list's actions, it becomes an item of the pop-up
  // menu set up below.
  auto* action = new QAction(caption, list);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  // The shortcuts belong to the list's pop-up menu: they work while the list has the focus.
  action->setShortcutContext(Qt::WidgetShortcut);
  // An empty hint, as for Locate, leaves the tooltip and status tip unset.
  if (!hint.isEmpty()) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  list->addAction(action);
  return action;
}

}  // namespace

TStationListControls CreateStationListControls(QWidget* page, TStationListModel* model) {
  TStationListControls c;
  // The page may come with an empty column layout of its own.
  auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
  // A page without a layout gets a new column layout.
  if (layout == nullptr) layout = new QVBoxLayout(page);
  // Zero margins let the list and the panel reach the page's edges.
  layout->setContentsMargins(0, 0, 0, 0);

  c.lvStations = new QTableView(page);
  c.lvStations->setObjectName(QStringLiteral("lvStations"));
  c.lvStations->setAccessibleName(QCoreApplication::translate("tarvik::TStationListPage", "Stations"));
  SetHint(c.lvStations, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "List of stations")));
  c.lvStations->setModel(model);
  c.lvStations->setShowGrid(true);
  // Whole rows, one at a time, with no editing. SelectedStationRow relies on this, since it reads
  // selectedRows() and takes the first.
  c.lvStations->setSelectionBehavior(QAbstractItemView::SelectRows);
  c.lvStations->setSelectionMode(QAbstractItemView::SingleSelection);
  c.lvStations->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c.lvStations->setWordWrap(false);
  c.lvStations->setSortingEnabled(false);  // the model keeps the rows in callsign order
  c.lvStations->verticalHeader()->hide();
  // Rows have a fixed height of the font's line height plus 4 pixels, and the user cannot resize
  // them.
  c.lvStations->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  c.lvStations->verticalHeader()->setDefaultSectionSize(c.lvStations->fontMetrics().height() + 4);
  QHeaderView* header = c.lvStations->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  // Columns can be dragged by the user, and the last one takes up any spare width.
  header->setStretchLastSection(true);
  header->setHighlightSections(false);
  for (int col = 0; col < kStationColumnCount; ++col) {
    const int width = StationColumns[static_cast<std::size_t>(col)].Width;
    // A column whose width in StationColumns is zero or less keeps the width Qt gives it.
    if (width > 0) c.lvStations->setColumnWidth(col, width);
  }
  // The list's actions become its right-click menu, in the order they are added.
  c.lvStations->setContextMenuPolicy(Qt::ActionsContextMenu);
  c.miCopy = AddMenuItem(c.lvStations, QStringLiteral("miCopy"),
                         Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Copy")), QKeySequence(Qt::CTRL | Qt::Key_C),
                         Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Copy selected item to the clipboard")));
  c.miLocate =
      AddMenuItem(c.lvStations, QStringLiteral("miLocate"), Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Locate")),
                  QKeySequence(Qt::Key_F3), QString());
  // A separator action sets Remove apart from Copy and Locate.
  auto* separator = new QAction(c.lvStations);
  separator->setSeparator(true);
  c.lvStations->addAction(separator);
  c.miRemove = AddMenuItem(c.lvStations, QStringLiteral("miRemove"),
                           Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Remove")), QKeySequence(Qt::Key_Delete),
                           Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Remove selected item from the list")));
  c.lblHistoryNote = new QLabel(page);
  c.lblHistoryNote->setObjectName(QStringLiteral("lblHistoryNote"));
  c.lblHistoryNote->setContentsMargins(4, 2, 4, 2);
  c.lblHistoryNote->hide();
  // The note is added first, so it sits above the list. The list's stretch factor of 1 gives it
  // all spare height.
  layout->addWidget(c.lblHistoryNote);
  layout->addWidget(c.lvStations, 1);

  auto* panel = new QWidget(page);
  panel->setObjectName(QStringLiteral("pnlStationListBottom"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  c.cbPauseUpdates = new QCheckBox(Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Pause Updates")), panel);
  c.cbPauseUpdates->setObjectName(QStringLiteral("cbPauseUpdates"));
  SetHint(c.cbPauseUpdates, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Pause updating the station list")));
  row->addWidget(c.cbPauseUpdates);
  c.btnClearList = new QPushButton(Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Clear List")), panel);
  c.btnClearList->setObjectName(QStringLiteral("btnClearList"));
  SetHint(c.btnClearList, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Purge the station list")));
  row->addWidget(c.btnClearList);
  c.btnReloadList = new QPushButton(Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Reload List")), panel);
  c.btnReloadList->setObjectName(QStringLiteral("btnReloadList"));
  SetHint(c.btnReloadList, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Clear and load stations from Oxbel")));
  row->addWidget(c.btnReloadList);
  // The stretch pushes the three counters to the right end of the bottom panel.
  row->addStretch(1);
  c.lblStationCount = AddCounter(row, panel, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Count:")),
                                 QStringLiteral("lblStationCount"));
  c.lblExpiredPackets = AddCounter(row, panel, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Expired:")),
                                   QStringLiteral("lblExpiredPackets"));
  c.lblStationsReplaced = AddCounter(row, panel, Tr(QT_TRANSLATE_NOOP("tarvik::TStationListPage", "Updated:")),
                                     QStringLiteral("lblStationsReplaced"));
  // The panel comes last, under the list.
  layout->addWidget(panel);
  return c;
}

TCounterTexts CounterTexts(const TStationCounters& counters) {
  // QString::number writes plain digits, for example 12345 becomes "12345", whatever the locale.
  return {QString::number(counters.Count), QString::number(counters.Expired), QString::number(counters.Replaced)};
}

int SelectedStationRow(const QTableView& view) {
  const QItemSelectionModel* selection = view.selectionModel();
  // A view with no selection model counts as having nothing selected.
  if (selection == nullptr) return -1;
  const QModelIndexList rows = selection->selectedRows();
  if (rows.isEmpty()) return -1;
  // With single selection at most one row is selected. Sorting is off, so the view's row is the
  // model's row.
  return rows.first().row();
}

void SystemClipboardWriter(const QString& text) {
  // When the application has no clipboard, the text is dropped.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace tarvik
