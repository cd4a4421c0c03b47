// SPDX-License-Identifier: GPL-3.0-or-later
// Simulated hunts driven through what hunters send: APRS lines (a bearing
// rounded to a degree with its quality digit Q, or a DFS strength digit) read
// back by the decoder. A hunter's true error lies inside the class of its
// digit, near the top too. Fixed seeds; TARVIK_DF_HUNTS sets hunts per case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "geo/Geodesy.h"
#include "stations/df/DfFix.h"

using namespace tarvik;

namespace {

constexpr double kLat = 45.0, kLon = -93.0;  // the transmitter
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultHunts = 5;  // the sanitizers' build: memory and fixes only, too few hunts for the figures
#else
constexpr int kDefaultHunts = 200;
#endif
constexpr int kFiguresHunts = 100;

// (lat, lon) as sent, with the DF symbol, then `extension`, decoded.
TDfReport Sent(const std::string& name, TLonLat at, const std::string& extension) {
  char buf[40];
  const double la = std::abs(at.Lat), lo = std::abs(at.Lon);
  std::snprintf(buf, sizeof buf, "%02d%05.2fN/%03d%05.2fW\\", static_cast<int>(la), 60 * (la - std::floor(la)),
                static_cast<int>(lo), 60 * (lo - std::floor(lo)));
  const TDfDecoded d = DecodeDfReport(*aprs::ParsePacket(name + ">APRS:!" + buf + extension));
  EXPECT_TRUE(d.Found && d.Reason.empty()) << extension << ": " << d.Reason;
  return d.Report;
}

struct TRow {
  const char* name;
  int hunters, quality, omni, beams;   // beams: hunters holding a beam, the rest omni (0: all)
  double sigmaDeg, badDeg, rotateDeg;  // the true error; the first hunter's extra; every bearing's turn
  int repeats;
  double maxRatio, min95, max95, min50, max50;  // RMS miss over the bound; coverage, percent
  double minBad = 0, maxInnocent = 100, minRotated = 0, maxRotated = 5;
};

struct TFigures {
  int fixes = 0, in95 = 0, in50 = 0, bad = 0, innocent = 0, rotated = 0;
  double squares = 0, bound = 0;
  std::vector<double> misses;
};

TFigures Hunt(const TRow& c, int hunts, unsigned seed) {
  std::mt19937 place(seed), random(seed * 7919U + 1U);
  std::uniform_real_distribution<double> jitter(-15, 15), range(5, 15), omniRange(4, 12), power(0, 0.5);
  std::normal_distribution<double> unit(0.0, 1.0);
  const int beams = c.beams > 0 ? c.beams : c.hunters;
  std::vector<TLonLat> at, omniAt;
  TFigures f;
  double j11 = 0, j12 = 0, j22 = 0;  // the Cramer-Rao bound of the good bearings: J = sum u u^T / (sigma d)^2
  for (int k = 0; k < c.hunters + c.omni; ++k) {
    const bool beam = k < c.hunters;
    const double from = (beam ? 360.0 * k / c.hunters : 360.0 * (k - c.hunters + 0.5) / c.omni) + jitter(place);
    (beam && k < beams ? at : omniAt).push_back(Destination(kLat, kLon, from, beam ? range(place) : omniRange(place)));
    if (!beam || k >= beams || (k == 0 && c.badDeg != 0)) continue;
    const double a = from * kRadiansPerDegree, w = 1.0 / std::pow(c.sigmaDeg * kRadiansPerDegree, 2);
    const double d2 = std::pow(GreatCircleMiles(kLat, kLon, at.back().Lat, at.back().Lon), 2);
    j11 += w * std::cos(a) * std::cos(a) / d2;
    j12 -= w * std::cos(a) * std::sin(a) / d2;
    j22 += w * std::sin(a) * std::sin(a) / d2;
  }
  f.bound = std::sqrt((j11 + j22) / (j11 * j22 - j12 * j12));
  std::vector<double> logRange(10);  // the DFS circles by strength digit, as the decoder reads them
  for (int s = 1; s <= 9; ++s)
    logRange[static_cast<std::size_t>(s)] =
        std::log(Sent("R", {kLon, kLat}, "DFS" + std::to_string(s) + "230").RangeMiles);
  for (int h = 0; h < hunts; ++h) {
    std::vector<TDfReport> reports;
    for (std::size_t k = 0; k < at.size(); ++k) {
      const double truth = InitialBearing(at[k].Lat, at[k].Lon, kLat, kLon);
      const double sent = truth + c.sigmaDeg * unit(random) + (k == 0 ? c.badDeg : 0.0) + c.rotateDeg;
      char nrq[24];
      std::snprintf(nrq, sizeof nrq, "000/000/%03ld/86%d", std::lround(std::fmod(sent + 720.0, 360.0)) % 360,
                    c.quality);
      for (int r = 0; r < c.repeats; ++r) reports.push_back(Sent("H" + std::to_string(k), at[k], nrq));
    }
    // Strength: the log distance, offset by the transmitter's unknown power and
    // shadowed by some 4 dB, sent as the digit whose circle is nearest.
    const double offset = power(random);
    for (std::size_t k = 0; k < omniAt.size(); ++k) {
      const double reading =
          std::log(GreatCircleMiles(kLat, kLon, omniAt[k].Lat, omniAt[k].Lon)) + offset + 0.35 * unit(random);
      std::size_t best = 1;
      for (std::size_t s = 1; s <= 9; ++s)
        if (std::abs(logRange[s] - reading) < std::abs(logRange[best] - reading)) best = s;
      if (reading > logRange[1] + 0.7) best = 0;  // not heard
      reports.push_back(Sent("O" + std::to_string(k), omniAt[k], "DFS" + std::to_string(best) + "230"));
    }
    const TDfFix fix = ComputeDfFix(reports, "146.565");
    if (!fix.HasFix) continue;
    const double miss = GreatCircleMiles(fix.Lat, fix.Lon, kLat, kLon);
    ++f.fixes;
    f.misses.push_back(miss);
    f.squares += miss * miss;
    f.in95 += fix.InRegion(kLat, kLon, 95) ? 1 : 0;
    f.in50 += fix.InRegion(kLat, kLon, 50) ? 1 : 0;
    f.rotated += fix.Rotated ? 1 : 0;
    bool bad = false, innocent = false;
    for (const TDfUsed& u : fix.Used)
      if (u.Flagged && u.Report.Kind == TDfKind::Bearing) (u.Report.Station == "H0" ? bad : innocent) = true;
    f.bad += bad ? 1 : 0;
    f.innocent += innocent ? 1 : 0;
  }
  return f;
}

// Q 7 is "under 4 degrees", Q 6 "under 8", Q 5 "under 16". The aim: RMS miss
// within 1.15 times the bound (1.3 with three hunters), the 95% region holding
// the transmitter in 92-98% of hunts, the 50% region in 44-58%. A row short
// of it holds the level it reaches, so that it cannot slip: with three
// hunters (one spare degree of freedom) the 95% region is wide; with the true
// error near the top of its class (15 in "under 16", 7.5 in "under 8") the
// 50% region is small. A 50% figure over 200 hunts is good to 3.5 points.
TEST(DfFixSimulation, HuntsDrivenThroughTheDigits) {
  const char* env = std::getenv("TARVIK_DF_HUNTS");
  const int hunts = env != nullptr ? std::max(1, std::atoi(env)) : kDefaultHunts;
  // clang-format off
  const TRow rows[] = {
      {"3 hunters, 5 deg", 3, 6, 0, 0, 5, 0, 0, 1, 1.3, 92, 100, 35, 58},
      {"3 hunters, 10 deg", 3, 5, 0, 0, 10, 0, 0, 1, 1.3, 92, 100, 35, 58},
      {"3 hunters, 15 deg", 3, 5, 0, 0, 15, 0, 0, 1, 1.3, 88, 98, 25, 58},
      {"3 hunters, 7.5 deg", 3, 6, 0, 0, 7.5, 0, 0, 1, 1.3, 88, 98, 25, 58},
      {"5 hunters, 5 deg", 5, 6, 0, 0, 5, 0, 0, 1, 1.15, 92, 98, 44, 58},
      {"5 hunters, 10 deg", 5, 5, 0, 0, 10, 0, 0, 1, 1.15, 92, 98, 44, 58},
      {"5 hunters, 15 deg", 5, 5, 0, 0, 15, 0, 0, 1, 1.2, 88, 98, 30, 58},
      {"5 hunters, 7.5 deg", 5, 6, 0, 0, 7.5, 0, 0, 1, 1.2, 88, 98, 30, 58},
      {"8 hunters, 5 deg", 8, 6, 0, 0, 5, 0, 0, 1, 1.15, 92, 98, 44, 58},
      {"8 hunters, 10 deg", 8, 5, 0, 0, 10, 0, 0, 1, 1.15, 92, 98, 44, 58},
      {"8 hunters, 15 deg", 8, 5, 0, 0, 15, 0, 0, 1, 1.2, 88, 98, 30, 58},
      {"3 hunters, 5 deg, 4 omni", 3, 6, 4, 0, 5, 0, 0, 1, 1.3, 92, 100, 35, 58},
      {"3 hunters, 10 deg, 4 omni", 3, 5, 4, 0, 10, 0, 0, 1, 1.3, 92, 100, 35, 58},
      {"3 hunters, 15 deg, 4 omni", 3, 5, 4, 0, 15, 0, 0, 1, 1.3, 88, 98, 25, 58},
      {"5 hunters, 5 deg, 4 omni", 5, 6, 4, 0, 5, 0, 0, 1, 1.15, 92, 99, 40, 58},
      {"5 hunters, 10 deg, 4 omni", 5, 5, 4, 0, 10, 0, 0, 1, 1.15, 92, 98, 44, 58},
      {"5 hunters, 15 deg, 4 omni", 5, 5, 4, 0, 15, 0, 0, 1, 1.2, 88, 98, 30, 58},
      {"8 hunters, 5 deg, 4 omni", 8, 6, 4, 0, 5, 0, 0, 1, 1.15, 92, 98, 40, 58},
      {"8 hunters, 10 deg, 4 omni", 8, 5, 4, 0, 10, 0, 0, 1, 1.15, 92, 98, 44, 58},
      {"8 hunters, 15 deg, 4 omni", 8, 5, 4, 0, 15, 0, 0, 1, 1.2, 88, 98, 30, 58},
      // One wild bearing: the bad hunter named, no innocent. At 5 degrees
      // ("under 8") some geometries let the wild one agree with three others.
      {"1 of 5 bearings 40 deg off, 3 deg", 5, 7, 0, 0, 3, 40, 0, 1, 1.3, 90, 100, 0, 100, 90, 10},
      {"1 of 5 bearings 40 deg off, 5 deg", 5, 6, 0, 0, 5, 40, 0, 1, 2.0, 90, 100, 0, 100, 90, 10},
      {"each bearing sent six times", 3, 6, 0, 0, 7.5, 0, 0, 6, 1.3, 88, 98, 25, 58},  // as sent once
      {"1 bearing and 3 omni", 4, 5, 0, 1, 10, 0, 0, 1, 1e9, 0, 100, 0, 100},
      {"bearings rotated 10 deg", 8, 6, 0, 0, 5, 0, 10, 1, 1e9, 0, 100, 0, 100, 0, 100, 90, 100},
  };
  // clang-format on
  unsigned seed = 1;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TFigures f = Hunt(row, hunts, seed++);
    const double rms = std::sqrt(f.squares / std::max(f.fixes, 1));
    std::sort(f.misses.begin(), f.misses.end());
    const auto percent = [&](int n) { return 100.0 * n / std::max(f.fixes, 1); };
    std::printf(
        "%-34s fixes %3d/%d RMS/bound %.3f 95%% %5.1f 50%% %5.1f bad %5.1f innocent %5.1f rotated %5.1f "
        "median miss %.2f mi\n",
        row.name, f.fixes, hunts, rms / f.bound, percent(f.in95), percent(f.in50), percent(f.bad), percent(f.innocent),
        percent(f.rotated), f.misses.empty() ? 0.0 : f.misses[f.misses.size() / 2]);
    EXPECT_GE(f.fixes, row.beams == 1 ? hunts * 9 / 10 : hunts);  // one bearing needs two omni reports heard
    if (hunts < kFiguresHunts) continue;
    if (row.beams != 1) {
      EXPECT_LE(rms / f.bound, row.maxRatio);
    }
    const auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    EXPECT_TRUE(in(percent(f.in95), row.min95, row.max95) && in(percent(f.in50), row.min50, row.max50));
    EXPECT_TRUE(in(percent(f.bad), row.minBad, 100) && in(percent(f.innocent), 0, row.maxInnocent));
    EXPECT_TRUE(in(percent(f.rotated), row.minRotated, row.maxRotated));
  }
}

}  // namespace
