// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/TcpFeed.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringList>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace standin {

namespace {

// Some servers send no banner: log in anyway after this long.
constexpr int kLoginWaitMs = 2000;
// Keepalive probes after a minute of quiet, every 10 s; six unanswered and the
// kernel ends the connection (the system default waits two hours first).
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 6;

// Turns keepalive on through Qt, then sets the per-socket idle, interval and count on the raw
// descriptor; a peer that went quiet is given up after about 60 + 6 × 10 = 120 s.
void KeepAlive(QTcpSocket& socket) {
  socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  const auto fd = static_cast<int>(socket.socketDescriptor());
  for (const auto& [option, value] : {std::pair{TCP_KEEPIDLE, kKeepAliveIdleSeconds},
                                      {TCP_KEEPINTVL, kKeepAliveIntervalSeconds},
                                      {TCP_KEEPCNT, kKeepAliveProbes}})
    setsockopt(fd, IPPROTO_TCP, option, &value, sizeof value);  // without them, the defaults
}

}  // namespace

TTcpFeed::TTcpFeed(QString kind, QString host, quint16 port)
    : m_kind(std::move(kind)), m_host(std::move(host)), m_port(port), m_reader([this](std::string_view bytes) {
        // Restarts the silence timer on each slice of bytes, but only if it is running. With a
        // limit of 0 it was never started, so it stays off.
        if (m_silence.isActive()) m_silence.start();
        OnBytes(bytes);
      }) {
  m_silence.setSingleShot(true);
  // For example, a limit of 120000 ms reads "nothing heard for 120 s".
  connect(&m_silence, &QTimer::timeout, this,
          [this] { SocketDropped(tr("nothing heard for %1 s").arg(m_silenceMs / 1000)); });
}

TTcpFeed::~TTcpFeed() {
  if (m_socket) {
    // Disconnecting before abort keeps a disconnected or error signal from reaching SocketDropped
    // in a feed that is being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket.reset();
  }
}

QString TTcpFeed::Description() const { return QStringLiteral("%1: %2:%3").arg(m_kind, m_host).arg(m_port); }

QString TTcpFeed::OpenState() const { return tr("connected to %1:%2").arg(m_host).arg(m_port); }

QString TTcpFeed::RetryState(const QString& why, int seconds) const {
  return tr("%1; retrying in %2 s (last error: %3)").arg(Description()).arg(seconds).arg(why);
}

void TTcpFeed::Close(bool politely) {
  // Stopped first, so the old connection's silence cannot drop the next one.
  m_silence.stop();
  m_reader.Detach();
  if (!m_socket) return;
  // The socket may be inside its own signal: let the event loop delete it.
  QTcpSocket* old = m_socket.release();
  // Both disconnectFromHost and abort can emit disconnected at once; with the signals cut, that
  // cannot call back into SocketDropped for a socket already let go of.
  old->disconnect(this);
  // Politely, what we wrote still goes out before the socket goes.
  if (politely)
    old->disconnectFromHost();
  else
    old->abort();
  old->deleteLater();
}

void TTcpFeed::Open() {
  m_socket = std::make_unique<QTcpSocket>();
  QTcpSocket* socket = m_socket.get();
  socket->setReadBufferSize(kReadBufferBytes);
  connect(socket, &QTcpSocket::connected, this, [this, socket] {
    KeepAlive(*socket);
    // Opened comes before OnConnected, so the steady time is counted from the connection and the
    // subclass logs in with the state already shown.
    Opened();
    ShowState();
    OnConnected();
  });
  m_reader.Attach(socket);
  connect(socket, &QTcpSocket::disconnected, this, [this] { SocketDropped(tr("connection closed")); });
  // A lost connection may raise both disconnected and errorOccurred. The first one lets go of the
  // socket and cuts its signals, so the loss counts once.
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { SocketDropped(socket->errorString()); });
  SetState(tr("connecting to %1:%2").arg(m_host).arg(m_port));
  // Started before connectToHost, so the silence limit also bounds a connection attempt that never
  // completes.
  if (m_silenceMs > 0) m_silence.start(m_silenceMs);
  socket->connectToHost(m_host, m_port);
}

