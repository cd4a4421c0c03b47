// SPDX-License-Identifier: GPL-3.0-or-later
// The map's ground: the sea and the offline basemap (a plain chart without
// one), lakes, rivers and regions over it, and the online tiles while they are
// on. Place names are a layer of their own, over the stations.
#pragma once

#include <memory>

#include "standin/map/Basemap.h"
#include "standin/map/BasemapPainter.h"
#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class TTileFetcher;

class TBackgroundLayer final : public TMapLayer {
 public:
  void Paint(QPainter& painter, const TLayerView& view) override;
  bool Cached() const override { return true; }

  // Any of them may be null.
  void SetBasemap(std::shared_ptr<const TBasemap> basemap) { m_basemap = std::move(basemap); }
  void SetDetail(std::shared_ptr<const TBasemap> detail) { m_detail = std::move(detail); }
  // Asked for the tiles of the view it paints.
  void SetTiles(TTileFetcher* tiles) { m_tiles = tiles; }

 private:
  void PaintTiles(QPainter& painter, const TMercatorView& view) const;

  std::shared_ptr<const TBasemap> m_basemap;
  std::shared_ptr<const TBasemap> m_detail;
  TTileFetcher* m_tiles = nullptr;
};

}  // namespace standin
