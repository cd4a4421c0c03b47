// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the stand-in host: section [Host] of Oxbel32.INI, kept in the
// program's settings folder beside tarvik.INI (see SettingsFolder.h).
//
//   [Host]
//   MyCall=N0CALL
//   MyPosition=49.05,-72.03 ; or a locator (FN39wa); for distance and bearing, optional
//   Feed=demo              ; where the packets come from: one of the kinds in FeedSetting.h
//   Feed2=kiss:localhost:8001 ; more feeds running beside the first, Feed2 to Feed4;
//                          ; a missing or empty one ends the list
//   FeedRate=2             ; packets per second, 0 = as fast as the event loop allows
//   Map=-4380,2985,120,-90 ; left,top,width,height in minutes of arc
//   Trace=map-trace.txt    ; every map operation appended as one line
//   Login, Passcode        ; APRS-IS: the login (default MyCall) and its passcode (default -1)
//   Filter=view            ; APRS-IS: the area around the map's view, following it
//   SerialFlow=rtscts      ; a serial TNC's flow control
//   SerialInit=TEXT        ; sent to a serial TNC after opening, \r for CR
//   Tiles=URL-TEMPLATE     ; online map tiles, see TilesSetting.h
//   TilesCacheMB=256       ; the tiles kept on disk, cut to this many MiB oldest first
//   MaxStations=250000     ; the station list's bound: past it the oldest heard go first
//   WeatherLabels, Temperature, WindSpeed: see WeatherUnits.h
//   Theme=system           ; or light, dark: see ThemeSetting.h
//   ShowKinds, ShowHeard, ShowAgeMinutes, ShowWithinKm: see MapFilter.h
//   MapWindow=x,y,width,height,maximized ; the map window's placement, kept on exit
//   Language=system        ; the windows' language from the next start: system, en, de, fr
//
// What the program may send, in sections of their own; everything is off
// until the user turns it on:
//
//   [Transmit]
//   Enabled=1              ; sending at all
//   Radio=1                ; on the TNC feeds
//   Internet=1             ; on APRS-IS, after a verified login (Passcode above)
//   Path=WIDE1-1,WIDE2-1   ; the digipeater path of the program's radio packets
//   [Beacon]
//   Enabled=1              ; the own position beacon, from MyPosition
//   Minutes=30             ; between beacons; never under 10 on APRS-IS or 5 on radio
//   Symbol=/-              ; symbol table and code
//   PHG=PHG5360            ; the station's power, height, gain and directivity
//   Comment=TEXT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/PrivateProfile.h"
#include "standin/base/FeedSetting.h"
#include "standin/base/MapFilter.h"
#include "standin/base/MapRect.h"
#include "standin/base/ThemeSetting.h"
#include "standin/base/WeatherUnits.h"
#include "text/Units.h"

