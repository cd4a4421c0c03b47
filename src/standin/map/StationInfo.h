// SPDX-License-Identifier: GPL-3.0-or-later
// What the station info panel says of one station: its name and symbol, when
// it was heard, where it is and how far, the way its packet came, its PHG in
// words, its comment and its weather. Plain text, so that the panel only lays
// it out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aprs/APRSData.h"
#include "standin/base/SettingsChecks.h"
#include "standin/base/WeatherUnits.h"
#include "standin/map/HeardStation.h"
#include "standin/map/MapStations.h"

namespace standin {

// The host's facts about a station beside its latest packet.
struct TStationFacts {
  std::string_view Name;    // call, or an object's or item's name
  std::string_view Sender;  // who sent an object or item; empty for a station
  char SymbolTable = 0;
  char SymbolCode = 0;
  bool HasPosition = false;
  double Latitude = 0.0;  // the last place heard, degrees
  double Longitude = 0.0;
  std::string_view HeardClock;  // "14:02:11", the wall clock when last heard
  double AgeSeconds = 0.0;      // since it was last heard
  int Packets = 0;              // heard within kPacketWindowMinutes
  THeardVia Via = THeardVia::FromPath;
  int Feed = 0;  // the host's feed that brought it, from 0; read unless Via is FromPath
};

inline constexpr int kPacketWindowMinutes = static_cast<int>(TMapStations::kTrackAgeSeconds / 60);

struct TStationInfo {
  std::string Title;                                      // "N0CALL-9"
  std::string Symbol;                                     // "Car (/>)"
  std::vector<std::pair<std::string, std::string>> Rows;  // label, value (lines); in reading order
};

// "45 s", "3 min 5 s", "2 h 10 min", "3 d 4 h" ago.
std::string AgeText(double seconds);

// "12.3 km (7.6 mi) at 245° WSW" from `own` to the place; empty without own.
std::string DistanceText(const TOwnPosition& own, double latitude, double longitude);

// Each path element up to the Internet's marks, "used" or not, then how it
// came: "heard directly", "over radio, by digipeater" or "via the Internet,
// qAR from IGATE".
std::vector<std::string> PathLines(const aprs::TAprsPacket& packet);

// "25 W, 20 ft HAAT, 3 dBi, omni; range 4.7 mi (7.6 km)"; empty when the
// station sent no PHG (the circles' assumed one is not news to the user).
std::string PhgText(const aprs::TAprsPacket& packet);

// "-3 °C, wind from 270° at 15 km/h gusting 25 km/h, 80% humidity, 1013.2 hPa,
// rain 2.5 mm last hour" (in inches with wind in mph); empty without weather. Values no weather can have
// are left out.
std::string WeatherText(const aprs::TAprsPacket& packet, const TWeatherUnits& units);

// "Course", "Speed" and "Altitude" rows of a station that sent them, speed
// and altitude in km/h and metres, or mph and feet with wind in mph.
std::vector<std::pair<std::string, std::string>> MotionRows(const aprs::TAprsPacket& packet,
                                                            const TWeatherUnits& units);

// "radio, by feed 2" or "the Internet, by feed 1": the feed of a station's
// last packet; empty for a station not learnt from a feed.
std::string CameByText(THeardVia via, int feed);

// The whole panel's text. `packet` is the station's latest packet parsed
// again; none when it does not parse (the rows then hold the raw line).
TStationInfo DescribeStation(const TStationFacts& facts, const aprs::TAprsPacket* packet,
                             const std::optional<TOwnPosition>& own, const TWeatherUnits& units);

}  // namespace standin
