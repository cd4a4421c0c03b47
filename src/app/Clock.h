// SPDX-License-Identifier: GPL-3.0-or-later
// The five-second clock below the widgets: the texts of the local and UTC
// clock panels, the list refresh rule, the expiry age and the station limit.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace tarvik {

inline constexpr int kClockIntervalMs = 5000;
// How long the DF fixes wait after a report, so that a burst costs one fix per group.
inline constexpr int kDfFixDelayMs = 250;

// The clock seam: the current time (in any time zone; the panels convert it).
using TWallClock = std::function<QDateTime()>;
QDateTime SystemWallClock();

// " " + time + " " + date + " " + suffix, the time and date written with the
// given formats in the given locale (for the AM/PM texts and names).
QString ClockPanelText(const QDateTime& time, const QString& timeFormat, const QString& dateFormat,
                       const QLocale& locale, const QString& suffix);

struct TClockPanels {
  QString Local;  // " 7:05 PM 12/6/2026 LOCAL"
  QString Utc;    // " 0:05 AM 12/7/2026 UTC"
};

// Both panels for `now`, in the locale's short time and date formats.
TClockPanels ClockPanels(const QDateTime& now, const QLocale& locale);

// The tick's list rule: true when the list had changed; the flag is cleared
// either way, also when the refresh that follows does nothing.
bool TakeListChanged(bool& listChanged);

// The expiry age in minutes from the text of edExpireAge; not an integer gives 60.
int ExpireAgeFromText(const QString& text);

// What leaving edExpireAge with `text` gives: a whole number of minutes, 1 or
// more, is the new expiry age; anything else is refused with the reason shown
// beside the box, and the age in use stays. A typo must not become a default
// age, nor a negative one that expires every station at the next purge.
struct TExpireAgeEntry {
  std::optional<int> Minutes;
  QString Refusal;  // empty when accepted
};
TExpireAgeEntry ReadExpireAge(const QString& text);

// Where tarvik.INI keeps the most stations the cache holds (0: no limit).
inline constexpr std::string_view kCacheSection = "Cache";
inline constexpr std::string_view kMaxStationsKey = "MaxStations";

// The status line once the store has let stations or direction-finding
// frequencies go to stay within its limits: a text short enough for the
// status panel, and the whole story for its tool tip. Both are empty while
// nothing was let go.
struct TLimitStatus {
  QString Text;
  QString ToolTip;
};
TLimitStatus LimitStatus(int maxStations, int stationsLetGo, std::size_t maxDfGroups, std::size_t dfGroupsLetGo);

}  // namespace tarvik
