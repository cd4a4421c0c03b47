// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/ThemeMenu.h"

#include <QActionGroup>
#include <QCoreApplication>

#include "standin/HostMenus.h"

namespace standin {

QMenu* AddThemeMenu(QWidget& window, TTheme current, const std::function<void(TTheme)>& onChoose) {
  // When HostMenu finds no View menu for the window, nothing is built and the caller gets null.
  QMenu* view = HostMenu(window, QCoreApplication::translate("HostMenus", "&View"));
  if (!view) return nullptr;
  view->addSeparator();
  QMenu* menu = view->addMenu(QCoreApplication::translate("ThemeMenu", "&Theme"));
  menu->setObjectName(QStringLiteral("mnuTheme"));
  // The group is owned by the submenu and is exclusive by default, so checking one theme unchecks
  // the other two.
  auto* group = new QActionGroup(menu);
  const struct {
    TTheme Theme;
    const char* Text;
    // Text is only marked for extraction here and is translated in the loop under the same
    // "ThemeMenu" context; Name becomes the action's object name.
    const char* Name;
  } entries[] = {{TTheme::System, QT_TRANSLATE_NOOP("ThemeMenu", "&System"), "actThemeSystem"},
                 {TTheme::Light, QT_TRANSLATE_NOOP("ThemeMenu", "&Light"), "actThemeLight"},
                 {TTheme::Dark, QT_TRANSLATE_NOOP("ThemeMenu", "&Dark"), "actThemeDark"}};
  for (const auto& entry : entries) {
    QAction* action = menu->addAction(QCoreApplication::translate("ThemeMenu", entry.Text));
    action->setObjectName(QLatin1String(entry.Name));
    action->setCheckable(true);
    // Only the entry equal to `current` starts checked, so the menu opens showing the active
    // theme.
    action->setChecked(entry.Theme == current);
    group->addAction(action);
    // The lambda keeps its own copies of onChoose and the entry's theme. With &window as the
    // context, the connection ends with the window. Only a trigger that leaves the action checked
    // reaches onChoose.
    QObject::connect(action, &QAction::triggered, &window, [onChoose, theme = entry.Theme](bool checked) {
      if (checked) onChoose(theme);
    });
  }
  return menu;
}

}  // namespace standin
