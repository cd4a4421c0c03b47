// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host: serves the host application's objects in this process.
//
// It runs a list of feeds at once (a TNC beside APRS-IS): each line of a feed becomes a DataAvailable event raised from
// the Qt event loop, during which GetPacket gives the line's monitor text; the line's source joins the station list. A
// copy of a packet that another feed brought in the last half minute is counted once. Closing the map window, the
// host's one window, raises Oxbel32IsClosing.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aprs/APRSData.h"
#include "history/HistoryStore.h"
#include "host/Oxbel32_TLB.h"
#include "settings/PrivateProfile.h"
#include "settings/SettingsFolder.h"
#include "standin/MonitorText.h"
#include "standin/NameIndex.h"
#include "standin/base/RecentPackets.h"
#include "standin/base/StandInSettings.h"
#include "standin/feeds/Feed.h"
#include "standin/map/HeardStation.h"
#include "standin/map/StandInMap.h"
#include "standin/sending/MessagingService.h"
#include "theme/ThemePalette.h"

namespace standin {

class TMapWindow;
class TTileFetcher;

class TStandInStationInfo : public host::_clsStationInfo {
 public:
  void SetCallsign(host::WideString callsign) override { Station.SetCallsign(host::NarrowText(callsign)); }
  host::WideString GetCallsign() override { return host::WidenText(Station.Callsign()); }
  host::WideString GetSymbolCode() override;
  host::WideString GetSymbolTable() override;
  host::WideString GetHeader() override { return host::WidenText(Station.Header()); }
  host::WideString GetInfoField() override { return host::WidenText(Station.InfoField()); }

