// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/FeedKinds.h"

#include <QFileInfo>
#include <array>

#include "generated/TarvikVersion.h"
#include "standin/feeds/SerialFeed.h"
#include "standin/feeds/TcpFeed.h"
#include "standin/feeds/ViewFilter.h"

namespace standin {

namespace {

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

std::unique_ptr<TFeed> MakeDemo(const TFeedRequest& request) {
  const QString path = FindDemoFeed(request.ApplicationDir);
  if (path.isEmpty()) return std::make_unique<TNoFeed>(QStringLiteral("demo feed not found (demo-feed.txt)"));
  return std::make_unique<TReplayFeed>(path, true, request.Settings.FeedRate, QStringLiteral("demo"));
}

std::unique_ptr<TFeed> MakeFileReplay(const TFeedRequest& request) {
  return std::make_unique<TReplayFeed>(request.Rest, false, request.Settings.FeedRate, QStringLiteral("file"));
}

std::unique_ptr<TFeed> MakeLoopReplay(const TFeedRequest& request) {
  return std::make_unique<TReplayFeed>(request.Rest, true, request.Settings.FeedRate, QStringLiteral("loop"));
}

std::unique_ptr<TFeed> UnusableAddress(const TFeedRequest& request) {
  return std::make_unique<TNoFeed>(QStringLiteral("unusable feed address: %1").arg(request.Setting));
}

std::unique_ptr<TFeed> MakeAprsIs(const TFeedRequest& request) {
  QString host;
  quint16 port = 0;
  if (!SplitHostPort(request.Rest, host, port)) return UnusableAddress(request);
  const TStandInSettings& settings = request.Settings;
  TAprsIsLogin login;
  login.Login = settings.Login.empty() ? settings.MyCall : settings.Login;
  login.Passcode = settings.Passcode;
  const bool followView = IsViewFilter(settings.Filter);
  if (!followView) login.Filter = settings.Filter;
  login.Version = TARVIK_VERSION;
  return std::make_unique<TAprsIsFeed>(host, port, std::move(login), followView);
}

std::unique_ptr<TFeed> MakeKiss(const TFeedRequest& request) {
  QString host;
  quint16 port = 0;
  if (!SplitHostPort(request.Rest, host, port)) return UnusableAddress(request);
  return std::make_unique<TKissFeed>(host, port);
}

std::unique_ptr<TFeed> MakeSerial(const TFeedRequest& request) {
  const TSerialSetting serial = ParseSerialSetting(request.Rest.toStdString(), [](const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
  });
  if (!serial.Problem.empty())
    return std::make_unique<TNoFeed>(
        QStringLiteral("%1: %2").arg(request.Setting, QString::fromStdString(serial.Problem)));
  return std::make_unique<TSerialFeed>(QString::fromStdString(serial.Device), serial.Speed, request.Settings.SerialFlow,
                                       QByteArray::fromStdString(UnescapeSerialInit(request.Settings.SerialInit)));
}

// clang-format off
constexpr std::array kKinds{
    TFeedKind{"demo",    MakeDemo,       "&Demo",              TFeedAsk::Nothing,   "",                            ""},
    TFeedKind{kFileFeed, MakeFileReplay, "&Replay file...",    TFeedAsk::File,      "Replay a file of TNC2 lines", ""},
    TFeedKind{kLoopFeed, MakeLoopReplay, "",                   TFeedAsk::NotInMenu, "",                            ""},
    TFeedKind{"aprsis:", MakeAprsIs,     "&APRS-IS...",        TFeedAsk::Address,   "APRS-IS server",              ":14580"},
    TFeedKind{"kiss:",   MakeKiss,       "&KISS TNC...",       TFeedAsk::Address,   "KISS TNC",                    "127.0.0.1:8001"},
    TFeedKind{"serial:", MakeSerial,     "&Serial KISS TNC...", TFeedAsk::Serial,   "Serial KISS TNC",             ""},
};
// clang-format on

}  // namespace

std::span<const TFeedKind> FeedKinds() { return kKinds; }

const TFeedKind* FindFeedKind(const QString& feed) {
  for (const TFeedKind& kind : kKinds) {
    const QString prefix = Latin1(kind.Prefix);
    const bool named = prefix.endsWith(QLatin1Char(':')) ? feed.startsWith(prefix, Qt::CaseInsensitive)
                                                         : feed.compare(prefix, Qt::CaseInsensitive) == 0;
    if (named) return &kind;
  }
  return nullptr;
}

std::unique_ptr<TFeed> MakeFeed(const TStandInSettings& settings, const QString& applicationDir) {
  const QString feed = QString::fromStdString(settings.Feed).trimmed();
  const TFeedKind* kind = FindFeedKind(feed);
  if (!kind) return std::make_unique<TNoFeed>(QStringLiteral("unsupported feed: %1").arg(feed));
  return kind->Make({feed, feed.mid(static_cast<qsizetype>(kind->Prefix.size())), settings, applicationDir});
}

bool SplitHostPort(const QString& text, QString& host, quint16& port) {
  const int colon = text.lastIndexOf(QLatin1Char(':'));
  if (colon <= 0) return false;
  QString h = text.left(colon).trimmed();
  if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
  bool ok = false;
  const uint p = text.mid(colon + 1).trimmed().toUInt(&ok);
  if (!ok || p == 0 || p > 65535 || h.isEmpty()) return false;
  host = h;
  port = static_cast<quint16>(p);
  return true;
}

}  // namespace standin
