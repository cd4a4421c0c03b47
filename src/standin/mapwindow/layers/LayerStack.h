// SPDX-License-Identifier: GPL-3.0-or-later
// The map's layers in drawing order. The cached ones are drawn once per view
// into a background (so under every other layer, whatever their place in the
// stack), the others over it in every frame, antialiased.
#pragma once

#include <QPixmap>
#include <initializer_list>
#include <vector>

#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class TLayerStack {
 public:
  TLayerStack(std::initializer_list<TMapLayer*> layers) : m_layers(layers) {}

  // The background is drawn again with the next frame.
  void BackgroundChanged() { m_background = QPixmap(); }
  // A frame: the background (drawn first when it is out of date or of
  // another size), then the layers over it. `ratio` is the device's pixel ratio.
  void Paint(QPainter& painter, const TLayerView& view, qreal ratio);

 private:
  std::vector<TMapLayer*> m_layers;
  QPixmap m_background;
};

}  // namespace standin
