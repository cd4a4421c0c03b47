// SPDX-License-Identifier: GPL-3.0-or-later
// The station cache: an ordered list of station records with a callsign index beside it.
#include "aprs/APRSCache.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "aprs/APRSParser.h"
#include "text/Units.h"

namespace aprs {

namespace {

int IntervalMilliseconds(int seconds) {
  const long long ms = static_cast<long long>(seconds) * units::kMillisecondsPerSecond;
  return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

// A killed object or item: its packet removes its entry.
bool IsKill(const TAprsPacket& packet) { return packet.IsObjectOrItem() && !packet.AprsObject.Active; }

}  // namespace

TPacketCache::TPacketCache(std::unique_ptr<TCacheTimer> timer) : m_timer(std::move(timer)) {
  if (!m_timer) m_timer = std::make_unique<TManualCacheTimer>();
  m_timer->SetInterval(IntervalMilliseconds(m_purgeInterval));
  m_timer->SetOnTimer([this] { PurgeTick(); });
  m_timer->Start();
}

TPacketCache::~TPacketCache() {
  m_timer->Stop();
  m_timer->SetOnTimer({});
}

bool TPacketCache::Add(std::unique_ptr<TAprsPacket> packet) {
  if (!packet) return false;
  return AddRecord(TStationRecord::OfPacket(std::move(packet)));
}

bool TPacketCache::AddRecord(TStationRecordPtr record) {
  m_entries.push_back(std::move(record));
  if (!m_indexStale) IndexInsert(static_cast<int>(m_entries.size() - 1));
  ++Added;
  if (MaxStations > 0 && Count() > MaxStations) TrimToLimit();
  return true;
}

void TPacketCache::TrimToLimit() {
  constexpr int kHeadroomDivisor = 64;
  const std::size_t count = static_cast<std::size_t>(Count());
  const std::size_t excess =
      count - static_cast<std::size_t>(MaxStations) + static_cast<std::size_t>(MaxStations / kHeadroomDivisor);
  // The time heard at which `excess` stations are reached: all heard before it
  // go, and of those heard just then, the first in the list.
  std::vector<TDateTime> heard;
  heard.reserve(count);
  for (const auto& entry : m_entries)
    if (entry) heard.push_back(entry->Received());
  const auto nth = heard.begin() + static_cast<std::ptrdiff_t>(excess - 1);
  std::nth_element(heard.begin(), nth, heard.end());
  const TDateTime last = *nth;
  const auto before = static_cast<std::size_t>(
      std::count_if(heard.begin(), heard.end(), [last](TDateTime received) { return received < last; }));
  std::size_t atLast = excess - before;

  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (!m_entries[i]) continue;
    const TDateTime received = m_entries[i]->Received();
    const bool goes = received < last || (received == last && atLast > 0);
    if (goes) {
      if (received == last) --atLast;
      m_entries[i].reset();
    } else {
      if (kept != i) m_entries[kept] = std::move(m_entries[i]);
      ++kept;
    }
  }
  m_entries.resize(kept);
  m_holes = 0;
  m_indexStale = true;
  Expired += static_cast<int>(excess);
  LetGo += static_cast<int>(excess);
}

bool TPacketCache::Update(std::unique_ptr<TAprsPacket> packet) {
  if (!packet) return false;
  if (IsKill(*packet)) return RemoveStation(*packet);  // the killing packet is freed on return

  // A position, not an index: the entry is replaced where it is, holes or not.
  const int position = Lookup(packet->StationName());
  if (position < 0) return Add(std::move(packet));
  UpdateAt(static_cast<std::size_t>(position), TStationRecord::OfPacket(std::move(packet)));
  return true;
}

void TPacketCache::UpdateAt(std::size_t position, TStationRecordPtr record) {
  const TStationRecord& entry = *m_entries[position];
  if (record->IsStatus() && !entry.IsStatus()) {
    SetStatusAt(position, record->Status());
    return;
  }
  if (!record->IsStatus() && !entry.Status().empty())
    record = TStationRecord::WithStatus(std::move(record), entry.Status());
  ReplaceAt(position, std::move(record));
}

void TPacketCache::SetStatusAt(std::size_t position, std::string_view status) {
  TStationRecordPtr& entry = m_entries[position];
  entry = TStationRecord::WithStatus(std::move(entry), status);
  Reindex(position);
}

bool TPacketCache::UpdateParsed(const TAprsPacket& packet) {
  if (IsKill(packet)) return RemoveStation(packet);
  if (!TStationRecord::LineGivesPacket(packet)) return Update(std::make_unique<TAprsPacket>(packet));
  TIndex::TSlot* slot = SlotOf(packet.StationName());
  if (slot == nullptr) return AddRecord(TStationRecord::OfParsed(packet));
  // The entry's memory takes the new line when it can: no allocation, and no
  // cold memory to free. Only a packet it kept waits for the next replace.
  TSlotValue& found = slot->Value;
  const bool status = packet.DataType == TAprsDataType::dtStatus;
  if (status && !m_entries[static_cast<std::size_t>(found.Position)]->IsStatus()) {
    SetStatusAt(static_cast<std::size_t>(found.Position), packet.Comment);
    return true;
  }
  // An entry with a status text has no room (RoomOf): OfParsed carries its text over.
  if (!status && TStationRecord::TextBytes(packet) <= found.Room) {
    found.Record->Rewrite(packet);
  } else {
    TStationRecordPtr& entry = m_entries[static_cast<std::size_t>(found.Position)];
    m_replacedPacket = entry->TakePacket();
    entry = TStationRecord::OfParsed(packet, std::move(entry));
    found.Record = entry.get();
    found.Room = RoomOf(*entry);
  }
  ++Replaced;
  return true;
}

bool TPacketCache::UpdateListed(const TAprsPacket& packet, const TStationListEntry& entry) {
  if (IsKill(packet)) return RemoveStation(packet);
  TStationRecordPtr record = TStationRecord::OfStationList(packet, entry);
  if (!record) return Update(std::make_unique<TAprsPacket>(packet));
  const int position = Lookup(packet.StationName());
  if (position < 0) return AddRecord(std::move(record));
  UpdateAt(static_cast<std::size_t>(position), std::move(record));
  return true;
}

void TPacketCache::Prefetch(const TAprsPacket& packet) const {
  if (m_indexStale) return;  // the look-up will rebuild the index first
  // The slot of the packet announced kAnnouncedKept announcements ago has had
  // time to arrive: now it tells where that station's record is, to be fetched
  // in turn. Only fetched: a record replaced since is never read here.
  TCallsignKey& key = m_announced[m_announcements++ % m_announced.size()];
  if (!key.Empty()) {
    const TIndex::TSlot* slot = m_index.Find(key, key.Hash());
    if (slot != nullptr) {
      const auto* bytes = reinterpret_cast<const char*>(slot->Value.Record);
      const std::size_t size = sizeof(TStationRecord) + slot->Value.Room;
      constexpr std::size_t kLine = 64;
      constexpr std::size_t kMostLines = 4;
      for (std::size_t at = 0; at < std::min(size, kLine * kMostLines); at += kLine) __builtin_prefetch(bytes + at, 1);
    }
  }
  key = TCallsignKey::Of(packet.StationName());
  m_index.Prefetch(key.Hash());
}

int TPacketCache::IndexOf(const TAprsPacket& packet) const {
  CloseHoles();
  return Lookup(packet.StationName());
}

bool TPacketCache::Replace(std::unique_ptr<TAprsPacket> packet, int index) {
  if (!packet) return false;
  CloseHoles();
  if (index == -1) index = IndexOf(*packet);
  if (index < 0 || index >= Count()) return false;
  const auto position = static_cast<std::size_t>(index);
  // An entry of another station in its place moves that station out of the index.
  if (m_entries[position]->Name() != packet->StationName()) m_indexStale = true;
  ReplaceAt(position, TStationRecord::OfPacket(std::move(packet)));
  return true;
}

void TPacketCache::ReplaceAt(std::size_t position, TStationRecordPtr record) {
  // The replaced entry is freed on the next replace, not now: its memory is cold
  // in a large cache, and freeing it while the next lookup waits for its own slot
  // lets the two waits overlap instead of adding up.
  m_replaced = std::exchange(m_entries[position], std::move(record));
  Reindex(position);
  ++Replaced;
}

bool TPacketCache::RemoveStation(const TAprsPacket& packet) {
  const int position = Lookup(packet.StationName());
  if (position < 0) return false;
  EraseAt(static_cast<std::size_t>(position));
  ++Killed;
  return true;
}

bool TPacketCache::Remove(const TAprsPacket& packet) {
  // `packet` may be the entry itself: find its index before anything is freed.
  return Delete(IndexOf(packet));
}

bool TPacketCache::Delete(int index) {
  if (index < 0 || index >= Count()) return false;
  CloseHoles();
  EraseAt(static_cast<std::size_t>(index));
  ++Deleted;
  return true;
}

void TPacketCache::EraseAt(std::size_t position) {
  if (m_duplicates)
    m_indexStale = true;
  else if (!m_indexStale)
    IndexErase(position);
  if (position + 1 == m_entries.size()) {
    m_entries.pop_back();  // no hole at the end
  } else {
    m_entries[position].reset();
    ++m_holes;
  }
}

void TPacketCache::CloseHoles() const {
  if (m_holes == 0) return;
  std::erase(m_entries, nullptr);
  m_holes = 0;
  m_indexStale = true;
}

void TPacketCache::Clear() {
  m_replaced.reset();
  m_replacedPacket.reset();
  m_entries.clear();
  m_holes = 0;
  m_duplicates = false;
  m_index.Clear();
  m_indexStale = false;
}

void TPacketCache::ResetCounters() {
  Added = 0;
  Deleted = 0;
  Expired = 0;
  Killed = 0;
  Replaced = 0;
  Purges = 0;
  LetGo = 0;
}

void TPacketCache::Purge(TDateTime cutOff) {
  if (!(cutOff > 0)) cutOff = NowUtc() - MaxAge / units::kMinutesPerDay;
  // One pass that keeps the survivors in order; a walk from last to first, deleting
  // as it goes, would free the same entries in quadratic time.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (!m_entries[i]) continue;  // a hole, closed with the rest
    if (m_entries[i]->Received() < cutOff) {
      m_entries[i].reset();
      ++Expired;
    } else {
      if (kept != i) m_entries[kept] = std::move(m_entries[i]);
      ++kept;
    }
  }
  m_holes = 0;
  if (kept == m_entries.size()) return;
  m_entries.resize(kept);
  m_indexStale = true;
}

