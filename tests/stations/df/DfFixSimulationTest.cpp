// SPDX-License-Identifier: GPL-3.0-or-later
// Simulated hunts, driven through what hunters actually send: each report is
// an APRS line (a position, the bearing rounded to a degree with its quality
// digit Q, or a DFS strength digit) read back by the decoder. A hunter's true
// bearing error lies inside the class of the digit it sends, near its top
// too, so the fix must find the spread from the evidence. The seeds are
// fixed; TARVIK_DF_HUNTS sets the hunts per case.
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_DF_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TARVIK_DF_SANITIZED)
// The sanitizers' debug build is some twenty times slower: a few hunts per
// case check memory and that every hunt has a fix, too few for the figures.
constexpr int kDefaultHunts = 5;
#else
constexpr int kDefaultHunts = 200;
#endif

std::string Coordinates(double lat, double lon) {
  char buf[40];
  const double alat = std::abs(lat), alon = std::abs(lon);
  std::snprintf(buf, sizeof buf, "%02d%05.2f%c/%03d%05.2f%c\\", static_cast<int>(alat), 60 * (alat - std::floor(alat)),
                lat < 0 ? 'S' : 'N', static_cast<int>(alon), 60 * (alon - std::floor(alon)), lon < 0 ? 'W' : 'E');
  return buf;
}

TDfReport Decode(const std::string& line) {
  const auto packet = aprs::ParsePacket(line);
  const TDfDecoded d = DecodeDfReport(*packet);
  EXPECT_TRUE(d.Found && d.Reason.empty()) << line << ": " << d.Reason;
  return d.Report;
}

// A beam report as sent: bearing `deg` from (lat, lon), range 2^6 miles, quality `q`.
TDfReport Beam(const std::string& name, TLonLat at, double deg, int q) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "000/000/%03ld/86%d", std::lround(std::fmod(deg + 720.0, 360.0)) % 360, q);
  return Decode(name + ">APRS:!" + Coordinates(at.Lat, at.Lon) + buf);
}

// An omni report as sent: DFS with strength digit `s`, 40 ft, 3 dB, omni.
TDfReport Dfs(const std::string& name, TLonLat at, int s) {
  return Decode(name + ">APRS:!" + Coordinates(at.Lat, at.Lon) + "DFS" + std::to_string(s) + "230");
}

struct TCase {
  const char* name;
  int hunters;
  double sigmaDeg;  // the true bearing error
  int quality;      // the digit sent
  int omni = 0;
  double badDeg = 0;     // the first hunter's bearing this far off
  int repeats = 1;       // each bearing sent this many times from the same place
  double rotateDeg = 0;  // every bearing turned by this much
  int onlyBearings = 0;  // 0: every hunter; else the hunters holding a beam (the others omni)
};

struct TFigures {
  int fixes = 0, covered95 = 0, covered50 = 0, badFlagged = 0, innocentFlagged = 0, rotated = 0, unclear = 0;
  double squares = 0, bound = 0;
  std::vector<double> misses;
};

// The Cramer-Rao bound's radius for the good bearings: J = sum u u^T / (sigma d)^2.
double BoundRadius(const std::vector<TLonLat>& at, double sigmaDeg, std::size_t from, std::size_t to) {
  double j11 = 0, j12 = 0, j22 = 0;
  for (std::size_t k = from; k < to; ++k) {
    const double a = InitialBearing(kLat, kLon, at[k].Lat, at[k].Lon) * kRadiansPerDegree;
    const double d = GreatCircleMiles(kLat, kLon, at[k].Lat, at[k].Lon);
    const double ux = std::cos(a), uy = -std::sin(a), w = 1.0 / std::pow(sigmaDeg * kRadiansPerDegree * d, 2);
    j11 += w * ux * ux;
    j12 += w * ux * uy;
    j22 += w * uy * uy;
  }
  return std::sqrt((j11 + j22) / (j11 * j22 - j12 * j12));
}

