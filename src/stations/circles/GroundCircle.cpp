// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/circles/GroundCircle.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

constexpr double kHalfPi = kPi / 2.0;
constexpr double kMeridian = 180.0;
constexpr double kFullTurn = 360.0;
constexpr double kPoleLat = 90.0;

// Longitude difference folded into -180..180.
double Fold(double d) { return std::remainder(d, kFullTurn); }

double SignedArea(const std::vector<TLonLat>& open) {
  double area = 0.0;
  for (std::size_t i = 0; i < open.size(); ++i) {
    const TLonLat& a = open[i];
    const TLonLat& b = open[(i + 1) % open.size()];
    area += a.Lon * b.Lat - b.Lon * a.Lat;
  }
  return area / 2.0;
}

TRing Closed(std::vector<TLonLat> open) {
  if (SignedArea(open) < 0.0) std::reverse(open.begin(), open.end());
  open.push_back(open.front());
  return open;
}

TLonLat OnMeridian(const TLonLat& a, const TLonLat& b, double meridian) {
  const double t = (meridian - a.Lon) / (b.Lon - a.Lon);
  return {meridian, a.Lat + t * (b.Lat - a.Lat)};
}

// The part of an open ring on one side of a meridian (Sutherland-Hodgman
// against one half-plane; a small circle crosses a meridian at most twice).
std::vector<TLonLat> ClipAt(const std::vector<TLonLat>& ring, double meridian, bool keepWest) {
  const auto inside = [&](const TLonLat& p) { return keepWest ? p.Lon <= meridian : p.Lon >= meridian; };
  std::vector<TLonLat> out;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TLonLat& cur = ring[i];
    const TLonLat& prev = ring[(i + ring.size() - 1) % ring.size()];
    if (inside(cur)) {
      if (!inside(prev)) out.push_back(OnMeridian(prev, cur, meridian));
      out.push_back(cur);
    } else if (inside(prev)) {
      out.push_back(OnMeridian(prev, cur, meridian));
    }
  }
  return out;
}

// A ring round one pole: the points run once across all longitudes; the
// polygon follows them from one side of the meridian to the other and comes
// back along the meridian and the pole.
TRing AroundPole(std::vector<TLonLat> pts, double poleLat) {
  const std::size_t n = pts.size();
  std::size_t jump = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (std::fabs(pts[(i + 1) % n].Lon - pts[i].Lon) > kMeridian) jump = i;
  std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>((jump + 1) % n), pts.end());
  // pts now runs from just after the meridian to just before it.
  const double start = pts.front().Lon < pts.back().Lon ? -kMeridian : kMeridian;
  TLonLat last = pts.back();
  TLonLat first = pts.front();
  first.Lon -= start < 0 ? -kFullTurn : kFullTurn;  // the first point seen from the far side
  const double crossLat = OnMeridian(last, first, -start).Lat;
  std::vector<TLonLat> ring;
  ring.push_back({start, crossLat});
  ring.insert(ring.end(), pts.begin(), pts.end());
  ring.push_back({-start, crossLat});
  ring.push_back({-start, poleLat});
  ring.push_back({start, poleLat});
  return Closed(std::move(ring));
}

}  // namespace

double NormalLongitude(double lon) {
  const double folded = Fold(lon);
  return folded == -kMeridian ? kMeridian : folded;
}

std::vector<TRing> GroundCircleRings(double centreLat, double centreLon, double radiusRadians, int points) {
  if (!(radiusRadians > 0.0) || !std::isfinite(radiusRadians) || !std::isfinite(centreLat) || !std::isfinite(centreLon))
    return {};
  const double latDegrees = std::clamp(centreLat, -kPoleLat, kPoleLat);
  const double lat = latDegrees / kDegreesPerRadian;
  const double lonc = NormalLongitude(centreLon);
  const bool northPole = kHalfPi - lat < radiusRadians;
  const bool southPole = kHalfPi + lat < radiusRadians;
  if (northPole && southPole) return {};

  const int n = std::max(points, kGroundCirclePoints);
  std::vector<TLonLat> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double bearing = -kFullTurn * k / n;  // from north toward west: counter-clockwise on the map
    pts.push_back(Destination(latDegrees, lonc, bearing, radiusRadians * kEarthRadiusMiles));
  }
  if (northPole || southPole) return {AroundPole(std::move(pts), northPole ? kPoleLat : -kPoleLat)};

  // Longitudes seen from the centre, so that the ring is one piece that may
  // stick out past -180 or 180.
  for (TLonLat& p : pts) p.Lon = lonc + Fold(p.Lon - lonc);
  return SplitAtAntimeridian(std::move(pts));
}

std::vector<TRing> SplitAtAntimeridian(std::vector<TLonLat> pts) {
  if (pts.empty()) return {};
  const auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.Lon < b.Lon; });
  if (hi->Lon > kMeridian) {
    std::vector<TLonLat> far = ClipAt(pts, kMeridian, false);
    for (TLonLat& p : far) p.Lon -= kFullTurn;
    return {Closed(ClipAt(pts, kMeridian, true)), Closed(std::move(far))};
  }
  if (lo->Lon < -kMeridian) {
    std::vector<TLonLat> far = ClipAt(pts, -kMeridian, true);
    for (TLonLat& p : far) p.Lon += kFullTurn;
    return {Closed(ClipAt(pts, -kMeridian, false)), Closed(std::move(far))};
  }
  return {Closed(std::move(pts))};
}

}  // namespace tarvik
