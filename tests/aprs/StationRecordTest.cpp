// SPDX-License-Identifier: GPL-3.0-or-later
// The compact station record: its line parsed again gives the packet as it
// was received, whatever the clock and the PHG setting say now; the cache
// keeps parsed packets as records with the meaning of its operations intact.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "aprs/APRSCache.h"
#include "aprs/APRSParser.h"
#include "aprs/StationListEntry.h"
#include "aprs/StationRecord.h"
#include "tests/support/ParserGuards.h"

namespace aprs {
namespace {

using aprs::testing::kPinnedNow;
using aprs::testing::PinnedClock;
using aprs::testing::RelaxedPhgSetting;

std::vector<std::string> FeedLines() {
  std::vector<std::string> lines;
  for (const char* file : {"/data/demo-feed.txt", "/tests/data/decode-paths.txt", "/tests/data/decode-input.txt"}) {
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  // A mid-comment PHG, which only the relaxed setting reads, and a timestamp
  // whose day the receive time completes.
  lines.emplace_back("TV1MID>APRS,WIDE1-1:!4903.50N/07201.75W#Digi PHG5132 on the hill");
  lines.emplace_back("TV1DAY>APRS:/092345h4903.50N/07201.75W>PHG2360/DFS2360");
  return lines;
}

TEST(StationRecord, TheLineParsedAgainGivesThePacketAsItWasReceived) {
  int checked = 0;
  for (const bool relaxed : {true, false}) {
    for (const std::string& line : FeedLines()) {
      std::unique_ptr<TAprsPacket> heard;
      TStationRecordPtr record;
      {
        const PinnedClock clock;
        const RelaxedPhgSetting phg(relaxed);
        heard = ParsePacket(line);
        if (!heard) continue;
        record = TStationRecord::OfParsed(*heard);
      }
      // Days later, with the other PHG setting.
      const PinnedClock later(kPinnedNow + 3.5);
      const RelaxedPhgSetting other(!relaxed);
      TAprsPacket scratch;
      const TAprsPacket* whole = record->Whole(scratch);
      ASSERT_EQ(whole, &scratch) << line;
      EXPECT_EQ(whole->AsText(tsAll), heard->AsText(tsAll)) << line;
      EXPECT_EQ(whole->Digipeaters, heard->Digipeaters) << line;
      EXPECT_EQ(whole->WxTime, heard->WxTime) << line;
      EXPECT_EQ(record->Name(), heard->StationName()) << line;

      TAprsPacket brief;
      const TAprsPacket& b = *record->Brief(brief);
      const auto& caps = heard->Capabilities;
      const auto& df = heard->DFReport;
      EXPECT_EQ(b.RawPacket, heard->RawPacket) << line;
      EXPECT_EQ(b.StationName(), heard->StationName()) << line;
      EXPECT_EQ(b.Source.Call, heard->Source.Call) << line;
      EXPECT_EQ(b.Received, heard->Received) << line;
      EXPECT_EQ(b.Position.Latitude.Value, heard->Position.Latitude.Value) << line;
      EXPECT_EQ(b.Position.Longitude.Value, heard->Position.Longitude.Value) << line;
      EXPECT_EQ(b.Capabilities.PhgString, caps.PhgString) << line;
      EXPECT_EQ(b.Capabilities.Range, caps.Range) << line;
      EXPECT_EQ(b.Capabilities.Antenna.HeadingName, caps.Antenna.HeadingName) << line;
      EXPECT_EQ(b.DFReport.DfsString, df.DfsString) << line;
      EXPECT_EQ(b.DFReport.Antenna.Heading, df.Antenna.Heading) << line;
      EXPECT_EQ(
          (std::vector<bool>{b.Position.Valid, b.Position.Mobile, b.Capabilities.HasCapabilities,
                             b.Capabilities.PhgNonStandard, b.Capabilities.DefaultPhg, b.DFReport.HasReport,
                             b.ViaInternet, b.ViaTcpXX}),
          (std::vector<bool>{heard->Position.Valid, heard->Position.Mobile, caps.HasCapabilities, caps.PhgNonStandard,
                             caps.DefaultPhg, df.HasReport, heard->ViaInternet, heard->ViaTcpXX}))
          << line;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

// The same lines as entries of the host's station list, header and information field apart.
TEST(StationRecord, AListedStationDecodedAgainGivesThePacketAsItWasRead) {
  int checked = 0;
  for (const std::string& line : FeedLines()) {
    const std::size_t colon = line.find(':');
    const std::size_t gt = line.find('>');
    if (colon == std::string::npos || gt > colon) continue;
    TStationListEntry entry{
        std::string_view(line).substr(0, gt),     '/',       '-', std::string_view(line).substr(0, colon),
        std::string_view(line).substr(colon + 1), kPinnedNow};
    TAprsPacket read;
    TStationRecordPtr record;
    {
      const RelaxedPhgSetting phg(true);
      DecodeStationListEntry(entry, read);
      record = TStationRecord::OfStationList(read, entry);
    }
    ASSERT_TRUE(record) << line;
    const PinnedClock later(kPinnedNow + 3.5);
    const RelaxedPhgSetting other(false);
    TAprsPacket scratch;
    EXPECT_EQ(record->Whole(scratch)->AsText(tsAll), read.AsText(tsAll)) << line;
    TAprsPacket brief;
    EXPECT_EQ(record->Brief(brief)->RawPacket, kStationListRawPacket) << line;
    EXPECT_EQ(record->Name(), read.StationName()) << line;
    ++checked;
  }
  EXPECT_GT(checked, 250);
  TAprsPacket read;
  const std::string longHeader = "TV1LONG>APRS," + std::string(TStationRecord::kMostListedHeaderBytes, 'W');
  const TStationListEntry entry{"TV1LONG", '/', '-', longHeader, ">status", kPinnedNow};
  DecodeStationListEntry(entry, read);
  EXPECT_FALSE(TStationRecord::OfStationList(read, entry)) << "a header too long for the record";
  TPacketCache cache;
  EXPECT_TRUE(cache.UpdateListed(read, entry));
  EXPECT_EQ(cache.Find("TV1LONG")->AsText(tsAll), read.AsText(tsAll)) << "kept whole instead";
}

std::unique_ptr<TAprsPacket> Parsed(const std::string& line) {
  auto packet = ParsePacket(line);
  if (!packet) ADD_FAILURE() << line;
  return packet;
}

std::vector<std::string> RawOf(const TPacketCache& cache) {
  std::vector<std::string> out;
  TAprsPacket brief;
  for (int i = 0; i < cache.Count(); ++i) out.push_back(cache.Brief(i, brief)->RawPacket);
  return out;
}

TEST(PacketCache, ParsedPacketsAreStationsLikeWholeOnes) {
  const PinnedClock clock;
  const std::string a1 = "TV1A>APRS:!4903.50N/07201.75W#PHG5132";
  const std::string a2 = "TV1A>APRS,WIDE1-1:!4903.50N/07201.75W#PHG5132 a longer comment than before, past the slack";
  const std::string b = "TV1B>APRS:!4903.50N/07201.75W#PHG2360";
  const std::string object = "TV1B>APRS:;NET146   *092345z4903.50N/07201.75W#PHG5132";
  const std::string kill = "TV1A>APRS:;NET146   _092345z4903.50N/07201.75W#PHG5132";
  TPacketCache cache;
  EXPECT_TRUE(cache.UpdateParsed(*Parsed(a1)));
  EXPECT_TRUE(cache.UpdateParsed(*Parsed(b)));
  TAprsPacket* kept = cache.Find("TV1A");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept, cache.Items(0));
  EXPECT_EQ(kept->AsText(tsAll), Parsed(a1)->AsText(tsAll));

  EXPECT_TRUE(cache.UpdateParsed(*Parsed(a2)));
  EXPECT_TRUE(cache.UpdateParsed(*Parsed(object)));
  EXPECT_EQ(RawOf(cache), (std::vector<std::string>{a2, b, object}));
  EXPECT_EQ(cache.Items(0)->AsText(tsAll), Parsed(a2)->AsText(tsAll));
  EXPECT_EQ(cache.IndexOfName("NET146"), 2);
  EXPECT_EQ(cache.Added, 3);
  EXPECT_EQ(cache.Replaced, 1);

  // A whole packet and a parsed one replace each other in place.
  auto whole = Parsed(b);
  whole->RawPacket = "kept whole";
  const TAprsPacket* wholeAt = whole.get();
  EXPECT_TRUE(cache.Update(std::move(whole)));
  TAprsPacket scratch;
  EXPECT_EQ(cache.Brief(1, scratch), wholeAt);
  EXPECT_EQ(cache.Whole(1, scratch), wholeAt);
  EXPECT_TRUE(cache.UpdateParsed(*Parsed(b)));
  EXPECT_EQ(RawOf(cache), (std::vector<std::string>{a2, b, object}));
  EXPECT_EQ(cache.Replaced, 3);

  EXPECT_TRUE(cache.UpdateParsed(*Parsed(kill)));
  EXPECT_EQ(RawOf(cache), (std::vector<std::string>{a2, b}));
  EXPECT_EQ(cache.Killed, 1);
  EXPECT_FALSE(cache.UpdateParsed(*Parsed(kill)));
  EXPECT_EQ(cache.Brief(2, scratch), nullptr);
  EXPECT_EQ(cache.IndexOfName("NET146"), -1);
}

}  // namespace
}  // namespace aprs
