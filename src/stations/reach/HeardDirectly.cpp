// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/reach/HeardDirectly.h"

#include <algorithm>
#include <array>

#include "text/Text.h"

namespace tarvik {

namespace {

constexpr char kUsedMark = '*';
// A base is the part before the first '-'; three characters is the shortest accepted.
constexpr std::size_t kMinBaseLength = 3;
constexpr std::size_t kMaxBaseLength = 6;  // an AX.25 address field
constexpr std::size_t kMaxSsidLength = 2;
constexpr std::size_t kQConstructLength = 3;
constexpr std::string_view kPortTag = "PORT=";

// Words that digipeaters answer to or that mark a route, never a station.
constexpr std::array<std::string_view, 10> kAliasPrefixes = {"WIDE",   "TRACE",  "RELAY", "TCPIP", "TCPXX",
                                                             "NOGATE", "RFONLY", "IGATE", "GATE",  "ECHO"};

// Lower-case letters pass too, since they are upper-cased before IsUpper is asked.
bool IsAlnum(char c) { return text::IsDigit(c) || text::IsUpper(text::ToUpper(c)); }

// Compares without regard to case, but `upperPrefix` must already be upper case: "wide2-1" starts
// with "WIDE", yet nothing starts with "wide".
bool StartsWithUpper(std::string_view s, std::string_view upperPrefix) {
  if (s.size() < upperPrefix.size()) return false;
  for (std::size_t i = 0; i < upperPrefix.size(); ++i)
    if (text::ToUpper(s[i]) != upperPrefix[i]) return false;
  return true;
}

bool EqualsUpper(std::string_view s, std::string_view upper) {
  return s.size() == upper.size() && StartsWithUpper(s, upper);
}

// Any three-character element starting "qA" counts (qAC, qAR, qAo, ...); the test is
// case-sensitive, so "QAR" does not.
bool IsQConstruct(std::string_view element) {
  return element.size() == kQConstructLength && element[0] == 'q' && element[1] == 'A';
}

// qAR: gated by a verified IGate; qAo: gated by a receive-only IGate.
bool IsRadioGate(std::string_view element) { return element == "qAR" || element == "qAo"; }

// Removes one trailing '*' only.
std::string_view WithoutUsedMark(std::string_view element) {
  if (!element.empty() && element.back() == kUsedMark) element.remove_suffix(1);
  return element;
}

// Looks only in the header before the first ':', so a "Port=" in the information field is not
// taken as a port tag; with no ':' the whole packet is searched.
bool HasPortTag(const aprs::TAprsPacket& packet) {
  const std::string_view raw = packet.RawPacket;
  return text::FindUpper(raw.substr(0, raw.find(':')), kPortTag) != std::string_view::npos;
}

}  // namespace

// For example, "TV3RDG*" gives base "TV3RDG" (six characters, a digit, ending in a letter): true.
// "WIDE2-1" fails because its base ends in a digit, and "qAR" fails because it has no digit.
bool IsStationElement(std::string_view element) {
  // The shape of a callsign first: it already rules out every usual alias.
  const std::string_view call = WithoutUsedMark(element);
  const std::size_t dash = call.find('-');
  const std::string_view base = call.substr(0, dash);
  if (base.size() < kMinBaseLength || base.size() > kMaxBaseLength) return false;
  if (!std::all_of(base.begin(), base.end(), IsAlnum)) return false;
  if (std::none_of(base.begin(), base.end(), text::IsDigit) || text::IsDigit(base.back())) return false;
  if (dash != std::string_view::npos) {
    const std::string_view ssid = call.substr(dash + 1);
    if (ssid.empty() || ssid.size() > kMaxSsidLength || !std::all_of(ssid.begin(), ssid.end(), IsAlnum)) return false;
  }
  for (const std::string_view alias : kAliasPrefixes)
    if (StartsWithUpper(call, alias)) return false;
  return true;
}

std::string_view HeardDirectlyAsSent(const aprs::TAprsPacket& packet, std::string_view myCall) {
  using aprs::TAprsDataType;
  if (packet.ViaInternet || packet.ViaTcpXX) return {};
  if (packet.DataType == TAprsDataType::dtThirdParty || packet.DataType == TAprsDataType::dtObject ||
      packet.DataType == TAprsDataType::dtItem)
    return {};

  const std::vector<std::string>& path = packet.Digipeaters;
  // A '*' after the q-construct belongs to the Internet side and must not count as a radio hop.
  const auto gate = std::find_if(path.begin(), path.end(), [](const std::string& e) { return IsQConstruct(e); });
  const bool hopUsed =
      std::any_of(path.begin(), gate, [](const std::string& e) { return !e.empty() && e.back() == kUsedMark; });

  std::string_view receiver;
  if (hopUsed) {
    // path.front() is safe here: hopUsed means at least one element was found. A first element
    // like "WIDE1*" leaves the receiver empty.
    if (IsStationElement(path.front())) receiver = WithoutUsedMark(path.front());
  } else if (gate != path.end()) {
    const auto igate = gate + 1;
    // Other q-constructs (qAC, qAS, ...) and a gate with nothing after it leave the receiver
    // empty.
    if (IsRadioGate(*gate) && igate != path.end() && IsStationElement(*igate)) receiver = *igate;
  } else if (packet.HeardDirectly && HasPortTag(packet)) {
    receiver = myCall;
  }
  // A station that digipeated or gated its own packet is not its own receiver.
  if (EqualsUpper(receiver, packet.Source.Callsign)) return {};
  return receiver;
}

std::string HeardDirectlyBy(const aprs::TAprsPacket& packet, std::string_view myCall) {
  // The empty result stays empty after upper-casing.
  return text::Upper(HeardDirectlyAsSent(packet, myCall));
}

}  // namespace tarvik
