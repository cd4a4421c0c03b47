// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/PastStations.h"

#include <algorithm>
#include <string_view>

#include "aprs/APRSParser.h"
#include "standin/map/StationFilter.h"
#include "standin/map/WeatherLabel.h"
#include "text/Text.h"

namespace standin {

namespace {

// Everything before the first colon. With no colon, find gives npos and the whole line comes back,
// so "N0CALL>APRS,WIDE1-1:!..." gives "N0CALL>APRS,WIDE1-1".
std::string_view HeaderOf(std::string_view line) { return line.substr(0, line.find(':')); }

// Everything after the first colon. A line without a colon gives an empty info, while HeaderOf
// gives the whole line.
std::string_view InfoOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

// Compares the two names letter by letter without regard to case, and only when their lengths
// match.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return text::ToUpper(x) == text::ToUpper(y); });
}

}  // namespace

TPastStationsBuilder::TPastStationsBuilder(std::int64_t time) : m_past(std::make_unique<TPastStations>()) {
  m_past->Time = time;
}

void TPastStationsBuilder::Add(const tarvik::THistoryRecord& record) {
  // A nameless record, or one received after the window's end, is skipped and is not counted in
  // Packets.
  if (record.Name.empty() || record.Time > m_past->Time) return;
  ++m_past->Packets;
  // A name too long for its key is told apart by the name the station was first heard under.
  const aprs::TCallsignKey key = aprs::TCallsignKey::Upper(record.Name);
  // On a key match, the predicate compares the held station's name with this record's name,
  // without regard to case.
  const auto [slot, added] = m_index.Insert(key, key.Hash(), [this, &record](const auto& held) {
    return SameName(m_past->Heard[held.Value].Callsign(), record.Name);
  });
  // A new station takes the next index in both m_lines and Heard, so the two vectors and the map
  // stay aligned by index.
  if (added) {
    slot->Value = static_cast<std::uint32_t>(m_lines.size());
    m_lines.emplace_back();
    m_past->Heard.emplace_back(record.Name, std::string_view(), std::string_view());
  }
  const std::uint32_t index = slot->Value;
  TLines& lines = m_lines[index];
  // The latest place's line stays when a line without one comes.
  if (lines.LastPlaced && !record.HasPosition) lines.EarlierPlaced.swap(lines.Last);
  lines.Last.assign(record.Line);
  lines.LastPlaced = record.HasPosition;
  lines.ViaInternet = record.Via == tarvik::THistoryVia::Internet;
  if (record.HasPosition) {
    THeardStation& heard = m_past->Heard[index];
    heard.HasPosition = true;
    heard.Latitude = record.Latitude;
    heard.Longitude = record.Longitude;
  }
  // The map is updated for every record, placed or not, with the receive time as its clock value.
  m_past->Map.Update(index, 0, 0, record.HasPosition, record.Latitude, record.Longitude,
                     static_cast<double>(record.Time));
}

std::unique_ptr<TPastStations> TPastStationsBuilder::Finish() {
  TPastStations& past = *m_past;
  // Downwards, so that the last station, moved into a killed object's place, was already seen to.
  for (std::size_t index = m_lines.size(); index-- > 0;) {
    const TLines& lines = m_lines[index];
    const auto last = aprs::ParsePacket(lines.Last);
    if (last && last->IsObjectOrItem() && !last->AprsObject.Active) {
      past.Map.Remove(index);
      // Heard is compacted by moving its last entry into the freed slot, so Heard's order is not
      // kept.
      if (index + 1 != past.Heard.size()) past.Heard[index] = std::move(past.Heard.back());
      past.Heard.pop_back();
      continue;
    }
    // A frame without a symbol (a status, a message) leaves the one its last place came with.
    auto symbolFrom = last && last->SymbolTable && last->SymbolCode ? nullptr : aprs::ParsePacket(lines.Placed());
    // Prefers the placed line's parse when one was made, and otherwise uses the last line.
    const aprs::TAprsPacket* symbolic = symbolFrom ? &*symbolFrom : (last ? &*last : nullptr);
    const bool placedBySender = last && last->IsObjectOrItem();
    THeardStation& heard = past.Heard[index];
    heard.PlacedBySender = placedBySender;
    heard.SetLine(HeaderOf(lines.Last), InfoOf(lines.Last));
    if (symbolic && symbolic->SymbolTable && symbolic->SymbolCode) {
      heard.SymbolTable = symbolic->SymbolTable;
      heard.SymbolCode = symbolic->SymbolCode;
      past.Map.SetSymbol(index, heard.SymbolTable, heard.SymbolCode);
    }
    // Set even when no symbol was found, with whatever symbol the station already holds.
    past.Map.SetHowHeard(index, KindOf(heard.SymbolTable, heard.SymbolCode, placedBySender), lines.ViaInternet);
    if (last && last->HasWeather) past.Map.SetWeather(index, WeatherReadingOf(*last));
  }
  return std::move(m_past);
}

std::unique_ptr<TPastStations> ReadPastStations(tarvik::THistoryStore& store, std::int64_t time, std::int64_t width,
                                                const std::function<bool()>& goOn) {
  TPastStationsBuilder builder(time);
  tarvik::THistoryQuery query;
  // With time 1000 and width 60 the query runs from 940 to 1001, so second 1000 is read.
  query.From = time - width;
  query.Until = time + 1;
  bool stopped = false;
  store.Read(query, [&](const tarvik::THistoryRecord& record) {
    // goOn is asked before each record, and returning false from the callback ends the read.
    if (goOn && !goOn()) {
      stopped = true;
      return false;
    }
    builder.Add(record);
    return true;
  });
  // A stopped read gives null, not the partial stations gathered so far.
  if (stopped) return nullptr;
  return builder.Finish();
}

}  // namespace standin
