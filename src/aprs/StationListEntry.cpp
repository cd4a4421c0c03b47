// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/StationListEntry.h"

#include <string>

#include "aprs/APRSParser.h"
#include "text/Text.h"

namespace aprs {

// Turns a station-list entry into a packet. ApplyStationHeader upper-cases the
// "source>destination,path" header, takes the first token after '>' as the destination and hands
// the rest to SetPathFlags. DecodeStationListEntry sets the fixed fields, applies the header and
// then decodes the information field. A header without '>' leaves the destination and path flags
// untouched.
void ApplyStationHeader(std::string_view headerIn, TAprsPacket& packet) {
  const std::string header = text::Upper(headerIn);
  const std::size_t gt = header.find('>');
  if (gt == std::string::npos) return;
  std::string rest = header.substr(gt + 1);
  packet.DestCallsign = text::Upper(NextToken(rest, ", <>:"));
  SetPathFlags(rest, packet);
}

void DecodeStationListEntry(const TStationListEntry& entry, TAprsPacket& packet) {
  packet.RawPacket = std::string(kStationListRawPacket);
  packet.TimeStamp = entry.Read;
  packet.TimeStampValid = true;
  packet.Received = entry.Read;
  packet.Source = SplitCallsign(entry.Callsign);
  packet.SymbolCode = entry.SymbolCode;
  packet.SymbolTable = entry.SymbolTable;
  ApplyStationHeader(entry.Header, packet);
  packet.DataType = DataTypeOf(entry.InfoField);
  // The first character is the data type, already read by DataTypeOf, so only the rest goes to
  // DecodeInfoField; an empty field gives an empty text.
  packet.InfoField = entry.InfoField.empty() ? std::string() : std::string(entry.InfoField.substr(1));
  DecodeInfoField(packet);
  packet.IsValid = packet.DataType != TAprsDataType::dtUnknown;
}

}  // namespace aprs
