// SPDX-License-Identifier: GPL-3.0-or-later
// The scale bars at the map's foot, over the status bar: a round length in
// kilometres and one in miles at the latitude of the view's centre.
#pragma once

#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class TScaleLayer final : public TMapLayer {
 public:
  static constexpr double kScaleBarPixels = 120.0;  // the longest scale bar
  static constexpr double kScaleBarMargin = 10.0;

  void Paint(QPainter& painter, const TLayerView& view) override;
};

}  // namespace standin
