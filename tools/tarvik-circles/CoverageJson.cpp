// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-circles/CoverageJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "history/HistoryRecord.h"
#include "text/Text.h"

namespace tarvik::circles {

namespace {

using nlohmann::ordered_json;

// Only written out as "percentile"; nothing here computes with it.
constexpr int kPercentile = 90;
constexpr double kKmStep = 100.0;        // distances to 10 m
constexpr double kDegreeStep = 1000000;  // positions to a millionth of a degree

// The windows written, with their length in days.
constexpr std::pair<TNetworkWindow, int> kWrittenWindows[] = {
    {TNetworkWindow::Day, 1}, {TNetworkWindow::Week, 7}, {TNetworkWindow::Month, 30}};

// Rounds to the nearest 1/step: 12.3456 km with kKmStep gives round(1234.56) / 100 = 12.35.
ordered_json Rounded(double value, double step) { return std::round(value * step) / step; }

// A missing figure becomes JSON null rather than 0.
ordered_json Km(const std::optional<double>& km) { return km ? Rounded(*km, kKmStep) : ordered_json(nullptr); }

ordered_json ReceiverJson(const TReceiverReach& r, int days) {
  ordered_json j;
  j["call"] = text::Latin1ToUtf8(r.Call);
  j["window_days"] = days;
  // Without a position both lat and lon are null, never 0,0.
  j["lat"] = r.HasPosition ? Rounded(r.Latitude, kDegreeStep) : ordered_json(nullptr);
  j["lon"] = r.HasPosition ? Rounded(r.Longitude, kDegreeStep) : ordered_json(nullptr);
  j["claimed_km"] = Km(r.ClaimedKm);
  j["measured_km"] = Km(r.MeasuredKm);
  j["ci_low_km"] = Km(r.CiLowKm);
  j["ci_high_km"] = Km(r.CiHighKm);
  j["n_direct"] = r.Stations;
  j["verdict"] = VerdictName(r.Verdict);
  return j;
}

ordered_json EdgeJson(const TNetworkEdge& e) {
  ordered_json j;
  j["from"] = text::Latin1ToUtf8(e.From);
  j["to"] = text::Latin1ToUtf8(e.To);
  // count repeats the 30-day figure that is also under counts.
  j["count"] = e.Counts[static_cast<std::size_t>(TNetworkWindow::Month)];
  j["last_heard"] = FormatTime(e.LastHeard);
  ordered_json counts;
  // Keys are the window lengths as text: "1", "7", "30".
  for (const auto& [window, days] : kWrittenWindows)
    counts[std::to_string(days)] = e.Counts[static_cast<std::size_t>(window)];
  j["counts"] = counts;
  return j;
}

// Windows not in kWrittenWindows give 0, which CoverageJson uses to leave their reaches out.
int DaysOf(TNetworkWindow window) {
  for (const auto& [w, days] : kWrittenWindows)
    if (w == window) return days;
  return 0;
}

}  // namespace

std::string_view VerdictName(TReachVerdict verdict) {
  switch (verdict) {
    case TReachVerdict::AboutRight: return "about_right";
    case TReachVerdict::ClaimsTooMuch: return "too_much";
    case TReachVerdict::ClaimsTooLittle: return "too_little";
    case TReachVerdict::NoPhg: return "no_phg";
    // TooFew breaks out to share the fallback, so any value not named above is also written
    // "too_few".
    case TReachVerdict::TooFew: break;
  }
  return "too_few";
}

std::string CoverageJson(const TNetworkResult& network) {
  std::vector<const TReceiverReach*> reaches;
  for (const TReceiverReach& r : network.Reaches)
    if (DaysOf(r.Window) > 0) reaches.push_back(&r);
  // The stable sort orders by call then window, keeping the network's order among equal keys;
  // windows order by enumerator value, not by days.
  std::stable_sort(reaches.begin(), reaches.end(), [](const TReceiverReach* a, const TReceiverReach* b) {
    return std::tie(a->Call, a->Window) < std::tie(b->Call, b->Window);
  });
  ordered_json receivers = ordered_json::array();
  for (const TReceiverReach* r : reaches) receivers.push_back(ReceiverJson(*r, DaysOf(r->Window)));

  std::vector<const TNetworkEdge*> edges;
  for (const TNetworkEdge& e : network.Edges) edges.push_back(&e);
  // Edges are ordered by sender then receiver, equal pairs staying in the network's order.
  std::stable_sort(edges.begin(), edges.end(), [](const TNetworkEdge* a, const TNetworkEdge* b) {
    return std::tie(a->From, a->To) < std::tie(b->From, b->To);
  });
  ordered_json edgeList = ordered_json::array();
  for (const TNetworkEdge* e : edges) edgeList.push_back(EdgeJson(*e));

  ordered_json hops = ordered_json::object();
  // Hops are keyed by hop count as text, in the order network.Hops yields them, which ordered_json
  // keeps.
  for (const auto& [count, lines] : network.Hops) hops[std::to_string(count)] = lines;

  // ordered_json writes keys in insertion order, which fixes the document's field order.
  ordered_json doc;
  doc["percentile"] = kPercentile;
  doc["weighting"] = WeightingName(network.Weighting);
  doc["receivers"] = receivers;
  doc["edges"] = edgeList;
  doc["hops"] = hops;
  // dump() without indentation gives the whole document on one line.
  return doc.dump() + '\n';
}

}  // namespace tarvik::circles
