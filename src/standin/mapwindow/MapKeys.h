// SPDX-License-Identifier: GPL-3.0-or-later
// The map's keys: arrows pan, + and - (or Page Up and Page Down) zoom about
// the middle, N and P step through the stations in view, so that the map
// needs no mouse. One table says which key does what; the window's key
// handler and the keyboard help both read it.
#pragma once

#include <QList>
#include <QString>
#include <Qt>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "standin/map/MapProjection.h"

namespace standin {

enum class TMapKey { None, PanWest, PanEast, PanNorth, PanSouth, ZoomIn, ZoomOut, NextStation, PreviousStation };

// What `key` pressed with `modifiers` does on the map; None for a key of no meaning there.
TMapKey MapKeyOf(int key, Qt::KeyboardModifiers modifiers);

// The view after a pan or zoom key; other keys leave it as it is and give false.
bool MoveView(TMercatorView& view, TMapKey key);

// A station the keys can step to: its place in the heard list and its name.
struct TSteppable {
  std::size_t Index = 0;
  std::string_view Name;
};

// The station one step after `current` (or before it, !forward) among
// `shown`, in the order of their names, going round at the ends; from none,
// or from a station no longer shown, the first (or the last). None when
// nothing is shown.
std::optional<std::size_t> StepStation(std::vector<TSteppable> shown, std::optional<std::size_t> current, bool forward);

// For the keyboard help: each action of the map's keys, its keys as the
// desktop writes them ("Left, Right") and what it does.
struct TKeyHelp {
  QString Keys;
  QString What;
};
QList<TKeyHelp> MapKeyHelp();
// The keys of `action`, as the desktop writes them ("+, =, PgUp").
QString MapKeysOf(TMapKey action);

}  // namespace standin
