// SPDX-License-Identifier: GPL-3.0-or-later
// What the host's station list keeps of one station, as the map reads it.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// The last that was heard from one station.
struct THeardStation {
  std::string Callsign;   // or an object's or item's name
  std::string Header;     // source>destination,path
  std::string InfoField;  // with its data type character
  char SymbolTable = 0;
  char SymbolCode = 0;
  // The last place heard, in degrees; a packet without one leaves it.
  bool HasPosition = false;
  double Latitude = 0.0;
  double Longitude = 0.0;
  std::string Sender{};           // who sent an object or item; empty for a station
  std::uint64_t HeardSerial = 0;  // the host's count of lines learnt when it was last heard
};

}  // namespace standin