void TPacketCache::PurgeTick() {
  const TDateTime cutOff = NowUtc() - MaxAge / units::kMinutesPerDay;
  Purge(cutOff);
  ++Purges;
  if (OnPurged) OnPurged(cutOff);
}

TStationRecord* TPacketCache::RecordAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  CloseHoles();
  return m_entries[static_cast<std::size_t>(index)].get();
}

TAprsPacket* TPacketCache::KeptAt(std::size_t position) const {
  TAprsPacket* packet = m_entries[position]->Kept();
  Reindex(position);  // no more room: the record keeps the packet from now on
  return packet;
}

TAprsPacket* TPacketCache::Items(int index) const {
  if (RecordAt(index) == nullptr) return nullptr;
  return KeptAt(static_cast<std::size_t>(index));
}

TAprsPacket* TPacketCache::Find(const std::string& callsign) const {
  const int position = Lookup(callsign);
  return position < 0 ? nullptr : KeptAt(static_cast<std::size_t>(position));
}

int TPacketCache::IndexOfName(std::string_view name) const {
  CloseHoles();
  return Lookup(name);
}

std::string_view TPacketCache::StatusText(int index) const {
  const TStationRecord* record = RecordAt(index);
  return record == nullptr ? std::string_view() : record->Status();
}

const TAprsPacket* TPacketCache::Brief(int index, TAprsPacket& scratch) const {
  const TStationRecord* record = RecordAt(index);
  return record == nullptr ? nullptr : record->Brief(scratch);
}

