// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/tiles/TileHttp.h"

#include <QSslSocket>
#include <algorithm>

namespace standin {

namespace {

// What the socket takes in at a time; the rest waits in the kernel.
constexpr qint64 kReadBufferBytes = qint64{64} * 1024;
// A chunk-size line is a few hex digits; extensions are ignored but bounded.
constexpr qsizetype kMaxChunkLine = 1024;
// The ports used when the URL names none; a port that differs from these is also written into the
// Host line.
constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr int kHex = 16;
constexpr int kStatusDigits = 3;
constexpr int kHttpNoContent = 204;
constexpr int kHttpNotModified = 304;

// Only these statuses are followed, and only when a Location field is present (see StartBody); 300
// and 304 are treated as ordinary statuses.
bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
// Integer division puts every status from 100 to 199 here, e.g. 101 / 100 == 1.
bool IsInformational(int status) { return status / 100 == 1; }

// The first field whose name matches without regard to case wins, so a duplicate later field is
// ignored; an absent field gives an empty array.
QByteArray Field(const TTileGet::THeaders& fields, const char* name) {
  for (const auto& [key, value] : fields)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

// Socket errors without their own case here all become UnknownNetworkError.
QNetworkReply::NetworkError FromSocket(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError: return QNetworkReply::SslHandshakeFailedError;
    default: return QNetworkReply::UnknownNetworkError;
  }
}

}  // namespace

// The deadline starts once here and never again, so it spans every redirect, while the silence
// timer is restarted by each Connect and Read. Connect is deferred to the event loop so that the
// caller can set OnFinished before any outcome, including an immediate failure, calls it.
TTileGet::TTileGet(const QUrl& url, THeaders headers, const TTileGetLimits& limits)
    : m_url(url), m_headers(std::move(headers)), m_limits(limits) {
  m_silence.setSingleShot(true);
  m_deadline.setSingleShot(true);
  connect(&m_silence, &QTimer::timeout, this, [this] { Fail(QNetworkReply::TimeoutError, "no answer"); });
  connect(&m_deadline, &QTimer::timeout, this, [this] {
    // Set before Fail so the reply tells this whole-request limit apart from a silence, which also
    // ends as a timeout-like failure.
    m_reply.TooLong = true;
    Fail(QNetworkReply::OperationCanceledError, "the request took too long");
  });
  m_deadline.start(m_limits.RequestLimitMs);
  QTimer::singleShot(0, this, [this] { Connect(); });
}

TTileGet::~TTileGet() { CloseSocket(); }

// OnFinished is cleared first, so the Finish below has no callback to call.
void TTileGet::Abort() {
  OnFinished = nullptr;
  Finish();
}

// After this m_socket is empty; disconnecting first keeps a late readyRead or errorOccurred from
// reaching Read or SocketError.
void TTileGet::CloseSocket() {
  if (!m_socket) return;
  // The socket may be inside one of its own signals: the event loop deletes it.
  QTcpSocket* old = m_socket.release();
  old->disconnect(this);
  old->abort();
  old->deleteLater();
}

// Also runs again for each redirect; returns at once when the request ended before the deferred
// first call. The head parse state is reset per connection, but m_headBytes is not, so
// MaxHeadBytes covers the heads of the whole redirect chain.
void TTileGet::Connect() {
  if (m_stage == TStage::Done) return;
  CloseSocket();
  m_stage = TStage::Head;
  m_head.clear();
  m_left = -1;
  const bool secure = m_url.scheme() == QStringLiteral("https");
  if (!secure && m_url.scheme() != QStringLiteral("http"))
    return Fail(QNetworkReply::ProtocolUnknownError, QStringLiteral("not an http or https address"));
  m_socket = secure ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
  QTcpSocket* socket = m_socket.get();
  socket->setReadBufferSize(kReadBufferBytes);
  const QString host = m_url.host();
  const int port = m_url.port(secure ? kHttpsPort : kHttpPort);
  QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  if (target.isEmpty()) target = "/";
  // An IPv6 literal host such as "::1" contains ':' and is written as "[::1]" in the Host line.
  const QByteArray hostName = m_url.host(QUrl::FullyEncoded).toLatin1();
  QByteArray request =
      "GET " + target + " HTTP/1.1\r\nHost: " + (hostName.contains(':') ? '[' + hostName + ']' : hostName);
  if (port != (secure ? kHttpsPort : kHttpPort)) request += ':' + QByteArray::number(port);
  request += "\r\n";
  for (const auto& [name, value] : m_headers) request += name + ": " + value + "\r\n";
  // With a closed connection, a body that has no Content-Length ends when the server closes, which
  // SocketError treats as success.
  request += "Connection: close\r\n\r\n";
  // The request is only written once the TCP connection is up, or for HTTPS once the TLS handshake
  // has finished.
  const auto send = [socket, request] { socket->write(request); };
  connect(socket, &QTcpSocket::readyRead, this, &TTileGet::Read);
  connect(socket, &QTcpSocket::errorOccurred, this, &TTileGet::SocketError);
  // The silence limit already runs during the connect and the handshake, not only while data
  // flows.
  m_silence.start(m_limits.TimeoutMs);
  if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
    connect(tls, &QSslSocket::encrypted, this, send);
    tls->connectToHostEncrypted(host, static_cast<quint16>(port));
  } else {
    connect(socket, &QTcpSocket::connected, this, send);
    socket->connectToHost(host, static_cast<quint16>(port));
  }
}

