// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/APRSCache.h"
#include "stations/StationList.h"

namespace tarvik {

std::vector<TStationRow> StationRows(const aprs::TPacketCache& cache) {
  std::vector<TStationRow> rows;
  const int count = cache.Count();
  rows.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  aprs::TAprsPacket brief;  // a row reads only what the cache keeps of a station
  for (int i = 0; i < count; ++i) {
    if (const aprs::TAprsPacket* packet = cache.Brief(i, brief)) {
      rows.push_back(StationRowOf(*packet));
      rows.back().Status = cache.StatusText(i);
    }
  }
  return rows;
}

}  // namespace tarvik
