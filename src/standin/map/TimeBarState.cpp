// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/TimeBarState.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace standin {

namespace {
constexpr std::int64_t kSecondsPerMinute = 60;
}

// A filter age of 30 minutes gives 1800 seconds; an age of 0 or below, which keeps every age,
// falls back to kPastWindowMinutes and so to 3600.
std::int64_t PastWindowSeconds(const TMapFilter& filter) {
  const int minutes = filter.MaxAgeMinutes > 0 ? filter.MaxAgeMinutes : kPastWindowMinutes;
  return minutes * kSecondsPerMinute;
}

// First is clamped to now so the span is never reversed; a past time already looked at is clamped
// again, and goes live once the new present has reached it.
void TTimeBarState::SetSpan(std::int64_t first, std::int64_t now) {
  m_now = now;
  m_first = std::min(first, now);
  if (m_at) LookAt(*m_at);
}

void TTimeBarState::LookAt(std::int64_t time) {
  if (time >= m_now) {
    GoLive();
    return;
  }
  m_at = std::max(time, m_first);
}

void TTimeBarState::GoLive() {
  m_at.reset();
  m_speed = 0;
  m_carry = 0;
}

// The fraction left over carries to the next call: at speed 10 a call of 0.05 s leaves 0.5 and
// moves nothing, and the next makes 1.0 and moves one second; reaching the present goes live and
// stops the play.
bool TTimeBarState::Advance(double seconds) {
  if (!Playing() || seconds <= 0) return false;
  m_carry += seconds * m_speed;
  const double whole = std::floor(m_carry);
  if (whole < 1) return false;
  m_carry -= whole;
  LookAt(*m_at + static_cast<std::int64_t>(whole));
  return true;
}

QString TimeBarText(std::int64_t time, const QTimeZone& local) {
  const QDateTime utc = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
  const QDateTime there = utc.toTimeZone(local);
  const QString localText = there.date() == utc.date() ? there.toString(QStringLiteral("HH:mm:ss"))
                                                       : there.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC, ") + localText +
         QStringLiteral(" local");
}

}  // namespace standin
