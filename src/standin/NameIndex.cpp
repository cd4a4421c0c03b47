// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/NameIndex.h"

#include <algorithm>
#include <utility>

namespace standin {

// A name of up to 16 characters stays in m_short. A longer one goes to m_long, whose emptiness
// View tests.
TUpperName::TUpperName(std::string_view name) {
  if (name.size() > kShortSize) {
    m_long = text::Upper(name);
    return;
  }
  m_size = name.size();
  std::transform(name.begin(), name.end(), m_short.begin(), text::ToUpper);
}

// Letters are upper-cased before mixing, so "k1a" and "K1A" hash alike. A hash equal to kFree is
// mapped to 0.
std::uint32_t TNameIndex::HashOf(std::string_view name) {
  // FNV-1a over the name in capitals.
  constexpr std::uint32_t kOffset = 2166136261U;
  constexpr std::uint32_t kPrime = 16777619U;
  std::uint32_t hash = kOffset;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(text::ToUpper(c))) * kPrime;
  return hash == kFree ? 0 : hash;
}

void TNameIndex::Grow() {
  // The size doubles, starting at 16, and stays a power of two for the mask. Entries go back by
  // hash alone: the names are already distinct, so no comparison is needed.
  std::vector<TSlot> old = std::exchange(m_slots, std::vector<TSlot>(std::max(kFirstSize, m_slots.size() * 2)));
  const std::size_t mask = m_slots.size() - 1;
  for (const TSlot& s : old) {
    if (s.Place == kFree) continue;
    std::size_t i = s.Hash & mask;
    while (m_slots[i].Place != kFree) i = (i + 1) & mask;
    m_slots[i] = s;
  }
}

}  // namespace standin
