// Feeds over TCP: an APRS-IS server or a software TNC's KISS port.
//
// Both connect on the event loop (never blocking the window), reconnect after
// a drop as every TReconnectingFeed does, and show their state in the host window.
#pragma once

#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "standin/feeds/AprsIs.h"
#include "standin/feeds/Kiss.h"
#include "standin/feeds/ReconnectingFeed.h"
#include "standin/feeds/ViewFilter.h"

namespace standin {

class TTcpFeed : public TReconnectingFeed {
  Q_OBJECT
 public:
  TTcpFeed(QString kind, QString host, quint16 port);
  ~TTcpFeed() override;

  QString Description() const override;

 protected:
  virtual void OnConnected() {}
  virtual void OnBytes(std::string_view bytes) = 0;
  void Send(const QByteArray& bytes);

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
};

class TAprsIsFeed : public TTcpFeed {
  Q_OBJECT
 public:
  using TClock = std::function<std::int64_t()>;

  // With `followView` the filter is the area around the map's view (see
  // ViewFilter.h) instead of the login's filter.
  TAprsIsFeed(QString host, quint16 port, TAprsIsLogin login, bool followView = false);

  void ViewChanged(const TMapRect& view) override;
  // Turns following the map on or off on the running connection.
  void FollowView(bool on) override;
  bool FollowsView() const override { return m_followView; }
  // The filter the feed asks for now: the view's area or the login's filter.
  std::string CurrentFilter() const;
  // Milliseconds on a steady clock, and when to look at a waiting filter again; tests pass their own.
  void SetFilterClock(TClock clock, TRetryScheduler later) {
    m_clock = std::move(clock);
    m_later = std::move(later);
  }

 protected:
  void OnConnected() override;
  void OnBytes(std::string_view bytes) override;
  void OnReset() override;

 private:
  void SendLogin();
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
};

class TKissFeed : public TTcpFeed {
  Q_OBJECT
 public:
  TKissFeed(QString host, quint16 port);

  const TKissDecoder& Decoder() const { return m_decoder; }

 protected:
  void OnBytes(std::string_view bytes) override;
  void OnReset() override;

 private:
  TKissDecoder m_decoder;
};

}  // namespace standin
