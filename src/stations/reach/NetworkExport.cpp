// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/reach/NetworkExport.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "aprs/Calendar.h"
#include "geo/Geodesy.h"
#include "stations/circles/CircleExport.h"
#include "stations/circles/ExportParts.h"
#include "stations/circles/GroundCircle.h"
#include "text/Text.h"

namespace tarvik {

namespace {

using nlohmann::ordered_json;

constexpr double kKmPerMile = 1.609344;
// Earth's radius in km, so a reach in km divided by it gives the ring's radius as an angle at the
// Earth's centre, in radians.
constexpr double kEarthRadiusKm = kEarthRadiusMiles * kKmPerMile;
// Direct stations in blue, links in grey; the reach rings in the reach circles' orange.
constexpr std::int32_t kColorDirect = 0xFF0000;
constexpr std::int32_t kColorEdge = 0x808080;
// Each kind string is both the feature's "kind" property and, in KML, the id of its Style, so a
// placemark's styleUrl "#reach" finds the style of the same name.
constexpr std::string_view kRingKind = "reach";
constexpr std::string_view kPointKind = "direct";
constexpr std::string_view kEdgeKind = "edge";

std::vector<TRing> RingsOf(const TReceiverReach& r) {
  // A receiver with no measured reach (too few stations heard) gets no rings, and RingFeature then
  // draws it as a point.
  if (!r.MeasuredKm) return {};
  return GroundCircleRings(r.Latitude, r.Longitude, *r.MeasuredKm / kEarthRadiusKm);
}

// An absent figure is written as JSON null rather than left out, so every ring feature carries the
// same keys.
ordered_json Km(const std::optional<double>& km) { return km ? ordered_json(*km) : ordered_json(nullptr); }

// Calls and names are held as Latin-1 bytes and converted before they go into the JSON text.
std::string Utf8(std::string_view bytes) { return text::Latin1ToUtf8(bytes); }

ordered_json Feature(ordered_json properties, ordered_json geometry) {
  return {{"type", "Feature"}, {"properties", std::move(properties)}, {"geometry", std::move(geometry)}};
}

ordered_json PointJson(double lat, double lon) { return {{"type", "Point"}, {"coordinates", PositionJson(lat, lon)}}; }

ordered_json RingFeature(const TReceiverReach& r) {
  ordered_json p;
  p["kind"] = kRingKind;
  p["call"] = Utf8(r.Call);
  p["window"] = WindowText(r.Window);
  p["claimed_km"] = Km(r.ClaimedKm);
  p["measured_km"] = Km(r.MeasuredKm);
  p["ci_low_km"] = Km(r.CiLowKm);
  p["ci_high_km"] = Km(r.CiHighKm);
  p["stations"] = r.Stations;
  p["packets"] = r.Packets;
  p["verdict"] = VerdictText(r.Verdict);
  ordered_json geometry = RingsGeometryJson(RingsOf(r));
  // When the rings give no geometry, as with no measured reach, the feature becomes a Point at the
  // receiver's position, so every receiver with a position still appears on the map.
  if (geometry.is_null()) geometry = PointJson(r.Latitude, r.Longitude);
  return Feature(std::move(p), std::move(geometry));
}

ordered_json PointFeature(const TDirectPoint& d) {
  ordered_json p;
  p["kind"] = kPointKind;
  p["receiver"] = Utf8(d.Receiver);
  p["station"] = Utf8(d.Station);
  p["km"] = d.Km;
  return Feature(std::move(p), PointJson(d.Latitude, d.Longitude));
}

ordered_json EdgeFeature(const TEdgeLine& e) {
  ordered_json p;
  p["kind"] = kEdgeKind;
  p["from"] = Utf8(e.From);
  p["to"] = Utf8(e.To);
  p["count"] = e.Count;
  p["last_heard"] = IsoTime(e.LastHeard);
  ordered_json line = {{"type", "LineString"},
                       {"coordinates", {PositionJson(e.FromLat, e.FromLon), PositionJson(e.ToLat, e.ToLon)}}};
  return Feature(std::move(p), std::move(line));
}

// KML data values are text, so an absent figure is written there as an empty string.
std::string KmlKm(const std::optional<double>& km) { return km ? ExportNumber(*km) : std::string(); }

// One colour serves lines, fills and icons: lines and icons take kKmlLineAlpha and the polygon
// fill takes kKmlFillAlpha.
void AppendStyle(std::string& out, std::string_view id, std::int32_t color) {
  out += "<Style id=\"";
  out += id;
  out += "\"><LineStyle><color>" + KmlColor(kKmlLineAlpha, color) +
         "</color><width>2</width></LineStyle><PolyStyle><color>" + KmlColor(kKmlFillAlpha, color) +
         "</color></PolyStyle><IconStyle><color>" + KmlColor(kKmlLineAlpha, color) + "</color></IconStyle></Style>\n";
}

// Leaves ExtendedData open: the caller appends its Data entries, closes ExtendedData, writes the
// geometry and then closes the Placemark.
void AppendPlacemarkStart(std::string& out, std::string_view name, std::string_view style) {
  out += "<Placemark><name>";
  out += XmlText(name);
  out += "</name><styleUrl>#";
  out += style;
  out += "</styleUrl><ExtendedData>";
}

void AppendKmlPoint(std::string& out, double lat, double lon) {
  out += "<Point><coordinates>";
  AppendKmlCoordinate(out, lat, lon);
  out += "</coordinates></Point>";
}

void AppendRing(std::string& out, const TReceiverReach& r) {
  AppendPlacemarkStart(out, r.Call, kRingKind);
  AppendKmlData(out, "kind", kRingKind);
  AppendKmlData(out, "window", WindowText(r.Window));
  AppendKmlData(out, "claimed_km", KmlKm(r.ClaimedKm));
  AppendKmlData(out, "measured_km", KmlKm(r.MeasuredKm));
  AppendKmlData(out, "ci_low_km", KmlKm(r.CiLowKm));
  AppendKmlData(out, "ci_high_km", KmlKm(r.CiHighKm));
  AppendKmlData(out, "stations", std::to_string(r.Stations));
  AppendKmlData(out, "packets", std::to_string(r.Packets));
  AppendKmlData(out, "verdict", VerdictText(r.Verdict));
  out += "</ExtendedData>";
  AppendKmlRings(out, RingsOf(r), r.Latitude, r.Longitude);
  out += "</Placemark>\n";
}

void AppendPoint(std::string& out, const TDirectPoint& d) {
  AppendPlacemarkStart(out, d.Station, kPointKind);
  AppendKmlData(out, "kind", kPointKind);
  AppendKmlData(out, "receiver", XmlText(d.Receiver));
  AppendKmlData(out, "km", ExportNumber(d.Km));
  out += "</ExtendedData>";
  AppendKmlPoint(out, d.Latitude, d.Longitude);
  out += "</Placemark>\n";
}

void AppendEdge(std::string& out, const TEdgeLine& e) {
  AppendPlacemarkStart(out, e.From + " > " + e.To, kEdgeKind);
  AppendKmlData(out, "kind", kEdgeKind);
  AppendKmlData(out, "from", XmlText(e.From));
  AppendKmlData(out, "to", XmlText(e.To));
  AppendKmlData(out, "count", std::to_string(e.Count));
  AppendKmlData(out, "last_heard", IsoTime(e.LastHeard));
  // tessellate 1 lets the viewer lay the line along the ground between its two ends.
  out += "</ExtendedData><LineString><tessellate>1</tessellate><coordinates>";
  AppendKmlCoordinate(out, e.FromLat, e.FromLon);
  out += ' ';
  AppendKmlCoordinate(out, e.ToLat, e.ToLon);
  out += "</coordinates></LineString></Placemark>\n";
}

}  // namespace

// Takes one window's slice of the network. The window's enum value indexes each edge's Counts and
// each receiver's DirectPoints array (Hour 0 up to Month 3). Points are added only inside the
// receiver loop, so a receiver with no position gives neither a ring nor its direct points. Each
// edge keeps the network edge's LastHeard unchanged.
TNetworkFeatures NetworkFeaturesOf(const TNetworkResult& network, TNetworkWindow window) {
  TNetworkFeatures out;
  out.Window = window;
  const auto w = static_cast<std::size_t>(window);
  for (const TReceiverReach& r : network.Reaches) {
    if (r.Window != window || !r.HasPosition) continue;
    out.Rings.push_back(r);
    // A receiver absent from DirectPoints adds a ring but no points.
    const auto points = network.DirectPoints.find(r.Call);
    if (points != network.DirectPoints.end())
      out.Points.insert(out.Points.end(), points->second[w].begin(), points->second[w].end());
  }
  for (const TNetworkEdge& e : network.Edges) {
    // Edges cover the longest window, so a link last heard before this window starts has a zero
    // count here and is skipped.
    if (e.Counts[w] <= 0) continue;
    const auto from = network.Positions.find(e.From);
    const auto to = network.Positions.find(e.To);
    // A line needs both ends' last own positions from network.Positions; if either is missing, the
    // link is left out.
    if (from == network.Positions.end() || to == network.Positions.end()) continue;
    out.Edges.push_back({e.From, e.To, e.Counts[w], e.LastHeard, from->second.first, from->second.second,
                         to->second.first, to->second.second});
  }
  return out;
}

// Turns Unix seconds into a day count on the calendar's scale: kUnixEpochDays plus the seconds
// divided by a day. For example, 90061 s adds about 1.0424 days, and Split reads the clock time
// from the fraction.
std::string IsoTime(std::int64_t time) {
  constexpr double kSecondsPerDay = units::kSecondsPerDay;
  const double value = aprs::calendar::kUnixEpochDays + static_cast<double>(time) / kSecondsPerDay;
  // A value outside [kFirstDay, kEndDay) has no calendar date, so the function returns the empty
  // string.
  if (!(value >= aprs::calendar::kFirstDay && value < aprs::calendar::kEndDay)) return {};
  const aprs::calendar::TDateParts parts = aprs::calendar::Split(value);
  // The fields are fixed width, so 64 bytes is ample, and snprintf cuts anything longer.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(parts.Date.year()),
                static_cast<unsigned>(parts.Date.month()), static_cast<unsigned>(parts.Date.day()), parts.Hour(),
                parts.Minute(), parts.Second());
  return buf;
}

