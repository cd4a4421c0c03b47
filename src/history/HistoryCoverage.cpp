// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCoverage.h"

namespace tarvik {

namespace {

// Read progress is told at most this often, in packets.
constexpr std::int64_t kProgressEvery = 16384;

// The sender of a TNC2 line, as it stands before the ">".
std::string_view SourceOf(std::string_view line) {
  const std::size_t arrow = line.find('>');
  return arrow == std::string_view::npos ? std::string_view{} : line.substr(0, arrow);
}

}  // namespace

THeardLine HeardLineOf(const THistoryRecord& record) {
  THeardLine heard;
  heard.Time = record.Time;
  heard.Line = record.Line;
  heard.OwnPort = record.Via == THistoryVia::Radio;
  // An object's or item's name differs from its sender's call; its position is not the sender's.
  heard.HasPosition = record.HasPosition && record.Name == SourceOf(record.Line);
  heard.Latitude = record.Latitude;
  heard.Longitude = record.Longitude;
  return heard;
}

TNetworkResult NetworkOfHistory(THistoryStore& store, std::int64_t now, std::string_view myCall,
                                TReachWeighting weighting, const TCoverageProgress& progress,
                                std::optional<TOwnPosition> myPosition) {
  TNetworkBuilder builder(now, myCall, weighting);
  if (myPosition && !myCall.empty()) builder.Locate(myCall, myPosition->Latitude, myPosition->Longitude);
  THistoryQuery query;
  const std::int64_t span = kWindowSeconds[kNetworkWindows - 1];
  query.From = now - span;
  query.Until = now + 1;
  std::int64_t read = 0;
  store.Read(query, [&](const THistoryRecord& record) {
    builder.Add(HeardLineOf(record));
    if (!progress || ++read % kProgressEvery != 0) return true;
    return progress(static_cast<double>(record.Time - query.From) / static_cast<double>(span));
  });
  if (progress) progress(1.0);
  return builder.Result();
}

}  // namespace tarvik
