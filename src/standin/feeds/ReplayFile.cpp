// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <cerrno>

namespace standin {

namespace {

// What the path names when it is no regular file, for the refusal.
QString KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return QCoreApplication::translate("ReplayFile", "a FIFO");
  if (S_ISDIR(mode)) return QCoreApplication::translate("ReplayFile", "a folder");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QCoreApplication::translate("ReplayFile", "a device");
  if (S_ISSOCK(mode)) return QCoreApplication::translate("ReplayFile", "a socket");
  return QCoreApplication::translate("ReplayFile", "something else");
}

}  // namespace

bool OpenReplayFile(QFile& file, const QString& path, QString& problem) {
  const QByteArray native = QFile::encodeName(path);
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and a
  // serial line without waiting for its carrier; either is then refused.
  int fd = -1;
  do fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    problem = QCoreApplication::translate("ReplayFile", "cannot open %1: %2").arg(path, qt_error_string(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = QCoreApplication::translate("ReplayFile", "cannot replay %1: it is %2, not a regular file")
                  .arg(path, KindOf(info.st_mode));
    ::close(fd);
    return false;
  }
  // A regular file's reads never wait; the flag goes so that none is ever cut short.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    problem = QCoreApplication::translate("ReplayFile", "cannot open %1: %2").arg(path, file.errorString());
    ::close(fd);
    return false;
  }
  return true;
}

}  // namespace standin
