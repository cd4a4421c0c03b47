// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "history/HistoryRecord.h"
#include "history/HistoryStore.h"
#include "tests/support/HistoryFixture.h"
#include "tests/support/RunCommand.h"
#include "tools/tarvik-history/HistoryOptions.h"

using namespace tarvik;
using namespace tarvik::history_tool;
using tarvik::test::RunCommand;
using tarvik::test::TRun;

namespace {

class HistoryTool : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return m_temp.File(name); }
  // Writing in binary mode keeps CR, LF and 8-bit bytes as given; the temporary stream is closed
  // at the end of this statement, so the file is complete before its path is returned.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // The tool on the history "h.db" of this test's folder (none for an option), what it says on both streams.
  TRun Tool(const std::string& command, const std::string& args = "", const std::string& db = "h.db") const {
    // An empty command or one starting with "-" (such as --help) gets no history path; paths are
    // single-quoted for the shell, and "2>&1" merges standard error into Output, which is why
    // error texts are compared against Output.
    const bool option = command.empty() || command.starts_with("-");
    return RunCommand(std::string("'") + TARVIK_HISTORY_EXE + "' " + command + (option ? "" : " '" + Path(db) + "'") +
                      " " + args + " 2>&1");
  }

 private:
  // The folder every Path and Write of one test resolves into, so tests do not share files.
  tarvik::test::THistoryFolder m_temp;
};

// Wall-clock seconds since the epoch, used to bracket the stamps the tool gives untimed lines and
// to build lines relative to the present for prune.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Five timed lines: kA and kB share one second, kC has a lower-case source, kD falls exactly on
// the next midnight and kE is not a packet.
const std::string kA = "2026-12-14T08:15:01Z\tTV1ABC>APRS,TV3RDG*,WIDE2-1:!4903.50N/07201.75W-PHG2130\n";
// The escaped 8-bit bytes and the control byte check that the stored line comes back byte for
// byte.
const std::string kB = "2026-12-14T08:15:01Z\tTV1DEF>APRS,TCPIP*,qAC,T2X:>caf\xe9 \xff\x01 8-bit\n";
const std::string kC = "2026-12-14T23:59:59Z\ttv2xyz>APRS::TV1ABC   :hi{1\n";
const std::string kD = "2026-12-15T00:00:00Z\tTV1ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>\n";
const std::string kE = "2026-12-15T06:00:00Z\tnot an APRS packet at all\n";

}  // namespace

TEST(HistoryOptions, CommandLine) {
  const TParseResult good = ParseOptions(
      {"export", "h.db", "--since", "2026-12-14", "--until", "2026-12-14T12:00:00Z", "--station", "tv1abc"});
  ASSERT_EQ(good.Error, "");
  EXPECT_EQ(good.Value.Command, TCommand::Export);
  EXPECT_EQ(good.Value.Database, "h.db");
  // A bare date is taken as midnight, so "--until ...T12:00:00Z" lies 12 * 3600 seconds after
  // "--since" of the same day.
  EXPECT_EQ(good.Value.Until.value_or(0) - good.Value.Since.value_or(0), 12 * 3600);
  EXPECT_EQ(ParseOptions({"import", "h.db", "--mycall", "tv9home", "a", "-"}).Value.Files,
            (std::vector<std::string>{"a", "-"}));
  const std::pair<std::vector<std::string_view>, std::string> bad[] = {
      {{}, "no command"},
      {{"dump", "h.db"}, "unknown command dump"},
      {{"stats"}, "stats needs the history"},
      {{"stats", "h.db", "extra"}, "takes no file"},
      {{"export", "h.db", "--since", "2026-12-14T25:00:00Z"}, "--since wants"},
      {{"export", "h.db", "--since", "2026-12-14", "--until", "2026-12-13"}, "--until is not after --since"},
      {{"prune", "h.db"}, "needs --days or --max-mb"},
      {{"prune", "h.db", "--days", "0"}, "--days wants"},
      {{"import", "h.db", "--days", "3"}, "--days is no option of import"},
      {{"export", "h.db", "--station"}, "--station needs a value"},
      {{"stats", "h.db", "--colour"}, "unknown option --colour"},
  };
  // An error only has to contain the fragment, so wording around it may change.
  for (const auto& [args, error] : bad) EXPECT_NE(ParseOptions(args).Error.find(error), std::string::npos) << error;
}

