// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/tiles/CacheFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

// O_NOFOLLOW refuses a link as the last name, and O_NONBLOCK keeps a FIFO in the way from holding
// up the open.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t kNewFolderMode = 0777;  // less the umask, as any folder the user makes
constexpr mode_t kNewFileMode = 0666;
// WriteCacheFile draws a new random temporary name up to this many times while each name it drew
// already exists; any other failure to create stops it at once.
constexpr int kTemporaryNameTries = 16;
// The tree is <top>/<server>/<zoom>/<x>/<y>.tile: anything far deeper is not ours.
constexpr int kMaxDepth = 8;
constexpr qint64 kNsPerMs = 1000000;
constexpr qint64 kMsPerSecond = 1000;

// Reads errno as it stands, so it must come right after the failing call: OpenCacheFolder keeps
// this text before its fstatat, which may change errno.
QString Why() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

// One step down: `name` in `parent`, made first when missing and `make`.
TFd Step(const TFd& parent, const QByteArray& name, bool make) {
  // O_NOFOLLOW and O_DIRECTORY make this fail for a link or a non-folder with an error other than
  // ENOENT, so nothing is ever made in their place; only a missing name is made. EEXIST counts as
  // success, since another process may make the folder between the two calls, and the folder is
  // then opened afresh with the same flags.
  TFd next(openat(parent.Get(), name.constData(), kFolderFlags));
  if (!next.Valid() && errno == ENOENT && make &&
      (mkdirat(parent.Get(), name.constData(), kNewFolderMode) == 0 || errno == EEXIST))
    next = TFd(openat(parent.Get(), name.constData(), kFolderFlags));
  return next;
}

// Walks `folder` depth first, adding each regular file that ends in `suffix` with its path from
// the top, `prefix` carrying the folders above; `depth` is 0 at the top, and folders met at
// kMaxDepth are skipped.
void ListUnder(const TFd& folder, const QString& prefix, const QString& suffix, int depth,
               std::vector<TCacheFile>& files) {
  // fdopendir takes the descriptor it is given: it gets a copy.
  DIR* listing = fdopendir(fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0));
  // A failed copy or fdopendir lists nothing and leaves `files` as it was.
  if (!listing) return;
  while (const dirent* entry = readdir(listing)) {
    const QByteArray name(entry->d_name);
    if (name == "." || name == "..") continue;
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW reports a link as a link, so it is neither S_ISDIR nor S_ISREG and is
    // skipped; an entry gone since readdir is skipped too.
    if (fstatat(folder.Get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const QString path = prefix + QFile::decodeName(name);
    if (S_ISDIR(info.st_mode) && depth < kMaxDepth) {
      const TFd sub(openat(folder.Get(), name.constData(), kFolderFlags));
      if (sub.Valid()) ListUnder(sub, path + QLatin1Char('/'), suffix, depth + 1, files);
    } else if (S_ISREG(info.st_mode) && path.endsWith(suffix)) {
      // The time is cut to whole milliseconds: 1000 s and 500000000 ns give 1000500.
      files.push_back({path, info.st_size, info.st_mtim.tv_sec * kMsPerSecond + info.st_mtim.tv_nsec / kNsPerMs});
    }
  }
  // Closes the copy made above; the caller's descriptor stays open.
  closedir(listing);
}

}  // namespace

