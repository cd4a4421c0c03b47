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

struct TGeneratedLine {
  std::int64_t Time = 0;
  std::string Line;  // TNC2
  bool OwnPort = false;
  std::optional<std::pair<double, double>> Position;  // the sender's own, degrees
  THeardLine Heard() const;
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
  // Per window: every station heard directly with its own position, and its
  // farthest distance then, km.
  std::array<std::map<std::string, double>, kNetworkWindows> Farthest;
  std::array<std::map<std::string, double>, kNetworkWindows> Last;  // its last distance
  std::array<std::int64_t, kNetworkWindows> Packets{};              // theirs, heard directly
  bool OnlyPositions = true;                                        // its stations sent nothing but their positions
};

struct TGeneratedNetwork {
  std::int64_t Now = 0;
  std::string MyCall;
  std::vector<TGeneratedLine> Lines;                               // in receive-time order
  std::map<std::pair<std::string, std::string>, TTrueEdge> Edges;  // (heard, receiver)
  std::map<int, std::int64_t> Hops;                                // radio lines of the longest window by hops
  std::map<std::string, TTrueReceiver> Receivers;
};

TGeneratedNetwork GenerateNetwork(unsigned seed);

}  // namespace tarvik::test
