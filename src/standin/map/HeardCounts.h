// SPDX-License-Identifier: GPL-3.0-or-later
// How many packets a station sent lately, counted by the minute: a line adds
// to its minute's count and drops the minutes that have wholly aged out, so a
// line costs the same however long the station has been heard, and a station
// heard every second for an hour keeps 61 counts, not 3,600 times. One
// minute's count is held in place; more take an allocation.
#pragma once

#include <cstdint>
#include <utility>

namespace standin {

class THeardCounts {
 public:
  static constexpr double kBucketSeconds = 60.0;

  THeardCounts() = default;
  // Counts moved from are left empty.
  THeardCounts(THeardCounts&& other) noexcept { *this = std::move(other); }
  THeardCounts& operator=(THeardCounts&& other) noexcept;
  THeardCounts(const THeardCounts&) = delete;
  THeardCounts& operator=(const THeardCounts&) = delete;
  ~THeardCounts() { Free(); }

  // A packet heard at `time`; minutes that ended `age` seconds or more before it go.
  void Add(double time, double age);
  // The packets of the minutes that reach into the `age` seconds before `now`:
  // a minute partly in that span counts whole.
  int Count(double now, double age) const;

 private:
  struct TBucket {
    std::int32_t Minute = 0;  // the time divided by kBucketSeconds, rounded down
    std::uint32_t Count = 0;
  };
  static std::int32_t MinuteOf(double time);
  TBucket* Data() { return m_capacity > 1 ? m_store.Heap : &m_store.Inline; }
  const TBucket* Data() const { return m_capacity > 1 ? m_store.Heap : &m_store.Inline; }
  void Free() noexcept;
  // Drops the buckets before `minute`, the oldest first.
  void DropBefore(std::int32_t minute);
  void Insert(std::uint8_t at, TBucket bucket);

  union TStore {
    TBucket Inline;
    TBucket* Heap;
  } m_store{TBucket{}};  // oldest first, one per minute
  std::uint8_t m_size = 0;
  std::uint8_t m_capacity = 1;  // more than 1: on the heap
};

}  // namespace standin
