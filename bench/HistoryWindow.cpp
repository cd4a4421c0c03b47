// SPDX-License-Identifier: GPL-3.0-or-later
// Times the question the map asks of a stored history: which stations were
// heard in a window of time. Reads the window through the history's own query
// and counts the distinct names, for several windows spread from FIRST to
// LAST (receive times; the store's statistics would read it all first).
//   tarvik_history_window DB FIRST LAST [WINDOWS [SECONDS]]
// Prints one line per window: its start, packets, stations, milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "history/HistoryStore.h"

int main(int argc, char** argv) {
  const auto first = argc > 3 ? tarvik::ParseTime(argv[2]) : std::nullopt;
  const auto last = argc > 3 ? tarvik::ParseTime(argv[3]) : std::nullopt;
  const int windows = argc > 4 ? std::atoi(argv[4]) : 5;
  const std::int64_t seconds = argc > 5 ? std::atoll(argv[5]) : 3600;
  if (argc > 6 || !first || !last || windows <= 0 || seconds <= 0) {
    std::fprintf(stderr, "usage: tarvik_history_window DB FIRST LAST [WINDOWS [SECONDS]]\n");
    return 2;
  }
  try {
    const tarvik::THistoryOpened opened = tarvik::OpenHistory(argv[1]);
    tarvik::THistoryStore& store = *opened.Store;
    const std::int64_t span = std::max<std::int64_t>(*last - *first - seconds, 1);
    for (int i = 0; i < windows; ++i) {
      tarvik::THistoryQuery query;
      query.From = *first + (span * (2 * std::int64_t{i} + 1) / (2 * std::int64_t{windows}));
      query.Until = query.From + seconds;
      const auto start = std::chrono::steady_clock::now();
      std::set<std::string> names;
      std::int64_t packets = 0;
      store.Read(query, [&](const tarvik::THistoryRecord& record) {
        ++packets;
        if (!record.Name.empty()) names.insert(record.Name);
        return true;
      });
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::printf("%s %lld packets %zu stations %.1f ms\n", tarvik::FormatTime(query.From).c_str(),
                  static_cast<long long>(packets), names.size(), ms);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tarvik_history_window: %s\n", error.what());
    return 1;
  }
  return 0;
}
