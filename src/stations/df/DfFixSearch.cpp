// SPDX-License-Identifier: GPL-3.0-or-later
// The starting points follow Stansfield, "Statistical theory of DF fixing",
// J. IEE 94 (1947): the weighted least-squares crossing of the bearing lines.
#include "stations/df/DfFixSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvik::dffix {

namespace {

constexpr int kSearchIterations = 400;
constexpr double kNotPositiveDefinite = 1e-12;
constexpr double kMaxConditioning = 1e10;
constexpr std::size_t kClimbs = 3;

}  // namespace

// For each line, the one nearest to square with it, found among the sorted
// directions.
double WidestCrossing(const std::vector<TBearing>& bearings) {
  std::vector<double> directions;
  directions.reserve(bearings.size());
  for (const TBearing& b : bearings)
    directions.push_back(std::fmod(std::fmod(b.PlaneDeg, kHalfTurn) + kHalfTurn, kHalfTurn));
  std::sort(directions.begin(), directions.end());
  const auto apart = [](double a, double b) { return std::abs(std::remainder(a - b, kHalfTurn)); };
  double widest = 0;
  for (const double d : directions) {
    const auto at = std::lower_bound(directions.begin(), directions.end(), std::fmod(d + kHalfTurn / 2, kHalfTurn));
    const double after = at == directions.end() ? directions.front() : *at;
    const double before = at == directions.begin() ? directions.back() : *(at - 1);
    widest = std::max({widest, apart(d, after), apart(d, before)});
  }
  return widest;
}

std::optional<TPoint> WeightedCrossing(const std::vector<TBearing>& bearings) {
  TPoint p{};
  bool have = false;
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    double a11 = 0, a12 = 0, a22 = 0, c1 = 0, c2 = 0;
    for (const TBearing& b : bearings) {
      const double nx = b.By, ny = -b.Bx;  // across the bearing
      const double d = have ? std::max(Distance(p, b.At), kDfHunterSigmaMiles) : 1.0;
      const double w = 1.0 / (b.Variance * d * d);
      const double c = nx * b.At.X + ny * b.At.Y;
      a11 += w * nx * nx;
      a12 += w * nx * ny;
      a22 += w * ny * ny;
      c1 += w * nx * c;
      c2 += w * ny * c;
    }
    const double det = a11 * a22 - a12 * a12;
    if (!(det > kNotPositiveDefinite * (a11 + a22) * (a11 + a22)))
      return have ? std::optional<TPoint>(p) : std::nullopt;
    p = {(a22 * c1 - a12 * c2) / det, (a11 * c2 - a12 * c1) / det};
    have = true;
  }
  return p;
}

std::vector<TPoint> StartingPoints(const std::vector<TBearing>& bearings) {
  std::vector<TPoint> starts;
  if (const auto crossing = WeightedCrossing(bearings)) starts.push_back(*crossing);
  constexpr std::size_t kMaxPairs = 64;
  const std::size_t nb = bearings.size();
  for (std::size_t k = 0; k < std::min(kMaxPairs, nb * (nb - 1) / 2); ++k) {
    const std::size_t i = (k * 7919) % nb, j = (i + 1 + k / nb) % nb;
    if (i == j) continue;
    const TBearing& a = bearings[i];
    const TBearing& b = bearings[j];
    const double det = a.Bx * (-b.By) - a.By * (-b.Bx);
    if (std::abs(det) < 1e-9) continue;
    const double rx = b.At.X - a.At.X, ry = b.At.Y - a.At.Y;
    const double t = (rx * (-b.By) - ry * (-b.Bx)) / det;
    const double s = (a.Bx * ry - a.By * rx) / det;
    if (t > 0 && s > 0) starts.push_back({a.At.X + t * a.Bx, a.At.Y + t * a.By});
  }
  constexpr std::size_t kRayStarts = 8;
  for (std::size_t i = 0; i < std::min(kRayStarts, nb); ++i) {
    const TBearing& b = bearings[i];
    for (double t = b.RangeMiles / 64; t <= b.RangeMiles * 2; t *= 2)
      starts.push_back({b.At.X + t * b.Bx, b.At.Y + t * b.By});
  }
  return starts;
}

