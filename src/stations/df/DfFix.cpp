// SPDX-License-Identifier: GPL-3.0-or-later
// The fix as a maximum-likelihood estimate, in named steps: the reports in a
// local plane (DfFixModel.h), the starting points and the climb to the peak
// (DfFixSearch.h), the grid, ellipse and contours (DfFixRegion.h), and the
// residuals.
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

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "stations/df/DfFixModel.h"
#include "stations/df/DfFixRegion.h"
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

// What a hunter should know before trusting the fix: the reports that
// disagree with it, and a fix on top of a reporting station.
void TrustWarnings(const std::vector<TDfReport>& reports, TDfFix& fix) {
  for (const TDfUsed& used : fix.Used)
    if (used.Flagged)
      fix.Warnings.push_back("reports disagree: " + used.Report.Station +
                             WithNumber(" is %.1f standard deviations off", std::abs(used.Residual)));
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
  const auto covariance = PeakCovariance(ll, peak.At, peak.Scale * kCovarianceStep);
  if (!covariance || !LayGrid(ll, plane, peak.At, Eigen(*covariance), fix.Grid)) {
    fix.Warnings.emplace_back(kUnbounded);
    return fix;
  }
  if (const TDfReport* notHeard = NotHeardAround(reports, ll, peak.At)) {
    fix.Warnings.push_back(
        "no fix: the reports contradict each other: the best position lies inside the \"not heard\" circle of " +
        notHeard->Station);
    return fix;
  }

  const TEllipse ellipse = EllipseOf(fix.Grid);
  fix.SemiMajorMiles = ellipse.SemiMajorMiles;
  fix.SemiMinorMiles = ellipse.SemiMinorMiles;
  fix.OrientationDeg = ellipse.OrientationDeg;
  fix.Regions = RegionsOf(fix.Grid, plane, peak.At);
  const TLonLat at = plane.From(peak.At);
  fix.Lat = at.Lat;
  fix.Lon = at.Lon;
  fix.HasFix = true;
  FillResiduals(ll, peak.At, fix.Used);
  TrustWarnings(reports, fix);
  return fix;
}

}  // namespace tarvik
