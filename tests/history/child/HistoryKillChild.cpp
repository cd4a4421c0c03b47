// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a burst of packets into the history at PATH until it is killed:
// packet n of the file carries "seq n" in its comment. Every 20 ms it prints
// "<added> <written> <ms>": packets handed to the writer, of them those the
// writer reports committed, and the milliseconds since it started.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "history/HistoryWriter.h"

int main(int argc, char** argv) {
  using namespace tarvik;
  if (argc != 2) return 2;
  const auto start = std::chrono::steady_clock::now();
  THistoryOpened opened = OpenHistory(argv[1]);
  std::uint64_t seq = static_cast<std::uint64_t>(opened.Store->Stats().Packets);
  THistoryWriter writer(std::move(opened.Store), {});
  const std::uint64_t first = seq;
  constexpr int kPerTick = 400;  // 20,000 packets a second: an APRS-IS burst
  for (;;) {
    const auto now = std::chrono::system_clock::now();
    const auto time = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    for (int i = 0; i < kPerTick; ++i, ++seq)
      writer.Add(RecordOfLine("TV1ABC>APRS,TCPIP*,qAC,T2TEST:>seq " + std::to_string(seq), time, THistoryVia::Internet,
                              "TV9ME"));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const std::uint64_t written = first + writer.Written();
    std::printf("%llu %llu %lld\n", static_cast<unsigned long long>(seq), static_cast<unsigned long long>(written),
                static_cast<long long>(ms.count()));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
