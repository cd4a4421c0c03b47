// SPDX-License-Identifier: GPL-3.0-or-later
// Online tiles against a tile server on loopback that answers, or fails, as each test needs.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "standin/map/TilePlacement.h"
#include "standin/mapwindow/MapWindow.h"
#include "standin/tiles/TileFetcher.h"

namespace standin {
namespace {

constexpr int kWaitMs = 10000;  // an upper bound for event-loop waits, never reached when things work
// A fixed start for the rig's hand-moved clock, so every expiry in these tests is an exact sum of
// it and whole seconds.
constexpr qint64 kStartMs = 1'800'000'000'000;
constexpr qint64 kSecondMs = 1000;
// The single tile of zoom 0, the only one kWorld covers.
constexpr TTileKey kTile{0, 0, 0};
constexpr TTileRange kWorld{0, 0, 0, 0, 0};  // zoom 0: one tile, no neighbours

// Builds a real PNG, kTileSize square, in one colour, so a drawn tile can be told from the basemap
// by the colour of one pixel.
QByteArray Png() {
  QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Content-Length is computed from the body, so this framing is always right; cases that need
// broken framing write raw bytes instead. For example, Response("404 Not Found", {}, "no")
// declares Content-Length: 2, and each header passed in must end in CRLF.
QByteArray Response(const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
         body;
}

// Answers each request head with what `answer` gives for it and closes (nothing: stays silent).
class TTileServer {
 public:
  using TAnswer = std::function<QByteArray(const QByteArray& head)>;
  explicit TTileServer(TAnswer answer) : m_answer(std::move(answer)) {
    // Port 0 lets the system pick a free port; Template reads it back.
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        ++connections;
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
          // Bytes are gathered per socket because a head may arrive in pieces. Each complete head
          // is recorded without its four-byte blank-line separator and then cut off, so the rest
          // of the buffer is searched again.
          m_pending[s] += s->readAll();
          for (qsizetype end; (end = m_pending[s].indexOf("\r\n\r\n")) >= 0;) {
            heads.push_back(m_pending[s].left(end));
            m_pending[s].remove(0, end + 4);
            // An empty answer leaves the socket open and silent; the tests use this for a server
            // that never answers.
            if (const QByteArray reply = m_answer(heads.back()); !reply.isEmpty()) {
              s->write(reply);
              s->disconnectFromHost();  // as the request asks: "Connection: close"
            }
          }
        });
      }
    });
  }
  // Used after Template has been read, so later connections to that port are refused.
  void Close() { m_server.close(); }
  std::string Template() const {
    // The fetcher fills in the placeholders, so tile 0/0/0 arrives as "GET /0/0/0.png".
    return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/{z}/{x}/{y}.png";
  }

  // Request heads in arrival order; the tests count them to know how many requests reached the
  // server.
  std::vector<QByteArray> heads;
  // Accepted connections, checked against the limit on parallel requests.
  int connections = 0;

 private:
  TAnswer m_answer;
  QTcpServer m_server;
  std::map<QTcpSocket*, QByteArray> m_pending;
};

// A fetcher on a clock and retry timer the test moves by hand.
struct TRig {
  // The clock reads `now` and the retry scheduler only records the pause and the callback, so a
  // retry runs only when a test calls RunRetry. TimeoutMs of 300 keeps the silent-server cases
  // short.
  explicit TRig(const std::string& tileTemplate, const QString& folder) : fetcher(tileTemplate, {}, folder) {
    fetcher.SetClock([this] { return now; });
    fetcher.SetRetryScheduler([this](int ms, std::function<void()> retry) {
      delays.push_back(ms);
      retries.push_back(std::move(retry));
    });
    fetcher.SetOptions({.TimeoutMs = 300});
    fetcher.SetEnabled(true);
  }
  // Moves the clock past the last back-off and lets the retry run.
  void RunRetry() {
    // Needs at least one recorded retry and always runs the latest one.
    now += delays.back();
    auto retry = retries.back();
    retry();
  }
  bool WaitForState(const QString& part) {
    // Polls StateText for a substring for up to kWaitMs while the event loop runs, so network
    // replies keep arriving.
    return QTest::qWaitFor([&] { return fetcher.StateText().contains(part); }, kWaitMs);
  }

