/*
 * Learns, for each receiver that heard a packet directly, which sources it heard, where they were
 * and when, for the measured-reach circles. Learn only queues a hearing; Settle writes the queue
 * into the receiver's open-addressing table of sources, keyed by a fixed-size upper-cased callsign
 * key. Receivers are found through a second open-addressing index of pointers into m_receivers,
 * whose heap-held receivers keep their addresses while the index is rebuilt. Expire, Sources and
 * Receivers settle the queue before they read. A full receiver makes room by dropping its oldest
 * sources in batches.
 */
#include "stations/MeasuredReach.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "stations/HeardDirectly.h"
#include "text/ProbeRun.h"
#include "text/Text.h"

namespace tarvik {

namespace {

constexpr std::uint64_t kMixLow = 0x9E3779B97F4A7C15ULL;   // 2^64 / golden ratio
constexpr std::uint64_t kMixHigh = 0xC2B2AE3D27D4EB4FULL;  // a 64-bit prime of xxHash
constexpr int kMixRotate = 31;
constexpr int kMixShift = 29;
constexpr std::size_t kFirstTableSize = 16;
constexpr std::size_t kBitsPerByte = 8;
// Hearings queued before they go into the tables, and how far ahead of the
// one being stored the slot of a later one is fetched.
constexpr std::size_t kQueueSize = 4096;
constexpr std::size_t kPrefetchAhead = 16;
// A full receiver picks this many of its oldest sources at a time to make
// room: the scan of its table is shared by that many new sources.
constexpr std::size_t kEvictBatch = kMaxSourcesPerReceiver / 4;

// Eight characters at a time in a word, upper-cased there: filling a byte
// array and reading it back as words would stall on every packet.
std::uint64_t UpperWord(std::string_view chars) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < chars.size(); ++i)
    word |= std::uint64_t{static_cast<unsigned char>(text::ToUpper(chars[i]))} << (kBitsPerByte * i);
  return word;
}

}  // namespace

// Nearest-rank percentile, found by partially reordering `distances` in place. With fewer than
// kMinReachSources it gives nothing. For example, with 10 distances and a percentile of 0.9, rank
// is ceil(9.0) = 9, so the 9th smallest is returned.
std::optional<double> ReachPercentile(std::vector<double>& distances) {
  if (distances.size() < static_cast<std::size_t>(kMinReachSources)) return std::nullopt;
  const auto rank = static_cast<std::size_t>(std::ceil(kReachPercentile * static_cast<double>(distances.size())));
  const auto nth = distances.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(distances.begin(), nth, distances.end());
  return *nth;
}

// The tables mask the hash with size - 1, so the shift folds high bits down into the low bits they
// use.
std::size_t TMeasuredReach::TCallKeyHash::operator()(const TCallKey& key) const noexcept {
  // Two multiplicative mixes folded together; the table takes the low bits.
  std::uint64_t h = key.Low * kMixLow ^ std::rotl(key.High * kMixHigh, kMixRotate);
  h ^= h >> kMixShift;
  return static_cast<std::size_t>(h * kMixLow);
}

// Reads the length from the byte of High where KeyOf put it. Characters 0 to 7 come from Low and
// later ones from High, byte i % kWord. For "ABCDEFGHIJ", "I" and "J" are bytes 0 and 1 of High.
std::string TMeasuredReach::TCallKey::Text() const {
  constexpr std::size_t kWord = sizeof(Low);
  const auto length = static_cast<std::size_t>(High >> (kBitsPerByte * (kSize - kWord)));
  std::string out(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint64_t word = i < kWord ? Low : High;
    out[i] = static_cast<char>(word >> (kBitsPerByte * (i % kWord)));
  }
  return out;
}

