// SPDX-License-Identifier: GPL-3.0-or-later
// Direction-finding reports as the hunt sees them, beside the packet record.
//
// Two kinds reach us. An omni report is the DFS extension (DFSshgd), which the
// packet decoder already reads into DFReport. A beam report follows a course
// and speed in the comment of an uncompressed position, a position with a time
// stamp, an object or an item:
//
//   =4903.50N/07201.75W\088/036/270/729146.565MHz Fox hunt
//
// A compressed position carries its course and speed in its cs bytes, and a
// Mic-E in its information field, so there the comment opens with the /BRG/NRQ
// (a Mic-E's after its type byte and altitude, when it sends them):
//
//   =/5L!!<*e7\7P[/270/729146.565MHz      `(#f&PO\/]"4T}/270/729
//
// CSE/SPD, then /BRG/NRQ: the bearing in degrees, N the number of hits (0
// means the report is not usable, 8 an automatic unit, 9 manual), R the range
// as 2^R miles and Q the bearing's accuracy class (1 = under 240 degrees ...
// 9 = under 1 degree). The transmitter's frequency may start the comment or
// follow the extension, written as APRS writes it: "146.565MHz".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "aprs/APRSData.h"

namespace tarvik {

enum class TDfKind { Bearing, Omni };

struct TDfReport {
  TDfKind Kind = TDfKind::Bearing;
  std::string Station;    // the station's name (an object's or item's own)
  std::string Frequency;  // "146.565" (MHz), "" when the report names none
  double Lat = 0.0;       // the reporting station, degrees
  double Lon = 0.0;
  aprs::TDateTime Time = 0.0;  // the packet's own time stamp, else when it was received
  // Beam reports.
  int Bearing = 0;     // degrees true, 0..360
  int Hits = 0;        // N
  int RangeDigit = 0;  // R
  int Quality = 0;     // Q
  // Omni reports: the strength digit as sent; 0 says "not heard".
  int Strength = 0;
  double RangeMiles = 0.0;  // beam: 2^R; omni: the DFS circle's range
  double SigmaDeg = 0.0;    // beam: the bearing's standard deviation, from Q

  bool NotHeard() const { return Kind == TDfKind::Omni && Strength == 0; }
};

// What one packet gives the hunt: a usable report, or the reason it is not
// used for a fix (with the station and frequency, so it can be listed), or
// nothing at all for a packet without DF data.
struct TDfDecoded {
  bool Found = false;
  TDfReport Report;    // filled as far as it was read, also when rejected
  std::string Reason;  // empty for a usable report
};

TDfDecoded DecodeDfReport(const aprs::TAprsPacket& packet);

// "146.565MHz" at the start of `text`, as "146.565"; nothing when it is not there.
std::optional<std::string> FrequencyAt(std::string_view text);

// The standard deviation of a bearing of accuracy class Q (1..9), degrees:
// half the class's bound, so Q 9 (under 1 degree) is 0.5 and Q 1 is 120.
double BearingSigmaDeg(int quality);

}  // namespace tarvik
