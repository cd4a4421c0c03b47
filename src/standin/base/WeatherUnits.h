// SPDX-License-Identifier: GPL-3.0-or-later
// How weather stations' labels show their weather, as the user chose it in
// the View menu; kept in Oxbel32.INI, section [Host]:
//
//   WeatherLabels=1      ; 0: labels carry the callsign only
//   Temperature=C        ; or F
//   WindSpeed=km/h       ; or mph
#pragma once

#include <string_view>

namespace standin {

struct TWeatherUnits {
  bool Show = true;
  bool Fahrenheit = false;
  bool Mph = false;
  bool operator==(const TWeatherUnits&) const = default;
};

inline constexpr std::string_view kWeatherLabelsKey = "WeatherLabels";
inline constexpr std::string_view kTemperatureKey = "Temperature";
inline constexpr std::string_view kWindSpeedKey = "WindSpeed";

// The INI values of the three keys, and back; an unknown value leaves the default.
std::string_view WeatherLabelsValue(const TWeatherUnits& units);
std::string_view TemperatureValue(const TWeatherUnits& units);
std::string_view WindSpeedValue(const TWeatherUnits& units);
void ReadWeatherUnits(std::string_view labels, std::string_view temperature, std::string_view windSpeed,
                      TWeatherUnits& units);

}  // namespace standin
