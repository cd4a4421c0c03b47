// SPDX-License-Identifier: GPL-3.0-or-later
// Every field of a packet parsed into a reused record, with the path strings
// derived afterwards, equals the full parse of the same line; the record was
// filled by a line rich in fields just before, so a field left over shows up.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "aprs/FeedLine.h"
#include "tests/support/ParserGuards.h"
#include "tools/tarvik-decode/JsonOut.h"

namespace {

std::vector<std::string> FeedLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!aprs::IsSkippedFeedLine(line)) lines.push_back(line);
  return lines;
}

// Between them these set nearly every field of the record.
const char* const kRichLines[] = {
    "TV1WX>APRS,TV2DIG*,WIDE2-1:@092345z4903.50N/07201.75W_220/004g005t077r001p010P020h99b10132",
    "TV1ABC-9>APRS,TV2DIG*,qAR,TV3GAT:!4903.50N/07201.75W#PHG51326/Club /A=001234",
    "TV2DF>APRS,WIDE1*:!4903.50N/07201.75W\\DFS2360/Fox 088/036",
    "TV1MSG>APRS,TCPXX*::NWS_WARN :092010z,THUNDERSTORM,QC_TARVIK,{12",
    "TV3OBJ>APRS:;OBJ1     *092345z4903.50N/07201.75W!Event PHG5350",
    "TV4GPS>GPSLK:$GPRMC,201500,A,4839.72,N,07156.47,W,000.0,000.0,071226,015.9,W*6A",
    "TV5ST>APRS:>FN49AB/- QRV 146.520^B7",
    "TV6MIC>T2QS0P,WIDE1-1:`c_Vm6hk/]\"4S}=",
    "TV7MIC>T2QS0P:`c_Vm6hk/>\"4S}=",
};

TEST(LeanParse, EveryFieldEqualsTheFullParse) {
  const aprs::testing::PinnedClock clock;
  aprs::TParseOptions lean;
  lean.Received = aprs::testing::kPinnedNow;
  lean.PathStrings = false;
  aprs::TAprsPacket reused;
  for (const char* file : {"/data/demo-feed.txt", "/tests/data/decode-paths.txt", "/tests/data/decode-input.txt"}) {
    const std::vector<std::string> lines = FeedLines(std::string(TARVIK_SOURCE_DIR) + file);
    ASSERT_FALSE(lines.empty()) << file;
    std::size_t n = 0;
    for (const std::string& line : lines) {
      (void)aprs::ParsePacketInto(kRichLines[n++ % std::size(kRichLines)], reused, lean);
      const auto full = aprs::ParsePacket(line);
      const bool parsed = aprs::ParsePacketInto(line, reused, lean);
      ASSERT_EQ(parsed, full != nullptr) << line;
      if (!parsed) continue;
      aprs::SetPathStrings(reused);
      ASSERT_EQ(tarvik::decode::JsonLine(&reused), tarvik::decode::JsonLine(full.get())) << line;
    }
  }
}

}  // namespace
