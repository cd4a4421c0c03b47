// SPDX-License-Identifier: GPL-3.0-or-later
// The application's palettes for the Fusion style, light and dark, and the
// switch that puts one on every window (or gives the platform's look back).
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include "theme/Theme.h"

namespace theme {

// The colours a palette is made from: each text colour beside the ground it
// is read on.
struct TPaletteColours {
  QColor Window, WindowText;
  QColor Base, AlternateBase, Text, PlaceholderText;
  QColor Button, ButtonText;
  QColor Highlight, HighlightedText;
  QColor ToolTipBase, ToolTipText;
  QColor Link, LinkVisited, BrightText;
  QColor Light, Midlight, Mid, Dark, Shadow;  // the bevels
  QColor Disabled;                            // text of controls that are off
};

const TPaletteColours& LightColours();
const TPaletteColours& DarkColours();
QPalette MakePalette(const TPaletteColours& colours);

// Applies a look to the whole application at once: every window, open or
// still to come, and the dialogs. The platform's own style is noted when the
// switch is made, before any look is applied, so that System can restore it.
class TLookSwitch {
 public:
  TLookSwitch();
  void Apply(TTheme look) const;

 private:
  QString m_systemStyle;
};

}  // namespace theme
