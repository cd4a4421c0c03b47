// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/HeardByLayer.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "standin/map/Declutter.h"
#include "standin/mapwindow/layers/MapStyle.h"

namespace standin {

namespace {

constexpr double kDirectLabelAt = 0.5;  // of the way along a line to a receiver
// An onward hop's count sits nearer its start, so that the counts of two
// receivers that hear each other do not cover one another.
constexpr double kOnwardLabelAt = 0.35;
constexpr double kArrowLength = 9.0;  // pixels from base to tip
constexpr double kArrowHalfWidth = 4.0;
constexpr double kArrowSetBack = 10.0;  // the tip stays clear of the receiver's symbol
constexpr double kLabelPadding = 2.0;
// Where a count may go when its place is taken: steps along its line, each
// way, no nearer an end than kLabelEndMargin of the way.
constexpr double kLabelStep = 0.08;
constexpr int kLabelTries = 4;
constexpr double kLabelEndMargin = 0.12;
constexpr double kEndClearance = 9.0;  // pixels round a line's end kept for the station's symbol

QPointF PixelOf(const TMercatorView& map, THeardByPlace place) {
  const TPixel pixel = map.ToPixel(place.X, place.Y);
  return {pixel.X, pixel.Y};
}

// Both ends on one copy of the world, the start's nearest the view's
// centre, so that a line across the 180th meridian takes the short way.
std::pair<QPointF, QPointF> Ends(const TMercatorView& map, const THeardByLine& line) {
  TWorldPoint from = ToWorld(line.FromPlace.X, line.FromPlace.Y);
  TWorldPoint to = ToWorld(line.ToPlace.X, line.ToPlace.Y);
  to.X -= std::round(to.X - from.X);
  const double shift = map.NearestCopy(from.X) - from.X;
  const TPixel a = map.WorldToPixel({from.X + shift, from.Y});
  const TPixel b = map.WorldToPixel({to.X + shift, to.Y});
  return {QPointF(a.X, a.Y), QPointF(b.X, b.Y)};
}

void PaintArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  if (length < 2 * (kArrowLength + kArrowSetBack)) return;
  const QPointF unit = along / length;
  const QPointF across(-unit.y(), unit.x());
  const QPointF tip = to - unit * kArrowSetBack;
  const QPointF base = tip - unit * kArrowLength;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(QPolygonF{tip, base + across * kArrowHalfWidth, base - across * kArrowHalfWidth});
  painter.setBrush(Qt::NoBrush);
}

TLabelBox BoxOf(const QRectF& box) { return {box.left(), box.top(), box.right(), box.bottom()}; }

// The count's box on its line, where it covers no count or station drawn
// before it; where there is no such place, at its own.
QRectF CountBox(const QFontMetricsF& metrics, const QString& text, QPointF from, QPointF to, double at,
                TDeclutter& placed) {
  const double width = metrics.horizontalAdvance(text) + 2 * kLabelPadding;
  const double height = metrics.height();
  const auto boxAt = [&](double t) {
    const QPointF centre = from + (to - from) * t;
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
  };
  for (int i = 0; i <= 2 * kLabelTries; ++i) {
    // at, at + step, at - step, at + 2 steps, ...
    const int steps = (i + 1) / 2;
    const double t = at + (i % 2 == 1 ? kLabelStep : -kLabelStep) * steps;
    if (t < kLabelEndMargin || t > 1 - kLabelEndMargin) continue;
    const QRectF box = boxAt(t);
    if (placed.Place(BoxOf(box))) return box;
  }
  const QRectF box = boxAt(at);
  placed.Add(BoxOf(box));
  return box;
}

void PaintCount(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour, const QColor& back) {
  QColor ink = colour;
  ink.setAlpha(255);  // a lighter line, but a count as readable as any
  painter.setPen(QPen(ink, 1));
  painter.setBrush(back);
  painter.drawRoundedRect(box, kLabelPadding, kLabelPadding);
  painter.drawText(box, Qt::AlignCenter, text);
  painter.setBrush(Qt::NoBrush);
}

void PaintRing(QPainter& painter, const TMercatorView& map, const THeardByRing& ring, const TMapStyle& look) {
  const QPointF centre = PixelOf(map, ring.Centre);
  const auto radius = [&](double km) { return map.GroundRadius(KmToMinutes(km), ring.Centre.Y); };
  if (ring.LowKm && ring.HighKm) {
    // The interval as a band between its bounds.
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addEllipse(centre, radius(*ring.HighKm), radius(*ring.HighKm));
    band.addEllipse(centre, radius(*ring.LowKm), radius(*ring.LowKm));
    painter.fillPath(band, look.HeardByBand);
  }
  painter.setPen(QPen(look.HeardByRing, style::kHeardByRingWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, radius(ring.Km), radius(ring.Km));
}

}  // namespace

void THeardByLayer::Paint(QPainter& painter, const TLayerView& view) {
  if (!m_picture) return;
  const THeardByPicture& picture = *m_picture;
  const TMercatorView& map = view.Map;
  painter.save();  // the font and pens stay this layer's
  if (picture.Ring) PaintRing(painter, map, *picture.Ring, view.Style);
  painter.setPen(QPen(view.Style.HeardByPoint, style::kHeardByPointWidth));
  painter.setBrush(view.Style.HeardByPointFill);
  for (const THeardByPlace& point : picture.Points)
    painter.drawEllipse(PixelOf(map, point), style::kHeardByPointRadius, style::kHeardByPointRadius);
  painter.setBrush(Qt::NoBrush);
  // Onward hops under the lines to the receivers, the counts over all lines.
  for (const bool onward : {true, false})
    for (const THeardByLine& line : picture.Lines) {
      if (line.Onward != onward) continue;
      const auto [from, to] = Ends(map, line);
      const QPen pen = style::HeardByPen(onward, view.Style);
      painter.setPen(pen);
      painter.drawLine(from, to);
      PaintArrow(painter, from, to, pen.color());
    }
  QFont font = style::LabelFont(painter.font());
  font.setBold(true);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  // The counts keep off the stations at the lines' ends and off each other.
  TDeclutter placed(view.Rect.width(), view.Rect.height());
  for (const THeardByLine& line : picture.Lines) {
    const auto [from, to] = Ends(map, line);
    for (const QPointF end : {from, to})
      placed.Add({end.x() - kEndClearance, end.y() - kEndClearance, end.x() + kEndClearance, end.y() + kEndClearance});
  }
  for (const THeardByLine& line : picture.Lines) {
    const auto [from, to] = Ends(map, line);
    const QString text = QString::number(line.Count);
    const QRectF box = CountBox(metrics, text, from, to, line.Onward ? kOnwardLabelAt : kDirectLabelAt, placed);
    PaintCount(painter, box, text, line.Onward ? view.Style.HeardByOnward : view.Style.HeardByDirect,
               view.Style.HeardByCountBack);
  }
  painter.restore();
}

}  // namespace standin
