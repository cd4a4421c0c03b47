// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/StationStore.h"

#include <stdexcept>

#include "stations/CircleCollector.h"
#include "stations/Intake.h"
#include "stations/StationList.h"
#include "text/Units.h"

namespace tarvik {

TStationStore::TStationStore(std::unique_ptr<aprs::TCacheTimer> timer, const TCacheMaker& makeCache)
    : m_cache(makeCache ? makeCache(std::move(timer)) : std::make_unique<aprs::TPacketCache>(std::move(timer))) {
  if (m_cache) m_cache->OnPurged = [this](aprs::TDateTime cutOff) { m_reach.Expire(cutOff); };
}

aprs::TPacketCache& TStationStore::RequireCache() const {
  if (!m_cache) throw std::runtime_error("There is no station cache");
  return *m_cache;
}

aprs::TPacketCache& TStationStore::Learn(const aprs::TAprsPacket& packet, std::string_view myCall,
                                         const TLogWriter& log) {
  aprs::TPacketCache& cache = RequireCache();
  log(packet.RawPacket);
  m_reach.Learn(packet, myCall);
  return cache;
}

bool TStationStore::Admits(const aprs::TAprsPacket& packet) const {
  return AcceptPacket(packet) || (AcceptStatusText(packet) && m_cache && m_cache->Holds(packet.StationName()));
}

void TStationStore::Hunt(const aprs::TAprsPacket& packet) {
  if (const TDfGroup* group = m_df.Add(packet)) m_dfDue.insert(group->Frequency);
}

bool TStationStore::Take(std::unique_ptr<aprs::TAprsPacket> packet, std::string_view myCall, const TLogWriter& log) {
  if (!packet) return false;
  Hunt(*packet);
  if (!Admits(*packet)) return false;
  aprs::TPacketCache& cache = Learn(*packet, myCall, log);
  cache.Update(std::move(packet));
  return true;
}

bool TStationStore::TakeParsed(const aprs::TAprsPacket& packet, std::string_view myCall, const TLogWriter& log) {
  Hunt(packet);
  if (!Admits(packet)) return false;
  Learn(packet, myCall, log).UpdateParsed(packet);
  return true;
}

void TStationStore::ReadHostList(host::TclsOxb& oxb, host::TclsStationInfo& stationInfo, const TLogWriter& log) {
  RequireCache();
  TStationListSink sink;
  sink.Accept = [](const aprs::TAprsPacket& packet) { return AcceptPacket(packet); };
  sink.Store = [this](const aprs::TAprsPacket& packet, const aprs::TStationListEntry& entry) {
    m_cache->UpdateListed(packet, entry);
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

const aprs::TAprsPacket* TStationStore::Find(const std::string& name) const {
  return m_cache ? m_cache->Find(name) : nullptr;
}

std::vector<TStationRow> TStationStore::StationRows() const { return tarvik::StationRows(RequireCache()); }

TStoreCounters TStationStore::Counters() const {
  const aprs::TPacketCache& cache = RequireCache();
  return {cache.Count(), cache.Added, cache.Replaced, cache.Deleted, cache.Expired, cache.Killed, cache.LetGo};
}

bool TStationStore::Remove(const std::string& name) {
  const aprs::TAprsPacket* station = Find(name);
  if (station == nullptr) return false;
  // An object's source is its sender, who is still heard.
  const std::string source = station->IsObjectOrItem() ? std::string() : station->Source.Callsign;
  m_cache->Remove(*station);
  if (!source.empty()) m_reach.Forget(source);
  return true;
}

void TStationStore::Purge(aprs::TDateTime cutOff) {
  if (!m_cache) return;
  m_cache->Purge(cutOff);
  m_reach.Expire(cutOff);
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

void TStationStore::SetDfWindow(int minutes) {
  m_df.SetWindow(minutes);
  for (const std::string& frequency : m_df.Frequencies()) m_dfDue.insert(frequency);
}

void TStationStore::ClearDfHunt(std::string_view frequency) {
  m_df.Clear(frequency);
  m_dfDue.emplace(frequency);
  if (const auto asked = m_dfAsked.find(frequency); asked != m_dfAsked.end()) m_dfAsked.erase(asked);
}

bool TStationStore::UpdateDfFixes(aprs::TDateTime now) {
  bool changed = false;
  // Groups whose reports all left the window go, with their fixes.
  for (const std::string& frequency : m_df.Prune(now)) {
    changed = m_dfFixes.erase(frequency) > 0 || changed;
    m_dfInputs.erase(frequency);
    m_dfAsked.erase(frequency);
  }
  for (const std::string& frequency : m_df.Frequencies()) {
    const auto last = m_dfInputs.find(frequency);
    const bool due = m_dfDue.contains(frequency);
    // Nothing came and nothing enters or leaves the window yet: no look at the reports.
    if (!due && last != m_dfInputs.end() && (last->second.NextChange == 0.0 || now < last->second.NextChange)) continue;
    const TDfGroup* group = m_df.Group(frequency);
    const TDfWindowSummary inputs = m_df.WindowSummary(frequency, now);
    if (inputs.Count == 0 && (group == nullptr || group->Rejected.empty())) {
      changed = m_dfFixes.erase(frequency) > 0 || changed;
      m_dfInputs[frequency] = inputs;
      m_dfAsked.erase(frequency);
      continue;
    }
    const bool same = last != m_dfInputs.end() && last->second.Count == inputs.Count &&
                      last->second.TimeSum == inputs.TimeSum && m_dfFixes.contains(frequency);
    m_dfInputs[frequency] = inputs;
    if (!due && same) continue;
    if (m_dfWorker) {
      m_dfAsked[frequency] = ++m_dfSerial;
      m_dfWorker->Request(frequency, m_df.InWindow(frequency, now), m_dfSerial);
      // Until it comes, the group shows its last fix, or an empty one.
      if (!m_dfFixes.contains(frequency)) {
        TDfFix waiting;
        waiting.Frequency = frequency;
        m_dfFixes[frequency] = std::make_shared<const TDfFix>(std::move(waiting));
        changed = true;
      }
      continue;
    }
    // The old fix goes first, unless a reader holds it: a hunt of thousands of
    // reports need not be held twice.
    std::shared_ptr<const TDfFix>& fix = m_dfFixes[frequency];
    fix.reset();
    fix = std::make_shared<const TDfFix>(ComputeDfFix(m_df.InWindow(frequency, now), frequency));
    changed = true;
  }
  // A cleared or let-go group has left the store's list of frequencies.
  for (auto it = m_dfFixes.begin(); it != m_dfFixes.end();) {
    const TDfGroup* group = m_df.Group(it->first);
    if (group != nullptr && (!group->Reports.empty() || !group->Rejected.empty())) {
      ++it;
      continue;
    }
    m_dfInputs.erase(it->first);
    m_dfAsked.erase(it->first);
    it = m_dfFixes.erase(it);
    changed = true;
  }
  m_dfDue.clear();
  return changed;
}

void TStationStore::UseDfWorker(TDfPoster post, TDfFixCompute compute) {
  m_dfWorker.reset();
  m_dfWorker = std::make_unique<TDfFixWorker>(
      std::move(post),
      [this](const std::string& frequency, std::uint64_t serial, std::shared_ptr<const TDfFix> fix) {
        TakeDfFix(frequency, serial, std::move(fix));
      },
      std::move(compute));
}

void TStationStore::TakeDfFix(const std::string& frequency, std::uint64_t serial, std::shared_ptr<const TDfFix> fix) {
  // A group cleared, let go or asked again since: the answer is out of date.
  const auto asked = m_dfAsked.find(frequency);
  if (asked == m_dfAsked.end() || asked->second != serial) return;
  m_dfAsked.erase(asked);
  m_dfFixes[frequency] = std::move(fix);
  if (OnDfFixes) OnDfFixes();
}

}  // namespace tarvik