TFd& TFd::operator=(TFd&& other) noexcept {
  // Without this check, moving a TFd onto itself would close the descriptor it then keeps.
  if (this != &other) {
    if (m_fd >= 0) close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

TFd::~TFd() {
  if (m_fd >= 0) close(m_fd);
}

TFd OpenCacheFolder(const QString& top, const QString& folder, bool make, QString* problem) {
  const QString cleanTop = QDir::cleanPath(top);
  const QString cleanFolder = QDir::cleanPath(folder);
  const auto fail = [problem](const QString& why) {
    if (problem) *problem = why;
    return TFd();
  };
  // Compared on cleaned paths with a slash added, so a top of /c/tiles accepts /c/tiles/osm but
  // not /c/tiles2 or /c/tiles/../x.
  if (cleanFolder != cleanTop && !cleanFolder.startsWith(cleanTop + QLatin1Char('/')))
    return fail(QStringLiteral("%1 is not inside %2").arg(cleanFolder, cleanTop));
  // Above the top, links are the user's own arrangement (a cache moved to another disk).
  const QFileInfo topInfo(cleanTop);
  if (make && !QDir().mkpath(topInfo.path())) return fail(QStringLiteral("cannot make the folder ") + topInfo.path());
  // Only the top's parent is opened following links; from here each name, the top's own first, is
  // opened by Step with O_NOFOLLOW.
  TFd above(open(Native(topInfo.path()).constData(), kFolderFlags & ~O_NOFOLLOW));
  if (!above.Valid()) return fail(QStringLiteral("cannot open the folder %1: %2").arg(topInfo.path(), Why()));
  // Example: top /c/tiles and folder /c/tiles/osm/5 open /c, then step through tiles, osm and 5.
  QStringList names{topInfo.fileName()};
  names += cleanFolder.mid(cleanTop.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString reached = topInfo.path();
  TFd at = std::move(above);
  for (const QString& name : names) {
    reached += QLatin1Char('/') + name;
    TFd next = Step(at, Native(name), make);
    if (!next.Valid()) {
      const QString why = Why();
      struct stat info {};
      // A link in the way gets its own message; anything else reports the error of the failed
      // step.
      if (fstatat(at.Get(), Native(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return fail(QStringLiteral("%1 is a symbolic link, which the cache does not follow").arg(reached));
      return fail(QStringLiteral("cannot %1 the folder %2: %3")
                      .arg(make ? QStringLiteral("make") : QStringLiteral("open"), reached, why));
    }
    // The folder before is closed only once the next one is open, by the move.
    at = std::move(next);
  }
  return at;
}

std::optional<QByteArray> ReadCacheFile(const TFd& folder, const QString& name, qint64 maxBytes) {
  // O_NONBLOCK: a FIFO opens at once (and is then refused) instead of waiting for a writer.
  const TFd file(openat(folder.Get(), Native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  // The size comes from the open descriptor, so the file checked is the file read; O_NOFOLLOW
  // refuses a link, S_ISREG a FIFO, device or folder.
  if (!file.Valid() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
    return std::nullopt;
  QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(file.Get(), bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // shorter than it was a moment ago
    got += n;
  }
  // A file that shrank while read comes back shorter; one that grew is read only up to the size
  // fstat gave.
  bytes.truncate(got);
  return bytes;
}

QString WriteCacheFile(const TFd& folder, const QString& name, const QByteArray& bytes) {
  QByteArray temporary;
  TFd file;
  // O_EXCL with O_NOFOLLOW creates a new file or fails, never opening anything already there, link
  // or not.
  for (int i = 0; i < kTemporaryNameTries && !file.Valid(); ++i) {
    temporary = Native(name) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    file = TFd(openat(folder.Get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      kNewFileMode));
    if (!file.Valid() && errno != EEXIST) break;
  }
  if (!file.Valid()) return QStringLiteral("cannot make a file beside %1: %2").arg(name, Why());
  QString problem;
  // EINTR retries the same bytes; a partial write goes on from where it stopped.
  for (qsizetype done = 0; done < bytes.size() && problem.isEmpty();) {
    const ssize_t n = write(file.Get(), bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
    if (n < 0 && errno != EINTR) problem = QStringLiteral("cannot write %1: %2").arg(name, Why());
    if (n > 0) done += n;
  }
  // Flushed before the rename, so a crash leaves the old tile or the new one, never half of one.
  if (problem.isEmpty() && fsync(file.Get()) != 0) problem = QStringLiteral("cannot write %1: %2").arg(name, Why());
  // renameat replaces whatever is at `name`, a link included, in one step within the same folder.
  if (problem.isEmpty() && renameat(folder.Get(), temporary.constData(), folder.Get(), Native(name).constData()) != 0)
    problem = QStringLiteral("cannot replace %1: %2").arg(name, Why());
  // On any failure the temporary file is removed, so only complete tiles carry their names.
  if (!problem.isEmpty()) unlinkat(folder.Get(), temporary.constData(), 0);
  return problem;
}

std::vector<TCacheFile> ListCacheFiles(const QString& top, const QString& suffix) {
  std::vector<TCacheFile> files;
  // The top is opened as the folder inside itself, so the top alone is stepped with O_NOFOLLOW.
  const TFd folder = OpenCacheFolder(top, top, false);
  if (folder.Valid()) ListUnder(folder, {}, suffix, 0, files);
  return files;
}

bool RemoveCacheFile(const QString& top, const QString& relativePath) {
  const QFileInfo path(relativePath);
  // Example: osm/5/3/7.tile opens top/osm/5/3 and removes 7.tile there; a name with no folder
  // opens the top itself, and one climbing out with .. fails the inside check.
  const TFd folder = OpenCacheFolder(top, QDir(top).filePath(path.path()), false);
  // unlinkat without AT_REMOVEDIR removes a file or link itself, never what a link points to, and
  // fails on a folder.
  return folder.Valid() && unlinkat(folder.Get(), Native(path.fileName()).constData(), 0) == 0;
}

}  // namespace standin
