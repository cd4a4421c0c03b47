// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/tiles/TileDiskCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "standin/tiles/CacheFiles.h"

namespace standin {

namespace {

// The first line of every tile file; Read treats a file whose head does not begin with exactly
// this line as no tile, and Probe writes it as the test file's whole content.
constexpr char kMagic[] = "TarvikTile 1";
// The head (this magic line and the name=value lines up to the first blank line) must end within
// this many bytes; Read also reads no more than kMaxTileBytes plus this much of a file.
constexpr qint64 kMaxHeadBytes = 4096;
// With two validators at their longest and the expiry, the head must still be
// short enough to be read back.
static_assert(sizeof kMagic + sizeof "\nexpires=-9223372036854775808\netag=\nmodified=" + 2 * kMaxTileValidatorBytes <
              kMaxHeadBytes);
// A server's folder is named by this many hex digits of the template's SHA-256, that is its first
// 8 bytes.
constexpr int kFolderHashChars = 16;
constexpr char kProbeName[] = "probe.tile";
constexpr char kTileSuffix[] = ".tile";

// A CR, LF or NUL would break a head line on disk, and the value is later sent back to the server
// as a request header.
bool IsHeaderSafe(const QByteArray& value) {
  return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// A validator that fails this is left out of the file; the write itself still goes ahead.
bool IsKept(const QByteArray& validator) {
  return validator.size() <= kMaxTileValidatorBytes && IsHeaderSafe(validator);
}

}  // namespace

// The file's own folder is passed both as the top and as the folder to open, with false for
// creating it; when no valid descriptor comes back, OpenCacheFolder's problem text is the result,
// else WriteCacheFile's.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  QString problem;
  const TFd folder = OpenCacheFolder(info.path(), info.path(), false, &problem);
  return folder.Valid() ? WriteCacheFile(folder, info.fileName(), bytes) : problem;
}

// m_top starts as the folder itself, so no link is followed below it until SetTop names a wider
// top.
TTileDiskCache::TTileDiskCache(QString folder, TWriter writer)
    : m_folder(std::move(folder)), m_top(m_folder), m_writer(std::move(writer)) {}

void TTileDiskCache::SetTop(const QString& top) {
  // Both paths are cleaned and given a trailing slash before the prefix test, so "/c/tiles" holds
  // "/c/tiles/ab12" but "/c/til" does not; an empty top, or one that does not hold the folder,
  // falls back to the folder.
  const bool holds = !top.isEmpty() &&
                     (QDir::cleanPath(m_folder) + QLatin1Char('/')).startsWith(QDir::cleanPath(top) + QLatin1Char('/'));
  m_top = holds ? top : m_folder;
}

QString TTileDiskCache::FolderFor(const QString& cacheRoot, std::string_view tileTemplate) {
  if (cacheRoot.isEmpty()) return {};  // no cache location: nothing is kept, so nothing is fetched
  const QByteArray hash = QCryptographicHash::hash(
      QByteArray(tileTemplate.data(), static_cast<qsizetype>(tileTemplate.size())), QCryptographicHash::Sha256);
  // The same template always gives the same folder, <root>/tiles/<16 hex digits>, so tiles of two
  // templates never share files.
  return QDir(AllServersFolder(cacheRoot)).filePath(QString::fromLatin1(hash.toHex().left(kFolderHashChars)));
}

QString TTileDiskCache::AllServersFolder(const QString& cacheRoot) {
  if (cacheRoot.isEmpty()) return {};
  return QDir(cacheRoot).filePath(QStringLiteral("tiles"));
}

QString TTileDiskCache::PathOf(const TTileKey& key) const {
  // For zoom 12, x 2200 and y 1343 this gives "<folder>/12/2200/1343.tile".
  return QStringLiteral("%1/%2/%3/%4%5").arg(m_folder).arg(key.Zoom).arg(key.X).arg(key.Y).arg(kTileSuffix);
}

std::optional<TTileFile> TTileDiskCache::Read(const TTileKey& key) const {
  if (m_folder.isEmpty()) return std::nullopt;
  const QFileInfo path(PathOf(key));
  // The folder is opened below m_top without being created, so a tile whose folder is missing is
  // simply absent.
  const TFd folder = OpenCacheFolder(m_top, path.path(), false);
  const auto read =
      folder.Valid() ? ReadCacheFile(folder, path.fileName(), kMaxTileBytes + kMaxHeadBytes) : std::nullopt;
  if (!read) return std::nullopt;
  const QByteArray& content = *read;
  const qsizetype headEnd = content.indexOf("\n\n");
  // No blank line at all, or one past kMaxHeadBytes, means the file is no tile.
  if (headEnd < 0 || headEnd > kMaxHeadBytes) return std::nullopt;
  const QList<QByteArray> lines = content.left(headEnd).split('\n');
  if (lines.value(0) != kMagic) return std::nullopt;
  TTileFile tile;
  bool hasExpiry = false;
  // Names other than expires, etag and modified are ignored, but a line without '=' or with an
  // unsafe value rejects the whole file; when a name appears twice, the later line wins.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype eq = lines[i].indexOf('=');
    if (eq < 0) return std::nullopt;
    const QByteArray name = lines[i].left(eq);
    const QByteArray value = lines[i].mid(eq + 1);
    if (!IsHeaderSafe(value)) return std::nullopt;  // would go back to the server as a header
    // hasExpiry ends up telling whether the last "expires" line parsed as a number.
    if (name == "expires") tile.Meta.ExpiresAtMs = value.toLongLong(&hasExpiry);
    if (name == "etag") tile.Meta.ETag = value;
    if (name == "modified") tile.Meta.LastModified = value;
  }
  tile.Body = content.mid(headEnd + 2);
  // A file with no numeric expiry or an empty body is treated as absent, so the caller fetches the
  // tile again.
  if (!hasExpiry || tile.Body.isEmpty()) return std::nullopt;
  return tile;
}

