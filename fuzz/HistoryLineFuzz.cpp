// SPDX-License-Identifier: GPL-3.0-or-later
// The history's side of a hostile file or feed: each line of the input, with
// or without its receive time, as `tarvik-history import` reads it and as a
// live line from the host is recorded. A recorded line must come back from its
// timed text form as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "history/HistoryRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const tarvik::TTimedLine timed = tarvik::SplitTimedLine(text);
    const std::int64_t time = timed.Time.value_or(1797236102);
    const tarvik::THistoryRecord record =
        tarvik::RecordOfLine(timed.Line, time, tarvik::GuessVia(timed.Line), "TV9OWN");
    bool radio = false;
    const tarvik::THistoryRecord live =
        tarvik::RecordOfLine(tarvik::Tnc2OfMonitorLine(timed.Line, radio), time,
                             radio ? tarvik::THistoryVia::Radio : tarvik::THistoryVia::Internet, "TV9OWN");
    if (live.Line.size() > timed.Line.size()) __builtin_trap();
    // A line that ends in a carriage return loses it on the way back, as a file's CR LF does.
    if (record.Line.ends_with('\r')) continue;
    const std::string written = tarvik::FormatTimedLine(record);
    const tarvik::TTimedLine back = tarvik::SplitTimedLine(written);
    if (back.Time != time || back.Line != record.Line) __builtin_trap();
  }
  return 0;
}
