// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/reach/Network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "aprs/APRSParser.h"
#include "geo/Geodesy.h"
#include "stations/reach/MeasuredReach.h"
#include "stations/reach/PathRoute.h"
#include "text/Text.h"

namespace tarvik {

namespace {

// Distances come in miles from GreatCircleMiles and are stored in kilometres.
constexpr double kKmPerMile = 1.609344;
// Hearings of a receiver whose own position is not known yet, kept until it is.
constexpr std::size_t kMaxPendingPerReceiver = 4096;
// How often, in seconds of traffic, copies older than kDuplicateSeconds are forgotten.
constexpr std::int64_t kForgetCopiesEvery = 60;
// Distinct calls kept; a station first heard after that is left out.
constexpr std::size_t kMaxCalls = 1U << 20;
// Stands for a call that could not be numbered and for an empty hop; links touching it are never
// recorded.
constexpr std::uint32_t kUnnamed = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::uint64_t kHopsSalt = 0x9E3779B97F4A7C15ULL;
// PairKey puts the first call's number in the high 32 bits and the second's in the low 32.
constexpr int kCallShift = 32;

// FNV-1a over the bytes, seeded with `h` so several fields can be chained into one hash, as Add
// does with call, destination and information.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t h = kFnvOffset) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
  return h;
}

// splitmix64's finaliser: spreads a combined key over all bits.
std::uint64_t Mix(std::uint64_t h) {
  constexpr int kShift1 = 30;
  constexpr int kShift2 = 27;
  constexpr int kShift3 = 31;
  h = (h ^ (h >> kShift1)) * 0xBF58476D1CE4E5B9ULL;
  h = (h ^ (h >> kShift2)) * 0x94D049BB133111EBULL;
  return h ^ (h >> kShift3);
}

// For example, from 3 and to 7 give 0x0000000300000007, which is unique for every pair of 32-bit
// numbers.
std::uint64_t PairKey(std::uint32_t from, std::uint32_t to) {
  return (static_cast<std::uint64_t>(from) << kCallShift) | to;
}

// A cheap test so that the full parse runs only for lines that may carry PHG or RNG data.
bool MentionsRange(std::string_view info) {
  return info.find("PHG") != std::string_view::npos || info.find("RNG") != std::string_view::npos;
}

// With std::equal_to<>, this lets Ids.find take a string_view without building a std::string.
struct TStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// The return after the switch is reached only for a value outside the four enumerators.
std::string_view WindowText(TNetworkWindow window) {
  switch (window) {
    case TNetworkWindow::Hour: return "1 hour";
    case TNetworkWindow::Day: return "1 day";
    case TNetworkWindow::Week: return "7 days";
    case TNetworkWindow::Month: return "30 days";
  }
  return {};
}

std::string_view WeightingName(TReachWeighting weighting) {
  return weighting == TReachWeighting::StationsLast ? "stations_last" : "stations_max";
}

// Low is overwritten while cdf stays within the lower tail, so it ends as the last such k. With n
// = 5, p = 0.9 and a confidence of 0.95 (tail 0.025), cdf runs 0.00001, 0.00046, 0.00856, 0.08146,
// 0.40951. Low becomes sorted[2], and High stays empty because the loop stops before k = n and cdf
// never reaches 0.975.
TQuantileInterval QuantileInterval(const std::vector<double>& sorted, double p, double confidence) {
  TQuantileInterval interval;
  const std::size_t n = sorted.size();
  if (n == 0) return interval;
  // cdf[k] = P(B <= k) for B ~ Bin(n, p), the number of sample values at or
  // below the true p-quantile: the k-th smallest lies below it unless B < k.
  const double tail = (1.0 - confidence) / 2.0;
  const double nd = static_cast<double>(n);
  const double logNFactorial = std::lgamma(nd + 1.0);
  double cdf = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double kd = static_cast<double>(k);
    cdf += std::exp(logNFactorial - std::lgamma(kd + 1.0) - std::lgamma(nd - kd + 1.0) + kd * std::log(p) +
                    (nd - kd) * std::log1p(-p));
    // Now cdf = P(B <= k): the (k+1)-th smallest is a lower bound while this stays within the tail.
    if (cdf <= tail) interval.Low = sorted[k];
    if (!interval.High && cdf >= 1.0 - tail) interval.High = sorted[k];
  }
  return interval;
}

