// SPDX-License-Identifier: GPL-3.0-or-later
// The club's history on a real PostgreSQL server started for these tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <latch>
#include <thread>
#include <tuple>

#include "history/HistoryStore.h"
#include "history/PgHistory.h"
#include "tests/history/MessageCases.h"
#include "tests/history/postgres/PgServer.h"
#include "tests/support/HistoryFixture.h"

namespace tarvik {
namespace {

using namespace testing;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMidnight = 19783 * kDay;  // 2024-03-01T00:00:00Z
constexpr THistoryVia kRadio = THistoryVia::Radio;
constexpr THistoryVia kInternet = THistoryVia::Internet;

THistoryRecord Heard(std::int64_t time, std::string name, std::string line) {
  return {time, kRadio, false, std::move(name), false, 0, 0, "", std::move(line)};
}

// The lines read, joined by spaces.
std::string Lines(THistoryStore& store, const THistoryQuery& query = {}) {
  std::string lines;
  for (const std::string& line : test::Lines(store, query)) lines += (lines.empty() ? "" : " ") + line;
  return lines;
}

// The message of the THistoryError `run` throws, "" for none.
std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const THistoryError& error) {
    return error.what();
  }
  return "";
}

std::string Partitions(const std::string& address) {
  return PgQuery(address, "SELECT count(*) FROM pg_inherits WHERE inhparent = 'packets'::regclass");
}

TEST(PgHistory, KeepsEveryByteAndFieldThroughOpenHistory) {
  const THistoryOpened opened = OpenHistory(NewPgDatabase());
  ASSERT_TRUE(opened.Store);
  EXPECT_EQ(opened.Message, "");
  const std::vector<THistoryRecord> records = {
      {kMidnight + 5, kRadio, true, "TV5LAK", true, 59.437123, 24.7450007, "TV5LAK",
       "TV5LAK>APRS,WIDE1-1:!5926.22N/02444.70E-"},
      {kMidnight + 5, kInternet, false, "O'B\\\"x", true, -33.8688887, -151.209444, "IGATE-1",
       "X>APRS,qAR,IGATE-1:;O'B\\\"x  *111111z'quote' \\\\ $1; DROP TABLE packets"},
      {kMidnight + 5, kRadio, false, "", false, 0, 0, "", std::string("8-bit:\xe4\xf6\xfc\xff\x00\x01 end", 16)},
      {kMidnight + 4, kInternet, true, "\xc4LPHA\x80", true, 90, -180, std::string("R\xe9\x00", 3),
       "late in the batch"},
  };
  opened.Store->Write(records);
  const std::vector<THistoryRecord> read = test::ReadAll(*opened.Store);
  ASSERT_EQ(read.size(), records.size());
  // In key order: the earlier second first, then the order written.
  for (const auto& [at, want] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 0}, {2, 1}, {3, 2}}) {
    EXPECT_EQ(test::Fields(read[at]), test::Fields(records[want])) << records[want].Line;
  }
}

