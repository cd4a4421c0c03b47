// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/PastStations.h"

#include <string_view>

#include "aprs/APRSParser.h"
#include "standin/map/StationFilter.h"
#include "standin/map/WeatherLabel.h"
#include "text/Text.h"

namespace standin {

namespace {

std::string_view HeaderOf(std::string_view line) { return line.substr(0, line.find(':')); }

std::string_view InfoOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

}  // namespace

TPastStationsBuilder::TPastStationsBuilder(std::int64_t time) : m_past(std::make_unique<TPastStations>()) {
  m_past->Time = time;
}

void TPastStationsBuilder::Add(const tarvik::THistoryRecord& record) {
  if (record.Name.empty() || record.Time > m_past->Time) return;
  ++m_past->Packets;
  m_key.assign(text::Upper(record.Name));
  const auto [found, added] = m_index.try_emplace(m_key, static_cast<std::uint32_t>(m_lines.size()));
  const std::uint32_t index = found->second;
  if (added) {
    m_lines.emplace_back();
    m_past->Heard.emplace_back(record.Name, std::string_view(), std::string_view());
  }
  TLines& lines = m_lines[index];
  lines.Last.assign(record.Line);
  lines.ViaInternet = record.Via == tarvik::THistoryVia::Internet;
  if (record.HasPosition) {
    lines.LastPlaced.assign(record.Line);
    THeardStation& heard = m_past->Heard[index];
    heard.HasPosition = true;
    heard.Latitude = record.Latitude;
    heard.Longitude = record.Longitude;
  }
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
      if (index + 1 != past.Heard.size()) past.Heard[index] = std::move(past.Heard.back());
      past.Heard.pop_back();
      continue;
    }
    // A frame without a symbol (a status, a message) leaves the one its last place came with.
    auto symbolFrom = last && last->SymbolTable && last->SymbolCode ? nullptr : aprs::ParsePacket(lines.LastPlaced);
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
    past.Map.SetHowHeard(index, KindOf(heard.SymbolTable, heard.SymbolCode, placedBySender), lines.ViaInternet);
    if (last && last->HasWeather) past.Map.SetWeather(index, WeatherReadingOf(*last));
  }
  return std::move(m_past);
}

std::unique_ptr<TPastStations> ReadPastStations(tarvik::THistoryStore& store, std::int64_t time, std::int64_t width) {
  TPastStationsBuilder builder(time);
  tarvik::THistoryQuery query;
  query.From = time - width;
  query.Until = time + 1;
  store.Read(query, [&builder](const tarvik::THistoryRecord& record) {
    builder.Add(record);
    return true;
  });
  return builder.Finish();
}

}  // namespace standin
