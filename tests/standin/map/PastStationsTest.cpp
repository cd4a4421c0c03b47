// SPDX-License-Identifier: GPL-3.0-or-later
// The time bar's window query over a real SQLite history, and its state.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "history/HistoryRecord.h"
#include "history/SqliteHistory.h"
#include "standin/map/PastStations.h"
#include "standin/map/TimeBarState.h"
#include "tests/support/HeardStation.h"

namespace standin {
namespace {

using test::HeardStation;

constexpr std::int64_t kT = 1765700000;  // 2025-12-14 08:13:20 UTC
constexpr std::int64_t kHour = 3600;

TEST(PastStations, AWindowHoldsWhoWasHeardInItAtTheirPlaceAsOfItsEnd) {
  QTemporaryDir dir;
  tarvik::TSqliteHistory store(dir.filePath("history.sqlite").toStdString());
  // The packets are written out of time order: the object lines at kT + 300 and kT + 1500 come
  // last. The query therefore has to order by packet time, not by insertion. The status at kT +
  // 1200 carries no position, and MEET is an object sent by TV2WX that is killed at kT + 1500.
  const std::vector<std::pair<std::int64_t, const char*>> lines = {
      {kT, "TV1ABC-9>APRS:!4500.00N/09300.00W>"},
      {kT + 600, "TV1ABC-9>APRS:!4510.00N/09310.00W>"},
      {kT + 1200, "TV1ABC-9>APRS:>status: keeps the place and the car"},
      {kT + 1800, "TV1ABC-9>APRS:!4520.00N/09320.00W>"},
      {kT + 900, "TV2WX>APRS:@111111z4530.00N/09330.00W_090/005g010t050"},
      {kT + 2 * kHour, "TV3NEW>APRS:!4540.00N/09340.00W-"},
      {kT + 300, "TV2WX>APRS:;MEET     *111111z4600.00N/09400.00W-"},
      {kT + 1500, "TV2WX>APRS:;MEET     _111111z4600.00N/09400.00W-"},
  };
  std::vector<tarvik::THistoryRecord> records;
  records.reserve(lines.size());
  for (const auto& [time, line] : lines)
    records.push_back(tarvik::RecordOfLine(line, time, tarvik::THistoryVia::Radio, "N0CALL"));
  store.Write(records);

  // Each station as "name latitude track-places symbol", in the order first heard.
  const auto describe = [](const TPastStations& past) {
    QStringList stations;
    for (std::size_t i = 0; i < past.Heard.size(); ++i)
      stations << QStringLiteral("%1 %2 %3 %4")
                      .arg(QString::fromLatin1(past.Heard[i].Callsign()))
                      .arg(past.Heard[i].Latitude, 0, 'f', 4)
                      .arg(HeardStation(past.Map, i).History.Track().size())
                      .arg(QChar::fromLatin1(HeardStation(past.Map, i).SymbolCode));
    return stations.join(QStringLiteral(", ")).toStdString();
  };
  // Each case is a label, the window's end and its width in seconds, and the end second is
  // inclusive. For kT + 1200 with width 700 the window starts at kT + 500: TV1ABC-9 keeps only its
  // kT + 600 place on the track but still stands there at the status second, and MEET from kT +
  // 300 falls out. For kT + 1800 with width 1000, TV2WX (kT + 900) comes before TV1ABC-9, whose
  // first packet in the window is at kT + 1200.
  const std::vector<std::tuple<const char*, std::int64_t, std::int64_t, std::string>> cases = {
      {"before anyone", kT - 1, kHour, ""},
      {"the first packet's second is in", kT, kHour, "TV1ABC-9 45.0000 1 >"},
      {"a later station or place is not yet known", kT + 700, kHour, "TV1ABC-9 45.1667 2 >, MEET 46.0000 1 -"},
      {"a killed object is gone", kT + 1500, kHour, "TV1ABC-9 45.1667 2 >, TV2WX 45.5000 1 _"},
      {"a status leaves the place", kT + 1200, 700, "TV1ABC-9 45.1667 1 >, TV2WX 45.5000 1 _"},
      {"out of a narrow window", kT + 2 * kHour, 600, "TV3NEW 45.6667 1 -"},
      {"only the track's places in the window", kT + 1800, 1000, "TV2WX 45.5000 1 _, TV1ABC-9 45.3333 1 >"},
  };
  for (const auto& [what, time, width, expected] : cases) {
    const auto past = ReadPastStations(store, time, width);
    EXPECT_EQ(describe(*past), expected) << what;
    // Whatever the case, no station may carry a heard time later than the window's end.
    for (std::size_t i = 0; i < past->Map.Size(); ++i) EXPECT_LE(HeardStation(past->Map, i).HeardAt, time) << what;
  }
  // At kT + 1200 over an hour the stations are TV1ABC-9, MEET (kT + 300) and TV2WX, so index 2 is
  // the weather station. Its 005 wind field reads back as 5 mph, and a missing reading yields -1
  // so the check fails instead of dereferencing.
  const auto past = ReadPastStations(store, kT + 1200, kHour);
  const auto& weather = HeardStation(past->Map, 2).Weather;
  EXPECT_EQ(weather ? weather->WindSpeedMph : -1, 5);
}

TEST(TimeBarState, LooksWithinTheSpanPlaysForwardAndGoesLiveAtThePresent) {
  TTimeBarState state;
  state.SetSpan(kT, kT + kHour);
  EXPECT_TRUE(state.Live());
  state.Play(10);
  EXPECT_FALSE(state.Playing()) << "nothing to play live";
  // A look before the span's start is held at the start, while playing at the present does
  // nothing.
  state.LookAt(kT - 50);
  EXPECT_EQ(state.At(), kT) << "no earlier than the oldest packet";
  // Play sets seconds of history per real second: at 600, Advance(0.001) moves 0.6 s, less than a
  // whole second, so it reports no change, and the next 0.999 s completes exactly 600 s.
  state.Play(600);
  EXPECT_FALSE(state.Advance(0.001)) << "a fraction of a second is carried, not shown";
  EXPECT_TRUE(state.Advance(0.999));
  EXPECT_EQ(state.At(), kT + 600);
  state.Play(10);
  EXPECT_TRUE(state.Advance(0.25));
  EXPECT_EQ(state.At(), kT + 602);  // 2.5 seconds: 2 shown, half a second carried
  // 600 s per second for 10 s is 6000 s, past the span's end at kT + 3600, so the state turns live
  // and stops.
  state.Play(600);
  EXPECT_TRUE(state.Advance(10));
  EXPECT_TRUE(state.Live()) << "played into the present";
  EXPECT_FALSE(state.Playing());
  state.LookAt(kT + 100);
  state.SetSpan(kT + 200, kT + 2 * kHour);  // pruned under it
  EXPECT_EQ(state.At(), kT + 200);
}

// With no age in the filter the window is an hour. The local part repeats the date only when it
// differs from the UTC date, as it does nine hours west.
TEST(TimeBarState, TheWindowIsTheFiltersAgeAndTheTimeShowsInUtcAndLocal) {
  EXPECT_EQ(PastWindowSeconds(TMapFilter{}), 60 * 60);
  EXPECT_EQ(PastWindowSeconds(TMapFilter{.MaxAgeMinutes = 10}), 10 * 60);
  EXPECT_EQ(TimeBarText(kT, QTimeZone(3600)), "2025-12-14 08:13:20 UTC, 09:13:20 local");
  EXPECT_EQ(TimeBarText(kT, QTimeZone(-9 * 3600)), "2025-12-14 08:13:20 UTC, 2025-12-13 23:13:20 local");
}

}  // namespace
}  // namespace standin
