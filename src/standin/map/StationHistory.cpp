// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StationHistory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace standin {

namespace {

// One block holds the track points first and then the heard times right behind them.
constexpr std::size_t kFirstBytes = 32;

std::size_t BytesOf(std::size_t track, std::size_t heard) {
  return track * sizeof(TTrackPoint) + heard * sizeof(double);
}

// The bytes a block holding `bytes` has: the next of 32, 48, 64, 96, 128, ...
// It is not stored; a block is never smaller than this for what it holds, as
// what it holds only shrinks in place.
std::size_t CapacityFor(std::size_t bytes) {
  if (bytes <= kFirstBytes) return kFirstBytes;
  // A size of 40 bytes gives 64, whose three quarters 48 holds it, so 48; a size of 70 gives 128,
  // and 96 is chosen.
  const std::size_t power = std::bit_ceil(bytes);
  const std::size_t threeQuarters = power / 4 * 3;
  return bytes <= threeQuarters ? threeQuarters : power;
}

}  // namespace

// The block is raw bytes filled by memcpy, so the pointers are laundered before being used as
// objects.
TTrackPoint* TStationHistory::TrackData() const { return std::launder(reinterpret_cast<TTrackPoint*>(m_block.get())); }

double* TStationHistory::HeardData() const {
  return std::launder(reinterpret_cast<double*>(m_block.get() + BytesOf(m_track, 0)));
}

std::span<const TTrackPoint> TStationHistory::Track() const {
  return m_block ? std::span<const TTrackPoint>(TrackData(), m_track) : std::span<const TTrackPoint>();
}

std::span<const double> TStationHistory::HeardTimes() const {
  return m_block ? std::span<const double>(HeardData(), m_heard) : std::span<const double>();
}

void TStationHistory::Reserve(std::size_t track, std::size_t heard) {
  const std::size_t wanted = BytesOf(track, heard);
  // The capacity is worked out again from what the block holds now, because it is not stored.
  if (m_block && wanted <= CapacityFor(BytesOf(m_track, m_heard))) return;
  // These limits keep the counts within m_track's 8 bits (255) and m_heard's 32 bits.
  if (heard > std::numeric_limits<std::uint32_t>::max() || track > std::numeric_limits<std::uint8_t>::max())
    throw std::length_error("A station's history is too long");
  std::unique_ptr<std::byte, TFree> grown(static_cast<std::byte*>(::operator new(CapacityFor(wanted))));
  if (m_block) {
    std::memcpy(grown.get(), m_block.get(), BytesOf(m_track, 0));
    // The times are copied to where they will start once the track is `track` points long, which
    // leaves room for the new points in front of them.
    std::memcpy(grown.get() + BytesOf(track, 0), m_block.get() + BytesOf(m_track, 0), BytesOf(0, m_heard));
  }
  m_block = std::move(grown);
}

void TStationHistory::ForgetHeard(double now, double age) {
  if (!m_block) return;
  double* times = HeardData();
  // remove_if keeps the remaining times in their order; the block is never shrunk.
  double* kept = std::remove_if(times, times + m_heard, [now, age](double time) { return now - time > age; });
  m_heard = static_cast<std::uint32_t>(kept - times);
}

void TStationHistory::ForgetPlaces(double now, double age) {
  if (!m_block) return;
  TTrackPoint* track = TrackData();
  TTrackPoint* kept =
      std::remove_if(track, track + m_track, [now, age](const TTrackPoint& point) { return now - point.Time > age; });
  const auto left = static_cast<std::size_t>(kept - track);
  if (left == m_track) return;
  // The heard times slide down to sit right behind the shortened track again.
  std::memmove(m_block.get() + BytesOf(left, 0), m_block.get() + BytesOf(m_track, 0), BytesOf(0, m_heard));
  m_track = static_cast<std::uint8_t>(left);
}

void TStationHistory::AddHeard(double time) {
  Reserve(m_track, m_heard + std::size_t{1});
  HeardData()[m_heard] = time;
  ++m_heard;
}

void TStationHistory::AddPlace(const TTrackPoint& point, std::size_t most) {
  if (most == 0) return;
  if (m_track >= most) {
    // The oldest places go; the times stay where they are, behind the room they leave.
    const std::size_t drop = m_track - most + 1;
    std::memmove(m_block.get(), m_block.get() + BytesOf(drop, 0), BytesOf(m_track - drop, 0));
    std::memcpy(m_block.get() + BytesOf(m_track - drop, 0), &point, sizeof point);
    return;
  }
  const std::size_t track = m_track + std::size_t{1};
  // When one more point fits the current capacity, the times only move up by one point to make
  // room.
  const bool inPlace = m_block && BytesOf(track, m_heard) <= CapacityFor(BytesOf(m_track, m_heard));
  if (inPlace) {
    std::memmove(m_block.get() + BytesOf(track, 0), m_block.get() + BytesOf(m_track, 0), BytesOf(0, m_heard));
  } else {
    Reserve(track, m_heard);
  }
  std::memcpy(m_block.get() + BytesOf(m_track, 0), &point, sizeof point);
  m_track = static_cast<std::uint8_t>(track);
}

void TStationHistory::StillAt(double time) {
  // The latest place is kept but given a new time, so a station that has not moved adds no point
  // to its track.
  if (m_block && m_track > 0) TrackData()[m_track - 1].Time = time;
}

}  // namespace standin
