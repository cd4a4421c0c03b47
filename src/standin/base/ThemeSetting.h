// SPDX-License-Identifier: GPL-3.0-or-later
// The look the user chose in the View menu, for both windows and the map;
// kept in Oxbel32.INI, section [Host]:
//
//   Theme=system         ; or light, dark
#pragma once

#include <string_view>

#include "theme/Theme.h"

namespace standin {

using theme::TTheme;

inline constexpr std::string_view kThemeKey = "Theme";

// The INI value, and back: any other value, in any case, is the system's look.
std::string_view ThemeValue(TTheme theme);
TTheme ReadTheme(std::string_view value);

}  // namespace standin
