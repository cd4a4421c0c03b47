// SPDX-License-Identifier: GPL-3.0-or-later
// Walks a window's accessibility tree, as a screen reader does, and lists the
// controls a user can operate that would be read out without a name.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QAccessibleInterface>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <set>

namespace tarvik::test {

inline bool Operable(QAccessible::Role role) {
  static const std::set<QAccessible::Role> kRoles{
      QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,   QAccessible::ComboBox,
      QAccessible::SpinBox,    QAccessible::EditableText, QAccessible::List,          QAccessible::Table,
      QAccessible::Tree,       QAccessible::Slider,       QAccessible::PageTab,       QAccessible::ButtonMenu,
      QAccessible::Dial,       QAccessible::ButtonDropDown};
  return kRoles.contains(role);
}

// "QPushButton btnDraw" for each operable control under `window` (the window
// itself included) whose name is empty.
inline QStringList UnnamedControls(QWidget& window) {
  QStringList unnamed;
  const auto walk = [&unnamed](const auto& self, QAccessibleInterface* node, int depth) -> void {
    if (!node || depth > 64) return;
    if ((Operable(node->role()) || depth == 0) && node->text(QAccessible::Name).trimmed().isEmpty()) {
      QObject* object = node->object();
      unnamed << (object ? QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') +
                               object->objectName()
                         : QStringLiteral("role %1").arg(node->role()));
    }
    // A combo box's list and edit are read as the box itself.
    if (node->role() == QAccessible::ComboBox) return;
    for (int i = 0; i < node->childCount(); ++i) self(self, node->child(i), depth + 1);
  };
  walk(walk, QAccessible::queryAccessibleInterface(&window), 0);
  return unnamed;
}

// "Menu/Entry" for each entry of the window's menus (submenus too) that the
// keyboard cannot reach: neither a shortcut nor an "&" accelerator. Disabled
// entries (a line that only tells something) are left out.
inline QStringList UnreachableEntries(QWidget& window) {
  QStringList unreachable;
  const auto walk = [&unreachable](const auto& self, const QString& path, const QList<QAction*>& actions) -> void {
    for (QAction* action : actions) {
      if (action->isSeparator() || !action->isEnabled()) continue;
      const QString text = action->text();
      if (action->shortcut().isEmpty() && !text.contains(QRegularExpression(QStringLiteral("&[^&]"))))
        unreachable << path + text;
      if (action->menu()) self(self, path + text + QLatin1Char('/'), action->menu()->actions());
    }
  };
  for (QMenuBar* bar : window.findChildren<QMenuBar*>()) walk(walk, QString(), bar->actions());
  return unreachable;
}

}  // namespace tarvik::test
