// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own parse path over the generated mix, lines per CPU second
// (items_per_second) with the heap allocations per line, each beside the way
// it went before (the "Before" benchmarks, kept as the baseline):
//  - Intake: the main window's side, from the host's wide monitor text (one
//    copy of it, as GetPacket hands it over) to a parsed packet: a reused
//    record, the clock read once per pass, path strings only for the packets
//    whose readers need them. Before: narrowed, cleaned and parsed into a new
//    packet, every line.
//  - HostLine: the stand-in host's side, from the feed's line to the monitor
//    text: the parse its station list learns from, into a record it reuses,
//    and the text widened into the last one's buffer. Before: a new packet
//    and new strings for every line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "bench/AllocationCount.h"
#include "bench/PacketMix.h"
#include "host/Oxbel32_TLB.h"
#include "standin/MonitorText.h"
#include "stations/Intake.h"

namespace {

const std::vector<std::string>& MixLines() {
  static const std::vector<std::string> lines = tarvik::bench::GenerateMix(tarvik::bench::MixOptions{});
  return lines;
}

// The mix as the host hands it over: a radio frame's monitor text.
const std::vector<host::WideString>& HostTexts() {
  static const std::vector<host::WideString> texts = [] {
    std::vector<host::WideString> out;
    for (const std::string& line : MixLines())
      if (const auto split = standin::SplitTnc2(line))
        out.push_back(host::WidenText(standin::FormatMonitorText(*split, {12, 34, 56}, 1)));
    return out;
  }();
  return texts;
}

// The copy of its text that GetPacket hands over, by value.
host::WideString Handed(const host::WideString& text) { return text; }

template <typename Body>
void PerLine(benchmark::State& state, std::size_t lineCount, Body&& body) {
  std::size_t packets = 0;
  const std::uint64_t before = tarvik::bench::AllocationCount();
  for (auto _ : state) packets += body();
  const std::uint64_t allocations = tarvik::bench::AllocationCount() - before;
  const auto lines = static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(lineCount);
  state.SetItemsProcessed(lines);
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(lines);
  state.counters["packets_per_pass"] =
      static_cast<double>(packets) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_IntakeBefore(benchmark::State& state) {
  const auto& texts = HostTexts();
  PerLine(state, texts.size(), [&] {
    std::size_t packets = 0;
    for (const host::WideString& text : texts) {
      const host::WideString handed = Handed(text);
      auto packet = tarvik::PacketFromHostText(host::NarrowText(handed));
      packets += packet ? 1 : 0;
      benchmark::DoNotOptimize(packet);
    }
    return packets;
  });
}
BENCHMARK(BM_IntakeBefore)->Unit(benchmark::kMillisecond);

void BM_Intake(benchmark::State& state) {
  const auto& texts = HostTexts();
  tarvik::THostTextReader reader;
  aprs::TAprsPacket packet;
  PerLine(state, texts.size(), [&] {
    std::size_t packets = 0;
    const aprs::TDateTime received = aprs::NowUtc();
    for (const host::WideString& text : texts) {
      const host::WideString handed = Handed(text);
      if (!reader.Read(handed, packet, received)) continue;
      if (tarvik::NeedsPathStrings(packet)) aprs::SetPathStrings(packet);
      ++packets;
      benchmark::DoNotOptimize(packet);
    }
    return packets;
  });
}
BENCHMARK(BM_Intake)->Unit(benchmark::kMillisecond);

void BM_HostLineBefore(benchmark::State& state) {
  const auto& lines = MixLines();
  std::string joined;
  PerLine(state, lines.size(), [&] {
    std::size_t packets = 0;
    for (const std::string& line : lines) {
      const auto split = standin::SplitTnc2(line);
      if (!split) continue;
      joined.assign(split->Header);
      joined += ':';
      joined += split->Info;
      auto packet = aprs::ParsePacket(joined);
      packets += packet ? 1 : 0;
      benchmark::DoNotOptimize(packet);
      host::WideString text = host::WidenText(standin::FormatMonitorText(*split, {12, 34, 56}, 1));
      benchmark::DoNotOptimize(text);
    }
    return packets;
  });
}
BENCHMARK(BM_HostLineBefore)->Unit(benchmark::kMillisecond);

void BM_HostLine(benchmark::State& state) {
  const auto& lines = MixLines();
  std::string joined;
  std::string monitor;
  host::WideString text;
  aprs::TAprsPacket packet;
  aprs::TParseOptions options;
  options.Received = aprs::TDateTime{};
  options.PathStrings = false;
  PerLine(state, lines.size(), [&] {
    std::size_t packets = 0;
    for (const std::string& line : lines) {
      const auto split = standin::SplitTnc2(line);
      if (!split) continue;
      joined.assign(split->Header);
      joined += ':';
      joined += split->Info;
      packets += aprs::ParsePacketInto(joined, packet, options) ? 1 : 0;
      benchmark::DoNotOptimize(packet);
      standin::FormatMonitorTextInto(*split, {12, 34, 56}, 1, monitor);
      text.resize(monitor.size());
      std::transform(monitor.begin(), monitor.end(), text.begin(),
                     [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
      benchmark::DoNotOptimize(text);
    }
    return packets;
  });
}
BENCHMARK(BM_HostLine)->Unit(benchmark::kMillisecond);

}  // namespace
