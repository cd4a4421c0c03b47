// SPDX-License-Identifier: GPL-3.0-or-later
// An open-addressing table from callsign keys to values: the station cache's
// index of its entries and the measured reach's tables of receivers and
// sources.
//
// Linear probing over a power-of-two number of slots, at most half full. The
// key sits in the slot beside its value, so finding a station reads one slot
// and, in a large table, costs one memory access. A key that stands for a name
// longer than a key holds (TCallsignKey::Exact) is told apart from others
// with the same key by a `same(slot)` test of the caller's, who holds the
// names; without one, equal keys are taken for the same name.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

#include "aprs/CallsignKey.h"
#include "aprs/LinearProbing.h"

namespace aprs {

// The hash that picks a key's first slot, unless a table brings its own.
struct TCallsignHash {
  std::size_t operator()(const TCallsignKey& key) const noexcept { return key.Hash(); }
};

template <typename TValue, typename THash = TCallsignHash>
class TCallsignIndex {
 public:
  struct TSlot {
    TCallsignKey Key;  // empty: a free slot
    TValue Value{};
  };

  // Equal keys are the same name: for tables of exact keys only.
  struct TKeysDecide {
    bool operator()(const TSlot& /*slot*/) const { return true; }
  };

  static constexpr std::size_t kFirstSize = 16;

  std::size_t Count() const { return m_count; }
  // Every slot in table order, free ones with an empty key.
  const std::vector<TSlot>& Slots() const { return m_slots; }

  void Clear() {
    m_slots.clear();
    m_count = 0;
  }
  // Empties the table and sizes it for `names` names without growing.
  void Reset(std::size_t names) {
    m_slots.assign(std::bit_ceil(std::max(kFirstSize, names * 2 + 2)), TSlot{});
    m_count = 0;
  }

  // The slot of `key` (whose hash by THash is `hash`), or nothing.
  template <typename Same = TKeysDecide>
  const TSlot* Find(const TCallsignKey& key, std::size_t hash, Same same = {}) const {
    if (m_slots.empty()) return nullptr;
    const TSlot& slot = m_slots[SlotOf(key, hash, same)];
    return slot.Key.Empty() ? nullptr : &slot;
  }
  template <typename Same = TKeysDecide>
  TSlot* Find(const TCallsignKey& key, std::size_t hash, Same same = {}) {
    return const_cast<TSlot*>(std::as_const(*this).Find(key, hash, same));
  }
  const TSlot* Find(const TCallsignKey& key) const { return Find(key, THash{}(key)); }
  TSlot* Find(const TCallsignKey& key) { return Find(key, THash{}(key)); }

  // The slot of `key`, and true when it was made now (its value default).
  // Making a slot may move every other one.
  template <typename Same = TKeysDecide>
  std::pair<TSlot*, bool> Insert(const TCallsignKey& key, std::size_t hash, Same same = {}) {
    std::size_t i = m_slots.empty() ? 0 : SlotOf(key, hash, same);
    if (!m_slots.empty() && !m_slots[i].Key.Empty()) return {&m_slots[i], false};
    if ((m_count + 1) * 2 > m_slots.size()) {
      Grow();
      i = SlotOf(key, hash, same);
    }
    m_slots[i].Key = key;
    ++m_count;
    return {&m_slots[i], true};
  }
  std::pair<TSlot*, bool> Insert(const TCallsignKey& key) { return Insert(key, THash{}(key)); }

  // Empties `slot` by backward-shift deletion (LinearProbing.h).
  void Erase(const TSlot& slot) {
    EraseByBackwardShift(
        m_slots, static_cast<std::size_t>(&slot - m_slots.data()), [](const TSlot& s) { return s.Key.Empty(); },
        [](const TSlot& s) { return THash{}(s.Key); });
    --m_count;
  }

  // Erases every slot for which `drop(slot)` holds, in one rebuild of the
  // table at its size (erasing in place would move slots across the walk).
  // Returns how many went.
  template <typename Drop>
  std::size_t EraseIf(Drop drop) {
    const auto dropped = [&drop](const TSlot& s) { return !s.Key.Empty() && drop(s); };
    if (std::none_of(m_slots.begin(), m_slots.end(), dropped)) return 0;
    std::vector<TSlot> old = std::exchange(m_slots, std::vector<TSlot>(m_slots.size()));
    const std::size_t before = m_count;
    m_count = 0;
    for (const TSlot& s : old)
      if (!s.Key.Empty() && !drop(s)) Place(s);
    return before - m_count;
  }

  // Asks for the slot where `hash` starts its probe run to be fetched into
  // the processor's caches, ahead of its use.
  void Prefetch(std::size_t hash) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)], 1);
  }

 private:
  // The slot of `key`, or the free slot that ends its probe run.
  template <typename Same>
  std::size_t SlotOf(const TCallsignKey& key, std::size_t hash, Same& same) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (!m_slots[i].Key.Empty() && !(m_slots[i].Key == key && (key.Exact() || same(m_slots[i])))) i = (i + 1) & mask;
    return i;
  }

  // Puts a slot of a key not in the table into the first free slot of its run.
  void Place(const TSlot& slot) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = THash{}(slot.Key) & mask;
    while (!m_slots[i].Key.Empty()) i = (i + 1) & mask;
    m_slots[i] = slot;
    ++m_count;
  }

  void Grow() {
    std::vector<TSlot> old = std::exchange(m_slots, std::vector<TSlot>(std::max(kFirstSize, m_slots.size() * 2)));
    m_count = 0;
    for (const TSlot& s : old)
      if (!s.Key.Empty()) Place(s);
  }

  std::vector<TSlot> m_slots;  // a power of two, at most half full
  std::size_t m_count = 0;
};

}  // namespace aprs