  qint64 now = kStartMs;
  std::vector<int> delays;
  // retries[i] is the callback whose pause is delays[i].
  std::vector<std::function<void()>> retries;
  TTileFetcher fetcher;
};

// The first reply carries max-age 3600 and an ETag. A second fetcher on the same folder must serve
// from disk until that time is up, then ask with If-None-Match.
TEST(TileFetcher, KeepsTilesOnDiskAsLongAsTheServerSaysThenAsksAgainWithTheETag) {
  const QByteArray png = Png();
  TTileServer server([&png](const QByteArray& head) {
    if (head.contains("If-None-Match: \"v1\""))
      return Response("304 Not Modified", "Cache-Control: max-age=3600\r\n", {});
    return Response("200 OK", "Cache-Control: max-age=3600\r\nETag: \"v1\"\r\n", png);
  });
  QTemporaryDir dir;
  {
    TRig first(server.Template(), dir.path());
    first.fetcher.RequestView(kWorld);
    ASSERT_TRUE(first.WaitForState("tiles: ok")) << first.fetcher.StateText().toStdString();
    ASSERT_NE(first.fetcher.Tile(kTile), nullptr);
  }
  ASSERT_EQ(server.heads.size(), 1u);
  // The User-Agent must be a name, a slash, a three-part version and a space.
  EXPECT_TRUE(QString::fromLatin1(server.heads[0])
                  .contains(QRegularExpression(QStringLiteral("\r\nUser-Agent: Tarvik/\\d+\\.\\d+\\.\\d+ "))))
      << server.heads[0].toStdString();

  // A second run finds the tile on disk and does not ask the server.
  TRig second(server.Template(), dir.path());
  // A tile loaded from disk is announced through TileArrived just like a downloaded one.
  QSignalSpy arrived(&second.fetcher, &TTileFetcher::TileArrived);
  second.fetcher.RequestView(kWorld);
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.fetcher.Tile(kTile) != nullptr; }, kWaitMs));
  EXPECT_EQ(arrived.count(), 1);
  // The pause gives a stray request time to reach the server before the count is checked.
  QTest::qWait(50);
  EXPECT_EQ(server.heads.size(), 1u);

  // Past max-age the server is asked again, conditionally; its 304 keeps the tile another hour.
  second.now += 3601 * kSecondMs;
  second.fetcher.RequestView(kWorld);
  // Past expiry the second request must come by itself from RequestView.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.heads.size() == 2u; }, kWaitMs));
  ASSERT_TRUE(second.WaitForState("tiles: ok"));
  EXPECT_TRUE(server.heads[1].contains("If-None-Match: \"v1\""));
  EXPECT_NE(second.fetcher.Tile(kTile), nullptr);
  // The 304 at kStartMs + 3601 s with max-age 3600 moves the expiry to kStartMs + 7201 s. 3000 s
  // later is kStartMs + 6601 s, still before it, so no third request may come.
  second.now += 3000 * kSecondMs;
  second.fetcher.RequestView(kWorld);
  QTest::qWait(50);
  EXPECT_EQ(server.heads.size(), 2u);
}

