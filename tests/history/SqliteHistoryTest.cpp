// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SqliteHistory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "tests/history/MessageCases.h"
#include "tests/support/HistoryFixture.h"
#include "tests/support/RunCommand.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

// Via is guessed from the line, and the own call is TV9OWN.
THistoryRecord At(std::int64_t time, const char* line) { return RecordOfLine(line, time, GuessVia(line), "TV9OWN"); }

TEST(SqliteHistory, ReadsBackEveryRecordInReceiveOrder) {
  const test::THistoryFolder folder;
  std::vector<THistoryRecord> written = {
      At(1000, "TV1ABC>APRS,WIDE2-2:!4903.50N/07201.75W-"), At(1000, "TV2DEF>APRS,TV3RDG*:>\xb0 \"quoted\" \\ 'x'"),
      At(1001, "tv1abc>APRS,TCPIP*,qAC,T2X:;Leader   *092345z4903.50S/07201.75E>"), At(1003, "noise")};
  TSqliteHistory store(folder.History());
  store.Write(written);
  // A second already written takes more packets after its own, also from a later batch.
  store.Write(std::vector<THistoryRecord>{At(1000, "TV4GHI>APRS:>late in its second")});
  // Reads come back ordered by second, then by arrival, so the late record goes after the two
  // already at 1000 and before the one at 1001.
  written.insert(written.begin() + 2, At(1000, "TV4GHI>APRS:>late in its second"));
  const auto read = ReadAll(store);
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(test::Fields(read[i]), test::Fields(written[i]));
  // Each query gives from, to and a name. The end is excluded, as 1000..1001 finding only the
  // three at 1000 shows, and names match regardless of case, with the object counted under its own
  // name.
  const struct {
    THistoryQuery Query;
    std::size_t Count;
  } windows[] = {{{1000, 1001, ""}, 3},
                 {{1001, 1004, ""}, 2},
                 {{1004, 2000, ""}, 0},
                 {{0, 2000, "tv1ABC"}, 1},
                 {{0, 2000, "leader"}, 1}};
  for (const auto& window : windows) EXPECT_EQ(ReadAll(store, window.Query).size(), window.Count);
  const THistoryStats stats = store.Stats();
  // There are four stations because the noise line has no name and tv1abc's object counts as
  // Leader.
  EXPECT_EQ(stats.Packets, 5);
  EXPECT_EQ(stats.Stations, 4);
  EXPECT_EQ(stats.Days, 1);
  EXPECT_EQ(stats.First, 1000);
  EXPECT_EQ(stats.Last, 1003);
  struct stat info {};
  ASSERT_EQ(::stat(folder.History().c_str(), &info), 0);
  // The file must be readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST(SqliteHistory, RetentionAndTheSizeCapDropTheOldestFirst) {
  const test::THistoryFolder folder;
  TSqliteHistory store(folder.History());
  std::vector<THistoryRecord> records;
  records.reserve(4000);
  const std::string padding(200, 'x');
  // At one packet a minute from day one, there are 1440 on each of the first two days and 1120 on
  // the third, 4000 in all.
  for (int i = 0; i < 4000; ++i) records.push_back(At(86400 + (i * 60), ("TV1ABC>APRS:>" + padding).c_str()));
  store.Write(records);
  EXPECT_EQ(store.Stats().Days, 3);
  // Cutting before day two drops the first 1440 and leaves 2560.
  EXPECT_EQ(store.PruneBefore(std::int64_t{86400} * 2), 1440);
  EXPECT_EQ(store.Stats().First, 86400 * 2);
  // A cap of a quarter of the bytes must drop the oldest but leave more than 320 packets (2560/8).
  // It must also keep the newest and shrink the file to at most twice the counted bytes.
  const std::int64_t cap = store.Stats().Bytes / 4;
  const std::int64_t dropped = store.PruneToSize(cap);
  const THistoryStats after = store.Stats();
  EXPECT_LE(after.Bytes, cap);
  EXPECT_GT(after.Packets, 2560 / 8);  // not much more than needed went
  EXPECT_EQ(after.Packets + dropped, 2560);
  EXPECT_EQ(after.Last, 86400 + (3999 * 60));
  EXPECT_LE(static_cast<std::int64_t>(fs::file_size(folder.History())), store.Stats().Bytes * 2);
}

