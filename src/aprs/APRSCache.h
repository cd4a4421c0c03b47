// SPDX-License-Identifier: GPL-3.0-or-later
// The station cache: the latest accepted packet of every heard station.
//
// One entry per station, in order of first arrival: a station by its
// callsign, an object or item by its own name (StationName), so that an object
// never takes its sender's place and a kill removes only the object. The cache owns
// every packet in it. A packet the parser made from its line is kept as a
// compact record of the line and the values its readers use (StationRecord.h);
// Items and Find give it whole, parsed again as it was received. A station removed on its own (a killed object, Delete)
// leaves a hole that the next walk by index closes, so that a feed full of
// kills costs the same per packet however many stations are cached. Stations not heard for MaxAge minutes are purged by
// a timer that the owner supplies (a QTimer in the program, a fake in tests).
//
// A status report places its station at most in a locator's square: it takes
// the place of an earlier status only. To an entry of any other kind it brings
// just its text, which the entry keeps, as later packets of the station do,
// until the next status.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "aprs/APRSData.h"
#include "aprs/CallsignIndex.h"
#include "aprs/StationRecord.h"

namespace aprs {

// The purge timer seam: the cache sets the interval and the tick, starts and stops it.
class TCacheTimer {
 public:
  virtual ~TCacheTimer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual void SetOnTimer(std::function<void()> tick) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

// A timer that never fires: for tools and tests that purge by hand.
class TManualCacheTimer : public TCacheTimer {
 public:
  void SetInterval(int milliseconds) override { Interval = milliseconds; }
  void SetOnTimer(std::function<void()> tick) override { OnTimer = std::move(tick); }
  void Start() override { Running = true; }
  void Stop() override { Running = false; }
  void Fire() {
    if (Running && OnTimer) OnTimer();
  }

  int Interval = 0;
  bool Running = false;
  std::function<void()> OnTimer;
};

// Minutes an unheard station stays in the cache, and seconds between two purges, until set otherwise.
inline constexpr int kDefaultMaxAgeMinutes = 60;
inline constexpr int kDefaultPurgeIntervalSeconds = 60;
// The most stations the cache holds until set otherwise: more than the whole
// worldwide APRS-IS feed hears in a day, and a bound on what a flood of
// made-up callsigns can take.
inline constexpr int kDefaultMaxStations = 250000;

class TPacketCache {
 public:
  explicit TPacketCache(std::unique_ptr<TCacheTimer> timer = std::make_unique<TManualCacheTimer>());
  virtual ~TPacketCache();
  TPacketCache(const TPacketCache&) = delete;
  TPacketCache& operator=(const TPacketCache&) = delete;

  virtual bool Add(std::unique_ptr<TAprsPacket> packet);
  virtual bool Update(std::unique_ptr<TAprsPacket> packet);
  virtual int IndexOf(const TAprsPacket& packet) const;
  // Update for a packet the parser made from its RawPacket at its Received
  // time, handed over by the caller who keeps it: the cache keeps the line and
  // the values its readers use, not the packet.
  bool UpdateParsed(const TAprsPacket& packet);
  // Update for a packet decoded from an entry of the host's station list
  // (DecodeStationListEntry): the cache keeps the entry, not the packet.
  bool UpdateListed(const TAprsPacket& packet, const TStationListEntry& entry);
  // Starts fetching the index slot `packet`'s station will be looked up in, so
  // that a caller who hands the packet over a little later (through an event
  // queue, say) finds the slot in the processor's caches instead of waiting
  // for memory. Each announcement also fetches the record of the station
  // announced kAnnouncedKept announcements before it, whose slot has arrived
  // by then: for callers who announce packets further ahead than that.
  // Changes nothing the caller can see.
  void Prefetch(const TAprsPacket& packet) const;

  bool Replace(std::unique_ptr<TAprsPacket> packet, int index = -1);
  bool RemoveStation(const TAprsPacket& packet);
  bool Remove(const TAprsPacket& packet);
  bool Delete(int index);
  void Clear();
  void ResetCounters();
  void Purge(TDateTime cutOff);

  int Count() const { return static_cast<int>(m_entries.size() - m_holes); }
  // The entry at `index`, or nothing when the index is out of range. The
  // packet stays with its entry until the entry is replaced or removed: for
  // readers of one station; a walk over all of them reads Brief or Whole.
  TAprsPacket* Items(int index) const;
  // The entry of a station by its callsign, or nothing.
  TAprsPacket* Find(const std::string& callsign) const;
  // The index of the entry of a station by its name, or -1.
  int IndexOfName(std::string_view name) const;
  // Whether a station of that name has an entry; unlike IndexOfName, it
  // leaves the holes as they are.
  bool Holds(std::string_view name) const { return Lookup(name) >= 0; }
  // The text of the latest status report of the station at `index`; empty
  // when none came or the index is out of range.
  std::string_view StatusText(int index) const;
  // The entry at `index` for a reader of the values a record keeps (see
  // TStationRecord::Brief), in `scratch` unless the packet is kept whole;
  // nothing when the index is out of range.
  const TAprsPacket* Brief(int index, TAprsPacket& scratch) const;
  // The whole entry at `index`, parsed again into `scratch` unless kept whole.
  const TAprsPacket* Whole(int index, TAprsPacket& scratch) const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  int PurgeInterval() const { return m_purgeInterval; }
  void SetPurgeInterval(int seconds);

