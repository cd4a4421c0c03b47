// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/circles/ExportParts.h"

#include <cmath>
#include <cstdio>

#include "text/Text.h"

namespace tarvik {

namespace {

using nlohmann::ordered_json;

constexpr double kCoordinateScale = 1e6;
constexpr unsigned kRgbMask = 0xFFFFFFU;

ordered_json RingJson(const TRing& ring) {
  ordered_json out = ordered_json::array();
  for (const TLonLat& p : ring) out.push_back(PositionJson(p.Lat, p.Lon));
  return out;
}

void AppendPolygon(std::string& out, const TRing& ring) {
  out += "<Polygon><outerBoundaryIs><LinearRing><coordinates>";
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (i > 0) out += ' ';
    AppendKmlCoordinate(out, ring[i].Lat, ring[i].Lon);
  }
  out += "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
}

}  // namespace

double ExportCoordinate(double degrees) { return std::round(degrees * kCoordinateScale) / kCoordinateScale; }

std::string ExportNumber(double v) { return text::FormatReal(v); }

ordered_json PositionJson(double lat, double lon) { return {ExportCoordinate(lon), ExportCoordinate(lat)}; }

ordered_json RingsGeometryJson(const std::vector<TRing>& rings) {
  if (rings.empty()) return nullptr;
  if (rings.size() == 1) return {{"type", "Polygon"}, {"coordinates", {RingJson(rings[0])}}};
  ordered_json polygons = ordered_json::array();
  for (const TRing& ring : rings) polygons.push_back({RingJson(ring)});
  return {{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

std::string KmlColor(std::string_view alpha, std::int32_t color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2s%06x", alpha.data(), static_cast<unsigned>(color) & kRgbMask);
  return buf;
}

void AppendKmlData(std::string& out, std::string_view name, std::string_view value) {
  out += "<Data name=\"";
  out += name;
  out += "\"><value>";
  out += value;
  out += "</value></Data>";
}

void AppendKmlCoordinate(std::string& out, double lat, double lon) {
  out += ExportNumber(ExportCoordinate(lon));
  out += ',';
  out += ExportNumber(ExportCoordinate(lat));
}

void AppendKmlRings(std::string& out, const std::vector<TRing>& rings, double centreLat, double centreLon) {
  if (rings.empty()) {
    out += "<Point><coordinates>";
    AppendKmlCoordinate(out, centreLat, centreLon);
    out += "</coordinates></Point>";
  } else if (rings.size() == 1) {
    AppendPolygon(out, rings[0]);
  } else {
    out += "<MultiGeometry>";
    for (const TRing& ring : rings) AppendPolygon(out, ring);
    out += "</MultiGeometry>";
  }
}

}  // namespace tarvik
