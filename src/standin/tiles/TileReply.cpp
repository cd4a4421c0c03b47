// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/tiles/TileReply.h"

#include <QCoreApplication>
#include <string_view>

#include "standin/tiles/TileExpiry.h"

namespace standin {

namespace {

constexpr qint64 kMillisecondsPerSecond = 1000;
constexpr qint64 kBytesPerKiB = 1024;
constexpr int kHttpOk = 200;
constexpr int kHttpNotModified = 304;
constexpr int kHttpNotFound = 404;
constexpr int kHttpGone = 410;

// A view over the array's bytes without copying them; it is valid only while the reply lives.
std::string_view HeaderText(const QByteArray& value) {
  return {value.constData(), static_cast<std::size_t>(value.size())};
}

// A failure has no Meta; Store keeps its default of true.
TTileVerdict Failed(QString reason) { return {TTileOutcome::Failed, std::move(reason), {}, true}; }

// A tile that came or stays: its lifetime and validators from the caching headers.
TTileVerdict Fresh(TTileOutcome outcome, const TTileReply& reply, qint64 nowMs) {
  // The lifetime in seconds becomes an expiry in milliseconds, e.g. now 1,000,000 ms and 60 s
  // gives 1,060,000 ms.
  const TTileFreshness freshness = TileFreshness(HeaderText(reply.CacheControl), HeaderText(reply.Expires),
                                                 HeaderText(reply.Date), nowMs / kMillisecondsPerSecond);
  return {outcome,
          {},
          {nowMs + freshness.LifetimeSeconds * kMillisecondsPerSecond, reply.ETag, reply.LastModified},
          freshness.Store};
}

}  // namespace

QString TileSeconds(qint64 milliseconds) {
  // Rounds half up: 1500 ms gives "2", 1499 ms gives "1".
  return QString::number((milliseconds + kMillisecondsPerSecond / 2) / kMillisecondsPerSecond);
}

TTileVerdict JudgeTileReply(const TTileReply& reply, const TTileKey& key, const TTileFetchOptions& options,
                            qint64 nowMs) {
  const QString name = QString::fromStdString(TileName(key));
  // The body size is also checked here against the options, not only through TooBig.
  if (reply.TooBig || reply.BodyBytes > options.MaxBodyBytes)
    return Failed(QCoreApplication::translate("TileReply", "the server sent more than %1 KiB for tile %2; abandoned")
                      .arg(options.MaxBodyBytes / kBytesPerKiB)
                      .arg(name));
  if (reply.HeadTooBig)
    return Failed(
        QCoreApplication::translate("TileReply", "the server sent more than %1 KiB of headers for tile %2; abandoned")
            .arg(options.MaxHeadBytes / kBytesPerKiB)
            .arg(name));
  if (reply.TooLong)
    return Failed(QCoreApplication::translate("TileReply", "server too slow (tile %1 not whole after %2 s)")
                      .arg(name, TileSeconds(options.RequestLimitMs)));
  // Checked before the status, since the last status seen in these cases is a 3xx that would
  // otherwise read as a server error.
  if (reply.Error == QNetworkReply::TooManyRedirectsError || reply.Error == QNetworkReply::InsecureRedirectError)
    return Failed(QCoreApplication::translate("TileReply", "the server redirects in a loop or to an insecure address"));
  if (reply.Status == kHttpNotModified) return Fresh(TTileOutcome::NotModified, reply, nowMs);
  if (reply.Status == kHttpNotFound || reply.Status == kHttpGone)
    return {TTileOutcome::Missing,
            QCoreApplication::translate("TileReply", "no tile %1 on the server (HTTP %2)").arg(name).arg(reply.Status),
            {},
            true};
  // Status 0 means no head arrived, so the network error checks below decide.
  if (reply.Status != 0 && reply.Status != kHttpOk)
    return Failed(QCoreApplication::translate("TileReply", "server error (HTTP %1)").arg(reply.Status));
  // The over-limit cases that also end as OperationCanceledError have already returned above, so
  // this branch covers only time-outs.
  if (reply.Error == QNetworkReply::OperationCanceledError || reply.Error == QNetworkReply::TimeoutError)
    return Failed(QCoreApplication::translate("TileReply", "server too slow (nothing for %1 s)")
                      .arg(TileSeconds(options.TimeoutMs)));
  if (reply.Error != QNetworkReply::NoError)
    return Failed(QCoreApplication::translate("TileReply", "server unreachable (%1)").arg(reply.ErrorText));
  return Fresh(TTileOutcome::Arrived, reply, nowMs);
}

}  // namespace standin
