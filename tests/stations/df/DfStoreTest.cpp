// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "aprs/APRSParser.h"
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

}  // namespace
