// SPDX-License-Identifier: GPL-3.0-or-later
// One layer of the map: it paints itself for a view into any paint device, a
// window or an image. The map is a stack of them (TLayerStack), drawn in order.
#pragma once

#include <QPainter>
#include <QRect>

#include "standin/map/MapProjection.h"
#include "standin/map/MapTheme.h"

namespace standin {

// What a layer paints for: the view, the pixels it covers, and the bars that
// lie over the map's top and foot (labels keep clear of them).
struct TLayerView {
  const TMercatorView& Map;
  QRect Rect;    // the whole map, in pixels
  int Top = 0;   // the menu bar's height over the map's top
  int Foot = 0;  // the status bar's height over the map's foot
  const TMapStyle& Style = LightMapStyle();
};

class TMapLayer {
 public:
  TMapLayer() = default;
  TMapLayer(const TMapLayer&) = delete;
  TMapLayer& operator=(const TMapLayer&) = delete;
  virtual ~TMapLayer() = default;

  virtual void Paint(QPainter& painter, const TLayerView& view) = 0;
  // A layer that changes only with the view is drawn once per view into the
  // background, which is then copied under every frame.
  virtual bool Cached() const { return false; }
};

}  // namespace standin
