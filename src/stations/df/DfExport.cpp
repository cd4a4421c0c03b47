// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfExport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "stations/circles/CircleExport.h"
#include "stations/circles/ExportParts.h"
#include "stations/circles/GroundCircle.h"
#include "text/Text.h"

namespace tarvik {

namespace {

using nlohmann::ordered_json;

constexpr double kCoordinateScale = 1e6;  // six decimals: about 0.1 m
constexpr double kFigureScale = 1e3;      // miles and degrees to three decimals
constexpr int kBearingPoints = 16;        // a bearing's line, sampled along its great circle
constexpr double kHalfTurn = 180.0;
constexpr double kFullTurn = 360.0;

double Rounded(double v, double scale = kCoordinateScale) { return std::round(v * scale) / scale; }

// How many turns east of -180..180 a longitude that runs on lies.
double Sheet(double lon) { return std::floor((lon + kHalfTurn) / kFullTurn); }

// The bearing's line from the hunter, lon/lat points; cut where it crosses the
// 180th meridian into parts within -180..180, so that no map file draws it
// back round the world.
std::vector<std::vector<TLonLat>> BearingLine(const TDfReport& r) {
  std::vector<TLonLat> points;
  for (int k = 0; k <= kBearingPoints; ++k) {
    const TLonLat p = Destination(r.Lat, r.Lon, r.Bearing, r.RangeMiles * k / kBearingPoints);
    // Seen from the hunter, so that the line runs on past -180 or 180.
    points.push_back({r.Lon + NormalLongitude(p.Lon - r.Lon), p.Lat});
  }
  std::vector<std::vector<TLonLat>> parts(1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TLonLat& b = points[i];
    if (i > 0 && Sheet(points[i - 1].Lon) != Sheet(b.Lon)) {
      const TLonLat& a = points[i - 1];
      const double meridian = kHalfTurn + kFullTurn * std::min(Sheet(a.Lon), Sheet(b.Lon));
      const double lat = a.Lat + (meridian - a.Lon) / (b.Lon - a.Lon) * (b.Lat - a.Lat);
      parts.back().push_back({Rounded(meridian - kFullTurn * Sheet(a.Lon)), Rounded(lat)});
      parts.push_back({{Rounded(meridian - kFullTurn * Sheet(b.Lon)), Rounded(lat)}});
    }
    const TLonLat point = {Rounded(b.Lon - kFullTurn * Sheet(b.Lon)), Rounded(b.Lat)};
    // A point on the meridian itself already starts its part.
    if (parts.back().empty() || parts.back().back().Lon != point.Lon || parts.back().back().Lat != point.Lat)
      parts.back().push_back(point);
  }
  return parts;
}

// A region as map files want it: longitudes within -180..180, so that a region
// across the 180th meridian becomes two polygons, one either side of it.
std::vector<TRing> RegionRings(const TDfRegion& region, double fixLon) {
  std::vector<TLonLat> open(region.Ring.begin(), region.Ring.end());
  if (open.size() > 1 && open.front().Lon == open.back().Lon && open.front().Lat == open.back().Lat) open.pop_back();
  // Seen from the fix, the ring is one piece that may stick out past -180 or 180.
  for (TLonLat& p : open) p.Lon = fixLon + NormalLongitude(p.Lon - fixLon);
  return SplitAtAntimeridian(std::move(open));
}

// The frequency as a number of megahertz, null when the reports name none.
ordered_json FrequencyMhz(const std::string& frequency) {
  const std::optional<double> mhz = text::ToDouble(frequency);
  if (!mhz || !std::isfinite(*mhz)) return nullptr;
  return *mhz;
}

ordered_json Points(const std::vector<TLonLat>& points) {
  ordered_json out = ordered_json::array();
  for (const TLonLat& p : points) out.push_back({p.Lon, p.Lat});  // RFC 7946: longitude first
  return out;
}

// A LineString, or a MultiLineString of a line cut at the 180th meridian.
ordered_json LineGeometry(const std::vector<std::vector<TLonLat>>& parts) {
  if (parts.size() == 1) return {{"type", "LineString"}, {"coordinates", Points(parts[0])}};
  ordered_json lines = ordered_json::array();
  for (const std::vector<TLonLat>& part : parts) lines.push_back(Points(part));
  return {{"type", "MultiLineString"}, {"coordinates", lines}};
}

ordered_json Warnings(const TDfFix& fix) {
  ordered_json out = ordered_json::array();
  for (const std::string& w : fix.Warnings) out.push_back(text::Latin1ToUtf8(w));
  return out;
}

double RegionArea(const TDfFix& fix, int level) {
  for (const TDfRegion& r : fix.Regions)
    if (r.Level == level) return Rounded(r.AreaSquareMiles, kFigureScale);
  return 0.0;
}

ordered_json Feature(ordered_json properties, ordered_json geometry) {
  return {{"type", "Feature"}, {"properties", std::move(properties)}, {"geometry", std::move(geometry)}};
}

std::string Number(double v) { return text::FormatReal(v); }

std::string Coordinates(const std::vector<TLonLat>& points) {
  std::string out;
  for (const TLonLat& p : points) {
    if (!out.empty()) out += ' ';
    out += Number(p.Lon) + ',' + Number(p.Lat);
  }
  return out;
}

// A LineString, or a MultiGeometry of the parts of a line cut at the 180th meridian.
std::string KmlLine(const std::vector<std::vector<TLonLat>>& parts) {
  std::string out;
  for (const std::vector<TLonLat>& part : parts)
    out += "<LineString><coordinates>" + Coordinates(part) + "</coordinates></LineString>";
  return parts.size() == 1 ? out : "<MultiGeometry>" + out + "</MultiGeometry>";
}

void AppendData(std::string& out, std::string_view name, const std::string& value) {
  out += "<Data name=\"";
  out += name;
  out += "\"><value>" + value + "</value></Data>";
}

void AppendPlacemark(std::string& out, const std::string& name, std::string_view style,
                     const std::vector<std::pair<std::string_view, std::string>>& data, const std::string& geometry) {
  out += "<Placemark><name>" + XmlText(name) + "</name><styleUrl>#";
  out += style;
  out += "</styleUrl><ExtendedData>";
  for (const auto& [key, value] : data) AppendData(out, key, XmlText(value));
  out += "</ExtendedData>" + geometry + "</Placemark>\n";
}

std::string FixName(const TDfFix& fix) {
  return fix.Frequency.empty() ? std::string("DF fix") : "DF fix " + fix.Frequency + " MHz";
}

}  // namespace

std::string DfFixesToGeoJson(const std::vector<TDfFix>& fixes) {
  ordered_json features = ordered_json::array();
  for (const TDfFix& fix : fixes) {
    if (!fix.HasFix) continue;
    const std::string frequency = text::Latin1ToUtf8(fix.Frequency);
    const ordered_json mhz = FrequencyMhz(fix.Frequency);
    features.push_back(Feature({{"kind", "df-fix"},
                                {"frequency", frequency},
                                {"freq_mhz", mhz},
                                {"semi_major_mi", Rounded(fix.SemiMajorMiles, kFigureScale)},
                                {"semi_minor_mi", Rounded(fix.SemiMinorMiles, kFigureScale)},
                                {"orientation_deg", Rounded(fix.OrientationDeg, kFigureScale)},
                                {"reports", fix.Used.size()},
                                {"bearings", fix.Bearings},
                                {"sigma_deg", Rounded(fix.SigmaDeg, kFigureScale)},
                                {"area50_sq_mi", RegionArea(fix, 50)},
                                {"area95_sq_mi", RegionArea(fix, 95)},
                                {"warnings", Warnings(fix)}},
                               {{"type", "Point"}, {"coordinates", {Rounded(fix.Lon), Rounded(fix.Lat)}}}));
    for (const TDfRegion& region : fix.Regions)
      features.push_back(Feature({{"kind", "df-region"},
                                  {"frequency", frequency},
                                  {"freq_mhz", mhz},
                                  {"level", region.Level},
                                  {"area_sq_mi", Rounded(region.AreaSquareMiles, kFigureScale)}},
                                 RingsGeometryJson(RegionRings(region, fix.Lon))));
    for (const TDfUsed& used : fix.Used) {
      const TDfReport& r = used.Report;
      if (r.Kind != TDfKind::Bearing) continue;
      features.push_back(Feature({{"kind", "df-bearing"},
                                  {"frequency", frequency},
                                  {"freq_mhz", mhz},
                                  {"callsign", text::Latin1ToUtf8(r.Station)},
                                  {"bearing", r.Bearing},
                                  {"quality", r.Quality},
                                  {"range_mi", r.RangeMiles},
                                  {"time", r.Time},
                                  {"residual_sd", Rounded(used.Residual, kFigureScale)},
                                  {"flagged", used.Flagged}},
                                 LineGeometry(BearingLine(r))));
    }
  }
  const ordered_json doc = {{"type", "FeatureCollection"}, {"features", features}};
  return doc.dump() + "\n";
}

std::string DfFixesToKml(const std::vector<TDfFix>& fixes, std::string_view documentName) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n";
  out += "<Document><name>" + XmlText(documentName) + "</name>\n";
  // aabbggrr: the fix red, the regions orange and yellow over a light fill, bearings blue.
  out += "<Style id=\"df-fix\"><IconStyle><color>ff0000ff</color></IconStyle></Style>\n";
  out +=
      "<Style id=\"df-region-50\"><LineStyle><color>ff0080ff</color><width>2</width></LineStyle>"
      "<PolyStyle><color>400080ff</color></PolyStyle></Style>\n";
  out +=
      "<Style id=\"df-region-95\"><LineStyle><color>ff00ffff</color><width>2</width></LineStyle>"
      "<PolyStyle><color>2000ffff</color></PolyStyle></Style>\n";
  out += "<Style id=\"df-bearing\"><LineStyle><color>ffff0000</color><width>2</width></LineStyle></Style>\n";
  for (const TDfFix& fix : fixes) {
    if (!fix.HasFix) continue;
    std::string warnings;
    for (const std::string& w : fix.Warnings) warnings += (warnings.empty() ? "" : "; ") + w;
    AppendPlacemark(
        out, FixName(fix), "df-fix",
        {{"kind", "df-fix"},
         {"frequency", fix.Frequency},
         {"semi_major_mi", Number(Rounded(fix.SemiMajorMiles, kFigureScale))},
         {"semi_minor_mi", Number(Rounded(fix.SemiMinorMiles, kFigureScale))},
         {"orientation_deg", Number(Rounded(fix.OrientationDeg, kFigureScale))},
         {"reports", std::to_string(fix.Used.size())},
         {"bearings", std::to_string(fix.Bearings)},
         {"sigma_deg", Number(Rounded(fix.SigmaDeg, kFigureScale))},
         {"warnings", warnings}},
        "<Point><coordinates>" + Number(Rounded(fix.Lon)) + ',' + Number(Rounded(fix.Lat)) + "</coordinates></Point>");
    for (const TDfRegion& region : fix.Regions) {
      std::string geometry;
      AppendKmlRings(geometry, RegionRings(region, fix.Lon), fix.Lat, fix.Lon);
      AppendPlacemark(out, FixName(fix) + " " + std::to_string(region.Level) + "%",
                      "df-region-" + std::to_string(region.Level),
                      {{"kind", "df-region"},
                       {"frequency", fix.Frequency},
                       {"level", std::to_string(region.Level)},
                       {"area_sq_mi", Number(Rounded(region.AreaSquareMiles, kFigureScale))}},
                      geometry);
    }
    for (const TDfUsed& used : fix.Used) {
      const TDfReport& r = used.Report;
      if (r.Kind != TDfKind::Bearing) continue;
      AppendPlacemark(out, r.Station, "df-bearing",
                      {{"kind", "df-bearing"},
                       {"frequency", fix.Frequency},
                       {"bearing", std::to_string(r.Bearing)},
                       {"quality", std::to_string(r.Quality)},
                       {"range_mi", Number(r.RangeMiles)},
                       {"time", Number(r.Time)},
                       {"residual_sd", Number(Rounded(used.Residual, kFigureScale))},
                       {"flagged", used.Flagged ? "true" : "false"}},
                      KmlLine(BearingLine(r)));
    }
  }
  out += "</Document>\n</kml>\n";
  return out;
}

}  // namespace tarvik
