// SPDX-License-Identifier: GPL-3.0-or-later
// A known APRS network in a small region and a month of the traffic its
// stations make, with the truth the network figures must find in it.
//
// Receivers sit at known places, each hearing the stations within its own
// reach: digipeaters that trace ("DIGI*,WIDE1*") or put their call in place
// of the alias ("DIGI*"), a fill-in that names nobody ("WIDE1*"), IGates that
// gate every copy they hear (qAR, or qAo when receive-only) and the own
// station on its port. Which receiver hears which one's transmissions is
// given, not drawn. Stations, fixed and mobile, lie at distances drawn evenly
// over each receiver's disc, so its 90th-percentile distance is known in
// advance. Beside them: copies of one packet on several roads, Internet-only
// stations, objects and statuses, and packets just outside each window or
// after its end.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stations/reach/Network.h"

namespace tarvik::test {

// A heard line with its own text (Line views it).
struct TGeneratedLine : THeardLine {
  std::string Text;
};

struct TTrueEdge {
  std::array<std::int64_t, kNetworkWindows> Counts{};
  std::int64_t LastHeard = 0;
};

struct TTrueReceiver {
  double Latitude = 0.0;
  double Longitude = 0.0;
  double QuantileKm = 0.0;  // the 90th percentile of the distance over its disc
  std::optional<double> ClaimKm;
  TReachVerdict Verdict = TReachVerdict::TooFew;  // over 30 days
  // By window: each station heard directly with its own position, at its
  // farthest and at its last hearing, km; and those position packets.
  std::array<std::map<std::string, double>, kNetworkWindows> Farthest, Last;
  std::array<std::int64_t, kNetworkWindows> Packets{};
};

struct TGeneratedNetwork {
  std::int64_t Now = 0;
  std::string MyCall;
  std::vector<TGeneratedLine> Lines;                               // in receive-time order
  std::map<std::pair<std::string, std::string>, TTrueEdge> Edges;  // (heard, receiver)
  // Radio lines of the longest window by hops, copies of a packet that came
  // the same road once.
  std::map<int, std::int64_t> Hops;
  std::map<std::string, TTrueReceiver> Receivers;
};

TGeneratedNetwork GenerateNetwork(unsigned seed);

}  // namespace tarvik::test