TEST(SqliteHistory, UnusableFilesAreMovedAsideAndANewOneBegun) {
  const struct {
    const char* Name;
    const char* Make;  // shell command making the file at $F
    const char* Aside;
  } cases[] = {
      {"not a database", "head -c 8192 /dev/urandom > \"$F\"", ".damaged-"},
      {"newer schema", "sqlite3 \"$F\" 'PRAGMA user_version=99; CREATE TABLE packets(id)'", ".newer-"},
      {"another program's", "sqlite3 \"$F\" 'CREATE TABLE things(id)'", ".foreign-"},
  };
  // Each file is made by shell at $F. Opening must move it aside under the name the message gives,
  // start a new history that takes a write, and leave the old file in the folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const test::THistoryFolder folder;
    ASSERT_EQ(test::RunCommand("F='" + folder.History() + "'; " + c.Make).Status, 0);
    const THistoryOpened opened = OpenSqliteHistory(folder.History());
    EXPECT_NE(opened.Message.find(folder.History() + c.Aside), std::string::npos) << opened.Message;
    opened.Store->Write(std::vector<THistoryRecord>{At(5, "TV1ABC>APRS:>new")});
    EXPECT_EQ(opened.Store->Stats().Packets, 1);
    const auto files = fs::directory_iterator(fs::path(folder.History()).parent_path());
    EXPECT_GE(std::distance(fs::begin(files), fs::end(files)), 2);  // the new history beside the old one, kept
  }
}

TEST(SqliteHistory, AFileItMayNotWriteIsLeftAlone) {
  const test::THistoryFolder folder;
  { TSqliteHistory(folder.History()).Write(std::vector<THistoryRecord>{At(5, "TV1ABC>APRS:>kept")}); }
  ::chmod(folder.History().c_str(), 0644);
  // Permissions do not bind root: the opening is tried as another user.
  const pid_t child = ::fork();
  // Root ignores file permissions, so a root run first drops to another user id. The exit codes
  // tell the parent 0 for the expected error, 1 for another error, 2 for no error and 3 for a
  // failed drop, and _exit skips the exit handlers inherited from the parent.
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    try {
      OpenSqliteHistory(folder.History());
    } catch (const THistoryError& error) {
      ::_exit(std::string(error.what()).find("cannot be written") != std::string::npos ? 0 : 1);
    }
    ::_exit(2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The file must stay untouched, with its one packet and a clean integrity check.
  EXPECT_EQ(TSqliteHistory(folder.History()).Stats().Packets, 1);
  EXPECT_EQ(TSqliteHistory(folder.History()).IntegrityCheck(), "ok");
}

// A file in the first schema, in WAL mode with one packet, must open without a message, keep that
// packet, gain message storage and report user_version 2 afterwards.
TEST(SqliteHistory, KeepsMessagesInAFileOfTheFirstSchemaUpgradedInPlace) {
  const test::THistoryFolder folder;
  // The file as the first schema made it, with a packet in it.
  ASSERT_EQ(test::RunCommand("sqlite3 '" + folder.History() +
                             "' \"PRAGMA journal_mode=WAL; CREATE TABLE packets(id INTEGER PRIMARY KEY,"
                             " flags INTEGER NOT NULL, name TEXT, lat INTEGER, lon INTEGER, receiver TEXT NOT NULL,"
                             " line BLOB NOT NULL); INSERT INTO packets VALUES(1048576000, 0, NULL, 49058333,"
                             " -72029167, '', CAST('TV1ABC>APRS:!4903.50N/07201.75W-' AS BLOB));"
                             " PRAGMA user_version=1\" >/dev/null")
                .Status,
            0);
  const THistoryOpened opened = OpenSqliteHistory(folder.History());
  EXPECT_EQ(opened.Message, "");
  EXPECT_EQ(test::Lines(*opened.Store), std::vector<std::string>{"TV1ABC>APRS:!4903.50N/07201.75W-"});
  test::ExpectKeepsMessages(*opened.Store);
  EXPECT_EQ(test::RunCommand("sqlite3 '" + folder.History() + "' 'PRAGMA user_version'").Output, "2\n");
  // IntegrityCheck is reached through the concrete type; the cast throws if the store is of
  // another type.
  EXPECT_EQ(dynamic_cast<TSqliteHistory&>(*opened.Store).IntegrityCheck(), "ok");
}

}  // namespace
}  // namespace tarvik