// Without an upper bound, a claim can still be too little but never too much or about right. Such
// a claim falls through to TooFew, since it cannot be confirmed.
TReachVerdict IntervalVerdict(std::optional<double> claimKm, int stations, const TQuantileInterval& interval) {
  if (!claimKm) return TReachVerdict::NoPhg;
  if (stations < kMinNetworkStations || !interval.Low) return TReachVerdict::TooFew;
  if (interval.High && *claimKm > *interval.High * (1.0 + kAboutRightTolerance)) return TReachVerdict::ClaimsTooMuch;
  if (*claimKm < *interval.Low * (1.0 - kAboutRightTolerance)) return TReachVerdict::ClaimsTooLittle;
  return interval.High ? TReachVerdict::AboutRight : TReachVerdict::TooFew;
}

// DirectPoints is keyed by the upper-case calls Reaches stores, so the receiver is upper-cased
// before the lookup. The window's points are returned as a copy.
std::vector<TDirectPoint> TNetworkResult::Points(std::string_view receiver, TNetworkWindow window) const {
  const auto it = DirectPoints.find(text::Upper(receiver));
  if (it == DirectPoints.end()) return {};
  return it->second[static_cast<std::size_t>(window)];
}

// Holds every line's lessons as compact numbered calls. Add feeds it, Locate supplies receiver
// positions, and Reaches and Result turn it into output once all lines are in.
struct TNetworkBuilder::TState {
  // Lines timed after Now are ignored, and every window ends at Now.
  std::int64_t Now = 0;
  std::string MyCall;
  TReachWeighting Weighting = TReachWeighting::StationsMax;

  // Every call heard, upper case, numbered in the order first heard.
  std::unordered_map<std::string, std::uint32_t, TStringHash, std::equal_to<>> Ids;
  // Indexed by call number; Facts runs parallel to it, one entry per call.
  std::vector<std::string> Calls;
  // Reused for each lookup so that upper-casing a call does not allocate every time.
  std::string UpperBuffer;

  struct TFacts {
    bool HasPosition = false;
    double Latitude = 0.0;
    double Longitude = 0.0;
    // Starts at the lowest time so the first position line always passes LearnFacts's age check.
    std::int64_t PositionTime = std::numeric_limits<std::int64_t>::min();
    std::optional<double> ClaimKm;
    std::int64_t ClaimTime = std::numeric_limits<std::int64_t>::min();
  };
  std::vector<TFacts> Facts;
  // The direct position packets of each receiver, by window.
  std::unordered_map<std::uint32_t, std::array<std::int64_t, kNetworkWindows>> DirectPackets;

  // One station a receiver heard directly: its farthest hearing in each window and its last.
  struct THearings {
    // Whether Farthest[w] holds a real point yet.
    std::array<bool, kNetworkWindows> In{};
    std::array<TDirectPoint, kNetworkWindows> Farthest;
    TDirectPoint Last;
    std::int64_t LastTime = std::numeric_limits<std::int64_t>::min();
  };
  // Keyed with the receiver in the high bits, whereas Links has the station there; Reaches decodes
  // each map accordingly.
  std::unordered_map<std::uint64_t, THearings> Direct;  // by receiver and station

  struct TPending {
    std::uint32_t Station = 0;
    std::int64_t Time = 0;
    double Latitude = 0.0;
    double Longitude = 0.0;
  };
  // Direct hearings of a receiver whose position is still unknown, replayed with their own times
  // once it is known.
  std::unordered_map<std::uint32_t, std::vector<TPending>> Pending;  // by receiver

  struct TLink {
    std::array<std::int64_t, kNetworkWindows> Counts{};
    std::int64_t LastHeard = std::numeric_limits<std::int64_t>::min();
  };
  std::unordered_map<std::uint64_t, TLink> Links;  // by station and receiver
  // Distinct radio copies by the number of path hops they showed.
  std::map<int, std::int64_t> Hops;

  // Copies seen lately, by what they showed, with when first seen.
  std::unordered_map<std::uint64_t, std::int64_t> Copies;
  std::int64_t CopiesForgotten = std::numeric_limits<std::int64_t>::min();

  TPathRoute Route;
  std::vector<std::uint32_t> Chain;
  aprs::TAprsPacket Packet;

  // The number of `call`, or kUnnamed once kMaxCalls are known: a flood of
  // made-up calls costs a bounded amount of memory.
  std::uint32_t Intern(std::string_view call) {
    UpperBuffer.assign(call);
    for (char& c : UpperBuffer) c = text::ToUpper(c);
    if (const auto it = Ids.find(std::string_view(UpperBuffer)); it != Ids.end()) return it->second;
    // Calls already known still resolve once the limit is reached; only new ones are refused.
    if (Calls.size() >= kMaxCalls) return kUnnamed;
    const auto id = static_cast<std::uint32_t>(Calls.size());
    Calls.push_back(UpperBuffer);
    Ids.emplace(UpperBuffer, id);
    Facts.emplace_back();
    return id;
  }

