// SPDX-License-Identifier: GPL-3.0-or-later
// One packet of the stored history: the line as heard, when and how it came,
// and what the history's readers ask of it without parsing the line again.
//
//   2026-12-14T08:15:02Z<TAB>TV1ABC>APRS,TV3RDG*,WIDE2-1:!4903.50N/07201.75W-
//
// is its timed text form, as `tarvik-history` imports and exports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "aprs/APRSData.h"

namespace tarvik {

// How a packet came: over the radio on the own port, or through the Internet.
enum class THistoryVia : std::uint8_t { Radio = 0, Internet = 1 };

struct THistoryRecord {
  std::int64_t Time = 0;  // receive time, seconds since 1970-01-01 00:00 UTC
  THistoryVia Via = THistoryVia::Radio;
  // Heard directly by the own station: over the radio, no digipeater used.
  bool Direct = false;
  // The station's name: the sender's callsign, or an object's or item's own
  // name; empty for a line that is no APRS packet.
  std::string Name;
  bool HasPosition = false;
  double Latitude = 0;   // degrees, north positive
  double Longitude = 0;  // degrees, east positive
  // Who heard the sender directly: the first used digipeater, the IGate after
  // qAR/qAo, or the own station; empty when the line does not tell.
  std::string Receiver;
  // The TNC2 line, header ":" information field, byte for byte as heard.
  std::string Line;
};

// The record of a TNC2 line received at `time`. `myCall` is the own station,
// the receiver of what it heard directly. A line that is no APRS packet is
// kept all the same, with no name.
THistoryRecord RecordOfLine(std::string_view line, std::int64_t time, THistoryVia via, std::string_view myCall);
// The same from the packet the line was already parsed into; the line is kept as it is given.
THistoryRecord RecordOfPacket(const aprs::TAprsPacket& packet, std::string line, std::int64_t time, THistoryVia via,
                              std::string_view myCall);

// The record of a line that may be a monitor line naming its port (" Port=1"):
// heard on the own radio, stored without the port. A line without one is
// stored as it stands, how it came read from its path (GuessVia).
THistoryRecord RecordOfMonitorLine(std::string_view line, std::int64_t time, std::string_view myCall);

// How a line of unknown origin most likely came: through the Internet when
// its header carries TCPIP, TCPXX or a q construct, else over the radio.
THistoryVia GuessVia(std::string_view line);

// The TNC2 line of a cleaned monitor line: the host's " Port=n" and frame tag
// (" <UI>") taken out of the header; `radio` tells whether a port was named.
std::string Tnc2OfMonitorLine(std::string_view monitorLine, bool& radio);

// ---- The timed text form ------------------------------------------------------

// "YYYY-MM-DDTHH:MM:SSZ" of a receive time.
std::string FormatTime(std::int64_t time);
// The receive time of "YYYY-MM-DDTHH:MM:SSZ" (a date alone is its midnight),
// or nothing when the text is not such a time.
std::optional<std::int64_t> ParseTime(std::string_view text);

struct TTimedLine {
  std::optional<std::int64_t> Time;  // nothing: the line carried no time
  std::string_view Line;
};
// Splits an optional leading time and tab off a line of a history file; a
// carriage return at its end is no part of it.
TTimedLine SplitTimedLine(std::string_view text);
// The time, a tab and the line.
std::string FormatTimedLine(const THistoryRecord& record);

// Seconds since 1970 of an APRS time value, and back.
std::int64_t UnixTime(aprs::TDateTime time);
aprs::TDateTime DateTimeOf(std::int64_t time);

}  // namespace tarvik
