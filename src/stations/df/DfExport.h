// SPDX-License-Identifier: GPL-3.0-or-later
// DF fixes as map files for other programs, GeoJSON (RFC 7946) and KML 2.2,
// beside the circles' export. Each fix gives a point ("df-fix") with its
// ellipse, its 50% and 95% regions as polygons ("df-region") and each bearing
// it used as a line along its great circle, out to the report's 2^R miles
// ("df-bearing"). Groups without a fix give nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stations/df/DfFix.h"

namespace tarvik {

std::string DfFixesToGeoJson(const std::vector<TDfFix>& fixes);
std::string DfFixesToKml(const std::vector<TDfFix>& fixes, std::string_view documentName);

}  // namespace tarvik