// Callsigns that are empty or longer than kSize give no key. Upper-casing makes "ab1c" and "AB1C"
// the same key.
std::optional<TMeasuredReach::TCallKey> TMeasuredReach::KeyOf(std::string_view callsign) {
  if (callsign.empty() || callsign.size() > TCallKey::kSize) return std::nullopt;
  constexpr std::size_t kWord = sizeof(TCallKey::Low);
  TCallKey key;
  key.Low = UpperWord(callsign.substr(0, kWord));
  // The length is stored above the characters in High, so keys of different lengths never compare
  // equal.
  key.High = UpperWord(callsign.substr(std::min(callsign.size(), kWord))) |
             std::uint64_t{callsign.size()} << (kBitsPerByte * (TCallKey::kSize - kWord));
  return key;
}

// Linear probing returns the source's slot or the first empty slot after its run. This needs a
// non-empty table with a free slot, or the loop never ends; Record keeps tables at most half full.
std::size_t TMeasuredReach::TReceiver::Probe(const TCallKey& source, std::size_t hash) const {
  const std::size_t mask = Table.size() - 1;
  std::size_t slot = hash & mask;
  while (!Table[slot].Source.Empty() && !(Table[slot].Source == source)) slot = (slot + 1) & mask;
  return slot;
}

TMeasuredReach::TSlot* TMeasuredReach::TReceiver::Find(const TCallKey& source) {
  if (Table.empty()) return nullptr;
  TSlot& slot = Table[Probe(source, TCallKeyHash{}(source))];
  return slot.Source.Empty() ? nullptr : &slot;
}

const TMeasuredReach::TSlot* TMeasuredReach::TReceiver::Find(const TCallKey& source) const {
  return const_cast<TReceiver*>(this)->Find(source);
}

// The caller passes an occupied slot; Count drops by one for it.
void TMeasuredReach::TReceiver::Erase(std::size_t slot) {
  probing::EraseSlot(
      Table, slot, [](const TSlot& s) { return s.Source.Empty(); },
      [](const TSlot& s) { return TCallKeyHash{}(s.Source); });
  --Count;
}

// Doubles the table, starting at kFirstTableSize, and re-probes every live slot. The eviction
// batch holds keys, not slots, so it stays usable after the move.
void TMeasuredReach::TReceiver::Grow() {
  std::vector<TSlot> old = std::move(Table);
  Table.assign(old.empty() ? kFirstTableSize : old.size() * 2, TSlot{});
  for (const TSlot& s : old)
    if (!s.Source.Empty()) Table[Probe(s.Source, TCallKeyHash{}(s.Source))] = s;
}

// A picked candidate is stale once it has been erased or heard again, which changes its Heard
// time.
bool TMeasuredReach::TReceiver::IsLive(const TOrderEntry& entry) const {
  const TSlot* slot = Find(entry.Source);
  return slot != nullptr && slot->Heard == entry.Heard;
}

// The kEvictBatch sources heard longest ago, oldest first. Sources come in
// with the clock, later than any of these, so each is the oldest in its turn
// unless it is heard again first.
void TMeasuredReach::TReceiver::PickEvictions() {
  Evict.clear();
  EvictNext = 0;
  for (const TSlot& s : Table)
    if (!s.Source.Empty()) Evict.push_back({s.Source, s.Heard});
  const auto byHeard = [](const TOrderEntry& a, const TOrderEntry& b) { return a.Heard < b.Heard; };
  const std::size_t keep = std::min(Evict.size(), kEvictBatch);
  const auto last = Evict.begin() + static_cast<std::ptrdiff_t>(keep);
  // A full partial sort is needed only when more sources than kEvictBatch are held.
  if (last != Evict.end()) std::nth_element(Evict.begin(), last, Evict.end(), byHeard);
  Evict.resize(keep);
  std::sort(Evict.begin(), Evict.end(), byHeard);
}

