// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/GraticuleLayer.h"

#include <array>
#include <cmath>

#include "standin/mapwindow/layers/MapStyle.h"

namespace standin {

namespace {

// Graticule steps in minutes of arc.
constexpr std::array<double, 14> kSteps = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 2700, 5400};

}  // namespace

double GraticuleStep(double pixelsPerMinute, double minPixels) {
  for (const double step : kSteps)
    if (step * pixelsPerMinute >= minPixels) return step;
  return kSteps.back();
}

QString GraticuleLabel(double minutes, bool latitude) {
  const long total = std::lrint(minutes);
  const long magnitude = std::labs(total);
  const long degrees = magnitude / 60;
  const long rest = magnitude % 60;
  QString text = QString::number(degrees) + QChar(0x00B0);
  if (rest != 0) text += QString::number(rest) + QLatin1Char('\'');
  if (total == 0) return text;
  if (latitude) return text + QLatin1Char(total > 0 ? 'N' : 'S');
  return text + QLatin1Char(total > 0 ? 'E' : 'W');
}

void TGraticuleLayer::Paint(QPainter& painter, const TLayerView& view) {
  const TMercatorView& map = view.Map;
  const int width = view.Rect.width();
  const int height = view.Rect.height();
  painter.setRenderHint(QPainter::Antialiasing);
  const TMinutes topLeft = map.ToMinutes({0, 0});
  const TMinutes bottomRight = map.ToMinutes({double(width), double(height)});
  const double step = GraticuleStep(map.PixelsPerMinuteX(), kGraticuleSpacing);
  painter.setFont(style::LabelFont(painter.font()));
  for (double x = std::ceil(topLeft.X / step) * step; x <= bottomRight.X; x += step) {
    const double px = map.WorldToPixel({WorldX(x), 0}).X;
    painter.setPen(QPen(view.Style.Graticule, 1));
    painter.drawLine(QPointF(px, 0), QPointF(px, height));
    painter.setPen(view.Style.GraticuleLabel);
    // Longitudes past the 180th meridian are labelled as the other side names them.
    // Below the menu bar that lies over the map's top.
    painter.drawText(QPointF(px + 3, view.Top + 12), GraticuleLabel(std::remainder(x, kMinutesAroundTheWorld), false));
  }
  // Latitude lines spread apart towards the poles; their step is the one at the centre.
  const double latitudeStep = GraticuleStep(map.PixelsPerMinuteY(MinutesOfWorldY(map.Centre().Y)), kGraticuleSpacing);
  for (double y = std::ceil(bottomRight.Y / latitudeStep) * latitudeStep; y <= topLeft.Y; y += latitudeStep) {
    const double py = map.ToPixel(0, y).Y;
    painter.setPen(QPen(view.Style.Graticule, 1));
    painter.drawLine(QPointF(0, py), QPointF(width, py));
    painter.setPen(view.Style.GraticuleLabel);
    painter.drawText(QPointF(3, py - 3), GraticuleLabel(y, true));
  }
}

}  // namespace standin
