// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/LayerStack.h"

namespace standin {

void TLayerStack::Paint(QPainter& painter, const TLayerView& view, qreal ratio) {
  // The background is rebuilt only when its size in device pixels differs from the view's.
  // BackgroundChanged leaves an empty pixmap, which no non-empty view matches.
  if (m_background.size() != view.Rect.size() * ratio) {
    m_background = QPixmap(view.Rect.size() * ratio);
    m_background.setDevicePixelRatio(ratio);
    QPainter background(&m_background);
    for (TMapLayer* layer : m_layers)
      if (layer->Cached()) layer->Paint(background, view);
  }
  painter.drawPixmap(0, 0, m_background);
  // Antialiasing is turned on only after the background copy, so it holds for the uncached layers
  // drawn over it.
  painter.setRenderHint(QPainter::Antialiasing);
  for (TMapLayer* layer : m_layers)
    if (!layer->Cached()) layer->Paint(painter, view);
}

}  // namespace standin
