// SPDX-License-Identifier: GPL-3.0-or-later
// Regions are highest-density level sets of the likelihood on a grid around
// the fix (a flat prior), so a wedge of three bearings stays a wedge; the
// ellipse has the region's second moments and its area.
#include "stations/df/DfFixRegion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace tarvik::dffix {

namespace {

constexpr int kGridSize = 40;
constexpr double kGridSigmas = 6.0;
constexpr int kGridWidenings = 4;
constexpr double kTailDrop = 6.0;   // the grid's edge below e^-6 of the 95% edge's density
constexpr double kEdgeMass = 2e-4;  // and holding less than this share of the mass
constexpr int kRays = 96;
constexpr double kMaxRaySteps = 2000.0;
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

}  // namespace

std::size_t CellIndex(int i, int j, int size) {
  return static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(i);
}

TPoint TGridView::PointAt(double i, double j) const {
  const double u = -m_g.HalfU + i * CellU(), v = -m_g.HalfV + j * CellV();
  return {m_g.CentreX + u * m_g.AxisX - v * m_g.AxisY, m_g.CentreY + u * m_g.AxisY + v * m_g.AxisX};
}

double TGridView::LogAt(TPoint p) const {
  const double dx = p.X - m_g.CentreX, dy = p.Y - m_g.CentreY;
  const double i = (dx * m_g.AxisX + dy * m_g.AxisY + m_g.HalfU) / CellU();
  const double j = (-dx * m_g.AxisY + dy * m_g.AxisX + m_g.HalfV) / CellV();
  const double last = m_g.Size - 1;
  if (!(i >= 0 && j >= 0 && i <= last && j <= last)) return kMinusInfinity;
  const int i0 = std::min(static_cast<int>(i), m_g.Size - 2), j0 = std::min(static_cast<int>(j), m_g.Size - 2);
  const double fi = i - i0, fj = j - j0;
  const auto v = [this](int a, int b) { return m_g.LogDensity[CellIndex(a, b, m_g.Size)]; };
  return (1 - fi) * (1 - fj) * v(i0, j0) + fi * (1 - fj) * v(i0 + 1, j0) + (1 - fi) * fj * v(i0, j0 + 1) +
         fi * fj * v(i0 + 1, j0 + 1);
}

std::vector<double> MassLevels(const std::vector<double>& logDensity, const std::vector<double>& masses) {
  std::vector<double> sorted = logDensity;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  std::vector<double> levels(masses.size(), sorted.empty() ? 0.0 : sorted.back());
  double total = 0;
  for (const double v : sorted) total += std::exp(v);
  double run = 0;
  std::size_t next = 0;
  for (const double v : sorted) {
    run += std::exp(v);
    for (; next < masses.size() && run >= masses[next] * total; ++next) levels[next] = v;
    if (next == masses.size()) break;
  }
  return levels;
}

bool SampleGrid(const TLikelihood& ll, TDfGrid& g) {
  const TGridView view(g);
  const auto n = static_cast<std::size_t>(g.Size);
  g.LogDensity.assign(n * n, 0.0);
  for (int j = 0; j < g.Size; ++j)
    for (int i = 0; i < g.Size; ++i) g.LogDensity[CellIndex(i, j, g.Size)] = ll(view.PointAt(i, j));
  const double top = *std::max_element(g.LogDensity.begin(), g.LogDensity.end());
  for (double& v : g.LogDensity) v -= top;
  const std::vector<double> levels = MassLevels(g.LogDensity, {0.5, 0.95});
  g.Level50 = levels[0];
  g.Level95 = levels[1];
  // The mass past the edge is not counted: the edge must lie well out in the
  // tail, by density or by the little mass on it (a ridge along a bearing
  // whose others are wild is dense but thin).
  double total = 0;
  for (const double v : g.LogDensity) total += std::exp(v);
  const std::size_t last = static_cast<std::size_t>(g.Size - 1);
  double edgeMass = 0;
  bool touches = false;
  for (std::size_t k = 0; k <= last; ++k) {
    for (const std::size_t at : {k, last * (last + 1) + k, k * (last + 1), k * (last + 1) + last}) {
      edgeMass += std::exp(g.LogDensity[at]);
      touches = touches || g.LogDensity[at] >= g.Level95 - kTailDrop;
    }
  }
  return !touches || edgeMass < kEdgeMass * total;
}

bool LayGrid(const TLikelihood& ll, const TPlane& plane, TPoint peak, const TEigen& axes, TDfGrid& g) {
  g.OriginLat = plane.Lat();
  g.OriginLon = plane.Lon();
  g.CentreX = peak.X;
  g.CentreY = peak.Y;
  g.AxisX = axes.Ux;
  g.AxisY = axes.Uy;
  g.HalfU = kGridSigmas * std::sqrt(axes.Major);
  g.HalfV = kGridSigmas * std::sqrt(std::max(axes.Minor, axes.Major * 1e-6));
  g.Size = kGridSize;
  bool bounded = SampleGrid(ll, g);
  for (int w = 0; w < kGridWidenings && !bounded; ++w) {
    g.HalfU *= 2;
    g.HalfV *= 2;
    bounded = SampleGrid(ll, g);
  }
  // Widened as far as it goes, a grid whose 95% region stays off its edge
  // still bounds the position: what lies past it is a thin tail.
  if (!bounded) {
    bounded = true;
    for (int k = 0; k < g.Size; ++k)
      for (const std::size_t at : {CellIndex(k, 0, g.Size), CellIndex(k, g.Size - 1, g.Size), CellIndex(0, k, g.Size),
                                   CellIndex(g.Size - 1, k, g.Size)})
        bounded = bounded && g.LogDensity[at] < g.Level95;
  }
  return bounded;
}