// Erases one source from the current batch and skips stale entries. A new batch is picked when the
// current one runs out; with an empty table nothing is erased.
void TMeasuredReach::TReceiver::DropOldest() {
  for (;;) {
    if (EvictNext == Evict.size()) {
      PickEvictions();
      if (Evict.empty()) return;
    }
    const TOrderEntry& oldest = Evict[EvictNext++];
    if (!IsLive(oldest)) continue;
    Erase(Probe(oldest.Source, TCallKeyHash{}(oldest.Source)));
    return;
  }
}

// Only hearings with a valid position that HeardDirectlyAsSent assigns to a receiver are queued.
// Both callsigns must fit a key. True means the hearing was queued, not yet stored.
bool TMeasuredReach::Learn(const aprs::TAprsPacket& packet, std::string_view myCall) {
  if (!packet.Position.Valid) return false;
  const std::string_view receiverCall = HeardDirectlyAsSent(packet, myCall);
  if (receiverCall.empty()) return false;
  const std::optional<TCallKey> receiverKey = KeyOf(receiverCall);
  const std::optional<TCallKey> sourceKey = KeyOf(packet.Source.Callsign);
  if (!receiverKey || !sourceKey) return false;

  if (m_queue.capacity() == 0) m_queue.reserve(kQueueSize);
  // The receiver pointer stays valid while queued: Expire settles before it drops receivers, and
  // Clear empties the queue with them.
  m_queue.push_back({&ReceiverOf(*receiverKey), *sourceKey, TCallKeyHash{}(*sourceKey),
                     static_cast<float>(packet.Position.Latitude.Value),
                     static_cast<float>(packet.Position.Longitude.Value), packet.Received});
  if (m_queue.size() == kQueueSize) Settle();
  return true;
}

// A known source only has its position and time overwritten. A new one first evicts if the
// receiver is full, then grows to keep the load at half. With Count 7 in 16 slots, 2*8 = 16 does
// not grow; with Count 8, 18 > 16 grows to 32.
void TMeasuredReach::Record(const THearing& hearing) {
  TReceiver& receiver = *hearing.Receiver;
  if (receiver.Table.empty()) receiver.Grow();
  std::size_t slot = receiver.Probe(hearing.Source, hearing.Hash);
  if (receiver.Table[slot].Source.Empty()) {
    if (receiver.Count >= kMaxSourcesPerReceiver) receiver.DropOldest();
    if (2 * (receiver.Count + 1) > static_cast<int>(receiver.Table.size())) receiver.Grow();
    slot = receiver.Probe(hearing.Source, hearing.Hash);  // the table may have changed
    ++receiver.Count;
  }
  TSlot& s = receiver.Table[slot];
  s.Source = hearing.Source;
  s.Latitude = hearing.Latitude;
  s.Longitude = hearing.Longitude;
  s.Heard = hearing.Heard;
}

void TMeasuredReach::Settle() const {
  // Each hearing's slot is most likely out of the processor's caches: asking
  // for the one kPrefetchAhead hearings on while storing this one keeps
  // several fetches under way at once.
  const auto prefetch = [](const THearing& hearing) {
    const std::vector<TSlot>& table = hearing.Receiver->Table;
    if (!table.empty()) __builtin_prefetch(&table[hearing.Hash & (table.size() - 1)], 1);
  };
  // Starts the first fetches before the loop, so that each store has one under way kPrefetchAhead
  // hearings ahead of it.
  for (std::size_t i = 0; i < std::min(kPrefetchAhead, m_queue.size()); ++i) prefetch(m_queue[i]);
  for (std::size_t i = 0; i < m_queue.size(); ++i) {
    if (i + kPrefetchAhead < m_queue.size()) prefetch(m_queue[i + kPrefetchAhead]);
    Record(m_queue[i]);
  }
  m_queue.clear();
}

