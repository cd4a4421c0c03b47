// SPDX-License-Identifier: GPL-3.0-or-later
// What the program may send, and how its own lines look. Sending puts the
// user's call sign on the air and on the Internet, so nothing goes unless the
// user turned it on, for that route, under a real call sign; APRS-IS only
// after the server verified the login; the radio never more often than one
// packet in kRadioSpacingMs, and never a line of another station.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik::messaging {

// The program's destination call: an experimental one, as APRS asks of
// programs without a registered one.
inline constexpr std::string_view kDestination = "APZTVK";
inline constexpr std::string_view kDefaultRadioPath = "WIDE1-1,WIDE2-1";
inline constexpr std::int64_t kRadioSpacingMs = 5000;

enum class TRoute : std::uint8_t { Radio, Internet };

// [Transmit] in the settings; everything off until the user turns it on.
struct TTransmitSettings {
  bool Enabled = false;   // Enabled=1
  bool Radio = false;     // Radio=1
  bool Internet = false;  // Internet=1
  std::string MyCall;
  std::string RadioPath{kDefaultRadioPath};
};

// Why nothing may be sent on `route`, or "" when it may. `verified`: the
// APRS-IS server answered the login "verified".
std::string SendRefusal(const TTransmitSettings& settings, TRoute route, bool verified);

// The TNC2 line that sends `info` as the own station on `route`.
std::string OwnLine(const TTransmitSettings& settings, TRoute route, std::string_view info);

// True when `line` is the own station's: its source is `myCall`. Only such
// lines go on the air; a line heard from anyone else is never sent again.
bool IsOwnLine(std::string_view line, std::string_view myCall);

// Keeps the program's radio packets at least kRadioSpacingMs apart.
class TRadioPacer {
 public:
  // When a packet may go, at or after `nowMs`.
  std::int64_t NextFree(std::int64_t nowMs) const;
  // Takes the channel at `nowMs`: false when it is too soon.
  bool Take(std::int64_t nowMs);

 private:
  std::int64_t m_last = INT64_MIN / 2;
};

}  // namespace tarvik::messaging