  TCacheTimer& Timer() { return *m_timer; }

  // Called after every purge by the timer with the cut-off it used, so that
  // what is kept beside the cache can age with it.
  std::function<void(TDateTime cutOff)> OnPurged;

  int MaxAge = kDefaultMaxAgeMinutes;
  // Past this many stations the oldest-heard go first, counted as expired;
  // 0 or less holds any number.
  int MaxStations = kDefaultMaxStations;
  int Added = 0;
  int Deleted = 0;
  int Expired = 0;
  int Killed = 0;
  int Replaced = 0;
  int Purges = 0;
  // How many stations went to keep the cache within MaxStations (counted in Expired too).
  int LetGo = 0;

 private:
  void PurgeTick();
  // Lets the oldest-heard stations go until the cache is within MaxStations,
  // a little below it when the limit is large, so that a flood of new stations
  // pays for the walk over the cache once in many additions.
  void TrimToLimit();
  bool AddRecord(TStationRecordPtr record);
  void ReplaceAt(std::size_t position, TStationRecordPtr record);
  // The entry at `position` updated with `record` of the same station: a
  // status brings only its text to an entry of another kind; anything else
  // replaces the entry, keeping its status text.
  void UpdateAt(std::size_t position, TStationRecordPtr record);
  // Gives the entry at `position` the status text `status`, in place of nothing.
  void SetStatusAt(std::size_t position, std::string_view status);
  // The record at `index` after closing the holes, or nothing.
  TStationRecord* RecordAt(int index) const;
  // The whole packet of the entry at `position`, kept with it from now on.
  TAprsPacket* KeptAt(std::size_t position) const;
  // Frees the entry at `position` and leaves a hole there; the index forgets it.
  void EraseAt(std::size_t position);
  // Closes the holes, keeping the order of the entries; positions become indices again.
  void CloseHoles() const;
  // What the index holds of an entry: where it is, its record, and how many
  // bytes of text the record takes in place (0 when it keeps a packet), so
  // that an update in place reads no memory of the entry but its slot, which
  // in a large cache is cold.
  struct TSlotValue {
    TStationRecord* Record = nullptr;
    std::int32_t Position = 0;
    std::uint32_t Room = 0;
  };
  static std::uint32_t RoomOf(const TStationRecord& record);
  // The index of entries by callsign. A callsign longer than its key (no
  // AX.25 callsign or object name is) is compared in full in its entry.
  using TIndex = TCallsignIndex<TSlotValue>;
  // The slot of the first entry of `callsign`, or nothing.
  TIndex::TSlot* SlotOf(std::string_view callsign) const;
  // Brings the slot of the entry at `position` up to date with its record.
  void Reindex(std::size_t position) const;

  // Position of the first entry of `callsign`, or -1. A position counts holes:
  // it is an index only when there are none.
  int Lookup(std::string_view callsign) const;
  // The test of whether a slot whose key equals that of `callsign` is the slot
  // of `callsign`, by the entry's callsign.
  auto SameCallsign(std::string_view callsign) const;
  // Takes the slot of the entry at `position` out of the index.
  void IndexErase(std::size_t position);
  // Adds `position` for its entry unless an earlier entry of that callsign is indexed.
  void IndexInsert(int position) const;
  // Rebuilds the index in one pass when closing holes or a purge shifted positions,
  // a Replace at an index changed the entry's callsign, or an entry with a duplicate went.
  void EnsureIndex() const;
  void RebuildIndex() const;

  bool m_enabled = true;
  // Entries in order of arrival; an empty pointer is a hole (m_holes of them).
  // Closing them is a change of layout only, hence done in const walks too.
  mutable std::vector<TStationRecordPtr> m_entries;
  mutable std::size_t m_holes = 0;
  mutable TIndex m_index;
  mutable bool m_indexStale = false;
  // The keys of the packets announced last (Prefetch), whose records later announcements fetch.
  static constexpr std::size_t kAnnouncedKept = 4;
  mutable std::array<TCallsignKey, kAnnouncedKept> m_announced{};
  mutable std::size_t m_announcements = 0;
  // Set once a callsign has two entries (only Add and Replace can do that): then
  // erasing its first entry must bring the second into the index, which a rebuild does.
  mutable bool m_duplicates = false;
  int m_purgeInterval = kDefaultPurgeIntervalSeconds;
  std::unique_ptr<TCacheTimer> m_timer;
  // The entry last replaced, or the packet it kept, freed on the next replace or Clear.
  TStationRecordPtr m_replaced;
  std::unique_ptr<TAprsPacket> m_replacedPacket;
};

}  // namespace aprs
