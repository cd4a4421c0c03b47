// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/FeedKinds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>

#include "generated/TarvikVersion.h"
#include "standin/feeds/SerialFeed.h"
#include "standin/feeds/TcpFeed.h"
#include "standin/feeds/ViewFilter.h"

namespace standin {

namespace {

// Each byte is read as one Latin-1 character, which keeps ASCII names as they are.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The kind's name as its feed's description starts with it.
QString Name(TFeedKindId id) { return Latin1(FeedName(id)); }

// The demo always loops. Without the file, a TNoFeed is returned, and it shows the reason when it
// is started.
std::unique_ptr<TFeed> MakeDemo(const TFeedRequest& request) {
  const QString path = FindDemoFeed(request.ApplicationDir);
  if (path.isEmpty()) return std::make_unique<TNoFeed>(QStringLiteral("demo feed not found (demo-feed.txt)"));
  return std::make_unique<TReplayFeed>(path, true, request.Settings.FeedRate, Name(TFeedKindId::Demo));
}

std::unique_ptr<TFeed> MakeFileReplay(const TFeedRequest& request) {
  // Rest, the setting after the kind's prefix, is used as the path as it stands.
  return std::make_unique<TReplayFeed>(request.Rest, false, request.Settings.FeedRate, Name(TFeedKindId::File));
}

std::unique_ptr<TFeed> MakeLoopReplay(const TFeedRequest& request) {
  return std::make_unique<TReplayFeed>(request.Rest, true, request.Settings.FeedRate, Name(TFeedKindId::Loop));
}

// The whole setting is quoted, prefix included, so the user sees what they set.
std::unique_ptr<TFeed> UnusableAddress(const TFeedRequest& request) {
  return std::make_unique<TNoFeed>(QStringLiteral("unusable feed address: %1").arg(request.Setting));
}

std::unique_ptr<TFeed> MakeAprsIs(const TFeedRequest& request) {
  QString host;
  quint16 port = 0;
  if (!SplitHostPort(request.Rest, host, port)) return UnusableAddress(request);
  const TStandInSettings& settings = request.Settings;
  TAprsIsLogin login;
  // An empty Login falls back to the own call. The passcode is passed as set, and the version is
  // the one built in.
  login.Login = settings.Login.empty() ? settings.MyCall : settings.Login;
  login.Passcode = settings.Passcode;
  // A view-following filter is left out of the login, and the feed is told to follow the map
  // instead.
  const bool followView = IsViewFilter(settings.Filter);
  if (!followView) login.Filter = settings.Filter;
  login.Version = TARVIK_VERSION;
  return std::make_unique<TAprsIsFeed>(host, port, std::move(login), followView);
}

std::unique_ptr<TFeed> MakeKiss(const TFeedRequest& request) {
  QString host;
  quint16 port = 0;
  if (!SplitHostPort(request.Rest, host, port)) return UnusableAddress(request);
  // The own call: a TNC sends only the own station's lines.
  return std::make_unique<TKissFeed>(host, port, request.Settings.MyCall);
}

std::unique_ptr<TFeed> MakeSerial(const TFeedRequest& request) {
  // The parser is given a check that the device path exists on disk. Any problem it reports
  // becomes a TNoFeed that quotes the setting.
  const TSerialSetting serial = ParseSerialSetting(request.Rest.toStdString(), [](const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
  });
  if (!serial.Problem.empty())
    return std::make_unique<TNoFeed>(
        QStringLiteral("%1: %2").arg(request.Setting, QString::fromStdString(serial.Problem)));
  // SerialInit is unescaped before it becomes the bytes sent to the TNC.
  return std::make_unique<TSerialFeed>(QString::fromStdString(serial.Device), serial.Speed, request.Settings.SerialFlow,
                                       QByteArray::fromStdString(UnescapeSerialInit(request.Settings.SerialInit)),
                                       request.Settings.MyCall);
}

// clang-format off
constexpr std::array kKinds{
    TFeedKind{TFeedKindId::Demo,   MakeDemo,       QT_TRANSLATE_NOOP("FeedKinds", "&Demo"),               TFeedAsk::Nothing,   "",                                                            "",               QT_TRANSLATE_NOOP("FeedKinds", "Demo"),                    "",                 ""},
    TFeedKind{TFeedKindId::File,   MakeFileReplay, QT_TRANSLATE_NOOP("FeedKinds", "&Replay file..."),     TFeedAsk::File,      QT_TRANSLATE_NOOP("FeedKinds", "Replay a file of TNC2 lines"), "",               QT_TRANSLATE_NOOP("FeedKinds", "Replay a file once"),      "",                 ""},
    TFeedKind{TFeedKindId::Loop,   MakeLoopReplay, "",                                                    TFeedAsk::NotInMenu, "",                                                            "",               QT_TRANSLATE_NOOP("FeedKinds", "Replay a file in a loop"), "",                 ""},
    TFeedKind{TFeedKindId::AprsIs, MakeAprsIs,     QT_TRANSLATE_NOOP("FeedKinds", "&APRS-IS..."),         TFeedAsk::Address,   QT_TRANSLATE_NOOP("FeedKinds", "APRS-IS server"),              ":14580",         QT_TRANSLATE_NOOP("FeedKinds", "APRS-IS"),                 "rotate.aprs2.net", "14580"},
    TFeedKind{TFeedKindId::Kiss,   MakeKiss,       QT_TRANSLATE_NOOP("FeedKinds", "&KISS TNC..."),        TFeedAsk::Address,   QT_TRANSLATE_NOOP("FeedKinds", "KISS TNC"),                    "127.0.0.1:8001", QT_TRANSLATE_NOOP("FeedKinds", "KISS over TCP"),           "127.0.0.1",        "8001"},
    TFeedKind{TFeedKindId::Serial, MakeSerial,     QT_TRANSLATE_NOOP("FeedKinds", "&Serial KISS TNC..."), TFeedAsk::Serial,    QT_TRANSLATE_NOOP("FeedKinds", "Serial KISS TNC"),             "",               QT_TRANSLATE_NOOP("FeedKinds", "Serial KISS TNC"),         "",                 "9600"},
};
// clang-format on

constexpr bool InIdOrder() {
  // FeedKind indexes kKinds by id, so each row's Id must equal its position and there must be
  // kFeedKindCount rows; a mismatch fails the build.
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i].Id != static_cast<TFeedKindId>(i)) return false;
  return kKinds.size() == kFeedKindCount;
}
static_assert(InIdOrder(), "a row for every form, in the order of FeedSetting.h");

}  // namespace

