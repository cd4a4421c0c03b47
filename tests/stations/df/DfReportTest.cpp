// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "stations/circles/DrawPass.h"
#include "stations/df/DfReport.h"

using namespace tarvik;

namespace {

constexpr aprs::TDateTime kNow = 46363.5;  // 2026-12-07 12:00 UTC
constexpr aprs::TDateTime kHour = 1.0 / 24.0;

struct Row {
  const char* name;
  const char* line;
  bool found;
  TDfKind kind;
  std::string station;
  int bearing, hits, rangeDigit, quality, strength;
  std::string frequency;
  aprs::TDateTime time;
  std::string reason;
  double rangeMiles = 0, sigmaDeg = 0;  // checked when not 0
};

TEST(DecodeDfReport, EveryPacketForm) {
  const aprs::TUtcClock old = aprs::SetUtcClock([] { return kNow; });
  constexpr auto B = TDfKind::Bearing;
  constexpr auto O = TDfKind::Omni;
  // clang-format off
  const std::vector<Row> rows = {
      {"position, frequency after NRQ", "TV1DF>APRS:!4903.50N/07201.75W\\088/036/270/729146.565MHz hunt", true, B, "TV1DF", 270, 7, 2, 9, 0, "146.565", kNow, "", 4.0, 0.5},
      {"position with messaging, frequency after a space", "TV1DF>APRS:=4903.50N/07201.75W\\000/000/045/839 146.52MHz", true, B, "TV1DF", 45, 8, 3, 9, 0, "146.520", kNow, ""},
      {"position with time stamp", "TV2DF>APRS:@110000h4903.50N/07201.75W\\088/036/360/945", true, B, "TV2DF", 360, 9, 4, 5, 0, "", kNow - kHour, ""},
      {"time stamp without messaging", "TV2DF>APRS:/110000h4903.50N/07201.75W\\088/036/000/945", true, B, "TV2DF", 0, 9, 4, 5, 0, "", kNow - kHour, ""},
      {"object", "TV3DF>APRS:;FOX-1    *110000h4903.50N/07201.75W\\000/000/123/856147.300mhz", true, B, "FOX-1", 123, 8, 5, 6, 0, "147.300", kNow - kHour, "", 32.0, 4.0},
      {"item", "TV3DF>APRS:)FOXB!4903.50N/07201.75W\\.../.../200/811", true, B, "FOXB", 200, 8, 1, 1, 0, "", kNow, "", 2.0, 120.0},
      {"omni with frequency", "TV4DF>APRS:!4903.50N/07201.75W\\DFS2360146.565MHz", true, O, "TV4DF", 0, 0, 0, 0, 2, "146.565", kNow, ""},
      {"omni not heard", "TV4DF>APRS:!4903.50N/07201.75W\\DFS0360/146.565MHz", true, O, "TV4DF", 0, 0, 0, 0, 0, "146.565", kNow, ""},
      {"bearing over 360", "TV5DF>APRS:!4903.50N/07201.75W\\088/036/361/729", true, B, "TV5DF", 361, 0, 0, 0, 0, "", kNow, "bearing over 360 degrees"},
      {"bearing not a number", "TV5DF>APRS:!4903.50N/07201.75W\\088/036/2a0/729", true, B, "TV5DF", 0, 0, 0, 0, 0, "", kNow, "bearing is not a number"},
      {"Q not a digit", "TV5DF>APRS:!4903.50N/07201.75W\\088/036/270/72x", true, B, "TV5DF", 270, 0, 0, 0, 0, "", kNow, "N, R or Q is not a digit"},
      {"N not a digit", "TV5DF>APRS:!4903.50N/07201.75W\\088/036/270/-29", true, B, "TV5DF", 270, 0, 0, 0, 0, "", kNow, "N, R or Q is not a digit"},
      {"no hits", "TV5DF>APRS:!4903.50N/07201.75W\\088/036/270/029", true, B, "TV5DF", 270, 0, 2, 9, 0, "", kNow, "no hits (N = 0): not usable"},
      {"quality 0", "TV5DF>APRS:!4903.50N/07201.75W\\088/036/270/720", true, B, "TV5DF", 270, 7, 2, 0, 0, "", kNow, "quality 0: bearing useless"},
      {"time stamp in the future", "TV5DF>APRS:@130000h4903.50N/07201.75W\\088/036/270/729", true, B, "TV5DF", 270, 7, 2, 9, 0, "", kNow + kHour, "time stamp in the future"},
      {"no valid position", "TV5DF>APRS:!9903.50N/07201.75W\\088/036/270/729", true, B, "TV5DF", 270, 7, 2, 9, 0, "", kNow, "no valid position"},
      {"compressed position, course and speed in cs", "TV8DF>APRS:!/5L!!<*e7\\7P[/270/729 146.565MHz", true, B, "TV8DF", 270, 7, 2, 9, 0, "146.565", kNow, "", 4.0, 0.5},
      {"compressed with a range byte", "TV8DF>APRS:=/5L!!<*e7\\{?!/045/839", true, B, "TV8DF", 45, 8, 3, 9, 0, "", kNow, ""},
      {"compressed object", "TV8DF>APRS:;FOX-2    *110000h/5L!!<*e7\\7P[/123/856147.300MHz", true, B, "FOX-2", 123, 8, 5, 6, 0, "147.300", kNow - kHour, ""},
      {"compressed item", "TV8DF>APRS:)FOXC!/5L!!<*e7\\7P[/200/811", true, B, "FOXC", 200, 8, 1, 1, 0, "", kNow, ""},
      {"compressed, bad NRQ", "TV8DF>APRS:!/5L!!<*e7\\7P[/200/8x1", true, B, "TV8DF", 200, 0, 0, 0, 0, "", kNow, "N, R or Q is not a digit"},
      {"Mic-E, comment opens with it", "TV9DF>S32UVT:`(#f&PO\\//270/729146.565MHz", true, B, "TV9DF", 270, 7, 2, 9, 0, "146.565", kNow, ""},
      {"Mic-E after type byte and altitude", "TV9DF>S32UVT:`(#f&PO\\/]\"4T}/090/945 146.52MHz", true, B, "TV9DF", 90, 9, 4, 5, 0, "146.520", kNow, ""},
      {"Mic-E after type byte", "TV9DF>S32UVT:'(#f&PO\\/>/360/0 9", true, B, "TV9DF", 360, 0, 0, 9, 0, "", kNow, "N, R or Q is not a digit"},
      {"Mic-E plain comment", "TV9DF>S32UVT:`(#f&PO>/]Hello /270/729", false, B, "", 0, 0, 0, 0, 0, "", 0, ""},
      {"uncompressed without CSE/SPD", "TV6>APRS:!4903.  N/07201.  W>/270/729", false, B, "", 0, 0, 0, 0, 0, "", 0, ""},
      {"course and speed only", "TV6>APRS:!4903.50N/07201.75W>088/036/A=001234", false, B, "", 0, 0, 0, 0, 0, "", 0, ""},
      {"status text is not a beam form", "TV6>APRS:>088/036/270/729", false, B, "", 0, 0, 0, 0, 0, "", 0, ""},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto packet = aprs::ParsePacket(r.line);
    if (!packet) ADD_FAILURE() << "not a packet";
    if (!packet) continue;
    const TDfDecoded d = DecodeDfReport(*packet);
    EXPECT_EQ(d.Found, r.found);
    if (!r.found) continue;
    EXPECT_EQ(d.Report.Kind, r.kind);
    EXPECT_EQ(d.Report.Station, r.station);
    EXPECT_EQ(d.Report.Bearing, r.bearing);
    if (r.reason.empty() || r.hits > 0) {
      EXPECT_EQ(d.Report.Hits, r.hits);
      EXPECT_EQ(d.Report.RangeDigit, r.rangeDigit);
      EXPECT_EQ(d.Report.Quality, r.quality);
    }
    EXPECT_EQ(d.Report.Strength, r.strength);
    EXPECT_EQ(d.Report.Frequency, r.frequency);
    EXPECT_NEAR(d.Report.Time, r.time, 1e-6);
    EXPECT_EQ(d.Reason, r.reason);
    EXPECT_TRUE(r.rangeMiles == 0 || d.Report.RangeMiles == r.rangeMiles) << d.Report.RangeMiles;
    EXPECT_TRUE(r.sigmaDeg == 0 || d.Report.SigmaDeg == r.sigmaDeg) << d.Report.SigmaDeg;
  }
  aprs::SetUtcClock(old);
}

// A sent strength 0 is "not heard" and draws black; the record still stores 1
// for the range, as before.
TEST(DfColor, NotHeardFromTheDigitAsSent) {
  const struct {
    const char* dfs;
    std::int32_t color;
    int signal;
  } rows[] = {{"DFS0360", kColorDfNoSignal, 1},
              {"DFS1360", kColorDfSignal, 1},
              {"DFS9360", kColorDfStrongest, 9},
              {"DFSx360", kColorDfSignal, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dfs);
    const auto packet = aprs::ParsePacket(std::string("TV4DF>APRS:!4903.50N/07201.75W\\") + row.dfs);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->DFReport.Signal, row.signal);
    EXPECT_EQ(DfColor(*packet), row.color);
  }
}

}  // namespace