  // With a window of 3600 seconds and Now = 100000, times from 96400 up to Now are inside it.
  bool InWindow(std::int64_t time, std::size_t window) const { return time >= Now - kWindowSeconds[window]; }

  // True the first time `key` is seen within kDuplicateSeconds.
  bool FirstCopy(std::uint64_t key, std::int64_t time) {
    // Subtracting from `time`, not from the "never" of CopiesForgotten, which would overflow.
    if (time - kForgetCopiesEvery >= CopiesForgotten) {
      // The sweep runs at most once per kForgetCopiesEvery seconds of line time and drops entries
      // older than kDuplicateSeconds.
      std::erase_if(Copies, [&](const auto& copy) { return time - copy.second > kDuplicateSeconds; });
      CopiesForgotten = time;
    }
    const auto [it, added] = Copies.try_emplace(key, time);
    if (added) return true;
    // A key seen again after kDuplicateSeconds counts as a new copy and restarts its time.
    if (time - it->second <= kDuplicateSeconds) return false;
    it->second = time;
    return true;
  }

  void LearnFacts(std::uint32_t source, const THeardLine& line) {
    TFacts& facts = Facts[source];
    // A position older than the one held is ignored; an equal time overwrites it.
    if (line.Time < facts.PositionTime) return;
    const bool first = !facts.HasPosition;
    facts.HasPosition = true;
    facts.Latitude = line.Latitude;
    facts.Longitude = line.Longitude;
    facts.PositionTime = line.Time;
    const std::size_t colon = line.Line.find(':');
    if (colon != std::string_view::npos && MentionsRange(line.Line.substr(colon + 1))) {
      aprs::TParseOptions options;
      options.Received = 0.0;  // the claim needs no clock
      options.PathStrings = false;
      if (aprs::ParsePacketInto(line.Line, Packet, options)) {
        const aprs::TStationCapabilitiesRec& caps = Packet.Capabilities;
        // A missing or default PHG is no claim; the range is taken as miles and turned into
        // kilometres.
        if (!caps.PhgString.empty() && !caps.DefaultPhg) {
          facts.ClaimKm = static_cast<double>(caps.Range) * kKmPerMile;
          facts.ClaimTime = line.Time;
        }
      }
    }
    // Only the first position replays pending hearings; later moves do not recompute distances
    // already stored.
    if (first) SettlePending(source);
  }

  // Requires the receiver's position to be known; the distance is measured from where the receiver
  // is believed to be now.
  void Hear(std::uint32_t receiver, std::uint32_t station, std::int64_t time, double latitude, double longitude) {
    const TFacts& at = Facts[receiver];
    TDirectPoint point{Calls[receiver], Calls[station], latitude, longitude,
                       GreatCircleMiles(at.Latitude, at.Longitude, latitude, longitude) * kKmPerMile};
    THearings& hearings = Direct[PairKey(receiver, station)];
    for (std::size_t w = 0; w < kNetworkWindows; ++w) {
      if (!InWindow(time, w)) continue;
      // The first point in a window is always kept; after that, only a farther one replaces it.
      if (!hearings.In[w] || point.Km > hearings.Farthest[w].Km) hearings.Farthest[w] = point;
      hearings.In[w] = true;
    }
    // With >=, a later line of equal time replaces Last.
    if (time >= hearings.LastTime) {
      hearings.LastTime = time;
      hearings.Last = std::move(point);
    }
  }

  void SettlePending(std::uint32_t receiver) {
    const auto it = Pending.find(receiver);
    if (it == Pending.end()) return;
    for (const TPending& p : it->second) Hear(receiver, p.Station, p.Time, p.Latitude, p.Longitude);
    Pending.erase(it);
  }

  void HearDirectly(std::uint32_t receiver, std::uint32_t station, const THeardLine& line) {
    // Counted even while the receiver's position is unknown and even when the pending list is
    // full.
    std::array<std::int64_t, kNetworkWindows>& packets = DirectPackets[receiver];
    for (std::size_t w = 0; w < kNetworkWindows; ++w)
      if (InWindow(line.Time, w)) ++packets[w];
    if (Facts[receiver].HasPosition) {
      Hear(receiver, station, line.Time, line.Latitude, line.Longitude);
      return;
    }
    std::vector<TPending>& pending = Pending[receiver];
    // Hearings beyond the cap are dropped, but they still count in DirectPackets.
    if (pending.size() < kMaxPendingPerReceiver) pending.push_back({station, line.Time, line.Latitude, line.Longitude});
  }

