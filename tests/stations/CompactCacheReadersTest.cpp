// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the cache (rows, circles and their export, coverage, extent)
// see a station kept as a compact record as they see its whole packet.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "aprs/APRSParser.h"
#include "stations/CircleCollector.h"
#include "stations/Intake.h"
#include "stations/StationList.h"
#include "stations/reach/MeasuredReach.h"
#include "tests/support/ParserGuards.h"

namespace tarvik {
namespace {

TEST(CompactCache, ReadersSeeARecordAsTheWholePacket) {
  // The pinned clock makes any parsing that depends on time give the same result for both caches.
  const aprs::testing::PinnedClock clock;
  aprs::TPacketCache whole;
  aprs::TPacketCache compact;
  TMeasuredReach reach;
  // Each accepted packet of the demo feed goes into both caches and is also learned by the reach
  // table.
  std::ifstream feed(std::string(TARVIK_SOURCE_DIR) + "/data/demo-feed.txt", std::ios::binary);
  for (std::string line; std::getline(feed, line);) {
    const auto packet = aprs::ParsePacket(line);
    if (!packet || !AcceptPacket(*packet)) continue;
    reach.Learn(*packet, "N0CALL");
    // The compact cache stores the parsed packet through UpdateParsed, while the whole cache below
    // keeps a full copy.
    compact.UpdateParsed(*packet);
    whole.Update(std::make_unique<aprs::TAprsPacket>(*packet));
  }
  // More than twenty stations so the comparison covers a real mix; both caches must then hold the
  // same number.
  ASSERT_GT(compact.Count(), 20);
  ASSERT_EQ(compact.Count(), whole.Count());
  const auto columns = [](const aprs::TPacketCache& cache) {
    std::string text;
    for (const TStationRow& row : StationRows(cache))
      for (int c = 0; c < kStationColumnCount; ++c) text += StationColumnText(row, TStationColumn(c)) + '\t';
    return text;
  };
  EXPECT_EQ(columns(compact), columns(whole));
  // The circle comparison is run both without and with DF circles.
  for (const bool df : {false, true}) {
    TCircleChoice choice;
    choice.DrawDf = df;
    EXPECT_EQ(CirclesToGeoJson(CollectCircles(compact, kWholeWorld, choice, true)),
              CirclesToGeoJson(CollectCircles(whole, kWholeWorld, choice, true)));
  }
  EXPECT_EQ(CoverageReport(CoverageRows(compact, reach, 0)), CoverageReport(CoverageRows(whole, reach, 0)));
  // Only the west edge of the extent is compared.
  EXPECT_EQ(StationExtent(compact)->West, StationExtent(whole)->West);
}

}  // namespace
}  // namespace tarvik