void TTcpFeed::SocketDropped(const QString& why) {
  // The lines that came before the end still count; they are at most the read buffer.
  m_reader.Drain();
  // Only a socket still held is dropped.
  if (m_socket) Drop(why);
}

bool TTcpFeed::WriteBytes(const QByteArray& bytes) {
  if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) return false;
  // The write counts only if the socket took every byte; anything less is false.
  return m_socket->write(bytes) == bytes.size();
}

// ---- APRS-IS ---------------------------------------------------------------

TAprsIsFeed::TAprsIsFeed(QString host, quint16 port, TAprsIsLogin login, bool followView)
    : TTcpFeed(QStringLiteral("aprsis"), std::move(host), port), m_login(std::move(login)), m_followView(followView) {
  SetSilenceLimit(kServerSilenceMs);
  // The shared_ptr keeps the lambda copyable, as std::function needs. The elapsed timer starts on
  // the first call.
  m_clock = [steady = std::make_shared<QElapsedTimer>()] {
    if (!steady->isValid()) steady->start();
    return static_cast<std::int64_t>(steady->elapsed());
  };
  // With `this` as the context, a pending look is discarded if the feed is destroyed first.
  m_later = [this](int ms, std::function<void()> then) { QTimer::singleShot(ms, this, std::move(then)); };
  m_loginTimer.setSingleShot(true);
  m_loginTimer.setInterval(kLoginWaitMs);
  connect(&m_loginTimer, &QTimer::timeout, this, &TAprsIsFeed::SendLogin);
  // Server comments and packets go separate ways, and empty lines are ignored.
  m_splitter.OnLine = [this](std::string_view line) {
    if (IsServerComment(line))
      HeardComment(line);
    else if (!line.empty())
      HeardPacket(line);
  };
}

void TAprsIsFeed::OnConnected() { m_loginTimer.start(); }

void TAprsIsFeed::HeardComment(std::string_view line) {
  // Only the answer to our own login counts: one before it is no answer.
  if (const TLogResp answer = ParseLogResp(line); m_loggedIn && answer.Answer != TLoginAnswer::None) {
    m_answer = answer.Answer;
    SetVerified(LoginMaySend(answer, m_login));
    ShowState();
  }
  // The server's keepalive, every 20 s, is when a quiet filter is noticed.
  if (m_loggedIn && !m_quiet && m_clock() - m_lastPacketAt >= kQuietMs) {
    m_quiet = true;
    ShowState();
  }
  // Called on every comment but acts once per connection. The first comment, the banner, triggers
  // the login, or the 2 s timer does if no banner comes.
  SendLogin();  // the banner: the server is ready for our login
}