// Features are written rings first, then direct points, then edges, each in the order
// NetworkFeaturesOf gave; the document is dumped compact with a closing newline.
std::string NetworkToGeoJson(const TNetworkFeatures& features) {
  ordered_json list = ordered_json::array();
  for (const TReceiverReach& r : features.Rings) list.push_back(RingFeature(r));
  for (const TDirectPoint& d : features.Points) list.push_back(PointFeature(d));
  for (const TEdgeLine& e : features.Edges) list.push_back(EdgeFeature(e));
  const ordered_json doc = {{"type", "FeatureCollection"}, {"features", std::move(list)}};
  return doc.dump() + "\n";
}

// Styles are written first, so every placemark's styleUrl points at one already defined;
// placemarks then follow the same order as the GeoJSON.
std::string NetworkToKml(const TNetworkFeatures& features, std::string_view documentName) {
  std::string out(kKmlHead);
  out += "<Document><name>" + XmlText(documentName) + "</name>\n";
  AppendStyle(out, kRingKind, kColorReach);
  AppendStyle(out, kPointKind, kColorDirect);
  AppendStyle(out, kEdgeKind, kColorEdge);
  for (const TReceiverReach& r : features.Rings) AppendRing(out, r);
  for (const TDirectPoint& d : features.Points) AppendPoint(out, d);
  for (const TEdgeLine& e : features.Edges) AppendEdge(out, e);
  out += kKmlDocumentEnd;
  return out;
}

}  // namespace tarvik
