// SPDX-License-Identifier: GPL-3.0-or-later
// The host's stations by name, whatever its case: an open-addressing table of
// places in the host's list, each beside 32 bits of its name's hash. The
// names themselves stay in the list, so a station costs the table eight bytes
// a slot, at most half of the slots full.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aprs/LinearProbing.h"
#include "text/Text.h"

namespace standin {

// A name in capitals, made once for the lookups of a line: on the stack when
// it is as short as callsigns and object names are, so that it costs no allocation.
class TUpperName {
 public:
  explicit TUpperName(std::string_view name);
  std::string_view View() const { return m_long.empty() ? std::string_view(m_short.data(), m_size) : m_long; }

 private:
  static constexpr std::size_t kShortSize = 16;
  std::array<char, kShortSize> m_short{};
  std::size_t m_size = 0;
  std::string m_long;
};

class TNameIndex {
 public:
  // The hash of a name in capitals, never kFree.
  static std::uint32_t HashOf(std::string_view name);

  std::size_t Count() const { return m_count; }
  void Clear() {
    m_slots.clear();
    m_count = 0;
  }

  // The place of `name`, given in capitals; `nameAt(place)` gives the name kept
  // at a place, in any case.
  template <typename NameAt>
  std::optional<std::uint32_t> Find(std::string_view name, NameAt&& nameAt) const {
    if (m_slots.empty()) return std::nullopt;
    const TSlot& slot = m_slots[SlotOf(name, HashOf(name), nameAt)];
    if (slot.Place == kFree) return std::nullopt;
    return slot.Place;
  }
  // Puts `name` at `place`, or moves it there when it is in the table.
  template <typename NameAt>
  void Set(std::string_view name, std::uint32_t place, NameAt&& nameAt) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    const std::uint32_t hash = HashOf(name);
    TSlot& slot = m_slots[SlotOf(name, hash, nameAt)];
    if (slot.Place == kFree) ++m_count;
    slot = {hash, place};
  }
  // Takes `name` out; nothing when it is not in the table.
  template <typename NameAt>
  void Erase(std::string_view name, NameAt&& nameAt) {
    if (m_slots.empty()) return;
    const std::size_t hole = SlotOf(name, HashOf(name), nameAt);
    if (m_slots[hole].Place == kFree) return;
    aprs::EraseByBackwardShift(
        m_slots, hole, [](const TSlot& s) { return s.Place == kFree; }, [](const TSlot& s) { return s.Hash; });
    --m_count;
  }

 private:
  static constexpr std::uint32_t kFree = UINT32_MAX;
  static constexpr std::size_t kFirstSize = 16;
  struct TSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Place = kFree;
  };

  static bool SameName(std::string_view kept, std::string_view upperName) {
    if (kept.size() != upperName.size()) return false;
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (text::ToUpper(kept[i]) != upperName[i]) return false;
    return true;
  }
  // The slot of `name`, or the free slot that ends its probe run.
  template <typename NameAt>
  std::size_t SlotOf(std::string_view name, std::uint32_t hash, NameAt& nameAt) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].Place != kFree && !(m_slots[i].Hash == hash && SameName(nameAt(m_slots[i].Place), name)))
      i = (i + 1) & mask;
    return i;
  }
  void Grow();

  std::vector<TSlot> m_slots;  // a power of two, at most half full
  std::size_t m_count = 0;
};

}  // namespace standin