TEllipse EllipseOf(const TDfGrid& g) {
  const TGridView view(g);
  const auto CellPoint = [&view, side = static_cast<std::size_t>(g.Size)](std::size_t k) {
    return view.PointAt(static_cast<int>(k % side), static_cast<int>(k / side));
  };
  double mass = 0, mx = 0, my = 0;
  std::vector<double> weights(g.LogDensity.size());
  for (std::size_t k = 0; k < weights.size(); ++k) {
    weights[k] = std::exp(g.LogDensity[k]);
    const TPoint p = CellPoint(k);
    mass += weights[k];
    mx += weights[k] * p.X;
    my += weights[k] * p.Y;
  }
  mx /= mass;
  my /= mass;
  TCovariance moments;
  std::size_t inside95 = 0;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    const TPoint p = CellPoint(k);
    moments.Xx += weights[k] * (p.X - mx) * (p.X - mx);
    moments.Xy += weights[k] * (p.X - mx) * (p.Y - my);
    moments.Yy += weights[k] * (p.Y - my) * (p.Y - my);
    if (g.LogDensity[k] >= g.Level95) ++inside95;
  }
  moments = {moments.Xx / mass, moments.Xy / mass, moments.Yy / mass};
  const TEigen shape = Eigen(moments);
  const double area95 = static_cast<double>(inside95) * view.CellU() * view.CellV();
  const double stretch = std::sqrt(area95 / (kPi * std::sqrt(std::max(shape.Major * shape.Minor, 1e-300))));
  return {stretch * std::sqrt(shape.Major), stretch * std::sqrt(shape.Minor),
          std::fmod(std::atan2(shape.Ux, shape.Uy) * kDegreesPerRadian + kFullTurn, kHalfTurn)};
}

std::vector<TPoint> Outline(const TDfGrid& g, TPoint from, double level) {
  const TGridView view(g);
  const double reach = 2 * std::hypot(g.HalfU, g.HalfV);
  // A quarter cell, but no more steps than kMaxRaySteps on a long, thin grid.
  const double step = std::max(std::min(view.CellU(), view.CellV()) / 4, reach / kMaxRaySteps);
  std::vector<TPoint> ring;
  for (int k = 0; k < kRays; ++k) {
    const double a = 2 * kPi * k / kRays;
    const double ux = std::sin(a), uy = std::cos(a);
    const auto at = [&](double t) { return TPoint{from.X + t * ux, from.Y + t * uy}; };
    double inside = 0;
    for (double t = step; t < reach; t += step)
      if (view.LogAt(at(t)) >= level) inside = t;
    double lo = inside, hi = inside + step;
    constexpr int kBisections = 8;
    for (int b = 0; b < kBisections; ++b) {
      const double mid = (lo + hi) / 2;
      (view.LogAt(at(mid)) >= level ? lo : hi) = mid;
    }
    ring.push_back(at(lo));
  }
  return ring;
}

double RingArea(const std::vector<TPoint>& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TPoint& a = ring[i];
    const TPoint& b = ring[(i + 1) % ring.size()];
    twice += a.X * b.Y - b.X * a.Y;
  }
  return std::abs(twice) / 2;
}

namespace {

TDfRegion RegionAt(const TDfGrid& g, const TPlane& plane, TPoint fix, int percent, double edge) {
  TDfRegion region;
  region.Level = percent;
  const std::vector<TPoint> ring = Outline(g, fix, edge);
  region.AreaSquareMiles = RingArea(ring);
  for (const TPoint& p : ring) region.Ring.push_back(plane.From(p));
  region.Ring.push_back(region.Ring.front());
  return region;
}

}  // namespace

std::vector<TDfRegion> RegionsOf(const TDfGrid& g, const TPlane& plane, TPoint fix) {
  return {RegionAt(g, plane, fix, 50, g.Level50), RegionAt(g, plane, fix, 95, g.Level95)};
}

std::vector<TDfRegion> HeatOf(const TDfGrid& g, const TPlane& plane, TPoint fix) {
  std::vector<double> masses(kDfHeatPercents.size());  // rising, the contours innermost first
  std::transform(kDfHeatPercents.rbegin(), kDfHeatPercents.rend(), masses.begin(),
                 [](int percent) { return percent / 100.0; });
  const std::vector<double> levels = MassLevels(g.LogDensity, masses);
  std::vector<TDfRegion> heat;
  for (std::size_t k = 0; k < kDfHeatPercents.size(); ++k)
    heat.push_back(RegionAt(g, plane, fix, kDfHeatPercents[k], levels[levels.size() - 1 - k]));
  return heat;
}

}  // namespace tarvik::dffix
