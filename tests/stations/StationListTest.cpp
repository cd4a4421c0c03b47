// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stations/StationList.h"
#include "tests/support/RowName.h"

using namespace tarvik;
using aprs::TAprsDataType;
using aprs::TAprsPacket;

namespace {

// A position with symbol /#, PHG capabilities and a raw line. The row cases alter it one way each.
TAprsPacket PhgStation() {
  TAprsPacket p;
  p.Source.Callsign = "N0CALL-9";
  p.DataType = TAprsDataType::dtPosition;
  p.SymbolTable = '/';
  p.SymbolCode = '#';
  p.Capabilities.PhgString = "PHG5132";
  p.Capabilities.Power = 25;
  p.Capabilities.Antenna.Haat = 20;
  p.Capabilities.Antenna.Gain = 3;
  p.Capabilities.Antenna.HeadingName = "NE";
  p.Capabilities.Range = 7.0711F;
  p.Capabilities.HasCapabilities = true;
  p.RawPacket = "N0CALL-9>APRS:!4903.50N/07201.75W#PHG5132";
  return p;
}

// name labels the instance through TRowName, change edits the base packet, and texts lists the ten
// column texts in column order.
struct RowCase {
  const char* name;
  void (*change)(TAprsPacket&);
  std::vector<std::string> texts;
};

// clang-format off
const std::vector<RowCase> kRowCases = {
    {"phg station", [](TAprsPacket&) {},
     {"N0CALL-9", "dtPosition", "/#", "PHG5132", "25", "20", "3", "NE", "7.1",
      "N0CALL-9>APRS:!4903.50N/07201.75W#PHG5132"}},
    {"default phg shows DEFAULT",
     [](TAprsPacket& p) {
       // An empty PHG string with DefaultPhg set must show DEFAULT in the PHG column. The numbers
       // and the raw text stay as they were.
       p.Capabilities.PhgString.clear();
       p.Capabilities.DefaultPhg = true;
     },
     {"N0CALL-9", "dtPosition", "/#", "DEFAULT", "25", "20", "3", "NE", "7.1",
      "N0CALL-9>APRS:!4903.50N/07201.75W#PHG5132"}},
    {"no capabilities: empty phg, zeros, 0.0",
     [](TAprsPacket& p) {
       p.DataType = TAprsDataType::dtMicE;
       // With capabilities zeroed, the PHG and Direction columns are empty, the numbers read 0 and
       // the range reads 0.0.
       p.Capabilities = {};
       p.RawPacket = "DF>APRS:x";
     },
     {"N0CALL-9", "dtMicE", "/#", "", "0", "0", "0", "", "0.0", "DF>APRS:x"}},
    {"symbol never sent is left out",
     [](TAprsPacket& p) {
       // A symbol table and code of zero mean no symbol was sent, and the Sym column stays empty.
       p.SymbolTable = 0;
       p.SymbolCode = 0;
     },
     {"N0CALL-9", "dtPosition", "", "PHG5132", "25", "20", "3", "NE", "7.1",
      "N0CALL-9>APRS:!4903.50N/07201.75W#PHG5132"}},
    {"an object by its name, negative numbers and 8-bit raw text",
     [](TAprsPacket& p) {
       // For an object, the first column and row.Callsign show the object name rather than the
       // sender. A negative gain keeps its sign, and high bytes in the raw text pass through
       // unchanged.
       p.DataType = TAprsDataType::dtObject;
       p.AprsObject.Name = "NET146";
       p.Capabilities.Antenna.Gain = -3;
       p.RawPacket = "N0CALL-9>APRS:;\xE9t\xE9";
     },
     {"NET146", "dtObject", "/#", "PHG5132", "25", "20", "-3", "NE", "7.1", "N0CALL-9>APRS:;\xE9t\xE9"}},
};
// clang-format on

class StationRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(StationRowTest, FillsTheTenColumns) {
  TAprsPacket p = PhgStation();
  GetParam().change(p);
  const TStationRow row = StationRowOf(p);
  // Guards the loop below: every case must list exactly one text per column.
  ASSERT_EQ(static_cast<std::size_t>(kStationColumnCount), GetParam().texts.size());
  for (int c = 0; c < kStationColumnCount; ++c)
    EXPECT_EQ(GetParam().texts[static_cast<std::size_t>(c)], StationColumnText(row, static_cast<TStationColumn>(c)))
        << "column " << StationColumns[static_cast<std::size_t>(c)].Caption;
  EXPECT_EQ(GetParam().texts[0], row.Callsign);
  // A row built from a packet is marked as attached.
  EXPECT_TRUE(row.Attached);
}

INSTANTIATE_TEST_SUITE_P(Rows, StationRowTest, ::testing::ValuesIn(kRowCases), tarvik::test::TRowName());

TEST(StationRows, EveryEntryInCacheOrderWithItsLatestPacket) {
  aprs::TPacketCache cache;
  // W1AW is updated twice. The second packet replaces the first in place, so the cache holds two
  // entries, with W1AW still ahead of K1ABC.
  for (const char* raw : {"W1AW first", "K1ABC", "W1AW second"}) {
    auto p = std::make_unique<TAprsPacket>(PhgStation());
    p->RawPacket = raw;
    // The callsign is the raw text up to its first blank, or all of it for K1ABC.
    p->Source.Callsign = std::string(raw).substr(0, std::string(raw).find(' '));
    cache.Update(std::move(p));
  }
  const std::vector<TStationRow> rows = StationRows(cache);
  ASSERT_EQ(2U, rows.size());
  EXPECT_EQ("W1AW", rows[0].Callsign);
  EXPECT_EQ("W1AW second", rows[0].RawPacket);
  EXPECT_EQ("K1ABC", rows[1].Callsign);
  // Clearing the cache empties the rows built from it. Rows taken before the clear still read
  // back, as the last check shows.
  cache.Clear();
  EXPECT_TRUE(StationRows(cache).empty());
  // The rows are copies: they outlive the entries they came from.
  EXPECT_EQ("W1AW second", StationColumnText(rows[0], scRawPacket));
}

TEST(StationColumns, CaptionsAndWidthsInOrder) {
  // clang-format off
  const std::vector<std::pair<std::string, int>> expected = {
      {"Callsign", 70}, {"Type", 75}, {"Sym", 35},      {"PHG", 65},   {"Power", 50},
      {"Height", 50},   {"Gain", 40}, {"Direction", 60}, {"Range", 50}, {"Raw Packet", 0},
  };
  // clang-format on
  ASSERT_EQ(expected.size(), StationColumns.size());
  // Captions and widths are compared position by position, so the order of StationColumns is
  // itself under test.
  for (std::size_t c = 0; c < expected.size(); ++c) {
    EXPECT_EQ(expected[c].first, StationColumns[c].Caption);
    EXPECT_EQ(expected[c].second, StationColumns[c].Width) << expected[c].first;
  }
}

// One decimal with a point, whatever the locale. 0.75 ties to even as 0.8. 12.95F is stored just
// below 12.95, so it gives 12.9. 99.96 carries over to 100.0.
TEST(FormatRange, OneDecimalWithPointWhateverTheLocale) {
  // clang-format off
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0F, "0.0"},   {7.0711F, "7.1"},      {0.25F, "0.2"},  // exact tie: to even
      {0.75F, "0.8"},  {12.95F, "12.9"},      {1234.5F, "1234.5"},
      {99.96F, "100.0"}, {-1.0F, "-1.0"},
  };
  // clang-format on
  for (const auto& [miles, text] : cases) EXPECT_EQ(text, FormatRange(miles)) << miles;
}

