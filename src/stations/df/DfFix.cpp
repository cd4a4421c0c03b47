// SPDX-License-Identifier: GPL-3.0-or-later
// The fix as a maximum-likelihood estimate, in named steps: the reports in a
// local plane (DfFixModel.h), the starting points and the climb to the peak
// (DfFixSearch.h), the grid, ellipse and contours (DfFixRegion.h), and the
// residuals.
//
// Method and references:
// - Bearing errors are Gaussian in angle about the true bearing. The accuracy
//   class Q says only that the standard deviation lies between half its bound
//   and the bound, so the spreads are the bounds times a common scale in
//   [0.5, 1] with a log-uniform prior, summed over (marginalised): with few
//   bearings the regions take the class's wide end, with many the scale the
//   bearings' agreement shows. The marginal likelihood of a location with an
//   unknown scale gives regions of Student-like tails, whose coverage holds
//   whatever the scale. A few per cent of bearings are wild (a reflection),
//   uniform on the circle: a wild bearing cannot drag the fix. The hunter's
//   own position carries a small Gaussian uncertainty, which adds
//   (sigma_h / d)^2 to a bearing's variance at distance d: near a hunter a
//   bearing says little, so the fix never collapses onto one. R is a soft
//   bound on range. A bearing re-sent unchanged from the same place is one
//   measurement, counted once.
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
//   transmitter would reach. A "not heard" report reads the distance as at
//   least its circle's, within the shadowing. Any of these may be wrong: a
//   report that contradicts the fix is flagged with its residual, never a
//   veto.
// - With four or more bearings, a common rotation (a compass on magnetic
//   north) is estimated jointly with the position and warned of.
// - Regions are highest-density level sets of the likelihood on a grid around
//   the fix (a flat prior), so a wedge of three bearings stays a wedge; the
//   ellipse has the region's second moments and its area.
#include "stations/df/DfFix.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "stations/df/DfFixModel.h"
#include "stations/df/DfFixRegion.h"
#include "stations/df/DfFixRotation.h"
#include "stations/df/DfFixSearch.h"

