// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "aprs/APRSParser.h"
#include "stations/df/DfFixWorker.h"
#include "stations/df/DfStore.h"

using namespace tarvik;

namespace {

constexpr aprs::TDateTime kNow = 46363.5;  // 2026-12-07 12:00 UTC
constexpr aprs::TDateTime kMinute = 1.0 / 1440.0;

TDfDecoded Beam(const std::string& station, aprs::TDateTime time, int bearing, const std::string& frequency = "146.565",
                double lat = 45.0) {
  TDfReport r;
  std::tie(r.Station, r.Time, r.Bearing, r.Frequency, r.Lat) = std::tie(station, time, bearing, frequency, lat);
  return {true, r, ""};
}

std::vector<int> Bearings(const std::vector<TDfReport>& reports) {
  std::vector<int> out;
  for (const TDfReport& r : reports) out.push_back(r.Bearing);
  return out;
}

TEST(DfStore, WindowTrailsGroupsAndClear) {
  TDfStore store;
  store.Add(Beam("TV1", kNow - 90 * kMinute, 10));  // outside the default hour
  store.Add(Beam("TV1", kNow - 30 * kMinute, 20, "146.565", 45.01));
  store.Add(Beam("TV2", kNow - 20 * kMinute, 30));
  store.Add(Beam("TV1", kNow - 10 * kMinute, 40, "146.565", 45.02));
  store.Add(Beam("TV1", kNow + 5 * kMinute, 50));  // after the window's end
  store.Add(Beam("TV3", kNow - 5 * kMinute, 60, "147.300"));
  store.Add(Beam("TV4", kNow - 5 * kMinute, 70, ""));

  EXPECT_EQ(store.Frequencies(), (std::vector<std::string>{"", "146.565", "147.300"}));
  EXPECT_EQ(Bearings(store.InWindow("146.565", kNow)), (std::vector<int>{20, 30, 40}));
  EXPECT_EQ(Bearings(store.Trail("146.565", "TV1", kNow)), (std::vector<int>{20, 40}));
  store.SetWindow(120);
  EXPECT_EQ(Bearings(store.Trail("146.565", "TV1", kNow)), (std::vector<int>{10, 20, 40}));
  store.SetWindow(15);
  EXPECT_EQ(Bearings(store.InWindow("146.565", kNow)), (std::vector<int>{40}));
  EXPECT_EQ(Bearings(store.InWindow("146.565", kNow + 10 * kMinute)), (std::vector<int>{50}));

  store.Clear("146.565");
  EXPECT_TRUE(store.InWindow("146.565", kNow).empty());
  EXPECT_EQ(Bearings(store.InWindow("147.300", kNow)), (std::vector<int>{60}));
}

// A second copy of a packet through another digipeater is one bearing, not two;
// bad reports are listed with their reasons and never used.
TEST(DfStore, RepeatsAndRejectedReports) {
  const aprs::TUtcClock old = aprs::SetUtcClock([] { return kNow; });
  TDfStore store;
  const char* lines[] = {
      "TV1DF>APRS,WIDE1-1:@071130z4903.50N/07201.75W\\088/036/270/729146.565MHz",
      "TV1DF>APRS,TV9*,WIDE1*:@071130z4903.50N/07201.75W\\088/036/270/729146.565MHz",
      "TV1DF>APRS:@071140z4903.60N/07201.75W\\088/036/275/729146.565MHz",
      "TV2DF>APRS:!4903.50N/07201.75W\\088/036/999/729146.565MHz",
      "TV3DF>APRS:@071300z4903.50N/07201.75W\\088/036/100/729146.565MHz",
      "TV4DF>APRS:!4903.50N/07201.75W>088/036 no DF here",
  };
  for (const char* line : lines) store.Add(*aprs::ParsePacket(line));
  aprs::SetUtcClock(old);

  const std::vector<TDfReport> kept = store.InWindow("146.565", kNow);
  ASSERT_EQ(Bearings(kept), (std::vector<int>{270, 275}));
  EXPECT_NEAR(kept[0].Time, kNow - 30 * kMinute, 1e-7);  // the packet's own time, not reception
  const TDfGroup* group = store.Group("146.565");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Rejected.size(), 2U);
  EXPECT_EQ(group->Rejected[0].Reason, "bearing over 360 degrees");
  EXPECT_EQ(group->Rejected[1].Reason, "time stamp in the future");
  EXPECT_EQ(store.Frequencies().size(), 1U);
}

}  // namespace