TFigures Hunt(const TCase& c, int hunts, unsigned seed) {
  std::mt19937 place(seed), random(seed * 7919U + 1U);
  std::uniform_real_distribution<double> jitter(-15.0, 15.0), range(5.0, 15.0), omniRange(2.0, 10.0);
  std::normal_distribution<double> unit(0.0, 1.0);
  std::vector<TLonLat> at;
  at.reserve(static_cast<std::size_t>(c.hunters));
  for (int k = 0; k < c.hunters; ++k)
    at.push_back(Destination(kLat, kLon, 360.0 * k / c.hunters + jitter(place), range(place)));
  std::vector<TLonLat> omniAt;
  omniAt.reserve(static_cast<std::size_t>(c.omni) + static_cast<std::size_t>(c.hunters));
  for (int k = 0; k < c.omni; ++k)
    omniAt.push_back(Destination(kLat, kLon, 360.0 * (k + 0.5) / c.omni + jitter(place), omniRange(place)));
  const int beams = c.onlyBearings > 0 ? c.onlyBearings : c.hunters;
  TFigures f;
  f.bound = BoundRadius(at, c.sigmaDeg, c.badDeg != 0 ? 1 : 0, static_cast<std::size_t>(beams));
  // The DFS circles' ranges by digit, read back from the decoder.
  std::vector<double> dfsRange(10);
  for (int s = 1; s <= 9; ++s) dfsRange[static_cast<std::size_t>(s)] = Dfs("R", {kLon, kLat}, s).RangeMiles;
  std::uniform_real_distribution<double> power(-0.5, 0.5);
  for (int h = 0; h < hunts; ++h) {
    std::vector<TDfReport> reports;
    for (int k = 0; k < c.hunters; ++k) {
      const std::string name = "H" + std::to_string(k);
      if (k >= beams) {  // an omni hunter instead
        omniAt.push_back(at[static_cast<std::size_t>(k)]);
        continue;
      }
      const TLonLat& p = at[static_cast<std::size_t>(k)];
      const double truth = InitialBearing(p.Lat, p.Lon, kLat, kLon);
      const double sent = truth + c.sigmaDeg * unit(random) + (k == 0 ? c.badDeg : 0.0) + c.rotateDeg;
      for (int r = 0; r < c.repeats; ++r) reports.push_back(Beam(name, p, sent, c.quality));
    }
    // Strength: the log distance, offset by the transmitter's unknown power
    // and shadowed by 4 dB or so, read as the digit whose circle is nearest.
    const double offset = power(random);
    for (std::size_t k = 0; k < omniAt.size(); ++k) {
      const double reading =
          std::log(GreatCircleMiles(kLat, kLon, omniAt[k].Lat, omniAt[k].Lon) / 3.0) + offset + 0.35 * unit(random);
      int best = 1;
      for (int s = 1; s <= 9; ++s)
        if (std::abs(std::log(dfsRange[static_cast<std::size_t>(s)]) - reading) <
            std::abs(std::log(dfsRange[static_cast<std::size_t>(best)]) - reading))
          best = s;
      if (reading > std::log(dfsRange[1]) + 0.7) best = 0;
      reports.push_back(Dfs("O" + std::to_string(k), omniAt[k], best));
    }
    omniAt.resize(static_cast<std::size_t>(c.omni));
    const TDfFix fix = ComputeDfFix(reports, "146.565");
    if (!fix.HasFix) continue;
    ++f.fixes;
    const double miss = GreatCircleMiles(fix.Lat, fix.Lon, kLat, kLon);
    f.misses.push_back(miss);
    f.squares += miss * miss;
    f.covered95 += fix.InRegion(kLat, kLon, 95) ? 1 : 0;
    f.covered50 += fix.InRegion(kLat, kLon, 50) ? 1 : 0;
    f.rotated += fix.Rotated ? 1 : 0;
    f.unclear += fix.WhichBearingUnclear ? 1 : 0;
    bool bad = false, innocent = false;
    for (const TDfUsed& u : fix.Used)
      if (u.Flagged && u.Report.Kind == TDfKind::Bearing) (u.Report.Station == "H0" ? bad : innocent) = true;
    f.badFlagged += bad ? 1 : 0;
    f.innocentFlagged += innocent ? 1 : 0;
  }
  return f;
}

constexpr int kFiguresHunts = 100;  // fewer hunts than this are too few to hold the figures to

struct TExpect {
  double maxRatio;      // RMS miss over the bound
  double min95, max95;  // percent of hunts whose 95% region holds the transmitter
  double min50, max50;  // and 50%
  int minBad = 0, maxInnocent = 100, minRotated = 0, maxRotated = 100;  // percent
};

