// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/MonitorText.h"

#include <algorithm>
#include <cstdio>

#include "text/Text.h"

namespace standin {

// The first ':' and the first '>' are used, and the '>' must come first. Later colons stay in
// Info: "A>B:x:y" gives "A>B" and "x:y". Both parts view `line`, which must outlive them.
std::optional<TTnc2Line> SplitTnc2(std::string_view line) {
  const std::size_t colon = line.find(':');
  const std::size_t gt = line.find('>');
  if (colon == std::string_view::npos || gt == std::string_view::npos || gt > colon) return std::nullopt;
  return TTnc2Line{line.substr(0, colon), line.substr(colon + 1)};
}

namespace {

constexpr std::size_t kMaxCallLength = 9;
constexpr std::size_t kMaxSsidLength = 2;

// Only ASCII letters of either case and digits pass. Empty text passes, so callers check for
// emptiness themselves.
bool AllLettersAndDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

}  // namespace

// Uses the first " Port=" and reads at most two digits. "K1A>APRS Port=2 <UI>" gives 2 and leaves
// "K1A>APRS". "Port=0", a bare "Port=" and "Port=123" all give nothing: the last reads 12, then
// meets '3', not a blank. `header` is changed only when a port is given.
std::optional<int> TakeRadioPort(std::string_view& header) {
  constexpr std::string_view kTag = " Port=";
  constexpr int kMostPortDigits = 2;
  const std::size_t at = header.find(kTag);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = header.substr(at + kTag.size());
  int port = 0;
  int digits = 0;
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9' && digits < kMostPortDigits) {
    port = port * 10 + (rest.front() - '0');
    rest.remove_prefix(1);
    ++digits;
  }
  // Only a frame tag (" <UI>") may follow the number.
  if (port == 0 || (!rest.empty() && rest.front() != ' ')) return std::nullopt;
  header = header.substr(0, at);
  return port;
}

// Splits at the first '-'. A second dash falls in the SSID and fails the letter check. "N0CALL-15"
// passes. "N0CALL-" and a ten-character call do not.
bool IsStationCallsign(std::string_view name) {
  const std::size_t dash = name.find('-');
  const std::string_view call = name.substr(0, dash);
  if (call.empty() || call.size() > kMaxCallLength || !AllLettersAndDigits(call)) return false;
  if (dash == std::string_view::npos) return true;
  const std::string_view ssid = name.substr(dash + 1);
  return !ssid.empty() && ssid.size() <= kMaxSsidLength && AllLettersAndDigits(ssid);
}

// Printable ASCII runs from blank to '~', so names may hold spaces.
bool IsObjectName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Only the part after the first comma is searched, so the source and destination never count. A
// header with no comma is not Internet. Path elements are trimmed. Any three-character element
// starting "qa" in either case counts: "K1A>APRS,qAR,W2B" is Internet.
bool IsInternetPath(std::string_view header) {
  const std::size_t comma = header.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view path = header.substr(comma + 1);
  if (text::ContainsUpper(path, "TCPIP") || text::ContainsUpper(path, "TCPXX")) return true;
  while (!path.empty()) {
    const std::size_t next = path.find(',');
    const std::string_view element = text::Trim(path.substr(0, next));
    if (element.size() == 3 && text::ToUpper(element[0]) == 'Q' && text::ToUpper(element[1]) == 'A') return true;
    path = next == std::string_view::npos ? std::string_view{} : path.substr(next + 1);
  }
  return false;
}

bool CameByInternet(const TTnc2Line& line, int radioPort) {
  return radioPort == kInternetPort || IsInternetPath(line.Header);
}

std::string FormatMonitorText(const TTnc2Line& line, TClockTime time, int radioPort) {
  std::string text;
  FormatMonitorTextInto(line, time, radioPort, text);
  return text;
}

// Each field is taken modulo 100, so "HH:MM:SS " is always nine characters and fits `stamp`.
// Clearing and then reserving keeps the buffer from earlier calls. Internet frames get no " Port="
// part.
void FormatMonitorTextInto(const TTnc2Line& line, TClockTime time, int radioPort, std::string& text) {
  const bool internet = CameByInternet(line, radioPort);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", time.Hour % 100, time.Minute % 100, time.Second % 100);
  text.clear();
  text.reserve(line.Header.size() + line.Info.size() + 32);
  text += internet ? kInternetPortChar : kRadioPortChar;
  text += stamp;
  text += line.Header;
  if (!internet) {
    char port[16];
    std::snprintf(port, sizeof port, " Port=%d", radioPort);
    text += port;
  }
  text += " <UI>:";
  text += line.Info;
  text += "\r\n";
}

// Without a '>' the whole header is the source. " K1A*>APRS" gives "K1A".
std::string_view SourceText(std::string_view header) {
  std::string_view source = text::Trim(header.substr(0, header.find('>')));
  if (!source.empty() && source.back() == '*') source.remove_suffix(1);
  return source;
}

}  // namespace standin
