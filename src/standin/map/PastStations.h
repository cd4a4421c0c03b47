// SPDX-License-Identifier: GPL-3.0-or-later
// The stations of a past window of the stored history, as the map showed
// them then: each at its latest place as of the window's end, with its track
// and symbol, in the form the stations layer draws the live ones.
//
// A window's packets are read without parsing them again (the history keeps
// each one's name and place); only the last line of each station is parsed,
// for its symbol, its weather and whether it was an object since killed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aprs/CallsignIndex.h"
#include "history/HistoryRecord.h"
#include "history/HistoryStore.h"
#include "standin/map/HeardStation.h"
#include "standin/map/MapStations.h"

namespace standin {

struct TPastStations {
  std::int64_t Time = 0;  // the window's end, seconds since 1970 (UTC)
  // Their symbols, places and tracks; the times on their clock are seconds since 1970.
  TMapStations Map;
  // At the same indexes: the names, last lines and places, as the host's list has them.
  THeardStations Heard;
  std::int64_t Packets = 0;  // the window's packets read
};

// Gathers the packets of a window, in receive-time order, into its stations.
class TPastStationsBuilder {
 public:
  // The stations as of `time`: a packet received after it is left out.
  explicit TPastStationsBuilder(std::int64_t time);
  void Add(const tarvik::THistoryRecord& record);
  std::unique_ptr<TPastStations> Finish();

 private:
  struct TLines {
    std::string Last;  // the station's latest line
    // Its latest line with a place, where the symbol is, when that is not the
    // latest line: most stations send only places, and their lines are then
    // copied once, not twice.
    std::string EarlierPlaced;
    bool LastPlaced = false;
    bool ViaInternet = false;
    const std::string& Placed() const { return LastPlaced ? Last : EarlierPlaced; }
  };
  std::unique_ptr<TPastStations> m_past;
  aprs::TCallsignIndex<std::uint32_t> m_index;  // by the name in any case
  std::vector<TLines> m_lines;
};

// The stations of the packets received in the `width` seconds up to `time`,
// its second included. Throws tarvik::THistoryError when the store cannot be
// read. A read that `goOn` stops (asked between packets) gives null.
std::unique_ptr<TPastStations> ReadPastStations(tarvik::THistoryStore& store, std::int64_t time, std::int64_t width,
                                                const std::function<bool()>& goOn = {});

}  // namespace standin