namespace tarvik {

namespace {

using namespace dffix;

constexpr double kNearStationMiles = 0.5 / 1.609344;  // half a kilometre
constexpr double kParallelNoFixDeg = 2.0;             // lines closer than this in direction never cross usefully
constexpr double kNearlyParallelDeg = 15.0;
constexpr int kMinBearings = 2;
constexpr int kMinOmniWithOneBearing = 2;
constexpr double kCovarianceStep = 1e-4;  // the covariance's differences, as a fraction of the peak's scale
constexpr const char* kUnbounded = "no fix: the reports do not bound the position";
constexpr int kMinRotationBearings = 4;
constexpr double kRotationSigmas = 3.0;  // a rotation this many standard errors clear of none is warned of
constexpr double kMinRotationDeg = 3.0;  // and one smaller than this does not matter to a hunt
constexpr double kScatterWarning = 2.5;  // past the class's bound (2) with some room for chance
constexpr int kMinScatterBearings = 4;

// `pattern` with one "%.1f" for `value`.
std::string WithNumber(const char* pattern, double value) {
  char buf[160];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}

// Whether the reports' geometry admits a fix; warns of a weak one.
bool GeometryAdmitsFix(const TLikelihood& ll, std::vector<std::string>& warnings) {
  const auto bearings = static_cast<int>(ll.Bearings.size());
  if (bearings < kMinBearings && !(bearings == 1 && ll.Heard >= kMinOmniWithOneBearing)) {
    warnings.emplace_back("no fix: needs two bearings, or a bearing and two omni reports");
    return false;
  }
  if (bearings < 3) warnings.emplace_back("fewer than three bearings");
  const double widest = WidestCrossing(ll.Bearings);
  if (ll.Heard == 0 && widest < kParallelNoFixDeg) {
    warnings.emplace_back("no fix: the bearings are parallel and do not cross");
    return false;
  }
  if (bearings >= 2 && widest < kNearlyParallelDeg)
    warnings.push_back(WithNumber("bearings nearly parallel: they cross at %.1f degrees at most", widest));
  return true;
}

// The bearings' spread against their digits' claim (half the class's bound),
// from the residuals of those that agree with the fix, two degrees of
// freedom taken by the position.
double ScatterRatio(const std::vector<TDfUsed>& used, double scale) {
  double squares = 0;
  int n = 0;
  for (const TDfUsed& u : used) {
    if (u.Report.Kind != TDfKind::Bearing || u.Repeat || u.Flagged) continue;
    squares += u.Residual * u.Residual;
    ++n;
  }
  // Residuals are in units of scale times the bound, twice the claim.
  return n >= 3 ? 2.0 * scale * std::sqrt(squares / (n - 2)) : 0.0;
}

// The fix's rotation check, with four or more bearings.
void CheckRotation(const TLikelihood& ll, TPoint at, double scale, TDfFix& fix) {
  if (ll.Bearings.size() < static_cast<std::size_t>(kMinRotationBearings)) return;
  const TRotation rotation = CommonRotation(ll, at, scale);
  if (rotation.Bearings < kMinRotationBearings) return;
  fix.RotationDeg = rotation.Deg;
  fix.RotationSigmaDeg = rotation.SigmaDeg;
  fix.Rotated =
      std::abs(rotation.Deg) >= kMinRotationDeg && std::abs(rotation.Deg) > kRotationSigmas * rotation.SigmaDeg;
  if (fix.Rotated) fix.Warnings.push_back(WithNumber("bearings look rotated by %.0f\u00b0 (magnetic?)", rotation.Deg));
}

// What a hunter should know before trusting the fix: the reports that
// disagree with it, and a fix on top of a reporting station.
void TrustWarnings(const std::vector<TDfReport>& reports, TDfFix& fix) {
  int flaggedBearings = 0;
  for (const TDfUsed& used : fix.Used) {
    if (!used.Flagged || used.Repeat) continue;
    if (used.Report.Kind == TDfKind::Bearing) ++flaggedBearings;
    if (used.Report.NotHeard())
      fix.Warnings.push_back(std::string(kDfDisagreePrefix) + used.Report.Station +
                             WithNumber(" did not hear it, yet the fix lies inside its circle (%.1f standard "
                                        "deviations)",
                                        std::abs(used.Residual)));
    else
      fix.Warnings.push_back(std::string(kDfDisagreePrefix) + used.Report.Station +
                             WithNumber(" is %.1f standard deviations off", std::abs(used.Residual)));
  }
  if (fix.Bearings == 3 && flaggedBearings == 1) {
    fix.WhichBearingUnclear = true;
    fix.Warnings.emplace_back("one of three bearings is off, and which one cannot be told: check each crossing");
  }
  if (fix.Bearings >= kMinScatterBearings && fix.ScatterRatio > kScatterWarning)
    fix.Warnings.push_back(WithNumber("bearings scatter %.1f times what their quality digits claim", fix.ScatterRatio));
  for (const TDfReport& r : reports) {
    if (GreatCircleMiles(r.Lat, r.Lon, fix.Lat, fix.Lon) < kNearStationMiles) {
      fix.Warnings.push_back("fix within 0.5 km of " + r.Station);
      break;
    }
  }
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
  const TLikelihood ll = LikelihoodOf(reports, plane);
  fix.Bearings = static_cast<int>(ll.Bearings.size());
  fix.SigmaDeg = RmsSigmaDeg(reports);
  if (!GeometryAdmitsFix(ll, fix.Warnings)) return fix;

  const TPeak peak = FindPeak(ll, StartingPoints(ll.Bearings));
  auto covariance = PeakCovariance(ll, peak.At, peak.Scale * kCovarianceStep);
  // The peak's curvature is that of the likely scales; the grid must also
  // hold the tails of the widest.
  const std::vector<double> weights = ll.ScaleWeights(peak.At);
  for (std::size_t k = 0; k < weights.size(); ++k) fix.BoundScale += weights[k] * ll.Scales[k];
  if (covariance) {
    const double widen = std::pow(ll.Scales.back() / fix.BoundScale, 2);
    *covariance = {covariance->Xx * widen, covariance->Xy * widen, covariance->Yy * widen};
  }
  if (!covariance) {
    fix.Warnings.emplace_back(kUnbounded);
    return fix;
  }
  // A peak with tails past the widest grid is still the best position: the
  // regions are drawn as far as the grid reaches, and the hunter is told.
  if (!LayGrid(ll, plane, peak.At, Eigen(*covariance), fix.Grid))
    fix.Warnings.emplace_back("the 95% region reaches past the area searched: the position is poorly bounded");

  const TEllipse ellipse = EllipseOf(fix.Grid);
  fix.SemiMajorMiles = ellipse.SemiMajorMiles;
  fix.SemiMinorMiles = ellipse.SemiMinorMiles;
  fix.OrientationDeg = ellipse.OrientationDeg;
  fix.Regions = RegionsOf(fix.Grid, plane, peak.At);
  fix.Heat = HeatOf(fix.Grid, plane, peak.At);
  const TLonLat at = plane.From(peak.At);
  fix.Lat = at.Lat;
  fix.Lon = at.Lon;
  fix.HasFix = true;
  fix.EstimatedSigmaDeg = 2.0 * fix.BoundScale * fix.SigmaDeg;
  FillResiduals(ll, peak.At, fix.Used, fix.BoundScale);
  for (const TDfUsed& u : fix.Used) fix.Repeats += u.Repeat ? 1 : 0;
  fix.ScatterRatio = ScatterRatio(fix.Used, fix.BoundScale);
  CheckRotation(ll, peak.At, fix.BoundScale, fix);
  TrustWarnings(reports, fix);
  return fix;
}

}  // namespace tarvik
