// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/MapTheme.h"

#include <algorithm>

#include "text/Colors.h"
#include "theme/Contrast.h"

namespace standin {

// The low byte of the int is red, the next green and the third blue; the top byte is ignored. For
// example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The value is taken as unsigned so
// that the shifts and masks work on its plain bits.
QColor ColorFromBgr(std::int32_t bgr, int alpha) {
  const auto v = static_cast<std::uint32_t>(bgr);
  return QColor(static_cast<int>(v & 0xFFU), static_cast<int>((v >> 8) & 0xFFU), static_cast<int>((v >> 16) & 0xFFU),
                alpha);
}

const TMapStyle& LightMapStyle() {
  using namespace style;
  // The style is built on the first call only, from the colours named in `style`. Its Inks list is
  // empty and its InkContrast is 0, so MapInk gives every drawing colour exactly as it was asked
  // for.
  static const TMapStyle light{
      .Background = kBackground,
      .Sea = kSea,
      .Land = kLand,
      .Coast = kCoast,
      .Border = kBorder,
      .Lake = kLake,
      .River = kRiver,
      .Region = kRegion,
      .PlaceName = kPlaceName,
      .PlaceHalo = kPlaceHalo,
      .Graticule = kGraticule,
      .GraticuleLabel = kGraticuleLabel,
      .StationLabel = kStationLabel,
      .FanLeader = kFanLeader,
      .Track = kTrack,
      .HeardByDirect = kHeardByDirect,
      .HeardByOnward = kHeardByOnward,
      .HeardByCountBack = kHeardByCountBack,
      .HeardByPoint = kHeardByPoint,
      .HeardByPointFill = kHeardByPointFill,
      .HeardByRing = kHeardByRing,
      .HeardByBand = kHeardByBand,
      .ScaleBar = kScaleBar,
      .ScaleBarBack = kScaleBarBack,
      .Attribution = kAttribution,
      .AttributionBack = kAttributionBack,
      .Problem = kProblem,
      .Inks = {},
      .InkContrast = 0,
  };
  // Each call returns the same object, so callers may keep the reference.
  return light;
}

// A night chart: blue-black sea, charcoal land, light text with dark halos.
// The station classes keep their hues, lifted to read on the dark ground;
// the "other" class, black on paper, becomes near-white.
const TMapStyle& DarkMapStyle() {
  // The style is built once, on the first call. Each colour the host names in Inks is replaced by
  // a lighter colour of the same hue, and any other ink is lightened against Land until it reaches
  // theme::kShapeContrast.
  static const TMapStyle dark{
      .Background = QColor(0x22, 0x25, 0x2A),
      .Sea = QColor(0x1A, 0x2B, 0x3C),
      .Land = QColor(0x2C, 0x30, 0x34),
      .Coast = QColor(0x5F, 0x8D, 0xB8),
      .Border = QColor(0x8C, 0x6E, 0x8C),
      .Lake = QColor(0x1A, 0x2B, 0x3C),
      .River = QColor(0x4F, 0x86, 0xBD),
      .Region = QColor(0x6E, 0x5E, 0x6E),
      .PlaceName = QColor(0xE4, 0xE4, 0xE4),
      .PlaceHalo = QColor(0x00, 0x00, 0x00, 0xC0),
      .Graticule = QColor(0xFF, 0xFF, 0xFF, 0x38),
      .GraticuleLabel = QColor(0xAE, 0xB4, 0xBA),
      .StationLabel = QColor(0xF0, 0xF0, 0xF0),
      .FanLeader = QColor(0xE0, 0xE0, 0xE0, 0x90),
      .Track = QColor(0xFF, 0x6A, 0x6A, 0xB0),
      .HeardByDirect = QColor(0xFF, 0x5C, 0xC0),
      .HeardByOnward = QColor(0xFF, 0x5C, 0xC0, 0x90),
      .HeardByCountBack = QColor(0x14, 0x15, 0x18, 0xE8),
      .HeardByPoint = QColor(0xB4, 0x91, 0xFF, 0xD0),
      .HeardByPointFill = QColor(0xB4, 0x91, 0xFF, 0x30),
      .HeardByRing = QColor(0xB4, 0x91, 0xFF),
      .HeardByBand = QColor(0xB4, 0x91, 0xFF, 0x28),
      .ScaleBar = QColor(0xE8, 0xE8, 0xE8),
      .ScaleBarBack = QColor(0x10, 0x12, 0x14, 0xB0),
      .Attribution = QColor(0xD8, 0xD8, 0xD8),
      .AttributionBack = QColor(0x10, 0x12, 0x14, 0xB0),
      .Problem = QColor(0xFF, 0x8A, 0x8A),
      .Inks = {{colors::kBlack, QColor(0xE8, 0xE8, 0xE8)},
               {colors::kRed, QColor(0xFF, 0x64, 0x64)},
               {colors::kGreen, QColor(0x4C, 0xD4, 0x5C)},
               {colors::kBlue, QColor(0x5C, 0xA8, 0xFF)},
               {colors::kPurple, QColor(0xE2, 0x7D, 0xFF)},
               {colors::kGrey, QColor(0xA8, 0xA8, 0xA8)},
               {colors::kNavy, QColor(0x8F, 0xA8, 0xFF)}},
      .InkContrast = theme::kShapeContrast,
  };
  return dark;
}

// Only TTheme::Dark selects the dark style; every other look gets the light one.
const TMapStyle& MapStyleFor(theme::TTheme look) {
  return look == theme::TTheme::Dark ? DarkMapStyle() : LightMapStyle();
}

QColor MapInk(const TMapStyle& style, std::int32_t bgr, int alpha) {
  // The first listed ink with the same 0x00BBGGRR value wins, so a duplicate entry later in Inks
  // would never be used.
  const auto found =
      std::find_if(style.Inks.begin(), style.Inks.end(), [bgr](const auto& ink) { return ink.first == bgr; });
  if (found != style.Inks.end()) {
    // The listed colour keeps its own red, green and blue, and only its alpha is replaced by the
    // one asked for.
    QColor colour = found->second;
    colour.setAlpha(alpha);
    return colour;
  }
  const QColor asked = ColorFromBgr(bgr, alpha);
  // With the light style nothing is listed and the contrast is 0, so 0x000000FF returns as pure
  // red with the given alpha. With the dark style the same value is passed through
  // theme::LightenTo against the land colour.
  return style.InkContrast > 0 ? theme::LightenTo(asked, style.Land, style.InkContrast) : asked;
}

}  // namespace standin