  void Link(std::uint32_t from, std::uint32_t to, std::uint64_t packet, const THeardLine& line, bool direct) {
    const std::uint64_t key = PairKey(from, to);
    // The same packet over the same link within kDuplicateSeconds is counted once. Mixing the pair
    // key before combining it keeps two links of one packet from colliding.
    if (!FirstCopy(Mix(packet ^ Mix(key)), line.Time)) return;
    TLink& link = Links[key];
    for (std::size_t w = 0; w < kNetworkWindows; ++w)
      if (InWindow(line.Time, w)) ++link.Counts[w];
    link.LastHeard = std::max(link.LastHeard, line.Time);
    // Only the first link, from the source to its first hop, is a direct hearing, and it needs a
    // position to place.
    if (direct && line.HasPosition) HearDirectly(to, from, line);
  }

  void Add(const THeardLine& line) {
    if (line.Time > Now) return;
    RouteOfLineInto(line.Line, Route);
    // An empty Source means the line gave no route.
    if (Route.Source.empty()) return;
    const std::uint32_t source = Intern(Route.Source);
    if (source == kUnnamed) return;
    // Positions and claims are learnt even from Internet lines and lines older than every window.
    if (line.HasPosition) LearnFacts(source, line);
    // Only radio lines inside the last window build links.
    if (Route.Internet || !InWindow(line.Time, kNetworkWindows - 1)) return;

    Chain.clear();
    Chain.push_back(source);
    // An empty hop becomes kUnnamed so that it breaks the chain and no link is drawn across it.
    for (const std::string_view hop : Route.Hops) Chain.push_back(hop.empty() ? kUnnamed : Intern(hop));
    // A line from the host's own port counts as radio even when no own call is known to end the
    // chain.
    const bool radio = !Route.Gate.empty() || line.OwnPort;
    if (!Route.Gate.empty()) {
      Chain.push_back(Intern(Route.Gate));
    } else if (line.OwnPort && !MyCall.empty()) {
      Chain.push_back(Intern(MyCall));
    }

    const std::size_t colon = line.Line.find(':');
    const std::string_view info = colon == std::string_view::npos ? std::string_view{} : line.Line.substr(colon + 1);
    // The packet's identity leaves out the path, so copies of one packet that came by different
    // routes are still recognised as one.
    const std::uint64_t packet = HashBytes(info, HashBytes(Route.Destination, HashBytes(Calls[source])));
    for (std::size_t i = 0; i + 1 < Chain.size(); ++i) {
      const std::uint32_t from = Chain[i];
      const std::uint32_t to = Chain[i + 1];
      // An element repeated right after itself makes no link; i == 0 marks the direct link.
      if (from != kUnnamed && to != kUnnamed && from != to) Link(from, to, packet, line, i == 0);
    }

    if (radio) {
      // Unlike the link keys, this one includes the path, so each distinct route of a packet
      // counts once in Hops.
      std::uint64_t road = packet ^ kHopsSalt;
      for (const std::string_view hop : Route.Hops) road = HashBytes(hop, Mix(road));
      if (FirstCopy(Mix(road), line.Time)) ++Hops[static_cast<int>(Route.Hops.size())];
    }
  }

  std::vector<TReceiverReach> Reaches(TNetworkResult& result) const;
};

