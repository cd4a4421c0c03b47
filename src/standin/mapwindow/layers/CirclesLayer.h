// SPDX-License-Identifier: GPL-3.0-or-later
// The circles clients drew through the host map, each round at the scale of
// its own latitude. A draw pass leaves hundreds of circles of a few looks (a
// PHG range gives a radius): each look is drawn once, antialiased, and then
// copied; big circles are drawn as they are, those out of sight not at all.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <map>
#include <tuple>

#include "standin/map/StandInMap.h"
#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class TCirclesLayer final : public TMapLayer {
 public:
  explicit TCirclesLayer(const TStandInMap& map) : m_map(map) {}
  void Paint(QPainter& painter, const TLayerView& view) override;

 private:
  const TStandInMap& m_map;
  // What makes two circles look the same: radius in half pixels, pen and fill.
  using TCircleLook = std::tuple<int, std::int32_t, std::int16_t, std::int16_t, std::int32_t>;
  std::map<TCircleLook, QPixmap> m_sprites;
  // The look's colours and the device's pixel ratio the sprites were drawn for.
  const TMapStyle* m_spritesStyle = nullptr;
  qreal m_spritesRatio = 0;
};

}  // namespace standin
