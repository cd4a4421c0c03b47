// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Clock.h"

#include <QCoreApplication>
#include <QStringList>

#include "aprs/APRSCache.h"
#include "text/Text.h"

namespace tarvik {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("tarvik::TClock", text); }

}  // namespace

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
  panels.Local = ClockPanelText(now.toLocalTime(), timeFormat, dateFormat, locale,
                                Tr(QT_TRANSLATE_NOOP("tarvik::TClock", "LOCAL")));
  panels.Utc =
      ClockPanelText(now.toUTC(), timeFormat, dateFormat, locale, Tr(QT_TRANSLATE_NOOP("tarvik::TClock", "UTC")));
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
  return {std::nullopt, Tr(QT_TRANSLATE_NOOP("tarvik::TClock",
                                             "\"%1\" refused: the expire age is a whole number of minutes, 1 or more"))
                            .arg(text)};
}

TLimitStatus LimitStatus(int maxStations, int stationsLetGo, std::size_t maxDfGroups, std::size_t dfGroupsLetGo) {
  QStringList text;
  QStringList tip;
  if (stationsLetGo > 0) {
    text << Tr(QT_TRANSLATE_NOOP("tarvik::TClock", "%1 stations let go")).arg(stationsLetGo);
    tip << Tr(QT_TRANSLATE_NOOP("tarvik::TClock", "Limit of %1 stations: the %2 heard longest ago were let go"))
               .arg(maxStations)
               .arg(stationsLetGo);
  }
  if (dfGroupsLetGo > 0) {
    text << Tr(QT_TRANSLATE_NOOP("tarvik::TClock", "%1 DF freqs let go")).arg(dfGroupsLetGo);
    tip << Tr(QT_TRANSLATE_NOOP("tarvik::TClock", "Limit of %1 DF frequencies: the %2 heard longest ago were let go"))
               .arg(maxDfGroups)
               .arg(dfGroupsLetGo);
  }
  if (text.isEmpty()) return {};
  return {QLatin1Char(' ') + text.join(QStringLiteral(", ")), tip.join(QLatin1Char('\n'))};
}

}  // namespace tarvik
