// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor-line parser and the information-field decoders.
//
// One include for every caller of the decoding library. The decoders never
// throw to their callers and never read outside the text they are given; a
// field they cannot read leaves the packet's fields unset and may set
// ErrorMessage.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aprs/APRSData.h"

namespace aprs {

// ---- Monitor-line parser (Parser.cpp) -------------------------------------

struct TParseOptions {
  // The time the line was received; without it the parser reads the clock.
  // A caller parsing a batch reads the clock once for all of its lines.
  std::optional<TDateTime> Received;
  // Digipeaters and ReversePath. Without them the packet leaves both empty;
  // SetPathStrings fills them in later from its Header.
  bool PathStrings = true;
  // The line's frame tag was already cut (StripUiTagInto): the parser does
  // not look for one, so that a tag is never cut twice.
  bool UiTagCut = false;
};

// Parses one cleaned monitor line; nothing when the line is not an APRS packet.
std::unique_ptr<TAprsPacket> ParsePacket(std::string_view line);
std::unique_ptr<TAprsPacket> ParsePacket(std::string_view line, const TParseOptions& options);
// The same into a packet that is reused line after line: its strings keep
// their memory. False, with the packet in no defined state, for a line that
// is not an APRS packet.
bool ParsePacketInto(std::string_view line, TAprsPacket& packet, const TParseOptions& options);

std::string StripUiTag(std::string_view line);
// The same into `out`, whose memory is reused; `line` must not lie inside `out`.
void StripUiTagInto(std::string_view line, std::string& out);
TAprsDataType DataTypeOf(std::string_view info);
TCallsignRec SplitCallsign(std::string_view text);

// ---- The digipeater path (Path.cpp) ---------------------------------------

// What a path says, read in one pass over its text.
struct TPathFacts {
  bool ViaTcpXX = false;     // TCPXX anywhere, any case
  bool ViaInternet = false;  // TCPXX, TCPIP or an "<UI C>" tag, any case
  bool HeardDirectly = true;
  int HopCount = 0;
};
TPathFacts ScanPath(std::string_view path);
// The path of "SRC>DEST,PATH", empty when the header has none.
std::string_view PathOfHeader(std::string_view header);
// The trimmed comma-separated elements, up to the first empty one.
void AppendPathElements(std::string_view path, std::vector<std::string>& elements);
// The path back to the station: used digipeaters, newest first, upper case,
// without "*" and generic aliases; empty for Internet and direct packets.
std::string ReversePathOf(std::string_view path);
// The same into `reverse`, whose memory is reused.
void ReversePathInto(std::string_view path, std::string& reverse);
// Digipeaters and ReversePath from the packet's Header.
void SetPathStrings(TAprsPacket& packet);
void ParsePath(std::string_view path, TAprsPacket& packet);
// ViaTcpXX and ViaInternet from the path text (TCPXX, TCPIP or an "<UI C>" tag), any case.
void SetPathFlags(std::string_view path, TAprsPacket& packet);
int CountHops(const TAprsPacket& packet);

// Cuts the first token, delimited by any of `delimiters`, off `text`.
std::string NextToken(std::string& text, std::string_view delimiters);

// The current UTC time; the clock can be replaced so that decoding is repeatable.
using TUtcClock = std::function<TDateTime()>;
TDateTime NowUtc();
TDateTime SystemNowUtc();
// Installs `clock` (an empty function restores the system clock); returns the previous one.
TUtcClock SetUtcClock(TUtcClock clock);

// ---- Information-field dispatch (Dispatch.cpp) ----------------------------

void DecodeInfoField(TAprsPacket& packet);

// ---- Position decoding (Position.cpp, Coordinates.cpp, Locator.cpp) -------

struct TLatLon {
  double Latitude = 0.0;
  double Longitude = 0.0;
};

// Decodes one position at the start of `text` and removes what it used.
void DecodePosition(std::string_view& text, TAprsPacket& packet);
void DecodeTimeStamp(std::string_view stamp, TAprsPacket& packet);
// A coordinate as an uncompressed position sends it, ambiguity spaces allowed;
// ParseCoordinate reads any text, these say whether it is one.
bool IsLatitudeText(std::string_view text);
bool IsLongitudeText(std::string_view text);
TCoordinateRec ParseCoordinate(std::string_view text);
double CoordinateValue(std::string_view text);
std::string FormatLatitude(double degrees);
std::string FormatLongitude(double degrees);
TLatLon LocatorToLatLon(std::string_view locator);
std::string LatLonToLocator(double longitude, double latitude);
// Takes the position of a Maidenhead locator: on success stores it upper case in
// GridSquare with the coordinates and sets Position.Valid; else clears Valid and
// returns false, leaving the caller to write its own ErrorMessage.
bool SetLocatorPosition(std::string_view locator, TAprsPacket& packet);
bool IsMobileSymbol(char table, char code);

void DecodePositionNoTime(std::string_view info, TAprsPacket& packet);
void DecodePositionWithTime(std::string_view info, TAprsPacket& packet);
void DecodeGridBeacon(std::string_view info, TAprsPacket& packet);
void DecodeBeacon(std::string_view info, TAprsPacket& packet);

// ---- Mic-E (MicE.cpp) -----------------------------------------------------

void DecodeMicE(std::string_view info, TAprsPacket& packet);

// ---- Data extensions and station capabilities (Extensions.cpp) ------------

// One setting for the whole parser: look for PHG away from the comment's start.
extern bool RelaxedPhgChecking;
extern const std::array<std::string_view, 9> HeadingNames;

void DecodePhg(TAprsPacket& packet);
void DecodeDfs(TAprsPacket& packet);
float RadioRange(int power, int height, int gain);
void DecodeStationCaps(std::string_view info, TAprsPacket& packet);

// ---- Weather (Weather.cpp) ------------------------------------------------

void DecodeWeather(TAprsPacket& packet);
void DecodeWeatherReport(std::string_view info, TAprsPacket& packet);

// ---- Messages, objects, items, status, raw GPS (Messages.cpp, Objects.cpp) -

void DecodeMessage(std::string_view info, TAprsPacket& packet);
void DecodeObject(std::string_view info, TAprsPacket& packet);
void DecodeItem(std::string_view info, TAprsPacket& packet);
void DecodeStatus(std::string_view info, TAprsPacket& packet);
void DecodeRawGps(std::string_view info, TAprsPacket& packet);

}  // namespace aprs
