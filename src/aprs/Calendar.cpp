// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/Calendar.h"

#include <cmath>

#include "text/Text.h"
#include "text/Units.h"

namespace aprs::calendar {

namespace {

// Subtracts kUnixEpochDays because sys_days counts from 1970-01-01: day 25569 gives 1970-01-01 and
// day 0 gives 1899-12-30.
std::chrono::year_month_day DateOfDay(long long day) {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day - kUnixEpochDays}}};
}

}  // namespace

TDateParts Split(TDateTime value) {
  // Rounding to whole milliseconds comes first, so a fraction just short of a day carries into the
  // next date instead of leaving a time of 24:00.
  const long long totalMs = text::RoundHalfEven(value * static_cast<double>(units::kMillisecondsPerDay));
  long long days = totalMs / units::kMillisecondsPerDay;
  long long ms = totalMs % units::kMillisecondsPerDay;
  // Integer division truncates toward zero, so a negative remainder is moved up one day: -0.5
  // gives days 0 and ms -43200000, which becomes days -1 and ms 43200000, 1899-12-29 12:00.
  if (ms < 0) {
    ms += units::kMillisecondsPerDay;
    --days;
  }
  return {DateOfDay(days), ms};
}

TDateParts SplitAsWritten(TDateTime value) {
  const double wholeDays = std::trunc(value);
  long long days = static_cast<long long>(wholeDays);
  long long ms = text::RoundHalfEven(std::fabs(value - wholeDays) * static_cast<double>(units::kMillisecondsPerDay));
  // 2.9999999999 has a fraction that rounds to 86400000 ms, which becomes ms 0 on day 3.
  if (ms >= units::kMillisecondsPerDay) {
    ms -= units::kMillisecondsPerDay;
    ++days;
  }
  return {DateOfDay(days), ms};
}

int WeekDay(std::chrono::year_month_day date) {
  // c_encoding numbers Sunday 0 through Saturday 6.
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
}

int YearDay(std::chrono::year_month_day date) {
  const std::chrono::sys_days first{date.year() / std::chrono::January / 1};
  // 1 February gives 31.
  return static_cast<int>((std::chrono::sys_days{date} - first).count());
}

TDateTime FromSystemTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Truncates to microseconds, then adds the seconds as days: 43200 seconds after the epoch gives
  // 25569.5.
  const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
  return kUnixEpochDays + duration<double>(sinceEpoch).count() / units::kSecondsPerDay;
}

std::optional<TDateTime> Join(int year, long long month, long long day, long long hour, long long minute,
                              long long second) {
  const bool timeValid = hour >= 0 && hour < units::kHoursPerDay && minute >= 0 && minute < units::kMinutesPerHour &&
                         second >= 0 && second < units::kSecondsPerMinute;
  // Month and day are range-checked before the unsigned casts, so a negative or very large value
  // cannot wrap into a valid one; date.ok() then rejects days the month lacks, such as 31 April.
  if (!timeValid || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  // Counts days from 1899-12-30 and adds the time as a fraction of 86400 seconds: 1970-01-01
  // 06:00:00 gives 25569.25.
  const auto days = std::chrono::sys_days{date}.time_since_epoch().count() + kUnixEpochDays;
  return static_cast<double>(days) +
         static_cast<double>((hour * units::kMinutesPerHour + minute) * units::kSecondsPerMinute + second) /
             units::kSecondsPerDay;
}

}  // namespace aprs::calendar
