// SPDX-License-Identifier: GPL-3.0-or-later
#include "messaging/Beacon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/Text.h"

namespace tarvik::messaging {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr double kMinutesPerDegree = 60.0;
constexpr double kHundredths = 100.0;
constexpr std::size_t kPhgLength = 7;
constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;

// DDMM.mm (latitude) or DDDMM.mm (longitude) with its hemisphere letter.
std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  // -0.0 is not below zero and counts as north or east.
  const char hemisphere = degrees < 0 ? negative : positive;
  // Hundredths of a minute, rounded once, so that 59.999' never prints as 60.00'.
  const auto total = static_cast<long long>(std::llround(std::fabs(degrees) * kMinutesPerDegree * kHundredths));
  const long long perDegree = static_cast<long long>(kMinutesPerDegree * kHundredths);
  char buf[48];
  // Degrees, minutes and hundredths all come from the one rounded total: 49.058333 degrees gives
  // 294350 hundredths, 294350 / 6000 = 49, and the remainder 350 gives 03 and 50, so "4903.50N".
  // degreeDigits pads the degrees to two or three places.
  std::snprintf(buf, sizeof buf, "%0*lld%02lld.%02lld%c", degreeDigits, total / perDegree,
                (total % perDegree) / static_cast<long long>(kHundredths), total % static_cast<long long>(kHundredths),
                hemisphere);
  return buf;
}

bool IsPhg(std::string_view phg) {
  // Exactly seven characters, "PHG" then four digits; "PHG536" and "phg5360" fail.
  return phg.size() == kPhgLength && phg.substr(0, 3) == "PHG" &&
         std::all_of(phg.begin() + 3, phg.end(), text::IsDigit);
}

bool IsSymbolTable(char c) { return c == '/' || c == '\\' || text::IsDigit(c) || text::IsUpper(c); }
bool IsPrintable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= kFirstPrintable && u <= kLastPrintable;
}

}  // namespace

// Checks run in order: position, then symbol, then PHG. Only the first failure is reported, and an
// empty PHG passes.
std::string BeaconProblem(const TBeaconSettings& beacon) {
  if (!std::isfinite(beacon.Latitude) || !std::isfinite(beacon.Longitude) ||
      std::fabs(beacon.Latitude) > kMaxLatitude || std::fabs(beacon.Longitude) > kMaxLongitude)
    return "the own position is not on the globe";
  // A space is printable but is refused as a symbol code; the table must be "/", "\", a digit or
  // an upper-case letter.
  if (!IsSymbolTable(beacon.SymbolTable) || !IsPrintable(beacon.SymbolCode) || beacon.SymbolCode == ' ')
    return "the symbol is not an APRS symbol";
  if (!beacon.Phg.empty() && !IsPhg(beacon.Phg)) return "PHG is \"PHG\" and four digits, as PHG5360";
  return {};
}

// The field is built without the checks of BeaconProblem; only a malformed PHG is dropped.
std::string BeaconInfo(const TBeaconSettings& beacon) {
  std::string info = "=";
  info += Coordinate(beacon.Latitude, 2, 'N', 'S');
  info += beacon.SymbolTable;
  info += Coordinate(beacon.Longitude, 3, 'E', 'W');
  info += beacon.SymbolCode;
  if (IsPhg(beacon.Phg)) info += beacon.Phg;
  // The cut to kMaxBeaconComment counts bytes. It happens before control and non-ASCII bytes each
  // become one space.
  const std::string_view comment = std::string_view(beacon.Comment).substr(0, kMaxBeaconComment);
  for (const char c : comment) info += IsPrintable(c) ? c : ' ';
  return info;
}

std::int64_t BeaconIntervalSeconds(int minutes, bool radio) {
  const int floor = radio ? kMinRadioBeaconMinutes : kMinInternetBeaconMinutes;
  // The product is taken in 64 bits. A setting below the floor, including zero or a negative
  // value, is raised to it: 3 minutes on the radio gives 5 * 60 = 300 seconds.
  return static_cast<std::int64_t>(std::max(minutes, floor)) * kSecondsPerMinute;
}

}  // namespace tarvik::messaging