// Every pre-made file is 1000 bytes, and the budget is DiskBytes = 1010 + png.size(). Two old
// .tile files (2000 bytes) are over it and must shrink to one. After the download, the new tile's
// file and 2.tile together must be over it as well.
TEST(TileFetcher, TheDiskCacheIsCutToItsSizeOldestFirstAtStartAndAsTilesComeIn) {
  const QByteArray png = Png();
  TTileServer server([&png](const QByteArray&) { return Response("200 OK", "Cache-Control: max-age=3600\r\n", png); });
  QTemporaryDir dir;
  // Files written some seconds ago, the oldest by another server; only the
  // .tile ones are the cache's to remove.
  for (const auto& [name, secondsAgo] : {std::pair{"old/5/1/1.tile", 7200},
                                         {"new/5/1/2.tile", 60},
                                         {"notes.txt", 9000},
                                         {"new/5/1/3.tile.a1B2c3", 9000}}) {
    QDir().mkpath(dir.filePath(QFileInfo(name).path()));
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 't'));
    file.flush();  // else closing writes the bytes, and the time, after the time is set
    file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
  }
  // Lists the files of both tile folders, sorted by name as QDir sorts by default, so the expected
  // strings are stable.
  const auto left = [&dir] {
    return (QDir(dir.filePath("old/5/1")).entryList(QDir::Files) + QDir(dir.filePath("new/5/1")).entryList(QDir::Files))
        .join(' ');
  };
  // The fetcher's own folder is dir/new while DiskFolder names the parent, so the trim reaches the
  // other server's old/ folder too.
  TTileFetcher fetcher(server.Template(), {}, dir.filePath("new"));
  fetcher.SetOptions({.DiskBytes = 1010 + png.size(), .DiskFolder = dir.path()});
  fetcher.SetEnabled(true);
  // The test waits for the global thread pool to drain before listing, as the start-up trim is
  // expected to run there.
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kWaitMs));
  // The oldest tile, old/5/1/1.tile, is gone. The .a1B2c3 file and notes.txt stay although they
  // are older still.
  EXPECT_EQ(left(), "2.tile 3.tile.a1B2c3");

  // The new tile is more than an eighth of the size: the older one goes to make room.
  fetcher.RequestView(kWorld);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fetcher.Tile(kTile) != nullptr; }, kWaitMs));
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kWaitMs));
  EXPECT_EQ(left(), "3.tile.a1B2c3");
  // The tile is stored as z/x/y.tile under the fetcher's own folder.
  EXPECT_TRUE(QFile::exists(dir.filePath("new/0/0/0.tile")));
  EXPECT_TRUE(QFile::exists(dir.filePath("notes.txt")));
}

TEST(TileFetcher, EachServerFaultGivesAStateNoTileAndADoublingPause) {
  const QByteArray png = Png();
  // Declares 100 MiB but sends 1 MiB, so the 1024 KiB limit must trip on the declared length or on
  // the bytes read.
  const QByteArray bigHead = "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n";
  // No length and a close-delimited body of 2 MiB, so only counting the bytes as they stream in
  // can trip the limit.
  const QByteArray endless = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(2 << 20, 'x');
  struct TCase {
    const char* name;
    TTileServer::TAnswer answer;
    const char* state;
    bool retried;  // asked again after the pause (a missing tile waits much longer)
    // False closes the server before the fetch, giving a refused connection.
    bool listening = true;
  };
  const std::vector<TCase> cases = {
      {"404", [](auto&) { return Response("404 Not Found", {}, "no"); }, "no tile 0/0/0 on the server (HTTP 404)",
       false},
      {"500", [](auto&) { return Response("500 Oops", {}, "x"); }, "server error (HTTP 500), retrying in 1 s", true},
      {"garbage", [](auto&) { return Response("200 OK", {}, "<html>hello</html>"); }, "not an image", true},
      {"truncated PNG", [&](auto&) { return Response("200 OK", {}, png.left(png.size() / 2)); }, "damaged image", true},
      {"huge declared", [&](auto&) { return bigHead + QByteArray(1 << 20, 'x'); }, "more than 1024 KiB", true},
      {"huge streamed", [&](auto&) { return endless; }, "more than 1024 KiB", true},
      {"redirect loop", [](auto&) { return Response("302 Found", "Location: /0/0/0.png\r\n", {}); },
       "redirects in a loop", true},
      {"silent", [](auto&) { return QByteArray(); }, "server too slow", true},
      {"refused", [](auto&) { return QByteArray(); }, "server unreachable", true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTileServer server(c.answer);
    const std::string tileTemplate = server.Template();
    if (!c.listening) server.Close();  // nobody at that port any more
    QTemporaryDir dir;
    TRig rig(tileTemplate, dir.path());
    rig.fetcher.RequestView(kWorld);
    ASSERT_TRUE(rig.WaitForState(QString::fromLatin1(c.state))) << rig.fetcher.StateText().toStdString();
    EXPECT_EQ(rig.fetcher.Tile(kTile), nullptr);
    // Every fault, the 404 included, records exactly one first pause of 1000 ms.
    ASSERT_EQ(rig.delays, std::vector<int>{1000});
    const std::size_t asked = server.heads.size();
    rig.fetcher.RequestView(kWorld);  // a repaint during the pause asks nothing
    QTest::qWait(20);
    EXPECT_EQ(server.heads.size(), asked);
    // Moves the clock by 1000 ms and runs the retry. A retried tile fails again and records a
    // doubled 2000 ms pause. The 404 tile is not asked again in that time.
    rig.RunRetry();
    if (c.retried) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return rig.delays.size() == 2u; }, kWaitMs));
      EXPECT_EQ(rig.delays[1], 2000);
    } else {
      QTest::qWait(20);
      EXPECT_EQ(server.heads.size(), asked);
    }
  }
}