const TAprsPacket* TPacketCache::Whole(int index, TAprsPacket& scratch) const {
  const TStationRecord* record = RecordAt(index);
  return record == nullptr ? nullptr : record->Whole(scratch);
}

void TPacketCache::SetEnabled(bool value) {
  m_enabled = value;
  if (value)
    m_timer->Start();
  else
    m_timer->Stop();
}

void TPacketCache::SetPurgeInterval(int seconds) {
  m_purgeInterval = seconds;
  m_timer->Stop();
  m_timer->SetInterval(IntervalMilliseconds(seconds));
  // A disabled cache stays disabled: a new interval must not switch purging back on.
  if (m_enabled) m_timer->Start();
}

auto TPacketCache::SameCallsign(std::string_view callsign) const {
  return [callsign](const TIndex::TSlot& slot) { return slot.Value.Record->Name() == callsign; };
}

TPacketCache::TIndex::TSlot* TPacketCache::SlotOf(std::string_view callsign) const {
  EnsureIndex();
  const TCallsignKey key = TCallsignKey::Of(callsign);
  return m_index.Find(key, key.Hash(), SameCallsign(callsign));
}

int TPacketCache::Lookup(std::string_view callsign) const {
  const TIndex::TSlot* slot = SlotOf(callsign);
  return slot == nullptr ? -1 : slot->Value.Position;
}

