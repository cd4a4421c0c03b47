// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "stations/circles/DrawPass.h"
#include "stations/df/DfDraw.h"

namespace tarvik {

namespace {

constexpr double kFullTurn = 360.0;
constexpr double kMinutesPerDay = 1440.0;
constexpr int kCirclePoints = 72;
constexpr int kFullAlpha = 255;

// Apart from one another on the basemap's land and sea, and from the fix's magenta.
constexpr std::array<std::int32_t, 8> kStationColors = {
    0x0060E0,  // orange
    0xC06000,  // blue
    0x20A020,  // green
    0x2020D0,  // red
    0x808000,  // teal
    0x900070,  // purple
    0x107090,  // brown
    0x006060,  // olive
};
constexpr std::int32_t kExcludedColor = 0x707070;
constexpr std::int32_t kFixOutline = 0x000000;

// Each shape's look: the outline's alpha and width, the fill and its alpha,
// all at full opacity.
struct TShapeLook {
  int LineAlpha;
  std::int16_t PenWidth;
  host::TOverlayFill Fill;
  int FillAlpha;
};

TShapeLook LookOf(TDfShapeRole role) {
  using host::TOverlayFill;
  switch (role) {
    case TDfShapeRole::Excluded: return {200, 1, TOverlayFill::Hatched, 90};
    case TDfShapeRole::Heard: return {200, 1, TOverlayFill::None, 0};
    case TDfShapeRole::Bearing: return {230, 1, TOverlayFill::Solid, 70};
    case TDfShapeRole::Trail: return {kFullAlpha, 2, TOverlayFill::None, 0};
    case TDfShapeRole::Heat: return {0, 0, TOverlayFill::Solid, 24};
    case TDfShapeRole::Region95: return {kFullAlpha, 2, TOverlayFill::Solid, 50};
    case TDfShapeRole::Region50: return {kFullAlpha, 2, TOverlayFill::Solid, 110};
    case TDfShapeRole::Fix: return {kFullAlpha, 1, TOverlayFill::Solid, kFullAlpha};
    case TDfShapeRole::LabelUnderlay: return {200, 5, TOverlayFill::None, 0};
    case TDfShapeRole::Label: return {kFullAlpha, 2, TOverlayFill::None, 0};
  }
  return {kFullAlpha, 1, TOverlayFill::None, 0};
}

// Longitudes that run on from one point to the next, so that a shape across
// the 180th meridian stays one shape (179.9 then 180.1, not -179.9).
void RunOnLongitudes(std::vector<TLonLat>& points) {
  for (std::size_t i = 1; i < points.size(); ++i)
    points[i].Lon = points[i - 1].Lon + std::remainder(points[i].Lon - points[i - 1].Lon, kFullTurn);
}

std::vector<TLonLat> GroundCircle(double lat, double lon, double miles) {
  std::vector<TLonLat> ring;
  ring.reserve(kCirclePoints);
  for (int i = 0; i < kCirclePoints; ++i) ring.push_back(Destination(lat, lon, kFullTurn * i / kCirclePoints, miles));
  RunOnLongitudes(ring);
  return ring;
}

std::int16_t Alpha(int full, double opacity) {
  return static_cast<std::int16_t>(std::lround(full * std::clamp(opacity, 0.0, 1.0)));
}

// The hunter's place in the hunt, when the hunt has placed it.
std::optional<std::size_t> PlaceOf(const TDfHuntLook& look, const std::string& station) {
  if (look.Hunters == nullptr) return std::nullopt;
  const auto placed = look.Hunters->find(station);
  if (placed == look.Hunters->end()) return std::nullopt;
  return placed->second;
}

TDfShape RegionShape(const TDfRegion& region, TDfShapeRole role, std::int32_t color) {
  TDfShape s;
  s.Role = role;
  s.Points = region.Ring;
  s.Points.pop_back();  // the ring repeats its first point; a polygon closes itself
  RunOnLongitudes(s.Points);
  s.Color = color;
  return s;
}

void AddFix(const TDfFix& fix, const TDfHuntLook& look, std::vector<TDfShape>& shapes) {
  if (!fix.HasFix) return;
  const std::int32_t color = look.Stale ? kDfStaleColor : kColorDfFix;
  if (look.Heat)
    for (const TDfRegion& contour : fix.Heat)
      if (contour.Ring.size() > 3) shapes.push_back(RegionShape(contour, TDfShapeRole::Heat, color));
  for (const int level : {95, 50}) {
    for (const TDfRegion& region : fix.Regions) {
      if (region.Level != level || region.Ring.size() < 3) continue;
      shapes.push_back(RegionShape(region, level == 95 ? TDfShapeRole::Region95 : TDfShapeRole::Region50, color));
    }
  }
  const std::vector<TExportCircle> circles = DfFixCircles(fix);
  TDfShape mark;
  mark.Role = TDfShapeRole::Fix;
  mark.Points = GroundCircle(fix.Lat, fix.Lon, circles.size() > 1 ? circles[1].RangeMiles : kDfMarkMinMiles);
  mark.Color = color;
  shapes.push_back(std::move(mark));
}

}  // namespace

double DfWedgeHalfWidthDeg(int quality) { return BearingSigmaDeg(quality); }

double DfAgeOpacity(double ageMinutes, int windowMinutes) {
  if (windowMinutes <= 0) return 1.0;
  const double spent = std::clamp(ageMinutes / windowMinutes, 0.0, 1.0);
  return 1.0 - (1.0 - kDfOldestOpacity) * spent;
}

std::vector<TLonLat> DfWedge(const TDfReport& report) {
  const double half = DfWedgeHalfWidthDeg(report.Quality);
  const int steps = std::max(1, static_cast<int>(std::ceil(2.0 * half / kDfArcStepDeg)));
  std::vector<TLonLat> wedge{{report.Lon, report.Lat}};
  for (int i = 0; i <= steps; ++i) {
    const double bearing = report.Bearing - half + 2.0 * half * i / steps;
    wedge.push_back(Destination(report.Lat, report.Lon, bearing, report.RangeMiles));
  }
  RunOnLongitudes(wedge);
  return wedge;
}

std::int32_t DfStationColor(std::size_t index) { return kStationColors[index % kStationColors.size()]; }

std::vector<TDfShape> DfHuntShapes(const std::vector<TDfReport>& reports, const TDfFix& fix, aprs::TDateTime now,
                                   int windowMinutes, const TDfHuntLook& look) {
  std::map<std::string, std::int32_t> colors;
  for (const TDfReport& r : reports) colors.emplace(r.Station, 0);
  // Hunters the hunt has not placed follow those it has, in name order.
  std::size_t unplaced = look.Hunters != nullptr ? look.Hunters->size() : 0;
  for (auto& [station, color] : colors) {
    const std::optional<std::size_t> place = PlaceOf(look, station);
    color = DfStationColor(place ? *place : unplaced++);
  }

  std::vector<const TDfReport*> oldestFirst;
  oldestFirst.reserve(reports.size());
  for (const TDfReport& r : reports) oldestFirst.push_back(&r);
  std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                   [](const TDfReport* a, const TDfReport* b) { return a->Time < b->Time; });

