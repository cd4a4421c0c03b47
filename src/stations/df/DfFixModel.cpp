// SPDX-License-Identifier: GPL-3.0-or-later
// The likelihood of the reports (see DfFix.cpp for the method):
// - a bearing is von Mises distributed about the true bearing, its spread
//   from the report's accuracy class widened by the hunter's own position
//   error, (sigma_h / d)^2 at distance d; past its range it is soft-bounded.
// - omni reports: the log ratios of distance to the DFS range agree with one
//   another (the transmitter's power, a common factor, profiled out), and no
//   distance may much exceed what the strongest likely transmitter reaches; a
//   "not heard" report makes its circle territory the transmitter is not in.
#include "stations/df/DfFixModel.h"

#include <algorithm>
#include <cmath>

namespace tarvik::dffix {

namespace {

constexpr double kRangeSlack = 0.5;       // a beam's range bound, as a fraction of 2^R
constexpr double kOmniPowerReach = 3.16;  // 100 times the power reaches 100^(1/4) as far
constexpr double kOmniReachSlack = 0.5;
constexpr double kNotHeardSlack = 0.25;  // a "not heard" edge is soft by a quarter of its radius

double Square(double v) { return v * v; }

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

}  // namespace

double Distance(TPoint a, TPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

TPoint TPlane::To(double lat, double lon) const {
  const double d = GreatCircleMiles(m_lat, m_lon, lat, lon);
  const double az = InitialBearing(m_lat, m_lon, lat, lon) * kRadiansPerDegree;
  return {d * std::sin(az), d * std::cos(az)};
}

TLonLat TPlane::From(TPoint p) const {
  return Destination(m_lat, m_lon, std::atan2(p.X, p.Y) * kDegreesPerRadian, std::hypot(p.X, p.Y));
}

double TPlane::Convergence(double lat, double lon, TPoint at) const {
  if (std::hypot(at.X, at.Y) < 1e-9) return 0.0;
  const double trueBack = InitialBearing(lat, lon, m_lat, m_lon);
  const double planeBack = std::atan2(-at.X, -at.Y) * kDegreesPerRadian;
  return std::remainder(trueBack - planeBack, kFullTurn);
}

TPlane PlaneOf(const std::vector<TDfReport>& reports) {
  double lat = 0, lon = 0;
  for (const TDfReport& r : reports) {
    lat += r.Lat;
    lon += reports.front().Lon + std::remainder(r.Lon - reports.front().Lon, kFullTurn);
  }
  const auto n = static_cast<double>(reports.size());
  return {lat / n, std::remainder(lon / n, kFullTurn)};
}

double TLikelihood::operator()(TPoint p) const {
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

TLikelihood LikelihoodOf(const std::vector<TDfReport>& reports, const TPlane& plane) {
  TLikelihood ll;
  for (const TDfReport& r : reports) {
    const TPoint at = plane.To(r.Lat, r.Lon);
    if (r.Kind == TDfKind::Bearing) {
      const double deg = r.Bearing - plane.Convergence(r.Lat, r.Lon, at);
      const double sigma = r.SigmaDeg * kRadiansPerDegree;
      ll.Bearings.push_back({at, std::sin(deg * kRadiansPerDegree), std::cos(deg * kRadiansPerDegree), deg,
                             sigma * sigma, std::max(r.RangeMiles, kDfHunterSigmaMiles)});
    } else {
      ll.Omni.push_back({at, std::max(r.RangeMiles, kDfHunterSigmaMiles), r.NotHeard()});
      if (!r.NotHeard()) ++ll.Heard;
    }
  }
  return ll;
}

double RmsSigmaDeg(const std::vector<TDfReport>& reports) {
  double squares = 0;
  int bearings = 0;
  for (const TDfReport& r : reports) {
    if (r.Kind != TDfKind::Bearing) continue;
    squares += r.SigmaDeg * r.SigmaDeg;
    ++bearings;
  }
  return bearings > 0 ? std::sqrt(squares / bearings) : 0.0;
}

const TDfReport* NotHeardAround(const std::vector<TDfReport>& reports, const TLikelihood& ll, TPoint p) {
  for (std::size_t i = 0, o = 0; i < reports.size(); ++i) {
    if (reports[i].Kind != TDfKind::Omni) continue;
    const TOmni& omni = ll.Omni[o++];
    if (omni.NotHeard && Distance(p, omni.At) < omni.RangeMiles) return &reports[i];
  }
  return nullptr;
}

void FillResiduals(const TLikelihood& ll, TPoint fix, std::vector<TDfUsed>& used) {
  double logMean = 0;
  for (const TOmni& o : ll.Omni)
    if (!o.NotHeard) logMean += std::log(std::max(Distance(fix, o.At), kDfHunterSigmaMiles) / o.RangeMiles);
  if (ll.Heard > 0) logMean /= ll.Heard;
  std::size_t bi = 0, oi = 0;
  for (TDfUsed& u : used) {
    if (u.Report.Kind == TDfKind::Bearing) {
      const TBearing& b = ll.Bearings[bi++];
      const double d = std::max(Distance(fix, b.At), kDfHunterSigmaMiles);
      const double expected = std::atan2(fix.X - b.At.X, fix.Y - b.At.Y) * kDegreesPerRadian;
      const double sigma = std::sqrt(b.Variance + kHunterVariance / (d * d)) * kDegreesPerRadian;
      u.Residual = std::remainder(b.PlaneDeg - expected, kFullTurn) / sigma;
    } else {
      const TOmni& o = ll.Omni[oi++];
      const double d = std::max(Distance(fix, o.At), kDfHunterSigmaMiles);
      u.Residual = o.NotHeard ? 0.0 : (std::log(d / o.RangeMiles) - logMean) / kOmniLogSigma;
    }
    u.Flagged = std::abs(u.Residual) > kDfFlagSigmas;
  }
}

TEigen Eigen(const TCovariance& c) {
  const double mean = (c.Xx + c.Yy) / 2;
  const double diff = std::hypot((c.Xx - c.Yy) / 2, c.Xy);
  TEigen e{mean + diff, std::max(mean - diff, 0.0), 1.0, 0.0};
  const double angle = std::atan2(2 * c.Xy, c.Xx - c.Yy) / 2;  // from the x axis (east)
  e.Ux = std::cos(angle);
  e.Uy = std::sin(angle);
  return e;
}

}  // namespace tarvik::dffix
