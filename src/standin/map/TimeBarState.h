// SPDX-License-Identifier: GPL-3.0-or-later
// What the map window's time bar looks at: the span the history holds, the
// time the map shows (live, or a past time), and how fast it plays forward.
#pragma once

#include <QString>
#include <QTimeZone>
#include <array>
#include <cstdint>
#include <optional>

#include "standin/base/MapFilter.h"

namespace standin {

// How many times faster than the clock a past window plays forward.
inline constexpr std::array<int, 4> kPlaySpeeds = {1, 10, 60, 600};
// The past window's width when the View filters keep every age.
inline constexpr int kPastWindowMinutes = 60;

// The width, in seconds, of the past window the map shows: the View filters'
// age when they have one, as the live map shows no older stations either.
std::int64_t PastWindowSeconds(const TMapFilter& filter);

class TTimeBarState {
 public:
  // The history holds packets from `first`; `now` is the present (both
  // seconds since 1970). A past time looked at stays within them.
  void SetSpan(std::int64_t first, std::int64_t now);
  std::int64_t First() const { return m_first; }
  std::int64_t Now() const { return m_now; }

  bool Live() const { return !m_at; }
  // The time the map shows: the present while live.
  std::int64_t At() const { return m_at.value_or(m_now); }
  // Looks at `time`, kept within the span; the present or later is live.
  void LookAt(std::int64_t time);
  void GoLive();

  // Plays forward at `speed` times the clock; 0 pauses. Live, there is
  // nothing to play, and going live stops the play.
  void Play(int speed) { m_speed = Live() ? 0 : speed; }
  int Speed() const { return m_speed; }
  bool Playing() const { return m_speed > 0; }
  // `seconds` of the clock went by: a playing window moves on by speed times
  // as many, and going live at the present. True when the time shown moved.
  bool Advance(double seconds);

 private:
  std::int64_t m_first = 0;
  std::int64_t m_now = 0;
  std::optional<std::int64_t> m_at;
  int m_speed = 0;
  double m_carry = 0;  // the part of a second played and not yet shown
};

// "2026-12-14 08:15:02 UTC, 09:15:02 local": the time a past window shows,
// in UTC and in `local` time (the date again when it is another day there).
QString TimeBarText(std::int64_t time, const QTimeZone& local);

}  // namespace standin
