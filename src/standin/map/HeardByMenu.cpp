// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardByMenu.h"

#include <QActionGroup>
#include <QCoreApplication>

namespace standin {

namespace {

// Where an entry keeps its window, to be found again by CheckHeardByChoice.
constexpr const char* kWindowProperty = "heardByWindow";

}  // namespace

// There is no default case, so a window outside the four named falls through to an empty text.
QString HeardByChoiceText(tarvik::TNetworkWindow window) {
  switch (window) {
    case tarvik::TNetworkWindow::Hour: return QCoreApplication::translate("HeardByMenu", "&Last hour");
    case tarvik::TNetworkWindow::Day: return QCoreApplication::translate("HeardByMenu", "1 &day");
    case tarvik::TNetworkWindow::Week: return QCoreApplication::translate("HeardByMenu", "&7 days");
    case tarvik::TNetworkWindow::Month: return QCoreApplication::translate("HeardByMenu", "&30 days");
  }
  return {};
}

void AddHeardByChoices(QMenu& menu, tarvik::TNetworkWindow chosen,
                       const std::function<void(tarvik::TNetworkWindow)>& onChoice) {
  auto* group = new QActionGroup(&menu);
  // Windows are taken as the values 0 to kNetworkWindows - 1; the same index goes into the object
  // name and the property.
  for (int i = 0; i < tarvik::kNetworkWindows; ++i) {
    const auto window = static_cast<tarvik::TNetworkWindow>(i);
    QAction* action = menu.addAction(HeardByChoiceText(window));
    action->setObjectName(QStringLiteral("actHeardBy%1").arg(i));
    action->setCheckable(true);
    action->setChecked(window == chosen);
    action->setProperty(kWindowProperty, i);
    group->addAction(action);
    // triggered, not toggled: only the entry the user picks calls onChoice, not the one the
    // exclusive group unchecks, and setChecked never calls it.
    QObject::connect(action, &QAction::triggered, &menu, [onChoice, window] { onChoice(window); });
  }
}

void CheckHeardByChoice(const QMenu& menu, tarvik::TNetworkWindow window) {
  // Entries without the property are left alone; every entry with it is set, so the previous
  // choice is unchecked here as well.
  for (QAction* action : menu.actions())
    if (action->property(kWindowProperty).isValid())
      action->setChecked(action->property(kWindowProperty).toInt() == static_cast<int>(window));
}

}  // namespace standin
