// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/ThemeSetting.h"

#include <string>

#include "text/Text.h"

namespace standin {

// Every value other than Light or Dark, System included, gives "system".
std::string_view ThemeValue(TTheme theme) {
  switch (theme) {
    case TTheme::Light: return "light";
    case TTheme::Dark: return "dark";
    case TTheme::System: break;
  }
  return "system";
}

TTheme ReadTheme(std::string_view value) {
  // Compared trimmed and in upper case, so " Dark " reads as Dark; any unknown word gives System.
  const std::string word = text::Upper(text::Trim(value));
  for (const TTheme theme : {TTheme::Light, TTheme::Dark})
    if (word == text::Upper(ThemeValue(theme))) return theme;
  return TTheme::System;
}

}  // namespace standin
