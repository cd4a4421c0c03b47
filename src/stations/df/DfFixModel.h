// SPDX-License-Identifier: GPL-3.0-or-later
// The model behind a DF fix: the hunt's local plane, the reports placed in
// it, and the log likelihood of the reports for a transmitter at a point;
// with the 2 by 2 covariance and its axes, and each report's residual at the
// fix. The steps of the fix (DfFixSearch.h, DfFixRegion.h) work on these.
#pragma once

#include <cstddef>
#include <vector>

#include "geo/Geodesy.h"
#include "stations/df/DfFixParts.h"
#include "stations/df/DfReport.h"

namespace tarvik::dffix {

inline constexpr double kHunterVariance = kDfHunterSigmaMiles * kDfHunterSigmaMiles;
inline constexpr double kOmniLogSigma = 0.6931;  // omni distances agree within a factor of two (ln 2)
inline constexpr double kFullTurn = 360.0;
inline constexpr double kHalfTurn = 180.0;

struct TPoint {
  double X = 0.0;  // east, miles
  double Y = 0.0;  // north, miles
};

double Distance(TPoint a, TPoint b);

// An azimuthal equidistant plane about the reports' centre: distances and
// directions from the centre are true, and over the tens of miles of a hunt
// the rest are close; each hunter's bearing is turned by the plane's
// convergence at its place.
class TPlane {
 public:
  TPlane(double lat, double lon) : m_lat(lat), m_lon(lon) {}
  TPoint To(double lat, double lon) const;
  TLonLat From(TPoint p) const;
  // True bearing minus plane bearing at (lat, lon), degrees.
  double Convergence(double lat, double lon, TPoint at) const;
  double Lat() const { return m_lat; }
  double Lon() const { return m_lon; }

 private:
  double m_lat, m_lon;
};

// The reports' centre, longitudes unwrapped about the first so that a hunt
// across the 180th meridian stays together. `reports` is not empty.
TPlane PlaneOf(const std::vector<TDfReport>& reports);

struct TBearing {
  TPoint At;
  double Bx = 0.0, By = 0.0;  // the bearing's unit vector in the plane
  double PlaneDeg = 0.0;      // the bearing in the plane, degrees
  double Variance = 0.0;      // radians squared, at a scale of 1 (see TLikelihood::Scales)
  double RangeMiles = 0.0;
};

struct TOmni {
  TPoint At;
  double RangeMiles = 0.0;
  bool NotHeard = false;
};

// Where a report went in the likelihood: its bearing or omni report, or a
// repeat of an earlier bearing (counted once).
struct TPlaced {
  bool Omni = false;
  std::size_t Index = 0;  // into Bearings or Omni
  bool Repeat = false;
};

class TLikelihood {
 public:
  std::vector<TBearing> Bearings;
  std::vector<TOmni> Omni;
  int Heard = 0;  // omni reports that heard the transmitter
  // The bearings' common scale: each bearing's standard deviation is its
  // Variance's root times one of these, equally likely a priori (a log-uniform
  // prior when they are spaced evenly in log); the likelihood sums over them.
  std::vector<double> Scales = {1.0};
  // The fraction of reports that are wild (a reflection, a wrong frequency, a
  // misheard strength): a bearing then lies anywhere on the circle, a
  // strength anywhere in a wide band. 0 makes every report Gaussian.
  double Wild = 0.0;
  // Each report in report order; empty when the likelihood was built by hand,
  // its bearings then its omni reports standing in report order.
  std::vector<TPlaced> Placed;

  // The log likelihood of the reports for a transmitter at `p`.
  double operator()(TPoint p) const;
  // The posterior weight of each of Scales at `p`, summing to 1.
  std::vector<double> ScaleWeights(TPoint p) const;

 private:
  // The bearings' log likelihood at `p` for each scale, in `out`.
  void BearingTerms(TPoint p, std::vector<double>& out) const;
  double OmniTerm(TPoint p) const;
};

// The reports in `plane`, bearings and omni reports each in report order. A
// bearing's scale runs over its quality class (between half the class's
// bound and the bound), its Variance the bound's square; a bearing re-sent
// unchanged from within a few metres of an earlier one by the same station is
// a repeat and counts once.
TLikelihood LikelihoodOf(const std::vector<TDfReport>& reports, const TPlane& plane);

// The root mean square of the bearings' standard deviations, degrees; 0
// without bearings.
double RmsSigmaDeg(const std::vector<TDfReport>& reports);

// Each report's residual at `fix`, in standard deviations (the bearings' at
// `scale` times their class), and whether it is flagged; a "not heard" report
// is flagged when the fix lies inside its circle. `used` holds the reports of
// `ll` in report order.
void FillResiduals(const TLikelihood& ll, TPoint fix, std::vector<TDfUsed>& used, double scale = 1.0);

struct TCovariance {
  double Xx = 0, Xy = 0, Yy = 0;
};

struct TEigen {
  double Major = 0, Minor = 0;  // eigenvalues, Major >= Minor
  double Ux = 0, Uy = 1;        // the major axis, unit vector
};

TEigen Eigen(const TCovariance& c);

}  // namespace tarvik::dffix
