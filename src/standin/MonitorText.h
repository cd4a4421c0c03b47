// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor text the host hands out with GetPacket, built from one TNC2 line.
//
//   1 12:34:56 N0CALL>APRS,WIDE1-1 Port=1 <UI>:!4903.50N/07201.75W-Test\r\n
//
// (without the blank after the port character). Frames that came over the
// Internet carry no "Port=1".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin {

inline constexpr char kRadioPortChar = '1';
inline constexpr char kInternetPortChar = 'I';
// The port of a frame that came by the Internet (an APRS-IS feed): none on the air.
inline constexpr int kInternetPort = 0;

struct TTnc2Line {
  std::string_view Header;  // source>destination,path
  std::string_view Info;    // data type character and information field
};

// Splits "header:info"; nothing when there is no ">" before the first ":".
std::optional<TTnc2Line> SplitTnc2(std::string_view line);

// A replayed capture of monitor lines keeps the radio port in its header:
// "K1A>APRS,WIDE1-1 Port=2 <UI>". Takes the port and what follows it off
// `header` and gives the port (1 to 99); nothing, the header left, without one.
std::optional<int> TakeRadioPort(std::string_view& header);

// Whether `name` can be a station's callsign on the air or on APRS-IS: one to
// nine letters and digits, then optionally "-" and an SSID of one or two. Noise
// on a channel, split at a ">" and a ":" by chance, is no station.
bool IsStationCallsign(std::string_view name);
// Whether `name` can name an object or item: printable ASCII, not empty.
bool IsObjectName(std::string_view name);

// True when the path shows the frame came over the Internet: TCPIP, TCPXX or a q construct (qAR, qAC...).
bool IsInternetPath(std::string_view header);

// Whether a frame came by the Internet: through an APRS-IS feed (kInternetPort)
// or with a path that says so. The monitor text, the station list and so the
// history all follow this one rule.
bool CameByInternet(const TTnc2Line& line, int radioPort);

struct TClockTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

// `radioPort` is the port a radio frame was heard on; Internet frames carry
// none: those of kInternetPort, and those whose path says so.
std::string FormatMonitorText(const TTnc2Line& line, TClockTime time, int radioPort = 1);
// The same into `text`, whose memory is reused.
void FormatMonitorTextInto(const TTnc2Line& line, TClockTime time, int radioPort, std::string& text);

// The source of a header as sent: before the ">", trimmed, without a trailing "*".
std::string_view SourceText(std::string_view header);

}  // namespace standin
