// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/PlaceNamesLayer.h"

#include "standin/tiles/TileFetcher.h"

namespace standin {

void TPlaceNamesLayer::SetPlaces(std::shared_ptr<const TPlaces> places) {
  m_places = std::move(places);
  m_names = {};
}

void TPlaceNamesLayer::Paint(QPainter& painter, const TLayerView& view) {
  if (!m_places || (m_tiles && m_tiles->Enabled())) return;
  // Clear of the menu bar and the status bar, which lie over the map.
  const TLabelBox room{0, double(view.Top), double(view.Rect.width()), double(view.Rect.height() - view.Foot)};
  PaintPlaceNames(painter, *m_places, view.Map, room, m_names, &m_stations.Taken(), view.Style);
}

}  // namespace standin
