// SPDX-License-Identifier: GPL-3.0-or-later
// Place names, drawn while the online tiles are off (tiles carry names of
// their own). Stations come first: a name that would touch a station's icon
// or label is left out, so the names are picked again with every frame, after
// the stations layer has placed its own.
#pragma once

#include <memory>

#include "standin/map/BasemapPainter.h"
#include "standin/map/Places.h"
#include "standin/mapwindow/layers/MapLayer.h"
#include "standin/mapwindow/layers/StationsLayer.h"

namespace standin {

class TTileFetcher;

class TPlaceNamesLayer final : public TMapLayer {
 public:
  explicit TPlaceNamesLayer(const TStationsLayer& stations) : m_stations(stations) {}
  void Paint(QPainter& painter, const TLayerView& view) override;

  // May be null.
  void SetPlaces(std::shared_ptr<const TPlaces> places);
  void SetTiles(const TTileFetcher* tiles) { m_tiles = tiles; }

 private:
  const TStationsLayer& m_stations;
  std::shared_ptr<const TPlaces> m_places;
  TPlaceNameCache m_names;  // laid out once, drawn in many frames
  const TTileFetcher* m_tiles = nullptr;
};

}  // namespace standin