  THeardStation Station;
};

class TStandInMyInfo : public host::_clsMyInfo {
 public:
  host::WideString GetMyCallsign() override { return host::WidenText(MyCallsign); }
  std::string MyCallsign;
};

// The stored history the host restores its station list and tracks from at
// start, and its time bar reads: a SQLite file or a "postgresql://" address
// (empty: no history), and how far back a restart looks, in minutes.
// The messages' own file in the settings folder, when there is no history.
inline constexpr std::string_view kMessagesFileName = "tarvik-messages.sqlite";

struct THostHistory {
  std::string Database;
  int RestoreMinutes = 0;
};

// The station-list entry of a callsign: a blank, then the callsign padded with blanks to 9 characters.
std::string StationEntry(std::string_view callsign);

class TStandInHost : public QObject,
                     public host::THostServer,
                     public host::_clsOxb,
                     public std::enable_shared_from_this<TStandInHost> {
  Q_OBJECT
 public:
  using TTimeSource = std::function<TClockTime()>;

  // `applicationDir` is where the demo feed is looked for first.
  TStandInHost(TStandInSettings settings, const QString& applicationDir);
  ~TStandInHost() override;

  // host::THostServer
  std::shared_ptr<host::_clsOxb> CreateOxb() override;
  std::shared_ptr<host::_clsStationInfo> CreateStationInfo() override;
  std::shared_ptr<host::_clsMyInfo> CreateMyInfo() override;

  // host::_clsOxb
  host::WideString GetPacket() override;
  std::int16_t GetStationCount() override;
  host::WideString GetStationEntry(std::int16_t& index) override;
  std::int16_t GetStationInfo(host::_clsStationInfo& info) override;
  std::int16_t GetMyInfo(host::_clsMyInfo& info) override;
  std::shared_ptr<host::_clsOxbMap> GetMap() override;
  void RedrawMap() override;
  int Advise(host::_clsOxbEvents* sink) override;
  void Unadvise(int cookie) override;

  // Start and stop every feed.
  void StartFeed();
  void StopFeed();
  // Closes the first feed, starts `feed` (a Feed setting, as FeedSetting.h spells it)
  // with `filter` as its Filter setting when given, and keeps both in the settings
  // file. False, with the reason in the window, when the file could not be written;
  // the new feed runs all the same.
  bool ChangeFeed(const std::string& feed, const std::optional<std::string>& filter = std::nullopt);
  void ShowWindow();
  // The user turned "Filter follows map" on or off: the APRS-IS feed follows the
  // view (Filter=view) or goes back to the filter typed before (kept as FilterLast).
  bool SetFilterFollowsMap(bool on);
  // The View menu's filters: applied to the map and kept in the settings file.
  bool SetMapFilter(const TMapFilter& filter);
  // The settings dialog's OK: every key written in one replace of the file, then
  // applied at once. A changed feed replaces the running one and changed tiles
  // the tile client, without a restart. False, with the reason in the window,
  // when the file could not be written (the change is applied all the same).
  bool ApplySettings(const TStandInSettings& wanted);
  // Opens the settings dialog and applies what the user confirms.
  void OpenSettings();
  // The user turned online tiles on or off: the choice is kept in the settings file.
  bool SetTilesOn(bool on);
  // The user chose how weather stations' labels show their weather: the map
  // follows and the choice is kept in the settings file.
  bool SetWeatherUnits(const TWeatherUnits& units);
  // The user chose a look: both windows and the dialogs take it at once, the
  // map its colours, and the choice is kept in the settings file.
  bool SetTheme(TTheme theme);
  // The tiles the map window draws under its stations.
  TTileFetcher& Tiles() const { return *m_tiles; }
  // The user closed the host: the feed stops and the clients hear Oxbel32IsClosing.
  void Close();

  // One TNC2 line heard by the feed at `feed`, on radio port `radioPort` or by
  // the Internet (kInternetPort): the station list learns it and
  // DataAvailable is raised, unless another feed brought it first.
  void HandleLine(const QByteArray& line, int radioPort = 1, std::size_t feed = 0);

  const TStandInSettings& Settings() const { return m_settings; }
  // The first feed (Feed=): the one the Feed menu and ChangeFeed act on.
  TFeed& Feed() { return *m_feeds.front().Feed; }
  // Every feed, the first first, then Feed2=, Feed3=...
  std::size_t FeedCount() const { return m_feeds.size(); }
  TFeed& Feed(std::size_t index) { return *m_feeds.at(index).Feed; }
  // Copies of a packet that another feed had brought first: counted once, not handed on.
  std::uint64_t Duplicates() const { return m_duplicates; }
  const std::shared_ptr<TStandInMap>& Map() const { return m_map; }
  const THeardStations& Stations() const { return m_stations; }
  int HeardCount() const { return static_cast<int>(m_stations.size()); }
  // Stations let go because the list reached its limit (Settings().MaxStations).
  std::uint64_t LetGo() const { return m_letGo; }
  // Frames handed to the clients as DataAvailable since the host started.
  std::uint64_t LinesHandled() const { return m_linesHandled; }
  // The host's one window: the map with the host's menus and state.
  TMapWindow* Window() const { return m_mapWindow.get(); }
  TMapWindow* MapWindow() const { return m_mapWindow.get(); }
  // Keeps the map window's placement (MapWindow=) and its view (Map=) in the
  // settings file, for the next start; false, with the reason in the window, when it cannot.
  bool KeepMapPlacement();
  // The clock of the monitor text's time stamp (local time unless replaced).
  void SetTimeSource(TTimeSource source) {
    m_timeSource = std::move(source);
    m_clockRead = false;
  }

  // Fills the station list, and the map window's stations and tracks, from the
  // packets `store` received in the `minutes` before `now` (seconds since 1970),
  // each at the time it was heard, as if the feed had brought them: the map
  // comes back as it was. The clients hear none of them. How many stations
  // came back, said in the window's state too. Throws tarvik::THistoryError
  // when the store cannot be read, with the list as far as it came.
  std::size_t RestoreFrom(tarvik::THistoryStore& store, std::int64_t now, int minutes);
  // Opens a reader of the stored history (its own connection: the program
  // writes through another), restores from its last RestoreMinutes and gives
  // the map window's time bar to it. A history that cannot be opened or read
  // leaves the host without it, the reason in the window's state.
  void OpenHistory(const THostHistory& history, std::int64_t now);
  tarvik::THistoryStore* History() const { return m_history.get(); }
  // Starts the own station's messages and beacon over the feeds, kept in the
  // history when there is one, else, for a real own call, in a file of their
  // own beside the settings (kMessagesFileName).
  void StartMessaging();
  TMessagingService* Messaging() const { return m_messaging.get(); }

 signals:
  void StationsChanged();
  // A line from the station at `index` of Stations() was learnt.
  void StationHeard(std::size_t index);
  // Only how the station at `index` was heard changed: a radio feed heard
  // what the Internet had brought first.
  void StationHowHeard(std::size_t index);
  // The station at `index` left the list (a killed object or item); the last
  // station of Stations() now stands at `index`.
  void StationRemoved(std::size_t index);

 private:
  void Raise(host::TOxbEvent event);
  // The line parsed into the packet the list reuses; nothing when it is no APRS packet.
  const aprs::TAprsPacket* ParseForList(const TTnc2Line& line);
  // The index of the line's source in the station list, or nothing when it has none.
  std::optional<std::size_t> LearnStation(const TTnc2Line& line, THeardVia via = THeardVia::FromPath,
                                          std::size_t feed = 0);
  // A radio feed heard a packet the Internet had brought first: its station was heard on radio.
  void HeardOnRadioToo(const TTnc2Line& line, std::size_t feed);
  // Takes the entry named `name` (any case) out of the station list.
  void ForgetStation(std::string_view name);
  // The place in m_stations of a name in capitals.
  std::optional<std::uint32_t> FindStation(std::string_view upperName) const;
  auto NameAt() const {
    return [this](std::uint32_t place) -> std::string_view { return m_stations[place].Callsign(); };
  }
  // Lets the oldest-heard stations go, down to a little below the limit, so
  // that a flood of new calls pays for the walk over the list once in many.
  void TrimToLimit();
  void UpdateWindow();
  // Puts the map window where it was left, or at first start on the screen's
  // left part, beside the room the client's window takes.
  void PlaceMapWindow();
  // The window's count of stations follows the feed a few times a second, not line by line.
  void ScheduleWindowUpdate();
  // The monitor text's time: read once for the lines of one turn of the event loop.
  TClockTime BatchClock();
  // One running feed, whether its lines come by the Internet (APRS-IS), and its short name.
  struct TRunningFeed {
    std::unique_ptr<TFeed> Feed;
    bool Internet = false;
    QString Name;  // "TNC", "APRS-IS"...
  };
  // The feed of the setting at `index` of FeedList, connected to the host.
  TRunningFeed MakeFeedAt(std::size_t index);
  void StopAndForget(TRunningFeed& feed);
  // Stops the feed at `index` and starts one made from the settings.
  void RestartFeed(std::size_t index);
  // Stops every feed and starts the list the settings give.
  void RestartFeeds();
  // Tells the messaging service the feeds it may send on.
  void GiveFeedsToMessaging();
  // What the window says of the feeds: each one's description and state, and a short label each.
  QString FeedsState(QStringList& labels) const;
  // The tile client for the settings' Tiles, cache and attribution.
  void MakeTiles();
  // Runs `write` on the settings file (its folder made first when it is the
  // user's); false, with the reason kept for the window, when it fails.
  bool KeepInSettings(const std::function<settings::TWriteResult(const std::string& iniPath)>& write);
  // Writes the entries to the settings file in one replace, all or none.
  bool KeepEntries(const std::vector<settings::TProfileEntry>& entries);
  // Keeps the window's placement and view; a failure is told on standard error, once.
  void KeepAtExit();

  TStandInSettings m_settings;
  // Made before any look is applied: it notes the platform's own.
  theme::TLookSwitch m_looks;
  std::vector<TRunningFeed> m_feeds;  // never empty: the first is Feed=
  TRecentPackets m_recent;
  std::uint64_t m_duplicates = 0;
  std::shared_ptr<TStandInMap> m_map;
  THeardStations m_stations;
  TNameIndex m_stationIndex;
  std::uint64_t m_learnt = 0;
  std::uint64_t m_letGo = 0;
  std::vector<std::pair<int, host::_clsOxbEvents*>> m_sinks;
  int m_nextCookie = 1;
  host::WideString m_packet;  // the monitor text, during DataAvailable only
  TTimeSource m_timeSource;
  QString m_applicationDir;
  std::string m_settingsError;
  bool m_exitFailureTold = false;
  std::string m_historyState;  // what the start made of the stored history
  QTimer m_windowUpdate;
  std::string m_packetText;        // the line being learnt, kept to reuse its buffer
  aprs::TAprsPacket m_listPacket;  // what the list learns a line from, reused
  std::string m_monitorText;       // the monitor text being made, kept to reuse its buffer
  bool m_raising = false;          // inside DataAvailable
  TClockTime m_clock;
  bool m_clockRead = false;
  std::uint64_t m_linesHandled = 0;
  std::unique_ptr<TTileFetcher> m_tiles;
  bool m_placedMaximized = false;
  std::unique_ptr<tarvik::THistoryStore> m_history;      // before the window, which reads it
  std::unique_ptr<tarvik::THistoryStore> m_messageFile;  // the messages' own file, without a history
  std::unique_ptr<TMessagingService> m_messaging;        // before the window, whose menus reach it
  std::unique_ptr<TMapWindow> m_mapWindow;               // last: it reads the map and the stations above
};

// Loads data/basemap.bin, and the detail over it (detail.bin, places.bin), into
// the map window; each file that cannot be read is left out, and the window
// told which and why.
void LoadMapBasemap(TMapWindow& window, const QString& applicationDir);

// Reads the settings at `iniPath`, opens the host window and starts the feed.
std::shared_ptr<TStandInHost> StartStandInHost(const QString& iniPath);
// The same with Oxbel32.INI in the program's settings folder: the starter that
// the program registers with the host registry.
std::shared_ptr<TStandInHost> StartStandInHost(const settings::TSettingsFolder& folder);
// The same with the stored history it restores from and its time bar reads.
std::shared_ptr<TStandInHost> StartStandInHost(const settings::TSettingsFolder& folder, const THostHistory& history);

}  // namespace standin