// The same linear probing over the receiver index, where a null Receiver marks a free slot.
std::size_t TMeasuredReach::ProbeReceiver(const TCallKey& key) const {
  const std::size_t mask = m_receiverIndex.size() - 1;
  std::size_t slot = TCallKeyHash{}(key)&mask;
  while (m_receiverIndex[slot].Receiver != nullptr && !(m_receiverIndex[slot].Key == key)) slot = (slot + 1) & mask;
  return slot;
}

void TMeasuredReach::IndexReceivers(std::size_t size) {
  m_receiverIndex.assign(size, TReceiverSlot{});
  for (const auto& receiver : m_receivers)
    m_receiverIndex[ProbeReceiver(receiver->Key)] = {receiver->Key, receiver.get()};
}

// The index is rebuilt larger before probing, so it stays at most half full. An unknown key gets a
// new receiver appended to m_receivers.
TMeasuredReach::TReceiver& TMeasuredReach::ReceiverOf(const TCallKey& key) {
  if (2 * (m_receivers.size() + 1) > m_receiverIndex.size())
    IndexReceivers(std::max(kFirstTableSize, 2 * m_receiverIndex.size()));
  TReceiverSlot& slot = m_receiverIndex[ProbeReceiver(key)];
  if (slot.Receiver == nullptr) {
    m_receivers.push_back(std::make_unique<TReceiver>());
    m_receivers.back()->Key = key;
    slot = {key, m_receivers.back().get()};
  }
  return *slot.Receiver;
}

// Tables keep their size when rebuilt. The eviction batch is reset because it may name dropped
// sources. Receivers left with no sources are removed, and the index is rebuilt at its current
// size.
void TMeasuredReach::Expire(aprs::TDateTime cutOff) {
  Settle();
  for (const auto& receiver : m_receivers) {
    TReceiver& r = *receiver;
    const auto expired = [cutOff](const TSlot& s) { return !s.Source.Empty() && s.Heard < cutOff; };
    if (std::any_of(r.Table.begin(), r.Table.end(), expired)) {
      // Rebuilt from what is left: deleting in place would move entries
      // across the walk.
      std::vector<TSlot> old = std::move(r.Table);
      r.Table.assign(old.size(), TSlot{});
      r.Count = 0;
      for (const TSlot& s : old) {
        if (s.Source.Empty() || s.Heard < cutOff) continue;
        r.Table[r.Probe(s.Source, TCallKeyHash{}(s.Source))] = s;
        ++r.Count;
      }
      r.Evict.clear();
      r.EvictNext = 0;
    }
  }
  if (std::erase_if(m_receivers, [](const auto& r) { return r->Count == 0; }) > 0)
    IndexReceivers(m_receiverIndex.size());
}

void TMeasuredReach::Clear() {
  m_queue.clear();
  m_receivers.clear();
  m_receiverIndex.clear();
}

// Returns the receiver's sources heard at or after cutOff, newest first. The result is empty for a
// callsign that gives no key, for no receivers at all, or for an unknown receiver.
std::vector<TReachSource> TMeasuredReach::Sources(std::string_view receiver, aprs::TDateTime cutOff) const {
  Settle();
  std::vector<TReachSource> out;
  const std::optional<TCallKey> key = KeyOf(receiver);
  if (!key) return out;
  if (m_receiverIndex.empty()) return out;
  const TReceiver* found = m_receiverIndex[ProbeReceiver(*key)].Receiver;
  if (found == nullptr) return out;
  for (const TSlot& s : found->Table)
    if (!s.Source.Empty() && s.Heard >= cutOff) out.push_back({s.Source.Text(), s.Latitude, s.Longitude, s.Heard});
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.Heard > b.Heard; });
  return out;
}

// Returns the callsigns in m_receivers order; Expire's erase keeps that order.
std::vector<std::string> TMeasuredReach::Receivers() const {
  Settle();
  std::vector<std::string> out;
  out.reserve(m_receivers.size());
  for (const auto& receiver : m_receivers) out.push_back(receiver->Key.Text());
  return out;
}

}  // namespace tarvik