// Answers each request with `first`, then `more` every `everyMs` as long as the client stays.
class TTrickleServer {
 public:
  // Captures its arguments by copy. Each connection gets a QTimer parented to its socket, so the
  // timer goes away with the socket.
  TTrickleServer(QByteArray first, QByteArray more, int everyMs) {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&m_server, &QTcpServer::newConnection, [=, this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        ++open;
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, [=] {
          // Adds a chunk only while at most one is still queued, so a client that stops reading
          // cannot make the server buffer without bound.
          if (s->bytesToWrite() < more.size() + 1) s->write(more);
        });
        QObject::connect(s, &QTcpSocket::readyRead, [=] {
          // The first bytes from the client send `first` and start the trickle once; later
          // readyRead signals change nothing.
          if (!timer->isActive()) s->write(first), timer->start(everyMs);
        });
        // `open` drops back to zero only when the client has closed every connection.
        QObject::connect(s, &QTcpSocket::disconnected, [this, timer] { timer->stop(), --open; });
      }
    });
  }
  std::string Template() const {
    return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/{z}/{x}/{y}.png";
  }
  int open = 0;  // connections the client has not closed

 private:
  QTcpServer m_server;
};

TEST(TileFetcher, HeadersThatNeverEndOrATrickleAreCutOffInTime) {
  QByteArray bigHead = "HTTP/1.1 200 OK\r\n";
  // Seventy header lines of about 1014 bytes each come to roughly 71,000 bytes. That is over 64
  // KiB although they arrive at once and end properly.
  for (int i = 0; i < 70; ++i) bigHead += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(1000, 'a') + "\r\n";
  struct TCase {
    const char* name;
    QByteArray first, more;
    int everyMs;
    TTileFetchOptions options;
    const char* state;
  };
  // Each byte every 50 ms is well inside the 300 ms TimeoutMs, so in the last two cases only
  // RequestLimitMs can end the request. The first case never sends a line end.
  const std::vector<TCase> cases = {
      {"headers that never end",
       "HTTP/1.1 200 OK\r\nX-Filler: ",
       QByteArray(1 << 16, 'a'),
       1,
       {.TimeoutMs = 300},
       "more than 64 KiB of headers for tile 0/0/0"},
      {"headers too long",
       bigHead + "Content-Length: 0\r\n\r\n",
       {},
       1000,
       {.TimeoutMs = 300},
       "more than 64 KiB of headers for tile 0/0/0"},
      {"headers a byte at a time",
       "HTTP/1.1 200 OK\r\n",
       "x",
       50,
       {.TimeoutMs = 300, .RequestLimitMs = 500},
       "server too slow (tile 0/0/0 not whole after 1 s)"},
      {"the body a byte at a time",
       "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n",
       "x",
       50,
       {.TimeoutMs = 300, .RequestLimitMs = 500},
       "server too slow (tile 0/0/0 not whole after 1 s)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTrickleServer server(c.first, c.more, c.everyMs);
    QTemporaryDir dir;
    TRig rig(server.Template(), dir.path());
    rig.fetcher.SetOptions(c.options);
    rig.fetcher.RequestView(kWorld);
    ASSERT_TRUE(rig.WaitForState(QString::fromLatin1(c.state))) << rig.fetcher.StateText().toStdString();
    // A cut-off request counts as a fault and takes the usual 1000 ms first pause.
    EXPECT_EQ(rig.delays, std::vector<int>{1000});
    // The request was given up: its connection is closed and nothing more of it is held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.open == 0; }, kWaitMs)) << server.open;
  }
}

TEST(TileGet, BodiesOfEveryFramingRedirectsAndDamagedAnswers) {
  using E = QNetworkReply::NetworkError;
  struct TCase {
    const char* name;
    QByteArray answer;  // to GET /a; GET /b is always answered "moved"
    int status;
    E error;
    QByteArray body;
  };
  const QByteArray moved = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nmoved";
  // The cases cover a chunked body with an extension and a trailer, a close-delimited HTTP/1.0
  // body, a 100 interim reply followed by bare LF lines, and a relative Location resolved against
  // /a to /b. They also cover a non-HTTP greeting with status 0, a chunk size that is not hex, and
  // a body cut short at 4 of 9 bytes that keeps the partial body.
  const std::vector<TCase> cases = {
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5;x=1\r\npedia\r\n0\r\nT: 1\r\n\r\n", 200,
       E::NoError, "Wikipedia"},
      {"until closed", "HTTP/1.0 200 OK\r\n\r\nto the end", 200, E::NoError, "to the end"},
      {"continue, then LF only", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\nContent-Length: 2\n\nok", 200,
       E::NoError, "ok"},
      {"relative redirect", "HTTP/1.1 302 Found\r\nLocation: b\r\nContent-Length: 0\r\n\r\n", 200, E::NoError, "moved"},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", 0, E::ProtocolFailure, ""},
      {"damaged chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 200, E::ProtocolFailure, ""},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf", 200, E::RemoteHostClosedError, "half"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTileServer server([&](const QByteArray& head) { return head.startsWith("GET /b ") ? moved : c.answer; });
    const std::string url = server.Template();
    TTileGet get(
        QUrl(QString::fromStdString(url.substr(0, url.find("{z}")) + "a")), {},
        {.TimeoutMs = 2000, .RequestLimitMs = 5000, .MaxHeadBytes = 1024, .MaxBodyBytes = 1024, .MaxRedirects = 1});
    bool finished = false;
    // The test relies on the finish coming later from the event loop inside qWaitFor, so a handler
    // set after construction still sees it.
    get.OnFinished = [&] { finished = true; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kWaitMs));
    EXPECT_EQ(get.Reply().Status, c.status);
    EXPECT_EQ(get.Reply().Error, c.error) << get.Reply().ErrorText.toStdString();
    EXPECT_EQ(get.Body(), c.body);
  }
}

