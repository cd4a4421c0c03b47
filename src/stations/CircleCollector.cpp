// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/CircleCollector.h"

#include <algorithm>
#include <stdexcept>

#include "stations/reach/ReachCircles.h"

namespace tarvik {

// Bounds in degrees become map coordinates in minutes; the top edge is the northern one.
float TCollectingMap::GetMapLeft() { return static_cast<float>(m_bounds.West * kMinutesPerDegree); }
float TCollectingMap::GetMapTop() { return static_cast<float>(m_bounds.North * kMinutesPerDegree); }
float TCollectingMap::GetMapWidth() {
  // The difference is taken in double before the result is narrowed to float.
  return static_cast<float>((static_cast<double>(m_bounds.East) - m_bounds.West) * kMinutesPerDegree);
}
float TCollectingMap::GetMapHeight() {
  // South minus North: with North 50 and South 40 the height is negative.
  return static_cast<float>((static_cast<double>(m_bounds.South) - m_bounds.North) * kMinutesPerDegree);
}

// Falls back to the brief packet when no cache was set, when the station is null, or when the
// cache yields no whole packet.
const aprs::TAprsPacket* TCircleEntry::Whole(const aprs::TAprsPacket* station) {
  if (m_cache == nullptr || station == nullptr) return station;
  const aprs::TAprsPacket* whole = m_cache->Whole(m_index, m_whole);
  return whole != nullptr ? whole : station;
}

// Records the circle instead of drawing it; calls made while no station is set record nothing.
void TCollectingMap::DrawCircle(float& x, float& y, float& radius, std::int32_t& color, float&, double&, float&) {
  if (m_station == nullptr) return;
  Circles.push_back(ExportCircleOf(*m_entry.Whole(m_station), TRangeCircle{x, y, radius}, color, m_kind));
  // A coverage row is set only for reach circles, and its reach and sources are copied onto the
  // circle.
  if (m_row != nullptr) {
    Circles.back().ReachMiles = m_row->ReachMiles;
    Circles.back().Sources = m_row->Sources;
  }
}

// The aliasing constructor with an empty owner makes a pointer that owns nothing, so this object
// must outlive every copy.
std::shared_ptr<host::_clsOxbMap> TCollectingMap::GetMap() {
  // The map lives as long as the pass that asks for it; the pointer does not own it.
  return std::shared_ptr<host::_clsOxbMap>(std::shared_ptr<void>(), this);
}

void TCollectingMap::SetStation(const aprs::TAprsPacket* station, TCircleKind kind, const TCoverageRow* row) {
  m_station = station;
  m_kind = kind;
  m_row = row;
  m_entry.Reset();
}

void TCircleTee::DrawCircle(float& x, float& y, float& radius, std::int32_t& color, float& startAngle, double& endAngle,
                            float& aspect) {
  // Forwarded before the station check, so the host still draws circles that are not recorded.
  Map().DrawCircle(x, y, radius, color, startAngle, endAngle, aspect);
  if (m_station == nullptr) return;
  Circles.push_back(ExportCircleOf(*m_entry.Whole(m_station), TRangeCircle{x, y, radius}, color, m_kind));
  if (m_row != nullptr) {
    Circles.back().ReachMiles = m_row->ReachMiles;
    Circles.back().Sources = m_row->Sources;
  }
}

std::shared_ptr<host::_clsOxbMap> TCircleTee::GetMap() {
  // Kept so that Map can forward later drawing; a null host map makes this return null as well.
  m_map = m_host.GetMap();
  // The tee lives as long as the pass that asks for it; the pointer does not own it.
  return m_map ? std::shared_ptr<host::_clsOxbMap>(std::shared_ptr<void>(), this) : nullptr;
}

host::_clsOxbMap& TCircleTee::Map() {
  // Map throws when GetMap has not been called or returned null.
  if (!m_map) throw std::logic_error("The map was used before it was asked for");
  return *m_map;
}

void TCircleTee::SetStation(const aprs::TAprsPacket* station, TCircleKind kind, const TCoverageRow* row) {
  m_station = station;
  m_kind = kind;
  m_row = row;
  // The entry is cleared, so SetEntry must follow for each station, as in the plotting lambdas
  // below.
  m_entry.Reset();
}

void PlotCirclesKept(TMapSource& host, const aprs::TPacketCache& cache, const TCircleChoice& choice, bool fullSize,
                     std::vector<TExportCircle>& drawn) {
  TCircleTee tee(host);
  const TCircleKind kind = choice.DrawDf ? TCircleKind::Df : TCircleKind::Range;
  drawn.clear();
  // A single buffer reused for every index, so a station pointer from Brief may be valid only
  // until the next index.
  aprs::TAprsPacket brief;
  try {
    PlotCircles(
        tee, cache.Count(),
        [&](int index) {
          const aprs::TAprsPacket* station = cache.Brief(index, brief);
          tee.SetStation(station, kind);
          tee.SetEntry(cache, index);
          return station;
        },
        choice, fullSize);
  } catch (...) {
    // Circles recorded before an exception are still handed back before it is rethrown.
    drawn = std::move(tee.Circles);
    throw;
  }
  drawn = std::move(tee.Circles);
}

void PlotReachCirclesKept(TMapSource& host, const aprs::TPacketCache& cache, const std::vector<TCoverageRow>& rows,
                          std::vector<TExportCircle>& drawn) {
  TCircleTee tee(host);
  drawn.clear();
  aprs::TAprsPacket brief;
  try {
    PlotReachCircles(tee, rows, [&](const TCoverageRow& row) {
      const int index = cache.IndexOfName(row.Callsign);
      // When the callsign has no brief packet, SetStation gets null and the tee records nothing
      // for that row.
      tee.SetStation(cache.Brief(index, brief), TCircleKind::Reach, &row);
      tee.SetEntry(cache, index);
    });
  } catch (...) {
    drawn = std::move(tee.Circles);
    throw;
  }
  drawn = std::move(tee.Circles);
}

std::vector<TExportCircle> CollectCircles(const aprs::TPacketCache& cache, const TGeoBounds& bounds,
                                          const TCircleChoice& choice, bool fullSize) {
  // No host map is involved; the given bounds alone define the coordinate frame.
  TCollectingMap map(bounds);
  const TCircleKind kind = choice.DrawDf ? TCircleKind::Df : TCircleKind::Range;
  aprs::TAprsPacket brief;
  PlotCircles(
      map, cache.Count(),
      [&](int index) {
        const aprs::TAprsPacket* station = cache.Brief(index, brief);
        map.SetStation(station, kind);
        map.SetEntry(cache, index);
        return station;
      },
      choice, fullSize);
  return std::move(map.Circles);
}

std::vector<TExportCircle> CollectReachCircles(const aprs::TPacketCache& cache, const std::vector<TCoverageRow>& rows,
                                               const TGeoBounds& bounds) {
  TCollectingMap map(bounds);
  aprs::TAprsPacket brief;
  PlotReachCircles(map, rows, [&](const TCoverageRow& row) {
    const int index = cache.IndexOfName(row.Callsign);
    map.SetStation(cache.Brief(index, brief), TCircleKind::Reach, &row);
    map.SetEntry(cache, index);
  });
  return std::move(map.Circles);
}

std::optional<TGeoBounds> StationExtent(const aprs::TPacketCache& cache) {
  // Only stations with a valid position count; with none, the result stays empty.
  std::optional<TGeoBounds> extent;
  aprs::TAprsPacket brief;
  for (int i = 0; i < cache.Count(); ++i) {
    const aprs::TAprsPacket* station = cache.Brief(i, brief);
    if (station == nullptr || !station->Position.Valid) continue;
    const auto latitude = static_cast<float>(station->Position.Latitude.Value);
    const auto longitude = static_cast<float>(station->Position.Longitude.Value);
    if (!extent) {
      extent = TGeoBounds{longitude, longitude, latitude, latitude};
      continue;
    }
    extent->West = std::min(extent->West, longitude);
    extent->East = std::max(extent->East, longitude);
    extent->South = std::min(extent->South, latitude);
    extent->North = std::max(extent->North, latitude);
  }
  if (!extent) return extent;
  // The margin is a tenth of the span, or kExtentMarginDegrees when that is larger; e.g. a 20°
  // span gets 2° on each side if the minimum is smaller, and the edges are then clamped to
  // kWholeWorld.
  const double xMargin = std::max(kExtentMarginDegrees, (static_cast<double>(extent->East) - extent->West) / 10.0);
  const double yMargin = std::max(kExtentMarginDegrees, (static_cast<double>(extent->North) - extent->South) / 10.0);
  extent->West = static_cast<float>(std::max<double>(kWholeWorld.West, extent->West - xMargin));
  extent->East = static_cast<float>(std::min<double>(kWholeWorld.East, extent->East + xMargin));
  extent->South = static_cast<float>(std::max<double>(kWholeWorld.South, extent->South - yMargin));
  extent->North = static_cast<float>(std::min<double>(kWholeWorld.North, extent->North + yMargin));
  return extent;
}

std::vector<TGeoBounds> SplitAtAntimeridian(const TGeoBounds& bounds) {
  // West greater than East means the box crosses the antimeridian; e.g. West 170, East -170
  // becomes 170 up to the world's eastern edge plus the world's western edge up to -170.
  if (bounds.West <= bounds.East) return {bounds};
  TGeoBounds western = bounds;
  western.East = kWholeWorld.East;
  TGeoBounds eastern = bounds;
  eastern.West = kWholeWorld.West;
  return {western, eastern};
}

}  // namespace tarvik