namespace standin {

// A box about two degrees wide around 49N 72W, the region of the demo feed.
inline constexpr TMapRect kDefaultMap{-73.0 * units::kMinutesPerDegree, 49.75 * units::kMinutesPerDegree,
                                      2.0 * units::kMinutesPerDegree, -1.5 * units::kMinutesPerDegree};
inline constexpr std::string_view kDefaultMyCall = "N0CALL";
inline constexpr double kDefaultFeedRate = 2.0;
inline constexpr int kDefaultTilesCacheMB = 256;
inline constexpr int kMaxTilesCacheMB = 1024 * 1024;  // a TiB: beyond it the number is a slip
// More stations than the worldwide APRS-IS feed hears in a day; a bound on a flood of made-up calls.
inline constexpr int kDefaultMaxStations = 250000;
// The feeds that run at once: Feed and up to three more (a TNC beside APRS-IS, say).
inline constexpr std::size_t kMaxFeeds = 4;
inline constexpr std::string_view kIniFileName = "Oxbel32.INI";
// The section of Oxbel32.INI that holds these settings.
inline constexpr std::string_view kHostSection = "Host";
inline constexpr std::string_view kTransmitSection = "Transmit";
inline constexpr std::string_view kBeaconSection = "Beacon";
inline constexpr std::string_view kDefaultRadioPath = "WIDE1-1,WIDE2-1";
// The map window's placement, see MapPlacement.h.
inline constexpr std::string_view kMapWindowKey = "MapWindow";

// [Transmit]: nothing goes anywhere until Enabled and the route's own switch are on.
struct TTransmitSetting {
  bool Enabled = false;
  bool Radio = false;
  bool Internet = false;
  std::string Path{kDefaultRadioPath};
};

// [Beacon]: the own position beacon.
struct TBeaconSetting {
  bool Enabled = false;
  int Minutes = 30;
  std::string Symbol{"/-"};  // table, code: a house
  std::string Phg;           // "PHG5360" or empty
  std::string Comment;
};

struct TStandInSettings {
  std::string MyCall{kDefaultMyCall};
  std::string MyPosition;  // as typed: "latitude,longitude" or a locator; empty: not known
  std::string Feed{kDefaultFeed};
  std::vector<std::string> MoreFeeds;  // Feed2, Feed3...: none empty, at most kMaxFeeds - 1
  double FeedRate = kDefaultFeedRate;
  TMapRect Map = kDefaultMap;
  std::string Trace;            // empty: no trace; else an absolute path
  std::string Login;            // APRS-IS login; empty: MyCall
  std::string Passcode = "-1";  // -1: receive only
  std::string Filter;           // APRS-IS server-side filter; "view" follows the map
  std::string FilterLast;       // the typed filter the "Filter follows map" entry turns back to
  bool SerialFlow = false;      // RTS/CTS on the serial TNC's line
  std::string SerialInit;       // as typed, with its \r escapes
  std::string IniFolder;        // relative paths in Feed and Trace are taken from here
  std::string IniPath;          // the settings file itself, where a feed chosen in the window is kept
  bool MakeIniFolder = false;   // the file's folder is the user's, made by the first write
  std::string Tiles;            // tile address template; empty: the offline basemap only
  std::string TilesLast;        // the template the host window's entry turns back on
  std::string TilesAttribution;
  int TilesCacheMB = kDefaultTilesCacheMB;
  int MaxStations = kDefaultMaxStations;  // at least 1
  TMapFilter Show;                        // the View menu's filters of what the map shows
  TWeatherUnits Weather;                  // the View menu's weather labels
  TTheme Theme = TTheme::System;          // the View menu's theme
  std::string MapWindow;                  // the map window's placement as written; empty: first start
  std::string Language{"system"};         // as written; i18n/Language.h makes it one it knows
  TTransmitSetting Transmit;
  TBeaconSetting Beacon;
  std::string LoadNotice;  // what was done with a settings file too large to read; else empty
};

// Every feed that runs, the first (Feed) first.
std::vector<std::string> FeedList(const TStandInSettings& settings);
// The key of the feed at `index` of FeedList: "Feed", "Feed2"...
std::string FeedKey(std::size_t index);

// Why `feed`, typed as a whole Feed setting ("kiss:localhost:8001"), cannot
// run; nothing when it can. Its fields meet the settings dialog's checks.
std::optional<std::string> CheckFeedSetting(std::string_view feed);

// The settings from the file at `iniPath`; a missing or unreadable file gives the defaults.
TStandInSettings LoadStandInSettings(const std::string& iniPath);

// Writes every key the settings dialog sets (own call and position, the feed
// and its options, the replay rate, the tiles) in one replace of the file.
settings::TWriteResult SaveStandInSettings(const TStandInSettings& settings);

// The [Host] entries of the View menu's map filter, and of its weather units.
std::vector<settings::TProfileEntry> MapFilterEntries(const TMapFilter& filter);
std::vector<settings::TProfileEntry> WeatherUnitsEntries(const TWeatherUnits& units);
// What the host keeps of its window at exit, written together so that a kill
// never leaves one part new and another old: the window's placement (as
// FormatMapPlacement writes it), the area it shows, the filter and the units.
std::vector<settings::TProfileEntry> ViewStateEntries(const std::string& placement, const TMapRect& view,
                                                      const TMapFilter& filter, const TWeatherUnits& units);

// "left,top,width,height" with a positive width and a negative height, else nothing.
bool ParseMapBounds(std::string_view text, TMapRect& bounds);

}  // namespace standin
