// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears whom over 30 days, read from a stored history: the Coverage
// page's question when its window is the month.
//
// BM_CoverageRegion: a generated region of 30 stations and 10 receivers (six
// digipeaters, three IGates and the own station), about a million packets
// over 30 days, made once per run into a SQLite history in a temporary
// folder, stored as the program stores them. Each packet of a station goes
// straight to the IGates and the own port, or through one or two digipeaters
// that name themselves; every IGate that hears it gates its copy.
//
// BM_CoverageBigStore: the same over a store made elsewhere, such as the ten
// million packets of `bench/history-bench --keep DIR` (DIR/big.sqlite), named
// by TARVIK_BIG_HISTORY; without it the benchmark is not registered.
//
// Each has a ...ReadOnly twin that only reads the packets from the store.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "history/HistoryCoverage.h"
#include "history/HistoryRecord.h"
#include "history/HistoryStore.h"

namespace {

using namespace tarvik;

constexpr int kStations = 30;
constexpr int kDigis = 6;
constexpr int kGates = 3;
constexpr std::int64_t kPackets = 1000000;  // packets stored, copies included
constexpr std::int64_t kSpan = std::int64_t{30} * 86400;
constexpr std::int64_t kEnd = 1796342400;  // 2026-12-04T00:00:00Z
constexpr std::size_t kBatch = 20000;
constexpr std::string_view kMyCall = "TV9HOM";
constexpr double kCentreLat = 49.0;
constexpr double kCentreLon = -72.0;

// A folder of its own under the temporary folder, gone with the process.
class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-coverage-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    m_path = pattern;
  }
  ~TTempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// "4903.50N/07201.75W" of a position.
std::string AprsPosition(double lat, double lon) {
  const auto hundredths = [](double degrees) { return static_cast<int>(std::lround(std::abs(degrees) * 6000.0)); };
  const int la = hundredths(lat);
  const int lo = hundredths(lon);
  char text[64];
  std::snprintf(text, sizeof text, "%02d%02d.%02d%c/%03d%02d.%02d%c", la / 6000, la / 100 % 60, la % 100,
                lat < 0 ? 'S' : 'N', lo / 6000, lo / 100 % 60, lo % 100, lon < 0 ? 'W' : 'E');
  return text;
}

struct TPlace {
  std::string Call;
  double Lat = 0.0;
  double Lon = 0.0;
};

// The region's history, made on first use.
class TRegion {
 public:
  TRegion() {
    std::mt19937 random(38);
    std::uniform_real_distribution<double> spread(-0.5, 0.5);
    const auto place = [&](const std::string& call) {
      return TPlace{call, kCentreLat + spread(random), kCentreLon + spread(random)};
    };
    for (int i = 0; i < kStations; ++i) m_stations.push_back(place("TV1S" + std::to_string(10 + i)));
    for (int i = 0; i < kDigis; ++i) m_digis.push_back(place("TV2DG" + std::to_string(i)));
    for (int i = 0; i < kGates; ++i) m_gates.push_back(place("TV3IG" + std::to_string(i)));
    Make(random);
  }

  std::string Path() const { return m_folder.File("region.sqlite"); }
  std::int64_t Stored() const { return m_stored; }

 private:
  TTempFolder m_folder;
  std::vector<TPlace> m_stations, m_digis, m_gates;
  std::int64_t m_stored = 0;

