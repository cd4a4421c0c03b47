// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of latitude and longitude over the background, labelled in degrees
// (and minutes, zoomed in), at least kGraticuleSpacing pixels apart.
#pragma once

#include <QString>

#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

// The graticule's spacing in minutes for a view: the smallest of the usual
// steps that leaves at least `minPixels` between lines.
double GraticuleStep(double pixelsPerMinute, double minPixels);

// A graticule label: whole degrees ("45°N", "93°W") or degrees and minutes
// ("45°30'N") for a line in minutes of arc.
QString GraticuleLabel(double minutes, bool latitude);

class TGraticuleLayer final : public TMapLayer {
 public:
  static constexpr double kGraticuleSpacing = 70.0;  // pixels at least between lines

  void Paint(QPainter& painter, const TLayerView& view) override;
  bool Cached() const override { return true; }
};

}  // namespace standin