TEST(DfFixSimulation, HuntsDrivenThroughTheDigits) {
  const char* env = std::getenv("TARVIK_DF_HUNTS");
  const int hunts = env != nullptr ? std::max(1, std::atoi(env)) : kDefaultHunts;
  // Q 7 is "under 4 degrees", Q 6 "under 8", Q 5 "under 16". The aim for
  // every case: RMS miss within 1.15 times the bound (1.3 with three
  // hunters), the 95% region holding the transmitter in 92-98% of hunts, the
  // 50% region in 44-58%. Where the fix falls short of it today the row says
  // so and holds the level it reaches, so that it cannot slip further:
  // - `top`: the true error near the top of its class (15 in "under 16",
  //   7.5 in "under 8"), where few bearings cannot tell it from the bottom;
  // - `wide3`: three hunters, whose single spare degree of freedom leaves
  //   the 95% region wide.
  // A 50% figure over 200 hunts has a sampling error of 3.5 points, which
  // `near` allows below the aim.
  const TExpect aim{1.15, 92, 98, 44, 58, 0, 100, 0, 5}, near{1.15, 92, 98, 40, 58, 0, 100, 0, 5};
  const TExpect wide3{1.3, 92, 99.5, 40, 58, 0, 100, 0, 5}, top3{1.3, 92, 98, 25, 58, 0, 100, 0, 5};
  const TExpect top{1.2, 88, 98, 30, 58, 0, 100, 0, 5};
  const struct {
    TCase c;
    TExpect e;
  } rows[] = {
      {{"3 hunters, 5 deg", 3, 5.0, 6}, wide3},
      {{"3 hunters, 10 deg", 3, 10.0, 5}, wide3},
      {{"3 hunters, 15 deg", 3, 15.0, 5}, top3},
      {{"3 hunters, 7.5 deg", 3, 7.5, 6}, top3},
      {{"5 hunters, 5 deg", 5, 5.0, 6}, aim},
      {{"5 hunters, 10 deg", 5, 10.0, 5}, aim},
      {{"5 hunters, 15 deg", 5, 15.0, 5}, top},
      {{"5 hunters, 7.5 deg", 5, 7.5, 6}, top},
      {{"8 hunters, 5 deg", 8, 5.0, 6}, aim},
      {{"8 hunters, 10 deg", 8, 10.0, 5}, aim},
      {{"8 hunters, 15 deg", 8, 15.0, 5}, top},
      {{"3 hunters, 5 deg, 4 omni", 3, 5.0, 6, 4}, wide3},
      {{"3 hunters, 10 deg, 4 omni", 3, 10.0, 5, 4}, wide3},
      {{"3 hunters, 15 deg, 4 omni", 3, 15.0, 5, 4}, top3},
      {{"5 hunters, 5 deg, 4 omni", 5, 5.0, 6, 4}, near},
      {{"5 hunters, 10 deg, 4 omni", 5, 10.0, 5, 4}, aim},
      {{"5 hunters, 15 deg, 4 omni", 5, 15.0, 5, 4}, top},
      {{"8 hunters, 5 deg, 4 omni", 8, 5.0, 6, 4}, aim},
      {{"8 hunters, 10 deg, 4 omni", 8, 10.0, 5, 4}, aim},
      {{"8 hunters, 15 deg, 4 omni", 8, 15.0, 5, 4}, top},
      // One wild bearing: the fix as good as the four others', the wild one
      // named in 90% of hunts and an innocent in at most 10%. At 5 degrees
      // ("under 8") some geometries let the wild one agree with three others.
      {{"1 of 5 bearings 40 deg off, 3 deg", 5, 3.0, 7, 0, 40.0}, {1.3, 90, 100, 0, 100, 90, 10, 0, 100}},
      {{"1 of 5 bearings 40 deg off, 5 deg", 5, 5.0, 6, 0, 40.0}, {2.0, 90, 100, 0, 100, 90, 10, 0, 100}},
      // Sent six times, a bearing still counts once: as three hunters at 7.5.
      {{"each bearing sent six times", 3, 7.5, 6, 0, 0, 6}, top3},
      {{"1 bearing and 3 omni", 4, 10.0, 5, 0, 0, 1, 0, 1}, {1e9, 0, 100, 0, 100}},
      {{"bearings rotated 10 deg", 8, 5.0, 6, 0, 0, 1, 10.0}, {1e9, 0, 100, 0, 100, 0, 100, 90, 100}},
  };
  unsigned seed = 1;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.c.name);
    TFigures f = Hunt(row.c, hunts, seed++);
    const double rms = std::sqrt(f.squares / std::max(f.fixes, 1));
    std::sort(f.misses.begin(), f.misses.end());
    const auto percent = [&](int n) { return 100.0 * n / std::max(f.fixes, 1); };
    std::printf(
        "%-30s fixes %3d/%d  RMS/bound %.3f  95%% %5.1f  50%% %5.1f  bad %5.1f  innocent %5.1f  rotated %5.1f"
        "  unclear %5.1f  median miss %.3f mi  bound %.3f  worst %.2f %.2f\n",
        row.c.name, f.fixes, hunts, rms / f.bound, percent(f.covered95), percent(f.covered50), percent(f.badFlagged),
        percent(f.innocentFlagged), percent(f.rotated), percent(f.unclear),
        f.misses.empty() ? 0.0 : f.misses[f.misses.size() / 2], f.bound, f.misses.back(),
        f.misses[f.misses.size() - 2]);
    EXPECT_EQ(f.fixes, hunts);
    if (hunts < kFiguresHunts) continue;
    if (row.c.onlyBearings != 1) {
      EXPECT_LE(rms / f.bound, row.e.maxRatio);
    }
    EXPECT_GE(percent(f.covered95), row.e.min95);
    EXPECT_LE(percent(f.covered95), row.e.max95);
    EXPECT_GE(percent(f.covered50), row.e.min50);
    EXPECT_LE(percent(f.covered50), row.e.max50);
    EXPECT_GE(percent(f.badFlagged), row.e.minBad);
    EXPECT_LE(percent(f.innocentFlagged), row.e.maxInnocent);
    EXPECT_GE(percent(f.rotated), row.e.minRotated);
    EXPECT_LE(percent(f.rotated), row.e.maxRotated);
  }
}

}  // namespace
