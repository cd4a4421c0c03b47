// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/TarvikMain.h"

namespace tarvik {
namespace {

// Counts below one give the plain hint. Exactly one gives the singular "message", and any larger
// count the plural.
TEST(TrayTip, SaysHowManyMessagesWaitUnread) {
  struct Row {
    int Unread;
    const char* Tip;
  };
  for (const Row& r : {Row{-1, "Tarvik - right-click for options"}, Row{0, "Tarvik - right-click for options"},
                       Row{1, "Tarvik - 1 unread message"}, Row{2, "Tarvik - 2 unread messages"},
                       Row{120, "Tarvik - 120 unread messages"}})
    EXPECT_EQ(TrayTipFor(r.Unread).toStdString(), r.Tip) << r.Unread;
}

}  // namespace
}  // namespace tarvik
