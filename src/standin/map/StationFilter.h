// SPDX-License-Identifier: GPL-3.0-or-later
// What the View menu's filters decide of one station: its kind, how it was
// heard, and whether the map shows it.
#pragma once

#include <optional>
#include <string_view>

#include "standin/base/MapFilter.h"
#include "standin/base/SettingsChecks.h"
#include "standin/map/HeardStation.h"
#include "standin/map/MapStations.h"

namespace standin {

// Objects and items by who placed them; the rest by symbol: "#" a digipeater,
// "\&" an IGate, "_" a weather station, a vehicle's symbol a mobile.
TStationKind KindOf(char symbolTable, char symbolCode, bool isObjectOrItem);

// Whether a "SRC>DEST,PATH" header came through the Internet: TCPIP, TCPXX
// or a q construct in its path.
bool HeardViaInternet(std::string_view header);
// Whether the station counts as heard by the Internet: as its feed says, else by its path.
bool HeardViaInternet(const THeardStation& heard);

// Whether the map shows `station`, whose place as heard is `heard`'s, `now`
// seconds on its clock, under `filter`; the distance counts only when the own
// position is known, and only then is `heard` read.
bool FilterShows(const TMapFilter& filter, const TMapStation& station, const THeardStation& heard, double now,
                 const std::optional<TOwnPosition>& own);

}  // namespace standin
