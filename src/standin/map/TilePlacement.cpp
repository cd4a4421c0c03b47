// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/TilePlacement.h"

#include <cmath>

namespace standin {

// Fixes the zoom, the covered range, the tile size in screen pixels and the world's origin once
// per view, so Place is plain arithmetic. A changed view needs a new placement.
TTilePlacement::TTilePlacement(const TMercatorView& view) {
  const int zoom = TileZoomFor(view.WorldPixels());
  const TWorldPoint topLeft = view.ToWorld({0, 0});
  const TWorldPoint bottomRight = view.ToWorld({double(view.PixelWidth()), double(view.PixelHeight())});
  m_range = TilesCovering(zoom, topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
  m_tilePixels = view.WorldPixels() / TilesPerSide(zoom);
  m_origin = view.WorldToPixel({0, 0});
}

// Rounds each edge from the origin and takes width as the next edge minus this one, so neighbours
// share an edge. With origin 10.4 and 250.3-pixel tiles, tile 0 spans 10 to 261 and tile 1 spans
// 261 to 511.
TTileRect TTilePlacement::Place(int x, int y) const {
  const auto edge = [this](double origin, int index) {
    return static_cast<int>(std::lround(origin + index * m_tilePixels));
  };
  const int left = edge(m_origin.X, x);
  const int top = edge(m_origin.Y, y);
  return {left, top, edge(m_origin.X, x + 1) - left, edge(m_origin.Y, y + 1) - top};
}

}  // namespace standin
