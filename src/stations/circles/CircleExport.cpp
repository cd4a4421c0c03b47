// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/circles/CircleExport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "geo/Geodesy.h"
#include "stations/circles/DrawPass.h"
#include "stations/circles/ExportParts.h"
#include "stations/circles/GroundCircle.h"
#include "text/Text.h"

namespace tarvik {

namespace {

using nlohmann::ordered_json;

constexpr int kByteMask = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr char32_t kControlPictures = 0x2400;

std::string_view KindName(TCircleKind kind) {
  switch (kind) {
    case TCircleKind::Range: return "range";
    case TCircleKind::Df: return "df";
    case TCircleKind::Reach: return "reach";
  }
  return {};
}

std::vector<TRing> RingsOf(const TExportCircle& c) {
  return GroundCircleRings(c.CentreLat, c.CentreLon, c.RadiusMinutes * kRadiansPerMinute);
}

ordered_json PropertiesJson(const TExportCircle& c) {
  ordered_json p;
  p["callsign"] = text::Latin1ToUtf8(c.Callsign);
  p["kind"] = KindName(c.Kind);
  p["class"] = c.ClassName;
  p["color"] = HtmlColor(c.Color);
  p["range_miles"] = c.RangeMiles;
  p["heading"] = c.Heading;
  p["centre"] = {c.CentreLon, c.CentreLat};
  p["radius_miles"] = RadiusMiles(c);
  p["phg"] = text::Latin1ToUtf8(c.PhgText);
  p["default_phg"] = c.DefaultPhg;
  if (c.Kind == TCircleKind::Reach) {
    p["reach_miles"] = c.ReachMiles ? ordered_json(*c.ReachMiles) : ordered_json(nullptr);
    p["sources"] = c.Sources;
  }
  return p;
}

std::string StyleId(const TExportCircle& c) {
  return c.Kind == TCircleKind::Df ? "df-" + HtmlColor(c.Color).substr(1) : c.ClassName;
}

void AppendPlacemark(std::string& out, const TExportCircle& c) {
  out += "<Placemark><name>";
  out += XmlText(c.Callsign);
  out += "</name><description>";
  out += XmlText(c.Description);
  out += "</description><styleUrl>#";
  out += StyleId(c);
  out += "</styleUrl><ExtendedData>";
  AppendKmlData(out, "kind", KindName(c.Kind));
  AppendKmlData(out, "class", c.ClassName);
  AppendKmlData(out, "color", HtmlColor(c.Color));
  AppendKmlData(out, "range_miles", ExportNumber(c.RangeMiles));
  AppendKmlData(out, "heading", std::to_string(c.Heading));
  AppendKmlData(out, "centre", ExportNumber(c.CentreLon) + "," + ExportNumber(c.CentreLat));
  AppendKmlData(out, "radius_miles", ExportNumber(RadiusMiles(c)));
  AppendKmlData(out, "phg", XmlText(c.PhgText));
  AppendKmlData(out, "default_phg", c.DefaultPhg ? "true" : "false");
  if (c.Kind == TCircleKind::Reach) {
    AppendKmlData(out, "reach_miles", c.ReachMiles ? ExportNumber(*c.ReachMiles) : "");
    AppendKmlData(out, "sources", std::to_string(c.Sources));
  }
  out += "</ExtendedData>";
  AppendKmlRings(out, RingsOf(c), c.CentreLat, c.CentreLon);
  out += "</Placemark>\n";
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string HtmlColor(std::int32_t color) {
  const auto c = static_cast<unsigned>(color);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & kByteMask, (c >> kGreenShift) & kByteMask,
                (c >> kBlueShift) & kByteMask);
  return buf;
}

double RadiusMiles(const TExportCircle& circle) { return circle.RadiusMinutes * kRadiansPerMinute * kEarthRadiusMiles; }

TExportCircle ExportCircleOf(const aprs::TAprsPacket& station, const TRangeCircle& circle, std::int32_t color,
                             TCircleKind kind) {
  TExportCircle c;
  c.Kind = kind;
  c.Callsign = station.StationName();
  c.Color = color;
  c.CentreLat = static_cast<double>(circle.Y) / kMinutesPerDegree;
  c.CentreLon = NormalLongitude(static_cast<double>(circle.X) / kMinutesPerDegree);
  c.RadiusMinutes = circle.Radius;
  c.Description = station.AsText(aprs::tsAll);
  if (kind == TCircleKind::Df) {
    c.ClassName = "df";
    c.RangeMiles = station.DFReport.Range;
    c.Heading = station.DFReport.Antenna.Heading;
    c.PhgText = station.DFReport.DfsString;
  } else {
    c.ClassName = ClassName(StationColor(station));
    c.RangeMiles = station.Capabilities.Range;
    c.Heading = kind == TCircleKind::Reach ? 0 : station.Capabilities.Antenna.Heading;
    c.PhgText = station.Capabilities.PhgString;
    c.DefaultPhg = station.Capabilities.DefaultPhg;
  }
  return c;
}

std::string CirclesToGeoJson(const std::vector<TExportCircle>& circles) {
  ordered_json features = ordered_json::array();
  for (const TExportCircle& c : circles)
    features.push_back(
        {{"type", "Feature"}, {"properties", PropertiesJson(c)}, {"geometry", RingsGeometryJson(RingsOf(c))}});
  const ordered_json doc = {{"type", "FeatureCollection"}, {"features", features}};
  return doc.dump() + "\n";
}

std::string CirclesToKml(const std::vector<TExportCircle>& circles, std::string_view documentName) {
  std::string out(kKmlHead);
  out += "<Document><name>" + XmlText(documentName) + "</name>\n";
  std::vector<std::string> styles;
  for (const TExportCircle& c : circles) {
    const std::string id = StyleId(c);
    if (std::find(styles.begin(), styles.end(), id) != styles.end()) continue;
    styles.push_back(id);
    out += "<Style id=\"" + id + "\"><LineStyle><color>" + KmlColor(kKmlLineAlpha, c.Color) +
           "</color><width>2</width></LineStyle><PolyStyle><color>" + KmlColor(kKmlFillAlpha, c.Color) +
           "</color></PolyStyle></Style>\n";
  }
  for (const TExportCircle& c : circles) AppendPlacemark(out, c);
  out += kKmlDocumentEnd;
  return out;
}

std::string XmlText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    switch (b) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&apos;"; continue;
      case '\t':
      case '\n': out += static_cast<char>(b); continue;
      case '\r':
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // the report's CR LF as one line break
        out += "&#13;";
        continue;
      default: break;
    }
    if (b < kFirstPrintable)
      AppendUtf8(out, kControlPictures + b);
    else
      AppendUtf8(out, b);
  }
  return out;
}

TExportFormat ExportFormatOf(std::string_view path) {
  constexpr std::string_view kKmlSuffix = ".KML";
  if (path.size() < kKmlSuffix.size()) return TExportFormat::GeoJson;
  return text::Upper(path.substr(path.size() - kKmlSuffix.size())) == kKmlSuffix ? TExportFormat::Kml
                                                                                 : TExportFormat::GeoJson;
}

}  // namespace tarvik
