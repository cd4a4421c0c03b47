// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/ThemePalette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace theme {

namespace {

// Used both to create Fusion by name and as the fallback when no platform style was recorded.
const QString kFusion = QStringLiteral("Fusion");

}  // namespace

// Fusion's own light palette, but for the highlight: its blue under white
// text is too pale to read (3.6:1), this one is 5.6:1.
const TPaletteColours& LightColours() {
  // Built on the first call and held as a function-local static: every caller gets a reference to
  // the same colours for the whole run.
  static const TPaletteColours colours{
      .Window = QColor(0xEF, 0xEF, 0xEF),
      .WindowText = QColor(0x00, 0x00, 0x00),
      .Base = QColor(0xFF, 0xFF, 0xFF),
      .AlternateBase = QColor(0xF7, 0xF7, 0xF7),
      .Text = QColor(0x00, 0x00, 0x00),
      .PlaceholderText = QColor(0x6E, 0x6E, 0x6E),
      .Button = QColor(0xEF, 0xEF, 0xEF),
      .ButtonText = QColor(0x00, 0x00, 0x00),
      .Highlight = QColor(0x24, 0x66, 0xA8),
      .HighlightedText = QColor(0xFF, 0xFF, 0xFF),
      .ToolTipBase = QColor(0xFF, 0xFF, 0xDC),
      .ToolTipText = QColor(0x00, 0x00, 0x00),
      .Link = QColor(0x00, 0x4E, 0xB0),
      .LinkVisited = QColor(0x6A, 0x1B, 0x9A),
      .BrightText = QColor(0xFF, 0xFF, 0xFF),
      .Light = QColor(0xFF, 0xFF, 0xFF),
      .Midlight = QColor(0xCA, 0xCA, 0xCA),
      .Mid = QColor(0xB8, 0xB8, 0xB8),
      .Dark = QColor(0x9F, 0x9F, 0x9F),
      .Shadow = QColor(0x76, 0x76, 0x76),
      .Disabled = QColor(0x9A, 0x9A, 0x9A),
  };
  return colours;
}

// Grey, not black, so that the bevels still show; light grey text, not white,
// which glares on a dark ground.
const TPaletteColours& DarkColours() {
  // Made the same way as the light set: built once, returned by reference.
  static const TPaletteColours colours{
      .Window = QColor(0x2D, 0x2E, 0x32),
      .WindowText = QColor(0xE6, 0xE6, 0xE6),
      .Base = QColor(0x1F, 0x20, 0x23),
      .AlternateBase = QColor(0x27, 0x28, 0x2C),
      .Text = QColor(0xE6, 0xE6, 0xE6),
      .PlaceholderText = QColor(0x9A, 0x9A, 0x9A),
      .Button = QColor(0x38, 0x3A, 0x3F),
      .ButtonText = QColor(0xE6, 0xE6, 0xE6),
      .Highlight = QColor(0x2F, 0x65, 0xA8),
      .HighlightedText = QColor(0xFF, 0xFF, 0xFF),
      .ToolTipBase = QColor(0x3A, 0x3C, 0x41),
      .ToolTipText = QColor(0xF0, 0xF0, 0xF0),
      .Link = QColor(0x7D, 0xB8, 0xFF),
      .LinkVisited = QColor(0xC3, 0x9B, 0xFF),
      .BrightText = QColor(0xFF, 0x7B, 0x7B),
      .Light = QColor(0x50, 0x52, 0x58),
      .Midlight = QColor(0x44, 0x46, 0x4B),
      .Mid = QColor(0x2A, 0x2B, 0x2F),
      .Dark = QColor(0x1A, 0x1B, 0x1E),
      .Shadow = QColor(0x0E, 0x0E, 0x10),
      .Disabled = QColor(0x80, 0x80, 0x80),
  };
  return colours;
}

QPalette MakePalette(const TPaletteColours& c) {
  // The nine-colour constructor fills those roles; the calls after it add the roles it does not
  // take and override some of them per colour group.
  QPalette palette(c.WindowText, c.Button, c.Light, c.Dark, c.Mid, c.Text, c.BrightText, c.Base, c.Window);
  // Sets a role in the Active and Inactive groups only, so the Disabled group can take its own
  // colour below.
  const auto both = [&palette](QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
  };
  // Roles that look the same whether a control is on or off go to every group.
  palette.setColor(QPalette::All, QPalette::Midlight, c.Midlight);
  palette.setColor(QPalette::All, QPalette::Shadow, c.Shadow);
  palette.setColor(QPalette::All, QPalette::AlternateBase, c.AlternateBase);
  palette.setColor(QPalette::All, QPalette::ToolTipBase, c.ToolTipBase);
  palette.setColor(QPalette::All, QPalette::ToolTipText, c.ToolTipText);
  palette.setColor(QPalette::All, QPalette::Link, c.Link);
  palette.setColor(QPalette::All, QPalette::LinkVisited, c.LinkVisited);
  palette.setColor(QPalette::All, QPalette::PlaceholderText, c.PlaceholderText);
  both(QPalette::Highlight, c.Highlight);
  both(QPalette::HighlightedText, c.HighlightedText);
  // Overwrites the disabled text roles the constructor filled, so controls that are off all use
  // c.Disabled.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, c.Disabled);
  // A disabled selection shows on the Mid bevel colour, not on the live highlight.
  palette.setColor(QPalette::Disabled, QPalette::Highlight, c.Mid);
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, c.Disabled);
  return palette;
}

// Must be built before any Apply: it records the style the platform started with. With no style
// the name stays empty, and System then falls back to Fusion.
TLookSwitch::TLookSwitch() {
  if (const QStyle* style = QApplication::style()) m_systemStyle = style->name();
}

void TLookSwitch::Apply(TTheme look) const {
  if (look == TTheme::System) {
    // Creates a new style object from the recorded name on each call.
    QStyle* style = QStyleFactory::create(m_systemStyle.isEmpty() ? kFusion : m_systemStyle);
    // An unknown name leaves the current look as it is.
    if (style == nullptr) return;
    QApplication::setStyle(style);
    // The style's own palette replaces any palette set by an earlier Light or Dark.
    QApplication::setPalette(style->standardPalette());
    return;
  }
  // Any look other than System and Dark is Light. The style is set first because changing the
  // style resets the application palette, so the palette must come after it.
  QApplication::setStyle(kFusion);
  QApplication::setPalette(MakePalette(look == TTheme::Dark ? DarkColours() : LightColours()));
}

}  // namespace theme
