// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears whom in one window as map files for other programs: GeoJSON
// (RFC 7946) and KML 2.2.
//
// Three kinds of feature: each receiver's measured reach as a ring around
// where it was (a point when too few stations were heard to measure it), the
// stations it heard directly as points, and every link heard in the window
// as a line from the station heard to the receiver that heard it. A link
// with an end of unknown position has no line and is left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stations/reach/Network.h"

namespace tarvik {

// A link heard in the window, with both ends' last own positions.
struct TEdgeLine {
  std::string From;
  std::string To;
  std::int64_t Count = 0;      // packets in the window
  std::int64_t LastHeard = 0;  // seconds since 1970
  double FromLat = 0.0;
  double FromLon = 0.0;
  double ToLat = 0.0;
  double ToLon = 0.0;
};

// What one window's files hold, in the network's order.
struct TNetworkFeatures {
  TNetworkWindow Window = TNetworkWindow::Day;
  std::vector<TReceiverReach> Rings;  // receivers with a position
  std::vector<TDirectPoint> Points;
  std::vector<TEdgeLine> Edges;
};

TNetworkFeatures NetworkFeaturesOf(const TNetworkResult& network, TNetworkWindow window);

// "YYYY-MM-DDTHH:MM:SSZ"; "" for a time no calendar date holds.
std::string IsoTime(std::int64_t time);

std::string NetworkToGeoJson(const TNetworkFeatures& features);
std::string NetworkToKml(const TNetworkFeatures& features, std::string_view documentName);

}  // namespace tarvik
