// SPDX-License-Identifier: GPL-3.0-or-later
// What the map tells besides its picture: a scale bar's length and the
// pointer's place as coordinates and Maidenhead locator.
#pragma once

#include <string>

namespace standin {

inline constexpr double kMetresPerKilometre = 1000.0;
inline constexpr double kMetresPerMile = 1609.344;

struct TScaleBar {
  double Units = 0;   // a round number of the unit: 1, 2 or 5 times a power of ten
  double Pixels = 0;  // its length on the map
};

// The longest round length of `unitMetres` that fits in `maxPixels` at
// `metresPerPixel`; a zero bar when the scale is not a positive number.
TScaleBar RoundScaleBar(double metresPerPixel, double unitMetres, double maxPixels);

// "50 km", "0.2 mi": a bar's label.
std::string ScaleBarLabel(double units, const char* unit);

// "49°12.34'N 072°01.23'W  FN39ab"; empty outside the world.
std::string PointerReadout(double latitude, double longitude);

}  // namespace standin
