// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/CreditLayer.h"

#include <QFontMetrics>

#include "standin/mapwindow/layers/MapStyle.h"
#include "standin/tiles/TileFetcher.h"

namespace standin {

namespace {

constexpr int kAttributionPadding = 3;
constexpr int kProblemMargin = 6;

}  // namespace

void TCreditLayer::Paint(QPainter& painter, const TLayerView& view) {
  // The attribution shows only while tiles are enabled, whatever the basemap.
  if (m_tiles && m_tiles->Enabled()) {
    const QString text = m_tiles->Attribution();
    const QFont font = style::LabelFont(painter.font());
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The box is the text's bounds, widened by kAttributionPadding on the left and right only.
    QRect box = metrics.boundingRect(text).adjusted(-kAttributionPadding, 0, kAttributionPadding, 0);
    // On the map's corner above the status bar, whose text it would otherwise cover.
    box.moveBottomRight(view.Rect.bottomRight() - QPoint(0, view.Foot));
    painter.fillRect(box, view.Style.AttributionBack);
    painter.setPen(view.Style.Attribution);
    painter.drawText(box, Qt::AlignCenter, text);
  }
  // The reason wraps at the bottom left, within the map's width less kProblemMargin each side, and
  // stays above the foot plus that margin.
  if (!m_basemapProblem.isEmpty()) {
    painter.setFont(style::LabelFont(painter.font()));
    painter.setPen(view.Style.Problem);
    painter.drawText(view.Rect.adjusted(kProblemMargin, 0, -kProblemMargin, -kProblemMargin - view.Foot),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_basemapProblem);
  }
}

}  // namespace standin
