// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict on one reply of a tile server: a tile to draw and keep, an
// unchanged tile kept longer, a tile the server does not have, or a failure,
// with the words the state text gives it and, for a tile, its expiry and
// validators from the caching headers.
//
// In order: headers or a body over the limit, a request over its time limit,
// a redirect loop or an insecure redirect,
// 304, 404 and 410, any other status but 200, a transfer cut off for
// silence, any other network error; else the tile has arrived.
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include "standin/tiles/TileAddress.h"
#include "standin/tiles/TileDiskCache.h"
#include "standin/tiles/TileFetchOptions.h"

namespace standin {

// What came back for one tile request.
struct TTileReply {
  int Status = 0;  // the HTTP status; 0 when no answer came
  QNetworkReply::NetworkError Error = QNetworkReply::NoError;
  QString ErrorText;        // the network layer's words for Error
  qint64 BodyBytes = 0;     // what was read of the body
  bool TooBig = false;      // abandoned because the body was, or was announced, over the limit
  bool HeadTooBig = false;  // abandoned because the headers were over the limit
  bool TooLong = false;     // abandoned at the time limit of one request
  // The caching headers as sent; empty when absent.
  QByteArray CacheControl;
  QByteArray Expires;
  QByteArray Date;
  QByteArray ETag;
  QByteArray LastModified;
};

enum class TTileOutcome { Arrived, NotModified, Missing, Failed };

struct TTileVerdict {
  TTileOutcome Outcome = TTileOutcome::Failed;
  QString Reason;     // Missing, Failed: what the state says after "tiles: "
  TTileMeta Meta{};   // Arrived, NotModified: the tile's expiry and validators
  bool Store = true;  // Arrived, NotModified: false when the server forbids keeping the tile on disk
};

// The verdict on `reply` to the request for `key`, made under `options` at `nowMs`
// (milliseconds since 1970 UTC).
TTileVerdict JudgeTileReply(const TTileReply& reply, const TTileKey& key, const TTileFetchOptions& options,
                            qint64 nowMs);

// Milliseconds as whole seconds, rounded, for the state texts.
QString TileSeconds(qint64 milliseconds);

}  // namespace standin
