// SPDX-License-Identifier: GPL-3.0-or-later
// Cleaning of the host's text, the acceptance test and the log's limits.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "aprs/APRSParser.h"
#include "stations/Intake.h"

namespace tarvik {
namespace {

using host16 = std::u16string;

// A line of nullopt means the text is rejected outright, unlike an empty string, which is a kept
// but empty line.
struct CleanCase {
  const char* name;
  std::string hostText;
  std::optional<std::string> line;
};

// The cases show the rules: text of fewer than ten characters is rejected, and the first character
// is always dropped. A leading digit-colon stamp is cut through its blank, or everything is cut if
// there is no blank. Every CR and LF is removed.
TEST(CleanHostText, Table) {
  // 100000 characters pass through whole, with no length limit.
  const std::string longInfo(100000, 'x');
  // The explicit length of 14 keeps the embedded NULs.
  const std::string binary("\x00\xff\x01\177ABC\x00\x80\237DEF", 14);
  // clang-format off
  const std::vector<CleanCase> cases = {
      {"empty", "", std::nullopt},
      {"nine characters are ignored", "0N0CALL>A", std::nullopt},
      {"ten characters lose the first", "0N0CALL>AP", "N0CALL>AP"},
      {"time stamp cut off up to the blank", "112:34:56 N0CALL>APRS:>up", "N0CALL>APRS:>up"},
      {"time stamp without a blank leaves nothing", "112:34:56N0CALL>APRS", ""},
      {"digit without the colon keeps its text", "14X0CALL>APRS:>up", "4X0CALL>APRS:>up"},
      {"colon without the digit keeps its text", "1AB:CALL>APRS:>up", "AB:CALL>APRS:>up"},
      {"monitor text of the host",
       "112:34:56 N0CALL>APRS,WIDE2-1 Port=1 <UI>:!4903.50N/07201.75W#PHG5132\r\n",
       "N0CALL>APRS,WIDE2-1 Port=1 <UI>:!4903.50N/07201.75W#PHG5132"},
      {"line breaks anywhere are removed", "0N0CA\rLL>AP\nRS:\r\n>te\n\rxt", "N0CALL>APRS:>text"},
      {"only line breaks", "0\r\n\r\n\r\n\r\n\r", ""},
      {"binary kept byte for byte", binary, binary.substr(1)},
      {"100000 characters", "0" + longInfo, longInfo},
  };
  // clang-format on
  for (const CleanCase& c : cases) {
    EXPECT_EQ(CleanHostText(c.hostText), c.line) << c.name;
  }
}

// Every byte value, and runs of 100000 characters, go through the parser. The only check is that a
// returned raw packet is never longer than its input.
TEST(PacketFromHostText, HostileTextNeverCrashes) {
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  const std::vector<std::string> texts = {
      "",
      "0N0CALL>A",
      std::string(9, '\0'),
      std::string(10, '\0'),
      allBytes,
      "0" + std::string(100000, '>'),
      "0N0CALL>APRS:" + std::string(100000, '!'),
      "112:34:56 " + std::string(100000, ':'),
      "0N0CALL>APRS:!" + std::string(99990, '\xff'),
  };
  for (const std::string& text : texts) {
    // A packet may or may not come back; what matters is that nothing breaks.
    auto packet = PacketFromHostText(text);
    if (packet) {
      EXPECT_LE(packet->RawPacket.size(), text.size());
    }
  }
}

TEST(PacketFromHostText, ShortTextGivesNoPacket) {
  EXPECT_EQ(PacketFromHostText("0N0CALL>A"), nullptr);
  // A stamp with no blank cleans to an empty line, which gives no packet.
  EXPECT_EQ(PacketFromHostText("112:34:56N0CALL>APRS:>status"), nullptr);
}

// The reader gives what PacketFromHostText gives, line after line into one
// record, with the path strings left for those who need them.
TEST(HostTextReader, ReadsAsPacketFromHostTextDoes) {
  // A PHG station, a short status, an I-prefixed object sent over the Internet, a status
  // containing <UI>, a text beginning with 0, a non-packet and a stamp without a blank.
  const std::vector<std::string> texts = {
      "112:34:56 N0CALL>APRS,WIDE1-1,qAR,IGATE Port=1 <UI>:!4903.50N/07201.75W#PHG5132 a long comment here\r\n",
      "112:34:56 K1A>APRS <UI>:>short\r\n",
      "I12:34:56 OBJ>APRS,TCPIP*:;LEADER   *092345z4903.50N/07201.75W>\r\n",
      "112:34:56 N0CALL>APRS Port=1 <UI>:>status holding <UI> in its text\r\n",
      "0N0CALL>APRS:`c51!f?>/]\"4W}=\r\n",
      "112:34:56 not a packet at all\r\n",
      "112:34:56N0CALL>APRS:>no blank after the stamp",
  };
  THostTextReader reader;
  aprs::TAprsPacket packet;
  int withPath = 0;
  for (const std::string& text : texts) {
    const auto expected = PacketFromHostText(text);
    // Each byte is widened to one char16_t; every byte in these texts is ASCII.
    const host16 wide(text.begin(), text.end());
    // One packet record is reused across reads. Read returns true exactly when PacketFromHostText
    // gives a packet, and HasLine reports whether cleaning kept a line.
    ASSERT_EQ(reader.Read(wide, packet, 0.0), expected != nullptr) << text;
    EXPECT_EQ(reader.HasLine(), CleanHostText(text).has_value()) << text;
    if (!expected) continue;
    EXPECT_EQ(packet.RawPacket, expected->RawPacket) << text;
    EXPECT_EQ(packet.Source.Callsign, expected->Source.Callsign) << text;
    EXPECT_EQ(packet.DataType, expected->DataType) << text;
    EXPECT_EQ(packet.Comment, expected->Comment) << text;
    EXPECT_EQ(packet.Position.Valid, expected->Position.Valid) << text;
    EXPECT_EQ(packet.Position.Latitude.Value, expected->Position.Latitude.Value) << text;
    EXPECT_EQ(packet.AprsObject.Name, expected->AprsObject.Name) << text;
    EXPECT_EQ(packet.ViaInternet, expected->ViaInternet) << text;
    EXPECT_EQ(packet.HopCount, expected->HopCount) << text;
    // Read leaves the digipeater list empty; it is filled only where NeedsPathStrings asks for it,
    // through SetPathStrings.
    EXPECT_TRUE(packet.Digipeaters.empty()) << text;
    if (!NeedsPathStrings(packet)) continue;
    aprs::SetPathStrings(packet);
    EXPECT_EQ(packet.Digipeaters, expected->Digipeaters) << text;
    ++withPath;
  }
  EXPECT_EQ(withPath, 3);  // the PHG station and the two statuses
}

// One row of the acceptance table: the packet fields set before the call and the expected verdict.
struct AcceptCase {
  const char* name;
  bool viaInternet;
  bool viaTcpXX;
  bool positionValid;
  bool hasCapabilities;
  std::string phgString;
  bool hasReport;
  std::string dfsString;
  bool accepted;
};

// The cases show the rules. A valid position is required, and TCPXX is always rejected. Over
// radio, PHG capabilities, even without a PHG string, or a DF report are enough. Over the
// Internet, a PHG or DFS string of its own is needed.
TEST(AcceptPacket, Table) {
  // clang-format off
  const std::vector<AcceptCase> cases = {
      {"radio, position, PHG", false, false, true, true, "PHG5132", false, "", true},
      {"radio, position, default PHG", false, false, true, true, "", false, "", true},
      {"radio, position, DF report", false, false, true, false, "", true, "DFS2360", true},
      {"radio, no position", false, false, false, true, "PHG5132", false, "", false},
      {"radio, position, no range data", false, false, true, false, "", false, "", false},
      {"Internet with its own PHG", true, false, true, true, "PHG5132", false, "", true},
      {"Internet with its own DFS", true, false, true, false, "", true, "DFS2360", true},
      {"Internet without PHG or DFS", true, false, true, true, "", false, "", false},
      {"Internet, PHG but no position", true, false, false, true, "PHG5132", false, "", false},
      {"TCPXX with PHG", true, true, true, true, "PHG5132", false, "", false},
      {"TCPXX flag alone", false, true, true, true, "PHG5132", false, "", false},
  };
  // clang-format on
  for (const AcceptCase& c : cases) {
    aprs::TAprsPacket packet;
    packet.ViaInternet = c.viaInternet;
    packet.ViaTcpXX = c.viaTcpXX;
    packet.Position.Valid = c.positionValid;
    packet.Capabilities.HasCapabilities = c.hasCapabilities;
    packet.Capabilities.PhgString = c.phgString;
    packet.DFReport.HasReport = c.hasReport;
    packet.DFReport.DfsString = c.dfsString;
    EXPECT_EQ(AcceptPacket(packet), c.accepted) << c.name;
  }
}

TEST(LogLinesToDelete, Table) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 0}, {1, 0}, {999, 0}, {1000, 0}, {1001, 501}, {1500, 1000},
  };
  // Up to 1000 lines nothing is deleted; above that, lines - 500: 1001 gives 501 and 1500 gives
  // 1000.
  for (const auto& [lines, deleted] : cases) EXPECT_EQ(LogLinesToDelete(lines), deleted) << lines;
}

TEST(OneLogLine, LineBreaksBecomeBlanks) {
  // CR and LF each become a blank, so CR LF becomes two blanks; a NUL is kept.
  EXPECT_EQ(OneLogLine("a\rb\nc\r\n"), "a b c  ");
  EXPECT_EQ(OneLogLine(std::string("x\0y", 3)), std::string("x\0y", 3));
}

}  // namespace
}  // namespace tarvik
