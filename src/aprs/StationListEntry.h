// SPDX-License-Identifier: GPL-3.0-or-later
// A station as the host's station list gives it: not a line as heard, but its
// callsign, symbol, header and information field, read at one time. Decoding
// the same entry again gives the same packet, so the cache can keep the entry
// instead of the packet.
#pragma once

#include <string_view>

#include "aprs/APRSData.h"

namespace aprs {

// The RawPacket of a packet read from the host's station list.
inline constexpr std::string_view kStationListRawPacket = "From Oxbel's Station List";

struct TStationListEntry {
  std::string_view Callsign;  // trimmed
  char SymbolTable = 0;
  char SymbolCode = 0;
  std::string_view Header;     // "source>destination,path"
  std::string_view InfoField;  // with its data type character
  TDateTime Read = 0.0;        // when it was read: the packet's time stamp and receive time
};

// Fills the path flags and destination from the host's "source>destination,path" header.
void ApplyStationHeader(std::string_view header, TAprsPacket& packet);

// Decodes `entry` into `packet`, which should be fresh.
void DecodeStationListEntry(const TStationListEntry& entry, TAprsPacket& packet);

}  // namespace aprs
