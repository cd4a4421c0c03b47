// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast measure against the WCAG's figures; both palettes' text on its ground.
#include <gtest/gtest.h>

#include "theme/Contrast.h"
#include "theme/ThemePalette.h"

using namespace theme;

namespace {

TEST(Contrast, KnownFigures) {
  const struct {
    QColor A, B, Under;
    double Expected;
  } cases[] = {
      {Qt::black, Qt::white, Qt::white, 21.0},
      {Qt::white, Qt::black, Qt::white, 21.0},
      {QColor(0x76, 0x76, 0x76), Qt::white, Qt::white, 4.54},  // the lightest grey that passes on white
      {QColor(0x77, 0x77, 0x77), Qt::white, Qt::white, 4.48},
      {Qt::black, QColor(0, 0, 0, 0x80), Qt::white, 5.24},  // half black over white: #7F7F7F
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ContrastRatio(c.A, Over(c.B, c.Under)), c.Expected, 0.01) << c.A.name().toStdString();
}

// A colour chosen for its meaning keeps its hue and reads on either window:
// the link's pure red is darkened on the light one, the warnings' red lightened on the dark.
TEST(Contrast, ReadableOnKeepsTheHueAndReads) {
  const struct {
    QColor Text, Ground;
    bool Kept;
  } cases[] = {
      {Qt::black, Qt::white, true},
      {QColor(0xB0, 0, 0), QColor(0xEF, 0xEF, 0xEF), true},
      {Qt::red, QColor(0xEF, 0xEF, 0xEF), false},
      {QColor(0xB0, 0, 0), QColor(0x35, 0x35, 0x35), false},
      {Qt::blue, QColor(0x2A, 0x2A, 0x2A), false},
  };
  for (const auto& c : cases) {
    const QColor shown = ReadableOn(c.Text, c.Ground);
    EXPECT_GE(ContrastRatio(shown, c.Ground), kTextContrast) << c.Text.name().toStdString();
    EXPECT_EQ(shown == c.Text, c.Kept) << c.Text.name().toStdString();
    EXPECT_EQ(shown.hslHue(), c.Text.hslHue()) << c.Text.name().toStdString();
  }
}

TEST(ThemePalette, EveryTextColourReadsOnItsGroundInBothLooks) {
  const struct {
    QPalette::ColorRole Text, Ground;
  } pairs[] = {
      {QPalette::WindowText, QPalette::Window},         {QPalette::Text, QPalette::Base},
      {QPalette::Text, QPalette::AlternateBase},        {QPalette::ButtonText, QPalette::Button},
      {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
      {QPalette::PlaceholderText, QPalette::Base},      {QPalette::Link, QPalette::Base},
      {QPalette::LinkVisited, QPalette::Base},          {QPalette::WindowText, QPalette::Base},
  };
  for (const auto* colours : {&LightColours(), &DarkColours()}) {
    const QPalette palette = MakePalette(*colours);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      for (const auto& p : pairs)
        EXPECT_GE(ContrastRatio(palette.color(group, p.Text), palette.color(group, p.Ground)), kTextContrast)
            << (colours == &DarkColours() ? "dark " : "light ") << p.Text << " on " << p.Ground;
  }
}

}  // namespace
