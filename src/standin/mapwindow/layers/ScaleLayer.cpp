// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/ScaleLayer.h"

#include <QFontMetricsF>

#include "standin/map/MapReadout.h"
#include "standin/mapwindow/layers/MapStyle.h"

namespace standin {

namespace {

// A minute of latitude is a nautical mile, 1852 metres.
constexpr double kMetresPerMinuteOfLatitude = 1852.0;

}  // namespace

void TScaleLayer::Paint(QPainter& painter, const TLayerView& view) {
  const double latitude = MinutesOfWorldY(view.Map.Centre().Y);
  // Pixels per minute thus give metres per pixel. For example, 20 pixels per minute makes one
  // pixel 92.6 metres.
  const double metresPerPixel = kMetresPerMinuteOfLatitude / view.Map.PixelsPerMinuteY(latitude);
  const double footY = view.Rect.height() - view.Foot - kScaleBarMargin;
  const QFont font = style::LabelFont(painter.font());
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const struct {
    double Metres;
    const char* Unit;
  } units[] = {{kMetresPerKilometre, "km"}, {kMetresPerMile, "mi"}};
  // The kilometre bar starts two rows above footY, each row the text height plus 4, so the mile
  // bar's row ends at footY.
  double y = footY - 2 * (metrics.height() + 4);
  for (const auto& unit : units) {
    const TScaleBar bar = RoundScaleBar(metresPerPixel, unit.Metres, kScaleBarPixels);
    // A bar with no length is skipped without moving y, so the next bar takes its row.
    if (bar.Pixels <= 0) continue;
    const QString text = QString::fromStdString(ScaleBarLabel(bar.Units, unit.Unit));
    // The backing starts 3 pixels left of the bar and 2 above the row. It is wide enough for the
    // bar, the 5-pixel gap and the label.
    const QRectF back(kScaleBarMargin - 3, y - 2, bar.Pixels + metrics.horizontalAdvance(text) + 12,
                      metrics.height() + 4);
    painter.fillRect(back, view.Style.ScaleBarBack);
    // The bar lies on the label's baseline, with 4-pixel ticks rising at both ends.
    const double baseline = y + metrics.ascent();
    painter.setPen(QPen(view.Style.ScaleBar, 1.5));
    painter.drawLine(QPointF(kScaleBarMargin, baseline), QPointF(kScaleBarMargin + bar.Pixels, baseline));
    painter.drawLine(QPointF(kScaleBarMargin, baseline - 4), QPointF(kScaleBarMargin, baseline));
    painter.drawLine(QPointF(kScaleBarMargin + bar.Pixels, baseline - 4),
                     QPointF(kScaleBarMargin + bar.Pixels, baseline));
    painter.drawText(QPointF(kScaleBarMargin + bar.Pixels + 5, baseline), text);
    y += metrics.height() + 4;
  }
}

}  // namespace standin
