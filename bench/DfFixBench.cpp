// SPDX-License-Identifier: GPL-3.0-or-later
// The DF fix after a new report: one more report into a group of 200, 1,000
// or 5,000 (20, 100 or 500 hunters with trails of ten), the window read and
// the fix computed afresh, as the program does when a report arrives.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>

#include "geo/Geodesy.h"
#include "stations/df/DfFix.h"
#include "stations/df/DfStore.h"

namespace {

constexpr double kLat = 45.0, kLon = -93.0;
constexpr aprs::TDateTime kNow = 46363.5;
constexpr double kMinute = 1.0 / 1440.0;
constexpr int kTrail = 10;

tarvik::TDfDecoded Report(int hunter, int hunters, int step, std::mt19937& random) {
  std::normal_distribution<double> noise(0.0, 5.0);
  const tarvik::TLonLat at =
      tarvik::Destination(kLat, kLon, 360.0 * hunter / hunters + 3.0 * step, 5.0 + 0.4 * step + 0.2 * hunter);
  tarvik::TDfDecoded d;
  d.Found = true;
  tarvik::TDfReport& r = d.Report;
  r.Station = "TV" + std::to_string(hunter);
  r.Frequency = "146.565";
  r.Lat = at.Lat;
  r.Lon = at.Lon;
  r.Time = kNow - (kTrail - step) * kMinute;
  r.Bearing = static_cast<int>(
      std::lround(std::fmod(tarvik::InitialBearing(at.Lat, at.Lon, kLat, kLon) + noise(random) + 720, 360)));
  r.Quality = 6;
  r.SigmaDeg = tarvik::BearingSigmaDeg(r.Quality);
  r.RangeDigit = 6;
  r.RangeMiles = 64;
  r.Hits = 8;
  return d;
}

void BM_DfFixAfterNewReport(benchmark::State& state) {
  const auto hunters = static_cast<int>(state.range(0)) / kTrail;
  std::mt19937 random(7);
  tarvik::TDfStore store;
  for (int step = 0; step < kTrail; ++step)
    for (int h = 0; h < hunters; ++h) store.Add(Report(h, hunters, step, random));
  int next = 0;
  for (auto _ : state) {
    // The newest report replaces the oldest in the window, so the group stays at 200.
    tarvik::TDfDecoded d = Report(next % hunters, hunters, kTrail, random);
    d.Report.Time = kNow;
    store.Add(d);
    const auto reports = store.InWindow("146.565", kNow);
    std::vector<tarvik::TDfReport> last(reports.end() - static_cast<std::ptrdiff_t>(hunters) * kTrail, reports.end());
    const tarvik::TDfFix fix = tarvik::ComputeDfFix(last, "146.565");
    benchmark::DoNotOptimize(fix.Lat);
    if (!fix.HasFix) state.SkipWithError("no fix");
    ++next;
  }
  state.counters["reports"] = hunters * kTrail;
}
BENCHMARK(BM_DfFixAfterNewReport)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