TEST_F(HistoryTool, ExportGivesBackEveryImportedLineByteForByte) {
  // Out of time order, CR LF and blank lines in, ordered LF lines out; within a second the order read.
  const std::string timed =
      Write("timed.txt", kC + "\r\n" + kA.substr(0, kA.size() - 1) + "\r\n" + kB + "\n" + kE + kD);
  // Blank lines are not counted as imported.
  ASSERT_EQ(Tool("import", "'" + timed + "'").Output, "imported 5 lines\n");
  EXPECT_EQ(Tool("export").Output, kA + kB + kC + kD + kE);

  // Lines without a time, from standard input, are received now in their order; hostile bytes come back too.
  std::mt19937 random(37);
  std::string noise;
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    // Each line has 1 to 120 bytes; one draw in 256 turns a byte into LF, and the second draw can
    // also yield LF or CR, so lines split further.
    std::string line(1 + random() % 120, ' ');
    for (char& c : line) c = static_cast<char>(random() % 256 == 0 ? '\n' : random() % 256);
    noise += line + '\n';
  }
  // This rebuilds what the tool should store: split at LF, strip one trailing CR, drop empty lines
  // and lines SplitTimedLine finds a time in; noise always ends in LF, so find never returns npos.
  for (std::size_t at = 0, end = 0; at < noise.size(); at = end + 1) {
    end = noise.find('\n', at);
    std::string_view line(noise.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() && !SplitTimedLine(line).Time) lines.emplace_back(line);
  }
  const std::int64_t before = Now();
  // "-" makes the tool read standard input, which the shell fills from the file; a separate
  // noise.db keeps this apart from h.db.
  const TRun imported = Tool("import", "- < '" + Write("noise.bin", noise) + "'", "noise.db");
  const std::int64_t after = Now();
  EXPECT_EQ(imported.Output, "imported " + std::to_string(lines.size()) + " lines\n");
  const std::string exported = Tool("export", "", "noise.db").Output;
  std::size_t at = 0;
  for (const std::string& line : lines) {
    // Each exported line starts with a time as wide as FormatTime's output; it must fall between
    // the clock readings taken before and after the import.
    const std::string time = exported.substr(at, FormatTime(0).size());
    EXPECT_TRUE(ParseTime(time) >= before && ParseTime(time) <= after) << time;
    at += time.size();
    // The "+ 2" covers the tab before the line and the LF after it.
    ASSERT_EQ(exported.substr(at, line.size() + 2), '\t' + line + '\n');
    at += line.size() + 2;
  }
  // Nothing may follow the last expected line.
  EXPECT_EQ(at, exported.size());
}

TEST_F(HistoryTool, APortTagMarksTheOwnRadioAndIsNotStored) {
  // The first line has " Port=1 <UI>" before the colon; the stored line must lose it and the
  // record must show radio reception by the --mycall station.
  const std::string lines = Write("port.txt", "2026-12-14T08:15:01Z\tTV1ABC>APRS,WIDE2-2 Port=1 <UI>:>here\n" + kA);
  ASSERT_EQ(Tool("import", "--mycall TV9OWN '" + lines + "'").Output, "imported 2 lines\n");
  // The store is opened directly because export does not show Via, Direct or Receiver.
  const auto store = OpenHistory(Path("h.db")).Store;
  const std::vector<THistoryRecord> records = tarvik::test::ReadAll(*store);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(std::tuple(records[0].Line, records[0].Via, records[0].Direct, records[0].Receiver),
            std::tuple("TV1ABC>APRS,WIDE2-2:>here", THistoryVia::Radio, true, "TV9OWN"));
  // kA without its time, tab and trailing LF: start after the tab, length size - tab position - 2.
  EXPECT_EQ(records[1].Line, kA.substr(kA.find('\t') + 1, kA.size() - kA.find('\t') - 2));
}

