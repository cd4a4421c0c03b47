// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geo/Geodesy.h"
#include "stations/df/DfFix.h"

using namespace tarvik;

namespace {

constexpr double kLat = 45.0, kLon = -93.0;  // the transmitter, unless a case moves it

bool HasWarning(const TDfFix& fix, const std::string& start) {
  for (const std::string& w : fix.Warnings)
    if (w.rfind(start, 0) == 0) return true;
  return false;
}

// A hunter `miles` from the transmitter in direction `from` (degrees), taking
// a bearing back toward it, off by `error` degrees.
TDfReport Hunter(const std::string& name, double from, double miles, double error, double sigma = 2.0) {
  const TLonLat at = Destination(kLat, kLon, from, miles);
  TDfReport r;
  r.Station = name;
  r.Lat = at.Lat;
  r.Lon = at.Lon;
  r.Bearing = static_cast<int>(std::lround(std::fmod(InitialBearing(at.Lat, at.Lon, kLat, kLon) + error + 720, 360)));
  r.SigmaDeg = sigma;
  r.RangeMiles = 64;
  return r;
}

TDfReport Omni(const std::string& name, double from, double miles, int strength, double range) {
  TDfReport r = Hunter(name, from, miles, 0);
  r.Kind = TDfKind::Omni;
  r.Strength = strength;
  r.RangeMiles = range;
  return r;
}

double Miss(const TDfFix& fix) { return GreatCircleMiles(fix.Lat, fix.Lon, kLat, kLon); }

TEST(ComputeDfFix, WarningsAndRefusals) {
  const struct {
    const char* name;
    std::vector<TDfReport> reports;
    bool hasFix;
    std::string warning;  // the start of one warning it must give
    double maxMiss;
  } rows[] = {
      {"one bearing", {Hunter("A", 180, 10, 0)}, false, "no fix: needs two bearings", 0},
      {"parallel", {Hunter("A", 180, 10, 0), Hunter("B", 170, 10, 10)}, false, "no fix: the bearings are parallel", 0},
      {"two bearings", {Hunter("A", 180, 10, 0), Hunter("B", 270, 10, 0)}, true, "fewer than three bearings", 0.05},
      {"nearly parallel",
       {Hunter("A", 180, 10, 0), Hunter("B", 190, 30, 0), Hunter("C", 185, 20, 0)},
       true,
       "bearings nearly parallel",
       2.0},
      {"near a reporting station",
       {Hunter("A", 180, 10, 0), Hunter("B", 270, 10, 0), Hunter("C", 0, 10, 0), Omni("O", 90, 0.1, 9, 0.5)},
       true,
       "fix within 0.5 km of O",
       0.2},
      {"one bearing disagrees",
       {Hunter("A", 180, 10, 0), Hunter("B", 270, 10, 0), Hunter("C", 0, 10, 0), Hunter("D", 90, 10, 0),
        Hunter("E", 45, 10, 25)},
       true,
       "reports disagree: E",
       1.5},
      {"inside a not-heard circle",
       {Hunter("A", 180, 10, 0), Hunter("B", 270, 10, 0), Hunter("C", 0, 10, 0), Omni("N", 90, 2, 0, 8)},
       true,
       "reports disagree: N did not hear it",
       0.2},
      {"a bearing and two omni reports",
       {Hunter("A", 180, 10, 0), Omni("S", 170, 4, 5, 4), Omni("W", 200, 16, 2, 16), Omni("E", 60, 8, 3, 8)},
       true,
       "fewer than three bearings",
       1.5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TDfFix fix = ComputeDfFix(row.reports, "146.565");
    EXPECT_EQ(fix.HasFix, row.hasFix);
    EXPECT_TRUE(HasWarning(fix, row.warning)) << (fix.Warnings.empty() ? "" : fix.Warnings.front());
    if (fix.HasFix) {
      EXPECT_LT(Miss(fix), row.maxMiss);
    }
  }
}

// Three bearings from the south, 20 degrees wide: a wedge opening away from
// the hunters, far longer than wide, with more of it beyond the fix than
// before it, which an ellipse could not show.
TEST(ComputeDfFix, RegionKeepsTheWedgeShape) {
  const TDfFix fix = ComputeDfFix({Hunter("A", 170, 5, 0, 10), Hunter("B", 180, 6, 0, 10), Hunter("C", 190, 5, 0, 10)});
  ASSERT_TRUE(fix.HasFix);
  ASSERT_EQ(fix.Regions.size(), 2U);
  EXPECT_GT(fix.SemiMajorMiles, 2.5 * fix.SemiMinorMiles);
  EXPECT_LT(std::abs(std::remainder(fix.OrientationDeg, 180.0)), 10.0);  // along north-south
  const std::vector<TLonLat>& ring = fix.Regions[1].Ring;
  const auto [south, north] =
      std::minmax_element(ring.begin(), ring.end(), [](const TLonLat& a, const TLonLat& b) { return a.Lat < b.Lat; });
  EXPECT_GT(north->Lat - fix.Lat, 1.5 * (fix.Lat - south->Lat));
  EXPECT_LT(fix.Regions[0].AreaSquareMiles, fix.Regions[1].AreaSquareMiles);
  EXPECT_NEAR(fix.Regions[1].AreaSquareMiles, kPi * fix.SemiMajorMiles * fix.SemiMinorMiles,
              0.2 * fix.Regions[1].AreaSquareMiles);
}

// Simulated hunts: stations round a known transmitter, Gaussian bearing
// noise. The ML fix must come near the Cramer-Rao bound, computed here from
// the geometry (J = sum u u^T / (sigma^2 d^2)), and the 95% region must hold
// the truth in 92-99% of all the hunts. TARVIK_DF_HUNTS sets the number of
// hunts per case (default 200); the seeds are fixed, so a run is repeatable.
TEST(ComputeDfFix, SimulatedHuntsReachTheBound) {
  const char* env = std::getenv("TARVIK_DF_HUNTS");
  const int hunts = env != nullptr ? std::max(1, std::atoi(env)) : 200;
  int covered = 0, fixes = 0;
  for (const int stations : {3, 5, 8}) {
    for (const double sigma : {5.0, 10.0}) {
      // One geometry per case: stations spread round the compass, 5 to 15 miles out.
      std::mt19937 place(static_cast<unsigned>(stations * 100 + sigma));
      std::mt19937 random(static_cast<unsigned>(stations * 1000 + sigma));
      std::uniform_real_distribution<double> jitter(-15.0, 15.0), range(5.0, 15.0);
      std::vector<double> from, miles;
      double j11 = 0, j12 = 0, j22 = 0;
      for (int k = 0; k < stations; ++k) {
        from.push_back(360.0 * k / stations + jitter(place));
        miles.push_back(range(place));
        const double a = from.back() * kRadiansPerDegree;
        const double ux = std::cos(a), uy = -std::sin(a);  // across the line of bearing
        const double w = 1.0 / std::pow(sigma * kRadiansPerDegree * miles.back(), 2);
        j11 += w * ux * ux;
        j12 += w * ux * uy;
        j22 += w * uy * uy;
      }
      const double crbRadius = std::sqrt((j11 + j22) / (j11 * j22 - j12 * j12));
      std::normal_distribution<double> noise(0.0, sigma);
      double squares = 0;
      int caseCovered = 0, caseFixes = 0;
      for (int h = 0; h < hunts; ++h) {
        std::vector<TDfReport> reports;
        for (int k = 0; k < stations; ++k) reports.push_back(Hunter("H", from[k], miles[k], noise(random), sigma));
        const TDfFix fix = ComputeDfFix(reports);
        if (!fix.HasFix) continue;
        ++caseFixes;
        squares += Miss(fix) * Miss(fix);
        caseCovered += fix.InRegion(kLat, kLon, 95) ? 1 : 0;
      }
      const double rms = std::sqrt(squares / caseFixes);
      std::printf(
          "stations %d sigma %.0f: %d fixes of %d, RMS miss %.3f mi, CRB %.3f mi, ratio %.3f, "
          "95%% coverage %.1f%%\n",
          stations, sigma, caseFixes, hunts, rms, crbRadius, rms / crbRadius, 100.0 * caseCovered / caseFixes);
      EXPECT_EQ(caseFixes, hunts);
      EXPECT_LE(rms / crbRadius, stations == 3 ? 1.3 : 1.15);
      covered += caseCovered;
      fixes += caseFixes;
    }
  }
  const double coverage = 100.0 * covered / fixes;
  std::printf("95%% region coverage over all %d hunts: %.1f%%\n", fixes, coverage);
  EXPECT_GE(coverage, 92.0);
  EXPECT_LE(coverage, 99.0);
}

}  // namespace
