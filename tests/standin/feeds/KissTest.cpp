// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/feeds/Kiss.h"

using namespace standin;

namespace {

// One decoded TNC2 line with the KISS port its frame came on.
struct Received {
  std::string line;
  int port;
};

// OnLine is replaced on every call, so lines from earlier calls are not returned. Partial frames
// and counters in the decoder carry over.
std::vector<Received> FeedAll(TKissDecoder& d, const std::string& bytes) {
  std::vector<Received> out;
  d.OnLine = [&out](const std::string& line, int port) { out.push_back({line, port}); };
  d.Feed(bytes);
  return out;
}

// A line Tnc2ToAx25 refuses fails the test and gives an empty frame, which Ax25ToTnc2 reports as
// ShortAddress.
std::string Frame(const std::string& tnc2) {
  const auto f = Tnc2ToAx25(tnc2);
  EXPECT_TRUE(f.has_value()) << tnc2;
  return f.value_or(std::string());
}

// Covers a source with no path, stars on the first, second and last digipeater, eight digipeaters
// with none used, and SSIDs on destination and digipeaters.
TEST(Ax25, RoundTripsUiFramesWithZeroToEightDigipeaters) {
  const std::vector<std::string> lines = {
      "N0CALL>APRS:>no path",
      "N0CALL-9>APRS,WIDE1-1:!4903.50N/07201.75W-",
      "N0CALL>APRS,DIGI1*,WIDE2-1:>one used",
      "N0CALL>APRS,DIGI1,DIGI2*,WIDE2-1:>star on the second",
      "N0CALL-15>APDW16,A,B,C,D,E,F,G,H*:>eight digis, all used",
      "N0CALL>APRS,A,B,C,D,E,F,G,H:>eight digis, none used",
      "AB1CDE-1>APRS-2,WIDE3-3:>ssids",
  };
  for (const std::string& line : lines) {
    const TAx25Result r = Ax25ToTnc2(Frame(line));
    EXPECT_EQ(r.Error, TAx25Error::None) << line;
    EXPECT_EQ(r.Line, line);
  }
}

TEST(Ax25, StarGoesOnTheLastRepeatedDigipeater) {
  // Build the frame by hand: both digipeaters have their H bit set.
  std::string frame = Frame("N0CALL>APRS,DIGI1,DIGI2:>x");
  // Address i takes bytes 7*i to 7*i+6, so the digipeaters are addresses 2 and 3 and byte 6 of
  // each is its SSID byte, where 0x80 is the H bit. With both set, only the later one gets the
  // star.
  frame[7 * 2 + 6] = static_cast<char>(frame[7 * 2 + 6] | 0x80);
  frame[7 * 3 + 6] = static_cast<char>(frame[7 * 3 + 6] | 0x80);
  EXPECT_EQ(Ax25ToTnc2(frame).Line, "N0CALL>APRS,DIGI1,DIGI2*:>x");
}

TEST(Ax25, MalformedFramesAreRefused) {
  const std::string good = Frame("N0CALL>APRS,DIGI1:>x");
  struct Case {
    const char* name;
    std::string frame;
    TAx25Error error;
  };
  std::string noEnd;
  // Takes the first seven bytes, the destination, whose end bit is clear. Eleven of them make 77
  // bytes in which no address ends.
  for (int i = 0; i < 11; ++i) noEnd += Frame("N0CALL>APRS:x").substr(0, 7);  // never the end bit
  std::string badChar = good;
  // Address characters are shifted left one bit, so this stands for a lower-case 'a'.
  badChar[0] = static_cast<char>('a' << 1);
  std::string blankInside = good;
  // Byte 1 is the destination's second character. A blank there, before non-blank characters, is
  // refused even though blanks pad the end of an address.
  blankInside[1] = static_cast<char>(' ' << 1);
  std::string notUi = good;
  // Three addresses fill bytes 0 to 20, so byte 21 is the control field and byte 22 the PID, which
  // must be 0xF0.
  notUi[21] = 0x3F;  // SABM
  std::string otherPid = good;
  otherPid[22] = static_cast<char>(0xCF);
  std::string oddBit = good;
  // The low bit of an address byte is the end-of-address flag. Set inside a callsign character, it
  // is refused, not taken as an end.
  oddBit[2] = static_cast<char>(oddBit[2] | 1);
  // clang-format off
  const std::vector<Case> cases = {
      {"empty", std::string(), TAx25Error::ShortAddress},
      {"six bytes", good.substr(0, 6), TAx25Error::ShortAddress},
      {"address cut short", good.substr(0, 17), TAx25Error::ShortAddress},
      {"only one address", Frame("N0CALL>APRS:x").substr(0, 6) + static_cast<char>(0x61) + "\x03\xF0x",
       TAx25Error::ShortAddress},
      {"no end of address", noEnd, TAx25Error::NoEndOfAddress},
      {"lower case", badChar, TAx25Error::BadCallsign},
      {"blank inside", blankInside, TAx25Error::BadCallsign},
      {"low bit in callsign", oddBit, TAx25Error::BadCallsign},
      {"not ui", notUi, TAx25Error::NotUi},
      {"other pid", otherPid, TAx25Error::NotUi},
      {"no control", good.substr(0, 21), TAx25Error::NotUi},
  };
  // clang-format on
  for (const Case& c : cases) {
    const TAx25Result r = Ax25ToTnc2(c.frame);
    EXPECT_EQ(r.Error, c.error) << c.name;
    // No refused frame yields a partial line.
    EXPECT_TRUE(r.Line.empty()) << c.name;
  }
}

TEST(Kiss, DecodesFramesEscapesAndPorts) {
  TKissDecoder d;
  // The octal escapes \300 and \333 put the bytes FEND 0xC0 and FESC 0xDB in the information
  // field. They must come back unchanged after escaping.
  std::string info = "N0CALL>APRS:>a\300b\333c";
  // Port 12's data command is 0xC0, a FEND: it goes escaped like any other.
  std::string bytes = KissEncode(Frame(info), 0) + KissEncode(Frame("N0CALL>APRS:>port3"), 3) +
                      KissEncode(Frame("N0CALL>APRS:>port12"), 12);
  // The command byte holds the port in its high nibble, so port 3 is 0x30 and port 12 is 12 << 4 =
  // 0xC0.
  const auto got = FeedAll(d, bytes);
  ASSERT_EQ(got.size(), 3U);
  EXPECT_EQ(got[0].line, info);
  EXPECT_EQ(got[0].port, 0);
  EXPECT_EQ(got[1].line, "N0CALL>APRS:>port3");
  EXPECT_EQ(got[1].port, 3);
  EXPECT_EQ(got[2].line, "N0CALL>APRS:>port12");
  EXPECT_EQ(got[2].port, 12);
  EXPECT_EQ(d.Frames, 3);
}

TEST(Kiss, SurvivesSplitsAcrossReads) {
  TKissDecoder d;
  const std::string bytes = KissEncode(Frame("N0CALL>APRS:>split"));
  std::vector<std::string> got;
  d.OnLine = [&got](const std::string& line, int) { got.push_back(line); };
  // Feeding one byte at a time checks that the decoder keeps a partial frame and an escape state
  // between calls.
  for (const char c : bytes) d.Feed(std::string_view(&c, 1));
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0], "N0CALL>APRS:>split");
}

