// SPDX-License-Identifier: GPL-3.0-or-later
// How the tile fetcher treats a tile server: connections, patience, sizes
// and what it keeps in memory and on disk.
#pragma once

#include <QString>

#include "standin/base/StandInSettings.h"
#include "standin/tiles/TileAddress.h"
#include "standin/tiles/TileDiskCache.h"

namespace standin {

struct TTileFetchOptions {
  static constexpr qint64 kDefaultMemoryBytes = 48LL * 1024 * 1024;
  static constexpr qint64 kDefaultDiskBytes = qint64{kDefaultTilesCacheMB} * 1024 * 1024;
  static constexpr int kDefaultTimeoutMs = 15000;
  static constexpr int kHourMs = 60 * 60 * 1000;
  static constexpr int kDefaultRequestLimitMs = 30000;
  static constexpr qint64 kDefaultMaxHeadBytes = qint64{64} * 1024;

  int MaxConnections = 2;
  int TimeoutMs = kDefaultTimeoutMs;  // no byte for this long: the server is too slow
  qint64 MaxBodyBytes = kMaxTileBytes;
  qint64 MemoryBytes = kDefaultMemoryBytes;
  // The tiles on disk are cut to this, oldest first, when tiles are turned on
  // and again each time an eighth of it has been written: the tiles in
  // DiskFolder (all servers' tiles), or this server's when it is empty.
  qint64 DiskBytes = kDefaultDiskBytes;
  QString DiskFolder{};
  int MaxTileSide = 2 * kTileSize;   // pixels; a bigger picture is not a tile
  int MissingTileRetryMs = kHourMs;  // a tile the server does not have is asked for again after this
  // One request ends after this, however its bytes trickle in (a byte every
  // 10 s keeps TimeoutMs from ever running out).
  int RequestLimitMs = kDefaultRequestLimitMs;
  // The status line and headers of one answer, all together.
  qint64 MaxHeadBytes = kDefaultMaxHeadBytes;
};

}  // namespace standin
