// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/sending/MessagingService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <exception>
#include <utility>

#include "aprs/APRSParser.h"
#include "history/HistoryStore.h"
#include "messaging/Callsign.h"
#include "messaging/MessageText.h"
#include "standin/base/SettingsChecks.h"
#include "standin/feeds/Feed.h"
#include "standin/messages/MessageKeeping.h"
#include "text/Text.h"

namespace standin {

namespace msg = tarvik::messaging;

namespace {

// Indices into m_lastBeacon, one per route.
constexpr std::size_t kRadio = 0;
constexpr std::size_t kInternet = 1;
constexpr std::int64_t kSecondsPerMinute = 60;

std::size_t RouteIndex(msg::TRoute route) { return route == msg::TRoute::Radio ? kRadio : kInternet; }

// Copies the fields that the own-line and refusal functions read, putting the own call beside the
// transmit settings.
msg::TTransmitSettings TransmitOf(const TSendingSetup& setup) {
  msg::TTransmitSettings transmit;
  transmit.Enabled = setup.Transmit.Enabled;
  transmit.Radio = setup.Transmit.Radio;
  transmit.Internet = setup.Transmit.Internet;
  transmit.MyCall = setup.MyCall;
  transmit.RadioPath = setup.Transmit.Path;
  return transmit;
}

// Texts from the book and from exceptions are read as UTF-8.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TSendingSetup SendingSetupOf(const TStandInSettings& settings) {
  return {settings.MyCall, settings.MyPosition, settings.Transmit, settings.Beacon};
}

// On failure returns nullopt with `problem` set, either for a missing own position or to
// BeaconProblem's text. The symbol is used only when it is exactly two characters, table then
// code; otherwise the defaults stay.
std::optional<msg::TBeaconSettings> BeaconOf(const TSendingSetup& setup, std::string& problem) {
  const auto position = ParseOwnPosition(setup.MyPosition);
  if (!position) {
    problem = QCoreApplication::translate("standin::TMessagingService", "the own position is not set").toStdString();
    return std::nullopt;
  }
  msg::TBeaconSettings beacon;
  beacon.Latitude = position->Latitude;
  beacon.Longitude = position->Longitude;
  if (setup.Beacon.Symbol.size() == 2) {
    beacon.SymbolTable = setup.Beacon.Symbol[0];
    beacon.SymbolCode = setup.Beacon.Symbol[1];
  }
  beacon.Phg = setup.Beacon.Phg;
  beacon.Comment = setup.Beacon.Comment;
  beacon.Minutes = setup.Beacon.Minutes;
  problem = msg::BeaconProblem(beacon);
  if (!problem.empty()) return std::nullopt;
  return beacon;
}

TMessagingService::TMessagingService(TSendingSetup setup, tarvik::THistoryStore* keep)
    : m_setup(std::move(setup)), m_keep(keep), m_book(m_setup.MyCall) {
  // Restored before the timer starts, so no Tick sends against an empty book. Any Notice emitted
  // here has no receiver yet.
  Restore();
  m_timer.setInterval(kTickMilliseconds);
  connect(&m_timer, &QTimer::timeout, this, &TMessagingService::Tick);
  m_timer.start();
  // A single shot that collects a burst of changes into one SettleNow.
  m_settle.setSingleShot(true);
  m_settle.setInterval(kSettleMilliseconds);
  connect(&m_settle, &QTimer::timeout, this, &TMessagingService::SettleNow);
}

// What changed last is kept before the service goes.
TMessagingService::~TMessagingService() { Keep(); }

// The timer is not restarted while it runs, so a stream of changes settles kSettleMilliseconds
// after the first one, not after the last.
void TMessagingService::Settle() {
  if (!m_settle.isActive()) m_settle.start();
}

// Also callable directly, hence the stop. Keep runs before Changed so listeners see the book
// already stored; m_arrived is cleared so each arrival is announced once.
void TMessagingService::SettleNow() {
  m_settle.stop();
  Keep();
  emit Changed();
  if (const auto arrived = std::exchange(m_arrived, std::nullopt)) emit MessageArrived(arrived->first, arrived->second);
}

// With a clock of one's own the periodic timer stops; Tick then runs only from Write or from a
// feed's login being verified.
void TMessagingService::SetClock(TClock clock) {
  m_clock = std::move(clock);
  m_timer.stop();
}

std::int64_t TMessagingService::Now() const { return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch(); }

void TMessagingService::SetFeeds(std::vector<TSendFeed> feeds) {
  // The feeds given before may be gone already: their connections are let go by handle.
  for (const QMetaObject::Connection& connection : m_feedConnections) disconnect(connection);
  m_feedConnections.clear();
  m_feeds = std::move(feeds);
  // A verified login is the moment APRS-IS may take the first beacon.
  for (const TSendFeed& feed : m_feeds)
    if (feed.Feed)
      m_feedConnections.push_back(connect(feed.Feed, &TFeed::VerifiedChanged, this, [this](bool verified) {
        // Only a login that became verified calls Tick; a lost login does nothing.
        if (verified) Tick();
      }));
}

void TMessagingService::SetSetup(TSendingSetup setup) {
  // Case-insensitive, so changing "tv1abc" to "TV1ABC" keeps the same book.
  const bool newCall = text::Upper(setup.MyCall) != text::Upper(m_setup.MyCall);
  // Keep runs before m_setup changes, so KeepChanged still stores under the old call.
  if (newCall) Keep();  // under the call they belong to
  m_setup = std::move(setup);
  if (newCall) {
    // A fresh book for the new call, filled from the store before listeners are told.
    m_book = msg::TMessageBook(m_setup.MyCall);
    Restore();
    emit Changed();
  }
}

void TMessagingService::Restore() {
  // Without a store the book simply starts empty.
  if (!m_keep) return;
  try {
    RestoreKept(m_book, m_setup.MyCall, *m_keep);
  } catch (const std::exception& error) {
    emit Notice(tr("Messages could not be read from the history: %1").arg(Q(error.what())));
  }
}

void TMessagingService::Keep() {
  if (!m_keep) {
    (void)m_book.TakeChanged();
    return;
  }
  try {
    KeepChanged(m_book, m_setup.MyCall, *m_keep);
  } catch (const std::exception& error) {
    emit Notice(tr("Messages could not be kept in the history: %1").arg(Q(error.what())));
  }
}

std::string TMessagingService::FeedRefusal(std::size_t feed) const {
  // This also checks the index, so SendOn may take any index after calling it.
  if (feed >= m_feeds.size() || !m_feeds[feed].Feed) return tr("no such feed").toStdString();
  const TSendFeed& f = m_feeds[feed];
  return msg::SendRefusal(TransmitOf(m_setup), f.Internet ? msg::TRoute::Internet : msg::TRoute::Radio,
                          f.Feed->Verified());
}

std::string TMessagingService::Refusal() const {
  // Empty as soon as any feed may send; otherwise the first feed's reason. With feeds [radio
  // switched off, APRS-IS not verified], the radio's reason is returned.
  if (m_feeds.empty()) return tr("no feed is running").toStdString();
  std::string first;
  for (std::size_t feed = 0; feed < m_feeds.size(); ++feed) {
    std::string why = FeedRefusal(feed);
    if (why.empty()) return {};
    if (first.empty()) first = std::move(why);
  }
  return first;
}

std::optional<std::size_t> TMessagingService::FeedFor(std::string_view peer, std::string& why) const {
  // The feed on which the peer was heard wins, if that feed may send.
  if (m_feedOfCall)
    if (const auto heard = m_feedOfCall(text::Upper(peer)); heard && FeedRefusal(*heard).empty()) return heard;
  // No feed that may send heard the station: APRS-IS reaches it wherever it is, a TNC only nearby.
  std::optional<std::size_t> radio;
  // Otherwise the first APRS-IS feed that may send; failing that, the first radio feed that may.
  // For [radio ok, APRS-IS ok] the answer is 1.
  for (std::size_t feed = 0; feed < m_feeds.size(); ++feed) {
    if (!FeedRefusal(feed).empty()) continue;
    if (m_feeds[feed].Internet) return feed;
    if (!radio) radio = feed;
  }
  // `why` is filled only when no feed may send, and then with the overall refusal.
  if (!radio) why = Refusal();
  return radio;
}

bool TMessagingService::SendOn(std::size_t feed, std::string_view info) {
  // Repeats the refusal check, so a stale or out-of-range index sends nothing.
  if (!FeedRefusal(feed).empty()) return false;
  const TSendFeed& f = m_feeds[feed];
  const std::string line =
      msg::OwnLine(TransmitOf(m_setup), f.Internet ? msg::TRoute::Internet : msg::TRoute::Radio, info);
  // A feed that refuses the line leaves the count unchanged and emits no LineSent.
  if (!f.Feed->Send(line)) return false;
  ++m_linesSent;
  emit LineSent(QByteArray::fromStdString(line), feed);
  return true;
}

void TMessagingService::SendLines(const std::vector<msg::TSendLine>& lines, std::optional<std::size_t> heardOn) {
  for (const msg::TSendLine& line : lines) {
    std::string why;
    // An answer goes back the way the message came; a message of ours where the peer was last heard.
    const std::optional<std::size_t> feed = line.Answer ? heardOn : FeedFor(line.Peer, why);
    // An answer's route is fixed, so only that one feed's refusal counts.
    if (feed && line.Answer) why = FeedRefusal(*feed);
    // Any line that is not sent ends in a Notice naming the peer and the reason.
    if (feed && why.empty() && SendOn(*feed, line.Info)) continue;
    if (why.empty()) why = tr("the feed did not take it").toStdString();
    emit Notice(tr("Not sent to %1: %2").arg(Q(line.Peer), Q(why)));
  }
}

void TMessagingService::Heard(std::string_view header, std::string_view info, std::size_t feed) {
  // Only messages concern the book: everything else costs this glance.
  if (info.empty() || (info[0] != ':' && info[0] != '}')) return;
  // The header and info are joined back into "header:info" because ParsePacket takes a whole line.
  std::string line(header);
  line += ':';
  line += info;
  const auto packet = aprs::ParsePacket(line);
  if (!packet) return;
  // A new message counts as arrived only when both the unread count and the message count rose. It
  // is then the book's last one, and only the latest of a burst is kept for SettleNow.
  const std::size_t before = m_book.Messages().size();
  const int unread = m_book.UnreadCount();
  SendLines(m_book.Hear(*packet, Now()), feed);
  if (m_book.UnreadCount() > unread && m_book.Messages().size() > before) {
    const msg::TMessage& heard = m_book.Messages().back();
    m_arrived = {Q(heard.Peer), Q(heard.Text)};
  }
  // Settles even when nothing changed, so any due Keep and Changed follow soon.
  Settle();
}

std::string TMessagingService::Write(std::string_view peer, std::string_view text) {
  const std::string to = text::Upper(text::Trim(peer));
  // The call is normalised before it is checked, so " tv1abc " passes as "TV1ABC".
  if (!msg::IsAddressee(to))
    return tr("give the call sign of the station to write to: up to nine letters, digits and -").toStdString();
  if (msg::SendableText(text).empty()) return tr("the message is empty").toStdString();
  std::string why;
  // Refused before the book records anything, so a message is never written without a route; the
  // feed itself is picked again when the line goes out.
  if (!FeedFor(to, why)) return why;
  m_book.Write(to, text, Now());
  // Tick sends the new message straight away instead of waiting for the next timer tick.
  Tick();
  return {};
}

void TMessagingService::MarkRead(std::string_view peer) {
  m_book.MarkRead(peer);
  Settle();
}

QStringList TMessagingService::Beacon(bool now) {
  QStringList done;
  // The timer beacons only when beacons are enabled; "now" skips that check but not the checks
  // that follow.
  if (!m_setup.Beacon.Enabled && !now) return done;
  std::string problem;
  const auto beacon = BeaconOf(m_setup, problem);
  if (!beacon) {
    if (now) done << tr("No beacon: %1").arg(Q(problem));
    return done;
  }
  const std::string info = msg::BeaconInfo(*beacon);
  const std::int64_t t = Now();
  for (const msg::TRoute route : {msg::TRoute::Radio, msg::TRoute::Internet}) {
    const bool radio = route == msg::TRoute::Radio;
    std::optional<std::int64_t>& last = m_lastBeacon[RouteIndex(route)];
    // The floor holds for "now" as well; the interval only for the timer.
    const std::int64_t wait =
        now ? (radio ? msg::kMinRadioBeaconMinutes : msg::kMinInternetBeaconMinutes) * kSecondsPerMinute
            : msg::BeaconIntervalSeconds(m_setup.Beacon.Minutes, radio);
    const QString name = radio ? tr("radio") : QStringLiteral("APRS-IS");
    // A route that has never sent a beacon sends at once.
    if (last && t - *last < wait) {
      if (now) done << tr("%1: the last beacon went %2 s ago").arg(name).arg(t - *last);
      continue;
    }
    bool sent = false;
    // The beacon goes out on every feed of the route, and the route's time is recorded if any one
    // of them took it.
    for (std::size_t feed = 0; feed < m_feeds.size(); ++feed)
      if (m_feeds[feed].Internet == !radio && SendOn(feed, info)) sent = true;
    if (sent) {
      last = t;
      done << tr("beacon sent on %1").arg(name);
    }
  }
  // An empty list here means neither route was waiting nor sent, so the first feed's refusal
  // explains why.
  if (now && done.isEmpty()) done << tr("No beacon: %1").arg(Q(Refusal()));
  return done;
}

QString TMessagingService::SendBeaconNow() {
  // The same joined text goes both to Notice and back to the caller.
  const QStringList done = Beacon(true);
  QString text = done.join(QStringLiteral("; "));
  emit Notice(text);
  return text;
}

QString TMessagingService::BeaconPreview() const {
  std::string problem;
  const auto beacon = BeaconOf(m_setup, problem);
  if (!beacon) return tr("No beacon: %1").arg(Q(problem));
  // The preview always shows the radio form of the own line.
  return Q(msg::OwnLine(TransmitOf(m_setup), msg::TRoute::Radio, msg::BeaconInfo(*beacon)));
}

void TMessagingService::Tick() {
  // Lines that fall due have no feed on which they were heard, so each one is routed by FeedFor.
  SendLines(m_book.Due(Now()), std::nullopt);
  // Sends, retries and messages given up.
  if (m_book.HasChanges()) Settle();
  // Timer beacons report only what they sent; a timer beacon that is refused or waiting adds
  // nothing.
  for (const QString& sent : Beacon(false)) emit Notice(sent);
}

}  // namespace standin