TEST(StationCopyText, NoonOnFirstJanuary2000) {
  TAprsPacket p = PhgStation();
  // Received is a TDateTime in days, so the .5 is half a day.
  p.Received = 36526.5;
  // The copy text is the formatted receive time, a '|', then the raw packet. The separator
  // argument replaces only the decimal point.
  EXPECT_EQ("36526.5|N0CALL-9>APRS:!4903.50N/07201.75W#PHG5132", StationCopyText(p, "."));
  EXPECT_EQ("36526,5|N0CALL-9>APRS:!4903.50N/07201.75W#PHG5132", StationCopyText(p, ","));
}

// 46000.123456789012345 keeps fifteen significant digits: five before the point and ten after, so
// 46000.1234567890. The loop below strips that trailing zero.
TEST(FormatDateTimeNumber, FifteenSignificantDigitsWithoutTrailingZeros) {
  // clang-format off
  const std::vector<std::pair<double, std::string>> cases = {
      {36526.5, "36526.5"},
      {36526.0, "36526"},
      {46000.123456789012345, "46000.1234567890"},
      {0.0, "0"},
      {-1.25, "-1.25"},
  };
  // clang-format on
  for (const auto& [value, text] : cases) {
    std::string expected = text;
    // to_chars keeps no trailing zeros; the last case has one in the literal.
    while (expected.find('.') != std::string::npos && expected.back() == '0') expected.pop_back();
    EXPECT_EQ(expected, FormatDateTimeNumber(value, ".")) << value;
  }
  // The separator is a string, so a multibyte UTF-8 separator is inserted whole.
  EXPECT_EQ("46000\u066B25", FormatDateTimeNumber(46000.25, "\u066B"));
}

// Characters two to ten (indexes 1 to 9) are taken, trimmed, and one trailing star dropped. The
// first character is never read, so a leading star or blank does not matter.
TEST(StationEntryCallsign, CharactersTwoToTenTrimmedWithoutStar) {
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" N0CALL-9  12:00", "N0CALL-9"},
      {" N0CALL-9*", "N0CALL-9"},
      {" N0CALL*  ", "N0CALL"},
      {"*N0CALL-12*", "N0CALL-12"},   // the tenth character is the last one read
      {"          N0CALL", ""},       // blanks in 2..10
      {" *", ""},
      {"", ""},
      {"X", ""},
      {" AB", "AB"},
      {" A**", "A*"},                 // only one star is dropped
  };
  // clang-format on
  for (const auto& [entry, call] : cases) EXPECT_EQ(call, StationEntryCallsign(entry)) << '"' << entry << '"';
}

