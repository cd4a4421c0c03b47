// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "standin/feeds/ReconnectingFeed.h"

using namespace standin;

namespace {

// A connection that records what the base asks of it; it opens when `opens`.
class TFakeConnection : public TReconnectingFeed {
 public:
  QString Description() const override { return QStringLiteral("fake"); }
  void Fail(const QString& why) { Drop(why); }

  bool opens = false;
  std::string log;

 protected:
  // The refusal comes as a Drop call made inside Open itself, so the base must cope with a drop
  // while it is still opening.
  void Open() override {
    log += "open ";
    if (!opens) Drop(QStringLiteral("refused"));
  }
  void Close(bool politely) override { log += politely ? "close-politely " : "close "; }
  void OnReset() override { log += "reset "; }
  QString OpenState() const override { return QStringLiteral("open"); }
};

// Every open attempt is preceded by "close reset", and every drop closes hard and resets. The
// retry delay doubles from 1000 to 2000 ms even though the retried open succeeded before "gone".
// After Stop, the stale retry and a later Fail change nothing. LastError keeps "gone".
TEST(ReconnectingFeed, DropsCloseHardAndRetryStopClosesPolitelyAndVoidsTheRetry) {
  TFakeConnection feed;
  std::vector<int> delays;
  std::function<void()> retry;
  feed.SetRetryScheduler([&](int ms, std::function<void()> again) {
    delays.push_back(ms);
    retry = std::move(again);
  });
  feed.Start();
  EXPECT_EQ(feed.State(), "refused; retrying in 1 s");
  feed.opens = true;
  std::exchange(retry, nullptr)();
  feed.Fail(QStringLiteral("gone"));
  EXPECT_EQ(delays, (std::vector<int>{1000, 2000}));
  EXPECT_EQ(feed.log, "close reset open close reset close reset open close reset ");
  feed.log.clear();
  feed.Stop();
  retry();
  feed.Fail(QStringLiteral("after stop"));
  EXPECT_EQ(feed.log, "close-politely reset ");
  EXPECT_EQ(feed.State(), "stopped");
  EXPECT_EQ(feed.LastError(), "gone");
}

}  // namespace
