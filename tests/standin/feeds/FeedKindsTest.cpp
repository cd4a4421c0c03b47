// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "standin/feeds/FeedKinds.h"

using namespace standin;

namespace {

// The feed kind is matched after trimming and regardless of case, so " AprsIs:host:14580 " reads
// as aprsis. Only the APRS-IS kind with filter "view" follows the view. kiss and loop with "view"
// do not.
TEST(FeedKinds, TheSettingChoosesTheKindAndWhetherItFollowsTheView) {
  struct Row {
    const char* feed;
    const char* filter;
    const char* description;
    bool followsView;
  };
  // clang-format off
  const Row rows[] = {
      {" AprsIs:host:14580 ", "view",    "aprsis: host:14580",                                    true},
      {"aprsis:host:14580",   "r/1/2/3", "aprsis: host:14580",                                    false},
      {"kiss:host:8001",      "view",    "kiss: host:8001",                                       false},
      {"KISS:[::1]:0",        "",        "unusable feed address: KISS:[::1]:0",                   false},
      {"serial:",             "",        "serial:: no serial device given (serial:DEVICE:SPEED)", false},
      {"loop:/x.txt",         "view",    "loop: /x.txt",                                          false},
      {"demox",               "",        "unsupported feed: demox",                               false},
      {"file",                "",        "unsupported feed: file",                                false},
  };
  // clang-format on
  for (const Row& row : rows) {
    TStandInSettings settings;
    settings.Feed = row.feed;
    settings.Filter = row.filter;
    // Every row, unusable or unsupported ones included, gets a non-null feed. Its Description
    // names the problem, such as a serial setting with no device.
    const auto feed = MakeFeed(settings, {});
    EXPECT_EQ(feed->Description().toStdString(), row.description) << row.feed;
    EXPECT_EQ(feed->FollowsView(), row.followsView) << row.feed;
  }
}

}  // namespace
