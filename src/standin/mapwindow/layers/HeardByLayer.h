// SPDX-License-Identifier: GPL-3.0-or-later
// "Heard by" over the map: the lines from a station to the receivers that
// heard it directly and their onward hops, each with its count, and a
// receiver's direct stations with its reach ring. Drawn from the picture's
// map coordinates in every frame, so it stays in place through pans and zooms.
#pragma once

#include <memory>

#include "standin/map/HeardByPicture.h"
#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class THeardByLayer final : public TMapLayer {
 public:
  // What to draw; null draws nothing.
  void SetPicture(std::shared_ptr<const THeardByPicture> picture) { m_picture = std::move(picture); }
  const THeardByPicture* Picture() const { return m_picture.get(); }
  void Paint(QPainter& painter, const TLayerView& view) override;

 private:
  std::shared_ptr<const THeardByPicture> m_picture;
};

}  // namespace standin
