// SPDX-License-Identifier: GPL-3.0-or-later
// Find a station: a line over the map that completes over the calls and
// object names heard, and hands on the one chosen with Enter.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <string_view>
#include <vector>

#include "standin/map/HeardStation.h"

namespace standin {

class TFindBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TFindBox(QWidget* parent);

  // Shows the box empty, completing over `names`, with the focus in it.
  void Open(const QStringList& names);
  // Enter with a name typed or picked; the box closes first.
  std::function<void(const QString& name)> OnChosen;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The index in `heard` of the station named `name` (any case, blanks around
// it ignored) that has a place to show; heard.size() when there is none.
std::size_t FindHeard(const THeardStations& heard, std::string_view name);

// The names of the heard stations that have a place, sorted, for completion.
QStringList PlacedNames(const THeardStations& heard);

}  // namespace standin