void TAprsIsFeed::HeardPacket(std::string_view line) {
  m_lastPacketAt = m_clock();
  m_quiet = false;
  CountLine();
  emit LineReceived(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
}

void TAprsIsFeed::SetVerified(bool verified) {
  if (verified == m_verified) return;
  m_verified = verified;
  emit VerifiedChanged(verified);
}

bool TAprsIsFeed::Send(std::string_view tnc2Line) {
  // Refused until the server's answer verified the login, and whenever AprsIsSendProblem finds
  // fault with the line for this login.
  if (!m_verified || !AprsIsSendProblem(tnc2Line, m_login.Login).empty()) return false;
  std::string line(tnc2Line);
  line += "\r\n";
  return WriteBytes(QByteArray::fromStdString(line));
}

QString TAprsIsFeed::Notes() const {
  QStringList notes;
  if (m_verified) notes << tr("login verified");
  // Also a "verified" answer that cannot send: for another call, or without a passcode.
  if (m_answer != TLoginAnswer::None && !m_verified) notes << tr("login unverified: receive only");
  if (m_quiet) {
    const std::string filter = CurrentFilter();
    notes << (filter.empty() ? tr("no packets for a minute: no filter set")
                             : tr("no packets for a minute with filter %1").arg(QString::fromStdString(filter)));
  }
  return notes.join(QStringLiteral("; "));
}

void TAprsIsFeed::SendLogin() {
  // Stopping the timer first means the banner and the timer cannot both log in.
  m_loginTimer.stop();
  if (m_loggedIn) return;
  m_loggedIn = true;
  TAprsIsLogin login = m_login;
  // Takes the filter current at login, which is the view's area when following the map.
  login.Filter = CurrentFilter();
  WriteBytes(QByteArray::fromStdString(AprsIsLoginLine(login)));
  m_lastPacketAt = m_clock();
  // Quiet time is measured from the login. The pacer learns what was sent and when, so the next
  // filter waits out its interval.
  m_pacer.LoggedIn(login.Filter, m_lastPacketAt);
}

std::string TAprsIsFeed::CurrentFilter() const {
  if (!m_followView) return m_login.Filter;
  // Following the map with no view seen yet asks for no filter.
  return m_view ? ViewFilter(*m_view) : std::string();
}

void TAprsIsFeed::ViewChanged(const TMapRect& view) {
  // Stored even when not following, so turning FollowView on later uses the latest view.
  m_view = view;
  if (!m_followView) return;
  m_pacer.Want(CurrentFilter());
  PaceFilter();
}

void TAprsIsFeed::FollowView(bool on) {
  m_followView = on;
  // Turning following off asks for the login's filter again. The pacer ignores any request made
  // before login.
  m_pacer.Want(CurrentFilter());
  PaceFilter();
}

void TAprsIsFeed::PaceFilter() {
  const std::int64_t now = m_clock();
  // Written only when the pacer's interval since the last filter has passed.
  if (const auto filter = m_pacer.Take(now)) WriteBytes(QByteArray::fromStdString("#filter " + *filter + "\r\n"));
  const auto due = m_pacer.DueIn(now);
  // m_paceScheduled allows one pending look at a time, so many view changes do not pile up
  // callbacks; the look sends whatever is waiting then.
  if (!due || m_paceScheduled) return;
  m_paceScheduled = true;
  m_later(static_cast<int>(*due), [this] {
    m_paceScheduled = false;
    PaceFilter();
  });
}

void TAprsIsFeed::OnBytes(std::string_view bytes) {
  const int before = m_splitter.Overlong;
  m_splitter.Feed(bytes);
  // Overlong lines are discarded by the splitter; each new one counts as dropped.
  if (m_splitter.Overlong != before) {
    CountDropped(m_splitter.Overlong - before);
    ShowCounts();
  }
}

void TAprsIsFeed::OnReset() {
  m_splitter.Reset();
  m_loginTimer.stop();
  // Per-connection state is cleared, so the next connection logs in afresh and stays unverified
  // until its own answer arrives.
  m_loggedIn = false;
  m_pacer.Reset();
  m_answer = TLoginAnswer::None;
  SetVerified(false);
  m_quiet = false;
}

// ---- KISS over TCP ---------------------------------------------------------

TKissFeed::TKissFeed(QString host, quint16 port, std::string myCall)
    : TTcpFeed(QStringLiteral("kiss"), std::move(host), port),
      m_radio(std::move(myCall), [this](const QByteArray& bytes) { return WriteBytes(bytes); }) {
  m_decoder.OnLine = [this](const std::string& line, int kissPort) {
    CountLine();
    emit RadioLineReceived(QByteArray::fromStdString(line), kissPort + 1);
  };
}

void TKissFeed::OnBytes(std::string_view bytes) {
  const int before = m_decoder.Dropped + m_decoder.Oversize;
  m_decoder.Feed(bytes);
  const int after = m_decoder.Dropped + m_decoder.Oversize;
  if (after != before) {
    CountDropped(after - before);
    ShowCounts();
  }
}

void TKissFeed::OnReset() {
  m_decoder.Reset();
  m_radio.Clear();
}

}  // namespace standin
