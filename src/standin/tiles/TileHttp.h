// SPDX-License-Identifier: GPL-3.0-or-later
// One GET of a tile over HTTP/1.1 (or HTTPS), on a connection of its own, that
// a hostile server cannot stretch: the status line and headers may take at
// most MaxHeadBytes, the body MaxBodyBytes, a silence TimeoutMs and the whole
// request, redirects included, RequestLimitMs. Whatever happens, the request
// ends and says how in a TTileReply (the facts TileReply.h judges).
//
// Our own because Qt's HTTP client keeps reading headers that never end,
// without limit and on a thread that neither abort nor the transfer timeout
// stops: a tile server could fill the memory at megabytes a second.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>

#include "standin/tiles/TileReply.h"

namespace standin {

struct TTileGetLimits {
  int TimeoutMs = 0;
  int RequestLimitMs = 0;
  qint64 MaxHeadBytes = 0;
  qint64 MaxBodyBytes = 0;
  int MaxRedirects = 0;
};

class TTileGet : public QObject {
 public:
  using THeaders = QList<std::pair<QByteArray, QByteArray>>;

  // Asks for `url` with `headers` (User-Agent, validators) from the next turn
  // of the event loop on.
  TTileGet(const QUrl& url, THeaders headers, const TTileGetLimits& limits);
  ~TTileGet() override;

  // Called once when the request has ended, unless it was aborted.
  std::function<void()> OnFinished;

  // Ends the request without calling `finished`.
  void Abort();

  const TTileReply& Reply() const { return m_reply; }
  const QByteArray& Body() const { return m_body; }

 private:
  enum class TStage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

  void Connect();
  void Read();
  // Takes in `bytes`; false once the request has ended.
  bool TakeHead(QByteArray& bytes);
  bool TakeBody(QByteArray& bytes);
  bool TakeChunks(QByteArray& bytes);
  // After the head: a redirect, a body to read, or the end.
  bool StartBody();
  void SocketError();
  void Fail(QNetworkReply::NetworkError error, const QString& text);
  void Finish();
  void CloseSocket();

  QUrl m_url;
  THeaders m_headers;
  TTileGetLimits m_limits;
  std::unique_ptr<QTcpSocket> m_socket;
  QTimer m_silence;
  QTimer m_deadline;
  int m_redirects = 0;
  TStage m_stage = TStage::Head;
  QByteArray m_head;       // the head as it comes, then chunk size lines and trailers
  qint64 m_headBytes = 0;  // head and trailers together
  qint64 m_left = -1;      // of a body or a chunk; -1: until the server closes
  THeaders m_fields;
  TTileReply m_reply;
  QByteArray m_body;
};

}  // namespace standin
