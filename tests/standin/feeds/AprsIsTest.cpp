// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/feeds/AprsIs.h"

using namespace standin;

namespace {

TEST(AprsIs, LoginLine) {
  TAprsIsLogin login;
  login.Login = "N0CALL";
  login.Version = "1.0.0";
  EXPECT_EQ(AprsIsLoginLine(login), "user N0CALL pass -1 vers Tarvik 1.0.0\r\n");
  // With no passcode set, the login sends "pass -1", and the filter is appended only when one is
  // set.
  login.Passcode = "12345";
  login.Filter = "r/49/-72/100";
  EXPECT_EQ(AprsIsLoginLine(login), "user N0CALL pass 12345 vers Tarvik 1.0.0 filter r/49/-72/100\r\n");
}

// Only a "# logresp" comment that goes on to a verified or unverified status counts. A bare
// logresp, other server comments and a packet that contains the words all give None.
TEST(AprsIs, LoginAnswers) {
  const std::pair<const char*, TLoginAnswer> rows[] = {
      {"# logresp N0CALL unverified, server T2TEST", TLoginAnswer::Unverified},
      {"# logresp VE2XYZ-9 verified, server T2CAN", TLoginAnswer::Verified},
      {"# logresp N0CALL", TLoginAnswer::None},
      {"# aprsc 2.1.14 unverified", TLoginAnswer::None},
      {"N0CALL>APRS:# logresp N0CALL unverified", TLoginAnswer::None},
  };
  for (const auto& [line, answer] : rows) EXPECT_EQ(ParseLoginAnswer(line), answer) << line;
}

TEST(AprsIs, RangeFilters) {
  EXPECT_EQ(RangeFilter(49.0512, -72.0349, 100), "r/49.05/-72.03/100");
  // Coordinates are rounded to two decimals, and values that round to zero are written as "0" with
  // no sign.
  EXPECT_EQ(RangeFilter(-0.001, 0.004, 100), "r/0/0/100");  // no "-0"
}

TEST(AprsIs, ServerComments) {
  EXPECT_TRUE(IsServerComment("# aprsc 2.1"));
  // Only a line that begins with "#" is a comment; a "#" inside a packet does not count.
  EXPECT_FALSE(IsServerComment("N0CALL>APRS:>#"));
  EXPECT_FALSE(IsServerComment(""));
}

std::vector<std::string> Split(TLineSplitter& s, const std::vector<std::string>& chunks) {
  std::vector<std::string> lines;
  s.OnLine = [&lines](std::string_view line) { lines.emplace_back(line); };
  for (const auto& c : chunks) s.Feed(c);
  return lines;
}

// The "\r" before each "\n" is dropped, and "\r\n" on its own gives an empty line. "A>B:3" has no
// newline yet, so it is held back and not reported.
TEST(LineSplitter, SplitsAcrossChunksAndDropsCr) {
  TLineSplitter s;
  const auto lines = Split(s, {"A>B:1\r\nA>", "B:2\n", "\r\n", "A>B:3"});
  EXPECT_EQ(lines, (std::vector<std::string>{"A>B:1", "A>B:2", ""}));
}

// A line of exactly kMaxLine characters passes, and one more is dropped. The 1 MB run without a
// newline is dropped at the next newline, which makes it the second overlong line; after it,
// normal lines come through again.
TEST(LineSplitter, DropsOverlongLinesWithoutHoldingThem) {
  TLineSplitter s;
  const std::string exact(TLineSplitter::kMaxLine, 'x');
  const std::string over(TLineSplitter::kMaxLine + 1, 'y');
  const std::string mega(1 << 20, 'z');  // 1 MB without a newline, in pieces
  std::vector<std::string> chunks = {exact + "\r\n", over + "\n"};
  for (int i = 0; i < 16; ++i) chunks.push_back(mega.substr(0, mega.size() / 16));
  chunks.emplace_back("\nA>B:after\n");
  const auto lines = Split(s, chunks);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], exact);
  EXPECT_EQ(lines[1], "A>B:after");
  EXPECT_EQ(s.Overlong, 2);
}

}  // namespace

namespace {

TEST(AprsIs, WhatMayBeSent) {
  // The header "TV1ABC>APZTVK,TCPIP*:" is 21 characters long, so this line is exactly kMaxSentLine
  // characters.
  const std::string longest = "TV1ABC>APZTVK,TCPIP*:" + std::string(kMaxSentLine - 21, 'x');
  // A source matching the login is accepted whatever its case or SSID. Lines are rejected if they
  // run one character too long, use another call or one that only starts with the login, send a
  // server command, embed a second line or a NUL, or lack a source.
  const std::pair<std::string, bool> rows[] = {
      {"TV1ABC>APZTVK,TCPIP*::TV2XYZ   :hi{1", true},
      {"tv1abc-9>APZTVK,TCPIP*:>SSID and case", true},
      {longest, true},
      {longest + "x", false},
      {"TV1ABD>APZTVK,TCPIP*:>another call", false},
      {"TV1ABCD>APZTVK,TCPIP*:>a longer call", false},
      {"#filter r/0/0/20000", false},
      {"TV1ABC>APZTVK,TCPIP*:>one\r\nTV2XYZ>APZTVK:>two", false},
      {std::string("TV1ABC>APZTVK,TCPIP*:>nul\0", 26), false},
      {">APZTVK:>no source", false},
  };
  // An empty problem string means the line may be sent.
  for (const auto& [line, allowed] : rows) EXPECT_EQ(AprsIsSendProblem(line, "TV1ABC").empty(), allowed) << line;
}

}  // namespace
