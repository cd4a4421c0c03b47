// SPDX-License-Identifier: GPL-3.0-or-later
// What the map-file writers share: coordinates rounded alike, a ground
// circle's rings as GeoJSON geometry and as KML polygons, KML's colours and
// its extended data.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stations/circles/GroundCircle.h"

namespace tarvik {

// KML colours are aabbggrr: a fill a quarter opaque, a solid outline.
inline constexpr std::string_view kKmlFillAlpha = "40";
inline constexpr std::string_view kKmlLineAlpha = "ff";

// Degrees to six decimals: about 0.1 m on the ground.
double ExportCoordinate(double degrees);
// A number as the files write it: the shortest text that reads back the same.
std::string ExportNumber(double v);

// [longitude, latitude] (RFC 7946 puts longitude first), rounded.
nlohmann::ordered_json PositionJson(double lat, double lon);
// A Polygon of one ring, a MultiPolygon of several, null for none.
nlohmann::ordered_json RingsGeometryJson(const std::vector<TRing>& rings);

// aabbggrr of a 0x00BBGGRR colour.
std::string KmlColor(std::string_view alpha, std::int32_t color);
void AppendKmlData(std::string& out, std::string_view name, std::string_view value);
// "lon,lat", rounded.
void AppendKmlCoordinate(std::string& out, double lat, double lon);
// The rings as a Polygon or a MultiGeometry of them; a Point at the centre when there are none.
void AppendKmlRings(std::string& out, const std::vector<TRing>& rings, double centreLat, double centreLon);
// A KML 2.2 file's opening, before its <Document>, and its end.
inline constexpr std::string_view kKmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n";
inline constexpr std::string_view kKmlDocumentEnd = "</Document>\n</kml>\n";

}  // namespace tarvik
