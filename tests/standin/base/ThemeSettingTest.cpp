// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/ThemeSetting.h"

#include <gtest/gtest.h>

using namespace standin;

namespace {

// Only the whole names dark, light and system count, with spaces trimmed and case ignored.
// "light\x01" still reads as Light, while prefixes, longer words, digits, empty text and other
// bytes all mean System.
TEST(ThemeSetting, ValuesAndWhatAnythingElseMeans) {
  const struct {
    const char* Value;
    TTheme Expected;
  } cases[] = {
      {"dark", TTheme::Dark},       {" Dark ", TTheme::Dark},     {"LIGHT", TTheme::Light}, {"system", TTheme::System},
      {"", TTheme::System},         {"darker", TTheme::System},   {"dar", TTheme::System},  {"1", TTheme::System},
      {"light\x01", TTheme::Light}, {"\xFF\xFE", TTheme::System},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadTheme(c.Value), c.Expected) << c.Value;
}

}  // namespace
