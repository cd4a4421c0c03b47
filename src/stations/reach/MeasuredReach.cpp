// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/reach/MeasuredReach.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "stations/reach/HeardDirectly.h"

namespace tarvik {

namespace {

constexpr std::uint64_t kMixLow = 0x9E3779B97F4A7C15ULL;   // 2^64 / golden ratio
constexpr std::uint64_t kMixHigh = 0xC2B2AE3D27D4EB4FULL;  // a 64-bit prime of xxHash
constexpr int kMixRotate = 31;
constexpr int kMixShift = 29;

// Hearings queued before they go into the tables, and how far ahead of the
// one being stored the slot of a later one is fetched.
constexpr std::size_t kQueueSize = 4096;
constexpr std::size_t kPrefetchAhead = 16;
// A full receiver picks this many of its oldest sources at a time to make
// room: the scan of its table is shared by that many new sources.
constexpr std::size_t kEvictBatch = kMaxSourcesPerReceiver / 4;

}  // namespace

std::optional<double> ReachPercentile(std::vector<double>& distances) {
  if (distances.size() < static_cast<std::size_t>(kMinReachSources)) return std::nullopt;
  const auto rank = static_cast<std::size_t>(std::ceil(kReachPercentile * static_cast<double>(distances.size())));
  const auto nth = distances.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(distances.begin(), nth, distances.end());
  return *nth;
}

std::size_t TMeasuredReach::TTableHash::operator()(const TCallsignKey& key) const noexcept {
  // Two multiplicative mixes folded together; the table takes the low bits.
  std::uint64_t h = key.Low() * kMixLow ^ std::rotl(key.High() * kMixHigh, kMixRotate);
  h ^= h >> kMixShift;
  return static_cast<std::size_t>(h * kMixLow);
}

std::optional<aprs::TCallsignKey> TMeasuredReach::KeyOf(std::string_view callsign) {
  if (callsign.empty() || callsign.size() > TCallsignKey::kChars) return std::nullopt;
  return TCallsignKey::Upper(callsign);
}

bool TMeasuredReach::TReceiver::IsLive(const TOrderEntry& entry) const {
  const TSources::TSlot* slot = Sources.Find(entry.Source);
  return slot != nullptr && slot->Value.Heard == entry.Heard;
}

// The kEvictBatch sources heard longest ago, oldest first. Sources come in
// with the clock, later than any of these, so each is the oldest in its turn
// unless it is heard again first.
void TMeasuredReach::TReceiver::PickEvictions() {
  Evict.clear();
  EvictNext = 0;
  for (const TSources::TSlot& s : Sources.Slots())
    if (!s.Key.Empty()) Evict.push_back({s.Key, s.Value.Heard});
  const auto byHeard = [](const TOrderEntry& a, const TOrderEntry& b) { return a.Heard < b.Heard; };
  const std::size_t keep = std::min(Evict.size(), kEvictBatch);
  const auto last = Evict.begin() + static_cast<std::ptrdiff_t>(keep);
  if (last != Evict.end()) std::nth_element(Evict.begin(), last, Evict.end(), byHeard);
  Evict.resize(keep);
  std::sort(Evict.begin(), Evict.end(), byHeard);
}

void TMeasuredReach::TReceiver::DropOldest() {
  for (;;) {
    if (EvictNext == Evict.size()) {
      PickEvictions();
      if (Evict.empty()) return;
    }
    const TOrderEntry& oldest = Evict[EvictNext++];
    if (!IsLive(oldest)) continue;
    Sources.Erase(*Sources.Find(oldest.Source));
    return;
  }
}

bool TMeasuredReach::Learn(const aprs::TAprsPacket& packet, std::string_view myCall) {
  if (!packet.Position.Valid) return false;
  const std::string_view receiverCall = HeardDirectlyAsSent(packet, myCall);
  if (receiverCall.empty()) return false;
  const std::optional<TCallsignKey> receiverKey = KeyOf(receiverCall);
  const std::optional<TCallsignKey> sourceKey = KeyOf(packet.Source.Callsign);
  if (!receiverKey || !sourceKey) return false;

  if (m_queue.capacity() == 0) m_queue.reserve(kQueueSize);
  const THeard heard{static_cast<float>(packet.Position.Latitude.Value),
                     static_cast<float>(packet.Position.Longitude.Value), packet.Received};
  m_queue.push_back({&ReceiverOf(*receiverKey), *sourceKey, TTableHash{}(*sourceKey), heard});
  if (m_queue.size() == kQueueSize) Settle();
  return true;
}

void TMeasuredReach::Record(const THearing& hearing) {
  TReceiver& receiver = *hearing.Receiver;
  TSources::TSlot* slot = receiver.Sources.Find(hearing.Source, hearing.Hash);
  if (slot == nullptr) {
    if (receiver.Sources.Count() >= static_cast<std::size_t>(kMaxSourcesPerReceiver)) receiver.DropOldest();
    slot = receiver.Sources.Insert(hearing.Source, hearing.Hash).first;
  }
  slot->Value = hearing.Heard;
}

void TMeasuredReach::Settle() const {
  // Each hearing's slot is most likely out of the processor's caches: asking
  // for the one kPrefetchAhead hearings on while storing this one keeps
  // several fetches under way at once.
  const auto prefetch = [](const THearing& hearing) { hearing.Receiver->Sources.Prefetch(hearing.Hash); };
  for (std::size_t i = 0; i < std::min(kPrefetchAhead, m_queue.size()); ++i) prefetch(m_queue[i]);
  for (std::size_t i = 0; i < m_queue.size(); ++i) {
    if (i + kPrefetchAhead < m_queue.size()) prefetch(m_queue[i + kPrefetchAhead]);
    Record(m_queue[i]);
  }
  m_queue.clear();
}

TMeasuredReach::TReceiver& TMeasuredReach::ReceiverOf(const TCallsignKey& key) {
  const auto [slot, made] = m_receiverIndex.Insert(key);
  if (made) {
    m_receivers.push_back(std::make_unique<TReceiver>());
    m_receivers.back()->Key = key;
    slot->Value = m_receivers.back().get();
  }
  return *slot->Value;
}

void TMeasuredReach::Expire(aprs::TDateTime cutOff) {
  Settle();
  for (const auto& receiver : m_receivers) {
    TReceiver& r = *receiver;
    if (r.Sources.EraseIf([cutOff](const TSources::TSlot& s) { return s.Value.Heard < cutOff; }) > 0) {
      r.Evict.clear();
      r.EvictNext = 0;
    }
  }
  DropSilentReceivers();
}

void TMeasuredReach::Forget(std::string_view source) {
  const std::optional<TCallsignKey> key = KeyOf(source);
  if (!key) return;
  Settle();
  for (const auto& receiver : m_receivers) {
    TReceiver& r = *receiver;
    // A source picked to make room but gone already is skipped when its turn comes (IsLive).
    if (const TSources::TSlot* slot = r.Sources.Find(*key)) r.Sources.Erase(*slot);
  }
  DropSilentReceivers();
}

void TMeasuredReach::DropSilentReceivers() {
  const auto silent = [](const TReceiver* r) { return r->Sources.Count() == 0; };
  m_receiverIndex.EraseIf([&silent](const auto& slot) { return silent(slot.Value); });
  std::erase_if(m_receivers, [&silent](const auto& r) { return silent(r.get()); });
}

void TMeasuredReach::Clear() {
  m_queue.clear();
  m_receivers.clear();
  m_receiverIndex.Clear();
}

std::vector<TReachSource> TMeasuredReach::Sources(std::string_view receiver, aprs::TDateTime cutOff) const {
  Settle();
  std::vector<TReachSource> out;
  const std::optional<TCallsignKey> key = KeyOf(receiver);
  if (!key) return out;
  const auto* found = m_receiverIndex.Find(*key);
  if (found == nullptr) return out;
  for (const TSources::TSlot& s : found->Value->Sources.Slots())
    if (!s.Key.Empty() && s.Value.Heard >= cutOff)
      out.push_back({s.Key.Text(), s.Value.Latitude, s.Value.Longitude, s.Value.Heard});
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.Heard > b.Heard; });
  return out;
}

std::vector<std::string> TMeasuredReach::Receivers() const {
  Settle();
  std::vector<std::string> out;
  out.reserve(m_receivers.size());
  for (const auto& receiver : m_receivers) out.push_back(receiver->Key.Text());
  return out;
}

}  // namespace tarvik