std::uint32_t TPacketCache::RoomOf(const TStationRecord& record) {
  // A record with a status text keeps it through the next packet, which an
  // update in place, writing the packet's texts only, would not.
  return record.KeepsPacket() || !record.Status().empty() ? 0 : record.Capacity();
}

void TPacketCache::Reindex(std::size_t position) const {
  if (m_indexStale) return;  // the rebuild reads every entry afresh
  const TStationRecord& record = *m_entries[position];
  TIndex::TSlot* slot = SlotOf(record.Name());
  if (slot == nullptr || slot->Value.Position != static_cast<std::int32_t>(position)) return;
  slot->Value.Record = m_entries[position].get();
  slot->Value.Room = RoomOf(record);
}

void TPacketCache::IndexInsert(int position) const {
  const std::string_view callsign = m_entries[static_cast<std::size_t>(position)]->Name();
  const TCallsignKey key = TCallsignKey::Of(callsign);
  const auto [slot, made] = m_index.Insert(key, key.Hash(), SameCallsign(callsign));
  TStationRecord* record = m_entries[static_cast<std::size_t>(position)].get();
  if (made)
    slot->Value = {record, position, RoomOf(*record)};
  else
    m_duplicates = true;  // an earlier entry of the same station stays the one that is found
}

void TPacketCache::IndexErase(std::size_t position) {
  const std::string_view callsign = m_entries[position]->Name();
  const TCallsignKey key = TCallsignKey::Of(callsign);
  const TIndex::TSlot* slot = m_index.Find(key, key.Hash(), SameCallsign(callsign));
  // Not indexed: cannot happen without duplicates, which rebuild the index instead.
  if (slot == nullptr || slot->Value.Position != static_cast<std::int32_t>(position)) return;
  m_index.Erase(*slot);
}

void TPacketCache::EnsureIndex() const {
  if (m_indexStale) RebuildIndex();
}

void TPacketCache::RebuildIndex() const {
  m_index.Reset(m_entries.size());
  m_indexStale = false;
  m_duplicates = false;
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]) IndexInsert(static_cast<int>(i));
}

}  // namespace aprs
