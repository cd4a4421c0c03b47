// SPDX-License-Identifier: GPL-3.0-or-later
// The weather a weather station's map label carries: temperature and wind
// in the units the user chose, values no weather can have left out.
#pragma once

#include <string>

#include "aprs/APRSData.h"
#include "standin/base/WeatherUnits.h"

namespace standin {

// The last weather a station reported, in the units APRS sends.
struct TWeatherReading {
  bool HasTemperature = false;
  int TemperatureF = 0;
  bool HasWind = false;
  int WindDirection = 0;  // degrees, where the wind blows from
  int WindSpeedMph = 0;
  int WindGustMph = 0;  // 0: no gust reported
};

// The reading in a decoded weather packet. The decoder leaves an absent value
// at 0, so 0 °F cannot be told from none.
TWeatherReading WeatherReadingOf(const aprs::TAprsPacket& packet);

double FahrenheitToCelsius(double fahrenheit);
double MphToKmh(double mph);

// "-3°C 270° 15 km/h g25" (UTF-8); empty when nothing is left to show. A
// temperature below -90 °C or above 60 °C, a wind or gust over 250 mph and a
// direction outside 0-360 are left out.
std::string WeatherLabelText(const TWeatherReading& reading, const TWeatherUnits& units);

}  // namespace standin
