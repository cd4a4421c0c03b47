// SPDX-License-Identifier: GPL-3.0-or-later
// The station store: what the program keeps of the stations it hears. It owns
// the station cache, the measured reach learnt from the same packets, and the
// circles the last draw pass and the last "Draw Reach" put on the host's map,
// which "Export..." writes, and the hunt: the DF reports of the accepted
// packets with the fix of each frequency. Every station enters the cache here, whether its
// packet was heard live or read from the host's own station list, and leaves
// it here, so that the reach always follows the cache. No Qt.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "aprs/APRSCache.h"
#include "aprs/APRSData.h"
#include "stations/StationList.h"
#include "stations/circles/CircleExport.h"
#include "stations/circles/DrawPass.h"
#include "stations/df/DfFix.h"
#include "stations/df/DfFixWorker.h"
#include "stations/df/DfStore.h"
#include "stations/reach/Coverage.h"
#include "stations/reach/MeasuredReach.h"

namespace host {
class TclsOxb;
class TclsStationInfo;
}  // namespace host

namespace tarvik {

// Where the store's lines for the packet log go.
using TLogWriter = std::function<void(const std::string& line)>;

// What the store has counted since it began or was last cleared (Clear List,
// Reload List), and how many stations it holds.
struct TStoreCounters {
  int Count = 0;
  int Added = 0;
  int Replaced = 0;  // packets that took the place of their station's last one
  int Deleted = 0;   // removed by the user
  int Expired = 0;   // not heard within the expiry age, or let go to stay within the limit
  int Killed = 0;    // objects and items their senders killed
  int LetGo = 0;     // of Expired, those let go to stay within the limit
};

class TStationStore {
 public:
  // Makes the store's cache on the purge timer it is given: a plain cache
  // unless a test wants one that fails.
  using TCacheMaker = std::function<std::unique_ptr<aprs::TPacketCache>(std::unique_ptr<aprs::TCacheTimer> timer)>;

  // Builds the cache on `timer` (none: a timer that never fires), purging
  // every kDefaultPurgeIntervalSeconds the stations not heard for the expiry
  // age; the sources of the stations it purges leave the reach with them. A
  // maker that makes no cache leaves a store that refuses every station it
  // would keep: taking one throws, and so do the readers of all its stations
  // (StationRows, Counters, CoverageRows); a lookup finds nothing.
  explicit TStationStore(std::unique_ptr<aprs::TCacheTimer> timer = nullptr, const TCacheMaker& makeCache = {});
  TStationStore(const TStationStore&) = delete;
  TStationStore& operator=(const TStationStore&) = delete;

  const TMeasuredReach& Reach() const { return m_reach; }

  // ---- The stations -----------------------------------------------------------
  int Count() const { return m_cache ? m_cache->Count() : 0; }
  // The station (or object, or item) of that name, or nothing. It stays valid
  // until the store takes, purges or removes a station.
  const aprs::TAprsPacket* Find(const std::string& name) const;
  // Every station as a row of the station list, in the order first heard.
  std::vector<TStationRow> StationRows() const;
  TStoreCounters Counters() const;
  // Removes the station of that name, which leaves the reach too (an object
  // or item leaves only itself). Whether the store held it.
  bool Remove(const std::string& name);
  // Purges the stations not heard since `cutOff`, as the purge timer does.
  void Purge(aprs::TDateTime cutOff);

  // The expiry age in minutes: stations not heard for so long go at the next purge.
  int MaxAge() const { return m_cache ? m_cache->MaxAge : aprs::kDefaultMaxAgeMinutes; }
  void SetMaxAge(int minutes) {
    if (m_cache) m_cache->MaxAge = minutes;
  }
  // The most stations held; past it the oldest-heard go (0 or less: no limit).
  int MaxStations() const { return m_cache ? m_cache->MaxStations : aprs::kDefaultMaxStations; }
  void SetMaxStations(int stations) {
    if (m_cache) m_cache->MaxStations = stations;
  }
  // Whether the purge timer runs, and its period in seconds.
  bool Purging() const { return m_cache && m_cache->Enabled(); }
  int PurgeInterval() const { return m_cache ? m_cache->PurgeInterval() : aprs::kDefaultPurgeIntervalSeconds; }

  // A packet heard live. A packet that fails the acceptance test is freed,
  // unlogged, unless it is a status of a station held, whose text it brings. An accepted one hands its line to `log`,
  // teaches the reach who heard its source directly (`myCall` is the host's own station), and enters the cache. The
  // line goes first, so that a cache that fails leaves the packet in the log before the failure. Returns whether the
  // packet entered; throws when there is no cache. Its DF report, if any, goes into the hunt whether or not the
  // packet enters, and the fix waits for UpdateDfFixes.
  bool Take(std::unique_ptr<aprs::TAprsPacket> packet, std::string_view myCall, const TLogWriter& log);
  // The same for a packet the parser made from its RawPacket at its Received
  // time, which the caller keeps: the cache keeps its line and the values its
  // readers use (TPacketCache::UpdateParsed).
  bool TakeParsed(const aprs::TAprsPacket& packet, std::string_view myCall, const TLogWriter& log);
  // Tells the cache a packet is on its way (TPacketCache::Prefetch).
  void Expect(const aprs::TAprsPacket& packet) const {
    if (m_cache) m_cache->Prefetch(packet);
  }

