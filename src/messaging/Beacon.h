// SPDX-License-Identifier: GPL-3.0-or-later
// The own station's position beacon: its information field and how often it
// may go.
//
//   =4903.50N/07201.75W-PHG5360Tarvik at home
//
// "=" says the station takes messages. Minutes between beacons have a floor:
// 10 on APRS-IS and 5 on the radio, whatever the setting says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik::messaging {

inline constexpr int kDefaultBeaconMinutes = 30;
inline constexpr int kMinInternetBeaconMinutes = 10;
inline constexpr int kMinRadioBeaconMinutes = 5;
// The longest comment sent.
inline constexpr std::size_t kMaxBeaconComment = 43;

struct TBeaconSettings {
  double Latitude = 0.0;  // degrees, north positive
  double Longitude = 0.0;
  char SymbolTable = '/';
  char SymbolCode = '-';  // a house
  std::string Phg;        // "PHG5360" or ""; anything else is not sent
  std::string Comment;
  int Minutes = kDefaultBeaconMinutes;
};

// The information field; a PHG that is not "PHG" and four digits is left out,
// control bytes in the comment become spaces and it is cut to kMaxBeaconComment.
std::string BeaconInfo(const TBeaconSettings& beacon);

// Why the settings cannot make a beacon, or "".
std::string BeaconProblem(const TBeaconSettings& beacon);

// Seconds between beacons on a route: the setting, never under the route's floor.
std::int64_t BeaconIntervalSeconds(int minutes, bool radio);

}  // namespace tarvik::messaging
