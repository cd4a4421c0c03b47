// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-circles/CoverageRun.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "aprs/APRSParser.h"
#include "aprs/FeedLine.h"
#include "history/HistoryCoverage.h"
#include "history/HistoryRecord.h"
#include "history/HistoryStore.h"

namespace tarvik::circles {

namespace {

// Turns monitor lines, or a stored history, into a network of who hears whom. CoverageLineOf
// splits off a line's optional time, takes the host's port marker out and parses the rest, keeping
// a position only when it is the sender's own. TCoverageLines holds those lines until Network
// runs. Network fixes the windows' end, gives each untimed line a receive time, sorts the lines by
// that time and feeds them one by one to TNetworkBuilder. NetworkOfDatabase instead opens the
// stored history and hands it to NetworkOfHistory.
constexpr std::string_view kPostgresScheme = "postgresql://";

// The sender's own position: not an object's or an item's, nor the locator
// of a status (a square tens of kilometres wide), nor a third party's.
bool IsOwnPosition(const aprs::TAprsPacket& packet) {
  // The isfinite checks keep a NaN or infinite coordinate from counting as a position even when
  // Valid is set.
  return packet.Position.Valid && !packet.IsObjectOrItem() && packet.DataType != aprs::TAprsDataType::dtStatus &&
         packet.DataType != aprs::TAprsDataType::dtThirdParty && std::isfinite(packet.Position.Latitude.Value) &&
         std::isfinite(packet.Position.Longitude.Value);
}

}  // namespace

std::optional<TCoverageLine> CoverageLineOf(std::string_view text) {
  const TTimedLine timed = SplitTimedLine(text);
  // Blank and comment lines yield nothing, so Add stores no entry for them.
  if (aprs::IsSkippedFeedLine(timed.Line)) return std::nullopt;
  TCoverageLine line;
  line.Time = timed.Time;
  line.Tnc2 = Tnc2OfMonitorLine(timed.Line, line.OwnPort);
  aprs::TParseOptions options;
  // Path strings are switched off because only the position is read from the parsed packet; the
  // path stays in Tnc2.
  options.PathStrings = false;
  // Only a timed line hands its time to the parser as the receive time; an untimed line keeps the
  // default options.
  if (timed.Time) options.Received = DateTimeOf(*timed.Time);
  // A failed parse or a position that is not the sender's own leaves HasPosition false, but the
  // line is still returned so that its path counts.
  if (const auto packet = aprs::ParsePacket(line.Tnc2, options); packet && IsOwnPosition(*packet)) {
    line.HasPosition = true;
    line.Latitude = packet->Position.Latitude.Value;
    line.Longitude = packet->Position.Longitude.Value;
  }
  return line;
}

void TCoverageLines::Add(std::string_view text) {
  if (auto line = CoverageLineOf(text)) m_lines.push_back(std::move(*line));
}

TNetworkResult TCoverageLines::Network(std::optional<std::int64_t> now, std::int64_t clock, std::string_view myCall,
                                       TReachWeighting weighting) {
  // With no `now` given, the latest line time becomes the end; value_or(*line.Time) seeds the
  // maximum with the first timed line.
  if (!now) {
    for (const TCoverageLine& line : m_lines)
      if (line.Time) now = std::max(now.value_or(*line.Time), *line.Time);
  }
  // With neither `now` nor any timed line, the wall clock passed in as `clock` ends the windows.
  const std::int64_t end = now.value_or(clock);
  // Each line's receive time, then the lines in that order.
  std::vector<std::pair<std::int64_t, const TCoverageLine*>> order;
  order.reserve(m_lines.size());
  std::optional<std::int64_t> last;
  for (const TCoverageLine& line : m_lines) {
    // Example, with end 200: lines timed none, 100, none, 50 get the keys 200, 100, 100, 50.
    if (line.Time) last = line.Time;
    order.emplace_back(last.value_or(end), &line);
  }
  // stable_sort keeps lines with equal keys in the order read, so the example above runs 50, 100,
  // 100, 200.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TNetworkBuilder builder(end, myCall, weighting);
  // `order` points into m_lines, so m_lines must stay unchanged until this loop is done.
  for (const auto& [time, line] : order) {
    THeardLine heard;
    heard.Time = time;
    heard.Line = line->Tnc2;
    heard.OwnPort = line->OwnPort;
    heard.HasPosition = line->HasPosition;
    heard.Latitude = line->Latitude;
    heard.Longitude = line->Longitude;
    builder.Add(heard);
  }
  return builder.Result();
}

TNetworkResult NetworkOfDatabase(const std::string& database, std::optional<std::int64_t> now, std::string_view myCall,
                                 TReachWeighting weighting) {
  // Opening makes a new store where there is none: a mistyped name would
  // leave an empty file behind and answer with nothing.
  std::error_code error;
  if (!database.starts_with(kPostgresScheme) && !std::filesystem::is_regular_file(database, error))
    throw THistoryError("there is no history " + database);
  const THistoryOpened opened = OpenHistory(database);
  THistoryStore& store = *opened.Store;
  // Without `now`, the windows end at the newest stored packet; `store` refers into `opened`,
  // which lives until the call returns.
  return NetworkOfHistory(store, now ? *now : store.Stats().Last, myCall, weighting);
}

}  // namespace tarvik::circles