TPoint Maximise(const TLikelihood& ll, TPoint start, double step) {
  std::array<TPoint, 3> s = {start, TPoint{start.X + step, start.Y}, TPoint{start.X, start.Y + step}};
  std::array<double, 3> f{};
  for (std::size_t i = 0; i < 3; ++i) f[i] = -ll(s[i]);
  for (int it = 0; it < kSearchIterations; ++it) {
    std::array<std::size_t, 3> o = {0, 1, 2};
    std::sort(o.begin(), o.end(), [&f](std::size_t a, std::size_t b) { return f[a] < f[b]; });
    const TPoint best = s[o[0]], good = s[o[1]], worst = s[o[2]];
    const double size = std::max(Distance(best, good), Distance(best, worst));
    if (size < 1e-5 * step) break;
    const TPoint mid{(best.X + good.X) / 2, (best.Y + good.Y) / 2};
    const auto along = [&](double t) { return TPoint{mid.X + t * (worst.X - mid.X), mid.Y + t * (worst.Y - mid.Y)}; };
    const TPoint reflected = along(-1.0);
    const double fr = -ll(reflected);
    if (fr < f[o[0]]) {
      const TPoint expanded = along(-2.0);
      const double fe = -ll(expanded);
      s[o[2]] = fe < fr ? expanded : reflected;
      f[o[2]] = std::min(fe, fr);
    } else if (fr < f[o[1]]) {
      s[o[2]] = reflected;
      f[o[2]] = fr;
    } else {
      const TPoint contracted = along(fr < f[o[2]] ? -0.5 : 0.5);
      const double fc = -ll(contracted);
      if (fc < std::min(fr, f[o[2]])) {
        s[o[2]] = contracted;
        f[o[2]] = fc;
      } else {
        for (const std::size_t i : {o[1], o[2]}) {
          s[i] = {(s[i].X + best.X) / 2, (s[i].Y + best.Y) / 2};
          f[i] = -ll(s[i]);
        }
      }
    }
  }
  const auto bestAt = std::min_element(f.begin(), f.end()) - f.begin();
  return s[static_cast<std::size_t>(bestAt)];
}

TPeak FindPeak(const TLikelihood& ll, const std::vector<TPoint>& starts) {
  // With wild reports the likelihood has a peak for each set of reports that
  // agree: the best few starts are climbed, and the highest peak kept.
  std::vector<std::pair<double, TPoint>> ranked;
  ranked.reserve(starts.size());
  for (const TPoint& s : starts) ranked.emplace_back(ll(s), s);
  const std::size_t climbs = std::min(kClimbs, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(climbs), ranked.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  TPeak peak{ranked.front().second, 0.0};
  double best = -std::numeric_limits<double>::infinity();
  for (std::size_t c = 0; c < climbs; ++c) {
    const TPoint start = ranked[c].second;
    double nearest = std::numeric_limits<double>::infinity();
    for (const TBearing& b : ll.Bearings) nearest = std::min(nearest, Distance(start, b.At));
    const double scale = std::max(nearest, kDfHunterSigmaMiles);
    TPoint at = Maximise(ll, start, scale / 10);
    at = Maximise(ll, at, scale / 100);
    const double value = ll(at);
    if (value > best) {
      best = value;
      peak = {at, scale};
    }
  }
  return peak;
}

std::optional<TCovariance> PeakCovariance(const TLikelihood& ll, TPoint p, double h) {
  const double f0 = ll(p);
  const auto at = [&](double dx, double dy) { return ll({p.X + dx, p.Y + dy}); };
  const double hxx = (at(h, 0) - 2 * f0 + at(-h, 0)) / (h * h);
  const double hyy = (at(0, h) - 2 * f0 + at(0, -h)) / (h * h);
  const double hxy = (at(h, h) - at(h, -h) - at(-h, h) + at(-h, -h)) / (4 * h * h);
  const double i11 = -hxx, i22 = -hyy, i12 = -hxy;
  const double det = i11 * i22 - i12 * i12;
  const double trace = i11 + i22;
  if (!(i11 > 0 && i22 > 0 && det > 0) || trace * trace / det > kMaxConditioning) return std::nullopt;
  return TCovariance{i22 / det, -i12 / det, i11 / det};
}

}  // namespace tarvik::dffix
