// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears whom over days: each receiver's reach with its uncertainty, the
// links between stations and receivers, and the digipeater hops of radio
// lines, from heard lines in receive-time order.
//
// Receivers: the first named digipeater of a path heard the source directly;
// each named digipeater heard the one before it; the IGate after qAR/qAo
// heard the last hop (or the source); the own station heard what came on its
// own port. A packet heard many times (through several digipeaters, gated by
// several IGates, or on the radio and through the Internet) counts once for
// each link it shows: copies of one packet (the same source, destination and
// information) within kDuplicateSeconds are one. Every packet shows the
// links of its road, whatever it carries; only the sender's own position
// packets count for the reach.
//
// A window of W seconds ending at `now` holds the lines received from
// now - W up to now, both included.
//
// Reach: the 90th-percentile distance, in km, from the receiver (where it
// was when it heard) to the stations it heard directly, from their own
// position packets. Each station counts once, with its farthest hearing
// (StationsMax) or its last (StationsLast): a chatty neighbour weighs no more
// than a passing mobile. The interval is the distribution-free one of order
// statistics: with n stations, the k-th nearest is below the true 90th
// percentile with the binomial probability, so the bounds hold at 90% for
// any spread of stations; below 29 stations nothing bounds it from above.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stations/reach/Coverage.h"

namespace tarvik {

// The windows the figures are given for, each ending at the same moment.
enum class TNetworkWindow : std::uint8_t { Hour = 0, Day = 1, Week = 2, Month = 3 };
inline constexpr int kNetworkWindows = 4;
inline constexpr std::int64_t kDaySeconds = 86400;
inline constexpr std::array<std::int64_t, kNetworkWindows> kWindowSeconds = {3600, kDaySeconds, 7 * kDaySeconds,
                                                                             30 * kDaySeconds};
// "1 hour", "1 day", "7 days", "30 days".
std::string_view WindowText(TNetworkWindow window);

inline constexpr std::int64_t kDuplicateSeconds = 30;
// Fewer stations heard directly than this give no reach verdict.
inline constexpr int kMinNetworkStations = 8;
inline constexpr double kNetworkConfidence = 0.90;

enum class TReachWeighting : std::uint8_t { StationsMax, StationsLast };
// "stations_max", "stations_last".
std::string_view WeightingName(TReachWeighting weighting);

// One heard line.
struct THeardLine {
  std::int64_t Time = 0;  // receive time, seconds since 1970 UTC
  std::string_view Line;  // TNC2: header ":" information field
  bool OwnPort = false;   // heard by the own station over the radio
  // The sender's own position in this packet (not an object's, an item's or
  // a status's locator), degrees.
  bool HasPosition = false;
  double Latitude = 0.0;
  double Longitude = 0.0;
};

// The distribution-free interval for the `p`-quantile of `sorted` (ascending)
// at `confidence`: the low and high order statistics, nothing for a bound the
// sample cannot give.
struct TQuantileInterval {
  std::optional<double> Low;
  std::optional<double> High;
};
TQuantileInterval QuantileInterval(const std::vector<double>& sorted, double p, double confidence);

// A claim against a measured reach with its interval: about right when the
// interval (widened by kAboutRightTolerance) holds the claim, too much or too
// little when the whole widened interval lies on one side, and "too few"
// when fewer than kMinNetworkStations stations were heard or the interval is
// too wide to say.
TReachVerdict IntervalVerdict(std::optional<double> claimKm, int stations, const TQuantileInterval& interval);

struct TReceiverReach {
  std::string Call;
  TNetworkWindow Window = TNetworkWindow::Day;
  bool HasPosition = false;  // the receiver's last own position up to the window's end
  double Latitude = 0.0;
  double Longitude = 0.0;
  std::optional<double> ClaimedKm;   // its last PHG or RNG range
  std::optional<double> MeasuredKm;  // nothing below kMinReachSources stations
  std::optional<double> CiLowKm;
  std::optional<double> CiHighKm;
  int Stations = 0;          // heard directly in the window, with a position
  std::int64_t Packets = 0;  // their position packets (copies once)
  TReachVerdict Verdict = TReachVerdict::TooFew;
};

struct TNetworkEdge {
  std::string From;                                    // the station heard
  std::string To;                                      // the receiver that heard it
  std::array<std::int64_t, kNetworkWindows> Counts{};  // packets, by window
  std::int64_t LastHeard = 0;                          // seconds since 1970
};

// A station a receiver heard directly, where it was when heard (by the weighting).
struct TDirectPoint {
  std::string Receiver;
  std::string Station;
  double Latitude = 0.0;
  double Longitude = 0.0;
  double Km = 0.0;
};

struct TNetworkResult {
  std::int64_t Now = 0;  // where the windows end
  TReachWeighting Weighting = TReachWeighting::StationsMax;
  // One entry a receiver and window, receivers by call, windows in order.
  std::vector<TReceiverReach> Reaches;
  // Every link heard in the longest window, by From then To.
  std::vector<TNetworkEdge> Edges;
  // Packets heard on the radio (own port, or gated by qAR/qAo) by digipeater
  // hops, in the longest window: each road a packet took counts once, so the
  // own station and an IGate hearing the same last hop are one.
  std::map<int, std::int64_t> Hops;
  // The last own position of every station heard, by call (upper case).
  std::map<std::string, std::pair<double, double>, std::less<>> Positions;

  // The direct stations of one receiver in one window.
  std::vector<TDirectPoint> Points(std::string_view receiver, TNetworkWindow window) const;
  // Filled by the builder: every receiver's direct stations per window.
  std::map<std::string, std::array<std::vector<TDirectPoint>, kNetworkWindows>, std::less<>> DirectPoints;
};

// Collects heard lines, in receive-time order, for windows ending at `now`.
// Lines after `now` are left out. Calls are compared in upper case; the own
// station is `myCall`. Memory grows with the calls heard, up to about a
// million; lines of calls first heard after that are left out.
class TNetworkBuilder {
 public:
  TNetworkBuilder(std::int64_t now, std::string_view myCall, TReachWeighting weighting = TReachWeighting::StationsMax);
  ~TNetworkBuilder();
  TNetworkBuilder(const TNetworkBuilder&) = delete;
  TNetworkBuilder& operator=(const TNetworkBuilder&) = delete;

  void Add(const THeardLine& line);
  // Where `call` is when none of its own position packets says so: the own
  // station, which the history need not hold a beacon of. A heard position wins.
  void Locate(std::string_view call, double latitude, double longitude);
  // The figures of everything added so far.
  TNetworkResult Result() const;

 private:
  struct TState;
  std::unique_ptr<TState> m_state;
};

}  // namespace tarvik
