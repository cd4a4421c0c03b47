// SPDX-License-Identifier: GPL-3.0-or-later
// What "Heard by" draws for a station and window of a known network, what
// the status bar says of it, and how long a network read is kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "standin/map/HeardByPicture.h"
#include "standin/map/HeardByWorker.h"

namespace standin {
namespace {

using tarvik::TNetworkWindow;

// Digipeaters DIGA and DIGB and the IGate IGT around the mobile MOB; DIGC
// has sent no position. Counts by window: hour, day, 7 days, 30 days.
tarvik::TNetworkResult Network() {
  tarvik::TNetworkResult network;
  network.Positions = {{"MOB", {45.0, -93.0}},
                       {"DIGA", {45.2, -93.2}},
                       {"DIGB", {44.8, -92.8}},
                       {"IGT", {45.1, -93.5}},
                       {"OTHER", {45.5, -93.0}}};
  // The four counts are, in order, for the hour, the day, 7 days and 30 days. The last field is
  // always 0.
  const auto edge = [](const char* from, const char* to, std::array<std::int64_t, 4> counts) {
    return tarvik::TNetworkEdge{from, to, counts, 0};
  };
  network.Edges = {
      edge("DIGA", "DIGB", {0, 1, 3, 3}), edge("DIGA", "IGT", {5, 40, 200, 800}), edge("DIGA", "MOB", {0, 0, 1, 1}),
      edge("DIGB", "DIGA", {0, 0, 2, 2}), edge("MOB", "DIGA", {0, 3, 12, 20}),    edge("MOB", "DIGB", {1, 2, 5, 5}),
      edge("MOB", "DIGC", {0, 0, 2, 2}),  edge("MOB", "IGT", {0, 0, 0, 4}),       edge("OTHER", "DIGA", {9, 9, 9, 9}),
      edge("ZZZ", "DIGA", {0, 1, 1, 1}),
  };
  // Only DIGA in the week window has direct points: MOB at 25 km and OTHER at 34 km.
  auto& points = network.DirectPoints["DIGA"];
  points[static_cast<int>(TNetworkWindow::Week)] = {{"DIGA", "MOB", 45.0, -93.0, 25.0},
                                                    {"DIGA", "OTHER", 45.5, -93.0, 34.0}};
  // The week reach measures 25 km, between 18 and 31, from 12 stations. The hour copy has no
  // measurement, so it draws no ring. The month copy has no upper bound, so its summary says "at
  // least 18 km".
  tarvik::TReceiverReach week;
  week.Call = "DIGA";
  week.Window = TNetworkWindow::Week;
  week.HasPosition = true;
  week.Latitude = 45.2;
  week.Longitude = -93.2;
  week.MeasuredKm = 25.0;
  week.CiLowKm = 18.0;
  week.CiHighKm = 31.0;
  week.Stations = 12;
  tarvik::TReceiverReach hour = week;
  hour.Window = TNetworkWindow::Hour;
  hour.MeasuredKm.reset();
  tarvik::TReceiverReach month = week;  // an interval with no upper bound
  month.Window = TNetworkWindow::Month;
  month.CiHighKm.reset();
  network.Reaches = {hour, week, month};
  return network;
}

// The lines as "FROM>TO count", those to the receivers, then " | " and the onward hops.
std::string Lines(const THeardByPicture& picture) {
  // Sorts the lines into two comma lists by their Onward flag, keeping the picture's order, and
  // joins them with " | ".
  std::string direct;
  std::string onward;
  for (const THeardByLine& line : picture.Lines) {
    std::string& text = line.Onward ? onward : direct;
    text += (text.empty() ? "" : ", ") + line.From + ">" + line.To + " " + std::to_string(line.Count);
  }
  return direct + " | " + onward;
}

TEST(HeardByPicture, LinesToTheReceiversOfTheWindowTheirOnwardHopsAndAReceiversCoverage) {
  const tarvik::TNetworkResult network = Network();
  // Given in the map's minutes, about 93.3 W and 44.2 N. It is used only where the history has no
  // place of the station, as for ZZZ.
  const THeardByPlace mapPlace{-5600.0, 2650.0};
  struct TCase {
    const char* What;
    const char* Station;
    TNetworkWindow Window;
    std::optional<THeardByPlace> Fallback;
    std::string Lines;
    int Receivers;
    int Unplaced;
    std::size_t Points;
    std::optional<double> RingKm;
    std::string Summary;
  };
  // clang-format off
  const std::vector<TCase> cases = {
      {"a week: DIGC has no place, the hop back to MOB is no onward hop", "MOB", TNetworkWindow::Week, {},
       "MOB>DIGA 12, MOB>DIGB 5 | DIGA>DIGB 3, DIGA>IGT 200, DIGB>DIGA 2", 3, 1, 0, {},
       "MOB was heard directly by 3 receivers in the last 7 days (1 with no known position)"},
      {"an hour, any case; no onward hop of DIGB in it", "mob", TNetworkWindow::Hour, {},
       "MOB>DIGB 1 | ", 1, 0, 0, {}, "MOB was heard directly by 1 receiver in the last hour"},
      {"a month brings the IGate that heard it once", "MOB", TNetworkWindow::Month, {},
       "MOB>DIGA 20, MOB>DIGB 5, MOB>IGT 4 | DIGA>DIGB 3, DIGA>IGT 800, DIGB>DIGA 2", 4, 1, 0, {},
       "MOB was heard directly by 4 receivers in the last 30 days (1 with no known position)"},
      {"a receiver: its direct stations and its ring", "DIGA", TNetworkWindow::Week, {},
       "DIGA>DIGB 3, DIGA>IGT 200, DIGA>MOB 1 | MOB>DIGB 5", 3, 0, 2, 25.0,
       "DIGA was heard directly by 3 receivers in the last 7 days; it hears out to 25 km (18 to 31 km) from 12 stations"},
      {"a receiver with too few stations for a reach", "DIGA", TNetworkWindow::Hour, {},
       "DIGA>IGT 5 | ", 1, 0, 0, {}, "DIGA was heard directly by 1 receiver in the last hour"},
      {"a reach with only its lower bound", "DIGA", TNetworkWindow::Month, {},
       "DIGA>DIGB 3, DIGA>IGT 800, DIGA>MOB 1 | MOB>DIGB 5, MOB>IGT 4", 3, 0, 0, 25.0,
       "DIGA was heard directly by 3 receivers in the last 30 days; it hears out to 25 km (at least 18 km) from 12 stations"},
      {"heard by nobody", "NOBODY", TNetworkWindow::Day, {}, " | ", 0, 0, 0, {},
       "NOBODY was heard by nobody directly in the last day; its own position is not known"},
      {"no place of its own: only the onward hops", "ZZZ", TNetworkWindow::Day, {},
       " | DIGA>DIGB 1, DIGA>IGT 40", 1, 0, 0, {},
       "ZZZ was heard directly by 1 receiver in the last day; its own position is not known"},
      {"the map's place of it stands in", "ZZZ", TNetworkWindow::Day, mapPlace,
       "ZZZ>DIGA 1 | DIGA>DIGB 1, DIGA>IGT 40", 1, 0, 0, {},
       "ZZZ was heard directly by 1 receiver in the last day"},
  };
  // clang-format on
  for (const TCase& c : cases) {
    // For MOB over a week, the edges from MOB with a nonzero count go to DIGA (12), DIGB (5) and
    // DIGC (2). DIGC has no position, so it counts as a receiver and as unplaced but gets no line.
    // Onward hops are the receivers' own edges in the window, leaving out DIGA>MOB, which goes
    // back to the station.
    const THeardByPicture picture = HeardByPictureOf(network, c.Station, c.Window, c.Fallback);
    EXPECT_EQ(Lines(picture), c.Lines) << c.What;
    EXPECT_EQ(picture.Receivers, c.Receivers) << c.What;
    EXPECT_EQ(picture.Unplaced, c.Unplaced) << c.What;
    EXPECT_EQ(picture.Points.size(), c.Points) << c.What;
    // Compares only the ring's radius, or its absence.
    EXPECT_EQ(picture.Ring ? std::optional(picture.Ring->Km) : std::nullopt, c.RingKm) << c.What;
    EXPECT_EQ(HeardBySummary(picture), c.Summary) << c.What;
  }

  // Places in the map's minutes: the station's own, the receiver's, the ring round the receiver.
  const THeardByPicture mob = HeardByPictureOf(network, "MOB", TNetworkWindow::Week, mapPlace);
  ASSERT_FALSE(mob.Lines.empty());
  EXPECT_DOUBLE_EQ(mob.Lines[0].FromPlace.X, -93.0 * 60);  // the history's place wins over the map's
  EXPECT_DOUBLE_EQ(mob.Lines[0].FromPlace.Y, 45.0 * 60);
  // X is longitude times 60 and Y is latitude times 60, here DIGA's place.
  EXPECT_DOUBLE_EQ(mob.Lines[0].ToPlace.X, -93.2 * 60);
  EXPECT_DOUBLE_EQ(mob.Lines[0].ToPlace.Y, 45.2 * 60);
  const THeardByPicture diga = HeardByPictureOf(network, "DIGA", TNetworkWindow::Week);
  ASSERT_TRUE(diga.Ring);
  // The ring is centred on the receiver. Points[1] is OTHER at 45.5 N.
  EXPECT_DOUBLE_EQ(diga.Ring->Centre.Y, 45.2 * 60);
  EXPECT_DOUBLE_EQ(diga.Points[1].Y, 45.5 * 60);
  // A minute of latitude is a nautical mile, near enough on the circles' sphere.
  EXPECT_NEAR(KmToMinutes(1.852), 1.0, 0.001);
}

TEST(HeardByCache, KeepsTheNetworkAShortWhileForTheSameOwnStation) {
  THeardByCache cache;
  // An empty cache gives nothing.
  EXPECT_EQ(cache.Get(0.0, "N0CALL"), nullptr);
  const auto network = std::make_shared<const tarvik::TNetworkResult>();
  // Stores the network read at time 100 for the own station N0CALL.
  cache.Put(network, 100.0, "N0CALL");
  // A read stays fresh from its time up to, but not including, kFreshSeconds later. A time before
  // the read, or another call, finds nothing.
  const double fresh = THeardByCache::kFreshSeconds;
  // clang-format off
  const std::vector<std::tuple<double, const char*, bool>> cases = {
      {100.0, "N0CALL", true}, {100.0 + fresh - 1, "N0CALL", true}, {100.0 + fresh, "N0CALL", false},
      {99.0, "N0CALL", false},  // a clock that went back knows nothing of the read
      {101.0, "TV1ME", false},
  };
  // clang-format on
  for (const auto& [now, call, kept] : cases) EXPECT_EQ(cache.Get(now, call) != nullptr, kept) << now << " " << call;
  // After Clear, even a fresh time and the same call find nothing.
  cache.Clear();
  EXPECT_EQ(cache.Get(100.0, "N0CALL"), nullptr);
}

}  // namespace
}  // namespace standin
