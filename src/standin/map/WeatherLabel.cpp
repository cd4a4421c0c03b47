// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/WeatherLabel.h"

#include <cmath>

namespace standin {

namespace {

constexpr double kColdestCelsius = -90.0;
constexpr double kHottestCelsius = 60.0;
constexpr int kFastestWindMph = 250;
constexpr int kFullCircle = 360;
constexpr double kKmPerMile = 1.609344;
constexpr std::string_view kDegree = "\u00B0";

std::string Rounded(double value) { return std::to_string(std::lround(value)); }

}  // namespace

TWeatherReading WeatherReadingOf(const aprs::TAprsPacket& packet) {
  TWeatherReading reading;
  reading.HasTemperature = packet.Temperature != 0;
  reading.TemperatureF = packet.Temperature;
  reading.HasWind = packet.WindSpeed != 0 || packet.WindDirection != 0 || packet.WindGust != 0;
  reading.WindDirection = packet.WindDirection;
  reading.WindSpeedMph = packet.WindSpeed;
  reading.WindGustMph = packet.WindGust;
  return reading;
}

double FahrenheitToCelsius(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }

double MphToKmh(double mph) { return mph * kKmPerMile; }

std::string WeatherLabelText(const TWeatherReading& reading, const TWeatherUnits& units) {
  std::string label;
  const auto add = [&label](std::string_view part) {
    if (!label.empty()) label += ' ';
    label += part;
  };
  if (reading.HasTemperature) {
    const double celsius = FahrenheitToCelsius(reading.TemperatureF);
    // The range is checked in Celsius whichever unit is shown: 27 °F gives -2.78 °C, printed
    // rounded as -3°C.
    if (celsius >= kColdestCelsius && celsius <= kHottestCelsius)
      add(Rounded(units.Fahrenheit ? reading.TemperatureF : celsius) + std::string(kDegree) +
          (units.Fahrenheit ? "F" : "C"));
  }
  if (!reading.HasWind) return label;
  // Speeds are rounded after conversion: 15 mph gives 24.14 km/h, shown as 24.
  const auto speed = [&units](int mph) { return Rounded(units.Mph ? mph : MphToKmh(mph)); };
  // A speed of 0 still counts as shown, while a gust must be above 0.
  const bool speedShown = reading.WindSpeedMph >= 0 && reading.WindSpeedMph <= kFastestWindMph;
  const bool gustShown = reading.WindGustMph > 0 && reading.WindGustMph <= kFastestWindMph;
  if (!speedShown && !gustShown) return label;
  // A direction is written only alongside a speed or gust, and 360 is written as 0°.
  if (reading.WindDirection >= 0 && reading.WindDirection <= kFullCircle)
    add(std::to_string(reading.WindDirection % kFullCircle) + std::string(kDegree));
  const std::string_view unit = units.Mph ? "mph" : "km/h";
  if (speedShown) add(speed(reading.WindSpeedMph) + " " + std::string(unit));
  // The unit follows the gust only when no speed carries it, so both read "15 km/h g25" and a gust
  // alone reads "g25 km/h".
  if (gustShown) add("g" + speed(reading.WindGustMph) + (speedShown ? "" : " " + std::string(unit)));
  return label;
}

}  // namespace standin