  void Make(std::mt19937& random) {
    const THistoryOpened opened = OpenHistory(Path());
    std::vector<THistoryRecord> batch;
    batch.reserve(kBatch);
    std::uniform_int_distribution<int> station(0, kStations - 1), digi(0, kDigis - 1), hops(0, 2), coin(0, 3);
    std::normal_distribution<double> wander(0.0, 0.01);
    std::int64_t sent = 0;
    // A packet is stored 1/4 + 3/2 times on average; the times spread the packets over the span.
    const std::int64_t packets = kPackets * 4 / 7;
    while (m_stored < kPackets) {
      const TPlace& s = m_stations[static_cast<std::size_t>(station(random))];
      const std::int64_t time = kEnd - kSpan + (sent * kSpan / packets);
      const std::string info =
          ":!" + AprsPosition(s.Lat + wander(random), s.Lon + wander(random)) + ">" + std::to_string(sent);
      std::string path = "APRS";
      const int used = hops(random);
      if (used >= 1) path += "," + m_digis[static_cast<std::size_t>(digi(random))].Call + "*,WIDE1*";
      if (used == 2) path += "," + m_digis[static_cast<std::size_t>(digi(random))].Call + "*,WIDE2*";
      if (used == 0) path += ",WIDE1-1,WIDE2-1";
      // The own station hears a quarter of them; each IGate gates its copy at random.
      const auto line = [&](std::string_view gate) {
        std::string text = s.Call;
        text += '>';
        text += path;
        if (!gate.empty()) (text += ",qAR,") += gate;
        text += info;
        return text;
      };
      if (coin(random) == 0) batch.push_back(RecordOfLine(line({}), time, THistoryVia::Radio, kMyCall));
      for (const TPlace& gate : m_gates)
        if (coin(random) < 2) batch.push_back(RecordOfLine(line(gate.Call), time, THistoryVia::Internet, kMyCall));
      if (batch.size() >= kBatch) Flush(*opened.Store, batch);
      ++sent;
    }
    Flush(*opened.Store, batch);
  }

  void Flush(THistoryStore& store, std::vector<THistoryRecord>& batch) {
    store.Write(batch);
    m_stored += static_cast<std::int64_t>(batch.size());
    batch.clear();
  }
};

// A store to read: where, the windows' end, and its packets.
struct TStoreFacts {
  std::string Path;
  std::int64_t Now = 0;
  std::int64_t Packets = 0;
};

// Times the 30-day network of `store`; or, with `readOnly`, only the
// reading of its packets: the floor the network stands on.
void TimeNetwork(benchmark::State& state, const TStoreFacts& store, bool readOnly) {
  const THistoryOpened opened = OpenHistory(store.Path);
  std::size_t edges = 0;
  std::size_t reaches = 0;
  for (auto _ : state) {
    if (readOnly) {
      THistoryQuery query;
      query.From = store.Now - kSpan;
      query.Until = store.Now + 1;
      std::int64_t read = 0;
      opened.Store->Read(query, [&read](const THistoryRecord& record) {
        benchmark::DoNotOptimize(record.Line.data());
        ++read;
        return true;
      });
      benchmark::DoNotOptimize(read);
      continue;
    }
    const TNetworkResult network = NetworkOfHistory(*opened.Store, store.Now, kMyCall);
    edges = network.Edges.size();
    reaches = network.Reaches.size();
    benchmark::DoNotOptimize(network);
  }
  state.counters["packets"] = static_cast<double>(store.Packets);
  state.counters["packets_per_second"] =
      benchmark::Counter(static_cast<double>(store.Packets), benchmark::Counter::kIsIterationInvariantRate);
  if (readOnly) return;
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["receiver_windows"] = static_cast<double>(reaches);
}

const TStoreFacts& Region() {
  static const TRegion region;
  static const TStoreFacts facts{region.Path(), kEnd, region.Stored()};
  return facts;
}

void BM_CoverageRegion(benchmark::State& state) { TimeNetwork(state, Region(), false); }
BENCHMARK(BM_CoverageRegion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_CoverageRegionReadOnly(benchmark::State& state) { TimeNetwork(state, Region(), true); }
BENCHMARK(BM_CoverageRegionReadOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The big store's end and size, from its statistics (read once: they take a while).
const TStoreFacts& BigStore(const std::string& path) {
  static const TStoreFacts facts = [&path] {
    const THistoryOpened opened = OpenHistory(path);
    const THistoryStats stats = opened.Store->Stats();
    return TStoreFacts{path, stats.Last, stats.Packets};
  }();
  return facts;
}

const bool kBigRegistered = [] {
  const char* path = std::getenv("TARVIK_BIG_HISTORY");
  if (path == nullptr || *path == '\0') return false;
  const std::string big(path);
  benchmark::RegisterBenchmark("BM_CoverageBigStore",
                               [big](benchmark::State& state) { TimeNetwork(state, BigStore(big), false); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_CoverageBigStoreReadOnly",
                               [big](benchmark::State& state) { TimeNetwork(state, BigStore(big), true); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2)
      ->UseRealTime();
  return true;
}();

}  // namespace
