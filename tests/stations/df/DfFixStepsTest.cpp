// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the fix, each on a case whose answer is known from geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "stations/df/DfFixModel.h"
#include "stations/df/DfFixRegion.h"
#include "stations/df/DfFixSearch.h"

using namespace tarvik;
using namespace tarvik::dffix;

namespace {

constexpr double kChi2Half = 1.3862944;  // the 50% and 95% points of chi-squared, two degrees of freedom
constexpr double kChi2Ninety5 = 5.9914645;

// A bearing from (x, y) in the plane, degrees clockwise from north.
TBearing Bearing(double x, double y, double deg, double sigmaDeg = 2.0) {
  const double a = deg * kRadiansPerDegree, s = sigmaDeg * kRadiansPerDegree;
  return {{x, y}, std::sin(a), std::cos(a), deg, s * s, 64.0};
}

int StartsNear(const std::vector<TPoint>& starts, TPoint p) {
  int n = 0;
  for (const TPoint& s : starts) n += Distance(s, p) < 1e-6 ? 1 : 0;
  return n;
}

TEST(DfFixSteps, CrossingsAndStartingPoints) {
  const struct {
    const char* name;
    std::vector<TBearing> bearings;
    double widest;
    std::optional<TPoint> crossing;
    int startsAtCrossing;  // the weighted crossing, and the pair's when it lies ahead of both hunters
  } rows[] = {
      {"square, ahead of both", {Bearing(0, -10, 0), Bearing(-10, 0, 90)}, 90, TPoint{0, 0}, 2},
      {"square, behind one", {Bearing(0, -10, 180), Bearing(-10, 0, 90)}, 90, TPoint{0, 0}, 1},
      {"parallel", {Bearing(0, -10, 0), Bearing(5, -10, 180)}, 0, std::nullopt, 0},
      {"three, across north", {Bearing(0, -10, 0), Bearing(10, -10, 30), Bearing(-10, 0, 170)}, 40, {}, -1},
      {"across the wrap", {Bearing(0, -10, 350), Bearing(-10, 0, 20)}, 30, {}, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(WidestCrossing(row.bearings), row.widest, 1e-9);
    if (row.startsAtCrossing < 0) continue;
    const auto crossing = WeightedCrossing(row.bearings);
    ASSERT_EQ(crossing.has_value(), row.crossing.has_value());
    const TPoint at = crossing.value_or(TPoint{});
    if (crossing) {
      EXPECT_LT(Distance(at, *row.crossing), 1e-9);
    }
    EXPECT_EQ(StartsNear(StartingPoints(row.bearings), at), row.startsAtCrossing);
  }
}

// Three exact bearings on (2, 5): every start climbs there.
TEST(DfFixSteps, MaximiseFindsTheCrossing) {
  TLikelihood ll;
  ll.Bearings = {Bearing(2, -5, 0), Bearing(-8, 5, 90), Bearing(12, 15, 225)};
  for (const TPoint start : {TPoint{3, 4}, TPoint{0, 0}, TPoint{2, 9}}) {
    const TPoint p = Maximise(ll, Maximise(ll, start, 1.0), 0.1);
    EXPECT_LT(Distance(p, {2, 5}), 1e-3) << start.X << "," << start.Y;
  }
  const TPeak peak = FindPeak(ll, StartingPoints(ll.Bearings));
  EXPECT_LT(Distance(peak.At, {2, 5}), 1e-3);
  EXPECT_NEAR(peak.Scale, 10.0, 1e-3);
}

// Two bearings square to each other, 10 miles out: the spread across each is
// its angle times the range, widened by the hunter's own error.
TEST(DfFixSteps, PeakCovarianceAndItsAxes) {
  TLikelihood ll;
  ll.Bearings = {Bearing(0, -10, 0, 2.0), Bearing(-10, 0, 90, 4.0)};
  const auto across = [](double sigmaDeg) { return std::pow(sigmaDeg * kRadiansPerDegree * 10, 2) + kHunterVariance; };
  const auto c = PeakCovariance(ll, {0, 0}, 1e-3);
  ASSERT_TRUE(c.has_value());
  EXPECT_NEAR(c->Xx, across(2.0), 0.02 * across(2.0));
  EXPECT_NEAR(c->Yy, across(4.0), 0.02 * across(4.0));
  EXPECT_NEAR(c->Xy, 0.0, 1e-3 * across(2.0));

  const struct {
    TCovariance c;
    double major, minor, ux, uy;
  } rows[] = {{{4, 0, 1}, 4, 1, 1, 0}, {{1, 0, 4}, 4, 1, 0, 1}, {{2.5, 1.5, 2.5}, 4, 1, M_SQRT1_2, M_SQRT1_2}};
  for (const auto& row : rows) {
    const TEigen e = Eigen(row.c);
    EXPECT_NEAR(e.Major, row.major, 1e-12);
    EXPECT_NEAR(e.Minor, row.minor, 1e-12);
    EXPECT_NEAR(std::abs(e.Ux * row.ux + e.Uy * row.uy), 1.0, 1e-12);  // the same axis, either way along it
  }
}

// A grid holding a Gaussian whose major axis (sigma `major`) points
// `orientationDeg` clockwise from north, its levels where the Gaussian puts
// them.
TDfGrid GaussianGrid(double major, double minor, double orientationDeg) {
  TDfGrid g;
  constexpr std::size_t kCells = 40;
  g.Size = static_cast<int>(kCells);
  g.HalfU = g.HalfV = 6 * major;
  g.Level50 = -kChi2Half / 2;
  g.Level95 = -kChi2Ninety5 / 2;
  const double a = orientationDeg * kRadiansPerDegree;
  const TGridView view(g);
  g.LogDensity.resize(kCells * kCells);
  for (int j = 0; j < g.Size; ++j)
    for (int i = 0; i < g.Size; ++i) {
      const TPoint p = view.PointAt(i, j);
      const double along = p.X * std::sin(a) + p.Y * std::cos(a), across = p.X * std::cos(a) - p.Y * std::sin(a);
      g.LogDensity[CellIndex(i, j, g.Size)] = -(std::pow(along / major, 2) + std::pow(across / minor, 2)) / 2;
    }
  return g;
}

TEST(DfFixSteps, EllipseOfAKnownGaussian) {
  const double k95 = std::sqrt(kChi2Ninety5);
  for (const double orientation : {0.0, 30.0, 120.0}) {
    SCOPED_TRACE(orientation);
    const TEllipse e = EllipseOf(GaussianGrid(2.0, 1.0, orientation));
    EXPECT_NEAR(e.SemiMajorMiles, 2.0 * k95, 0.05 * 2.0 * k95);
    EXPECT_NEAR(e.SemiMinorMiles, 1.0 * k95, 0.05 * k95);
    EXPECT_NEAR(e.OrientationDeg, orientation, 1.0);
  }
}

TEST(DfFixSteps, ContoursOfAKnownGaussian) {
  const TDfGrid g = GaussianGrid(1.0, 1.0, 0.0);
  const std::vector<TDfRegion> regions = RegionsOf(g, TPlane(45.0, -93.0), {0, 0});
  ASSERT_EQ(regions.size(), 2U);
  for (const auto& [region, chi2] : {std::pair{regions[0], kChi2Half}, std::pair{regions[1], kChi2Ninety5}}) {
    SCOPED_TRACE(region.Level);
    EXPECT_NEAR(region.AreaSquareMiles, kPi * chi2, 0.03 * kPi * chi2);
    for (const TPoint& p : Outline(g, {0, 0}, -chi2 / 2)) EXPECT_NEAR(std::hypot(p.X, p.Y), std::sqrt(chi2), 0.03);
    EXPECT_EQ(region.Ring.front().Lat, region.Ring.back().Lat);
    EXPECT_EQ(region.Ring.front().Lon, region.Ring.back().Lon);
  }
  EXPECT_EQ(regions[0].Level, 50);
  EXPECT_EQ(regions[1].Level, 95);
}

// Two bearings from 10 miles south of the origin with a 2 degree spread, and
// omni reports at one and four times their DFS range from the origin (a
// factor of two either side of their common one); the fix moves east.
TEST(DfFixSteps, ResidualsOfKnownReports) {
  TLikelihood ll;
  ll.Bearings = {Bearing(0, -10, 0), Bearing(0, -10, 10)};
  ll.Omni = {{{0, -4}, 4, false}, {{0, 8}, 2, false}, {{30, 0}, 3, true}};
  ll.Heard = 2;
  TDfReport omni;
  omni.Kind = TDfKind::Omni;
  const struct {
    TPoint fix;
    std::vector<double> residuals;
    std::vector<bool> flagged;
  } rows[] = {
      {{0, 0}, {0.0, 5.0, -1.0, 1.0, 0.0}, {false, true, false, false, false}},
      {{1, 0}, {-2.85, 2.14, -0.98, 0.98, 0.0}, {false, false, false, false, false}},
      {{2, 0}, {-5.63, -0.63, -0.94, 0.94, 0.0}, {true, false, false, false, false}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fix.X);
    std::vector<TDfUsed> used = {{TDfReport{}}, {TDfReport{}}, {omni}, {omni}, {omni}};
    FillResiduals(ll, row.fix, used);
    for (std::size_t k = 0; k < used.size(); ++k) {
      EXPECT_NEAR(used[k].Residual, row.residuals[k], 0.03) << k;
      EXPECT_EQ(used[k].Flagged, row.flagged[k]) << k;
    }
  }
}

}  // namespace
