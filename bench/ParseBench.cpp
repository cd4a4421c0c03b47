// SPDX-License-Identifier: GPL-3.0-or-later
// Lines per second of ParsePacket (items_per_second) over the demo feed and
// over a generated mix of every data type, with the heap allocations per line:
// the whole packet record, new for every line, and the lean parse of a reader
// that reuses one record, reads the clock once per pass and derives the path
// strings only when it needs them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "bench/AllocationCount.h"
#include "bench/PacketMix.h"

namespace {

using tarvik::bench::GenerateMix;
using tarvik::bench::MixOptions;

void ParseAll(benchmark::State& state, const std::vector<std::string>& lines) {
  if (lines.empty()) {
    state.SkipWithError("no input lines");
    return;
  }
  std::size_t packets = 0;
  const std::uint64_t allocationsBefore = tarvik::bench::AllocationCount();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      auto packet = aprs::ParsePacket(line);
      packets += packet ? 1 : 0;
      benchmark::DoNotOptimize(packet);
    }
  }
  const std::uint64_t allocations = tarvik::bench::AllocationCount() - allocationsBefore;
  const auto parsed = static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(lines.size());
  state.SetItemsProcessed(parsed);
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(parsed);
  state.counters["packets_per_pass"] =
      static_cast<double>(packets) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}

void ParseAllReused(benchmark::State& state, const std::vector<std::string>& lines) {
  std::size_t packets = 0;
  aprs::TAprsPacket packet;
  const std::uint64_t allocationsBefore = tarvik::bench::AllocationCount();
  for (auto _ : state) {
    aprs::TParseOptions options;
    options.Received = aprs::NowUtc();
    options.PathStrings = false;
    for (const std::string& line : lines) {
      packets += aprs::ParsePacketInto(line, packet, options) ? 1 : 0;
      benchmark::DoNotOptimize(packet);
    }
  }
  const std::uint64_t allocations = tarvik::bench::AllocationCount() - allocationsBefore;
  const auto parsed = static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(lines.size());
  state.SetItemsProcessed(parsed);
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(parsed);
  state.counters["packets_per_pass"] =
      static_cast<double>(packets) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}

void BM_ParseDemoFeed(benchmark::State& state) {
  static const std::vector<std::string> lines = tarvik::bench::ReadFeed(TARVIK_SOURCE_DIR "/data/demo-feed.txt");
  ParseAll(state, lines);
}
BENCHMARK(BM_ParseDemoFeed);

// 100,000 lines, 10 percent weather.
void BM_ParseMix(benchmark::State& state) {
  static const std::vector<std::string> lines = GenerateMix(MixOptions{});
  ParseAll(state, lines);
}
BENCHMARK(BM_ParseMix)->Unit(benchmark::kMillisecond);

void BM_ParseMixLean(benchmark::State& state) {
  static const std::vector<std::string> lines = GenerateMix(MixOptions{});
  ParseAllReused(state, lines);
}
BENCHMARK(BM_ParseMixLean)->Unit(benchmark::kMillisecond);

// The same mix without weather, to see what the weather patterns cost.
void BM_ParseMixNoWeather(benchmark::State& state) {
  MixOptions options;
  options.WeatherPercent = 0;
  static const std::vector<std::string> lines = GenerateMix(options);
  ParseAll(state, lines);
}
BENCHMARK(BM_ParseMixNoWeather)->Unit(benchmark::kMillisecond);

}  // namespace
