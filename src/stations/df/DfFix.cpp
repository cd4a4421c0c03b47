// SPDX-License-Identifier: GPL-3.0-or-later
// The fix as a maximum-likelihood estimate.
//
// Method and references:
// - Bearing errors are von Mises distributed about the true bearing (the
//   circular counterpart of a Gaussian in angle), with a spread from the
//   report's accuracy class Q. The hunter's own position carries a small
//   Gaussian uncertainty, which adds (sigma_h / d)^2 to a bearing's variance at
//   distance d: near a hunter a bearing says little, so the fix never
//   collapses onto one. R is a soft bound on range.
// - Stansfield, R. G., "Statistical theory of DF fixing", J. IEE 94 (1947):
//   the weighted least-squares crossing of bearing lines, used here as a
//   starting point for the search.
// - Maximum likelihood, and the Cramer-Rao bound for bearing-only fixes:
//   J = sum u u^T / (sigma^2 d^2), u the unit vector across the bearing, d the
//   range (Torrieri, "Statistical theory of passive location systems", IEEE
//   Trans. AES-20 (1984); Gavish and Weiss, IEEE Trans. AES-28 (1992)). The ML
//   estimate reaches the bound as the errors shrink; the tests hold it there.
// - Omni (DFS) reports: with the transmitter's power unknown, the distances
//   are known only up to a common factor, so the log ratios of distance to the
//   DFS range are asked to agree with one another (the common factor profiled
//   out), and no distance may much exceed what the strongest likely
//   transmitter would reach. A "not heard" report makes its circle territory
//   the transmitter is not in.
// - Regions are highest-density level sets of the likelihood on a grid around
//   the fix (a flat prior), so a wedge of three bearings stays a wedge; the
//   ellipse has the region's second moments and its area.
#include "stations/df/DfFix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace tarvik {

namespace {

constexpr double kHunterVariance = kDfHunterSigmaMiles * kDfHunterSigmaMiles;
constexpr double kRangeSlack = 0.5;       // a beam's range bound, as a fraction of 2^R
constexpr double kOmniLogSigma = 0.6931;  // omni distances agree within a factor of two (ln 2)
constexpr double kOmniPowerReach = 3.16;  // 100 times the power reaches 100^(1/4) as far
constexpr double kOmniReachSlack = 0.5;
constexpr double kNotHeardSlack = 0.25;               // a "not heard" edge is soft by a quarter of its radius
constexpr double kNearStationMiles = 0.5 / 1.609344;  // half a kilometre
constexpr double kParallelNoFixDeg = 2.0;             // lines closer than this in direction never cross usefully
constexpr double kNearlyParallelDeg = 15.0;
constexpr int kMinBearings = 2;
constexpr int kMinOmniWithOneBearing = 2;
constexpr int kGridSize = 40;
constexpr double kGridSigmas = 6.0;
constexpr int kGridWidenings = 4;
constexpr double kTailDrop = 6.0;  // the grid's edge below e^-6 of the 95% edge's density
constexpr int kRays = 96;
constexpr double kMaxRaySteps = 2000.0;
constexpr int kSearchIterations = 400;
constexpr double kNotPositiveDefinite = 1e-12;
constexpr double kMaxConditioning = 1e10;
constexpr double kFullTurn = 360.0;
constexpr double kHalfTurn = 180.0;
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

struct TPoint {
  double X = 0.0;  // east, miles
  double Y = 0.0;  // north, miles
};

// An azimuthal equidistant plane about the reports' centre: distances and
// directions from the centre are true, and over the tens of miles of a hunt
// the rest are close; each hunter's bearing is turned by the plane's
// convergence at its place.
class TPlane {
 public:
  TPlane(double lat, double lon) : m_lat(lat), m_lon(lon) {}
  TPoint To(double lat, double lon) const {
    const double d = GreatCircleMiles(m_lat, m_lon, lat, lon);
    const double az = InitialBearing(m_lat, m_lon, lat, lon) * kRadiansPerDegree;
    return {d * std::sin(az), d * std::cos(az)};
  }
  TLonLat From(TPoint p) const {
    return Destination(m_lat, m_lon, std::atan2(p.X, p.Y) * kDegreesPerRadian, std::hypot(p.X, p.Y));
  }
  // True bearing minus plane bearing at (lat, lon), degrees.
  double Convergence(double lat, double lon, TPoint at) const {
    if (std::hypot(at.X, at.Y) < 1e-9) return 0.0;
    const double trueBack = InitialBearing(lat, lon, m_lat, m_lon);
    const double planeBack = std::atan2(-at.X, -at.Y) * kDegreesPerRadian;
    return std::remainder(trueBack - planeBack, kFullTurn);
  }
  double Lat() const { return m_lat; }
  double Lon() const { return m_lon; }

