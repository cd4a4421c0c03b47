// SPDX-License-Identifier: GPL-3.0-or-later
// Where a station was heard lately and when: its track, oldest first with the
// current place last, and the times of its packets, oldest first, in one
// allocation that grows by about a quarter at a time. A station heard twice at
// one place takes 48 bytes of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "standin/map/MapProjection.h"

namespace standin {

// A place a station was heard at, for its track.
struct TTrackPoint {
  TWorldPoint World;
  double Time = 0;  // seconds on the caller's clock
};

class TStationHistory {
 public:
  TStationHistory() = default;
  // A history moved from is left empty.
  TStationHistory(TStationHistory&& other) noexcept
      : m_block(std::move(other.m_block)),
        m_heard(std::exchange(other.m_heard, 0)),
        m_track(std::exchange(other.m_track, 0)) {}
  TStationHistory& operator=(TStationHistory&& other) noexcept {
    if (this == &other) return *this;
    m_block = std::move(other.m_block);
    m_heard = std::exchange(other.m_heard, 0);
    m_track = std::exchange(other.m_track, 0);
    return *this;
  }
  TStationHistory(const TStationHistory&) = delete;
  TStationHistory& operator=(const TStationHistory&) = delete;
  ~TStationHistory() = default;

  std::span<const TTrackPoint> Track() const;
  std::span<const double> HeardTimes() const;

  // Drops the heard times, or the track's places, more than `age` seconds before `now`.
  void ForgetHeard(double now, double age);
  void ForgetPlaces(double now, double age);
  void AddHeard(double time);
  // A new last place, the oldest going first once the track holds `most`.
  void AddPlace(const TTrackPoint& point, std::size_t most);
  // The station is still at its last place at `time`.
  void StillAt(double time);

 private:
  struct TFree {
    void operator()(std::byte* block) const noexcept { ::operator delete(block); }
  };
  TTrackPoint* TrackData() const;
  double* HeardData() const;
  // Makes room for `track` places and `heard` times, keeping what is held.
  void Reserve(std::size_t track, std::size_t heard);

  std::unique_ptr<std::byte, TFree> m_block;  // the places, then the times
  std::uint32_t m_heard = 0;
  std::uint8_t m_track = 0;
};

}  // namespace standin