struct HeaderCase {
  const char* header;
  const char* dest;
  bool viaInternet;
  bool viaTcpXX;
};

// The destination is the upper-cased text between '>' and the first comma, blank or colon. Only
// path elements after it set the flags: TCPIP or TCPXX, or a trailing " <...>" part, mark the
// packet as via Internet. The header never adds digipeaters and always leaves the packet heard
// directly.
TEST(ApplyStationHeader, DestinationAndInternetFlags) {
  // clang-format off
  const std::vector<HeaderCase> cases = {
      {"N0CALL>APRS,WIDE1-1", "APRS", false, false},
      {"n0call>apu25n,tcpip*,qAC,T2", "APU25N", true, false},
      {"N0CALL>APRS,TCPXX*,qAX", "APRS", true, true},
      {"N0CALL>APRS <UI C>", "APRS", true, false},
      {"N0CALL>APRS:", "APRS", false, false},
      {"N0CALL>TCPIP", "TCPIP", false, false},  // only what follows the destination counts
      {"N0CALL>", "", false, false},
      {"N0CALL", "", false, false},
      {"", "", false, false},
  };
  // clang-format on
  for (const HeaderCase& c : cases) {
    TAprsPacket p;
    ApplyStationHeader(c.header, p);
    EXPECT_EQ(c.dest, p.DestCallsign) << c.header;
    EXPECT_EQ(c.viaInternet, p.ViaInternet) << c.header;
    EXPECT_EQ(c.viaTcpXX, p.ViaTcpXX) << c.header;
    EXPECT_TRUE(p.HeardDirectly) << c.header;
    EXPECT_TRUE(p.Digipeaters.empty()) << c.header;
  }
}

// ---- Locate -----------------------------------------------------------------

struct BlinkRecorder {
  // The station pointer is read through the first action on each lookup. Setting it to null
  // mid-blink stands for the station going away.
  const TAprsPacket* station = nullptr;
  std::int32_t ownColor = 0;
  std::vector<std::string> steps;
  // Drops the station after this many waits (-1: never).
  int dropAfterWaits = -1;
  int waits = 0;

  // The actions, in order: look up the station, give its own colour, draw its circle in a colour,
  // and wait a number of ticks.
  TLocateActions Actions() {
    return {
        [this] { return station; },
        [this](const TAprsPacket&) { return ownColor; },
        [this](const TAprsPacket& p, std::int32_t color) {
          steps.push_back("draw " + p.Source.Callsign + " " + std::to_string(color));
        },
        [this](int ticks) {
          steps.push_back("wait " + std::to_string(ticks));
          // Waits are counted from one. When the count reaches dropAfterWaits, the station
          // disappears before the blink's next lookup.
          if (++waits == dropAfterWaits) station = nullptr;
        },
    };
  }
};

// Five blinks of two waits each give the 10 waits that BlinkRangeCircle returns. Each blink draws
// in 255 and waits 5, then draws in the station's own colour, 0x008000 (32768), and waits 4.
TEST(BlinkRangeCircle, FiveBlinksEndingInTheStationsColour) {
  const TAprsPacket p = PhgStation();
  BlinkRecorder r;
  r.station = &p;
  r.ownColor = 0x008000;
  EXPECT_EQ(10, BlinkRangeCircle(r.Actions()));
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back("draw N0CALL-9 255");
    expected.push_back("wait 5");
    expected.push_back("draw N0CALL-9 32768");
    expected.push_back("wait 4");
  }
  EXPECT_EQ(expected, r.steps);
}

// When the station's own colour equals kLocateColor, the flash uses 0 instead. The second draw, at
// steps[2], then shows 255 as the station's own colour.
TEST(BlinkRangeCircle, RedStationBlinksBlack) {
  const TAprsPacket p = PhgStation();
  BlinkRecorder r;
  r.station = &p;
  r.ownColor = kLocateColor;
  BlinkRangeCircle(r.Actions());
  ASSERT_EQ(20U, r.steps.size());
  EXPECT_EQ("draw N0CALL-9 0", r.steps[0]);
  EXPECT_EQ("draw N0CALL-9 255", r.steps[2]);
}

// Dropping after wait k stops the blink at the next lookup and returns k. The last step is that
// wait: 5 ticks after a flash when k is odd, 4 after the own colour when k is even.
TEST(BlinkRangeCircle, StopsWhenTheStationGoesWhileMessagesAreDispatched) {
  const TAprsPacket p = PhgStation();
  for (int drop = 1; drop <= 9; ++drop) {
    BlinkRecorder r;
    r.station = &p;
    r.dropAfterWaits = drop;
    EXPECT_EQ(drop, BlinkRangeCircle(r.Actions())) << "dropped after wait " << drop;
    EXPECT_EQ("wait " + std::string(drop % 2 == 1 ? "5" : "4"), r.steps.back());
  }
}

// A station already gone at the first lookup draws nothing and returns zero.
TEST(BlinkRangeCircle, NothingForAStationAlreadyGone) {
  BlinkRecorder r;
  EXPECT_EQ(0, BlinkRangeCircle(r.Actions()));
  EXPECT_TRUE(r.steps.empty());
}

}  // namespace
