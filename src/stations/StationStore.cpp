// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/StationStore.h"

#include <stdexcept>

#include "stations/CircleCollector.h"
#include "stations/Intake.h"
#include "stations/StationList.h"
#include "text/Units.h"

namespace tarvik {

void TStationStore::SetCache(std::unique_ptr<aprs::TPacketCache> cache) {
  m_cache = std::move(cache);
  if (m_cache) m_cache->OnPurged = [this](aprs::TDateTime cutOff) { m_reach.Expire(cutOff); };
}

aprs::TPacketCache& TStationStore::RequireCache() const {
  if (!m_cache) throw std::runtime_error("There is no station cache");
  return *m_cache;
}

bool TStationStore::Take(std::unique_ptr<aprs::TAprsPacket> packet, std::string_view myCall, const TLogWriter& log) {
  if (!packet || !AcceptPacket(*packet)) return false;
  aprs::TPacketCache& cache = RequireCache();
  log(packet->RawPacket);
  m_reach.Learn(*packet, myCall);
  cache.Update(std::move(packet));
  return true;
}

void TStationStore::ReadHostList(host::TclsOxb& oxb, host::TclsStationInfo& stationInfo, const TLogWriter& log) {
  RequireCache();
  TStationListSink sink;
  sink.Accept = [](const aprs::TAprsPacket& packet) { return AcceptPacket(packet); };
  // The cache may go while a station is read; the station then goes with the packet.
  sink.Store = [this](std::unique_ptr<aprs::TAprsPacket> packet) {
    if (m_cache) m_cache->Update(std::move(packet));
  };
  sink.Log = log;
  ReadStationInfo(oxb, stationInfo, sink);
}

void TStationStore::Clear() {
  if (m_cache) {
    m_cache->Clear();
    m_cache->ResetCounters();
  }
  m_reach.Clear();
}

void TStationStore::PlotCircles(TMapSource& host, const TCircleChoice& choice, bool fullSize) {
  if (!m_cache) return;
  PlotCirclesKept(host, *m_cache, choice, fullSize, m_lastPassCircles);
}

std::vector<TCoverageRow> TStationStore::CoverageRows(aprs::TDateTime now) const {
  const aprs::TPacketCache& cache = RequireCache();
  // The sources of the same expiry period as the stations.
  const aprs::TDateTime cutOff = now - cache.MaxAge / units::kMinutesPerDay;
  return tarvik::CoverageRows(cache, m_reach, cutOff);
}

void TStationStore::PlotReachCircles(TMapSource& host, const std::vector<TCoverageRow>& rows) {
  PlotReachCirclesKept(host, RequireCache(), rows, m_lastReachCircles);
}

}  // namespace tarvik
