// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/BackgroundLayer.h"

#include "standin/map/TilePlacement.h"
#include "standin/tiles/TileFetcher.h"

namespace standin {

void TBackgroundLayer::Paint(QPainter& painter, const TLayerView& view) {
  // With a basemap, the ground is sea-coloured and land is painted over it. Without one, a plain
  // background colour fills the view.
  painter.fillRect(view.Rect, m_basemap ? view.Style.Sea : view.Style.Background);
  if (m_basemap) PaintBasemap(painter, *m_basemap, view.Map, view.Style);
  if (m_detail) PaintMapDetail(painter, *m_detail, view.Map, view.Style);
  // Tiles come last, so while they are on they cover the offline ground.
  PaintTiles(painter, view.Map);
}

void TBackgroundLayer::PaintTiles(QPainter& painter, const TMercatorView& view) const {
  if (!m_tiles || !m_tiles->Enabled()) return;
  const TTilePlacement tiles(view);
  const TTileRange& range = tiles.Range();
  // The view's range is requested first. Tiles not yet held return null below and are skipped,
  // leaving the ground beneath visible.
  m_tiles->RequestView(range);
  // Tiles are drawn at the zoom nearest the view's scale, stretched by up to a factor of 1.4.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int y = range.MinY; y <= range.MaxY; ++y)
    for (int x = range.MinX; x <= range.MaxX; ++x)
      if (const QImage* image = m_tiles->Tile({range.Zoom, WrapTileX(x, range.Zoom), y})) {
        const TTileRect at = tiles.Place(x, y);
        painter.drawImage(QRect(at.Left, at.Top, at.Width, at.Height), *image);
      }
  // The hint is turned off again so it does not carry into later drawing with this painter.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

}  // namespace standin
