// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardCounts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace standin {

namespace {

// Both m_size and m_capacity are one byte, so 255 buckets is the most the store can index.
constexpr std::uint8_t kMostBuckets = std::numeric_limits<std::uint8_t>::max();

}  // namespace

// Rounds down, so a time of -1 falls in minute -1 and 125 in minute 2; NaN and values below the
// int32 range give its minimum, values above it give its maximum.
std::int32_t THeardCounts::MinuteOf(double time) {
  const double minute = std::floor(time / kBucketSeconds);
  if (!(minute > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (minute >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(minute);
}

// The other object is left empty on its inline bucket with capacity 1, so its destructor does not
// delete the array that now belongs here.
THeardCounts& THeardCounts::operator=(THeardCounts&& other) noexcept {
  if (this == &other) return *this;
  Free();
  m_store = other.m_store;
  m_size = std::exchange(other.m_size, 0);
  m_capacity = std::exchange(other.m_capacity, 1);
  return *this;
}

// Must run before m_store.Heap is overwritten, and leaves the inline state that a capacity of 1
// stands for.
void THeardCounts::Free() noexcept {
  if (m_capacity > 1) delete[] m_store.Heap;
  m_store.Inline = {};
  m_capacity = 1;
}

void THeardCounts::DropBefore(std::int32_t minute) {
  TBucket* buckets = Data();
  std::uint8_t old = 0;
  while (old < m_size && buckets[old].Minute < minute) ++old;
  if (old == 0) return;
  std::copy(buckets + old, buckets + m_size, buckets);
  m_size = static_cast<std::uint8_t>(m_size - old);
}

void THeardCounts::Insert(std::uint8_t at, TBucket bucket) {
  if (m_size == kMostBuckets) {
    // Times far out of order fill it: the oldest minute makes room.
    if (at == 0) return;
    // Drops exactly the oldest bucket, so the slot found for the new one moves one place left.
    DropBefore(Data()[0].Minute + 1);
    --at;
  }
  if (m_size == m_capacity) {
    // Doubles from the inline 1 to 2, 4 and on to 128, then stops at 255 rather than 256.
    const auto capacity = static_cast<std::uint8_t>(std::min<int>(kMostBuckets, m_capacity * 2));
    auto* grown = new TBucket[capacity];
    // Copied before Free, which resets the store the old buckets live in.
    std::copy(Data(), Data() + m_size, grown);
    Free();
    m_store.Heap = grown;
    m_capacity = capacity;
  }
  TBucket* buckets = Data();
  // Shifts the buckets from `at` on one place right to open the slot.
  std::copy_backward(buckets + at, buckets + m_size, buckets + m_size + 1);
  buckets[at] = bucket;
  ++m_size;
}

void THeardCounts::Add(double time, double age) {
  const std::int32_t minute = MinuteOf(time);
  // Oldest first, so only the front ages out; a line mostly lands in the last minute.
  DropBefore(MinuteOf(time - age));
  TBucket* buckets = Data();
  std::uint8_t at = m_size;
  while (at > 0 && buckets[at - 1].Minute > minute) --at;
  if (at > 0 && buckets[at - 1].Minute == minute) {
    // The count saturates rather than wraps.
    if (buckets[at - 1].Count < std::numeric_limits<std::uint32_t>::max()) ++buckets[at - 1].Count;
    return;
  }
  Insert(at, {minute, 1});
}

int THeardCounts::Count(double now, double age) const {
  // With now 7230 and age 3600 this spans minutes 60 to 120, 61 buckets, and minute 60 counts
  // whole although it began at 3600; buckets after `now` are left out.
  const std::int32_t from = MinuteOf(now - age);
  const std::int32_t to = MinuteOf(now);
  const TBucket* buckets = Data();
  // Up to 255 counts, each near the uint32 maximum, can exceed int, so the sum is taken wide and
  // clamped.
  std::int64_t sum = 0;
  for (std::uint8_t i = 0; i < m_size; ++i)
    if (buckets[i].Minute >= from && buckets[i].Minute <= to) sum += buckets[i].Count;
  return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace standin
