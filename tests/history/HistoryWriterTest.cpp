// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "history/HistorySettings.h"
#include "history/SqliteHistory.h"
#include "tests/support/HistoryFixture.h"

namespace tarvik {
namespace {

using test::Lines;
// A fixed now and the length of a day in seconds make the ages below exact.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 86400;

// Each packet gets its own text, so order can be checked line by line.
std::string Line(int n) { return "TV1ABC>APRS:>packet " + std::to_string(n); }
THistoryRecord At(std::int64_t time, int n) { return RecordOfLine(Line(n), time, THistoryVia::Radio, "TV9ME"); }

// A store whose writes fail as a full disk makes them fail.
class TFullStore : public THistoryStore {
 public:
  // Only writing fails; every other member answers empty, so the writer meets no other trouble.
  void Write(std::span<const THistoryRecord>) override { throw THistoryError("database or disk is full"); }
  void Read(const THistoryQuery&, const std::function<bool(const THistoryRecord&)>&) override {}
  THistoryStats Stats() override { return {}; }
  std::int64_t PruneBefore(std::int64_t) override { return 0; }
  std::int64_t PruneToSize(std::int64_t) override { return 0; }
  void WriteMessages(std::span<const THistoryMessage>) override {}
  std::vector<THistoryMessage> ReadMessages(std::string_view, std::size_t) override { return {}; }
};

// With an hour between timed flushes, only reaching BatchSize can start the write of the first
// hundred.
TEST(HistoryWriter, WritesInOrderOnFlushAndOnAFullBatchWithoutWaitingTheInterval) {
  const test::THistoryFolder temp;
  THistoryWriterOptions options;
  options.FlushInterval = std::chrono::hours(1);
  options.BatchSize = 100;
  THistoryWriter writer(OpenHistory(temp.History()).Store, options);
  writer.Flush();  // past the first cycle, which runs at once
  for (int n = 0; n < 100; ++n) writer.Add(At(kNow, n));
  // A full batch goes at once; the hour's interval is never waited.
  for (int wait = 0; wait < 500 && writer.Written() < 100; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop polls for at most 500 × 10 ms = 5 s, far short of the hour, so 100 written means the
  // full batch went at once.
  EXPECT_EQ(writer.Written(), 100U);
  std::vector<std::string> expected;
  expected.reserve(105);
  for (int n = 0; n < 105; ++n) expected.push_back(Line(n));
  // Five more packets, fewer than a batch and a second later, reach the file only through Flush,
  // after the first hundred.
  for (int n = 100; n < 105; ++n) writer.Add(At(kNow + 1, n));
  writer.Flush();
  EXPECT_EQ(Lines(temp.History()), expected);
}

// The first write fails, gives one message and stops the writer. The one packet in it and the ten
// added after are dropped, 11 in all, and nothing is written or thrown.
TEST(HistoryWriter, AFailingStoreStopsTheHistoryWithOneMessageAndNeverThrows) {
  std::vector<std::string> messages;
  THistoryWriter writer(std::make_unique<TFullStore>(), {}, [&](const std::string& text) { messages.push_back(text); });
  writer.Add(At(kNow, 1));
  writer.Flush();
  for (int n = 0; n < 10; ++n) writer.Add(At(kNow, n));
  writer.Flush();
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_NE(messages[0].find("database or disk is full"), std::string::npos) << messages[0];
  EXPECT_EQ(std::tuple(writer.Stopped(), writer.Written(), writer.Dropped()), std::tuple(true, 0U, 11U));
}

TEST(HistoryWriter, PrunesByAgeAtStartAndAgainWhenTheIntervalHasPassed) {
  const test::THistoryFolder temp;
  TSqliteHistory(temp.History())
      .Write(
          std::vector{At(kNow - 40 * kDay, 0), At(kNow - 31 * kDay, 1), At(kNow - 29 * kDay, 2), At(kNow - 3600, 3)});
  std::atomic<std::int64_t> now = kNow;
  THistoryWriterOptions options;
  options.Days = 30;
  // An atomic lets the test move time while the writer reads the clock.
  options.Clock = [&] { return now.load(); };
  THistoryWriter writer(OpenHistory(temp.History()).Store, options);
  writer.Flush();
  // With 30 days kept, the packets 40 and 31 days old go at the first flush, and those 29 days and
  // one hour old stay.
  EXPECT_EQ(Lines(temp.History()), (std::vector{Line(2), Line(3)}));
  now = kNow + 2 * kDay;  // long past the prune interval: packet 2 is now 31 days old
  writer.Flush();
  EXPECT_EQ(Lines(temp.History()), std::vector{Line(3)});
}

// 20000 packets, one a second ending at kNow - 1, fill more than three times the 256 KiB cap.
// After the flush the file is under the cap, over half of it, and still holds the newest second.
TEST(HistoryWriter, CutsTheStoreBackToItsSizeKeepingTheNewest) {
  const test::THistoryFolder temp;
  constexpr std::int64_t kCap = std::int64_t{256} * 1024;
  {
    TSqliteHistory store(temp.History());
    std::vector<THistoryRecord> records;
    records.reserve(20000);
    for (int n = 0; n < 20000; ++n) records.push_back(At(kNow - 20000 + n, n));
    store.Write(records);
    ASSERT_GT(store.Stats().Bytes, 3 * kCap);
  }
  THistoryWriterOptions options;
  options.MaxBytes = kCap;
  THistoryWriter writer(OpenHistory(temp.History()).Store, options);
  writer.Flush();
  const THistoryStats stats = TSqliteHistory(temp.History()).Stats();
  EXPECT_LE(stats.Bytes, kCap);
  EXPECT_GT(stats.Bytes, kCap / 2);
  EXPECT_EQ(stats.Last, kNow - 1);
}

// An absolute first folder gets tarvik appended, and an empty or relative one falls back to
// .local/share/tarvik under home. The flag puts the file in the given program folder, and a set
// Database is used as it is.
TEST(HistorySettings, WhereTheFileLivesAndWhatTurnsItOff) {
  EXPECT_EQ(UserDataFolder("/x/data", "/home/u"), "/x/data/tarvik");
  EXPECT_EQ(UserDataFolder("", "/home/u"), "/home/u/.local/share/tarvik");
  EXPECT_EQ(UserDataFolder("rel/data", "/home/u"), "/home/u/.local/share/tarvik");
  THistorySettings settings;
  EXPECT_EQ(HistoryDatabase(settings, false, "/opt/t", "/home/u/.local/share/tarvik"),
            "/home/u/.local/share/tarvik/history.sqlite");
  EXPECT_EQ(HistoryDatabase(settings, true, "/opt/t", "/home/u/.local/share/tarvik"), "/opt/t/history.sqlite");
  settings.Database = "postgresql://club@db/aprs";
  EXPECT_EQ(HistoryDatabase(settings, true, "/opt/t", "/d"), "postgresql://club@db/aprs");
  // Defaults keep history with a 1 GiB cap; zero days together with zero MB turn it off.
  EXPECT_TRUE(settings.On());
  EXPECT_EQ(settings.MaxBytes(), 1024LL * 1024 * 1024);
  settings.Days = 0;
  settings.MaxMB = 0;
  EXPECT_FALSE(settings.On());
  EXPECT_EQ(settings.MaxBytes(), 0);
}

}  // namespace
}  // namespace tarvik
