// SPDX-License-Identifier: GPL-3.0-or-later
// "Heard by" on the map: what to draw for one station in one window of the
// network read from the history. A line from the station to every receiver
// that heard it directly, with its count of packets; from those receivers
// their own onward hops (digipeater to digipeater or IGate) in a lighter
// line; and when the station is a receiver itself, the stations it heard
// directly as points and its 90th-percentile reach as a ring around it.
//
// Places are in the host map's minutes of arc (x longitude, y latitude), so
// a layer draws them as they are; a ring's radius is in km (KmToMinutes).
// An end with no known position is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stations/reach/Network.h"

namespace standin {

struct THeardByPlace {
  double X = 0.0;  // minutes of longitude, east positive
  double Y = 0.0;  // minutes of latitude, north positive
};

struct THeardByLine {
  std::string From;  // heard
  std::string To;    // by
  THeardByPlace FromPlace;
  THeardByPlace ToPlace;
  std::int64_t Count = 0;  // packets in the window
  bool Onward = false;     // a receiver's onward hop, not the station heard directly
};

struct THeardByRing {
  THeardByPlace Centre;
  double Km = 0.0;  // the measured reach
  // The bounds of its interval, where the stations give them.
  std::optional<double> LowKm;
  std::optional<double> HighKm;
  int Stations = 0;  // it rests on
};

struct THeardByPicture {
  std::string Station;  // upper case
  tarvik::TNetworkWindow Window = tarvik::TNetworkWindow::Day;
  std::optional<THeardByPlace> Place;  // the station's own, when known
  // The station's direct receivers first, by call; then their onward hops.
  std::vector<THeardByLine> Lines;
  int Receivers = 0;  // that heard it directly in the window
  int Unplaced = 0;   // of them, with no known position: no line
  // The stations it heard directly, when it is a receiver.
  std::vector<THeardByPlace> Points;
  std::optional<THeardByRing> Ring;
};

// Kilometres on the ground to minutes of latitude, on the sphere the circles use.
double KmToMinutes(double km);

// What "Heard by" draws for `station` (any case) in `window` of `network`.
// `fallback` is where the map last saw the station, for one the network
// holds no own position of.
THeardByPicture HeardByPictureOf(const tarvik::TNetworkResult& network, std::string_view station,
                                 tarvik::TNetworkWindow window, std::optional<THeardByPlace> fallback = {});

// "the last hour", "the last day", "the last 7 days", "the last 30 days".
std::string_view LastWindowText(tarvik::TNetworkWindow window);

// One line for the status bar: who heard the station, or that nobody did,
// and its reach when it is a receiver with one.
std::string HeardBySummary(const THeardByPicture& picture);

}  // namespace standin
