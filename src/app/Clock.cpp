// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Clock.h"

#include "aprs/APRSCache.h"
#include "text/Text.h"

namespace tarvik {

QDateTime SystemWallClock() { return QDateTime::currentDateTimeUtc(); }

QString ClockPanelText(const QDateTime& time, const QString& timeFormat, const QString& dateFormat,
                       const QLocale& locale, const QString& suffix) {
  return QLatin1Char(' ') + locale.toString(time, timeFormat + QLatin1Char(' ') + dateFormat) + QLatin1Char(' ') +
         suffix;
}

TClockPanels ClockPanels(const QDateTime& now, const QLocale& locale) {
  const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
  const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
  TClockPanels panels;
  panels.Local = ClockPanelText(now.toLocalTime(), timeFormat, dateFormat, locale, QStringLiteral("LOCAL"));
  panels.Utc = ClockPanelText(now.toUTC(), timeFormat, dateFormat, locale, QStringLiteral("UTC"));
  return panels;
}

bool TakeListChanged(bool& listChanged) {
  const bool changed = listChanged;
  listChanged = false;
  return changed;
}

int ExpireAgeFromText(const QString& text) {
  return text::StrToIntDef(text.toLatin1().toStdString(), aprs::kDefaultMaxAgeMinutes);
}

TExpireAgeEntry ReadExpireAge(const QString& text) {
  // Not an integer reads as 0, which is refused like any age below a minute.
  const int minutes = text::StrToIntDef(text.toLatin1().toStdString(), 0);
  if (minutes >= 1) return {minutes, {}};
  return {std::nullopt,
          QStringLiteral("\"%1\" refused: the expire age is a whole number of minutes, 1 or more").arg(text)};
}

QString StationLimitText(int maxStations, int letGo) {
  if (letGo == 0) return {};
  return QStringLiteral(" Limit of %1 stations: %2 heard longest ago let go").arg(maxStations).arg(letGo);
}

QString DfLimitText(std::size_t maxGroups, std::size_t letGo) {
  if (letGo == 0) return {};
  return QStringLiteral(" Limit of %1 DF frequencies: %2 heard longest ago let go").arg(maxGroups).arg(letGo);
}

}  // namespace tarvik
