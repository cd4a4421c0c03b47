// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/MapReadout.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "aprs/APRSParser.h"

namespace standin {

namespace {

// Tried largest first, so the first that fits gives the longest round bar.
constexpr std::array<double, 3> kRoundSteps = {5, 2, 1};
constexpr double kMinutesPerDegree = 60.0;

std::string DegreesMinutes(double value, int degreeDigits, char positive, char negative) {
  const double magnitude = std::fabs(value);
  auto degrees = static_cast<int>(magnitude);
  // Rounded to hundredths of a minute; 49.99999 gives 60.00 minutes, which carries to 50°00.00'.
  double minutes = std::round((magnitude - degrees) * kMinutesPerDegree * 100.0) / 100.0;
  if (minutes >= kMinutesPerDegree) {
    ++degrees;
    minutes = 0;
  }
  std::array<char, 32> text{};
  // Degrees are zero-padded to degreeDigits and minutes to five characters, as "072°01.23'"; the
  // letter comes from the sign, the digits from the magnitude.
  std::snprintf(text.data(), text.size(), "%0*d\u00B0%05.2f'%c", degreeDigits, degrees, minutes,
                value < 0 ? negative : positive);
  return text.data();
}

}  // namespace

TScaleBar RoundScaleBar(double metresPerPixel, double unitMetres, double maxPixels) {
  if (!(metresPerPixel > 0) || !(unitMetres > 0) || !(maxPixels > 0) || !std::isfinite(metresPerPixel)) return {};
  // At 30 m per pixel, kilometres and 200 pixels, most is 6, power is 1 and step 5 fits: a 5 km
  // bar of about 166.7 pixels.
  const double most = maxPixels * metresPerPixel / unitMetres;  // units the longest bar could show
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  for (const double step : kRoundSteps)
    if (step * power <= most) return {step * power, step * power * unitMetres / metresPerPixel};
  return {power, power * unitMetres / metresPerPixel};
}

std::string ScaleBarLabel(double units, const char* unit) {
  std::array<char, 32> text{};
  // %g drops trailing zeros, so 50 prints "50" and 0.2 prints "0.2".
  std::snprintf(text.data(), text.size(), "%g %s", units, unit);
  return text.data();
}

std::string PointerReadout(double latitude, double longitude) {
  // Takes longitude before latitude.
  const std::string locator = aprs::LatLonToLocator(longitude, latitude);
  if (locator.empty()) return {};
  std::string readout = DegreesMinutes(latitude, 2, 'N', 'S') + " " + DegreesMinutes(longitude, 3, 'E', 'W');
  readout += "  ";
  readout += locator.substr(0, 4);
  // Only ASCII capitals are lowered: the first four characters stay as given and the rest, "AB" in
  // "FN39AB", become "ab".
  for (const char c : locator.substr(4)) readout += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return readout;
}

}  // namespace standin
