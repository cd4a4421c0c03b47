// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/WeatherUnits.h"

#include "text/Text.h"

namespace standin {

// Each value written here is one that ReadWeatherUnits accepts back.
std::string_view WeatherLabelsValue(const TWeatherUnits& units) { return units.Show ? "1" : "0"; }
std::string_view TemperatureValue(const TWeatherUnits& units) { return units.Fahrenheit ? "F" : "C"; }
std::string_view WindSpeedValue(const TWeatherUnits& units) { return units.Mph ? "mph" : "km/h"; }

void ReadWeatherUnits(std::string_view labels, std::string_view temperature, std::string_view windSpeed,
                      TWeatherUnits& units) {
  labels = text::Trim(labels);
  // Each field changes only on one of its two known values and otherwise keeps what it had. Labels
  // must be exactly "0" or "1"; the units ignore case, so "Mph" sets Mph and "knots" leaves it as
  // it was.
  if (labels == "0" || labels == "1") units.Show = labels == "1";
  const std::string t = text::Upper(text::Trim(temperature));
  if (t == "C" || t == "F") units.Fahrenheit = t == "F";
  const std::string w = text::Upper(text::Trim(windSpeed));
  if (w == "KM/H" || w == "MPH") units.Mph = w == "MPH";
}

}  // namespace standin
