// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/reach/PathRoute.h"

#include <algorithm>
#include <array>

#include "text/Text.h"

namespace tarvik {

namespace {

constexpr char kUsedMark = '*';
constexpr char kThirdPartyMark = '}';
constexpr std::size_t kQConstructLength = 3;

std::string_view WithoutUsedMark(std::string_view element) {
  if (!element.empty() && element.back() == kUsedMark) element.remove_suffix(1);
  return element;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (text::ToUpper(a[i]) != text::ToUpper(b[i])) return false;
  return true;
}

bool IsQConstruct(std::string_view element) {
  return element.size() == kQConstructLength && element[0] == 'q' && element[1] == 'A';
}

// Words digipeaters answer to or that mark a route, never a station.
constexpr std::array<std::string_view, 13> kGenericWords = {
    "WIDE", "TRACE", "RELAY", "TCPIP", "TCPXX", "NOGATE", "RFONLY", "IGATE", "GATE", "ECHO", "LOCAL", "HOP", "CQ"};
constexpr std::size_t kMaxCallLength = 6;  // an AX.25 address field
constexpr std::size_t kMaxSsidLength = 2;

bool IsAlnum(char c) { return text::IsDigit(c) || text::IsUpper(text::ToUpper(c)); }

bool StartsWithNoCase(std::string_view s, std::string_view upperPrefix) {
  return s.size() >= upperPrefix.size() && EqualsNoCase(s.substr(0, upperPrefix.size()), upperPrefix);
}

// A flooding alias of the n-N form (WIDE2-2, CA2-2, HOP7-7): letters, one digit, "-", one digit.
bool IsFloodAlias(std::string_view call) {
  const std::size_t dash = call.find('-');
  if (dash < 2 || dash + 2 != call.size()) return false;
  const std::string_view base = call.substr(0, dash);
  return text::IsDigit(base.back()) && text::IsDigit(call.back()) &&
         std::none_of(base.begin(), base.end() - 1, text::IsDigit);
}

// True for a path element that names a digipeater or an IGate: a call or a
// tactical name (SHEPRD) of up to six letters and digits with an optional
// "-SSID", and no generic alias, q-construct, the destination or the source.
bool NamesStation(std::string_view call, const TPathRoute& route) {
  const std::size_t dash = call.find('-');
  const std::string_view base = call.substr(0, dash);
  if (base.empty() || base.size() > kMaxCallLength || !std::all_of(base.begin(), base.end(), IsAlnum)) return false;
  if (std::all_of(base.begin(), base.end(), text::IsDigit)) return false;
  if (dash != std::string_view::npos) {
    const std::string_view ssid = call.substr(dash + 1);
    if (ssid.empty() || ssid.size() > kMaxSsidLength || !std::all_of(ssid.begin(), ssid.end(), IsAlnum)) return false;
  }
  for (const std::string_view word : kGenericWords)
    if (StartsWithNoCase(call, word)) return false;
  return !IsFloodAlias(call) && !IsQConstruct(call) && !EqualsNoCase(call, route.Destination) &&
         !EqualsNoCase(call, route.Source);
}

bool IsInternetElement(std::string_view element) {
  const std::string_view call = WithoutUsedMark(element);
  return EqualsNoCase(call, "TCPIP") || EqualsNoCase(call, "TCPXX");
}

// The next comma-separated element of `rest`, taken off its front.
std::string_view NextElement(std::string_view& rest) {
  const std::size_t comma = rest.find(',');
  const std::string_view element = rest.substr(0, comma);
  rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  return element;
}

}  // namespace

void RouteOfLineInto(std::string_view line, TPathRoute& route) {
  route.Source = {};
  route.Destination = {};
  route.Hops.clear();
  route.Gate = {};
  route.Internet = false;

  const std::size_t colon = line.find(':');
  std::string_view header = line.substr(0, colon);
  // A monitor line's " Port=1 <UI>" and anything else after a space is no part of the path.
  header = header.substr(0, header.find(' '));
  const std::size_t arrow = header.find('>');
  if (arrow == std::string_view::npos || arrow == 0) return;
  std::string_view rest = header.substr(arrow + 1);
  const std::string_view destination = NextElement(rest);
  if (destination.empty()) return;
  route.Source = header.substr(0, arrow);
  route.Destination = destination;
  if (colon != std::string_view::npos && colon + 1 < line.size() && line[colon + 1] == kThirdPartyMark)
    route.Internet = true;

  // The digipeated part ends at the q-construct, where the Internet's part begins.
  std::size_t radioEnd = rest.size();
  std::size_t usedEnd = 0;  // just past the last element marked used
  std::string_view gatePart;
  for (std::size_t pos = 0;;) {
    const std::size_t comma = rest.find(',', pos);
    const std::size_t end = comma == std::string_view::npos ? rest.size() : comma;
    const std::string_view element = rest.substr(pos, end - pos);
    if (IsQConstruct(element)) {
      radioEnd = pos == 0 ? 0 : pos - 1;
      if (element != "qAR" && element != "qAo") route.Internet = true;
      if (comma != std::string_view::npos) gatePart = rest.substr(comma + 1);
      break;
    }
    if (IsInternetElement(element)) route.Internet = true;
    if (!element.empty() && element.back() == kUsedMark) usedEnd = end;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (route.Internet) return;

  if (!gatePart.empty()) {
    const std::string_view gate = NextElement(gatePart);
    if (NamesStation(gate, route)) route.Gate = gate;
  }

  // A named digipeater is one hop; the alias right after it that it marked
  // used is no hop of its own; any other used alias is a hop by one that did
  // not name itself.
  std::string_view used = rest.substr(0, std::min(usedEnd, radioEnd));
  bool afterNamed = false;
  while (!used.empty()) {
    const std::string_view element = WithoutUsedMark(NextElement(used));
    if (element.empty()) continue;
    const bool named = NamesStation(element, route);
    if (named) {
      route.Hops.push_back(element);
    } else if (!afterNamed) {
      route.Hops.emplace_back();
    }
    afterNamed = named;
  }
}

TPathRoute RouteOfLine(std::string_view line) {
  TPathRoute route;
  RouteOfLineInto(line, route);
  return route;
}

}  // namespace tarvik
