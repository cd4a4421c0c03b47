// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu's "Theme" entries on the host window: System, Light and
// Dark, one of them checked.
#pragma once

#include <QMenu>
#include <QWidget>
#include <functional>

#include "standin/base/ThemeSetting.h"

namespace standin {

// The submenu, added to the window's View menu; `onChoose` hears each new
// choice once. Null when the window has no menu bar.
QMenu* AddThemeMenu(QWidget& window, TTheme current, const std::function<void(TTheme)>& onChoose);

}  // namespace standin
