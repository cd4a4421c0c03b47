// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfDraw.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "geo/Geodesy.h"
#include "stations/df/DfExport.h"

namespace tarvik {

namespace {

constexpr double kMarkFraction = 0.1;
constexpr std::int16_t kOutline = 1;  // the host's fill modes: 1 leaves the inside clear, 0 fills it
constexpr std::int16_t kFilled = 0;
constexpr std::string_view kDocumentName = "Tarvik DF fix";
constexpr std::string_view kDocumentEnd = "</Document>";

TExportCircle FixCircle(const TDfFix& fix, double radiusMiles, const char* className) {
  TExportCircle c;
  c.Kind = TCircleKind::Df;
  c.Callsign = fix.Frequency.empty() ? std::string("DF fix") : "DF fix " + fix.Frequency + " MHz";
  c.Color = kColorDfFix;
  c.ClassName = className;
  c.RangeMiles = radiusMiles;
  c.CentreLat = fix.Lat;
  c.CentreLon = fix.Lon;
  c.RadiusMinutes =
      static_cast<double>(RangeCircleGeometry(fix.Lat, fix.Lon, static_cast<float>(radiusMiles), 0, true).Radius);
  return c;
}

// What lies between a KML document's name and its end: its styles and placemarks.
std::string_view KmlBody(std::string_view kml) {
  const std::size_t name = kml.find("</name>\n");
  const std::size_t end = kml.rfind(kDocumentEnd);
  if (name == std::string_view::npos || end == std::string_view::npos) return {};
  const std::size_t start = name + std::string_view("</name>\n").size();
  return kml.substr(start, end - start);
}

}  // namespace

std::vector<TExportCircle> DfFixCircles(const TDfFix& fix) {
  if (!fix.HasFix) return {};
  double radius = 0.0;
  for (const TDfRegion& region : fix.Regions) {
    if (region.Level != 95) continue;
    for (const TLonLat& p : region.Ring) radius = std::max(radius, GreatCircleMiles(fix.Lat, fix.Lon, p.Lat, p.Lon));
  }
  if (radius <= 0.0) radius = fix.SemiMajorMiles;
  return {FixCircle(fix, radius, "fix region 95%"),
          FixCircle(fix, std::max(kDfMarkMinMiles, radius * kMarkFraction), "fix mark")};
}

std::vector<TExportCircle> PlotDfFix(TMapSource& host, const TDfFix& fix) {
  std::vector<TExportCircle> circles = DfFixCircles(fix);
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const TExportCircle& c = circles[i];
    const auto map = host.GetMap();
    std::int16_t pen = kDfPenWidth;
    std::int16_t fillMode = i == 0 ? kOutline : kFilled;
    std::int32_t fillColor = c.Color;
    map->SetPenWidth(pen);
    map->SetFillMode(fillMode);
    map->SetFillColor(fillColor);
    float x = static_cast<float>(c.CentreLon * kMinutesPerDegree);
    float y = static_cast<float>(c.CentreLat * kMinutesPerDegree);
    auto radius = static_cast<float>(c.RadiusMinutes);
    std::int32_t outline = c.Color;
    float start = kTwoPiSingle;
    double end = kTwoPiDouble;
    float aspect = kCircleAspect;
    map->DrawCircle(x, y, radius, outline, start, end, aspect);
  }
  return circles;
}

std::string DfFixFile(const TDfFix& fix, TExportFormat format) {
  const std::vector<TExportCircle> circles = DfFixCircles(fix);
  if (format == TExportFormat::Kml) {
    std::string out = DfFixesToKml({fix}, kDocumentName);
    const std::string circlesKml = CirclesToKml(circles, kDocumentName);
    const std::size_t end = out.rfind(kDocumentEnd);
    if (end != std::string::npos) out.insert(end, KmlBody(circlesKml));
    return out;
  }
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(DfFixesToGeoJson({fix}));
  const nlohmann::ordered_json more = nlohmann::ordered_json::parse(CirclesToGeoJson(circles));
  for (const auto& feature : more["features"]) doc["features"].push_back(feature);
  return doc.dump() + "\n";
}

}  // namespace tarvik
