// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/StandInHost.h"

#include "settings/PrivateProfile.h"
#include "standin/feeds/FeedKinds.h"
#include "standin/feeds/FeedMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "aprs/APRSParser.h"
#include "messaging/Callsign.h"
#include "standin/HostMenus.h"
#include "standin/HostSettingsDialog.h"
#include "standin/MapPlacement.h"
#include "standin/ShortcutsDialog.h"
#include "standin/ThemeMenu.h"
#include "standin/base/SettingsChecks.h"
#include "standin/feeds/ViewFilter.h"
#include "standin/map/Basemap.h"
#include "standin/map/FilterMenu.h"
#include "standin/map/Places.h"
#include "standin/mapwindow/MapWindow.h"
#include "standin/sending/MessagingMenu.h"
#include "standin/tiles/TileFetcher.h"
#include "standin/tiles/TilesSetting.h"
#include "text/Text.h"

namespace standin {

namespace {

constexpr std::size_t kCallsignColumns = 9;  // characters 2 to 10 of an entry
constexpr std::size_t kMaxStations = std::numeric_limits<std::int16_t>::max();
constexpr int kWindowUpdateMs = 200;
constexpr int kLostShownMs = 10000;  // a lost feed stays said in the status bar this long

host::WideString OneChar(char c) { return c ? host::WidenText(std::string_view(&c, 1)) : host::WideString(); }

TClockTime LocalClockTime() {
  const QTime now = QTime::currentTime();
  return {now.hour(), now.minute(), now.second()};
}

}  // namespace

host::WideString TStandInStationInfo::GetSymbolCode() { return OneChar(Station.SymbolCode); }
host::WideString TStandInStationInfo::GetSymbolTable() { return OneChar(Station.SymbolTable); }

std::string StationEntry(std::string_view callsign) {
  std::string entry = " ";
  entry += callsign;
  if (callsign.size() < kCallsignColumns) entry.append(kCallsignColumns - callsign.size(), ' ');
  return entry;
}

TStandInHost::TStandInHost(TStandInSettings settings, const QString& applicationDir)
    : m_settings(std::move(settings)),
      m_map(std::make_shared<TStandInMap>(m_settings.Map, m_settings.Trace)),
      m_timeSource(LocalClockTime),
      m_applicationDir(applicationDir) {
  m_map->OnViewMoved = [this](const TMapRect& bounds) {
    for (const TRunningFeed& running : m_feeds) running.Feed->ViewChanged(bounds);
  };
  for (std::size_t index = 0; index < FeedList(m_settings).size(); ++index) m_feeds.push_back(MakeFeedAt(index));
  m_windowUpdate.setSingleShot(true);
  m_windowUpdate.setInterval(kWindowUpdateMs);
  connect(&m_windowUpdate, &QTimer::timeout, this, [this] { UpdateWindow(); });
  MakeTiles();
  // The platform's look is already on.
  if (m_settings.Theme != TTheme::System) m_looks.Apply(m_settings.Theme);
  // A settings file too large to read was recovered, or could not be: told
  // where tarvik.INI's is, and in the window until the next save.
  if (!m_settings.LoadNotice.empty()) {
    std::fprintf(stderr, "tarvik: %s\n", m_settings.LoadNotice.c_str());
    m_settingsError = m_settings.LoadNotice;
  }
}

void TStandInHost::MakeTiles() {
  const TTilesAtStart tiles = TilesAtStart(m_settings);
  const QString cacheRoot = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  auto fetcher = std::make_unique<TTileFetcher>(tiles.Template, QString::fromUtf8(m_settings.TilesAttribution),
                                                TTileDiskCache::FolderFor(cacheRoot, tiles.Template));
  fetcher->SetOptions({.DiskBytes = qint64{m_settings.TilesCacheMB} * 1024 * 1024,
                       .DiskFolder = TTileDiskCache::AllServersFolder(cacheRoot)});
  fetcher->SetEnabled(tiles.On);
  connect(fetcher.get(), &TTileFetcher::StateChanged, this, [this] { UpdateWindow(); });
  // The map lets go of the old client before it goes.
  if (m_mapWindow) m_mapWindow->SetTiles(fetcher.get());
  m_tiles = std::move(fetcher);
}

bool TStandInHost::ApplySettings(const TStandInSettings& wanted) {
  const auto feedOf = [](const TStandInSettings& s) {
    return std::tie(s.Feed, s.MoreFeeds, s.FeedRate, s.Login, s.Passcode, s.Filter, s.SerialFlow, s.SerialInit,
                    s.MyCall);
  };
  const auto tilesOf = [](const TStandInSettings& s) {
    return std::tie(s.Tiles, s.TilesLast, s.TilesAttribution, s.TilesCacheMB);
  };
  const bool feedChanged = feedOf(wanted) != feedOf(m_settings);
  const bool tilesChanged = tilesOf(wanted) != tilesOf(m_settings);
  const bool kept = KeepInSettings([&wanted](const std::string&) { return SaveStandInSettings(wanted); });
  m_settings = wanted;
  if (m_mapWindow) {
    m_mapWindow->SetOwnPosition(ParseOwnPosition(m_settings.MyPosition));
    m_mapWindow->SetOwnCall(m_settings.MyCall);
  }
  if (feedChanged) RestartFeeds();
  if (m_messaging) m_messaging->SetSetup(SendingSetupOf(m_settings));
  if (tilesChanged) MakeTiles();
  UpdateWindow();
  return kept;
}

void TStandInHost::OpenSettings() {
  THostSettingsDialog dialog(m_settings, m_mapWindow.get());
  if (dialog.exec() != QDialog::Accepted) return;
  if (const auto wanted = dialog.Checked()) ApplySettings(*wanted);
}

bool TStandInHost::SetFilterFollowsMap(bool on) {
  if (on == IsViewFilter(m_settings.Filter)) return true;
  if (on) {
    m_settings.FilterLast = m_settings.Filter;
    m_settings.Filter = std::string(kViewFilter);
  } else {
    m_settings.Filter = m_settings.FilterLast;
  }
  for (const TRunningFeed& running : m_feeds) running.Feed->FollowView(on);
  const bool kept =
      KeepEntries({{kHostSection, "Filter", m_settings.Filter}, {kHostSection, "FilterLast", m_settings.FilterLast}});
  UpdateWindow();
  return kept;
}

bool TStandInHost::SetTilesOn(bool on) {
  m_tiles->SetEnabled(on);
  const bool kept = KeepInSettings(
      [this](const std::string& iniPath) { return KeepTilesChoice(iniPath, m_tiles->Enabled(), m_tiles->Template()); });
  UpdateWindow();
  return kept;
}

bool TStandInHost::SetMapFilter(const TMapFilter& filter) {
  m_settings.Show = filter;
  if (m_mapWindow) m_mapWindow->SetFilter(filter);
  const bool kept = KeepEntries(MapFilterEntries(filter));
  UpdateWindow();
  return kept;
}

bool TStandInHost::SetWeatherUnits(const TWeatherUnits& units) {
  m_settings.Weather = units;
  if (m_mapWindow) m_mapWindow->SetWeatherUnits(units);
  const bool kept = KeepEntries(WeatherUnitsEntries(units));
  UpdateWindow();
  return kept;
}

bool TStandInHost::SetTheme(TTheme theme) {
  m_settings.Theme = theme;
  m_looks.Apply(theme);
  if (m_mapWindow) m_mapWindow->SetMapStyle(MapStyleFor(theme));
  const bool kept = KeepEntries({{kHostSection, std::string(kThemeKey), std::string(ThemeValue(theme))}});
  UpdateWindow();
  return kept;
}

bool TStandInHost::KeepEntries(const std::vector<settings::TProfileEntry>& entries) {
  return KeepInSettings(
      [&entries](const std::string& iniPath) { return settings::WritePrivateProfileStrings(entries, iniPath); });
}

bool TStandInHost::KeepInSettings(const std::function<settings::TWriteResult(const std::string& iniPath)>& write) {
  m_settingsError.clear();
  if (m_settings.IniPath.empty()) return true;
  settings::TWriteResult written{true, {}};
  if (m_settings.MakeIniFolder) written = settings::MakeFolder(m_settings.IniFolder);
  if (written.Ok) written = write(m_settings.IniPath);
  if (!written.Ok) m_settingsError = "Unable to write to " + m_settings.IniPath + ": " + written.Reason;
  return written.Ok;
}

// The feeds' short names (FeedShortName) for the catalogue, shown through the "FeedKinds" context.
[[maybe_unused]] constexpr const char* kFeedShortNames[] = {
    QT_TRANSLATE_NOOP("FeedKinds", "Replay"), QT_TRANSLATE_NOOP("FeedKinds", "APRS-IS"),
    QT_TRANSLATE_NOOP("FeedKinds", "TNC"), QT_TRANSLATE_NOOP("FeedKinds", "Feed")};

TStandInHost::TRunningFeed TStandInHost::MakeFeedAt(std::size_t index) {
  const std::vector<std::string> list = FeedList(m_settings);
  TStandInSettings settings = m_settings;
  settings.Feed = list.at(index);
  const TFeedKind* kind = FindFeedKind(QString::fromStdString(settings.Feed));
  TRunningFeed running{MakeFeed(settings, m_applicationDir), kind && kind->Id == TFeedKindId::AprsIs,
                       QCoreApplication::translate("FeedKinds", kind ? FeedShortName(kind->Id).data() : "Feed")};
  TFeed* feed = running.Feed.get();
  feed->ViewChanged(m_map->Bounds());
  // A replay's lines are radio frames unless their path says otherwise; APRS-IS's all come by the Internet.
  const int port = running.Internet ? kInternetPort : 1;
  connect(feed, &TFeed::LineReceived, this,
          [this, port, index](const QByteArray& line) { HandleLine(line, port, index); });
  connect(feed, &TFeed::RadioLineReceived, this,
          [this, index](const QByteArray& line, int radioPort) { HandleLine(line, radioPort, index); });
  connect(feed, &TFeed::StateChanged, this, [this] { UpdateWindow(); });
  // Said in the status bar, which screen readers hear, as well as in the feed's state.
  connect(feed, &TFeed::Lost, this, [this, name = running.Name](const QString& why) {
    if (m_mapWindow) m_mapWindow->StatusBar()->showMessage(tr("%1 lost: %2").arg(name, why), kLostShownMs);
  });
  return running;
}

void TStandInHost::StopAndForget(TRunningFeed& running) {
  running.Feed->disconnect(this);
  running.Feed->Stop();
}

bool TStandInHost::ChangeFeed(const std::string& feed, const std::optional<std::string>& filter) {
  m_settings.Feed = feed;
  if (filter) {
    // Following the map keeps the filter it replaces for "Filter follows map" to turn back to.
    if (IsViewFilter(*filter) && !IsViewFilter(m_settings.Filter)) m_settings.FilterLast = m_settings.Filter;
    m_settings.Filter = *filter;
    if (m_mapWindow) ShowFilterFollowsMap(*m_mapWindow, IsViewFilter(*filter));
  }
  std::vector<settings::TProfileEntry> entries{{kHostSection, "Feed", feed}};
  if (filter) {
    entries.push_back({kHostSection, "Filter", m_settings.Filter});
    entries.push_back({kHostSection, "FilterLast", m_settings.FilterLast});
  }
  const bool kept = KeepEntries(entries);
  RestartFeed(0);
  return kept;
}

void TStandInHost::RestartFeed(std::size_t index) {
  StopAndForget(m_feeds.at(index));
  m_feeds[index] = MakeFeedAt(index);
  m_feeds[index].Feed->Start();
  GiveFeedsToMessaging();
  UpdateWindow();
}

void TStandInHost::RestartFeeds() {
  for (TRunningFeed& running : m_feeds) StopAndForget(running);
  m_feeds.clear();
  for (std::size_t index = 0; index < FeedList(m_settings).size(); ++index) m_feeds.push_back(MakeFeedAt(index));
  GiveFeedsToMessaging();
  StartFeed();
}

void TStandInHost::GiveFeedsToMessaging() {
  if (!m_messaging) return;
  std::vector<TSendFeed> feeds;
  for (const TRunningFeed& running : m_feeds) feeds.push_back({running.Feed.get(), running.Internet, running.Name});
  m_messaging->SetFeeds(std::move(feeds));
}

void TStandInHost::StartMessaging() {
  tarvik::THistoryStore* keep = m_history.get();
  if (!keep && !m_settings.IniFolder.empty() && tarvik::messaging::CallsignProblem(m_settings.MyCall).empty()) {
    const std::string path = (std::filesystem::path(m_settings.IniFolder) / kMessagesFileName).string();
    try {
      if (m_settings.MakeIniFolder) (void)settings::MakeFolder(m_settings.IniFolder);
      m_messageFile = tarvik::OpenHistory(path).Store;
      keep = m_messageFile.get();
    } catch (const tarvik::THistoryError& error) {
      m_historyState += std::string(m_historyState.empty() ? "" : "\n") +
                        tr("Messages are not kept: %1").arg(QString::fromUtf8(error.what())).toStdString();
    }
  }
  m_messaging = std::make_unique<TMessagingService>(SendingSetupOf(m_settings), keep);
  // The own packets are heard like any other, after the send that made them has returned.
  connect(
      m_messaging.get(), &TMessagingService::LineSent, this,
      [this](const QByteArray& line, std::size_t feed) {
        const bool internet = feed < m_feeds.size() && m_feeds[feed].Internet;
        HandleLine(line, internet ? kInternetPort : 1, feed);
      },
      Qt::QueuedConnection);
  m_messaging->SetFeedOfCall([this](std::string_view upperCall) -> std::optional<std::size_t> {
    const auto place = FindStation(upperCall);
    if (!place) return std::nullopt;
    return m_stations[*place].Feed;
  });
  GiveFeedsToMessaging();
  if (m_mapWindow) AttachMessaging(*m_mapWindow, *m_messaging);
}

TStandInHost::~TStandInHost() {
  m_map->OnViewMoved = nullptr;
  KeepAtExit();
  m_mapWindow.reset();
  for (TRunningFeed& running : m_feeds) StopAndForget(running);
}

std::shared_ptr<host::_clsOxb> TStandInHost::CreateOxb() {
  // The application object is the host itself; the handle keeps the host alive.
  return {shared_from_this(), static_cast<host::_clsOxb*>(this)};
}

std::shared_ptr<host::_clsStationInfo> TStandInHost::CreateStationInfo() {
  return std::make_shared<TStandInStationInfo>();
}

std::shared_ptr<host::_clsMyInfo> TStandInHost::CreateMyInfo() { return std::make_shared<TStandInMyInfo>(); }

host::WideString TStandInHost::GetPacket() { return m_packet; }

std::int16_t TStandInHost::GetStationCount() {
  return static_cast<std::int16_t>(std::min(m_stations.size(), kMaxStations));
}

host::WideString TStandInHost::GetStationEntry(std::int16_t& index) {
  if (index < 0 || index >= GetStationCount()) throw std::out_of_range("No station at index " + std::to_string(index));
  return host::WidenText(StationEntry(m_stations[static_cast<std::size_t>(index)].Callsign()));
}

std::int16_t TStandInHost::GetStationInfo(host::_clsStationInfo& info) {
  auto* mine = dynamic_cast<TStandInStationInfo*>(&info);
  if (!mine) throw std::invalid_argument("The station object does not belong to this host");
  const std::string callsign = text::Upper(text::Trim(mine->Station.Callsign()));
  const std::optional<std::uint32_t> place = FindStation(callsign);
  if (!place) {
    mine->Station = THeardStation{callsign, {}, {}};
    return 0;
  }
  mine->Station = m_stations[*place];
  return 1;
}

std::int16_t TStandInHost::GetMyInfo(host::_clsMyInfo& info) {
  auto* mine = dynamic_cast<TStandInMyInfo*>(&info);
  if (!mine) throw std::invalid_argument("The own-station object does not belong to this host");
  mine->MyCallsign = m_settings.MyCall;
  return 1;
}

std::shared_ptr<host::_clsOxbMap> TStandInHost::GetMap() { return m_map; }

void TStandInHost::RedrawMap() { m_map->Redraw(); }

int TStandInHost::Advise(host::_clsOxbEvents* sink) {
  if (!sink) throw std::invalid_argument("No event sink to advise");
  const int cookie = m_nextCookie++;
  m_sinks.emplace_back(cookie, sink);
  return cookie;
}

void TStandInHost::Unadvise(int cookie) {
  std::erase_if(m_sinks, [cookie](const auto& entry) { return entry.first == cookie; });
}

void TStandInHost::Raise(host::TOxbEvent event) {
  // A sink may unadvise itself or others while it handles the event: walk a copy of
  // the cookies and call only sinks that are still connected.
  std::vector<int> cookies;
  cookies.reserve(m_sinks.size());
  for (const auto& entry : m_sinks) cookies.push_back(entry.first);
  for (const int cookie : cookies) {
    const auto it = std::find_if(m_sinks.begin(), m_sinks.end(), [cookie](const auto& e) { return e.first == cookie; });
    if (it == m_sinks.end()) continue;
    try {
      it->second->Invoke(event);
    } catch (...) {
      // A client's failure is its own; the host goes on with the next one.
    }
  }
}

const aprs::TAprsPacket* TStandInHost::ParseForList(const TTnc2Line& line) {
  m_packetText.assign(line.Header);
  m_packetText += ':';
  m_packetText += line.Info;
  // The list reads no receive time and no path strings: neither is made.
  aprs::TParseOptions options;
  options.Received = aprs::TDateTime{};
  options.PathStrings = false;
  if (!aprs::ParsePacketInto(m_packetText, m_listPacket, options)) return nullptr;
  return &m_listPacket;
}

std::optional<std::size_t> TStandInHost::LearnStation(const TTnc2Line& line, THeardVia via, std::size_t feed) {
  // Only what parses as APRS joins the list: noise on a channel is no station.
  const aprs::TAprsPacket* packet = ParseForList(line);
  if (!packet || packet->DataType == aprs::TAprsDataType::dtUnknown) return std::nullopt;
  // An object or item is an entry of its own, under its name, whoever sends it.
  const bool placedBySender =
      packet->DataType == aprs::TAprsDataType::dtObject || packet->DataType == aprs::TAprsDataType::dtItem;
  const TUpperName sender(SourceText(line.Header));
  const std::string_view name = placedBySender ? std::string_view(packet->AprsObject.Name) : sender.View();
  const std::string_view destination = line.Header.substr(line.Header.find('>') + 1);
  if (!IsStationCallsign(sender.View()) || !IsStationCallsign(destination.substr(0, destination.find(','))) ||
      (placedBySender && !IsObjectName(name)))
    return std::nullopt;
  if (placedBySender && !packet->AprsObject.Active) {
    ForgetStation(name);
    return std::nullopt;
  }
  const TUpperName key(name);
  std::optional<std::uint32_t> place = FindStation(key.View());
  if (!place) {
    if (m_stations.size() >= static_cast<std::size_t>(m_settings.MaxStations)) TrimToLimit();
    place = static_cast<std::uint32_t>(m_stations.size());
    m_stations.emplace_back(name, std::string_view(), std::string_view());
    m_stationIndex.Set(key.View(), *place, NameAt());
    emit StationsChanged();
  }
  const std::size_t index = *place;
  THeardStation& station = m_stations[index];
  station.PlacedBySender = placedBySender;
  station.HeardSerial = ++m_learnt;
  station.Via = via;
  station.Feed = static_cast<std::uint8_t>(feed);
  station.SetLine(line.Header, line.Info);
  // A frame without a symbol (a message, a status) leaves the last one known.
  if (packet->SymbolTable && packet->SymbolCode) {
    station.SymbolTable = packet->SymbolTable;
    station.SymbolCode = packet->SymbolCode;
  }
  // A status's locator is a square tens of kilometres wide, not where the
  // radio is: it places only a station that has no place yet.
  const bool placedByStatus = packet->DataType == aprs::TAprsDataType::dtStatus && station.HasPosition;
  if (packet->Position.Valid && !placedByStatus && std::isfinite(packet->Position.Latitude.Value) &&
      std::isfinite(packet->Position.Longitude.Value)) {
    station.HasPosition = true;
    station.Latitude = packet->Position.Latitude.Value;
    station.Longitude = packet->Position.Longitude.Value;
  }
  return index;
}

std::optional<std::uint32_t> TStandInHost::FindStation(std::string_view upperName) const {
  return m_stationIndex.Find(upperName, NameAt());
}

void TStandInHost::ForgetStation(std::string_view name) {
  const TUpperName key(name);
  const std::optional<std::uint32_t> place = FindStation(key.View());
  if (!place) return;
  const std::size_t hole = *place;
  m_stationIndex.Erase(key.View(), NameAt());
  // The last entry takes the hole, so that forgetting costs the same however many are heard.
  if (hole + 1 != m_stations.size()) {
    // Its slot found while it still sits at the end, where the slot says it is.
    m_stationIndex.Set(TUpperName(m_stations.back().Callsign()).View(), static_cast<std::uint32_t>(hole), NameAt());
    m_stations[hole] = std::move(m_stations.back());
  }
  m_stations.pop_back();
  emit StationRemoved(hole);
  emit StationsChanged();
}

void TStandInHost::TrimToLimit() {
  constexpr std::size_t kHeadroomDivisor = 64;
  const auto limit = static_cast<std::size_t>(std::max(m_settings.MaxStations, 1));
  // Room for the one about to join, and headroom below the limit.
  const std::size_t excess = m_stations.size() + 1 - limit + limit / kHeadroomDivisor;
  std::vector<std::pair<std::uint64_t, std::string>> heard;
  heard.reserve(m_stations.size());
  for (const THeardStation& station : m_stations) heard.emplace_back(station.HeardSerial, station.Callsign());
  const auto last = heard.begin() + static_cast<std::ptrdiff_t>(std::min(excess, heard.size()));
  std::nth_element(heard.begin(), last - 1, heard.end());
  for (auto it = heard.begin(); it != last; ++it) ForgetStation(it->second);
  m_letGo += static_cast<std::uint64_t>(last - heard.begin());
}

void TStandInHost::HeardOnRadioToo(const TTnc2Line& line, std::size_t feed) {
  const aprs::TAprsPacket* packet = ParseForList(line);
  if (!packet) return;
  const bool placedBySender =
      packet->DataType == aprs::TAprsDataType::dtObject || packet->DataType == aprs::TAprsDataType::dtItem;
  const std::optional<std::uint32_t> place = FindStation(
      TUpperName(placedBySender ? std::string_view(packet->AprsObject.Name) : SourceText(line.Header)).View());
  if (!place || m_stations[*place].Via == THeardVia::Radio) return;
  m_stations[*place].Via = THeardVia::Radio;
  m_stations[*place].Feed = static_cast<std::uint8_t>(feed);
  emit StationHowHeard(*place);
}

void TStandInHost::HandleLine(const QByteArray& bytes, int radioPort, std::size_t feed) {
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  auto line = SplitTnc2(text);
  if (!line) return;  // not a frame
  if (radioPort != kInternetPort)
    if (const auto port = TakeRadioPort(line->Header)) radioPort = *port;
  const bool internet = CameByInternet(*line, radioPort);
  // One feed hands on every copy it hears, as it always did; with more, a copy
  // another feed brought first is counted once.
  if (m_feeds.size() > 1) {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (m_recent.Note(line->Header, line->Info, static_cast<unsigned>(feed), now) == TPacketCopy::OtherFeed) {
      ++m_duplicates;
      if (!internet) HeardOnRadioToo(*line, feed);
      return;
    }
  }
  ++m_linesHandled;
  // A sink that lets go of the last reference to the host must not pull it away mid-call.
  const auto keepAlive = weak_from_this().lock();
  if (const auto index = LearnStation(*line, internet ? THeardVia::Internet : THeardVia::Radio, feed))
    emit StationHeard(*index);
  if (m_messaging) m_messaging->Heard(line->Header, line->Info, feed);
  FormatMonitorTextInto(*line, BatchClock(), radioPort, m_monitorText);
  if (m_raising) {
    // A client that pumps events inside DataAvailable hears this line nested
    // in the one before; that one's text comes back when this event is over.
    const host::WideString outer = std::exchange(m_packet, host::WidenText(m_monitorText));
    Raise(host::TOxbEvent::DataAvailable);
    m_packet = outer;
  } else {
    // The text is widened into the buffer of the last one.
    m_packet.resize(m_monitorText.size());
    std::transform(m_monitorText.begin(), m_monitorText.end(), m_packet.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    m_raising = true;
    Raise(host::TOxbEvent::DataAvailable);
    m_raising = false;
    m_packet.clear();  // the text is there during the event only; its buffer stays
  }
  ScheduleWindowUpdate();
}

std::size_t TStandInHost::RestoreFrom(tarvik::THistoryStore& store, std::int64_t now, int minutes) {
  constexpr std::int64_t kSecondsPerMinute = 60;
  const std::size_t before = m_stations.size();
  const double clock = m_mapWindow ? m_mapWindow->Clock() : 0.0;
  tarvik::THistoryQuery query;
  query.From = now - std::int64_t{minutes} * kSecondsPerMinute;
  query.Until = now + 1;
  std::size_t restored = 0;
  const auto count = [&] {
    restored = m_stations.size() - std::min(before, m_stations.size());
    m_historyState = tr("Stations from the history: %1 (the last %2 minutes)").arg(restored).arg(minutes).toStdString();
  };
  try {
    store.Read(query, [&](const tarvik::THistoryRecord& record) {
      const auto line = SplitTnc2(record.Line);
      if (!line) return true;
      const auto index =
          LearnStation(*line, record.Via == tarvik::THistoryVia::Internet ? THeardVia::Internet : THeardVia::Radio);
      // The map's clock runs from the window's start: a packet is as old on it as it was when stored.
      if (index && m_mapWindow)
        m_mapWindow->StationHeardAt(*index, clock - static_cast<double>(std::max<std::int64_t>(0, now - record.Time)));
      return true;
    });
  } catch (const tarvik::THistoryError&) {
    count();
    UpdateWindow();
    throw;
  }
  count();
  UpdateWindow();
  return restored;
}

void TStandInHost::OpenHistory(const THostHistory& history, std::int64_t now) {
  if (history.Database.empty()) return;
  try {
    tarvik::THistoryOpened opened = tarvik::OpenHistory(history.Database);
    m_history = std::move(opened.Store);
    RestoreFrom(*m_history, now, history.RestoreMinutes);
    if (!opened.Message.empty()) m_historyState += "\n" + opened.Message;
  } catch (const tarvik::THistoryError& error) {
    // The host runs on without a history; the station list holds what was read before the failure.
    m_history.reset();
    m_historyState = tr("No history: %1").arg(QString::fromUtf8(error.what())).toStdString();
  }
  if (m_mapWindow) m_mapWindow->SetHistory(m_history.get(), history.Database);
  UpdateWindow();
}

TClockTime TStandInHost::BatchClock() {
  if (!m_clockRead) {
    m_clock = m_timeSource();
    m_clockRead = true;
    // Read again in the next turn of the event loop: the lines a feed hands on in one turn share one reading.
    QMetaObject::invokeMethod(
        this, [this] { m_clockRead = false; }, Qt::QueuedConnection);
  }
  return m_clock;
}

void TStandInHost::ScheduleWindowUpdate() {
  if (m_mapWindow && !m_windowUpdate.isActive()) m_windowUpdate.start();
}

void TStandInHost::StartFeed() {
  for (const TRunningFeed& running : m_feeds) running.Feed->Start();
  UpdateWindow();
}

void TStandInHost::StopFeed() {
  for (const TRunningFeed& running : m_feeds) running.Feed->Stop();
  UpdateWindow();
}

void TStandInHost::ShowWindow() {
  if (!m_mapWindow) {
    m_mapWindow = std::make_unique<TMapWindow>(m_map);
    m_mapWindow->SetWeatherUnits(m_settings.Weather);
    m_mapWindow->SetMapStyle(MapStyleFor(m_settings.Theme));
    m_mapWindow->SetFilter(m_settings.Show);
    m_mapWindow->SetOwnPosition(ParseOwnPosition(m_settings.MyPosition));
    m_mapWindow->SetOwnCall(m_settings.MyCall);
    m_mapWindow->SetHeardStations(&m_stations);
    LoadMapBasemap(*m_mapWindow, m_applicationDir);
    m_mapWindow->SetTiles(m_tiles.get());
    m_mapWindow->OnClosing = [this] { Close(); };
    connect(this, &TStandInHost::StationHeard, m_mapWindow.get(), &TMapWindow::StationHeard);
    connect(this, &TStandInHost::StationRemoved, m_mapWindow.get(), &TMapWindow::StationRemoved);
    connect(this, &TStandInHost::StationHowHeard, m_mapWindow.get(), &TMapWindow::StationHowHeard);
    TMapWindow& window = *m_mapWindow;
    AddFeedMenu(window, DialogFeedChoosers(&window, m_settings),
                [this](const TFeedChoice& choice) { ChangeFeed(choice.Feed, choice.Filter); });
    AddFilterFollowsMapEntry(window, IsViewFilter(m_settings.Filter), [this](bool on) { SetFilterFollowsMap(on); });
    AddSettingsEntry(window, [this] { OpenSettings(); });
    AddTilesEntry(window, m_tiles->Problem(), m_tiles->Enabled(), [this](bool on) { SetTilesOn(on); });
    AddWeatherEntries(window, m_settings.Weather, [this](const TWeatherUnits& units) { SetWeatherUnits(units); });
    AddFilterMenu(*HostMenu(window, QCoreApplication::translate("HostMenus", "&View")), m_settings.Show,
                  [this](const TMapFilter& filter) { SetMapFilter(filter); });
    AddThemeMenu(window, m_settings.Theme, [this](TTheme theme) { SetTheme(theme); });
    AddHelpMenu(window);
    AddShortcutsEntry(window);
    PlaceMapWindow();
  }
  UpdateWindow();
  if (QScreen* primary = QApplication::primaryScreen(); primary && !m_placedMaximized)
    // Placed by its inside with room guessed for the frame: once the frame is
    // known, all of it is kept inside the screen, the status bar at its foot with it.
    m_mapWindow->OnFramed = [window = m_mapWindow.get(), available = primary->availableGeometry()] {
      const QRect wanted = WindowForFrame(window->geometry(), window->frameGeometry(), available);
      if (wanted != window->geometry()) window->setGeometry(wanted);
    };
  if (m_placedMaximized)
    m_mapWindow->showMaximized();
  else
    m_mapWindow->show();
}

void TStandInHost::PlaceMapWindow() {
  QScreen* primary = QApplication::primaryScreen();
  if (!primary) return;
  QList<QRect> screens;
  for (const QScreen* screen : QApplication::screens()) screens.push_back(screen->availableGeometry());
  const QRect available = primary->availableGeometry();
  // The window's frame is the desktop's; room is left for a title bar above the map.
  constexpr int kTitleBarRoom = 32;
  constexpr int kBorderRoom = 4;
  const QRect inside = available.adjusted(kBorderRoom, kTitleBarRoom, -kBorderRoom, -kPlacementMargin);
  if (const auto stored = ParseMapPlacement(m_settings.MapWindow)) {
    const QRect normal = KeepOnScreens(stored->Normal, screens, inside);
    m_mapWindow->FitArea(m_settings.Map, normal.width(), normal.height());
    m_mapWindow->setGeometry(normal);
    m_placedMaximized = stored->Maximized;
    return;
  }
  // The client's windows already open: the map goes beside them, not over them.
  QRect client;
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != m_mapWindow.get() && other->isVisible()) client |= other->frameGeometry();
  if (const auto beside = client.isEmpty() ? std::nullopt : BesideClient(inside, client)) {
    // The whole side, as tall as the screen: the area in its middle, more of the map around it.
    m_mapWindow->FitArea(m_settings.Map, beside->width(), beside->height());
    m_mapWindow->setGeometry(*beside);
    return;
  }
  if (!SideBySideFits(inside, kClientWindowRoom)) {
    // A screen too small for both side by side: the map keeps the scale it
    // opened with, cut to the screen around its centre.
    m_mapWindow->setGeometry(QRect(inside.topLeft(), m_mapWindow->size().boundedTo(inside.size())));
    return;
  }
  const QRect first = FirstMapPlacement(inside, kClientWindowRoom);
  m_mapWindow->FitArea(m_settings.Map, first.width(), first.height());
  // Placed by its inside, so that the frame goes into the room left above.
  m_mapWindow->setGeometry(QRect(first.topLeft(), m_mapWindow->size()));
}

bool TStandInHost::KeepMapPlacement() {
  if (!m_mapWindow || m_settings.IniPath.empty()) return true;
  const TMapPlacement placement{m_mapWindow->normalGeometry(), m_mapWindow->isMaximized()};
  return KeepEntries(
      ViewStateEntries(FormatMapPlacement(placement), m_mapWindow->VisibleArea(), m_settings.Show, m_settings.Weather));
}

void TStandInHost::KeepAtExit() {
  // As a failed save of tarvik.INI at exit: the window is going, standard error stays.
  if (!KeepMapPlacement() && !std::exchange(m_exitFailureTold, true))
    std::fprintf(stderr, "tarvik: %s\n", m_settingsError.c_str());
}

void LoadMapBasemap(TMapWindow& window, const QString& applicationDir) {
  const QString path = FindDataFile(QStringLiteral("basemap.bin"), applicationDir);
  if (path.isEmpty()) {
    window.SetBasemap(nullptr,
                      QCoreApplication::translate("standin::TStandInHost", "No basemap: basemap.bin not found"));
  } else {
    auto basemap = std::make_shared<TBasemap>();
    std::string error;
    if (LoadBasemap(path.toStdString(), *basemap, error))
      window.SetBasemap(std::move(basemap), {});
    else
      window.SetBasemap(
          nullptr,
          QCoreApplication::translate("standin::TStandInHost", "No basemap: %1").arg(QString::fromStdString(error)));
  }
  // The detail files each on their own: one that cannot be read leaves the map the others.
  QStringList problems;
  const auto load = [&](const QString& name, auto& data, const auto& loader) {
    const QString found = FindDataFile(name, applicationDir);
    std::string error;
    if (found.isEmpty())
      problems << QCoreApplication::translate("standin::TStandInHost", "%1 not found").arg(name);
    else if (!loader(found.toStdString(), *data, error))
      problems << QString::fromStdString(error);
    else
      return;
    data.reset();
  };
  auto detail = std::make_shared<TBasemap>();
  auto places = std::make_shared<TPlaces>();
  load(QStringLiteral("detail.bin"), detail, LoadMapDetail);
  load(QStringLiteral("places.bin"), places, LoadPlaces);
  window.SetMapDetail(
      std::move(detail), std::move(places),
      problems.isEmpty()
          ? QString()
          : QCoreApplication::translate("standin::TStandInHost", "Map detail left out: %1").arg(problems.join("; ")));
}

void TStandInHost::Close() {
  const auto keepAlive = weak_from_this().lock();
  KeepAtExit();
  for (const TRunningFeed& running : m_feeds) running.Feed->Stop();
  UpdateWindow();
  Raise(host::TOxbEvent::Oxbel32IsClosing);
}

QString TStandInHost::FeedsState(QStringList& labels) const {
  QStringList described;
  for (const TRunningFeed& running : m_feeds) {
    const TFeed& feed = *running.Feed;
    // A feed that cannot run says why in both; the reason is shown once.
    QString one = feed.Description();
    if (feed.State() != one) one += QStringLiteral(" (") + feed.State() + QStringLiteral(")");
    described << one;
    labels << running.Name + QStringLiteral(": ") + feed.State();
  }
  QString state = described.join(QStringLiteral("; "));
  if (m_duplicates > 0)
    state += QStringLiteral("\n") + tr("Packets brought by two feeds, counted once: %1").arg(m_duplicates);
  return state;
}

void TStandInHost::UpdateWindow() {
  m_windowUpdate.stop();
  if (!m_mapWindow) return;
  QStringList labels;
  QString state = FeedsState(labels);
  if (!m_map->TraceError().empty()) state += QStringLiteral("\n") + QString::fromStdString(m_map->TraceError());
  if (!m_settingsError.empty()) state += QStringLiteral("\n") + QString::fromStdString(m_settingsError);
  if (!m_historyState.empty()) state += QStringLiteral("\n") + QString::fromStdString(m_historyState);
  if (m_letGo > 0)
    state += QStringLiteral("\n") + tr("Station limit of %1 reached: the oldest-heard stations go first (%2 so far)")
                                        .arg(m_settings.MaxStations)
                                        .arg(m_letGo);
  m_mapWindow->ShowHostState(state, HeardCount());
  m_mapWindow->ShowFeedStates(labels);
  m_mapWindow->ShowTilesState(m_tiles->StateText());
}

namespace {

std::shared_ptr<TStandInHost> StartWith(TStandInSettings settings, const THostHistory& history = {}) {
  auto host = std::make_shared<TStandInHost>(std::move(settings), QCoreApplication::applicationDirPath());
  host->ShowWindow();
  // Restored before the feed starts: the history's stations come first, the feed's lines after them.
  host->OpenHistory(history, QDateTime::currentSecsSinceEpoch());
  host->StartMessaging();
  host->StartFeed();
  return host;
}

}  // namespace

std::shared_ptr<TStandInHost> StartStandInHost(const QString& iniPath) {
  return StartWith(LoadStandInSettings(iniPath.toStdString()));
}

std::shared_ptr<TStandInHost> StartStandInHost(const settings::TSettingsFolder& folder) {
  return StartStandInHost(folder, THostHistory{});
}

std::shared_ptr<TStandInHost> StartStandInHost(const settings::TSettingsFolder& folder, const THostHistory& history) {
  TStandInSettings settings = LoadStandInSettings(folder.FilePath(kIniFileName));
  settings.MakeIniFolder = folder.MadeOnSave;
  return StartWith(std::move(settings), history);
}

}  // namespace standin
