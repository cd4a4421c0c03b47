// SPDX-License-Identifier: GPL-3.0-or-later
#include "messaging/SendRules.h"

#include <algorithm>

#include "messaging/Callsign.h"
#include "text/Text.h"

namespace tarvik::messaging {

// The checks run in a fixed order and the first that fails is the answer: the master switch, the
// route's own switch, the call sign, then (APRS-IS only) the verified login. So with sending off
// the user hears that before any call-sign problem.
std::string SendRefusal(const TTransmitSettings& settings, TRoute route, bool verified) {
  if (!settings.Enabled) return "sending is off";
  if (route == TRoute::Radio && !settings.Radio) return "sending on the radio is off";
  if (route == TRoute::Internet && !settings.Internet) return "sending to APRS-IS is off";
  if (const std::string problem = CallsignProblem(settings.MyCall); !problem.empty())
    return "the own call sign is not usable: " + problem;
  if (route == TRoute::Internet && !verified) return "the APRS-IS login is not verified";
  return {};
}

// Example: MyCall "tv1abc", route Radio, RadioPath "WIDE1-1,WIDE2-1", info ":X" gives
// "TV1ABC>APZTVK,WIDE1-1,WIDE2-1::X"; on APRS-IS the path is always "TCPIP*".
std::string OwnLine(const TTransmitSettings& settings, TRoute route, std::string_view info) {
  std::string line = text::Upper(settings.MyCall);
  line += '>';
  line += kDestination;
  // An empty radio path sends direct: no digipeater, and no comma before the colon.
  const std::string_view path = route == TRoute::Internet ? std::string_view("TCPIP*") : settings.RadioPath;
  if (!path.empty()) {
    line += ',';
    line += path;
  }
  line += ':';
  line += info;
  return line;
}

bool IsOwnLine(std::string_view line, std::string_view myCall) {
  const std::size_t arrow = line.find('>');
  if (arrow == std::string_view::npos || myCall.empty()) return false;
  // Both sides go through text::Upper, so "tv1abc>..." still counts as the own station's. A line
  // without '>' and an empty call never match.
  return text::Upper(line.substr(0, arrow)) == text::Upper(myCall);
}

// m_last starts at INT64_MIN / 2, so adding kRadioSpacingMs cannot overflow and the first packet
// is free at once.
std::int64_t TRadioPacer::NextFree(std::int64_t nowMs) const { return std::max(nowMs, m_last + kRadioSpacingMs); }

bool TRadioPacer::Take(std::int64_t nowMs) {
  // This agrees with NextFree: Take succeeds exactly when NextFree(nowMs) == nowMs. With m_last
  // 10000, 14999 is refused and 15000 is taken.
  if (nowMs < m_last + kRadioSpacingMs) return false;
  m_last = nowMs;
  return true;
}

}  // namespace tarvik::messaging
