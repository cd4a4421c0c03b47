// SPDX-License-Identifier: GPL-3.0-or-later
// The time bar's window query over a real SQLite history, and its state.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryRecord.h"
#include "history/SqliteHistory.h"
#include "standin/map/PastStations.h"
#include "standin/map/TimeBarState.h"

namespace standin {
namespace {

constexpr std::int64_t kT = 1765700000;  // 2025-12-14 08:13:20 UTC
constexpr std::int64_t kHour = 3600;

TEST(PastStations, AWindowHoldsWhoWasHeardInItAtTheirPlaceAsOfItsEnd) {
  QTemporaryDir dir;
  tarvik::TSqliteHistory store(dir.filePath("history.sqlite").toStdString());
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

  struct TExpected {
    std::string Name;
    double Latitude;
    std::size_t Track;
  };
  struct TCase {
    const char* What;
    std::int64_t Time;
    std::int64_t Width;
    std::vector<TExpected> In;
  };
  const std::vector<TCase> cases = {
      {"before anyone", kT - 1, kHour, {}},
      {"the first packet's second is in", kT, kHour, {{"TV1ABC-9", 45.0, 1}}},
      {"a later station or place is not yet known",
       kT + 700,
       kHour,
       {{"TV1ABC-9", 45 + 10 / 60.0, 2}, {"MEET", 46.0, 1}}},
      {"a killed object is gone", kT + 1500, kHour, {{"TV1ABC-9", 45 + 10 / 60.0, 2}, {"TV2WX", 45.5, 1}}},
      {"a status leaves the place", kT + 1200, 700, {{"TV1ABC-9", 45 + 10 / 60.0, 1}, {"TV2WX", 45.5, 1}}},
      {"out of a narrow window", kT + 2 * kHour, 600, {{"TV3NEW", 45 + 40 / 60.0, 1}}},
      {"only the track's places in the window", kT + 1800, 1000, {{"TV2WX", 45.5, 1}, {"TV1ABC-9", 45 + 20 / 60.0, 1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto past = ReadPastStations(store, c.Time, c.Width);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(past->Time, c.Time);
    ASSERT_EQ(past->Heard.size(), c.In.size());
    ASSERT_EQ(past->Map.Size(), c.In.size());
    for (std::size_t i = 0; i < c.In.size(); ++i) {
      EXPECT_EQ(past->Heard[i].Callsign(), c.In[i].Name);
      EXPECT_NEAR(past->Heard[i].Latitude, c.In[i].Latitude, 1e-6);
      const TMapStation* station = past->Map.At(i);
      ASSERT_NE(station, nullptr);
      EXPECT_TRUE(station->HasPosition);
      EXPECT_EQ(station->History.Track().size(), c.In[i].Track);
      EXPECT_LE(station->HeardAt, static_cast<double>(c.Time));
    }
  }
  // The symbol of the last place, not of the status after it; a weather station's weather.
  const auto past = ReadPastStations(store, kT + 1200, kHour);
  EXPECT_EQ(past->Map.At(0)->SymbolCode, '>');
  EXPECT_EQ(past->Map.At(0)->Kind, TStationKind::Mobile);
  ASSERT_NE(past->Map.At(2)->Weather, nullptr);
  EXPECT_EQ(past->Map.At(2)->Weather->WindSpeedMph, 5);
}

TEST(TimeBarState, LooksWithinTheSpanPlaysForwardAndGoesLiveAtThePresent) {
  TTimeBarState state;
  state.SetSpan(kT, kT + kHour);
  EXPECT_TRUE(state.Live());
  EXPECT_EQ(state.At(), kT + kHour);
  state.Play(10);
  EXPECT_FALSE(state.Playing()) << "nothing to play live";
  state.LookAt(kT - 50);
  EXPECT_EQ(state.At(), kT) << "no earlier than the oldest packet";
  state.Play(600);
  EXPECT_FALSE(state.Advance(0.001)) << "a fraction of a second is carried, not shown";
  EXPECT_TRUE(state.Advance(0.999));
  EXPECT_EQ(state.At(), kT + 600);
  state.Play(10);
  EXPECT_TRUE(state.Advance(0.25));
  EXPECT_EQ(state.At(), kT + 602);  // 2.5 seconds: 2 shown, half a second carried
  EXPECT_TRUE(state.Advance(0.05));
  EXPECT_EQ(state.At(), kT + 603);
  state.Play(600);
  EXPECT_TRUE(state.Advance(10));
  EXPECT_TRUE(state.Live()) << "played into the present";
  EXPECT_FALSE(state.Playing());
  state.LookAt(kT + 100);
  state.SetSpan(kT + 200, kT + 2 * kHour);  // pruned under it
  EXPECT_EQ(state.At(), kT + 200);
  state.LookAt(kT + 3 * kHour);
  EXPECT_TRUE(state.Live());
}

TEST(TimeBarState, TheWindowIsTheFiltersAgeAndTheTimeShowsInUtcAndLocal) {
  TMapFilter filter;
  EXPECT_EQ(PastWindowSeconds(filter), 60 * 60);
  filter.MaxAgeMinutes = 10;
  EXPECT_EQ(PastWindowSeconds(filter), 10 * 60);
  EXPECT_EQ(TimeBarText(kT, QTimeZone(3600)), "2025-12-14 08:13:20 UTC, 09:13:20 local");
  EXPECT_EQ(TimeBarText(kT, QTimeZone(-9 * 3600)), "2025-12-14 08:13:20 UTC, 2025-12-13 23:13:20 local");
}

}  // namespace
}  // namespace standin