TEST(PgHistory, WindowsAcrossMidnightAndStationsInAnyCase) {
  const std::string address = NewPgDatabase();
  const auto store = OpenHistory("postgres" + address.substr(std::string("postgresql").size())).Store;
  store->Write(std::vector<THistoryRecord>{Heard(kMidnight - 2, "TV5LAK", "a"), Heard(kMidnight - 1, "tv5lak", "b"),
                                           Heard(kMidnight, "OTHER", "c"), Heard(kMidnight + 1, "Tv5Lak", "d"),
                                           Heard(kMidnight + 1, "TV5LAK-9", "e"), Heard(kMidnight + 1, "", "f")});
  struct TCase {
    std::int64_t From, Until;
    std::string Station, Lines;
  };
  const THistoryQuery all;
  for (const TCase& c :
       {TCase{kMidnight - 1, kMidnight + 1, "", "b c"}, TCase{kMidnight - 2, kMidnight + 2, "tv5LAK", "a b d"},
        TCase{kMidnight, kMidnight + 2, "TV5LAK-9", "e"}, TCase{kMidnight + 2, kMidnight + 3, "", ""},
        TCase{all.From, all.Until, "", "a b c d e f"}}) {
    SCOPED_TRACE(c.Lines);
    EXPECT_EQ(Lines(*store, {c.From, c.Until, c.Station}), c.Lines);
  }
  EXPECT_EQ(Partitions(address), "2");
  int visits = 0;
  store->Read({}, [&](const THistoryRecord&) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
  const THistoryStats stats = store->Stats();  // the stopped read left the connection usable
  EXPECT_EQ(std::tuple(stats.Packets, stats.Stations, stats.Days, stats.LineBytes, stats.First, stats.Last),
            std::tuple(6, 3, 2, 6, kMidnight - 2, kMidnight + 1));
  EXPECT_GT(stats.Bytes, 2 * 8192);
}

TEST(PgHistory, StationsWritingTheSameSecondAtOnceLoseNothing) {
  const std::string address = NewPgDatabase();
  constexpr int kBatches = 40;
  constexpr int kPerBatch = 25;
  std::latch start(2);
  std::vector<std::string> errors(2);
  for (std::vector<std::jthread> stations; const std::size_t station : {0U, 1U}) {
    stations.emplace_back([&, station] {
      errors[station] = ErrorOf([&] {
        start.arrive_and_wait();  // both make the tables and the day at once too
        const auto store = OpenPgHistory(address);
        for (int batch = 0; batch < kBatches; ++batch) {
          std::vector<THistoryRecord> records;
          records.reserve(kPerBatch);
          for (int i = 0; i < kPerBatch; ++i)
            records.push_back(
                Heard(kMidnight + 7, "S", std::to_string(station) + ":" + std::to_string(batch * kPerBatch + i)));
          store->Write(records);
        }
      });
    });
  }
  EXPECT_EQ(errors, std::vector<std::string>(2));
  std::vector<int> next(2, 0);
  const auto store = OpenPgHistory(address);
  for (const THistoryRecord& record : test::ReadAll(*store)) {
    const auto station = static_cast<std::size_t>(record.Line[0] - '0');
    EXPECT_EQ(record.Line.substr(2), std::to_string(next[station]++)) << "each station's packets in the order written";
  }
  EXPECT_EQ(next, std::vector<int>(2, kBatches * kPerBatch));
}

TEST(PgHistory, PrunesWholeDaysAsTablesAndTheRestByRow) {
  const std::string address = NewPgDatabase();
  const auto store = OpenPgHistory(address);
  const auto other = OpenPgHistory(address);  // a second station of the club
  store->Write(std::vector<THistoryRecord>{
      Heard(kMidnight + 1, "A", "0a"), Heard(kMidnight + 2, "A", "0b"), Heard(kMidnight + kDay + 3600, "A", "1a"),
      Heard(kMidnight + kDay + 72000, "A", "1b"), Heard(kMidnight + 2 * kDay + 1, "A", "2a")});
  const std::int64_t bytes = store->Stats().Bytes;
  EXPECT_EQ(other->PruneBefore(kMidnight + kDay + 43200), 3);
  EXPECT_EQ(Partitions(address), "2");
  EXPECT_EQ(Lines(*store), "1b 2a");
  EXPECT_LT(store->Stats().Bytes, bytes);
  // The other station dropped a day this one still writes to: it is made again.
  EXPECT_NO_THROW(store->Write(std::vector<THistoryRecord>{Heard(kMidnight + 3, "A", "0c")}));
  EXPECT_EQ(Lines(*store), "0c 1b 2a");

  EXPECT_EQ(store->PruneToSize(bytes * 100), 0);
  EXPECT_EQ(store->PruneToSize(store->Stats().Bytes - 1), 1);
  EXPECT_EQ(Lines(*store), "1b 2a");
  EXPECT_EQ(store->PruneToSize(1), 2);  // the oldest day as a table, the last one's rows
  EXPECT_EQ(Lines(*store), "");
  EXPECT_EQ(Partitions(address), "1");
}

TEST(PgHistory, KeepsMessagesInAHistoryOfTheFirstSchemaUpgradedInPlace) {
  const std::string address = NewPgDatabase();
  OpenPgHistory(address)->Write(std::vector<THistoryRecord>{Heard(kMidnight, "A", "kept")});
  PgQuery(address, "DROP TABLE messages; UPDATE history_meta SET value = 1");  // as the first schema left it
  const auto store = OpenPgHistory(address);
  EXPECT_EQ(PgQuery(address, "SELECT value FROM history_meta"), "2");
  EXPECT_EQ(Lines(*store), "kept");
  test::ExpectKeepsMessages(*store);
}

TEST(PgHistory, RefusesNewerSchemaAndForeignTablesAndLeavesThemAlone) {
  struct TCase {
    std::string Setup, Error, Check, Checked;
  };
  const std::string newer = std::to_string(kHistorySchemaVersion + 1);
  for (const TCase& c :
       {TCase{"UPDATE history_meta SET value = " + newer, "newer version of the program (schema " + newer + ")",
              "SELECT value || ' ' || (SELECT count(*) FROM packets) FROM history_meta", newer + " 1"},
        TCase{"DROP TABLE history_meta; DROP TABLE packets; CREATE TABLE packets(x int)", "of another program",
              "SELECT to_regclass('history_meta') IS NULL", "t"}}) {
    SCOPED_TRACE(c.Setup);
    const std::string address = NewPgDatabase();
    OpenPgHistory(address)->Write(std::vector<THistoryRecord>{Heard(kMidnight, "A", "a")});
    PgQuery(address, c.Setup);
    const std::string error = ErrorOf([&] { OpenPgHistory(address); });
    EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    EXPECT_EQ(PgQuery(address, c.Check), c.Checked);
  }
}

TEST(PgHistory, AnUnreachableServerOrDatabaseIsAnErrorWithoutThePassword) {
  const std::string server = "tarvik:hunter2@127.0.0.1:" + std::to_string(PgPort());
  for (const auto& [address, says] : std::vector<std::pair<std::string, std::string>>{
           {"postgresql://tarvik:hunter2@127.0.0.1:1/postgres", "127.0.0.1:1"},
           {"postgresql://" + server + "/nosuchdb", "\"nosuchdb\" does not exist"},
           {"postgres://" + server + "/postgres?password=hunter2&sslmode=bogus", "sslmode"}}) {
    const std::string error = ErrorOf([&to = address] { OpenHistory(to); });
    EXPECT_NE(error.find(says), std::string::npos) << address << ": " << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tarvik
