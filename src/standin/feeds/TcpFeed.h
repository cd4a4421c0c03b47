// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds over TCP: an APRS-IS server or a software TNC's KISS port; both send too.
//
// Both connect on the event loop (never blocking the window), reconnect after
// a drop as every TReconnectingFeed does, and show their state in the host window.
// What a server sends is handed on in slices (TPacedReader), so a flood never
// holds the window nor fills our memory. TCP keepalive is on, so a peer that
// vanished without a word (a half-open connection) is noticed; an APRS-IS
// server, which speaks at least every 20 s, is also given up after
// kServerSilenceMs without a byte. The APRS-IS state tells the user when the
// login was unverified and when no packet has come for kQuietMs, which on a
// filtered port means the filter asks for nothing that is heard. APRS-IS is
// sent to only after the server verified the login.
#pragma once

#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "standin/feeds/AprsIs.h"
#include "standin/feeds/Kiss.h"
#include "standin/feeds/PacedReader.h"
#include "standin/feeds/RadioSender.h"
#include "standin/feeds/ReconnectingFeed.h"
#include "standin/feeds/ViewFilter.h"

namespace standin {

class TTcpFeed : public TReconnectingFeed {
  Q_OBJECT
 public:
  // What the socket takes in ahead of the lines handed on; the rest waits in the kernel.
  static constexpr qint64 kReadBufferBytes = qint64{64} * 1024;

  TTcpFeed(QString kind, QString host, quint16 port);
  ~TTcpFeed() override;

  QString Description() const override;
  // No byte for this long from the opening on: the connection is dropped and
  // opened again; 0 (the default), never.
  void SetSilenceLimit(int milliseconds) { m_silenceMs = milliseconds; }

 protected:
  virtual void OnConnected() {}
  virtual void OnBytes(std::string_view bytes) = 0;
  // False when there is no connection to write to.
  bool WriteBytes(const QByteArray& bytes);

  void Open() override;
  void Close(bool politely) override;
  QString OpenState() const override;
  QString RetryState(const QString& why, int seconds) const override;

 private:
  void SocketDropped(const QString& why);

  QString m_kind;
  QString m_host;
  quint16 m_port;
  std::unique_ptr<QTcpSocket> m_socket;
  TPacedReader m_reader;
  QTimer m_silence;
  int m_silenceMs = 0;
};

class TAprsIsFeed : public TTcpFeed {
  Q_OBJECT
 public:
  // APRS-IS servers send a comment line at least every 20 s: this long
  // without a byte, and the connection is dead though no packet said so.
  static constexpr int kServerSilenceMs = 2 * 60 * 1000;
  // No packet (comments do not count) for this long from the login on: the state
  // says so at the server's next keepalive. A server that sends not even those is
  // left after kServerSilenceMs.
  static constexpr std::int64_t kQuietMs = std::int64_t{60} * 1000;

  // With `followView` the filter is the area around the map's view (see
  // ViewFilter.h) instead of the login's filter.
  TAprsIsFeed(QString host, quint16 port, TAprsIsLogin login, bool followView = false);

  // Writes the line and CR LF to the server once it has verified the login;
  // refuses it before the login's answer, when unverified, and when
  // AprsIsSendProblem finds fault with it.
  bool Send(std::string_view tnc2Line) override;
  bool Verified() const override { return m_verified; }

  void ViewChanged(const TMapRect& view) override;
  // Turns following the map on or off on the running connection.
  void FollowView(bool on) override;
  bool FollowsView() const override { return m_followView; }
  // The filter the feed asks for now: the view's area or the login's filter.
  std::string CurrentFilter() const;
  // Milliseconds on a steady clock (for the filter's pace and a quiet server), and
  // when to look at a waiting filter again; tests pass their own.
  void SetFilterClock(TClock clock, TRetryScheduler later) {
    m_clock = std::move(clock);
    m_later = std::move(later);
  }

 protected:
  void OnConnected() override;
  void OnBytes(std::string_view bytes) override;
  void OnReset() override;
  QString Notes() const override;

 private:
  void SendLogin();
  void HeardComment(std::string_view line);
  void SetVerified(bool verified);
  void HeardPacket(std::string_view line);
  // Sends the waiting filter when its time has come, else looks again then.
  void PaceFilter();

  TAprsIsLogin m_login;
  TLineSplitter m_splitter;
  QTimer m_loginTimer;
  bool m_loggedIn = false;
  bool m_followView = false;
  std::optional<TMapRect> m_view;
  TFilterPacer m_pacer;
  TClock m_clock;
  TRetryScheduler m_later;
  bool m_paceScheduled = false;
  TLoginAnswer m_answer = TLoginAnswer::None;
  bool m_verified = false;
  std::int64_t m_lastPacketAt = 0;
  bool m_quiet = false;
};

class TKissFeed : public TTcpFeed {
  Q_OBJECT
 public:
  // `myCall`: the host's own call; only its lines are sent (none without one).
  explicit TKissFeed(QString host, quint16 port, std::string myCall = {});

  // Frames the line for the TNC's port 0, paced (see RadioSender.h).
  bool Send(std::string_view tnc2Line) override { return m_radio.Send(tnc2Line); }
  const TKissDecoder& Decoder() const { return m_decoder; }
  TRadioSender& Radio() { return m_radio; }

 protected:
  void OnBytes(std::string_view bytes) override;
  void OnReset() override;

 private:
  TKissDecoder m_decoder;
  TRadioSender m_radio;
};

}  // namespace standin
