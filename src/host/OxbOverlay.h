// SPDX-License-Identifier: GPL-3.0-or-later
// An optional extension of the host map: lines and polygons with colour and
// transparency, over the circles and under the stations. A host that offers
// it serves a map object that is also a _clsOxbOverlay; a client asks for it
// with QueryOverlay, as it would ask a COM object for a second interface, and
// keeps to DrawCircle when the answer is empty. Like the circles, the shapes
// stay until the map is redrawn, panned or zoomed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/Oxbel32_TLB.h"

namespace host {

// A point in the map's units: minutes of arc, x longitude (east positive), y
// latitude (north positive).
struct TOverlayPoint {
  float X = 0.0F;
  float Y = 0.0F;
};

enum class TOverlayFill : std::int16_t {
  None = 0,     // outline only
  Solid = 1,    // FillColor at FillAlpha
  Hatched = 2,  // FillColor at FillAlpha under diagonal hatching in LineColor: ground ruled out
};

// One shape: a line through its points, or a closed polygon. Colours are
// 0x00BBGGRR as everywhere in the host interface; alphas run 0 (clear) to
// 255 (opaque). A pen width of 0 draws no outline.
struct TOverlayShape {
  bool Closed = false;
  std::vector<TOverlayPoint> Points;
  std::int32_t LineColor = 0;
  std::int16_t LineAlpha = 255;
  std::int16_t PenWidth = 1;
  TOverlayFill Fill = TOverlayFill::None;
  std::int32_t FillColor = 0;
  std::int16_t FillAlpha = 0;
};

class _clsOxbOverlay {
 public:
  virtual ~_clsOxbOverlay() = default;
  // Draws `shapes` in order, each over the ones before it.
  virtual void DrawOverlay(const std::vector<TOverlayShape>& shapes) = 0;
};

// The overlay of a host map, or null when the host does not offer one.
inline std::shared_ptr<_clsOxbOverlay> QueryOverlay(const std::shared_ptr<_clsOxbMap>& map) {
  return std::dynamic_pointer_cast<_clsOxbOverlay>(map);
}

}  // namespace host
