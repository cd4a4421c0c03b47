// SPDX-License-Identifier: GPL-3.0-or-later
// What a window shows that no translator saw, and the labels and buttons too
// small for their text, under the pseudo-translation: each page of each tab
// control in turn is shown and laid out. A text without letters (a count, a
// unit sign) is no language; `notLanguage` lists the few that are names.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

#include "i18n/PseudoTranslator.h"

namespace tarvik::test {

struct TTextFindings {
  QSet<QString> Untranslated;
  QSet<QString> Clipped;  // "object name: text"
};

inline void CheckTexts(QWidget& window, const QStringList& notLanguage, TTextFindings& found) {
  static const QRegularExpression letter(QStringLiteral("\\p{L}"));
  const auto text = [&](const QString& shown) {
    if (shown.contains(letter) && !notLanguage.contains(shown) && !i18n::IsPseudoText(shown))
      found.Untranslated.insert(shown);
  };
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* w : window.findChildren<QWidget*>()) {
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
    const bool shown = w->isVisibleTo(&window) && !w->inherits("widgets::TElidedLabel");
    if (shown && (need.width() > w->width() || need.height() > w->height()))
      found.Clipped.insert(
          w->objectName() + QStringLiteral(": ") +
          (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : w->property("text").toString()));
  }
  for (QAction* action : window.findChildren<QAction*>()) text(action->text());
}

inline TTextFindings WalkTexts(QWidget& window, const QStringList& notLanguage) {
  TTextFindings found;
  CheckTexts(window, notLanguage, found);
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      CheckTexts(window, notLanguage, found);
    }
  }
  return found;
}

}  // namespace tarvik::test
