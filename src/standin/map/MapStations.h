// SPDX-License-Identifier: GPL-3.0-or-later
// The stations the map shows, kept up to date one heard line at a time and
// found by place through a grid over Web Mercator world coordinates, so that a
// line costs the same however many stations are known and a frame reads only
// the cells in view.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standin/base/MapFilter.h"
#include "standin/map/HeardCounts.h"
#include "standin/map/MapProjection.h"
#include "standin/map/StationHistory.h"
#include "standin/map/WeatherLabel.h"

namespace standin {

// The map's part of a station of the host's list, at the same index; its name
// is read from the list.
struct TMapStation {
  char SymbolTable = '/';
  char SymbolCode = ' ';
  bool Heard = false;  // false: an index the map has not been told of
  bool HasPosition = false;
  // What the View menu's filters ask of it.
  bool ViaInternet = false;
  TStationKind Kind = TStationKind::Other;
  std::uint32_t Cell = 0;
  std::uint32_t Slot = 0;
  double HeardAt = 0;  // seconds on the caller's clock
  // The place last heard, in degrees, whose world point ends the track: the
  // same place heard again is known without working the projection out again.
  double Latitude = 0;
  double Longitude = 0;
  // A weather station's last weather; null for other stations.
  std::unique_ptr<TWeatherReading> Weather;
  // Where it was heard lately, the current place last (never empty once it has a place).
  TStationHistory History;
  // Its packets of the last kTrackAgeSeconds, by the minute.
  THeardCounts Packets;

  // Its place in world coordinates, the last of its track.
  TWorldPoint World() const {
    const std::span<const TTrackPoint> track = History.Track();
    return track.empty() ? TWorldPoint{} : track.back().World;
  }
};

class TMapStations {
 public:
  static constexpr int kGridSize = 256;  // cells along each side of the world
  static constexpr std::size_t kTrackLength = 10;
  static constexpr double kTrackAgeSeconds = 60.0 * 60.0;  // as long as a station stays in a client's cache

  TMapStations();

  // The station at `index` of the host's station list was heard: its symbol and,
  // when `hasPosition`, its place. A packet without a place leaves the last one.
  void Update(std::size_t index, char symbolTable, char symbolCode, bool hasPosition, double latitude, double longitude,
              double now);
  // How many packets the station at `index` sent in the kTrackAgeSeconds
  // before `now`, to the minute: the minute an hour ago counts whole.
  int PacketsHeard(std::size_t index, double now) const;
  // How the station at `index` was last heard: its kind and whether through the Internet.
  void SetHowHeard(std::size_t index, TStationKind kind, bool viaInternet);
  // The symbol of the station at `index`, learnt apart from its place.
  void SetSymbol(std::size_t index, char symbolTable, char symbolCode);
  // The station at `index` reported its weather.
  void SetWeather(std::size_t index, const TWeatherReading& reading);
  void Clear();
  // The station at `index` is gone from the host's list, whose last station
  // took its place: the same is done here.
  void Remove(std::size_t index);

  // Null for an index never heard.
  const TMapStation* At(std::size_t index) const {
    return index < m_stations.size() && m_stations[index].Heard ? &m_stations[index] : nullptr;
  }
  std::size_t Size() const { return m_stations.size(); }
  std::size_t Placed() const { return m_placed; }

  // Calls `visit(index, world)` for the stations in the world rectangle, whose
  // west and east may lie beyond 0 and 1 (a view across the 180th meridian);
  // every station at most once, a few just outside too (cells are whole). The
  // cells hold the places themselves, so a walk over many stations reads memory
  // in order; At(index) gives the rest of a station that is drawn.
  template <class TVisit>
  void ForEachIn(double minX, double minY, double maxX, double maxY, TVisit&& visit) const {
    const int top = CellOf(minY);
    const int bottom = CellOf(maxY);
    int west = static_cast<int>(std::floor(minX * kGridSize));
    int east = static_cast<int>(std::floor(maxX * kGridSize));
    if (east - west >= kGridSize) {
      west = 0;
      east = kGridSize - 1;
    }
    for (int row = top; row <= bottom; ++row)
      for (int column = west; column <= east; ++column) {
        const int wrapped = ((column % kGridSize) + kGridSize) % kGridSize;
        for (const TCellEntry& entry :
             m_cells[(static_cast<std::size_t>(row) * kGridSize) + static_cast<std::size_t>(wrapped)])
          visit(entry.Index, entry.World);
      }
  }

 private:
  static int CellOf(double world);
  void Place(std::uint32_t index, TMapStation& station);
  void Unplace(TMapStation& station);

  // Grown a block at a time: no third of it kept spare, no copy as it grows.
  std::deque<TMapStation> m_stations;
  struct TCellEntry {
    TWorldPoint World;
    std::uint32_t Index = 0;
  };
  // A cell's entries in 16 bytes, for the 65,536 cells, most of them empty.
  class TCell {
   public:
    const TCellEntry* begin() const { return m_entries.get(); }
    const TCellEntry* end() const { return m_entries.get() + m_size; }
    std::uint32_t Size() const { return m_size; }
    TCellEntry& operator[](std::size_t i) { return m_entries[i]; }
    TCellEntry& Last() { return m_entries[m_size - 1]; }
    void Add(const TCellEntry& entry);
    void RemoveLast() { --m_size; }
    void Clear() { m_size = 0; }

   private:
    std::unique_ptr<TCellEntry[]> m_entries;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
  };
  std::vector<TCell> m_cells;
  std::size_t m_placed = 0;
};

}  // namespace standin
