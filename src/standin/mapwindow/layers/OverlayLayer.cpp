// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/OverlayLayer.h"

#include <QPolygonF>

#include "standin/mapwindow/layers/MapStyle.h"

namespace standin {

void TOverlayLayer::Paint(QPainter& painter, const TLayerView& view) {
  // Shapes whose widened box misses this area are skipped before any pen or brush is set.
  const QRectF area(view.Rect);
  for (const host::TOverlayShape& shape : m_map.Overlay()) {
    if (shape.Points.empty()) continue;
    // One copy of the world for the whole shape, the one nearest the view's
    // centre for its first point, so that a shape across the 180th meridian
    // stays whole.
    const TWorldPoint first = ToWorld(shape.Points.front().X, shape.Points.front().Y);
    // Every point of the shape gets the same shift in whole world widths, taken from its first
    // point.
    const double shift = view.Map.NearestCopy(first.X) - first.X;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(shape.Points.size()));
    for (const host::TOverlayPoint& p : shape.Points) {
      const TWorldPoint world = ToWorld(p.X, p.Y);
      const TPixel pixel = view.Map.WorldToPixel({world.X + shift, world.Y});
      polygon << QPointF(pixel.X, pixel.Y);
    }
    // The box is widened by a pixel on each side. A flat box, such as a straight horizontal
    // line's, then still has area to meet the view.
    if (!polygon.boundingRect().adjusted(-1, -1, 1, 1).intersects(area)) continue;
    // A pen width of zero or less draws no outline.
    const QPen pen = shape.PenWidth > 0 ? QPen(MapInk(view.Style, shape.LineColor, shape.LineAlpha), shape.PenWidth,
                                               Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                        : QPen(Qt::NoPen);
    // An open shape is only a line: its fill settings are ignored.
    if (!shape.Closed) {
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawPolyline(polygon);
      continue;
    }
    // Fills are drawn without a pen, and the outline comes last so it lies over the wash and the
    // hatch.
    painter.setPen(Qt::NoPen);
    if (shape.Fill != host::TOverlayFill::None) {
      painter.setBrush(MapInk(view.Style, shape.FillColor, shape.FillAlpha));
      painter.drawPolygon(polygon);
    }
    // A hatched shape gets its fill-colour wash first, since its fill is not None. The diagonal
    // hatch in the line colour then goes over it.
    if (shape.Fill == host::TOverlayFill::Hatched) {
      painter.setBrush(QBrush(MapInk(view.Style, shape.LineColor, shape.LineAlpha), Qt::BDiagPattern));
      painter.drawPolygon(polygon);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon);
  }
}

}  // namespace standin