std::span<const TFeedKind> FeedKinds() { return kKinds; }

QString FeedKindText(std::string_view text) {
  // The "FeedKinds" context matches the QT_TRANSLATE_NOOP marks in the table. The view is copied
  // to get a terminated string for translate.
  return QCoreApplication::translate("FeedKinds", std::string(text).c_str());
}

// An id outside the table throws std::out_of_range from at.
const TFeedKind& FeedKind(TFeedKindId id) { return kKinds.at(static_cast<std::size_t>(id)); }

// The kind is found through the syntax of the setting; an unrecognised setting gives nullptr.
const TFeedKind* FindFeedKind(const QString& feed) {
  const TFeedSyntax* syntax = FindFeedSyntax(feed.toStdString());
  return syntax ? &FeedKind(syntax->Id) : nullptr;
}

// The setting is trimmed before both the lookup and the split, so surrounding blanks never reach a
// kind's Rest.
std::unique_ptr<TFeed> MakeFeed(const TStandInSettings& settings, const QString& applicationDir) {
  const QString feed = QString::fromStdString(settings.Feed).trimmed();
  const TFeedKind* kind = FindFeedKind(feed);
  if (!kind) return std::make_unique<TNoFeed>(QStringLiteral("unsupported feed: %1").arg(feed));
  return kind->Make({feed, feed.mid(static_cast<qsizetype>(kind->Prefix().size())), settings, applicationDir});
}

// The last colon separates the port, so "[::1]:8001" gives host "::1". A colon at the start, as in
// ":14580", an empty host, or a port of 0, over 65535 or not a number fails. On failure, host and
// port are left unchanged.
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
