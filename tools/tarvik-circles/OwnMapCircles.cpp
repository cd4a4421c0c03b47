// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-circles/OwnMapCircles.h"

#include "stations/CircleCollector.h"
#include "stations/reach/ReachCircles.h"

namespace tarvik::circles {

namespace {

// Half the side of a station's own map. Such a map is 0.12 minutes of arc
// high, so only a circle under about 2 m across would be too small for it;
// the side stays wide of the 32-bit rounding of a longitude near 180 degrees.
constexpr float kOwnMapHalfSideDegrees = 0.001F;

// Draws each station's circles on a tiny map of its own and gathers them for export. AroundPoint
// makes a square 0.002 degrees on a side around a position, given as low and high longitude, then
// high and low latitude. For every cached station (CirclesOnOwnMaps), or every coverage row
// (ReachCirclesOnOwnMaps), that the filter keeps, a TCollectingMap is built on that square and
// given the station before the plot call. Append then moves that map's circles onto the result.
// Because each map hugs its point, the plot drops no circle as too small.
TGeoBounds AroundPoint(double latitude, double longitude) {
  const auto lat = static_cast<float>(latitude);
  const auto lon = static_cast<float>(longitude);
  return TGeoBounds{lon - kOwnMapHalfSideDegrees, lon + kOwnMapHalfSideDegrees, lat + kOwnMapHalfSideDegrees,
                    lat - kOwnMapHalfSideDegrees};
}

void Append(std::vector<TExportCircle>& to, std::vector<TExportCircle>&& more) {
  // The elements of `more` are moved, not copied; the callers pass a map's Circles, which they do
  // not use afterwards.
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<TExportCircle> CirclesOnOwnMaps(const aprs::TPacketCache& cache, const TCircleChoice& choice, bool fullSize,
                                            const TPlaceFilter& keep) {
  // DrawDf selects DF circles; otherwise range circles are drawn.
  const TCircleKind kind = choice.DrawDf ? TCircleKind::Df : TCircleKind::Range;
  std::vector<TExportCircle> circles;
  // One scratch packet is handed to every Brief call in the loop.
  aprs::TAprsPacket brief;
  for (int index = 0; index < cache.Count(); ++index) {
    const aprs::TAprsPacket* station = cache.Brief(index, brief);
    // A null Brief skips that cache entry, so it draws nothing.
    if (station == nullptr) continue;
    const double latitude = station->Position.Latitude.Value;
    const double longitude = station->Position.Longitude.Value;
    if (!keep(latitude, longitude)) continue;
    TCollectingMap map(AroundPoint(latitude, longitude));
    map.SetStation(station, kind);
    map.SetEntry(cache, index);
    // The count of 1 and the callback that ignores its index make the plot see only this one
    // station.
    PlotCircles(
        map, 1, [station](int) { return station; }, choice, fullSize);
    Append(circles, std::move(map.Circles));
  }
  return circles;
}

std::vector<TExportCircle> ReachCirclesOnOwnMaps(const aprs::TPacketCache& cache, const std::vector<TCoverageRow>& rows,
                                                 const TPlaceFilter& keep) {
  std::vector<TExportCircle> circles;
  aprs::TAprsPacket brief;
  for (const TCoverageRow& row : rows) {
    if (!keep(row.Latitude, row.Longitude)) continue;
    TCollectingMap map(AroundPoint(row.Latitude, row.Longitude));
    // The row goes in as a one-element list. Before drawing, the callback looks up the row's
    // callsign in the cache and sets the map's station, with the row attached, and its entry.
    PlotReachCircles(map, {row}, [&](const TCoverageRow& drawn) {
      const int index = cache.IndexOfName(drawn.Callsign);
      map.SetStation(cache.Brief(index, brief), TCircleKind::Reach, &drawn);
      map.SetEntry(cache, index);
    });
    Append(circles, std::move(map.Circles));
  }
  return circles;
}

}  // namespace tarvik::circles
