// SPDX-License-Identifier: GPL-3.0-or-later
// What the host's station list keeps of one station, as the map reads it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace standin {

// The source callsign of a header: upper case, without a trailing "*".
std::string SourceOf(std::string_view header);

// How the last packet of a station came: by a feed that hears the radio (a
// TNC, or a replay of radio frames) or by the Internet (APRS-IS). FromPath: a
// station not learnt from a feed, judged by the path of its packet instead.
enum class THeardVia : std::uint8_t { FromPath, Radio, Internet };

// The last that was heard from one station.
class THeardStation {
 public:
  THeardStation() = default;
  THeardStation(std::string_view callsign, std::string_view header, std::string_view infoField, char symbolTable = 0,
                char symbolCode = 0, bool hasPosition = false, double latitude = 0.0, double longitude = 0.0,
                bool placedBySender = false)
      : SymbolTable(symbolTable),
        SymbolCode(symbolCode),
        HasPosition(hasPosition),
        PlacedBySender(placedBySender),
        Latitude(latitude),
        Longitude(longitude) {
    Set(callsign, header, infoField);
  }

  char SymbolTable = 0;
  char SymbolCode = 0;
  // The last place heard, in degrees; a packet without one leaves it.
  bool HasPosition = false;
  // An object or item, placed by the source of its line.
  bool PlacedBySender = false;
  double Latitude = 0.0;
  double Longitude = 0.0;
  std::uint64_t HeardSerial = 0;  // the host's count of lines learnt when it was last heard
  // Radio also when its last packet came by the Internet first and a radio
  // feed heard it too: that is real radio evidence.
  THeardVia Via = THeardVia::FromPath;
  std::uint8_t Feed = 0;  // the host's feed that brought it, counted from 0

  THeardStation(const THeardStation& other) { *this = other; }
  THeardStation& operator=(const THeardStation& other);
  // A station moved from is left empty.
  THeardStation(THeardStation&& other) noexcept { *this = std::move(other); }
  THeardStation& operator=(THeardStation&& other) noexcept;
  ~THeardStation() = default;

  // Its callsign, or an object's or item's name.
  std::string_view Callsign() const { return Text().substr(0, m_callsignSize); }
  // The last line heard, "header:information field".
  std::string_view Line() const { return Text().substr(m_callsignSize); }
  std::string_view Header() const { return Line().substr(0, m_headerSize); }  // source>destination,path
  // With its data type character.
  std::string_view InfoField() const {
    const std::string_view line = Line();
    return line.size() > m_headerSize ? line.substr(m_headerSize + 1) : std::string_view();
  }
  // Who sent an object or item; empty for a station.
  std::string Sender() const { return PlacedBySender ? SourceOf(Header()) : std::string(); }

  // A station's next line mostly fits the buffer of its last one.
  void SetLine(std::string_view header, std::string_view infoField);
  void SetCallsign(std::string_view callsign);

 private:
  std::string_view Text() const { return {m_text.get(), m_size}; }
  // Everything but the buffer: what a copy and a move both take.
  void CopyValues(const THeardStation& other);
  void Set(std::string_view callsign, std::string_view header, std::string_view infoField) {
    Assign(callsign, {}, 0);
    SetLine(header, infoField);
  }
  // Makes the buffer hold `callsign` then `line`, whose header is `headerSize` bytes.
  void Assign(std::string_view callsign, std::string_view line, std::uint32_t headerSize);

  // The callsign, then the line: one buffer of m_capacity bytes, m_size of them used.
  std::unique_ptr<char[]> m_text;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 0;
  std::uint32_t m_callsignSize = 0;
  std::uint32_t m_headerSize = 0;
};

// The host's list: grown a block at a time, it neither keeps a third of itself
// spare nor copies itself as it grows.
using THeardStations = std::deque<THeardStation>;

}  // namespace standin
