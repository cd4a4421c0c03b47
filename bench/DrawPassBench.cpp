// SPDX-License-Identifier: GPL-3.0-or-later
// The draw pass over 10,000 stations in view against a host map that does
// nothing: what the pass itself costs (bounds, class choice, geometry), and
// the pass over the cache that keeps its circles for export, with stations
// kept whole or as compact records parsed again for each circle's report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "stations/CircleCollector.h"
#include "stations/circles/DrawPass.h"

namespace {

class TNullMap : public host::_clsOxbMap {
 public:
  float GetMapLeft() override { return -100.0F * 60; }
  float GetMapTop() override { return 50.0F * 60; }
  float GetMapWidth() override { return 20.0F * 60; }
  float GetMapHeight() override { return -10.0F * 60; }
  void SetPenWidth(std::int16_t&) override {}
  void SetFillMode(std::int16_t&) override {}
  void SetFillColor(std::int32_t&) override {}
  void DrawCircle(float& x, float&, float&, std::int32_t&, float&, double&, float&) override {
    benchmark::DoNotOptimize(x);
  }
};

class TNullMapSource : public tarvik::TMapSource {
 public:
  std::shared_ptr<host::_clsOxbMap> GetMap() override { return m_map; }

 private:
  std::shared_ptr<host::_clsOxbMap> m_map = std::make_shared<TNullMap>();
};

// Every class, headings all round, ranges large enough to pass the size check.
std::vector<aprs::TAprsPacket> StationsInView(int count) {
  std::vector<aprs::TAprsPacket> stations(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& p = stations[static_cast<std::size_t>(i)];
    p.Position.Latitude.Value = 40.5 + (i % 97) * 0.09;
    p.Position.Longitude.Value = -99.5 + (i % 199) * 0.09;
    p.Capabilities.HasCapabilities = true;
    p.Capabilities.Range = 8.0F + static_cast<float>(i % 23);
    p.Capabilities.Antenna.Heading = (i % 9) * 45;
    p.Capabilities.PhgString = i % 6 == 1 ? "" : "PHG5132";
    p.Capabilities.PhgNonStandard = i % 6 == 0;
    p.Position.Mobile = i % 6 == 2;
    p.SymbolCode = i % 6 == 3 ? '#' : i % 6 == 4 ? '&' : '>';
  }
  return stations;
}

void BM_DrawPass(benchmark::State& state) {
  const auto stations = StationsInView(static_cast<int>(state.range(0)));
  TNullMapSource host;
  const tarvik::TCircleChoice choice;
  for (auto _ : state) {
    tarvik::PlotCircles(
        host, static_cast<int>(stations.size()), [&](int i) { return &stations[static_cast<std::size_t>(i)]; }, choice,
        false);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawPass)->Arg(10000)->Unit(benchmark::kMillisecond);

// Argument 0: every station kept whole (Update); 1: as parsed records (UpdateParsed).
void BM_DrawPassKept(benchmark::State& state) {
  constexpr int kStations = 10000;
  aprs::TPacketCache cache;
  for (int i = 0; i < kStations; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "KB%05d>APRS,WIDE2-1:!%02d%02d.%02dN/0%02d%02d.%02dW#PHG%d960 digipeater", i,
                  41 + i % 8, i % 60, i % 100, 81 + i % 18, i % 60, i % 100, 4 + i % 6);
    auto packet = aprs::ParsePacket(line);
    if (!packet) std::abort();
    if (state.range(0) == 0)
      cache.Update(std::move(packet));
    else
      cache.UpdateParsed(*packet);
  }
  TNullMapSource host;
  const tarvik::TCircleChoice choice;
  std::vector<tarvik::TExportCircle> drawn;
  for (auto _ : state) {
    tarvik::PlotCirclesKept(host, cache, choice, true, drawn);
    benchmark::DoNotOptimize(drawn.data());
  }
  state.counters["circles"] = static_cast<double>(drawn.size());
  state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_DrawPassKept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