TEST(TileFetcher, ACacheThatCannotBeWrittenStopsTheFetching) {
  const QByteArray png = Png();
  struct TCase {
    const char* name;
    bool folderUnderAFile;
    int writesBeforeFull;  // -1: the disk never fills
    // Requests the server is expected to have seen when the failure state shows.
    std::size_t requests;
  };
  const std::vector<TCase> cases = {
      {"folder cannot be made", true, -1, 0},
      {"disk full", false, 0, 0},
      {"disk fills after the check", false, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTileServer server([&png](auto&) { return Response("200 OK", {}, png); });
    QTemporaryDir dir;
    // A plain file named "file" makes "file/tiles" impossible to create as a folder.
    QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
    TRig rig(server.Template(), c.folderUnderAFile ? dir.filePath("file/tiles") : dir.path());
    int writes = 0;
    // The first writesBeforeFull writes go through WriteFileAtomically and every later one returns
    // an error text. With 0 the very first write fails before any request is made. With 1 that
    // first write succeeds, and the tile's store fails after its single request.
    if (c.writesBeforeFull >= 0)
      rig.fetcher.SetDiskWriter([&](const QString& path, const QByteArray& bytes) {
        return writes++ < c.writesBeforeFull ? WriteFileAtomically(path, bytes) : "No space left on device";
      });
    rig.fetcher.RequestView(kWorld);
    ASSERT_TRUE(rig.WaitForState("cannot keep tiles in")) << rig.fetcher.StateText().toStdString();
    // A cache that cannot be written ends with the same 1 s retry pause as a server fault.
    EXPECT_TRUE(rig.fetcher.StateText().endsWith("retrying in 1 s"));
    EXPECT_EQ(rig.fetcher.Tile(kTile), nullptr);
    EXPECT_EQ(server.heads.size(), c.requests);
  }
}

TEST(TileFetcher, ATileThatCannotBeKeptWaitsItsOwnDoublingPauseWhileOthersCome) {
  const QByteArray png = Png();
  TTileServer server([&png](auto&) { return Response("200 OK", {}, png); });
  const auto asked = [&server] {
    return std::ranges::count_if(server.heads, [](auto& h) { return h.startsWith("GET /3/3/3."); });
  };
  QTemporaryDir dir;
  // Only 3/3/3 fails to store while its neighbours store fine, so its pause must not hold the
  // others back.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("3/3/3.tile")));  // a folder where that tile would go
  TRig rig(server.Template(), dir.path());
  QSignalSpy arrived(&rig.fetcher, &TTileFetcher::TileArrived);
  // Rounds: the second; how far east the view moved (new tiles come, 3/3/3 stays); all told, the tiles that came
  // and the times 3/3/3 was asked for: at 0 s, at 1 s when its first pause ends, not at 2 s, at 3 s after its second.
  const int rounds[][4] = {{0, 0, 15, 1}, {1, 1, 19, 2}, {2, 2, 23, 2}, {3, 2, 23, 3}};
  for (const auto& r : rounds) {
    // No retry callback is run here; moving the clock and asking for the view again is what lets a
    // pause run out. The second pause starts at 1 s and lasts 2 s, so at 2 s 3/3/3 is not asked
    // and at 3 s it is.
    rig.now = kStartMs + r[0] * kSecondMs;
    rig.fetcher.RequestView({3, 2 + r[1], 2, 3 + r[1], 3});
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.count() >= r[2] && asked() >= r[3]; }, kWaitMs))
        << r[0] << " s: " << arrived.count() << " tiles came, 3/3/3 asked for " << asked() << " times";
    // The extra wait would catch a request that should not have been made.
    QTest::qWait(20);
    EXPECT_EQ(asked(), r[3]) << r[0] << " s";
  }
}