// A receiver is any call at the receiving end of a link. The std::map orders the output by call.
std::vector<TReceiverReach> TNetworkBuilder::TState::Reaches(TNetworkResult& result) const {
  std::map<std::string_view, std::uint32_t> receivers;  // by call
  for (const auto& [key, link] : Links) {
    const auto to = static_cast<std::uint32_t>(key & std::numeric_limits<std::uint32_t>::max());
    receivers.emplace(Calls[to], to);
  }
  std::unordered_map<std::uint32_t, std::vector<const THearings*>> heardBy;
  // Direct keys carry the receiver in the high 32 bits.
  for (const auto& [key, hearings] : Direct)
    heardBy[static_cast<std::uint32_t>(key >> kCallShift)].push_back(&hearings);

  std::vector<TReceiverReach> reaches;
  for (const auto& [call, id] : receivers) {
    const TFacts& facts = Facts[id];
    // Every receiver gets a DirectPoints entry, even one with no points.
    auto& points = result.DirectPoints[std::string(call)];
    for (std::size_t w = 0; w < kNetworkWindows; ++w) {
      TReceiverReach reach;
      reach.Call = call;
      reach.Window = static_cast<TNetworkWindow>(w);
      reach.HasPosition = facts.HasPosition;
      reach.Latitude = facts.Latitude;
      reach.Longitude = facts.Longitude;
      reach.ClaimedKm = facts.ClaimKm;
      if (const auto it = DirectPackets.find(id); it != DirectPackets.end()) reach.Packets = it->second[w];
      std::vector<double> distances;
      if (const auto it = heardBy.find(id); it != heardBy.end()) {
        for (const THearings* hearings : it->second) {
          if (!hearings->In[w]) continue;
          // StationsLast takes a station's latest hearing, whatever window it is in, once the
          // station was heard in this window; otherwise its farthest hearing in the window is
          // used.
          const TDirectPoint& point =
              Weighting == TReachWeighting::StationsLast ? hearings->Last : hearings->Farthest[w];
          points[w].push_back(point);
          distances.push_back(point.Km);
        }
      }
      std::sort(points[w].begin(), points[w].end(),
                [](const TDirectPoint& a, const TDirectPoint& b) { return a.Station < b.Station; });
      // QuantileInterval needs the distances in ascending order.
      std::sort(distances.begin(), distances.end());
      reach.Stations = static_cast<int>(distances.size());
      const TQuantileInterval interval = QuantileInterval(distances, kReachPercentile, kNetworkConfidence);
      reach.CiLowKm = interval.Low;
      reach.CiHighKm = interval.High;
      // Gives no figure for fewer than kMinReachSources stations, even when an interval exists.
      reach.MeasuredKm = ReachPercentile(distances);
      reach.Verdict = IntervalVerdict(reach.ClaimedKm, reach.Stations, interval);
      reaches.push_back(std::move(reach));
    }
  }
  return reaches;
}

TNetworkBuilder::TNetworkBuilder(std::int64_t now, std::string_view myCall, TReachWeighting weighting)
    : m_state(std::make_unique<TState>()) {
  m_state->Now = now;
  // Upper-cased so that Intern matches it to the same number as the call seen in lines.
  m_state->MyCall = text::Upper(myCall);
  m_state->Weighting = weighting;
}

TNetworkBuilder::~TNetworkBuilder() = default;

void TNetworkBuilder::Add(const THeardLine& line) { m_state->Add(line); }

// Only the first position a call gets, from here or a line, is taken here. Because PositionTime is
// untouched, any later position line still replaces it.
void TNetworkBuilder::Locate(std::string_view call, double latitude, double longitude) {
  const std::uint32_t id = m_state->Intern(call);
  if (id == kUnnamed) return;
  TState::TFacts& facts = m_state->Facts[id];
  if (facts.HasPosition) return;
  facts.HasPosition = true;
  facts.Latitude = latitude;
  facts.Longitude = longitude;
  m_state->SettlePending(id);
}

TNetworkResult TNetworkBuilder::Result() const {
  const TState& state = *m_state;
  TNetworkResult result;
  result.Now = state.Now;
  result.Weighting = state.Weighting;
  result.Reaches = state.Reaches(result);
  // Link keys hold the station in the high bits and the receiver in the low bits, giving From and
  // To.
  for (const auto& [key, link] : state.Links) {
    TNetworkEdge edge;
    edge.From = state.Calls[static_cast<std::uint32_t>(key >> kCallShift)];
    edge.To = state.Calls[static_cast<std::uint32_t>(key & std::numeric_limits<std::uint32_t>::max())];
    edge.Counts = link.Counts;
    edge.LastHeard = link.LastHeard;
    result.Edges.push_back(std::move(edge));
  }
  // Sorted by From, then To, since the unordered map gives no stable order.
  std::sort(result.Edges.begin(), result.Edges.end(), [](const TNetworkEdge& a, const TNetworkEdge& b) {
    return std::tie(a.From, a.To) < std::tie(b.From, b.To);
  });
  result.Hops = state.Hops;
  for (std::size_t id = 0; id < state.Calls.size(); ++id) {
    const TState::TFacts& facts = state.Facts[id];
    if (facts.HasPosition) result.Positions.emplace(state.Calls[id], std::make_pair(facts.Latitude, facts.Longitude));
  }
  return result;
}

}  // namespace tarvik
