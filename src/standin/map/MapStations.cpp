// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/MapStations.h"

#include <algorithm>

#include "text/Units.h"

namespace standin {

// One cell per grid square, stored row by row.
TMapStations::TMapStations() : m_cells(static_cast<std::size_t>(kGridSize) * kGridSize) {}

// A coordinate at or beyond 1 falls in the last cell and one below 0 in the first, so every placed
// station gets a cell.
int TMapStations::CellOf(double world) {
  return std::clamp(static_cast<int>(std::floor(world * kGridSize)), 0, kGridSize - 1);
}

void TMapStations::Update(std::size_t index, char symbolTable, char symbolCode, bool hasPosition, double latitude,
                          double longitude, double now) {
  // Unlike the setters below, Update grows the list, so any index becomes valid, with default
  // stations in between.
  if (index >= m_stations.size()) m_stations.resize(index + 1);
  TMapStation& station = m_stations[index];
  station.Heard = true;
  station.HeardAt = now;
  // Counted for every line, with or without a position.
  station.Packets.Add(now, kTrackAgeSeconds);
  // A line without a symbol keeps the one already known.
  if (symbolTable && symbolCode) {
    station.SymbolTable = symbolTable;
    station.SymbolCode = symbolCode;
  }
  // The station still counts as heard, and its last position stays.
  if (!hasPosition || !std::isfinite(latitude) || !std::isfinite(longitude)) return;
  const bool moved = !station.HasPosition || latitude != station.Latitude || longitude != station.Longitude;
  // The track keeps the places of the last hour, a repeat of the same place once.
  station.History.ForgetPlaces(now, kTrackAgeSeconds);
  // An unmoved station with a track marks the time it was still there instead of adding a repeat.
  if (!moved && !station.History.Track().empty()) {
    station.History.StillAt(now);
    return;
  }
  station.Latitude = latitude;
  station.Longitude = longitude;
  const TWorldPoint world = ToWorld(longitude * units::kMinutesPerDegree, latitude * units::kMinutesPerDegree);
  station.History.AddPlace({world, now}, kTrackLength);
  // An unmoved station whose place was re-added keeps its grid entry.
  if (!moved) return;
  // Unplace runs while Cell and Slot still name the old entry.
  if (station.HasPosition) Unplace(station);
  station.HasPosition = true;
  Place(static_cast<std::uint32_t>(index), station);
}

void TMapStations::SetHowHeard(std::size_t index, TStationKind kind, bool viaInternet) {
  // An unknown index is ignored here, not added.
  if (index >= m_stations.size()) return;
  m_stations[index].Kind = kind;
  m_stations[index].ViaInternet = viaInternet;
}

void TMapStations::SetSymbol(std::size_t index, char symbolTable, char symbolCode) {
  if (index >= m_stations.size()) return;
  m_stations[index].SymbolTable = symbolTable;
  m_stations[index].SymbolCode = symbolCode;
}

int TMapStations::PacketsHeard(std::size_t index, double now) const {
  if (index >= m_stations.size()) return 0;
  return m_stations[index].Packets.Count(now, kTrackAgeSeconds);
}

void TMapStations::SetWeather(std::size_t index, const TWeatherReading& reading) {
  if (index >= m_stations.size()) return;
  std::unique_ptr<TWeatherReading>& weather = m_stations[index].Weather;
  // Reuses the reading already allocated.
  if (weather)
    *weather = reading;
  else
    weather = std::make_unique<TWeatherReading>(reading);
}

void TMapStations::Clear() {
  m_stations.clear();
  for (TCell& cell : m_cells) cell.Clear();
  m_placed = 0;
}

void TMapStations::Remove(std::size_t index) {
  if (index >= m_stations.size()) return;
  TMapStation& leaving = m_stations[index];
  // Unplaced before the move, while this station's Cell and Slot still apply.
  if (leaving.HasPosition) Unplace(leaving);
  const std::size_t last = m_stations.size() - 1;
  if (index != last) {
    // Swap and pop: with five stations, removing 1 moves station 4 into 1, and its grid entry's
    // Index is rewritten from 4 to 1 so Unplace can find it later.
    leaving = std::move(m_stations[last]);
    if (leaving.HasPosition) m_cells[leaving.Cell][leaving.Slot].Index = static_cast<std::uint32_t>(index);
  }
  m_stations.pop_back();
}

void TMapStations::TCell::Add(const TCellEntry& entry) {
  if (m_size == m_capacity) {
    // Doubles from 1; entries are copied into the new array, which then replaces the old.
    const std::uint32_t capacity = m_capacity == 0 ? 1 : m_capacity * 2;
    auto grown = std::make_unique_for_overwrite<TCellEntry[]>(capacity);
    std::copy(begin(), end(), grown.get());
    m_entries = std::move(grown);
    m_capacity = capacity;
  }
  m_entries[m_size++] = entry;
}

void TMapStations::Place(std::uint32_t index, TMapStation& station) {
  const TWorldPoint world = station.World();
  // Row from the latitude's cell, column from the longitude's.
  station.Cell = static_cast<std::uint32_t>(CellOf(world.Y) * kGridSize + CellOf(world.X));
  TCell& cell = m_cells[station.Cell];
  // The size before Add is the slot the new entry takes.
  station.Slot = cell.Size();
  cell.Add({world, index});
  ++m_placed;
}

void TMapStations::Unplace(TMapStation& station) {
  // The cell's last entry takes the leaving station's slot.
  TCell& cell = m_cells[station.Cell];
  const TCellEntry last = cell.Last();
  // When the leaving station is itself the last entry, this writes its own slot back onto it
  // before RemoveLast removes it.
  cell[station.Slot] = last;
  // Relies on every entry's Index naming its station's current place in m_stations, which Remove
  // keeps true after a move.
  m_stations[last.Index].Slot = station.Slot;
  cell.RemoveLast();
  --m_placed;
}

}  // namespace standin
