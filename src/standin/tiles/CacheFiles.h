// SPDX-License-Identifier: GPL-3.0-or-later
// The tile cache's files and folders, reached without following a link.
//
// The cache is a tree of folders under one top folder that the program made;
// the user (or another program) may have put a symbolic link, a FIFO or a
// device anywhere in it. Every folder from the top down is opened with
// O_NOFOLLOW, one step at a time, so a link in the tree is refused, never
// followed: no file outside the tree is read, written or removed through it.
// The top itself must not be a link; the folders above it are the user's.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace standin {

// An open file descriptor, closed with its owner.
class TFd {
 public:
  explicit TFd(int fd = -1) : m_fd(fd) {}
  TFd(TFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  TFd& operator=(TFd&& other) noexcept;
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd();

  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }

 private:
  int m_fd;
};

// `folder` (inside `top`, or `top` itself) opened through the tree from `top`;
// `make`: missing folders are made. Invalid, and `problem` says why, when a
// link, a file or nothing is in the way.
TFd OpenCacheFolder(const QString& top, const QString& folder, bool make, QString* problem = nullptr);

// The regular file `name` in `folder` when it is at most `maxBytes`; nothing for
// a link, a FIFO, a device, a folder or anything larger. Never blocks.
std::optional<QByteArray> ReadCacheFile(const TFd& folder, const QString& name, qint64 maxBytes);

// Writes a temporary file in `folder`, flushes it to disk and renames it over
// `name`: a link at `name` is replaced, never written through. Returns why it
// failed, or nothing.
QString WriteCacheFile(const TFd& folder, const QString& name, const QByteArray& bytes);

struct TCacheFile {
  QString RelativePath;  // from the top
  qint64 Bytes = 0;
  qint64 WrittenMs = 0;  // milliseconds since 1970
};

// Every regular file under `top` whose name ends in `suffix`. Links are neither
// followed nor listed; nothing when `top` is a link.
std::vector<TCacheFile> ListCacheFiles(const QString& top, const QString& suffix);

// Removes the file (or link) at `relativePath` under `top`; true when it went.
bool RemoveCacheFile(const QString& top, const QString& relativePath);

}  // namespace standin