QString TTileDiskCache::WriteFile(const QString& path, const QByteArray& bytes) const {
  if (m_folder.isEmpty()) return QStringLiteral("the user has no cache folder");
  const QFileInfo info(path);
  QString problem;
  // The folder is opened with creation and must succeed even when a test writer is set, so a
  // missing or refused folder fails before that writer is called.
  const TFd folder = OpenCacheFolder(m_top, info.path(), true, &problem);
  if (!folder.Valid()) return problem;
  return m_writer ? m_writer(path, bytes) : WriteCacheFile(folder, info.fileName(), bytes);
}

QString TTileDiskCache::Write(const TTileKey& key, const TTileFile& file) const {
  // For example "TarvikTile 1\nexpires=1700000000000\netag=\"abc\"\n\n" followed by the image
  // bytes.
  QByteArray bytes = kMagic;
  bytes += "\nexpires=" + QByteArray::number(file.Meta.ExpiresAtMs);
  // Header values are kept only when they cannot break the file's lines or
  // make its head too long to read; without them the tile is fetched whole again.
  if (IsKept(file.Meta.ETag)) bytes += "\netag=" + file.Meta.ETag;
  if (IsKept(file.Meta.LastModified)) bytes += "\nmodified=" + file.Meta.LastModified;
  bytes += "\n\n" + file.Body;
  return WriteFile(PathOf(key), bytes);
}

void TTileDiskCache::Remove(const TTileKey& key) const {
  // The path is made relative to m_top, under which SetTop keeps m_folder and so every tile's
  // path.
  RemoveCacheFile(m_top, QDir(m_top).relativeFilePath(PathOf(key)));
}

QString TTileDiskCache::Probe() const {
  const QString path = QDir(m_folder).filePath(QString::fromLatin1(kProbeName));
  // Going through WriteFile creates the folder, honours a test writer and reports a user with no
  // cache folder; the probe file is then removed whatever the outcome.
  QString problem = WriteFile(path, kMagic);
  RemoveCacheFile(m_top, QDir(m_top).relativeFilePath(path));
  return problem;
}

qint64 TrimTileFolder(const QString& folder, qint64 maxBytes) {
  if (folder.isEmpty()) return 0;
  std::vector<TCacheFile> files = ListCacheFiles(folder, QString::fromLatin1(kTileSuffix));
  qint64 total = 0;
  for (const TCacheFile& file : files) total += file.Bytes;
  // Within the limit nothing is sorted or removed.
  if (total <= maxBytes) return total;
  // Sorted by write time, so the loop below removes the oldest tiles first.
  std::sort(files.begin(), files.end(),
            [](const TCacheFile& a, const TCacheFile& b) { return a.WrittenMs < b.WrittenMs; });
  for (const TCacheFile& file : files) {
    if (total <= maxBytes) break;
    // A file that cannot be removed is not subtracted and the loop moves on to the next, so the
    // total returned can stay above maxBytes.
    if (RemoveCacheFile(folder, file.RelativePath)) total -= file.Bytes;
  }
  return total;
}

}  // namespace standin
