// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/ShortcutsDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "standin/HostMenus.h"
#include "standin/mapwindow/MapKeys.h"

namespace standin {

namespace {

// The dialog's starting size in pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 520;

// The entry's text as read: no "&" marks, no key hint after a tab.
QString Plain(const QString& text) {
  // Keeps the text before the first tab and replaces each "&x" with x, so "Save &As" reads "Save
  // As".
  QString plain = text.section(QLatin1Char('\t'), 0, 0);
  plain.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
  return plain;
}

// The letter after a single "&", upper case; empty when there is none.
QString Accelerator(const QString& text) {
  // Takes the first '&' followed by a character other than '&': "Save &As" gives "A".
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("&([^&])")).match(text);
  return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

// Walks a menu in order, recursing into submenus, and skips separators and hidden entries. `reach`
// extends the parent's path with ", " and this entry's letter; an entry without a letter gets an
// empty one. An entry's keys are its shortcut, else the text after its tab, else `reach`. Example:
// "Alt+V", then "&Show", then "&Wide" gives "Alt+V, S, W".
void AddRows(QList<TShortcutRow>& rows, const QString& where, const QString& path, const QMenu& menu) {
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString accelerator = Accelerator(action->text());
    const QString reach = accelerator.isEmpty() ? QString() : path + QStringLiteral(", ") + accelerator;
    if (action->menu()) {
      AddRows(rows, where + QStringLiteral(" > ") + Plain(action->text()), reach, *action->menu());
      continue;
    }
    QString keys = action->shortcut().toString(QKeySequence::NativeText);
    if (keys.isEmpty()) keys = action->text().section(QLatin1Char('\t'), 1);  // a key the window handles itself
    if (keys.isEmpty()) keys = reach;
    rows.push_back({where, Plain(action->text()), keys});
  }
}

}  // namespace

// Each top-level menu starts its path with the platform's name for Alt plus its letter, such as
// "Alt+V". Actions without a menu are left out.
QList<TShortcutRow> MenuShortcutRows(const QMenuBar& bar) {
  QList<TShortcutRow> rows;
  for (const QAction* action : bar.actions()) {
    if (!action->menu()) continue;
    const QString accelerator = Accelerator(action->text());
    const QString path =
        accelerator.isEmpty() ? QString() : QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + accelerator;
    AddRows(rows, Plain(action->text()), path, *action->menu());
  }
  return rows;
}

// Builds a read-only three-column table: the given rows first, then one row for each of
// MapKeyHelp's keys. Whole rows are selected. The Close button's rejected signal closes the
// dialog.
TShortcutsDialog::TShortcutsDialog(const QList<TShortcutRow>& rows, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Keyboard Shortcuts"));
  auto* layout = new QVBoxLayout(this);
  auto* table = new QTableWidget(0, 3, this);
  table->setObjectName(QStringLiteral("tblShortcuts"));
  table->setAccessibleName(tr("Keyboard shortcuts"));
  table->setHorizontalHeaderLabels({tr("Where"), tr("Action"), tr("Keys")});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  QList<TShortcutRow> all = rows;
  for (const TKeyHelp& key : MapKeyHelp()) all.push_back({tr("Map (when it has the focus)"), key.What, key.Keys});
  table->setRowCount(static_cast<int>(all.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    const TShortcutRow& shortcut = all[row];
    table->setItem(row, 0, new QTableWidgetItem(shortcut.Where));
    table->setItem(row, 1, new QTableWidgetItem(shortcut.What));
    table->setItem(row, 2, new QTableWidgetItem(shortcut.Keys));
  }
  table->resizeColumnsToContents();
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(kWidth, kHeight);
}

// Returns nullptr and adds nothing unless `window` has both a Help menu from HostMenu and a
// direct-child menu bar. Each trigger rebuilds the rows from that bar and shows the dialog
// modally. The connection's context is `window`, so it ends with the window that the lambda holds
// by reference.
QAction* AddShortcutsEntry(QWidget& window) {
  QMenu* menu = HostMenu(window, QCoreApplication::translate("HostMenus", "&Help"));
  auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!menu || !bar) return nullptr;
  QAction* action = menu->addAction(TShortcutsDialog::tr("&Keyboard Shortcuts"));
  action->setObjectName(QStringLiteral("actShortcuts"));
  // QKeySequence::HelpContents is the platform's standard help key.
  action->setShortcut(QKeySequence::HelpContents);
  QObject::connect(action, &QAction::triggered, &window, [&window, bar] {
    TShortcutsDialog dialog(MenuShortcutRows(*bar), &window);
    dialog.exec();
  });
  return action;
}

}  // namespace standin
