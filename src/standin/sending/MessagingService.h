// SPDX-License-Identifier: GPL-3.0-or-later
// The host's sending side: the own station's conversations and its position
// beacon, tied to the feeds that carry them.
//
// A message for the own call is answered at once on the feed it came by. A
// message the user writes goes on the feed that last heard its addressee
// (APRS-IS when none did), and again after growing waits until it is
// answered or given up. The beacon goes at start and at its interval on every
// route that may send, never under the route's floor. Nothing is sent unless
// the settings turned sending on for that route under a real call sign, and
// APRS-IS only after a verified login; the feeds refuse the rest themselves.
//
// Messages are kept in a history store (the station history, or a file of
// their own), so that conversations and messages under way survive a restart.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/Beacon.h"
#include "messaging/MessageBook.h"
#include "messaging/SendRules.h"
#include "standin/base/StandInSettings.h"

namespace tarvik {
class THistoryStore;
}

namespace standin {

class TFeed;

// A running feed the service may send on.
struct TSendFeed {
  TFeed* Feed = nullptr;
  bool Internet = false;  // APRS-IS; else a TNC on the radio
  QString Name;           // "APRS-IS", "TNC"...
};

// What the service sends under: the host's settings that concern it.
struct TSendingSetup {
  std::string MyCall;
  std::string MyPosition;  // as typed in the settings: degrees or a locator
  TTransmitSetting Transmit;
  TBeaconSetting Beacon;
};
TSendingSetup SendingSetupOf(const TStandInSettings& settings);

// The beacon as the setup makes it, or nothing with the reason in `problem`.
std::optional<tarvik::messaging::TBeaconSettings> BeaconOf(const TSendingSetup& setup, std::string& problem);

class TMessagingService : public QObject {
  Q_OBJECT
 public:
  using TClock = std::function<std::int64_t()>;  // seconds since 1970 UTC
  // The index of the feed that last heard `upperCall`, or nothing.
  using TFeedOfCall = std::function<std::optional<std::size_t>(std::string_view upperCall)>;

  // How often the service looks for retries and beacons that are due.
  static constexpr int kTickMilliseconds = 2000;
  // Changes are kept and told to the window at most this often: a flood of
  // messages costs one write and one refresh per period, not one per line.
  static constexpr int kSettleMilliseconds = 250;

  // `keep`, when given, holds the conversations across restarts: the book
  // starts from what it kept for the own call.
  TMessagingService(TSendingSetup setup, tarvik::THistoryStore* keep);
  ~TMessagingService() override;

  // Tests drive the clock; the service then runs only on Tick().
  void SetClock(TClock clock);
  // The feeds that run now, the first first: after every start or restart of the feeds.
  void SetFeeds(std::vector<TSendFeed> feeds);
  void SetFeedOfCall(TFeedOfCall feedOfCall) { m_feedOfCall = std::move(feedOfCall); }
  // The settings changed: a new own call starts a new book.
  void SetSetup(TSendingSetup setup);
  const TSendingSetup& Setup() const { return m_setup; }

  // A packet heard by the feed at `feed`, its TNC2 header ("SRC>DST,PATH")
  // and information field apart: messages for the own call, acknowledgements,
  // rejections, bulletins. Other packets cost a glance at their first byte.
  void Heard(std::string_view header, std::string_view info, std::size_t feed);

  // The user writes `text` to `peer`: "" when it is under way, else why it cannot go.
  std::string Write(std::string_view peer, std::string_view text);
  // Sends the beacon now on every route that may take it: what happened, for the window.
  QString SendBeaconNow();
  // The beacon's line as it would go on the radio, or why there is none.
  QString BeaconPreview() const;
  // Why nothing at all can be sent now, or "" when some feed can send.
  std::string Refusal() const;

  const tarvik::messaging::TMessageBook& Book() const { return m_book; }
  int Unread() const { return m_book.UnreadCount(); }
  void MarkRead(std::string_view peer);

  // Sends what is due: first sends, retries, beacons. The timer calls it.
  void Tick();

  // Lines the service handed to feeds, for the window's counters and tests.
  std::uint64_t LinesSent() const { return m_linesSent; }

 signals:
  // The book changed: a conversation, a state, the unread count.
  void Changed();
  // A message from `peer` arrived (for a desktop notification).
  void MessageArrived(const QString& peer, const QString& text);
  // Something the user should know: a send refused, a beacon sent.
  void Notice(const QString& text);
  // The feed at `feed` took `line` to send: the host hears its own packets as
  // the other stations' (its beacon draws its circle, its packets are logged).
  void LineSent(const QByteArray& line, std::size_t feed);

 private:
  std::int64_t Now() const;
  // Why `feed` cannot send now, or "".
  std::string FeedRefusal(std::size_t feed) const;
  // The feed a message to `peer` goes on, or nothing with the reason.
  std::optional<std::size_t> FeedFor(std::string_view peer, std::string& why) const;
  bool SendOn(std::size_t feed, std::string_view info);
  void SendLines(const std::vector<tarvik::messaging::TSendLine>& lines, std::optional<std::size_t> heardOn);
  // Beacons on every route whose time came (or, `now`, whose floor allows).
  QStringList Beacon(bool now);
  // Keeps and tells what changed, soon: once for all changes of a settle period.
  void Settle();
  void SettleNow();
  void Keep();
  void Restore();

  TSendingSetup m_setup;
  tarvik::THistoryStore* m_keep;
  tarvik::messaging::TMessageBook m_book;
  std::vector<TSendFeed> m_feeds;
  std::vector<QMetaObject::Connection> m_feedConnections;
  TFeedOfCall m_feedOfCall;
  TClock m_clock;
  QTimer m_timer;
  QTimer m_settle;
  std::optional<std::pair<QString, QString>> m_arrived;  // the latest message heard, by peer and text
  std::optional<std::int64_t> m_lastBeacon[2];           // by route: radio, Internet
  std::uint64_t m_linesSent = 0;
};

}  // namespace standin
