// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRecord.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

struct TRecordCase {
  const char* Line;
  THistoryVia Via;
  const char* Name;
  bool HasPosition;
  double Latitude;
  double Longitude;
  bool Direct;
  const char* Receiver;
};

// A line with no used hop was heard directly, so the own call is its receiver. In the other rows
// the receiver is a call taken from the path, upper-cased for the qAR line, and it is empty after
// TCPIP.
TEST(HistoryRecord, KeepsWhatTheQueriesAskOfALine) {
  const TRecordCase cases[] = {
      {"TV1ABC>APRS,WIDE2-2:!4903.50N/07201.75W-", THistoryVia::Radio, "TV1ABC", true, 49.058333, -72.029167, true,
       "TV9OWN"},
      {"TV1ABC>APRS,TV3RDG*,WIDE2-1:!4903.50N/07201.75W-", THistoryVia::Radio, "TV1ABC", true, 49.058333, -72.029167,
       false, "TV3RDG"},
      {"TV1ABC>APRS,TV3RDG,WIDE1*,WIDE2-1:>on the road", THistoryVia::Radio, "TV1ABC", false, 0, 0, false, "TV3RDG"},
      {"TV2MNO>APRS,WIDE2-1,qAR,tv1igt:=4903.50S/07201.75E-", THistoryVia::Internet, "TV2MNO", true, -49.058333,
       72.029167, false, "TV1IGT"},
      // An object's place is not its sender's, and the Internet tells nobody's reach.
      {"TV1ABC>APRS,TCPIP*,qAC,T2X:;Leader   *092345z4903.50N/07201.75W>", THistoryVia::Internet, "Leader", true,
       49.058333, -72.029167, false, ""},
      // A status's locator is no place.
      {"TV1ABC>APRS,TCPIP*,qAC,T2X:>IO91SX/- on air", THistoryVia::Internet, "TV1ABC", false, 0, 0, false, ""},
      {"noise without a header", THistoryVia::Radio, "", false, 0, 0, false, ""},
  };
  for (const TRecordCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const THistoryRecord record = RecordOfLine(c.Line, 1797236102, c.Via, "TV9OWN");
    EXPECT_EQ(record.Line, c.Line);
    EXPECT_EQ(record.Time, 1797236102);
    EXPECT_EQ(record.Via, c.Via);
    EXPECT_EQ(record.Name, c.Name);
    EXPECT_EQ(record.HasPosition, c.HasPosition);
    // Positions are in degrees and minutes: 4903.50N is 49 + 3.50/60 = 49.058333, and 07201.75W is
    // -(72 + 1.75/60) = -72.029167.
    EXPECT_NEAR(record.Latitude, c.Latitude, 1e-6);
    EXPECT_NEAR(record.Longitude, c.Longitude, 1e-6);
    EXPECT_EQ(record.Direct, c.Direct);
    EXPECT_EQ(record.Receiver, c.Receiver);
    EXPECT_EQ(GuessVia(c.Line), c.Via);
  }
}

TEST(HistoryRecord, MonitorLinesLoseOnlyThePortAndFrameTag) {
  const struct {
    const char* Monitor;
    const char* Tnc2;
    bool Radio;
  } cases[] = {
      {"TV1ABC>APRS,WIDE2-2 Port=1 <UI>:!4903.50N/07201.75W- Port=2", "TV1ABC>APRS,WIDE2-2:!4903.50N/07201.75W- Port=2",
       true},
      {"TV1ABC>APRS,TCPIP* <UI>:>hi: there", "TV1ABC>APRS,TCPIP*:>hi: there", false},
      {"TV1ABC>APRS:>plain", "TV1ABC>APRS:>plain", false},
      {"no colon Port=1", "no colon", true},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected value proves the function sets the flag in every
    // case.
    bool radio = !c.Radio;
    // Only the Port and <UI> tags in the header go. A Port= after the colon is text and stays, and
    // a line without a colon is treated as all header.
    EXPECT_EQ(Tnc2OfMonitorLine(c.Monitor, radio), c.Tnc2) << c.Monitor;
    EXPECT_EQ(radio, c.Radio) << c.Monitor;
  }
}

// The table covers the epoch, the second before it, the end of February in a leap year and a time
// past the signed 32-bit range; each must format and parse back to the same second.
TEST(HistoryRecord, TimesAreWrittenAndReadInOneForm) {
  const struct {
    std::int64_t Time;
    const char* Text;
  } times[] = {{0, "1970-01-01T00:00:00Z"},
               {1797236102, "2026-12-14T08:15:02Z"},
               {951782399, "2000-02-28T23:59:59Z"},
               {-1, "1969-12-31T23:59:59Z"},
               {4107542400, "2100-03-01T00:00:00Z"}};
  for (const auto& t : times) {
    EXPECT_EQ(FormatTime(t.Time), t.Text);
    EXPECT_EQ(ParseTime(t.Text), t.Time) << t.Text;
  }
  // A date alone reads as midnight UTC: 1797236102 minus 8 h 15 min 2 s (29702 s) is 1797206400.
  EXPECT_EQ(ParseTime("2026-12-14"), 1797206400);
  // Each must be rejected: a day that is missing in a non-leap year, hour 24, minute 60, a space
  // for T, no Z, a sign, a one-digit month and empty text.
  for (const char* bad : {"2026-02-29T00:00:00Z", "2026-12-14T24:00:00Z", "2026-12-14T08:60:00Z",
                          "2026-12-14 08:15:02Z", "2026-12-14T08:15:02", "+026-12-14T08:15:02Z", "2026-1-14", ""})
    EXPECT_FALSE(ParseTime(bad)) << bad;
}

TEST(HistoryRecord, ATimedLineSplitsOnlyAtAWholeTimeAndTab) {
  // The trailing \r is dropped, and the time is read only when a complete time is followed by a
  // tab. Otherwise Time is empty and the whole text is the line.
  EXPECT_EQ(SplitTimedLine("2026-12-14T08:15:02Z\tA>B:x\r").Time, 1797236102);
  EXPECT_EQ(SplitTimedLine("2026-12-14T08:15:02Z\tA>B:x\r").Line, "A>B:x");
  EXPECT_EQ(SplitTimedLine("2026-12-14T08:15:02Z\t").Line, "");
  EXPECT_EQ(SplitTimedLine("2026-12-14T08:15:02Z").Line, "2026-12-14T08:15:02Z");
  EXPECT_FALSE(SplitTimedLine("2026-12-14T08:15:02Z A>B:x").Time);
  EXPECT_FALSE(SplitTimedLine("2026-13-14T08:15:02Z\tA>B:x").Time);
  THistoryRecord record;
  record.Time = 1797236102;
  record.Line = "A>B:\xb0\t";
  // The line goes out byte for byte, its own tab included.
  EXPECT_EQ(FormatTimedLine(record), "2026-12-14T08:15:02Z\tA>B:\xb0\t");
  EXPECT_EQ(UnixTime(DateTimeOf(1797236102)), 1797236102);
}

}  // namespace
}  // namespace tarvik
