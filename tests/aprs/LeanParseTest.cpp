// SPDX-License-Identifier: GPL-3.0-or-later
// The lean parse (one reused packet, the receive time given, the path strings
// derived later) gives the packet the full parse gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "tests/support/ParserGuards.h"

using namespace aprs;

namespace {

// Each line follows one that leaves more behind in the packet than it sets.
const std::vector<std::string> kLines = {
    "TV1WX>APRS,TV2DIG*,WIDE2-1:@092345z4903.50N/07201.75W_220/004g005t077r001p010P020h99b10132",
    "TV1ABC-9>APRS,wide1-1,TV2DIG*,relay*,WIDE3-1,qAR,Tv3gat:!4903.50N/07201.75W-PHG5132 Club station",
    "TV2DEF>APRS:>Net tonight",
    "TV1MSG>APRS,TCPIP*,qAC,TV1IGT::TV1ABC   :Hello there{001",
    "TV3OBJ>APRS,DIGI1*,DIGI2*,WIDE2*:;OBJ1     *092345z4903.50N/07201.75W!Event PHG5350",
    "TV4LOW>T2QS0P,WIDE1*, WIDE2-1 ,,TV9X*:`c_Vm6hk/]\"4S}=",
    "TV5TAG>APRS,TV2DIG*,WIDE2-2 Port=1 <UI C>:=/5L!!<*e7>7P[Compressed",
    "TV6X>APRS>Y:_10090556c220s004g005t077r000p000P000h50b09900wRSW",
    "TV7Y>APRS,*,X*:>x",
    "TV8Z>APRS,WIDE1-1:&odd",
};

TEST(LeanParse, ReusedPacketWithDerivedPathEqualsTheFullParse) {
  const aprs::testing::PinnedClock clock;
  TParseOptions lean;
  lean.Received = aprs::testing::kPinnedNow;
  lean.PathStrings = false;
  TAprsPacket reused;
  for (const std::string& line : kLines) {
    const auto full = ParsePacket(line);
    ASSERT_NE(full, nullptr) << line;
    ASSERT_TRUE(ParsePacketInto(line, reused, lean)) << line;
    EXPECT_TRUE(reused.Digipeaters.empty()) << line;
    EXPECT_TRUE(reused.ReversePath.empty()) << line;
    SetPathStrings(reused);
    EXPECT_EQ(reused.AsText(tsAll), full->AsText(tsAll)) << line;
    EXPECT_EQ(reused.Digipeaters, full->Digipeaters) << line;
    EXPECT_EQ(reused.ReversePath, full->ReversePath) << line;
    EXPECT_EQ(reused.HopCount, full->HopCount) << line;
    EXPECT_EQ(reused.HeardDirectly, full->HeardDirectly) << line;
    EXPECT_EQ(reused.ViaInternet, full->ViaInternet) << line;
    EXPECT_EQ(reused.WxTime, full->WxTime) << line;
  }
}

TEST(LeanParse, RejectsWhatTheFullParseRejects) {
  TAprsPacket reused;
  ASSERT_TRUE(ParsePacketInto(kLines[0], reused, {}));
  for (const char* line : {"N0CALL-123>APRS:>x", "N0CALL APRS:>x", "N0CALL>APRS", ":<UI>x"})
    EXPECT_FALSE(ParsePacketInto(line, reused, {})) << line;
}

}  // namespace