  // Reads the host's own station list into the cache: each station that is
  // valid and passes the acceptance test. Nothing goes to the log but the
  // problems of single stations, and nothing is learnt for the reach: the
  // host's list keeps no path, so it cannot tell who heard a station.
  void ReadHostList(host::TclsOxb& oxb, host::TclsStationInfo& stationInfo, const TLogWriter& log);

  // Clear List and Reload List start afresh: no station, no counter, nobody heard.
  void Clear();

  // The draw pass over the cache on the host's map; its circles replace the
  // last pass's, also when the host fails part way. Nothing without a cache.
  void PlotCircles(TMapSource& host, const TCircleChoice& choice, bool fullSize);
  // The measured reach of the cached stations, from the sources heard within
  // the cache's expiry age before `now`.
  std::vector<TCoverageRow> CoverageRows(aprs::TDateTime now) const;
  // The reach circles of `rows` on the host's map; they replace the last ones.
  void PlotReachCircles(TMapSource& host, const std::vector<TCoverageRow>& rows);
  const std::vector<TExportCircle>& LastPassCircles() const { return m_lastPassCircles; }
  const std::vector<TExportCircle>& LastReachCircles() const { return m_lastReachCircles; }

  // ---- The hunt -------------------------------------------------------------
  const TDfStore& Df() const { return m_df; }
  // The window of the fixes, minutes; every fix is due again.
  void SetDfWindow(int minutes);
  // "Clear hunt": the group's reports and its fix are gone.
  void ClearDfHunt(std::string_view frequency);
  // Whether a group took a report, or was cleared, since its last fix.
  bool DfFixesDue() const { return !m_dfDue.empty(); }
  // Recomputes the fix of every group that is due or whose reports inside the
  // window ending at `now` changed since its last fix, each at most once: a
  // burst of reports costs one fix per group. Whether any fix changed. With a
  // worker (UseDfWorker) the fixes are only asked for here, and a group keeps
  // its last fix until the new one arrives.
  bool UpdateDfFixes(aprs::TDateTime now);
  // From now on fixes are made on a worker thread; `post` runs the answers on
  // this store's thread, where they replace the groups' fixes and OnDfFixes is told.
  void UseDfWorker(TDfPoster post, TDfFixCompute compute = nullptr);
  // Told on this store's thread when a fix made by the worker has replaced a group's.
  std::function<void()> OnDfFixes;
  // Whether a fix asked of the worker has not arrived yet.
  bool DfFixesPending() const { return !m_dfAsked.empty(); }
  bool DfFixPending(std::string_view frequency) const { return m_dfAsked.contains(frequency); }
  // Waits until the worker has made and posted every fix asked of it (tests,
  // orderly ends); the answers still wait for this thread's turn to run.
  void WaitForDfWorker() {
    if (m_dfWorker) m_dfWorker->WaitIdle();
  }
  // The latest fix of each group that has reports, by frequency.
  // Each held as a whole, so that a reader may keep one while the next is made.
  const std::map<std::string, std::shared_ptr<const TDfFix>, std::less<>>& DfFixes() const { return m_dfFixes; }

 private:
  // Whether a packet heard live enters the cache: one that passes the
  // acceptance test, or a status of a station the cache holds, for its text.
  bool Admits(const aprs::TAprsPacket& packet) const;
  // Throws "There is no station cache" when the maker made none.
  aprs::TPacketCache& RequireCache() const;
  // Every DF report goes into the hunt, whether or not its packet may enter
  // the cache: a bearing sent as an object, or through the Internet, counts.
  void Hunt(const aprs::TAprsPacket& packet);
  // A fix from the worker: it replaces the group's fix when it answers the newest request.
  void TakeDfFix(const std::string& frequency, std::uint64_t serial, std::shared_ptr<const TDfFix> fix);
  // Take's steps before the cache: the log and the reach.
  aprs::TPacketCache& Learn(const aprs::TAprsPacket& packet, std::string_view myCall, const TLogWriter& log);

  std::unique_ptr<aprs::TPacketCache> m_cache;
  TMeasuredReach m_reach;
  std::vector<TExportCircle> m_lastPassCircles;
  std::vector<TExportCircle> m_lastReachCircles;
  TDfStore m_df;
  std::map<std::string, std::shared_ptr<const TDfFix>, std::less<>> m_dfFixes;
  // What each fix was made from, and when a report next enters or leaves its window.
  std::map<std::string, TDfWindowSummary, std::less<>> m_dfInputs;
  std::set<std::string, std::less<>> m_dfDue;
  // The serial of the fix asked of the worker, per group, until it arrives.
  std::map<std::string, std::uint64_t, std::less<>> m_dfAsked;
  std::uint64_t m_dfSerial = 0;
  // Last: its thread ends before the data its answers would replace.
  std::unique_ptr<TDfFixWorker> m_dfWorker;
};

}  // namespace tarvik