// Each Take step consumes part of `bytes` and leaves the rest, e.g. body bytes that came in the
// same read as the head, for the next turn of the loop in the new stage.
void TTileGet::Read() {
  if (!m_socket) return;
  m_silence.start(m_limits.TimeoutMs);
  // The reply buffer is bounded by kReadBufferBytes, so a flood arrives in pieces of at most 64
  // KiB, each checked against the limits.
  QByteArray bytes = m_socket->readAll();  // at most the read buffer
  while (!bytes.isEmpty()) {
    bool going = false;
    switch (m_stage) {
      case TStage::Head: going = TakeHead(bytes); break;
      case TStage::Body: going = TakeBody(bytes); break;
      case TStage::Done: return;
      // The chunked stages: ChunkSize, ChunkData, ChunkEnd and Trailer.
      default: going = TakeChunks(bytes); break;
    }
    if (!going) return;
  }
}

bool TTileGet::TakeHead(QByteArray& bytes) {
  // Searching from two bytes back finds a terminator split across reads, e.g. a head ending
  // "\r\n\r" followed by a read starting "\n".
  const qsizetype from = std::max<qsizetype>(0, m_head.size() - 2);
  m_head += bytes;
  bytes.clear();
  const qsizetype crlf = m_head.indexOf("\n\r\n", from);
  const qsizetype lf = m_head.indexOf("\n\n", from);
  // The end is just past whichever terminator comes first, so bare LF heads work too; for
  // "HTTP/1.1 200 OK\r\n\r\nBODY" "\n\r\n" is at 16 and the body starts at 19.
  const qsizetype end = lf >= 0 && (crlf < 0 || lf < crlf) ? lf + 2 : crlf >= 0 ? crlf + 3 : -1;
  // Checked before the end is known, so a head that never ends is cut off once the buffered bytes
  // plus the earlier heads exceed MaxHeadBytes.
  if (m_headBytes + (end < 0 ? m_head.size() : end) > m_limits.MaxHeadBytes) {
    m_reply.HeadTooBig = true;
    Fail(QNetworkReply::OperationCanceledError, QStringLiteral("the headers are too long"));
    return false;
  }
  if (end < 0) return true;  // more to come
  m_headBytes += end;
  bytes = m_head.mid(end);
  QList<QByteArray> lines = m_head.left(end).split('\n');
  m_head.clear();
  for (QByteArray& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  const QList<QByteArray> status = lines.value(0).split(' ');
  bool ok = false;
  const int code = status.value(1).toInt(&ok);
  // The second space-separated word must be exactly three characters that parse as an integer.
  if (!lines.value(0).startsWith("HTTP/1.") || !ok || status.value(1).size() != kStatusDigits) {
    Fail(QNetworkReply::ProtocolFailure, QStringLiteral("the server's answer is not HTTP"));
    return false;
  }
  // The 1xx head is dropped and the loop in Read parses the next head from the leftover bytes; its
  // size still counts toward MaxHeadBytes.
  if (IsInformational(code)) return true;  // "100 Continue": the real head follows
  m_reply.Status = code;
  m_fields.clear();
  // Lines without a colon, or with one at the start, are skipped; names and values are trimmed,
  // and folded continuation lines are not joined.
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (const qsizetype colon = lines[i].indexOf(':'); colon > 0)
      m_fields.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
  return StartBody();
}

bool TTileGet::StartBody() {
  m_reply.CacheControl = Field(m_fields, "Cache-Control");
  m_reply.Expires = Field(m_fields, "Expires");
  m_reply.Date = Field(m_fields, "Date");
  m_reply.ETag = Field(m_fields, "ETag");
  m_reply.LastModified = Field(m_fields, "Last-Modified");
  const QByteArray location = Field(m_fields, "Location");
  // A redirect status without a Location field falls through and is judged as an ordinary status.
  if (IsRedirect(m_reply.Status) && !location.isEmpty()) {
    const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
    // Counted before the check, so with MaxRedirects 2 two redirects are followed and the third
    // fails.
    if (++m_redirects > m_limits.MaxRedirects)
      Fail(QNetworkReply::TooManyRedirectsError, QStringLiteral("too many redirects"));
    else if (m_url.scheme() == QStringLiteral("https") && next.scheme() != QStringLiteral("https"))
      Fail(QNetworkReply::InsecureRedirectError, QStringLiteral("a redirect from https to http"));
    else {
      m_url = next;
      // Connect swaps in a new socket; returning false stops Read from feeding the old socket's
      // remaining bytes into the new request.
      Connect();
    }
    return false;
  }
  if (m_reply.Status == kHttpNoContent || m_reply.Status == kHttpNotModified) {
    Finish();
    return false;
  }
  // Chunked transfer coding takes precedence over any Content-Length.
  if (Field(m_fields, "Transfer-Encoding").toLower().contains("chunked")) {
    m_stage = TStage::ChunkSize;
    return true;
  }
  m_stage = TStage::Body;
  // Without Content-Length m_left stays -1 and the body lasts until the server closes the
  // connection.
  if (const QByteArray length = Field(m_fields, "Content-Length"); !length.isEmpty()) {
    bool ok = false;
    m_left = length.toLongLong(&ok);
    if (!ok || m_left < 0) {
      Fail(QNetworkReply::ProtocolFailure, QStringLiteral("a Content-Length that is not a number"));
      return false;
    }
    // An announced size over the limit is refused before any body byte is read.
    if (m_left > m_limits.MaxBodyBytes) {
      m_reply.TooBig = true;
      Fail(QNetworkReply::OperationCanceledError, QStringLiteral("the tile is too big"));
      return false;
    }
    if (m_left == 0) {
      Finish();
      return false;
    }
  }
  return true;
}

// Shared by plain bodies and chunk data: with m_left -1 all bytes are taken, otherwise at most
// m_left; the limit applies to the sum of all chunks in m_body.
bool TTileGet::TakeBody(QByteArray& bytes) {
  const qsizetype take = m_left < 0 ? bytes.size() : static_cast<qsizetype>(std::min<qint64>(m_left, bytes.size()));
  if (m_body.size() + take > m_limits.MaxBodyBytes) {
    m_reply.TooBig = true;
    Fail(QNetworkReply::OperationCanceledError, QStringLiteral("the tile is too big"));
    return false;
  }
  m_body += bytes.left(take);
  bytes.remove(0, take);
  // For a chunk the CRLF that follows the data must still be read (ChunkEnd); a plain body with a
  // known length is complete here.
  if (m_left >= 0 && (m_left -= take) == 0) {
    if (m_stage == TStage::ChunkData) {
      m_stage = TStage::ChunkEnd;
      return true;
    }
    Finish();
    return false;
  }
  return true;
}

bool TTileGet::TakeChunks(QByteArray& bytes) {
  if (m_stage == TStage::ChunkData) return TakeBody(bytes);
  // Bytes are gathered in m_head up to and including the first LF, so a line split across reads is
  // joined.
  const qsizetype lf = bytes.indexOf('\n');
  m_head += bytes.left(lf < 0 ? bytes.size() : lf + 1);
  bytes.remove(0, lf < 0 ? bytes.size() : lf + 1);
  // Chunk-size lines are not counted in m_headBytes, only trailers are, and HeadTooBig is set only
  // for an oversized trailer.
  if (m_head.size() > kMaxChunkLine || m_headBytes + m_head.size() > m_limits.MaxHeadBytes) {
    m_reply.HeadTooBig = m_stage == TStage::Trailer;
    Fail(QNetworkReply::ProtocolFailure, QStringLiteral("a chunk line or trailer too long"));
    return false;
  }
  if (lf < 0) return true;
  // Trimming also removes the CR of a CRLF line ending.
  const QByteArray line = m_head.trimmed();
  m_head.clear();
  bool ok = true;
  switch (m_stage) {
    case TStage::ChunkSize: {
      const qsizetype extensions = line.indexOf(';');
      // Extensions after ';' are ignored and the size is hex, e.g. "1a;x=y" gives 26.
      const qint64 size = (extensions < 0 ? line : line.left(extensions)).trimmed().toLongLong(&ok, kHex);
      if (!ok || size < 0) break;
      // A zero-size chunk ends the data; the trailer section, ended by an empty line, comes next.
      if (size == 0) {
        m_stage = TStage::Trailer;
      } else {
        m_left = size;
        m_stage = TStage::ChunkData;
      }
      return true;
    }
    case TStage::ChunkEnd:
      m_stage = TStage::ChunkSize;
      // The line after chunk data must be empty; anything else is a damaged body.
      ok = line.isEmpty();
      if (ok) return true;
      break;
    default:  // a trailer line; an empty one ends the answer
      // Trailer lines count toward MaxHeadBytes by their trimmed length.
      m_headBytes += line.size();
      if (!line.isEmpty()) return true;
      Finish();
      return false;
  }
  Fail(QNetworkReply::ProtocolFailure, QStringLiteral("a damaged chunked body"));
  return false;
}

// A close by the server is not always a failure: first the bytes before it are read, which may
// complete the answer.
void TTileGet::SocketError() {
  if (!m_socket) return;
  const QTcpSocket* socket = m_socket.get();
  const QAbstractSocket::SocketError error = socket->error();
  const QString why = socket->errorString();
  if (error == QAbstractSocket::RemoteHostClosedError) {
    Read();                                                           // what came before the end still counts
    // Read may have ended the request or followed a redirect, in which case m_socket is now
    // another socket or empty.
    if (m_stage == TStage::Done || m_socket.get() != socket) return;  // ended, or redirected
    // Only a body with no announced length may end with the connection; a close inside the head, a
    // chunked body or a short Content-Length body is reported as the socket's error.
    if (m_stage == TStage::Body && m_left < 0) return Finish();       // a body that ends with the connection
  }
  Fail(FromSocket(error), why);
}

void TTileGet::Fail(QNetworkReply::NetworkError error, const QString& text) {
  // Only the first failure is recorded; later ones are ignored once the request is Done.
  if (m_stage == TStage::Done) return;
  m_reply.Error = error;
  m_reply.ErrorText = text;
  Finish();
}

void TTileGet::Finish() {
  // A repeated call after the socket is gone does nothing.
  if (m_stage == TStage::Done && !m_socket) return;
  m_stage = TStage::Done;
  m_silence.stop();
  m_deadline.stop();
  m_reply.BodyBytes = m_body.size();
  CloseSocket();
  // The callback is taken out of OnFinished before it runs, so it is called at most once even if
  // Finish runs again from within it.
  if (auto finished = std::move(OnFinished)) finished();
}

}  // namespace standin