TEST(Kiss, CountsAndDropsWhatIsNotAnAprsFrame) {
  TKissDecoder d;
  std::string bytes;
  // After five kinds of bad input, the counters total four. The valid frame after them still
  // arrives, so a bad frame never swallows the one that follows it.
  bytes += "\xC0\xC0\xC0";                                                              // empty frames between FENDs
  bytes += std::string("\xC0\x01\x32\xC0", 4);                                          // TXDELAY command
  bytes += KissEncode("garbage");                                                       // malformed AX.25
  bytes += std::string("\xC0\x00", 2) + Frame("N0CALL>APRS:>x") + "\xDB\x41" + "\xC0";  // bad escape
  bytes += std::string("\xC0\x00", 2) + std::string(5000, 'A') + "\xC0";                // oversize
  bytes += KissEncode(Frame("N0CALL>APRS:>ok"));
  const auto got = FeedAll(d, bytes);
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].line, "N0CALL>APRS:>ok");
  EXPECT_EQ(d.Ignored, 1);
  EXPECT_EQ(d.Dropped, 2);
  EXPECT_EQ(d.Oversize, 1);
}

TEST(Kiss, HalfAFrameThenResetLeavesNothing) {
  TKissDecoder d;
  const std::string bytes = KissEncode(Frame("N0CALL>APRS:>half"));
  // Only half the bytes arrive, so nothing is reported and the half frame stays buffered.
  auto got = FeedAll(d, bytes.substr(0, bytes.size() / 2));
  // Reset drops the buffered bytes, so the next connection's frame decodes alone.
  d.Reset();  // the connection closed
  got = FeedAll(d, KissEncode(Frame("N0CALL>APRS:>next")));
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].line, "N0CALL>APRS:>next");
}

TEST(Kiss, InfoEndsAtTheFirstLineBreak) {
  // Everything from the first CR or LF in the information field on, here "\r\nmore", is cut from
  // the line.
  const TAx25Result r = Ax25ToTnc2(Frame("N0CALL>APRS:>text") + "\r\nmore");
  EXPECT_EQ(r.Line, "N0CALL>APRS:>text");
}

}  // namespace
