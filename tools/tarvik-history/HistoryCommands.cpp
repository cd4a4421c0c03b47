// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-history/HistoryCommands.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "tools/common/InputFiles.h"

namespace tarvik::history_tool {

namespace {

// Carries out the history tool's import, export, stats and prune commands on an open
// THistoryStore, with reports going to `out` and problems to `errors`. RunImport streams input
// lines into THistoryImport and calls Finish once every file is read. RunExport writes the records
// the options select as timed lines. RunStats prints the store's counters. RunPrune deletes by age
// and then by size, and kBytesPerMb is 2^20 bytes.
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kBytesPerMb = std::int64_t{1} << 20;

std::string PerPacket(std::int64_t bytes, std::int64_t packets) {
  char text[32];
  // With zero packets the figure is 0.0, which avoids dividing by zero.
  std::snprintf(text, sizeof text, "%.1f",
                packets > 0 ? static_cast<double>(bytes) / static_cast<double>(packets) : 0.0);
  return text;
}

}  // namespace

int RunImport(const TOptions& options, THistoryStore& store, const TClock& clock, std::ostream& out,
              std::ostream& errors) {
  THistoryImport import(store, options.MyCall, clock);
  int status = 0;
  // Finish sits inside the try, so a history error it throws gets the same report as one thrown
  // while reading lines.
  try {
    status = tools::ReadInputLines(
        "tarvik-history", options.Files, [&import](std::string& line) { import.Line(line); }, errors);
    import.Finish();
  } catch (const THistoryError&) {
    // The number of lines already stored is reported, and the error is rethrown for the caller.
    errors << "tarvik-history: " << import.Stored() << " lines were stored before the error\n";
    throw;
  }
  if (import.TooLong() > 0)
    errors << "tarvik-history: skipped " << import.TooLong() << " lines over " << THistoryImport::kMaxLine
           << " bytes\n";
  out << "imported " << import.Stored() << " lines\n";
  return status;
}

void RunExport(const TOptions& options, THistoryStore& store, std::ostream& out) {
  THistoryQuery query;
  // An unset Since or Until leaves the query's own default for that bound.
  if (options.Since) query.From = *options.Since;
  if (options.Until) query.Until = *options.Until;
  query.Station = options.Station;
  std::string text;
  store.Read(query, [&](const THistoryRecord& record) {
    // One string is reused for every record, so its buffer is kept from line to line.
    text = FormatTimedLine(record);
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The callback's result tells the read whether `out` is still good after the write.
    return static_cast<bool>(out);
  });
}

void RunStats(THistoryStore& store, std::ostream& out) {
  const THistoryStats stats = store.Stats();
  out << "packets " << stats.Packets << '\n' << "stations " << stats.Stations << '\n' << "days " << stats.Days << '\n';
  // First and last times are printed only when the store holds packets.
  if (stats.Packets > 0)
    out << "first " << FormatTime(stats.First) << '\n' << "last " << FormatTime(stats.Last) << '\n';
  out << "store bytes " << stats.Bytes << '\n'
      << "line bytes " << stats.LineBytes << '\n'
      << "store bytes per packet " << PerPacket(stats.Bytes, stats.Packets) << '\n'
      << "line bytes per packet " << PerPacket(stats.LineBytes, stats.Packets) << '\n';
}

void RunPrune(const TOptions& options, THistoryStore& store, std::int64_t now, std::ostream& out) {
  if (options.Days) {
    // Example: Days 30 at now 1,000,000,000 gives a cutoff of 1,000,000,000 − 2,592,000 =
    // 997,408,000.
    const std::int64_t before = now - (*options.Days * kSecondsPerDay);
    out << "deleted " << store.PruneBefore(before) << " packets received before " << FormatTime(before) << '\n';
  }
  // Both prunes can run in one call, the age prune first, so the size prune works on what remains;
  // MaxMb 100 means 104,857,600 bytes.
  if (options.MaxMb)
    out << "deleted " << store.PruneToSize(*options.MaxMb * kBytesPerMb) << " packets over " << *options.MaxMb
        << " MB\n";
}

}  // namespace tarvik::history_tool
