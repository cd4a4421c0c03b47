// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host map's records: what one heard line costs them (the
// station's place in the grid, its track and its count of packets heard) over
// a replay of 20,000 and of 200,000 generated lines, as fast as a file replay
// brings them, from new callsigns and from a population heard again. Lines are parsed beforehand: only the records are
// timed. The cost per line should not grow with the run: compare the two sizes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "aprs/APRSParser.h"
#include "bench/PacketMix.h"
#include "standin/map/MapStations.h"

namespace {

struct THearing {
  std::size_t Index = 0;
  char SymbolTable = 0;
  char SymbolCode = 0;
  bool HasPosition = false;
  double Latitude = 0;
  double Longitude = 0;
};

// The mix as the host's list learns it: each name at the index it was first heard at.
std::vector<THearing> Hearings(std::size_t lines, std::size_t population, std::size_t& stations) {
  tarvik::bench::MixOptions options;
  options.Lines = lines;
  options.Stations = population;
  std::unordered_map<std::string, std::size_t> indexOf;
  std::vector<THearing> hearings;
  hearings.reserve(lines);
  for (const std::string& line : tarvik::bench::GenerateMix(options)) {
    const auto packet = aprs::ParsePacket(line);
    if (!packet || !packet->IsValid) continue;
    const auto [at, added] = indexOf.try_emplace(packet->StationName(), indexOf.size());
    hearings.push_back({at->second, packet->SymbolTable, packet->SymbolCode, packet->Position.Valid,
                        packet->Position.Latitude.Value, packet->Position.Longitude.Value});
  }
  stations = indexOf.size();
  return hearings;
}

void BM_MapRecords(benchmark::State& state) {
  std::size_t stations = 0;
  const std::vector<THearing> hearings =
      Hearings(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)), stations);
  constexpr double kSecondsPerLine = 1e-4;  // a replay at 10,000 lines a second: the whole run inside the hour
  for (auto _ : state) {
    state.PauseTiming();
    auto records = std::make_unique<standin::TMapStations>();
    state.ResumeTiming();
    double now = 0;
    for (const THearing& h : hearings) {
      records->Update(h.Index, h.SymbolTable, h.SymbolCode, h.HasPosition, h.Latitude, h.Longitude, now);
      now += kSecondsPerLine;
    }
    benchmark::DoNotOptimize(records->Placed());
    state.PauseTiming();
    records.reset();
    state.ResumeTiming();
  }
  state.counters["stations"] = static_cast<double>(stations);
  state.counters["ns_per_line"] =
      benchmark::Counter(static_cast<double>(hearings.size()) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Every line from a new callsign; then 5,000 stations heard again and again, a few far more often.
BENCHMARK(BM_MapRecords)
    ->ArgNames({"lines", "stations"})
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({20000, 5000})
    ->Args({200000, 5000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
