// SPDX-License-Identifier: GPL-3.0-or-later
// What a window shows that no translator saw, and the controls too small for their text, page by page. A text
// without letters is no language; `notLanguage` lists the few names that are.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <utility>
#include <vector>

#include "i18n/PseudoTranslator.h"
#include "tests/support/QtPrinters.h"

namespace tarvik::test {

// The texts found, and "clipped NAME: TEXT" for each control without room.
inline QStringList WalkTexts(QWidget& window, const QStringList& notLanguage) {
  QSet<QString> found;
  const auto text = [&](const QString& s) {
    if (s.contains(QRegularExpression(QStringLiteral("\\p{L}"))) && !notLanguage.contains(s) && !i18n::IsPseudoText(s))
      found.insert(s);
  };
  const auto check = [&](QWidget* w) {
    text(w->toolTip());
    QSize need;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      text(label->text());
      need = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->minimumSizeHint();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text(button->text());
      need = button->sizeHint();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      text(group->title());
      need = group->minimumSizeHint();
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) text(tabs->tabText(i));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < combo->count(); ++i) text(combo->itemText(i));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
      text(memo->toPlainText());
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      for (int c = 0; c < view->model()->columnCount(); ++c)
        text(view->model()->headerData(c, Qt::Horizontal).toString());
    }
    if (w->isVisibleTo(&window) && !w->inherits("widgets::TElidedLabel") &&
        (need.width() > w->width() || need.height() > w->height()))
      found.insert(QStringLiteral("clipped %1: %2").arg(w->objectName(), w->property("text").toString()));
  };
  for (QAction* action : window.findChildren<QAction*>()) text(action->text());
  std::vector<std::pair<QTabWidget*, int>> pages = {{nullptr, 0}};  // as it is, then each page of each tab control
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) pages.emplace_back(tabs, i);
  for (const auto& [tabs, index] : pages) {
    if (tabs != nullptr) tabs->setCurrentIndex(index);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : window.findChildren<QWidget*>()) check(w);
  }
  return found.values();
}

}  // namespace tarvik::test
