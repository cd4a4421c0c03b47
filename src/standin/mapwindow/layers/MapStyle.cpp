// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/MapStyle.h"

#include <algorithm>

namespace standin {

namespace style {

namespace {

// Fill modes 0 and 1 are a solid wash and no fill. Modes 2 to 7 are hatches, drawn at the higher
// hatch alpha (140 of 255).
constexpr int kSolidFillAlpha = 56;  // a light wash, so the map stays readable
constexpr int kHatchFillAlpha = 140;
constexpr int kFillSolid = 0;
constexpr int kFillTransparent = 1;

// Fill modes 2 to 7 give Qt's six hatch patterns. Any other mode gives Qt::NoBrush, so CircleBrush
// then fills nothing.
Qt::BrushStyle HatchStyle(int fillMode) {
  switch (fillMode) {
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}

}  // namespace

QFont LabelFont(QFont font) {
  font.setPointSizeF(kLabelPoints);
  return font;
}

QPen CirclePen(const TDrawnCircle& circle, const TMapStyle& look) {
  // PenWidth is cut to an int and then raised to at least 1. For example, 0 or 0.7 draws a
  // one-pixel outline, and 2.9 draws two pixels.
  return QPen(MapInk(look, circle.Color), std::max(1, static_cast<int>(circle.PenWidth)));
}

QBrush CircleBrush(const TDrawnCircle& circle, const TMapStyle& look) {
  if (circle.FillMode == kFillSolid) return QBrush(MapInk(look, circle.FillColor, kSolidFillAlpha));
  if (circle.FillMode == kFillTransparent) return Qt::NoBrush;
  return QBrush(MapInk(look, circle.FillColor, kHatchFillAlpha), HatchStyle(circle.FillMode));
}

QPen HeardByPen(bool onward, const TMapStyle& look) {
  // A direct line is solid and 2.5 pixels wide. An onward hop is dashed and 1.5 wide. Round caps
  // and joins keep short segments from looking clipped.
  QPen pen(onward ? look.HeardByOnward : look.HeardByDirect, onward ? kHeardByOnwardWidth : kHeardByDirectWidth,
           onward ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  return pen;
}

QColor TrackColour(double opacity, const TMapStyle& look) {
  QColor colour = look.Track;
  // The style's own alpha is the ceiling. A track alpha of 0.8 at opacity 0.5 gives 0.4.
  colour.setAlphaF(static_cast<float>(look.Track.alphaF() * opacity));
  return colour;
}

}  // namespace style
}  // namespace standin