 private:
  double m_lat, m_lon;
};

// ln(I0(k) e^-k), from Abramowitz and Stegun 9.8.1 and 9.8.2 (error below 2e-7).
double LogI0Scaled(double k) {
  constexpr double kSplit = 3.75;
  if (k < kSplit) {
    const double t = (k / kSplit) * (k / kSplit);
    const double i0 =
        1.0 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
    return std::log(i0) - k;
  }
  const double t = kSplit / k;
  const double p =
      0.39894228 +
      t * (0.01328592 +
           t * (0.00225319 +
                t * (-0.00157565 +
                     t * (0.00916281 + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
  return std::log(p) - 0.5 * std::log(k);
}

struct TBearing {
  TPoint At;
  double Bx = 0.0, By = 0.0;  // the bearing's unit vector in the plane
  double PlaneDeg = 0.0;      // the bearing in the plane, degrees
  double Variance = 0.0;      // radians squared
  double RangeMiles = 0.0;
};

struct TOmni {
  TPoint At;
  double RangeMiles = 0.0;
  bool NotHeard = false;
};

class TLikelihood {
 public:
  std::vector<TBearing> Bearings;
  std::vector<TOmni> Omni;
  int Heard = 0;

  // The log likelihood of the reports for a transmitter at `p`.
  double operator()(TPoint p) const {
    double sum = 0.0;
    for (const TBearing& b : Bearings) {
      const double dx = p.X - b.At.X, dy = p.Y - b.At.Y;
      const double d2 = std::max(dx * dx + dy * dy, 1e-18);
      const double d = std::sqrt(d2);
      const double kappa = 1.0 / (b.Variance + kHunterVariance / d2);
      sum += kappa * ((dx * b.Bx + dy * b.By) / d - 1.0) - LogI0Scaled(kappa);
      if (d > b.RangeMiles) sum -= Square((d - b.RangeMiles) / (kRangeSlack * b.RangeMiles)) / 2;
    }
    double logSum = 0.0, logSquares = 0.0;
    for (const TOmni& o : Omni) {
      const double d = std::max(std::hypot(p.X - o.At.X, p.Y - o.At.Y), kDfHunterSigmaMiles);
      if (o.NotHeard) {
        if (d < o.RangeMiles) sum -= Square((o.RangeMiles - d) / (kNotHeardSlack * o.RangeMiles)) / 2;
        continue;
      }
      const double r = std::log(d / o.RangeMiles);
      logSum += r;
      logSquares += r * r;
      const double reach = o.RangeMiles * kOmniPowerReach;
      if (d > reach) sum -= Square((d - reach) / (kOmniReachSlack * reach)) / 2;
    }
    if (Heard > 1) sum -= (logSquares - logSum * logSum / Heard) / (2 * kOmniLogSigma * kOmniLogSigma);
    return sum;
  }

  static double Square(double v) { return v * v; }
};

double Distance(TPoint a, TPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The grid's cells are stored row by row.
std::size_t CellIndex(int i, int j, int size) {
  return static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(i);
}

// Stansfield's weighted crossing of the bearing lines, reweighted by range a
// few times. Nothing when the lines do not cross.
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

// Nelder and Mead's simplex on the negative log likelihood.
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

// The covariance of the likelihood's peak (the inverse of the observed
// information), from central differences; nothing when the peak is not a
// bounded one.
struct TCovariance {
  double Xx = 0, Xy = 0, Yy = 0;
};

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

struct TEigen {
  double Major = 0, Minor = 0;  // eigenvalues, Major >= Minor
  double Ux = 0, Uy = 1;        // the major axis, unit vector
};

TEigen Eigen(const TCovariance& c) {
  const double mean = (c.Xx + c.Yy) / 2;
  const double diff = std::hypot((c.Xx - c.Yy) / 2, c.Xy);
  TEigen e{mean + diff, std::max(mean - diff, 0.0), 1.0, 0.0};
  const double angle = std::atan2(2 * c.Xy, c.Xx - c.Yy) / 2;  // from the x axis (east)
  e.Ux = std::cos(angle);
  e.Uy = std::sin(angle);
  return e;
}

class TGridView {
 public:
  explicit TGridView(const TDfGrid& g) : m_g(g) {}
  double CellU() const { return 2 * m_g.HalfU / (m_g.Size - 1); }
  double CellV() const { return 2 * m_g.HalfV / (m_g.Size - 1); }
  TPoint PointAt(double i, double j) const {
    const double u = -m_g.HalfU + i * CellU(), v = -m_g.HalfV + j * CellV();
    return {m_g.CentreX + u * m_g.AxisX - v * m_g.AxisY, m_g.CentreY + u * m_g.AxisY + v * m_g.AxisX};
  }
  // Bilinear log density at a plane point; minus infinity off the grid.
  double LogAt(TPoint p) const {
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

 private:
  const TDfGrid& m_g;
};

// Fills the grid's densities and levels. False when the 95% region reaches
// the grid's edge: the grid was too small.
bool SampleGrid(const TLikelihood& ll, TDfGrid& g) {
  const TGridView view(g);
  const auto n = static_cast<std::size_t>(g.Size);
  g.LogDensity.assign(n * n, 0.0);
  for (int j = 0; j < g.Size; ++j)
    for (int i = 0; i < g.Size; ++i) g.LogDensity[CellIndex(i, j, g.Size)] = ll(view.PointAt(i, j));
  const double top = *std::max_element(g.LogDensity.begin(), g.LogDensity.end());
  for (double& v : g.LogDensity) v -= top;
  std::vector<double> sorted = g.LogDensity;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  double total = 0;
  for (const double v : sorted) total += std::exp(v);
  double run = 0;
  g.Level50 = g.Level95 = sorted.back();
  bool have50 = false;
  for (const double v : sorted) {
    run += std::exp(v);
    if (!have50 && run >= 0.5 * total) {
      g.Level50 = v;
      have50 = true;
    }
    if (run >= 0.95 * total) {
      g.Level95 = v;
      break;
    }
  }
  // The mass past the edge is not counted: the edge must lie well out in the tail.
  for (int k = 0; k < g.Size; ++k) {
    for (const std::size_t at :
         {static_cast<std::size_t>(k), static_cast<std::size_t>((g.Size - 1) * g.Size + k),
          static_cast<std::size_t>(k * g.Size), static_cast<std::size_t>(k * g.Size + g.Size - 1)})
      if (g.LogDensity[at] >= g.Level95 - kTailDrop) return false;
  }
  return true;
}

// The region's outline: rays from the fix, each to its outermost crossing of
// the level, refined by bisection.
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

// `pattern` with one "%.1f" for `value`.
std::string WithNumber(const char* pattern, double value) {
  char buf[160];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}

// The widest angle between two bearing lines, degrees (0..90): for each
// line, the one nearest to square with it, found among the sorted directions.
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

// The reports' centre, longitudes unwrapped about the first so that a hunt
// across the 180th meridian stays together.
TPlane PlaneOf(const std::vector<TDfReport>& reports) {
  double lat = 0, lon = 0;
  for (const TDfReport& r : reports) {
    lat += r.Lat;
    lon += reports.front().Lon + std::remainder(r.Lon - reports.front().Lon, kFullTurn);
  }
  const auto n = static_cast<double>(reports.size());
  return {lat / n, std::remainder(lon / n, kFullTurn)};
}

}  // namespace

bool TDfFix::InRegion(double lat, double lon, int level) const {
  if (!HasFix) return false;
  const TPlane plane(Grid.OriginLat, Grid.OriginLon);
  return TGridView(Grid).LogAt(plane.To(lat, lon)) >= (level == 50 ? Grid.Level50 : Grid.Level95);
}

TDfFix ComputeDfFix(const std::vector<TDfReport>& reports, const std::string& frequency) {
  TDfFix fix;
  fix.Frequency = frequency;
  fix.Used.reserve(reports.size());
  for (const TDfReport& r : reports) fix.Used.push_back({r, 0.0, false});
  if (reports.empty()) {
    fix.Warnings.emplace_back("no fix: no reports");
    return fix;
  }
  const TPlane plane = PlaneOf(reports);
  TLikelihood ll;
  double sigmaSquares = 0;
  for (const TDfReport& r : reports) {
    const TPoint at = plane.To(r.Lat, r.Lon);
    if (r.Kind == TDfKind::Bearing) {
      const double deg = r.Bearing - plane.Convergence(r.Lat, r.Lon, at);
      const double sigma = r.SigmaDeg * kRadiansPerDegree;
      ll.Bearings.push_back({at, std::sin(deg * kRadiansPerDegree), std::cos(deg * kRadiansPerDegree), deg,
                             sigma * sigma, std::max(r.RangeMiles, kDfHunterSigmaMiles)});
      sigmaSquares += r.SigmaDeg * r.SigmaDeg;
    } else {
      ll.Omni.push_back({at, std::max(r.RangeMiles, kDfHunterSigmaMiles), r.NotHeard()});
      if (!r.NotHeard()) ++ll.Heard;
    }
  }
  fix.Bearings = static_cast<int>(ll.Bearings.size());
  if (fix.Bearings > 0) fix.SigmaDeg = std::sqrt(sigmaSquares / fix.Bearings);
  if (fix.Bearings < kMinBearings && !(fix.Bearings == 1 && ll.Heard >= kMinOmniWithOneBearing)) {
    fix.Warnings.emplace_back("no fix: needs two bearings, or a bearing and two omni reports");
    return fix;
  }
  if (fix.Bearings < 3) fix.Warnings.emplace_back("fewer than three bearings");
  const double widest = WidestCrossing(ll.Bearings);
  if (ll.Heard == 0 && widest < kParallelNoFixDeg) {
    fix.Warnings.emplace_back("no fix: the bearings are parallel and do not cross");
    return fix;
  }
  if (fix.Bearings >= 2 && widest < kNearlyParallelDeg)
    fix.Warnings.push_back(WithNumber("bearings nearly parallel: they cross at %.1f degrees at most", widest));

  // Starting points: the weighted crossing, the crossings of pairs of bearings
  // ahead of both hunters, and points along each bearing for the omni case.
  std::vector<TPoint> starts;
  if (const auto crossing = WeightedCrossing(ll.Bearings)) starts.push_back(*crossing);
  constexpr std::size_t kMaxPairs = 64;
  const std::size_t nb = ll.Bearings.size();
  for (std::size_t k = 0; k < std::min(kMaxPairs, nb * (nb - 1) / 2); ++k) {
    const std::size_t i = (k * 7919) % nb, j = (i + 1 + k / nb) % nb;
    if (i == j) continue;
    const TBearing& a = ll.Bearings[i];
    const TBearing& b = ll.Bearings[j];
    const double det = a.Bx * (-b.By) - a.By * (-b.Bx);
    if (std::abs(det) < 1e-9) continue;
    const double rx = b.At.X - a.At.X, ry = b.At.Y - a.At.Y;
    const double t = (rx * (-b.By) - ry * (-b.Bx)) / det;
    const double s = (a.Bx * ry - a.By * rx) / det;
    if (t > 0 && s > 0) starts.push_back({a.At.X + t * a.Bx, a.At.Y + t * a.By});
  }
  constexpr std::size_t kRayStarts = 8;
  for (std::size_t i = 0; i < std::min(kRayStarts, nb); ++i) {
    const TBearing& b = ll.Bearings[i];
    for (double t = b.RangeMiles / 64; t <= b.RangeMiles * 2; t *= 2)
      starts.push_back({b.At.X + t * b.Bx, b.At.Y + t * b.By});
  }
  TPoint best = starts.front();
  for (const TPoint& s : starts)
    if (ll(s) > ll(best)) best = s;
  double nearest = std::numeric_limits<double>::infinity();
  for (const TBearing& b : ll.Bearings) nearest = std::min(nearest, Distance(best, b.At));
  const double scale = std::max(nearest, kDfHunterSigmaMiles);
  best = Maximise(ll, best, scale / 10);
  best = Maximise(ll, best, scale / 100);

  const auto covariance = PeakCovariance(ll, best, scale * 1e-4);
  if (!covariance) {
    fix.Warnings.emplace_back("no fix: the reports do not bound the position");
    return fix;
  }
  const TEigen peak = Eigen(*covariance);
  TDfGrid& g = fix.Grid;
  g.OriginLat = plane.Lat();
  g.OriginLon = plane.Lon();
  g.CentreX = best.X;
  g.CentreY = best.Y;
  g.AxisX = peak.Ux;
  g.AxisY = peak.Uy;
  g.HalfU = kGridSigmas * std::sqrt(peak.Major);
  g.HalfV = kGridSigmas * std::sqrt(std::max(peak.Minor, peak.Major * 1e-6));
  g.Size = kGridSize;
  bool bounded = SampleGrid(ll, g);
  for (int w = 0; w < kGridWidenings && !bounded; ++w) {
    g.HalfU *= 2;
    g.HalfV *= 2;
    bounded = SampleGrid(ll, g);
  }
  if (!bounded) {
    fix.Warnings.emplace_back("no fix: the reports do not bound the position");
    return fix;
  }

  // Inside a "not heard" circle, the reports contradict one another.
  for (std::size_t i = 0, o = 0; i < reports.size(); ++i) {
    if (reports[i].Kind != TDfKind::Omni) continue;
    const TOmni& omni = ll.Omni[o++];
    if (omni.NotHeard && Distance(best, omni.At) < omni.RangeMiles) {
      fix.Warnings.push_back(
          "no fix: the reports contradict each other: the best position lies inside the \"not heard\" circle of " +
          reports[i].Station);
      return fix;
    }
  }

  // Moments of the sampled likelihood, for the ellipse.
  const TGridView view(g);
  const auto CellPoint = [&view](std::size_t k) {
    constexpr auto kSide = static_cast<std::size_t>(kGridSize);
    return view.PointAt(static_cast<int>(k % kSide), static_cast<int>(k / kSide));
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
  fix.SemiMajorMiles = stretch * std::sqrt(shape.Major);
  fix.SemiMinorMiles = stretch * std::sqrt(shape.Minor);
  fix.OrientationDeg = std::fmod(std::atan2(shape.Ux, shape.Uy) * kDegreesPerRadian + kFullTurn, kHalfTurn);

  for (const auto& [level, edge] : {std::pair{50, g.Level50}, std::pair{95, g.Level95}}) {
    TDfRegion region;
    region.Level = level;
    const std::vector<TPoint> ring = Outline(g, best, edge);
    region.AreaSquareMiles = RingArea(ring);
    for (const TPoint& p : ring) region.Ring.push_back(plane.From(p));
    region.Ring.push_back(region.Ring.front());
    fix.Regions.push_back(std::move(region));
  }

  const TLonLat at = plane.From(best);
  fix.Lat = at.Lat;
  fix.Lon = at.Lon;
  fix.HasFix = true;

  // Residuals, and what a hunter should know before trusting the fix.
  double logMean = 0;
  for (const TOmni& o : ll.Omni)
    if (!o.NotHeard) logMean += std::log(std::max(Distance(best, o.At), kDfHunterSigmaMiles) / o.RangeMiles);
  if (ll.Heard > 0) logMean /= ll.Heard;
  std::size_t bi = 0, oi = 0;
  for (TDfUsed& used : fix.Used) {
    if (used.Report.Kind == TDfKind::Bearing) {
      const TBearing& b = ll.Bearings[bi++];
      const double d = std::max(Distance(best, b.At), kDfHunterSigmaMiles);
      const double expected = std::atan2(best.X - b.At.X, best.Y - b.At.Y) * kDegreesPerRadian;
      const double sigma = std::sqrt(b.Variance + kHunterVariance / (d * d)) * kDegreesPerRadian;
      used.Residual = std::remainder(b.PlaneDeg - expected, kFullTurn) / sigma;
    } else {
      const TOmni& o = ll.Omni[oi++];
      const double d = std::max(Distance(best, o.At), kDfHunterSigmaMiles);
      used.Residual = o.NotHeard ? 0.0 : (std::log(d / o.RangeMiles) - logMean) / kOmniLogSigma;
    }
    used.Flagged = std::abs(used.Residual) > kDfFlagSigmas;
    if (used.Flagged)
      fix.Warnings.push_back("reports disagree: " + used.Report.Station +
                             WithNumber(" is %.1f standard deviations off", std::abs(used.Residual)));
  }
  for (const TDfReport& r : reports) {
    if (GreatCircleMiles(r.Lat, r.Lon, fix.Lat, fix.Lon) < kNearStationMiles) {
      fix.Warnings.push_back("fix within 0.5 km of " + r.Station);
      break;
    }
  }
  return fix;
}

}  // namespace tarvik
