// SPDX-License-Identifier: GPL-3.0-or-later
// What the map owes and lacks, over everything: the tiles' attribution in the
// bottom right corner while they are on, and why there is no basemap.
#pragma once

#include <QString>

#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

class TTileFetcher;

class TCreditLayer final : public TMapLayer {
 public:
  void Paint(QPainter& painter, const TLayerView& view) override;

  // Null for none.
  void SetTiles(const TTileFetcher* tiles) { m_tiles = tiles; }
  // Empty when there is a basemap.
  void SetBasemapProblem(QString problem) { m_basemapProblem = std::move(problem); }

 private:
  const TTileFetcher* m_tiles = nullptr;
  QString m_basemapProblem;
};

}  // namespace standin
