// SPDX-License-Identifier: GPL-3.0-or-later
// The lines and polygons a client drew over its circles through the overlay
// extension (the direction-finding overlay): open shapes as lines, closed ones
// filled, hatched or bare, each outlined in its pen.
#pragma once

#include "standin/map/StandInMap.h"
#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class TOverlayLayer final : public TMapLayer {
 public:
  explicit TOverlayLayer(const TStandInMap& map) : m_map(map) {}
  void Paint(QPainter& painter, const TLayerView& view) override;

 private:
  const TStandInMap& m_map;
};

}  // namespace standin
