// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/FindBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>
#include <QToolButton>

#include "text/Text.h"

namespace standin {

TFindBox::TFindBox(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("edFind"));
  setPlaceholderText(tr("Find a station or object (Enter, Esc)"));
  setAccessibleName(tr("Find station"));
  setClearButtonEnabled(true);
  // The clear button inside the box is a button of its own to a screen reader.
  for (QToolButton* clear : findChildren<QToolButton*>()) clear->setAccessibleName(tr("Clear"));
  auto* completer = new QCompleter(this);
  completer->setModel(new QStringListModel(completer));
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  setCompleter(completer);
  hide();
}

void TFindBox::Open(const QStringList& names) {
  static_cast<QStringListModel*>(completer()->model())->setStringList(names);
  clear();
  show();
  raise();
  setFocus(Qt::ShortcutFocusReason);
}

void TFindBox::keyPressEvent(QKeyEvent* event) {
  // The completer's list takes the keys while it is open; a key that reaches
  // here is the box's own.
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const QString name = text().trimmed();
    hide();
    if (!name.isEmpty() && OnChosen) OnChosen(name);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TFindBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Picking from the completer's list moves the focus there for a moment.
  if (!completer()->popup()->isVisible()) hide();
}

std::size_t FindHeard(const THeardStations& heard, std::string_view name) {
  const std::string wanted = text::Upper(text::Trim(name));
  for (std::size_t i = 0; i < heard.size(); ++i)
    if (heard[i].HasPosition && text::Upper(heard[i].Callsign()) == wanted) return i;
  return heard.size();
}

QStringList PlacedNames(const THeardStations& heard) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(heard.size()));
  for (const THeardStation& station : heard)
    if (station.HasPosition)
      names.append(QString::fromLatin1(station.Callsign().data(), static_cast<qsizetype>(station.Callsign().size())));
  names.sort(Qt::CaseInsensitive);
  return names;
}

}  // namespace standin
