// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host's own small window: which feed runs and how many stations it heard.
#pragma once

#include <QAction>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "standin/base/WeatherUnits.h"

namespace standin {

class TStandInWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TStandInWindow(QWidget* parent = nullptr);

  void ShowState(const QString& feedState, int heardCount);
  QString FeedText() const { return lblFeed->text(); }
  QString HeardText() const { return lblHeard->text(); }
  void ShowTilesState(const QString& state) { lblTiles->setText(state); }
  QString TilesText() const { return lblTiles->text(); }

  // The Map menu's "Online tiles" entry, checked while tiles are on; `onToggle`
  // hears the user's choice. With a `problem` the entry is off and says why.
  QAction* AddTilesEntry(const QString& problem, bool on, std::function<void(bool on)> onToggle);

  // The Feed menu's "Settings..." entry, which opens the settings dialog.
  QAction* AddSettingsEntry(std::function<void()> onOpen);
  // The View menu's weather entries: labels on or off, °C or °F, km/h or mph;
  // `onChange` hears every choice with all three.
  void AddWeatherEntries(const TWeatherUnits& units, std::function<void(const TWeatherUnits&)> onChange);

  // The user closed the window: the host is closing.
  std::function<void()> OnClose;

  // The menu of the menu bar titled `title`, made when missing.
  QMenu* Menu(const QString& title);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* lblFeed;
  QLabel* lblHeard;
  QLabel* lblTiles;
};

}  // namespace standin