TEST(TileFetcher, NeverMoreThanTwoRequestsAtOnce) {
  // A silent server keeps every started request open, so the count cannot drop as replies finish.
  TTileServer server([](auto&) { return QByteArray(); });
  QTemporaryDir dir;
  TRig rig(server.Template(), dir.path());
  rig.fetcher.RequestView({2, 1, 1, 2, 2});
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.heads.size() == 2u; }, kWaitMs));
  // With both requests hanging, another 100 ms must bring neither a third request nor a third
  // connection.
  QTest::qWait(100);
  EXPECT_EQ(server.heads.size(), 2u);
  EXPECT_LE(server.connections, 2);
}

TEST(TileFetcher, TheMapDrawsTheTilesThatCameAndTheBasemapWhereNoneDid) {
  const QByteArray png = Png();  // every tile but 2/1/1 comes at once; that one never does
  TTileServer server([&png](const QByteArray& head) {
    return head.startsWith("GET /2/1/1.png") ? QByteArray() : Response("200 OK", {}, png);
  });
  QTemporaryDir dir;
  TTileFetcher tiles(server.Template(), {}, dir.path());
  tiles.SetEnabled(true);
  TMapWindow window(std::make_shared<TStandInMap>(TMapRect{-10800, 4800, 21600, -9600}, ""));
  window.SetTiles(&tiles);
  const TTilePlacement placement(window.View());  // zoom 2
  // Samples the pixel 3 px right of and below the centre of the tile at column x, row y.
  const auto middle = [&](const QImage& image, int x, int y) {
    const TTileRect at = placement.Place(x, y);
    return image.pixelColor(at.Left + at.Width / 2 + 3, at.Top + at.Height / 2 + 3);
  };
  // Dark text in the map's bottom-right corner, above the status bar.
  const int foot = window.findChild<QStatusBar*>()->sizeHint().height();
  // Looks for any pixel with lightness below 100 in a 40 × 8 px strip just above the status bar.
  const auto attributed = [foot](const QImage& image) {
    for (int x = image.width() - 40; x < image.width(); ++x)
      for (int y = image.height() - foot - 8; y < image.height() - foot; ++y)
        if (image.pixelColor(x, y).lightness() < 100) return true;
    return false;
  };
  window.grab();  // the first frame asks for the view's tiles
  // The test waits for tile 2/2/1, the one the first colour check samples.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tiles.Tile({2, 2, 1}) != nullptr; }, kWaitMs));
  QImage image = window.grab().toImage();
  // The tile that came is drawn in its PNG colour. The place of 2/1/1, which never came, shows
  // something else.
  EXPECT_EQ(middle(image, 2, 1), QColor(Qt::darkCyan));
  EXPECT_NE(middle(image, 1, 1), QColor(Qt::darkCyan));
  EXPECT_TRUE(attributed(image));
  tiles.SetEnabled(false);  // the basemap alone, and no attribution
  image = window.grab().toImage();
  EXPECT_NE(middle(image, 2, 1), QColor(Qt::darkCyan));
  EXPECT_FALSE(attributed(image));
}

}  // namespace
}  // namespace standin
