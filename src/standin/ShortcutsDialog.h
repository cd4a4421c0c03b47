// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Keyboard Shortcuts: every entry of the host window's menus with the
// keys that reach it, and the map's own keys. The list is read from the
// actions and the map's key table each time it opens, so it cannot go stale.
#pragma once

#include <QAction>
#include <QDialog>
#include <QList>
#include <QMenuBar>
#include <QString>
#include <QWidget>

namespace standin {

// One line of the list: where the entry is ("Map", "View > Show"), what it
// does and its keys: its shortcut, else the Alt path of its accelerators
// ("Alt+V, W").
struct TShortcutRow {
  QString Where;
  QString What;
  QString Keys;
};

// The rows of every entry on `bar`'s menus and their submenus, in menu order.
QList<TShortcutRow> MenuShortcutRows(const QMenuBar& bar);

// The menus' rows, then the map's keys.
class TShortcutsDialog : public QDialog {
  Q_OBJECT
 public:
  TShortcutsDialog(const QList<TShortcutRow>& rows, QWidget* parent = nullptr);
};

// The Help menu's "Keyboard Shortcuts" entry on `window` (its menu bar is the
// one listed), which opens the dialog.
QAction* AddShortcutsEntry(QWidget& window);

}  // namespace standin
