// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "standin/tiles/TileReply.h"

using namespace standin;

namespace {

// Each row feeds one reply into JudgeTileReply for key 3/4/5 and checks its outcome, reason text,
// storing and expiry.
TEST(TileReply, EachReplyGetsItsVerdictInOrder) {
  using E = QNetworkReply::NetworkError;
  using O = TTileOutcome;
  struct Row {
    int status;
    E error;
    qint64 bytes;
    bool tooBig;
    const char* cacheControl;
    O outcome;
    const char* reason;
    bool store;
    qint64 expiresAtMs;  // for a tile that came or stays
  };
  // Expiry times are now plus the max-age: max-age=600 gives 10,600,000 and the 304 with
  // max-age=120 gives 10,120,000. The no-store row expects 614,800,000, which is 604,800 s (seven
  // days) past now, yet Store is false.
  constexpr qint64 now = 10'000'000;
  // clang-format off
  const Row rows[] = {
      {200, E::NoError,                  2048, false, "max-age=600", O::Arrived,     "", true,  10'600'000},
      {200, E::NoError,                  100,  false, "no-store",    O::Arrived,     "", false, 614'800'000},
      {304, E::NoError,                  0,    false, "max-age=120", O::NotModified, "", true,  10'120'000},
      {200, E::NoError,                  2049, false, "",            O::Failed, "the server sent more than 2 KiB for tile 3/4/5; abandoned", true, 0},
      {0,   E::OperationCanceledError,   10,   true,  "",            O::Failed, "the server sent more than 2 KiB for tile 3/4/5; abandoned", true, 0},
      {302, E::TooManyRedirectsError,    0,    false, "",            O::Failed, "the server redirects in a loop or to an insecure address", true, 0},
      {404, E::ContentNotFoundError,     0,    false, "",            O::Missing, "no tile 3/4/5 on the server (HTTP 404)", true, 0},
      {410, E::ContentGoneError,         0,    false, "",            O::Missing, "no tile 3/4/5 on the server (HTTP 410)", true, 0},
      {503, E::ServiceUnavailableError,  0,    false, "",            O::Failed, "server error (HTTP 503)", true, 0},
      {0,   E::TimeoutError,             0,    false, "",            O::Failed, "server too slow (nothing for 2 s)", true, 0},
      {0,   E::OperationCanceledError,   0,    false, "",            O::Failed, "server too slow (nothing for 2 s)", true, 0},
      {0,   E::ConnectionRefusedError,   0,    false, "",            O::Failed, "server unreachable (Connection refused)", true, 0},
  };
  // clang-format on
  TTileFetchOptions options;
  // 2048 bytes is the body limit behind "more than 2 KiB": 2049 bytes fails, and so does TooBig,
  // even with only 10 bytes read.
  options.MaxBodyBytes = 2048;
  options.TimeoutMs = 1500;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.status) + " " + row.reason);
    TTileReply reply;
    reply.Status = row.status;
    reply.Error = row.error;
    // Only the refused-connection row shows this text, in parentheses after "server unreachable".
    reply.ErrorText = QStringLiteral("Connection refused");
    reply.BodyBytes = row.bytes;
    reply.TooBig = row.tooBig;
    reply.CacheControl = row.cacheControl;
    reply.ETag = "\"e1\"";
    const TTileVerdict verdict = JudgeTileReply(reply, {3, 4, 5}, options, now);
    EXPECT_EQ(verdict.Outcome, row.outcome);
    EXPECT_EQ(verdict.Reason.toStdString(), row.reason);
    EXPECT_EQ(verdict.Store, row.store);
    // Rows marked 0 skip the meta checks. The others must carry the reply's ETag into the verdict.
    if (row.expiresAtMs == 0) continue;
    EXPECT_EQ(verdict.Meta.ExpiresAtMs, row.expiresAtMs);
    EXPECT_EQ(verdict.Meta.ETag, reply.ETag);
  }
}

}  // namespace
