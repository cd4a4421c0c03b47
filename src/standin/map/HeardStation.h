// SPDX-License-Identifier: GPL-3.0-or-later
// What the host's station list keeps of one station, as the map reads it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace standin {

// The source callsign of a header: upper case, without a trailing "*".
std::string SourceOf(std::string_view header);

// The last that was heard from one station.
struct THeardStation {
  THeardStation() = default;
  THeardStation(std::string callsign, std::string_view header, std::string_view infoField, char symbolTable = 0,
                char symbolCode = 0, bool hasPosition = false, double latitude = 0.0, double longitude = 0.0,
                bool placedBySender = false)
      : Callsign(std::move(callsign)),
        SymbolTable(symbolTable),
        SymbolCode(symbolCode),
        HasPosition(hasPosition),
        PlacedBySender(placedBySender),
        Latitude(latitude),
        Longitude(longitude) {
    SetLine(header, infoField);
  }

  std::string Callsign;  // or an object's or item's name
  // The last line heard, "header:information field", in one buffer.
  std::string Line;
  std::uint32_t HeaderSize = 0;
  char SymbolTable = 0;
  char SymbolCode = 0;
  // The last place heard, in degrees; a packet without one leaves it.
  bool HasPosition = false;
  // An object or item, placed by the source of its line.
  bool PlacedBySender = false;
  double Latitude = 0.0;
  double Longitude = 0.0;
  std::uint64_t HeardSerial = 0;  // the host's count of lines learnt when it was last heard

  // Who sent an object or item; empty for a station.
  std::string Sender() const { return PlacedBySender ? SourceOf(Header()) : std::string(); }

  std::string_view Header() const { return std::string_view(Line).substr(0, HeaderSize); }  // source>destination,path
  // With its data type character.
  std::string_view InfoField() const {
    return Line.size() > HeaderSize ? std::string_view(Line).substr(HeaderSize + 1) : std::string_view();
  }
  // Assigned, not replaced: a station's next line mostly fits the buffer of its last one.
  void SetLine(std::string_view header, std::string_view infoField) {
    Line.assign(header);
    Line += ':';
    Line += infoField;
    HeaderSize = static_cast<std::uint32_t>(header.size());
  }
};

// The host's list: grown a block at a time, it neither keeps a third of itself
// spare nor copies itself as it grows.
using THeardStations = std::deque<THeardStation>;

}  // namespace standin
