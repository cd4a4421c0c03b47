// SPDX-License-Identifier: GPL-3.0-or-later
// A window as a keyboard and a screen reader meet it.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

namespace tarvik::test {

// "QPushButton btnDraw" for each control one can operate, walked down the
// window's accessibility tree, that a screen reader would read without a name.
inline QStringList UnnamedControls(QWidget& window) {
  static const QList<QAccessible::Role> kOperable{
      QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton,  QAccessible::ComboBox,
      QAccessible::SpinBox,    QAccessible::Slider,   QAccessible::EditableText, QAccessible::List,
      QAccessible::Table,      QAccessible::Tree,     QAccessible::PageTab,      QAccessible::ButtonMenu};
  QStringList unnamed;
  const auto walk = [&unnamed](const auto& self, QAccessibleInterface* node, bool root) -> void {
    if ((root || kOperable.contains(node->role())) && node->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << QStringLiteral("%1 %2").arg(node->object()->metaObject()->className(), node->object()->objectName());
    // A combo box's list and edit are read as the box itself.
    for (int i = 0; node->role() != QAccessible::ComboBox && i < node->childCount(); ++i)
      self(self, node->child(i), false);
  };
  walk(walk, QAccessible::queryAccessibleInterface(&window), true);
  return unnamed;
}

// "&Menu/Entry" for each enabled entry of the window's menus with neither a shortcut nor an "&" accelerator.
inline QStringList UnreachableEntries(QWidget& window) {
  QStringList unreachable;
  const auto walk = [&unreachable](const auto& self, const QString& path, const QList<QAction*>& actions) -> void {
    for (QAction* action : actions) {
      if (action->isEnabled() && !action->isSeparator() && action->shortcut().isEmpty() &&
          QKeySequence::mnemonic(action->text()).isEmpty())
        unreachable << path + action->text();
      if (action->menu()) self(self, path + action->text() + QLatin1Char('/'), action->menu()->actions());
    }
  };
  for (QMenuBar* bar : window.findChildren<QMenuBar*>()) walk(walk, QString(), bar->actions());
  return unreachable;
}

}  // namespace tarvik::test
