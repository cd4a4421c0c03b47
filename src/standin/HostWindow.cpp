// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/HostWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace standin {

// Stacks the feed, heard and tiles labels top to bottom. The feed line can be selected with the
// mouse so its text can be copied; the tiles label stays empty until ShowTilesState is called.
TStandInWindow::TStandInWindow(QWidget* parent)
    : QWidget(parent), lblFeed(new QLabel(this)), lblHeard(new QLabel(this)), lblTiles(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Oxbel32 (stand-in host)"));
  lblFeed->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblFeed);
  layout->addWidget(lblHeard);
  layout->addWidget(lblTiles);
  ShowState(QStringLiteral("no feed"), 0);
}

void TStandInWindow::ShowState(const QString& feedState, int heardCount) {
  lblFeed->setText(QStringLiteral("Feed: ") + feedState);
  lblHeard->setText(QStringLiteral("Stations heard: %1").arg(heardCount));
}

// Makes the menu bar on the first call and sets it as the layout's menu bar. A menu is matched by
// its exact text, ampersand included, so "&View" and "View" would give two menus; a second call
// with the same title returns the same menu.
QMenu* TStandInWindow::Menu(const QString& title) {
  auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  if (!bar) {
    bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
  }
  for (QAction* action : bar->actions())
    if (action->menu() && action->text() == title) return action->menu();
  return bar->addMenu(title);
}

void TStandInWindow::AddWeatherEntries(const TWeatherUnits& units, std::function<void(const TWeatherUnits&)> onChange) {
  QMenu* menu = Menu(QStringLiteral("&View"));
  const auto entry = [menu](const QString& text, const char* name, bool checked) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
  };
  QAction* show = entry(QStringLiteral("&Weather on labels"), "actWeatherLabels", units.Show);
  menu->addSeparator();
  QAction* celsius = entry(QStringLiteral("Temperature in \u00B0&C"), "actCelsius", !units.Fahrenheit);
  QAction* fahrenheit = entry(QStringLiteral("Temperature in \u00B0&F"), "actFahrenheit", units.Fahrenheit);
  menu->addSeparator();
  QAction* kmh = entry(QStringLiteral("Wind in &km/h"), "actKmh", !units.Mph);
  QAction* mph = entry(QStringLiteral("Wind in &mph"), "actMph", units.Mph);
  // Each unit pair goes into its own exclusive action group, so checking one entry unchecks its
  // partner. The labels entry stays outside any group.
  for (const auto& pair : {std::pair{celsius, fahrenheit}, std::pair{kmh, mph}}) {
    auto* group = new QActionGroup(menu);
    group->addAction(pair.first);
    group->addAction(pair.second);
  }
  // Each change reports all three states at once. Only show, fahrenheit and mph are connected: in
  // an exclusive pair, checking °C unchecks °F, so a unit change fires once through its partner.
  // The initial setChecked calls come before the connection, so they report nothing.
  const auto changed = [=, onChange = std::move(onChange)] {
    onChange({.Show = show->isChecked(), .Fahrenheit = fahrenheit->isChecked(), .Mph = mph->isChecked()});
  };
  for (QAction* action : {show, fahrenheit, mph}) connect(action, &QAction::toggled, this, changed);
}

QAction* TStandInWindow::AddTilesEntry(const QString& problem, bool on, std::function<void(bool on)> onToggle) {
  QMenu* menu = Menu(QStringLiteral("&Map"));
  // With a problem such as "no network", the entry reads "Online tiles: off, no network" and is
  // unchecked and disabled, whatever `on` says.
  QAction* action = menu->addAction(problem.isEmpty() ? QStringLiteral("Online &tiles")
                                                      : QStringLiteral("Online tiles: off, ") + problem);
  action->setObjectName(QStringLiteral("actTiles"));
  action->setCheckable(true);
  action->setChecked(on && problem.isEmpty());
  action->setEnabled(problem.isEmpty());
  connect(action, &QAction::toggled, this, std::move(onToggle));
  return action;
}

QAction* TStandInWindow::AddSettingsEntry(std::function<void()> onOpen) {
  // Looks for a child menu named "mnuFeed". Menu() sets no object names, so that menu must be made
  // and named elsewhere. Without a menu bar or such a menu, nothing is added and the result is
  // null.
  auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  QMenu* menu = bar ? bar->findChild<QMenu*>(QStringLiteral("mnuFeed")) : nullptr;
  if (!menu) return nullptr;
  menu->addSeparator();
  QAction* action = menu->addAction(QStringLiteral("&Settings..."));
  action->setObjectName(QStringLiteral("actSettings"));
  connect(action, &QAction::triggered, this, std::move(onOpen));
  return action;
}

void TStandInWindow::closeEvent(QCloseEvent* event) {
  // The window always closes; OnClose is called only when it is set.
  event->accept();
  if (OnClose) OnClose();
}

}  // namespace standin
