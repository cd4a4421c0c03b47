// SPDX-License-Identifier: GPL-3.0-or-later
// The disk cache of map tiles: what is written reads back, validators that
// could not be sent again or read back are left out, and the tile stays.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "standin/tiles/TileDiskCache.h"
#include "tests/support/QtPrinters.h"

namespace standin {
namespace {

// Each case writes the same key again over the one before, so a read only passes if Write replaces
// the earlier validators instead of keeping them. Each row pairs the validators given with the
// ones expected back.
TEST(TileDiskCache, TilesReadBackAsWrittenWithoutTheValidatorsItCannotKeep) {
  struct Case {
    const char* name;
    QByteArray etag;
    QByteArray modified;
    QByteArray etagRead;
    QByteArray modifiedRead;
  };
  // `longest` is exactly kMaxTileValidatorBytes and must read back whole. `tooLong` is one byte
  // over and must come back empty, so together they pin the limit from both sides.
  const QByteArray longest(kMaxTileValidatorBytes, 'e');
  const QByteArray tooLong(kMaxTileValidatorBytes + 1, 'e');
  // A validator with no line break. It should survive beside a dropped ETag, as in the "a CR" and
  // "too long to read back" rows.
  const QByteArray date = "Tue, 09 Dec 2025 09:00:00 GMT";
  // clang-format off
  const std::vector<Case> cases = {
      {"both kept",                 "\"v1\"",             date,               "\"v1\"", date},
      {"none",                      "",                   "",                 "",       ""},
      {"line breaks and NUL",       "a\nb",               QByteArray("x\0y", 3), "",    ""},
      {"a CR",                      "a\rb",               date,               "",       date},
      {"at the longest",            longest,              longest,            longest,  longest},
      {"too long to read back",     tooLong,              date,               "",       date},
      {"both far too long",         QByteArray(3000, 'e'), QByteArray(3000, 'm'), "",  ""},
  };
  // clang-format on
  QTemporaryDir dir;
  // One cache in one temporary folder serves every case, so each Write lands on the file the
  // previous case left.
  const TTileDiskCache disk(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same key in every case makes each write an overwrite.
    const TTileKey key{12, 1208, 1396};
    // An empty string from Write means no problem. The body holds a blank line and must still come
    // back whole.
    ASSERT_EQ(disk.Write(key, {"tile bytes\n\nwith blank lines", {1765875600000, c.etag, c.modified}}), "");
    const auto read = disk.Read(key);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Body, "tile bytes\n\nwith blank lines");
    // The first meta field goes in and comes out unchanged. Only the two validators may differ
    // from what was written.
    EXPECT_EQ(read->Meta, (TTileMeta{1765875600000, c.etagRead, c.modifiedRead}));
  }
}

// Each case builds a fresh tree and puts a FIFO or a symbolic link at one point on the path of
// tile 1/2/3. That point is the tile itself or one of the folders above it. The checks run
// afterwards against a user folder outside the cache.
TEST(TileDiskCache, NoLinkOrFifoInTheCacheIsFollowedAndNothingOutsideIsTouched) {
  struct Case {
    const char* name;
    const char* replaced;  // by a link to the user's folder or file, or by a FIFO
    // True makes a FIFO at the path instead of a link.
    bool fifo;
    // Whether Write should succeed and a later Read find the tile; only the cases at the tile's
    // own place are writable.
    bool writable;
  };
  const std::vector<Case> cases = {
      {"a FIFO at a tile's place", "tiles/srv/1/2/3.tile", true, true},
      {"a link at a tile's place", "tiles/srv/1/2/3.tile", false, true},
      {"a tile's folder", "tiles/srv/1/2", false, false},
      {"the server's folder", "tiles/srv", false, false},
      {"the folder of all servers", "tiles", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    // The user's 3.tile has the name a tile would have, so a link that was followed would land on
    // it or beside it.
    const QString user = dir.filePath("user");
    QDir().mkpath(user);
    QFile own(user + "/3.tile");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    // Kept so the end of the test can show the file was not even rewritten with the same bytes.
    const QDateTime written = QFileInfo(own).lastModified();
    const QString at = dir.filePath(c.replaced);
    QDir().mkpath(QFileInfo(at).path());
    if (c.fifo)
      ASSERT_EQ(mkfifo(at.toLocal8Bit().constData(), 0600), 0);
    else
      ASSERT_TRUE(QFile::link(at.endsWith(".tile") ? own.fileName() : user, at));

    TTileDiskCache disk(dir.filePath("tiles/srv"));
    // The tiles folder is given as the top, so the links at tiles and tiles/srv lie above the
    // cache's own folder yet inside the tree being checked.
    disk.SetTop(dir.filePath("tiles"));
    const TTileKey key{1, 2, 3};
    EXPECT_FALSE(disk.Read(key).has_value());  // and does not wait for a FIFO's writer
    const QString problem = disk.Write(key, {"tile", {1, {}, {}}});
    // Writable cases expect an empty problem and the others a message; the message is printed when
    // the check fails.
    EXPECT_EQ(problem.isEmpty(), c.writable) << problem.toStdString();
    EXPECT_EQ(disk.Read(key).has_value(), c.writable);
    if (!c.writable) {
      // A refused write must name the symbolic link as its cause.
      EXPECT_TRUE(problem.contains("symbolic link")) << problem.toStdString();
    }
    // Remove and TrimTileFolder also run over the tree. Both delete files, so they must stop at
    // the links too.
    disk.Remove(key);
    TrimTileFolder(dir.filePath("tiles"), 0);

    // After everything the user's folder holds only its own file, with its bytes and its
    // modification time unchanged.
    EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"3.tile"});
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "mine");
    EXPECT_EQ(QFileInfo(own).lastModified(), written);
  }
}

}  // namespace
}  // namespace standin
