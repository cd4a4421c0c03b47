// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/SettingsChecks.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "aprs/APRSParser.h"
#include "text/Text.h"

namespace standin {

namespace {

constexpr std::size_t kMaxBaseCall = 6;
constexpr int kMaxSsid = 15;
constexpr int kMaxPort = 65535;
constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;

// True for ASCII digits and letters of either case; a blank or punctuation fails.
bool IsLetterOrDigit(char c) { return text::IsDigit(c) || (text::ToUpper(c) >= 'A' && text::ToUpper(c) <= 'Z'); }

std::optional<TOwnPosition> LocatorPosition(std::string_view locator) {
  // A locator names the centre of its square or subsquare, which is never 0 N 0 E;
  // that answer is how the decoder says it is no locator.
  const aprs::TLatLon centre = aprs::LocatorToLatLon(locator);
  if (centre.Latitude == 0.0 && centre.Longitude == 0.0) return std::nullopt;
  return TOwnPosition{centre.Latitude, centre.Longitude};
}

}  // namespace

// Each check returns nullopt to accept, or the message to show. Here the text is trimmed, and the
// part before the first '-' must be one to six letters or digits with at least one digit. Example:
// "N0CALL-7" passes, "CALL" has no digit, "N0CALL-" has an empty SSID, and "N0CALL-16" is over 15.
TRefusal CheckOwnCall(std::string_view call) {
  call = text::Trim(call);
  if (call.empty()) return "Enter your callsign";
  const std::size_t dash = call.find('-');
  const std::string_view base = call.substr(0, dash);
  if (base.empty() || base.size() > kMaxBaseCall || !std::all_of(base.begin(), base.end(), IsLetterOrDigit))
    return "A callsign is one to six letters and digits";
  if (std::none_of(base.begin(), base.end(), text::IsDigit)) return "A callsign has a digit";
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view ssid = call.substr(dash + 1);
  const auto number = text::ToInt(ssid);
  // The length and digit tests come before the range test, so "-07" is taken as 7 and "-+1" is
  // refused.
  if (ssid.empty() || ssid.size() > 2 || !std::all_of(ssid.begin(), ssid.end(), text::IsDigit) || !number ||
      *number > kMaxSsid)
    return "The SSID after \"-\" is a number from 0 to 15";
  return std::nullopt;
}

std::optional<TOwnPosition> ParseOwnPosition(std::string_view typed) {
  typed = text::Trim(typed);
  // The locator is tried first, so "FN39wa" never reaches the number parse.
  if (const auto locator = LocatorPosition(typed)) return locator;
  // The first comma splits the two numbers, or else the first blank: "40.5, -74.2" and "40.5
  // -74.2" both work.
  std::size_t split = typed.find(',');
  if (split == std::string_view::npos) split = typed.find(' ');
  if (split == std::string_view::npos) return std::nullopt;
  const auto latitude = text::ToDouble(text::Trim(typed.substr(0, split)));
  const auto longitude = text::ToDouble(text::Trim(typed.substr(split + 1)));
  // Written as !(x <= max), which also refuses NaN, since every comparison with NaN is false.
  if (!latitude || !longitude || !(std::fabs(*latitude) <= kMaxLatitude) || !(std::fabs(*longitude) <= kMaxLongitude))
    return std::nullopt;
  return TOwnPosition{*latitude, *longitude};
}

TRefusal CheckOwnPosition(std::string_view text) {
  // An empty field is accepted and sets no own position.
  if (text::Trim(text).empty() || ParseOwnPosition(text)) return std::nullopt;
  return "Give latitude, longitude in degrees (-90 to 90, -180 to 180) or a locator such as FN39wa";
}

TRefusal CheckPort(std::string_view port) {
  const auto number = text::ToInt(text::Trim(port));
  // "0" and "65536" are refused; blanks around the number are trimmed first.
  if (!number || *number < 1 || *number > kMaxPort) return "A port is a number from 1 to 65535";
  return std::nullopt;
}

TRefusal CheckHost(std::string_view host) {
  host = text::Trim(host);
  if (host.empty()) return "Enter the server's name or address";
  // After trimming, any inner blank, tab or ':' refuses the name.
  if (host.find_first_of(" :\t") != std::string_view::npos) return "A server name has no blanks and no \":\"";
  return std::nullopt;
}

TRefusal CheckFeedRate(std::string_view rate) {
  const auto value = text::ToDouble(text::Trim(rate));
  // 0 is accepted; negatives, infinity and NaN are refused.
  if (!value || !std::isfinite(*value) || *value < 0) return "Packets per second: 0 (as fast as possible) or more";
  return std::nullopt;
}

TRefusal CheckReadableFile(const std::string& path) {
  std::error_code error;
  // The error_code overloads report filesystem errors through `error`, not by throwing; a failed
  // check counts as no file.
  if (path.empty()) return "Choose a file";
  if (!std::filesystem::is_regular_file(path, error)) return "No such file: " + path;
  // access tests read permission for the process's real user and group.
  if (access(path.c_str(), R_OK) != 0) return "The file cannot be read: " + path;
  return std::nullopt;
}

TRefusal CheckDevice(const std::string& device) {
  std::error_code error;
  if (device.empty()) return "Choose a serial device";
  // Anything that exists and is not a folder passes, such as a character device.
  if (!std::filesystem::exists(device, error) || std::filesystem::is_directory(device, error))
    return "No such device: " + device;
  return std::nullopt;
}

TRefusal CheckSpeed(std::string_view speed) {
  const auto number = text::ToInt(text::Trim(speed));
  if (!number || *number <= 0) return "The speed is a number of bits per second, such as 9600";
  return std::nullopt;
}

TRefusal CheckTilesCacheMB(std::string_view megabytes, int most) {
  const auto number = text::ToInt(text::Trim(megabytes));
  // `most` is the caller's upper limit; 0 is accepted.
  if (!number || *number < 0 || *number > most) return "The cache size is a number of MiB, 0 or more";
  return std::nullopt;
}

// Each hop is checked like a callsign but without the digit rule, so aliases such as WIDE1-1 or
// RELAY pass. An empty path means no path and is accepted.
TRefusal CheckRadioPath(std::string_view path) {
  constexpr std::size_t kMaxHops = 8;
  path = text::Trim(path);
  if (path.empty()) return std::nullopt;
  std::size_t hops = 0;
  for (std::string_view rest = path;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view hop = text::Trim(rest.substr(0, comma));
    const std::size_t dash = hop.find('-');
    const std::string_view base = hop.substr(0, dash);
    // A hop without '-' is checked as SSID "0". A hop ending in '-' gives an empty SSID and is
    // refused.
    const std::string_view ssid = dash == std::string_view::npos ? std::string_view("0") : hop.substr(dash + 1);
    const auto number = text::ToInt(ssid);
    // "A,,B" is refused because the empty middle hop has no base.
    if (base.empty() || base.size() > kMaxBaseCall || !std::all_of(base.begin(), base.end(), IsLetterOrDigit) ||
        ssid.empty() || ssid.size() > 2 || !std::all_of(ssid.begin(), ssid.end(), text::IsDigit) || !number ||
        *number > kMaxSsid)
      return "Each step of the path is a call or alias such as WIDE1-1, by commas";
    // The count rises before the test, so the ninth hop is the one refused.
    if (++hops > kMaxHops) return "A path has at most eight steps";
    if (comma == std::string_view::npos) return std::nullopt;
    rest = rest.substr(comma + 1);
  }
}

TRefusal CheckBeaconMinutes(std::string_view minutes) {
  constexpr int kMinutesPerDay = 1440;
  const auto number = text::ToInt(text::Trim(minutes));
  // From one minute up to 1440, one beacon a day.
  if (!number || *number < 1 || *number > kMinutesPerDay) return "Minutes between beacons: 1 to 1440";
  return std::nullopt;
}

TRefusal CheckSymbol(std::string_view symbol) {
  const auto printable = [](char c) { return c > ' ' && c < '\x7f'; };
  // Two characters: the table, which is '/', '\\' or an overlay that is a digit or capital letter,
  // then any printable non-blank code. "/-" and "\\k" pass; "a-" and "/ " are refused.
  if (symbol.size() != 2 ||
      !(symbol[0] == '/' || symbol[0] == '\\' ||
        (IsLetterOrDigit(symbol[0]) && !(symbol[0] >= 'a' && symbol[0] <= 'z'))) ||
      !printable(symbol[1]))
    return "A symbol is its table (/ or \\ or an overlay) and its code, such as /- for a house";
  return std::nullopt;
}

TRefusal CheckPhg(std::string_view phg) {
  phg = text::Trim(phg);
  if (phg.empty()) return std::nullopt;
  // "PHG" in any case plus four digits: "phg5360" passes, "PHG536" is refused. An empty field
  // means no PHG.
  if (phg.size() != 7 || text::Upper(phg.substr(0, 3)) != "PHG" ||
      !std::all_of(phg.begin() + 3, phg.end(), text::IsDigit))
    return "PHG is \"PHG\" and four digits, such as PHG5360";
  return std::nullopt;
}

TRefusal CheckBeaconComment(std::string_view comment) {
  constexpr std::size_t kMaxComment = 43;
  // The comment is not trimmed: blanks count toward the 43 and are allowed. Only printable ASCII
  // is accepted, and no control character, '|' or '~'.
  if (comment.size() > kMaxComment) return "A beacon comment has at most 43 characters";
  if (!std::all_of(comment.begin(), comment.end(),
                   [](char c) { return c >= ' ' && c < '\x7f' && c != '|' && c != '~'; }))
    return "A beacon comment has plain printable characters, without | and ~";
  return std::nullopt;
}

TRefusal CheckPasscode(std::string_view passcode) {
  constexpr std::size_t kMaxDigits = 5;
  passcode = text::Trim(passcode);
  // "-1" is the only accepted text with a sign. Otherwise one to five digits pass without a value
  // check, so "00000" and "99999" are accepted.
  if (passcode == "-1") return std::nullopt;
  if (passcode.empty() || passcode.size() > kMaxDigits || !std::all_of(passcode.begin(), passcode.end(), text::IsDigit))
    return "A passcode is up to five digits (-1: receive only)";
  return std::nullopt;
}

}  // namespace standin