namespace {

// A made-up frequency in every report: the store keeps the groups that took a
// report latest, counts the ones let go, and forgets those that left the window.
TEST(DfStore, GroupsAreBoundedAndPruned) {
  TDfStore store;
  const std::size_t made = TDfStore::kMaxGroups + 50;
  for (std::size_t i = 0; i < made; ++i) store.Add(Beam("TV1", kNow - 90 * kMinute, 10, std::to_string(i)));
  store.Add(Beam("TV2", kNow - 90 * kMinute, 20, "60"));  // heard again: not the next to go
  store.Add(Beam("TV1", kNow - 5 * kMinute, 30, "new"));
  EXPECT_EQ(store.Frequencies().size(), TDfStore::kMaxGroups);
  EXPECT_EQ(store.GroupsLetGo(), 51U);
  EXPECT_EQ(store.Group("50"), nullptr);
  EXPECT_NE(store.Group("60"), nullptr);
  EXPECT_NE(store.Group("51"), nullptr);

  // A week on, no window holds the reports of 90 minutes before: only "new" stays.
  const aprs::TDateTime weekOn = kNow - 90 * kMinute + (kMaxDfWindowMinutes + 1) * kMinute;
  EXPECT_TRUE(store.Prune(weekOn - 2 * kMinute).empty());
  EXPECT_EQ(store.Prune(weekOn).size(), TDfStore::kMaxGroups - 1);
  EXPECT_EQ(store.Frequencies(), (std::vector<std::string>{"new"}));
}

// When the window's reports next change: the oldest leaves an hour after its
// time, a report stamped later enters at its time.
TEST(DfStore, WindowSummarySaysWhenItChanges) {
  TDfStore store;
  store.Add(Beam("TV1", kNow - 50 * kMinute, 10));
  store.Add(Beam("TV2", kNow - 20 * kMinute, 20));
  EXPECT_NEAR(store.WindowSummary("146.565", kNow).NextChange, kNow + 10 * kMinute, 1e-9);
  EXPECT_EQ(store.WindowSummary("146.565", kNow).Count, 2U);
  store.Add(Beam("TV3", kNow + 2 * kMinute, 30));
  EXPECT_NEAR(store.WindowSummary("146.565", kNow).NextChange, kNow + 2 * kMinute, 1e-9);
  EXPECT_EQ(store.WindowSummary("146.565", kNow + 15 * kMinute).Count, 2U);
  EXPECT_EQ(store.WindowSummary("none", kNow), TDfWindowSummary{});
}

// The worker makes the fix ComputeDfFix makes, and of a burst answers only
// the newest request: the one in progress when newer ones came is dropped,
// a waiting one is replaced.
TEST(DfFixWorker, SameFixOffTheThreadAndTheNewestRequestWins) {
  std::vector<TDfReport> reports;
  for (const auto& [station, bearing, lat] : {std::tuple{"TV1", 90, 45.0}, {"TV2", 0, 44.9}, {"TV3", 45, 44.9}}) {
    TDfReport r = Beam(station, kNow, bearing, "146.565", lat).Report;
    r.Lon = std::string(station) == "TV2" ? -93.2 : -93.3;
    r.Quality = 8;
    r.SigmaDeg = BearingSigmaDeg(8);
    r.RangeMiles = 64;
    reports.push_back(r);
  }
  std::mutex mutex;
  std::condition_variable released;
  bool hold = true;
  int started = 0;
  std::vector<std::function<void()>> posted;  // the owner's event loop
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const TDfFix>>> answers;
  TDfFixWorker worker(
      [&](std::function<void()> work) {
        const std::lock_guard lock(mutex);
        posted.push_back(std::move(work));
      },
      [&](const std::string& frequency, std::uint64_t serial, std::shared_ptr<const TDfFix> fix) {
        EXPECT_EQ(frequency, "146.565");
        answers.emplace_back(serial, std::move(fix));
      },
      [&](const std::vector<TDfReport>& in, const std::string& frequency) {
        std::unique_lock lock(mutex);
        ++started;
        released.notify_all();
        released.wait(lock, [&] { return !hold; });
        return ComputeDfFix(in, frequency);
      });
  worker.Request("146.565", {reports[0], reports[1]}, 1);
  {
    // 1 is being made while 2 and then 3 come.
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return started == 1; });
    worker.Request("146.565", {reports[0], reports[2]}, 2);
    worker.Request("146.565", reports, 3);
    hold = false;
  }
  released.notify_all();
  worker.WaitIdle();
  for (const auto& work : posted) work();
  ASSERT_EQ(answers.size(), 1U);
  EXPECT_EQ(answers[0].first, 3U);
  EXPECT_EQ(worker.Computed(), 2U) << "2 never made: 3 replaced it while it waited";
  EXPECT_EQ(worker.Dropped(), 1U) << "1 overtaken while it was made";
  const TDfFix expected = ComputeDfFix(reports, "146.565");
  const TDfFix& fix = *answers[0].second;
  ASSERT_TRUE(expected.HasFix && fix.HasFix);
  EXPECT_EQ(fix.Lat, expected.Lat);
  EXPECT_EQ(fix.Lon, expected.Lon);
  ASSERT_EQ(fix.Used.size(), expected.Used.size());
  for (std::size_t i = 0; i < fix.Used.size(); ++i) EXPECT_EQ(fix.Used[i].Residual, expected.Used[i].Residual);
}

}  // namespace
