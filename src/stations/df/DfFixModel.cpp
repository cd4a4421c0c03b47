// SPDX-License-Identifier: GPL-3.0-or-later
// The likelihood of the reports (see DfFix.cpp for the method):
// - a bearing's error is Gaussian in angle (written through 2(1 - cos), so
//   a bearing pointing away costs the most), its spread the report's accuracy
//   class times a common scale, widened by the hunter's own position error,
//   (sigma_h / d)^2 at distance d; past its range it is soft-bounded. The
//   scale is unknown within the class and summed over; a few per cent of
//   bearings are wild, uniform on the circle, so the likelihood is the larger
//   of a bearing's Gaussian and that uniform share.
// - omni reports: the log ratios of distance to the DFS range agree with one
//   another within the shadowing (the transmitter's power, a common factor,
//   profiled out), and no distance may much exceed what the strongest likely
//   transmitter reaches; a "not heard" report reads the distance as at least
//   its circle's, softly. Each may be wild, so none can veto a fix.
#include "stations/df/DfFixModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace tarvik::dffix {

namespace {

constexpr double kRangeSlack = 0.5;       // a beam's range bound, as a fraction of 2^R
constexpr double kOmniPowerReach = 3.16;  // 100 times the power reaches 100^(1/4) as far
constexpr std::size_t kMaxScales = 8;
// The scales summed over, evenly in log: half the class's bound to the
// bound, and on past it to the top, since a digit may promise too much and a
// prior cut at the bound leaves the regions short when the truth lies near it.
constexpr std::size_t kClassScales = 7;
constexpr double kLowestScale = 0.35;
constexpr double kHighestScale = 1.19;
constexpr double kWildShare = 0.03;    // reports that are wild
constexpr double kOmniWildBand = 6.0;  // a wild strength lies anywhere in this band of log distance
constexpr double kRepeatMiles = 0.02;  // a bearing re-sent from within 30 m is a repeat

double Square(double v) { return v * v; }

// The cost, in squared standard deviations, past which a strength is wild.
double OmniWildCap(double wild) {
  return 2.0 * std::log((1.0 - wild) * kOmniWildBand / (wild * kOmniLogSigma * std::sqrt(2 * kPi)));
}

// The mean of `values`'s logs, in a numerically safe way.
double LogMeanExp(const std::vector<double>& values) {
  const double top = *std::max_element(values.begin(), values.end());
  double total = 0;
  for (const double v : values) total += std::exp(v - top);
  return top + std::log(total / static_cast<double>(values.size()));
}

// The heard reports' common log ratio of distance to range: their mean, then
// the mean of those within `cap` of it; 0 when none was heard.
template <typename LogRatio>
double CommonLogRatio(const std::vector<TOmni>& omni, const LogRatio& logRatio, double cap) {
  double sum = 0;
  int n = 0;
  for (const TOmni& o : omni)
    if (!o.NotHeard) {
      sum += logRatio(o);
      ++n;
    }
  if (n == 0) return 0.0;
  const double mean = sum / n;
  double agreeing = 0;
  int m = 0;
  for (const TOmni& o : omni) {
    if (o.NotHeard) continue;
    const double r = logRatio(o);
    if (Square((r - mean) / kOmniLogSigma) < cap) {
      agreeing += r;
      ++m;
    }
  }
  return m > 0 ? agreeing / m : mean;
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

void TLikelihood::BearingTerms(TPoint p, std::vector<double>& out) const {
  const std::size_t scales = std::min(Scales.size(), kMaxScales);
  out.assign(scales, 0.0);
  std::array<double, kMaxScales> inverse{}, twiceLog{};
  for (std::size_t k = 0; k < scales; ++k) {
    inverse[k] = 1.0 / (Scales[k] * Scales[k]);
    twiceLog[k] = 2.0 * std::log(Scales[k]);
  }
  // A bearing is the larger of its Gaussian and the uniform share of wild
  // bearings: past the crossing the wild share takes over, so a wild bearing
  // costs a bounded amount. `wildCap` is where, in squared standard deviations
  // at a scale of 1, before the bearing's own spread is taken off.
  const bool wild = Wild > 0.0;
  const double wildCap = wild ? 2.0 * (std::log1p(-Wild) - 0.5 * std::log(2 * kPi) - std::log(Wild / (2 * kPi))) : 0.0;
  double halfLogVariances = 0, range = 0;
  for (const TBearing& b : Bearings) {
    const double dx = p.X - b.At.X, dy = p.Y - b.At.Y;
    const double d2 = std::max(dx * dx + dy * dy, 1e-18);
    const double d = std::sqrt(d2);
    const double v = b.Variance + kHunterVariance / d2;
    const double z = 2.0 * (1.0 - (dx * b.Bx + dy * b.By) / d) / v;  // the squared angle over the variance
    const double logV = std::log(v);
    halfLogVariances += 0.5 * logV;
    if (wild) {
      const double cap = wildCap - logV;
      for (std::size_t k = 0; k < scales; ++k) out[k] -= 0.5 * std::min(z * inverse[k], cap - twiceLog[k]);
    } else {
      for (std::size_t k = 0; k < scales; ++k) out[k] -= 0.5 * z * inverse[k];
    }
    if (d > b.RangeMiles) range -= Square((d - b.RangeMiles) / (kRangeSlack * b.RangeMiles)) / 2;
  }
  // Each bearing's normalising ln s; a wild one's cap gave it back above.
  const auto bearings = static_cast<double>(Bearings.size());
  for (std::size_t k = 0; k < scales; ++k) out[k] += range - halfLogVariances - bearings * 0.5 * twiceLog[k];
}

double TLikelihood::OmniTerm(TPoint p) const {
  if (Omni.empty()) return 0.0;
  // The common factor of the heard reports' distances (the transmitter's
  // power), from those that agree with one another: the mean log ratio, then
  // the mean of those within the wild cap of it.
  const double cap = Wild > 0.0 ? OmniWildCap(Wild) : std::numeric_limits<double>::infinity();
  const auto logRatio = [&p](const TOmni& o) {
    return std::log(std::max(std::hypot(p.X - o.At.X, p.Y - o.At.Y), kDfHunterSigmaMiles) / o.RangeMiles);
  };
  const double common = CommonLogRatio(Omni, logRatio, cap);
  double sum = 0.0;
  for (const TOmni& o : Omni) {
    const double r = logRatio(o);
    if (o.NotHeard) {
      // Not heard: at least as far as the circle says, within the shadowing.
      const double inside = std::min(r - common, 0.0) / kOmniLogSigma;
      sum -= std::min(inside * inside, cap) / 2;
      continue;
    }
    const double off = (r - common) / kOmniLogSigma;
    double cost = Heard > 1 ? off * off : 0.0;
    const double reach = std::log(kOmniPowerReach) / kOmniLogSigma;  // the strongest likely transmitter
    const double beyond = r / kOmniLogSigma - reach;
    if (beyond > 0) cost += beyond * beyond;
    sum -= std::min(cost, cap) / 2;
  }
  return sum;
}

double TLikelihood::operator()(TPoint p) const {
  std::vector<double> terms;
  BearingTerms(p, terms);
  return LogMeanExp(terms) + OmniTerm(p);
}

std::vector<double> TLikelihood::ScaleWeights(TPoint p) const {
  std::vector<double> terms;
  BearingTerms(p, terms);
  const double top = *std::max_element(terms.begin(), terms.end());
  double total = 0;
  for (double& t : terms) total += (t = std::exp(t - top));
  for (double& t : terms) t /= total;
  return terms;
}

TLikelihood LikelihoodOf(const std::vector<TDfReport>& reports, const TPlane& plane) {
  TLikelihood ll;
  ll.Wild = kWildShare;
  ll.Scales.clear();
  for (std::size_t k = 0; k < kClassScales; ++k)
    ll.Scales.push_back(kLowestScale * std::pow(kHighestScale / kLowestScale,
                                                static_cast<double>(k) / static_cast<double>(kClassScales - 1)));
  std::map<std::pair<std::string, int>, std::vector<std::size_t>> sent;  // station and bearing: the bearings so far
  for (const TDfReport& r : reports) {
    const TPoint at = plane.To(r.Lat, r.Lon);
    if (r.Kind == TDfKind::Bearing) {
      std::vector<std::size_t>& same = sent[{r.Station, r.Bearing}];
      const auto repeat = std::find_if(same.begin(), same.end(),
                                       [&](std::size_t i) { return Distance(ll.Bearings[i].At, at) < kRepeatMiles; });
      if (repeat != same.end()) {
        ll.Placed.push_back({false, *repeat, true});
        continue;
      }
      const double deg = r.Bearing - plane.Convergence(r.Lat, r.Lon, at);
      // SigmaDeg is half the class's bound: the bound is the class's wide end.
      const double bound = 2.0 * r.SigmaDeg * kRadiansPerDegree;
      same.push_back(ll.Bearings.size());
      ll.Placed.push_back({false, ll.Bearings.size(), false});
      ll.Bearings.push_back({at, std::sin(deg * kRadiansPerDegree), std::cos(deg * kRadiansPerDegree), deg,
                             bound * bound, std::max(r.RangeMiles, kDfHunterSigmaMiles)});
    } else {
      ll.Placed.push_back({true, ll.Omni.size(), false});
      ll.Omni.push_back({at, std::max(r.RangeMiles, kDfHunterSigmaMiles), r.NotHeard()});
      if (!r.NotHeard()) ++ll.Heard;
    }
  }
  // A wild report can only be told from the others when there are more
  // reports than a fix needs; with two bearings and nothing else the wild
  // share would only spread the regions along both bearing lines.
  if (ll.Bearings.size() + ll.Omni.size() < 3) ll.Wild = 0.0;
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

void FillResiduals(const TLikelihood& ll, TPoint fix, std::vector<TDfUsed>& used, double scale) {
  const auto logRatio = [&fix](const TOmni& o) {
    return std::log(std::max(Distance(fix, o.At), kDfHunterSigmaMiles) / o.RangeMiles);
  };
  const double cap = ll.Wild > 0.0 ? OmniWildCap(ll.Wild) : std::numeric_limits<double>::infinity();
  const double common = CommonLogRatio(ll.Omni, logRatio, cap);
  std::size_t bi = 0, oi = 0;
  for (std::size_t k = 0; k < used.size(); ++k) {
    TDfUsed& u = used[k];
    const bool omni = u.Report.Kind == TDfKind::Omni;
    const TPlaced placed = k < ll.Placed.size() ? ll.Placed[k] : TPlaced{omni, omni ? oi++ : bi++, false};
    u.Repeat = placed.Repeat;
    if (!placed.Omni) {
      const TBearing& b = ll.Bearings[placed.Index];
      const double d = std::max(Distance(fix, b.At), kDfHunterSigmaMiles);
      const double expected = std::atan2(fix.X - b.At.X, fix.Y - b.At.Y) * kDegreesPerRadian;
      const double sigma = scale * std::sqrt(b.Variance + kHunterVariance / (d * d)) * kDegreesPerRadian;
      u.Residual = std::remainder(b.PlaneDeg - expected, kFullTurn) / sigma;
      u.Flagged = std::abs(u.Residual) > kDfFlagSigmas;
    } else {
      const TOmni& o = ll.Omni[placed.Index];
      const double off = (logRatio(o) - common) / kOmniLogSigma;
      u.Residual = o.NotHeard ? std::min(off, 0.0) : off;
      u.Flagged = o.NotHeard ? off < 0.0 : std::abs(off) > kDfFlagSigmas;
    }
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
