// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/MapStyle.h"

#include <algorithm>

namespace standin {

QColor ColorFromBgr(std::int32_t bgr, int alpha) {
  const auto v = static_cast<std::uint32_t>(bgr);
  return QColor(static_cast<int>(v & 0xFFU), static_cast<int>((v >> 8) & 0xFFU), static_cast<int>((v >> 16) & 0xFFU),
                alpha);
}

namespace style {

namespace {

constexpr int kSolidFillAlpha = 56;  // a light wash, so the map stays readable
constexpr int kHatchFillAlpha = 140;
constexpr int kFillSolid = 0;
constexpr int kFillTransparent = 1;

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

QPen CirclePen(const TDrawnCircle& circle) {
  return QPen(ColorFromBgr(circle.Color), std::max(1, static_cast<int>(circle.PenWidth)));
}

QBrush CircleBrush(const TDrawnCircle& circle) {
  if (circle.FillMode == kFillSolid) return QBrush(ColorFromBgr(circle.FillColor, kSolidFillAlpha));
  if (circle.FillMode == kFillTransparent) return Qt::NoBrush;
  return QBrush(ColorFromBgr(circle.FillColor, kHatchFillAlpha), HatchStyle(circle.FillMode));
}

QPen HeardByPen(bool onward) {
  QPen pen(onward ? kHeardByOnward : kHeardByDirect, onward ? kHeardByOnwardWidth : kHeardByDirectWidth,
           onward ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  return pen;
}

QColor TrackColour(double opacity) {
  QColor colour = kTrack;
  colour.setAlphaF(static_cast<float>(kTrack.alphaF() * opacity));
  return colour;
}

}  // namespace style
}  // namespace standin