TEST_F(HistoryTool, ExportWindowsStationsAndStats) {
  ASSERT_EQ(Tool("import", "'" + Write("in.txt", kA + kB + kC + kD + kE) + "'").Status, 0);
  // These windows show --since includes its second and --until excludes its own (kD at midnight is
  // cut by "--until" of that day); stations match without regard to case.
  const std::pair<const char*, std::string> windows[] = {
      {"--since 2026-12-14T08:15:02Z", kC + kD + kE},
      {"--until 2026-12-15", kA + kB + kC},
      {"--since 2026-12-14T23:59:59Z --until 2026-12-15T00:00:01Z", kC + kD},
      {"--station TV2XYZ", kC},
      {"--station tv1abc", kA},
      {"--station leader --until 2026-12-15T00:00:01Z", kD},
      {"--station TV9NOONE", ""},
  };
  for (const auto& [args, expected] : windows) EXPECT_EQ(Tool("export", args).Output, expected) << args;
  const std::string stats = Tool("stats").Output;
  // TV1ABC, TV1DEF, tv2xyz, LEADER; the last line is no packet. Its lines are 55, 41, 27, 49 and 25 bytes.
  for (const char* figure :
       {"packets 5\n", "stations 4\n", "days 2\n", "line bytes 197\n", "line bytes per packet 39.4\n",
        "first 2026-12-14T08:15:01Z\n", "last 2026-12-15T06:00:00Z\n"})
    EXPECT_NE(stats.find(figure), std::string::npos) << figure << " in\n" << stats;
}

TEST_F(HistoryTool, PruneKeepsTheLastDaysAndTheSizeCap) {
  const std::int64_t now = Now();
  std::string lines;
  for (const std::int64_t hoursAgo : {80, 50, 47, 1})
    lines += FormatTime(now - hoursAgo * 3600) + "\tTV1ABC>APRS:>" + std::to_string(hoursAgo) + "\n";
  ASSERT_EQ(Tool("import", "'" + Write("in.txt", lines) + "'").Status, 0);
  EXPECT_EQ(Tool("prune", "--days 2").Output.substr(0, 18), "deleted 2 packets ");
  EXPECT_EQ(Tool("export").Output, lines.substr(lines.find(FormatTime(now - (std::int64_t{47} * 3600)))));
  // Two megabytes of lines under a cap of one: the oldest go, the newest stay.
  lines.clear();
  // Each line is 20 time characters, a tab, 13 header bytes, 90 x and LF: 125 bytes, so 20000
  // lines hold 2,500,000 bytes; their times lie after all earlier lines.
  for (int i = 0; i < 20000; ++i) lines += FormatTime(now + i) + "\tTV1ABC>APRS:>" + std::string(90, 'x') + "\n";
  ASSERT_EQ(Tool("import", "'" + Write("big.txt", lines) + "'").Status, 0);
  EXPECT_EQ(Tool("prune", "--max-mb 1").Status, 0);
  const std::string stats = Tool("stats").Output;
  // "store bytes " is 12 characters long, so the number starts 12 past the match; stoll stops at
  // the newline.
  const std::size_t bytes = stats.find("store bytes ");
  EXPECT_LE(std::stoll(stats.substr(bytes + 12)), 1 << 20) << stats;
  // The newest line, 19999 seconds ahead, must survive the cap.
  EXPECT_NE(stats.find("last " + FormatTime(now + 19999)), std::string::npos) << stats;
}

TEST_F(HistoryTool, UsageErrorsAndFailures) {
  const std::string in = Write("in.txt", kA);
  // The first line is 13 + 1048576 bytes, over the limit the tool reports, so only kA is imported.
  const std::string huge = Write("huge.txt", "TV1ABC>APRS:>" + std::string(1 << 20, 'x') + "\n" + kA);
  const struct {
    std::string Command, Args;
    int Status;
    std::string Says;
  } cases[] = {
      {"", "", 2, "tarvik-history: no command: import, export, stats or prune\n\nusage: tarvik-history import"},
      {"--help", "", 0, "usage: tarvik-history import DB"},
      {"--version", "", 0, "tarvik-history 1."},
      {"prune", "--days x", 2, "tarvik-history: --days wants a whole number above 0, not \"x\""},
      {"export", "", 1, "tarvik-history: there is no history " + Path("h.db") + "\n"},
      {"import", "'" + Path("missing.txt") + "' '" + in + "'", 1, "tarvik-history: cannot read " + Path("missing.txt")},
      {"stats", "", 0, "packets 1\n"},
      {"import", "'" + huge + "'", 0, "tarvik-history: skipped 1 lines over 1048576 bytes\nimported 1 lines\n"},
  };
  // Order matters: export fails before anything exists, and "stats" then finds 1 packet, so the
  // import naming a missing file still stored the readable file after it.
  for (const auto& c : cases) {
    const TRun run = Tool(c.Command, c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Command << ' ' << c.Args;
    EXPECT_EQ(run.Output.substr(0, c.Says.size()), c.Says) << run.Output;
  }
  // A history in a folder that does not exist fails with status 1.
  EXPECT_EQ(Tool("import", "'" + in + "'", "no/such/folder.db").Status, 1);
}