  std::vector<TDfShape> shapes;
  std::map<std::string, TDfShape> trails;
  for (const TDfReport* r : oldestFirst) {
    TDfShape s;
    s.Station = r->Station;
    s.Color = colors[r->Station];
    s.Opacity = DfAgeOpacity((now - r->Time) * kMinutesPerDay, windowMinutes);
    if (r->Kind == TDfKind::Bearing) {
      s.Role = TDfShapeRole::Bearing;
      s.Points = DfWedge(*r);
    } else {
      s.Role = r->NotHeard() ? TDfShapeRole::Excluded : TDfShapeRole::Heard;
      if (r->NotHeard()) s.Color = kExcludedColor;
      s.Points = GroundCircle(r->Lat, r->Lon, r->RangeMiles);
    }
    shapes.push_back(std::move(s));

    TDfShape& trail = trails[r->Station];
    const TLonLat at{r->Lon, r->Lat};
    if (trail.Points.empty() || !(trail.Points.back() == at)) trail.Points.push_back(at);
  }
  // Excluded ground lies under everything, the bearings over the circles.
  std::stable_sort(shapes.begin(), shapes.end(), [](const TDfShape& a, const TDfShape& b) { return a.Role < b.Role; });
  for (auto& [station, trail] : trails) {
    if (trail.Points.size() < 2) continue;
    trail.Role = TDfShapeRole::Trail;
    trail.Station = station;
    trail.Closed = false;
    trail.Color = colors[station];
    RunOnLongitudes(trail.Points);
    shapes.push_back(std::move(trail));
  }
  AddFix(fix, look, shapes);
  return shapes;
}

std::vector<host::TOverlayShape> DfOverlayShapes(const std::vector<TDfShape>& shapes) {
  std::vector<host::TOverlayShape> out;
  out.reserve(shapes.size());
  for (const TDfShape& s : shapes) {
    const TShapeLook look = LookOf(s.Role);
    host::TOverlayShape o;
    o.Closed = s.Closed;
    o.Points.reserve(s.Points.size());
    for (const TLonLat& p : s.Points)
      o.Points.push_back(
          {static_cast<float>(p.Lon * kMinutesPerDegree), static_cast<float>(p.Lat * kMinutesPerDegree)});
    o.LineColor = s.Role == TDfShapeRole::Fix ? kFixOutline : s.Color;
    o.LineAlpha = Alpha(look.LineAlpha, s.Opacity);
    o.PenWidth = look.PenWidth;
    o.Fill = look.Fill;
    o.FillColor = s.Color;
    o.FillAlpha = Alpha(look.FillAlpha, s.Opacity);
    out.push_back(std::move(o));
  }
  return out;
}

bool PlotDfHunt(TMapSource& host, const std::vector<TDfReport>& reports, const TDfFix& fix, aprs::TDateTime now,
                int windowMinutes, const TDfHuntLook& look) {
  const std::shared_ptr<host::_clsOxbOverlay> overlay = host::QueryOverlay(host.GetMap());
  if (!overlay) {
    PlotDfFix(host, fix);
    return false;
  }
  overlay->DrawOverlay(DfOverlayShapes(DfHuntShapes(reports, fix, now, windowMinutes, look)));
  return true;
}

}  // namespace tarvik
