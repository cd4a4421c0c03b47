// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a burst of packets into the history at PATH until it is killed:
// packet n of the file carries "seq n" in its comment. Every 20 ms it prints
// "<added> <written>": packets handed to the writer, and of them those the
// writer reports committed.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "history/HistoryWriter.h"

int main(int argc, char** argv) {
  using namespace tarvik;
  if (argc != 2) return 2;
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
    const std::uint64_t written = first + writer.Written();
    std::printf("%llu %llu\n", static_cast<unsigned long long>(seq), static_cast<unsigned long long>(written));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
