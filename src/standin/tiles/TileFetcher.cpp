// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/tiles/TileFetcher.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImageReader>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "generated/TarvikVersion.h"
#include "standin/tiles/TileReply.h"

namespace standin {

namespace {

// Reading tiles from disk stops after this long in one turn of the event loop
// and goes on in the next, so that a new view never stalls the window.
constexpr qint64 kDiskBudgetMs = 8;
// Passed to each TTileGet as its limit on redirects followed.
constexpr int kMaxRedirects = 5;
// QImageReader::setAllocationLimit takes mebibytes.
constexpr int kMaxDecodeMiB = 8;  // the image reader refuses to allocate more for one picture
// Remembered tile keys are forgotten beyond this many, so a long session of
// panning never grows them without end.
constexpr std::size_t kMaxRemembered = 4096;

}  // namespace

// The size the image declares is checked before decoding, so a huge picture is refused without
// being allocated; the decoded size is checked again for formats that declare none.
QImage DecodeTile(const QByteArray& body, int maxSide, QString& problem) {
  QBuffer buffer;
  buffer.setData(body);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(kMaxDecodeMiB);
  if (!reader.canRead()) {
    problem = QCoreApplication::translate("standin::TTileFetcher", "the server sent something that is not an image");
    return {};
  }
  const auto tooBig = [maxSide](QSize size) { return size.width() > maxSide || size.height() > maxSide; };
  const QSize declared = reader.size();
  QImage image;
  if (declared.isValid() && tooBig(declared)) {
    problem =
        QCoreApplication::translate("standin::TTileFetcher", "the server sent a picture of %1 x %2 pixels, not a tile")
            .arg(declared.width())
            .arg(declared.height());
    return {};
  }
  if (!reader.read(&image) || image.isNull() || tooBig(image.size())) {
    problem = QCoreApplication::translate("standin::TTileFetcher", "the server sent a damaged image (%1)")
                  .arg(reader.errorString());
    return {};
  }
  // Every tile is converted to premultiplied ARGB32 before it is stored.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The memory cache is sized from the default options until SetOptions replaces it; the default
// scheduler uses this object as the timer's context, so a pending retry never runs after the
// fetcher is gone.
TTileFetcher::TTileFetcher(std::string tileTemplate, const QString& attribution, QString cacheFolder, QObject* parent)
    : QObject(parent),
      m_template(std::move(tileTemplate)),
      m_problem(QString::fromStdString(TileTemplateProblem(m_template))),
      m_attribution(attribution.trimmed().isEmpty() ? QString::fromUtf8(kOsmAttributionUtf8) : attribution.trimmed()),
      m_disk(std::move(cacheFolder)),
      m_memory(m_options.MemoryBytes),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_schedule([this](int ms, std::function<void()> retry) { QTimer::singleShot(ms, this, std::move(retry)); }) {
  // The initial state is emitted here, before any receiver can be connected.
  SetState(tr("tiles: off"));
}

// Requests are aborted before the fetcher's children are deleted.
TTileFetcher::~TTileFetcher() { DropRequests(); }

void TTileFetcher::SetOptions(const TTileFetchOptions& options) {
  m_options = options;
  m_disk.SetTop(options.DiskFolder);
  // A new memory cache drops all tiles held in memory; it is told again how many tiles the current
  // view needs kept.
  m_memory = TTileMemoryCache(options.MemoryBytes);
  m_memory.SetKeepAtLeast(m_wanted.size());
}

void TTileFetcher::SetDiskWriter(TTileDiskCache::TWriter writer) {
  // The cache is rebuilt with the same folder; clearing m_cacheChecked makes the next request
  // probe again through the new writer.
  m_disk = TTileDiskCache(m_disk.Folder(), std::move(writer));
  m_disk.SetTop(m_options.DiskFolder);
  m_cacheChecked = false;
}

QString TTileFetcher::UserAgent() { return QStringLiteral("Tarvik/" TARVIK_VERSION " (APRS map)"); }

void TTileFetcher::SetEnabled(bool on) {
  if (on && !m_problem.isEmpty()) {
    SetState(tr("tiles: off, %1").arg(m_problem));
    return;
  }
  // With a usable template, turning on twice or off twice does nothing.
  if (on == m_enabled) return;
  m_enabled = on;
  if (!on) {
    DropRequests();
    m_memory.Clear();
    m_notOnDisk.clear();
    SetState(tr("tiles: off"));
    return;
  }
  m_cacheChecked = false;
  SetState(tr("tiles: on"));
  // Turning on trims the disk cache and queues a pump, which probes the folder again before its
  // first request.
  TrimDisk();
  QueuePump();
}

void TTileFetcher::TrimDisk() {
  // The exchange lets one trim run at a time: a trim asked for while another runs is dropped, and
  // m_writtenSinceTrim then keeps counting.
  if (m_disk.Folder().isEmpty() || m_trimming->exchange(true)) return;
  m_writtenSinceTrim = 0;
  // Walking thousands of files is no work for the window's thread. The
  // application waits for the pool before it exits.
  const QString folder = m_options.DiskFolder.isEmpty() ? m_disk.Folder() : m_options.DiskFolder;
  // The task captures copies and the shared flag, never `this`, so it may outlive the fetcher.
  QThreadPool::globalInstance()->start([folder, bytes = m_options.DiskBytes, busy = m_trimming] {
    TrimTileFolder(folder, bytes);
    busy->store(false);
  });
}

void TTileFetcher::RequestView(const TTileRange& view) {
  if (!m_enabled) return;
  // The wanted list is rebuilt only for a new view, or when it is empty.
  if (!(view == m_view) || m_wanted.empty()) {
    m_view = view;
    m_wanted = TilesToFetch(view);
    m_memory.SetKeepAtLeast(m_wanted.size());
  }
  QueuePump();
}

const QImage* TTileFetcher::Tile(const TTileKey& key) {
  if (!m_enabled) return nullptr;
  TCachedTile* tile = m_memory.Find(key);
  return tile ? &tile->Image : nullptr;
}

void TTileFetcher::QueuePump() {
  // Many calls in one turn of the event loop lead to a single Pump.
  if (m_pumpQueued) return;
  m_pumpQueued = true;
  QTimer::singleShot(0, this, [this] { Pump(); });
}

// Keys are visited in m_wanted order; each one is skipped when in flight, loaded from memory or
// disk, left alone when still fresh, held back by a pause, or requested.
void TTileFetcher::Pump() {
  m_pumpQueued = false;
  if (!m_enabled) return;
  const qint64 now = m_clock();
  QElapsedTimer spent;
  spent.start();
  qint64 nextWake = 0;
  // A copy: TileArrived's receivers may ask for another view meanwhile.
  const std::vector<TTileKey> wanted = m_wanted;
  for (const TTileKey& key : wanted) {
    if (InFlight(key)) continue;
    TCachedTile* tile = m_memory.Find(key);
    if (!tile && !m_notOnDisk.contains(key)) {
      // Once 8 ms have gone on disk reads, another pump is queued and this one stops, so the
      // remaining tiles load on the next turn.
      if (spent.elapsed() >= kDiskBudgetMs) {
        QueuePump();
        break;
      }
      tile = LoadFromDisk(key);
    }
    // A tile still fresh needs nothing; an expired one goes on to be revalidated with its own
    // validators.
    if (tile && tile->Meta.ExpiresAtMs > now) continue;
    // continue rather than break: later keys still get loaded from memory or disk while every
    // connection is busy.
    if (static_cast<int>(m_inFlight.size()) >= m_options.MaxConnections) continue;
    const auto retry = m_retryAt.find(key);
    // A tile waits for the later of the pause for all requests and its own retry time.
    const qint64 due = std::max(m_backoffUntil, retry == m_retryAt.end() ? 0 : retry->second.AtMs);
    if (due > now) {
      nextWake = nextWake ? std::min(nextWake, due) : due;
      continue;
    }
    // The probe runs only when a request is about to start, so fresh tiles never cost a disk
    // write.
    if (!CacheWritable(now)) {
      nextWake = m_backoffUntil;
      continue;
    }
    Start(key, tile ? &tile->Meta : nullptr);
  }
  if (nextWake) WakeAt(nextWake, now);
}

TCachedTile* TTileFetcher::LoadFromDisk(const TTileKey& key) {
  const auto file = m_disk.Read(key);
  QString problem;
  const QImage image = file ? DecodeTile(file->Body, m_options.MaxTileSide, problem) : QImage();
  if (image.isNull()) {
    if (file) m_disk.Remove(key);  // damaged on disk: fetched again
    // When the set is full it is emptied whole, so tiles forgotten here are looked for on disk
    // once more.
    if (m_notOnDisk.size() >= kMaxRemembered) m_notOnDisk.clear();
    m_notOnDisk.insert(key);
    return nullptr;
  }
  // Loading from disk emits TileArrived too, so the map repaints without any request.
  m_memory.Put(key, {image, file->Meta});
  emit TileArrived(key);
  return m_memory.Find(key);
}

bool TTileFetcher::CacheWritable(qint64 now) {
  if (m_cacheChecked) return true;
  // Tiles are fetched only when they can be kept: without a disk cache every
  // start would fetch them all again.
  const QString problem = m_disk.Probe();
  if (!problem.isEmpty()) {
    Fail({}, TFault::CacheFolder, problem, now);
    return false;
  }
  m_cacheChecked = true;
  return true;
}

bool TTileFetcher::InFlight(const TTileKey& key) const {
  return std::any_of(m_inFlight.begin(), m_inFlight.end(), [&key](const auto& e) { return e.second == key; });
}

void TTileFetcher::Start(const TTileKey& key, const TTileMeta* cached) {
  TTileGet::THeaders headers{{"User-Agent", UserAgent().toUtf8()}};
  // Validators from the held tile make the request conditional, so an unchanged tile comes back as
  // a 304 with no body.
  if (cached && !cached->ETag.isEmpty()) headers.append({"If-None-Match", cached->ETag});
  if (cached && !cached->LastModified.isEmpty()) headers.append({"If-Modified-Since", cached->LastModified});
  auto* get = new TTileGet(
      QUrl(QString::fromStdString(TileUrl(m_template, key))), std::move(headers),
      {m_options.TimeoutMs, m_options.RequestLimitMs, m_options.MaxHeadBytes, m_options.MaxBodyBytes, kMaxRedirects});
  // As a child the request is deleted along with the fetcher; m_inFlight maps it back to its tile
  // key.
  get->setParent(this);
  get->OnFinished = [this, get] { Finish(get); };
  m_inFlight[get] = key;
}

void TTileFetcher::Finish(TTileGet* get) {
  const auto node = m_inFlight.extract(get);
  // A request already dropped or finished is no longer in the map and is ignored.
  if (node.empty()) return;
  // deleteLater, since this runs from within the request's own callback.
  get->deleteLater();
  const TTileKey& key = node.mapped();
  const qint64 now = m_clock();
  const TTileVerdict verdict = JudgeTileReply(get->Reply(), key, m_options, now);
  switch (verdict.Outcome) {
    case TTileOutcome::Arrived: Arrived(key, get->Body(), verdict, now); break;
    case TTileOutcome::NotModified: Revalidated(key, verdict, now); break;
    case TTileOutcome::Missing: Fail(key, TFault::MissingTile, verdict.Reason, now); break;
    case TTileOutcome::Failed: Fail(key, TFault::Server, verdict.Reason, now); break;
  }
  QueuePump();
}

bool TTileFetcher::Keep(const TTileKey& key, const TTileFile& file, qint64 now) {
  const QString problem = m_disk.Write(key, file);
  if (!problem.isEmpty()) {
    // A failed write clears m_cacheChecked, so the folder is probed before the next request and
    // then pauses all requests if it fails too.
    m_cacheChecked = false;
    Fail(key, TFault::TileNotKept, problem, now);
    return false;
  }
  m_notOnDisk.erase(key);
  m_writtenSinceTrim += file.Body.size();
  // With DiskBytes at 800 MiB, a trim starts once more than 100 MiB have been written since the
  // last one.
  if (m_writtenSinceTrim > m_options.DiskBytes / 8) TrimDisk();
  return true;
}

void TTileFetcher::Arrived(const TTileKey& key, const QByteArray& body, const TTileVerdict& verdict, qint64 now) {
  QString problem;
  const QImage image = DecodeTile(body, m_options.MaxTileSide, problem);
  // A body that is not a tile is neither kept on disk nor shown.
  if (image.isNull()) {
    Fail(key, TFault::Server, problem + QStringLiteral(" for tile ") + QString::fromStdString(TileName(key)), now);
    return;
  }
  // When the tile may be stored but writing fails, it is not shown either; Keep has already
  // reported the failure.
  if (verdict.Store && !Keep(key, {body, verdict.Meta}, now)) return;
  m_memory.Put(key, {image, verdict.Meta});
  Succeed(key);
  emit TileArrived(key);
}

void TTileFetcher::Revalidated(const TTileKey& key, const TTileVerdict& verdict, qint64 now) {
  TTileMeta meta = verdict.Meta;
  TCachedTile* tile = m_memory.Find(key);
  // A tile evicted from memory is read back from disk, which also emits TileArrived.
  if (!tile) tile = LoadFromDisk(key);
  if (!tile) {
    Fail(
        key, TFault::Server,
        tr("the server says tile %1 is unchanged, but it is no longer here").arg(QString::fromStdString(TileName(key))),
        now);
    return;
  }
  // A 304 may leave out the validators: the ones already held stay valid.
  if (meta.ETag.isEmpty()) meta.ETag = tile->Meta.ETag;
  if (meta.LastModified.isEmpty()) meta.LastModified = tile->Meta.LastModified;
  tile->Meta = meta;
  // Only the head on disk changes, by rewriting the held file with the new metadata; when that
  // file is gone, only memory is updated.
  if (verdict.Store) {
    auto file = m_disk.Read(key);
    if (file) {
      file->Meta = meta;
      if (!Keep(key, *file, now)) return;
    }
  }
  Succeed(key);
}

void TTileFetcher::Fail(const TTileKey& key, TFault fault, const QString& what, qint64 now) {
  // A failure of the server or of the cache folder pauses all requests, and a
  // tile that comes ends that pause. A tile's own failure keeps that tile back
  // for its own pause, so that a tile that always fails is not asked for again
  // each time another one comes. A tile that could not be kept pauses only
  // itself: the folder is tried before the next request, and pauses them all
  // if it fails too.
  int delay = 0;
  // Each fault except an unkept tile sets the pause for all requests from m_delay.
  if (fault != TFault::TileNotKept) {
    delay = m_delay.Next();
    m_backoffUntil = now + delay;
  }
  if (fault != TFault::CacheFolder) {
    // Past kMaxRemembered tiles, all retry times are forgotten before a new key is added.
    if (m_retryAt.size() >= kMaxRemembered && !m_retryAt.contains(key)) m_retryAt.clear();
    TTileRetry& retry = m_retryAt[key];
    delay = std::max(delay, retry.Delay.Next());
    // A tile the server lacks waits the fixed MissingTileRetryMs; other tile faults wait the
    // longer of both pauses, say 8 s when the global pause is 2 s and the tile's own is 8 s.
    retry.AtMs = now + (fault == TFault::MissingTile ? m_options.MissingTileRetryMs : delay);
  }
  // For a cache-folder fault this is the global pause alone; for an unkept tile, only that tile's
  // own pause.
  const QString retrying = tr(", retrying in %1 s").arg(TileSeconds(delay));
  if (fault == TFault::CacheFolder || fault == TFault::TileNotKept)
    SetState(tr("tiles: cannot keep tiles in %1: %2").arg(m_disk.Folder(), what) + retrying);
  else if (fault == TFault::MissingTile)
    SetState(tr("tiles: %1").arg(what));
  else
    SetState(tr("tiles: %1").arg(what) + retrying);
  // The wake makes Pump retry once the pause has passed, even when the map asks for nothing
  // meanwhile.
  WakeAt(now + delay, now);
}

void TTileFetcher::Succeed(const TTileKey& key) {
  // One tile arriving ends the pause for all requests, but only this tile's own retry record is
  // removed.
  m_delay.Reset();
  m_backoffUntil = 0;
  m_retryAt.erase(key);
  SetState(tr("tiles: ok"));
}

void TTileFetcher::WakeAt(qint64 when, qint64 now) {
  // With a wake pending in 5 s, a wake asked for in 8 s is skipped; one asked for in 2 s schedules
  // a new timer, and the older one still fires and pumps.
  if (m_wakeAt > now && m_wakeAt <= when) return;  // an earlier wake is coming
  m_wakeAt = when;
  m_schedule(static_cast<int>(std::max<qint64>(0, when - now)), [this] {
    m_wakeAt = 0;
    Pump();
  });
}

void TTileFetcher::DropRequests() {
  for (auto& [get, key] : m_inFlight) {
    // Each request is aborted and deleted later; clearing the map afterwards makes Finish ignore
    // any of them that still report.
    get->Abort();
    get->deleteLater();
  }
  m_inFlight.clear();
}

void TTileFetcher::SetState(const QString& state) {
  // StateChanged is emitted only when the text actually changes.
  if (state == m_state) return;
  m_state = state;
  emit StateChanged(m_state);
}

}  // namespace standin
