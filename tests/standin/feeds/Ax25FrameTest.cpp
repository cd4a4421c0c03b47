// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/feeds/Kiss.h"

using namespace standin;

namespace {

// Builds the string from unsigned byte literals, so bytes above 0x7F such as 0x82 need no cast at
// each use.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Ax25Encode, TheOwnPathByteForByte) {
  // Written out by hand from the address layout: shifted characters, the SSID
  // byte 0b011SSSS0 with the end bit on the last address and H on repeated ones.
  const std::string expected = Bytes({0x82, 0xA0, 0xB4, 0xA8, 0xAC, 0x96, 0x60,  // APZTVK
                                      0x9C, 0x60, 0x86, 0x82, 0x98, 0x98, 0x60,  // N0CALL
                                      0xAE, 0x92, 0x88, 0x8A, 0x62, 0x40, 0x62,  // WIDE1-1
                                      0xAE, 0x92, 0x88, 0x8A, 0x64, 0x40, 0x63,  // WIDE2-1, last
                                      0x03, 0xF0}) +
                               ">hi";
  // Each address takes seven bytes, destination first, so APZTVK comes before N0CALL. The SSID
  // byte 0x60 is SSID 0 with no end bit; WIDE1-1 gives 0x60 | (1 << 1) = 0x62, and only the last
  // address adds the end bit, giving 0x63.
  const TAx25Frame own = EncodeUiFrame("N0CALL>APZTVK,WIDE1-1,WIDE2-1:>hi");
  EXPECT_EQ(own.Error, TAx25EncodeError::None);
  EXPECT_EQ(own.Frame, expected);
  // Index 13 is the SSID byte of the source: 0x60 | (15 << 1) = 0x7E. Index 20 is WIDE1's SSID
  // byte, where the star sets H: 0x80 | 0x60 = 0xE0. Index 27 is WIDE2-1, with no star, so it
  // stays 0x63.
  const TAx25Frame repeated = EncodeUiFrame("N0CALL-15>APZTVK,WIDE1*,WIDE2-1:>hi");
  // A star or an SSID changes no length because every address is seven bytes, so the indexes below
  // stay in range.
  ASSERT_EQ(repeated.Frame.size(), expected.size());
  EXPECT_EQ(static_cast<unsigned char>(repeated.Frame[13]), 0x7E);  // SSID 15
  EXPECT_EQ(static_cast<unsigned char>(repeated.Frame[20]), 0xE0);  // H bit, SSID 0
  EXPECT_EQ(static_cast<unsigned char>(repeated.Frame[27]), 0x63);  // not yet repeated
}

TEST(Ax25Encode, RefusesWhatATncCannotSendAndRoundTripsTheRest) {
  // 256 information bytes are accepted and 257 give InfoTooLong. Eight digipeaters pass and nine
  // are refused. Six callsign characters pass and seven are refused.
  const std::string info256(256, 'x');
  struct Row {
    std::string line;
    TAx25EncodeError error;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"N0CALL>APZTVK::TV1ABC   :hello{1", TAx25EncodeError::None},
      {"TV1ABC-9>APZTVK,WIDE1-1,WIDE2-1:!4903.50N/07201.75W-", TAx25EncodeError::None},
      {"N0CALL>APZTVK,A,B,C,D,E,F,G,H*:>eight", TAx25EncodeError::None},
      {"N0CALL>APZTVK:" + info256, TAx25EncodeError::None},
      {"N0CALL>APZTVK:" + info256 + "x", TAx25EncodeError::InfoTooLong},
      {"N0CALL>APZTVK:>one\r\n", TAx25EncodeError::LineBreak},
      {"N0CALL>APZTVK,A,B,C,D,E,F,G,H,I:>nine", TAx25EncodeError::TooManyDigipeaters},
      {"TV1ABCD>APZTVK:>seven", TAx25EncodeError::BadCallsign},
      {"N0CALL>APZTVK,WIDEWIDE1-1:>x", TAx25EncodeError::BadCallsign},
      {">APZTVK:>no source", TAx25EncodeError::BadCallsign},
      {"N0CALL>APZTVK,,WIDE2-1:>empty digi", TAx25EncodeError::BadCallsign},
      {"N0CALL>APZTVK,TCPIP*,qAC,T2:>q", TAx25EncodeError::BadCallsign},
      {"N0CALL-16>APZTVK:>x", TAx25EncodeError::BadSsid},
      {"N0CALL->APZTVK:>x", TAx25EncodeError::BadSsid},
      {"N0CALL-001>APZTVK:>x", TAx25EncodeError::BadSsid},
      {"N0CALL APZTVK >x", TAx25EncodeError::NotTnc2},
  };
  // clang-format on
  for (const Row& row : rows) {
    const TAx25Frame encoded = EncodeUiFrame(row.line);
    EXPECT_EQ(encoded.Error, row.error) << row.line;
    // A refused line yields an empty frame, never a partial one, and every error has a non-empty
    // problem text.
    if (row.error != TAx25EncodeError::None) {
      EXPECT_TRUE(encoded.Frame.empty()) << row.line;
      EXPECT_FALSE(Ax25EncodeProblem(row.error).empty());
      continue;
    }
    // Through the KISS framing and back, as the TNC and a monitoring client would see it.
    std::vector<std::string> heard;
    // The decoder must give back exactly the input line, so the H bit is rebuilt as the star on H
    // and the SSIDs as "-N".
    TKissDecoder decoder;
    decoder.OnLine = [&heard](const std::string& line, int port) {
      EXPECT_EQ(port, 0);
      heard.push_back(line);
    };
    decoder.Feed(KissEncode(encoded.Frame, 0));
    ASSERT_EQ(heard.size(), 1U) << row.line;
    EXPECT_EQ(heard[0], row.line);
  }
}

}  // namespace
