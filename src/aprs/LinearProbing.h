// SPDX-License-Identifier: GPL-3.0-or-later
// Deletion by backward shift for the program's open-addressing tables, which
// probe linearly over a power-of-two number of slots: it leaves no tombstones
// for later look-ups to step over.
#pragma once

#include <cstddef>
#include <vector>

namespace aprs {

// Empties `table[hole]`: each later slot of the same probe run moves into the
// hole unless the slot its key hashes to (`homeOf`) lies cyclically in
// (hole, slot], where a look-up would then stop short of it. `isFree` tells an
// empty slot; an empty slot is a value-initialised one.
template <typename TSlot, typename IsFree, typename HomeOf>
void EraseByBackwardShift(std::vector<TSlot>& table, std::size_t hole, IsFree isFree, HomeOf homeOf) {
  const std::size_t mask = table.size() - 1;
  for (std::size_t i = (hole + 1) & mask; !isFree(table[i]); i = (i + 1) & mask) {
    const std::size_t home = homeOf(table[i]) & mask;
    const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
    if (stays) continue;
    table[hole] = table[i];
    hole = i;
  }
  table[hole] = TSlot{};
}

}  // namespace aprs
