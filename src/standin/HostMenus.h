// SPDX-License-Identifier: GPL-3.0-or-later
// The host's menus on its window's menu bar (the Feed menu itself is in
// feeds/FeedMenu.h): Map, View and Help.
#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <functional>

#include "standin/base/WeatherUnits.h"

namespace standin {

// The menu titled `title` on `window`'s menu bar, added at the end when it has none.
QMenu* HostMenu(QWidget& window, const QString& title);

// The Map menu's "Online tiles" entry, checked while tiles are on; `onToggle`
// hears the user's choice. With a `problem` the entry is off and says why.
QAction* AddTilesEntry(QWidget& window, const QString& problem, bool on, std::function<void(bool on)> onToggle);

// The Feed menu's "Settings..." entry, which opens the settings dialog.
QAction* AddSettingsEntry(QWidget& window, std::function<void()> onOpen);

// The View menu's weather entries: labels on or off, °C or °F, km/h or mph;
// `onChange` hears every choice with all three.
void AddWeatherEntries(QWidget& window, const TWeatherUnits& units, std::function<void(const TWeatherUnits&)> onChange);

// The Help menu with its "About" entry.
QAction* AddHelpMenu(QWidget& window);

}  // namespace standin
