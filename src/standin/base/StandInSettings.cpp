// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/StandInSettings.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "settings/OversizedProfile.h"
#include "settings/PrivateProfile.h"
#include "settings/SettingsFile.h"
#include "standin/base/SettingsChecks.h"
#include "text/Text.h"

namespace standin {

namespace {

// Joins a relative path onto `folder` and leaves an absolute one, or any path when `folder` is
// empty, as it is. lexically_normal then folds "." and ".." by text alone, without touching the
// disk: folder "/home/u/cfg" and "traces/../t.txt" give "/home/u/cfg/t.txt".
std::string ResolvePath(const std::string& folder, std::string_view path) {
  std::filesystem::path p{std::string(path)};
  if (p.is_relative() && !folder.empty()) p = std::filesystem::path(folder) / p;
  return p.lexically_normal().string();
}

// [Transmit] and [Beacon]: a switch is on only for "1"; a value that does not
// pass the dialog's check keeps its default.
void ReadSending(const settings::TFileReadResult& file, TStandInSettings& settings) {
  // An unread file changes nothing, so every switch keeps its struct default of off.
  if (file.Status != settings::TFileReadStatus::frOk) return;
  const auto in = [&file](std::string_view section, const char* key) {
    return settings::ProfileLookup(file.Content, section, key);
  };
  const auto on = [&](std::string_view section, const char* key) {
    const auto v = in(section, key);
    // The value is trimmed and must be exactly "1": "true", "yes" or "01" all read as off.
    return v && text::Trim(*v) == "1";
  };
  TTransmitSetting& transmit = settings.Transmit;
  transmit.Enabled = on(kTransmitSection, "enabled");
  transmit.Radio = on(kTransmitSection, "radio");
  transmit.Internet = on(kTransmitSection, "internet");
  // The check runs on the raw value, and only an accepted path is stored, trimmed and upper-cased;
  // a refused one keeps kDefaultRadioPath.
  if (const auto v = in(kTransmitSection, "path"); v && !CheckRadioPath(*v))
    transmit.Path = text::Upper(text::Trim(*v));
  TBeaconSetting& beacon = settings.Beacon;
  beacon.Enabled = on(kBeaconSection, "enabled");
  if (const auto v = in(kBeaconSection, "minutes"); v && !CheckBeaconMinutes(*v))
    beacon.Minutes = *text::ToInt(text::Trim(*v));
  // Unlike Path and PHG, the symbol and the comment are stored as written, without trimming.
  if (const auto v = in(kBeaconSection, "symbol"); v && !CheckSymbol(*v)) beacon.Symbol = *v;
  if (const auto v = in(kBeaconSection, "phg"); v && !CheckPhg(*v)) beacon.Phg = text::Upper(text::Trim(*v));
  if (const auto v = in(kBeaconSection, "comment"); v && !CheckBeaconComment(*v)) beacon.Comment = *v;
}

}  // namespace

// Feed comes first even when it is empty, then MoreFeeds in order; six feeds in all are cut to the
// first kMaxFeeds (four).
std::vector<std::string> FeedList(const TStandInSettings& settings) {
  std::vector<std::string> feeds{settings.Feed};
  feeds.insert(feeds.end(), settings.MoreFeeds.begin(), settings.MoreFeeds.end());
  if (feeds.size() > kMaxFeeds) feeds.resize(kMaxFeeds);
  return feeds;
}

// Index 0 gives "Feed", 1 gives "Feed2" and 3 gives "Feed4"; no key "Feed1" exists.
std::string FeedKey(std::size_t index) { return index == 0 ? "Feed" : "Feed" + std::to_string(index + 1); }

std::optional<std::string> CheckFeedSetting(std::string_view feed) {
  feed = text::Trim(feed);
  const TFeedSyntax* syntax = FindFeedSyntax(feed);
  if (!syntax)
    return "Not a feed: one of demo, file:PATH, loop:PATH, aprsis:HOST:PORT, kiss:HOST:PORT, serial:DEVICE:SPEED";
  // Each part is trimmed again before its check, so blanks around the colons are not refused.
  const TFeedParts parts = SplitFeed(*syntax, feed);
  const std::string place(text::Trim(parts.Place));
  // The first refusal wins: the host is checked before the port, and the device before the speed.
  switch (syntax->Fields) {
    case TFeedFields::None: return std::nullopt;
    case TFeedFields::Path: return CheckReadableFile(place);
    case TFeedFields::HostPort: {
      TRefusal refusal = CheckHost(place);
      return refusal ? refusal : CheckPort(text::Trim(parts.Number));
    }
    case TFeedFields::DeviceSpeed: {
      TRefusal refusal = CheckDevice(place);
      return refusal ? refusal : CheckSpeed(text::Trim(parts.Number));
    }
  }
  // Reached only for a Fields value outside the four cases above.
  return std::nullopt;
}

// Four [Host] entries in the order kinds, heard, age, within; the age is written as a whole
// number.
std::vector<settings::TProfileEntry> MapFilterEntries(const TMapFilter& filter) {
  return {{kHostSection, std::string(kShowKindsKey), KindsValue(filter)},
          {kHostSection, std::string(kShowHeardKey), HeardValue(filter)},
          {kHostSection, std::string(kShowAgeKey), std::to_string(filter.MaxAgeMinutes)},
          {kHostSection, std::string(kShowWithinKey), text::FormatGeneral(filter.WithinKm)}};
}

std::vector<settings::TProfileEntry> WeatherUnitsEntries(const TWeatherUnits& units) {
  return {{kHostSection, std::string(kWeatherLabelsKey), std::string(WeatherLabelsValue(units))},
          {kHostSection, std::string(kTemperatureKey), std::string(TemperatureValue(units))},
          {kHostSection, std::string(kWindSpeedKey), std::string(WindSpeedValue(units))}};
}

// Placement and "Map" come first, then the filter's four entries and the units' three, nine
// entries in all. "Map" is left,top,width,height joined by commas, the form ParseMapBounds reads
// back.
std::vector<settings::TProfileEntry> ViewStateEntries(const std::string& placement, const TMapRect& view,
                                                      const TMapFilter& filter, const TWeatherUnits& units) {
  std::vector<settings::TProfileEntry> entries{
      {kHostSection, std::string(kMapWindowKey), placement},
      {kHostSection, "Map",
       text::FormatGeneral(view.Left) + ',' + text::FormatGeneral(view.Top) + ',' + text::FormatGeneral(view.Width) +
           ',' + text::FormatGeneral(view.Height)}};
  for (const auto& part : {MapFilterEntries(filter), WeatherUnitsEntries(units)})
    entries.insert(entries.end(), part.begin(), part.end());
  return entries;
}

// Reads at most five values, so a fifth one makes the count wrong without scanning further.
// "1,2,3,-4" gives a rect, while "1,2,3" and "1,2,3,-4,5" are refused. A part that is not a finite
// number refuses the whole text, and `bounds` is written only on success.
bool ParseMapBounds(std::string_view text, TMapRect& bounds) {
  std::vector<double> values;
  while (values.size() < 5) {
    const std::size_t comma = text.find(',');
    const auto value = text::ToDouble(text::Trim(text.substr(0, comma)));
    if (!value || !std::isfinite(*value)) return false;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  // The width must be above 0 and the height below 0, as in kDefaultMap: top 49.75 degrees with
  // height -1.5. A zero in either is refused.
  if (values.size() != 4 || !(values[2] > 0) || !(values[3] < 0)) return false;
  bounds = {values[0], values[1], values[2], values[3]};
  return true;
}

TStandInSettings LoadStandInSettings(const std::string& iniPath) {
  TStandInSettings settings;
  // A bare file name has an empty parent, and then ResolvePath leaves relative paths as they are.
  settings.IniFolder = std::filesystem::path(iniPath).parent_path().string();
  settings.IniPath = iniPath;
  // One read of the file; a missing or unreadable one leaves every key unset.
  settings::TProfileRecovery read = settings::ReadProfileFileRecovering(iniPath);
  const settings::TFileReadResult& file = read.File;
  settings.LoadNotice = std::move(read.Notice);
  // Once the read has failed, every key reads as absent, so each field below keeps its default.
  const auto value = [&file](const char* key) -> std::optional<std::string> {
    if (file.Status != settings::TFileReadStatus::frOk) return std::nullopt;
    return settings::ProfileLookup(file.Content, kHostSection, key);
  };

  // Upper-cased but neither trimmed nor checked; an empty value keeps N0CALL.
  if (const auto v = value("mycall"); v && !v->empty()) settings.MyCall = text::Upper(*v);
  if (const auto v = value("myposition"); v && CheckOwnPosition(*v) == std::nullopt)
    settings.MyPosition = std::string(text::Trim(*v));
  // A replayed file's relative path is taken from the settings folder.
  const auto feed = [&settings](const std::string& setting) {
    // Only feeds whose fields are a path have their place resolved and recomposed; every other
    // setting passes through untouched.
    if (const TFeedSyntax* kind = FindFeedSyntax(setting); kind && kind->Fields == TFeedFields::Path)
      return ComposeFeed(kind->Id, ResolvePath(settings.IniFolder, text::Trim(SplitFeed(*kind, setting).Place)));
    return setting;
  };
  if (const auto v = value("feed"); v && !v->empty()) settings.Feed = feed(*v);
  // Reads Feed2 to Feed4 and stops at the first missing or blank key, so a Feed4 after an empty
  // Feed3 is never read.
  for (std::size_t index = 1; index < kMaxFeeds; ++index) {
    const auto v = value(FeedKey(index).c_str());
    if (!v || text::Trim(*v).empty()) break;
    settings.MoreFeeds.push_back(feed(*v));
  }
  if (const auto v = value("feedrate")) {
    const auto rate = text::ToDouble(*v);
    // Negative, infinite, NaN or unreadable rates keep kDefaultFeedRate; 0 is kept.
    if (rate && std::isfinite(*rate) && *rate >= 0) settings.FeedRate = *rate;
  }
  if (const auto v = value("map")) {
    TMapRect bounds;
    if (ParseMapBounds(*v, bounds)) settings.Map = bounds;
  }
  // Resolved against the settings folder but not trimmed.
  if (const auto v = value("trace"); v && !v->empty()) settings.Trace = ResolvePath(settings.IniFolder, *v);
  if (const auto v = value("login"); v && !v->empty()) settings.Login = text::Upper(text::Trim(*v));
  // Kept as text, and only when the trimmed value reads as a whole number; "-1" passes.
  if (const auto v = value("passcode"); v && text::ToInt(text::Trim(*v)))
    settings.Passcode = std::string(text::Trim(*v));
  if (const auto v = value("filter")) settings.Filter = std::string(text::Trim(*v));
  if (const auto v = value("filterlast")) settings.FilterLast = std::string(text::Trim(*v));
  // Only "rtscts", in any case, turns flow control on; any other value, including empty, turns it
  // off.
  if (const auto v = value("serialflow")) settings.SerialFlow = text::Upper(text::Trim(*v)) == "RTSCTS";
  if (const auto v = value("serialinit")) settings.SerialInit = *v;
  if (const auto v = value("tiles")) settings.Tiles = *v;
  if (const auto v = value("tileslast")) settings.TilesLast = *v;
  if (const auto v = value("tilesattribution")) settings.TilesAttribution = *v;
  if (const auto v = value("tilescachemb")) {
    const auto mb = text::ToInt(text::Trim(*v));
    // Kept only from 0 to kMaxTilesCacheMB; anything else keeps 256.
    if (mb && *mb >= 0 && *mb <= kMaxTilesCacheMB) settings.TilesCacheMB = *mb;
  }
  if (const auto v = value("maxstations")) {
    const auto most = text::ToInt(text::Trim(*v));
    // Only a value above 0 is kept, which holds MaxStations at 1 or more.
    if (most && *most > 0) settings.MaxStations = *most;
  }
  {
    const auto kinds = value("showkinds");
    const auto heard = value("showheard");
    const auto age = value("showageminutes");
    const auto within = value("showwithinkm");
    // The pointers point into the optionals declared in this block, so they are valid only for
    // this call.
    ReadMapFilter(kinds ? &*kinds : nullptr, heard ? &*heard : nullptr, age ? &*age : nullptr,
                  within ? &*within : nullptr, settings.Show);
  }
  if (const auto v = value("mapwindow")) settings.MapWindow = *v;
  if (const auto v = value("language")) settings.Language = std::string(text::Trim(*v));
  // A missing key is passed as "", which matches neither known value and so keeps that unit's
  // default.
  ReadWeatherUnits(value("weatherlabels").value_or(""), value("temperature").value_or(""),
                   value("windspeed").value_or(""), settings.Weather);
  settings.Theme = ReadTheme(value("theme").value_or(""));
  // Reads [Transmit] and [Beacon] from the same file result, after every [Host] key.
  ReadSending(file, settings);
  return settings;
}

// All writes go through one session. Success is returned only when session.Close() returns without
// throwing; a settings::ESettingsWriteError thrown by any write or by the close becomes a failed
// result instead. Map, Trace, MaxStations, Show, Weather, Theme and MapWindow are not written
// here.
settings::TWriteResult SaveStandInSettings(const TStandInSettings& s) {
  settings::TSettingsFile file(s.IniPath);
  file.SetMakeFolder(s.MakeIniFolder);
  try {
    settings::TSettingsFileSession session(file);
    const auto put = [&file](std::string_view key, const std::string& value) {
      file.WriteString(kHostSection, key, value);
    };
    put("MyCall", s.MyCall);
    put("MyPosition", s.MyPosition);
    put("Feed", s.Feed);
    // Every further key is written, an empty one where the list ends, so that
    // a feed taken out does not come back from the file.
    for (std::size_t index = 1; index < kMaxFeeds; ++index)
      put(FeedKey(index), index <= s.MoreFeeds.size() ? s.MoreFeeds[index - 1] : std::string());
    put("FeedRate", text::FormatGeneral(s.FeedRate));
    put("Login", s.Login);
    put("Passcode", s.Passcode);
    put("Filter", s.Filter);
    put("FilterLast", s.FilterLast);
    // Writes "rtscts" or an empty value; Load reads the empty one back as off.
    put("SerialFlow", s.SerialFlow ? "rtscts" : "");
    put("SerialInit", s.SerialInit);
    put("Tiles", s.Tiles);
    put("TilesLast", s.TilesLast);
    put("TilesAttribution", s.TilesAttribution);
    put("TilesCacheMB", std::to_string(s.TilesCacheMB));
    put("Language", s.Language);
    // Writes "1" or "0", and ReadSending takes only "1" as on.
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    file.WriteString(kTransmitSection, "Enabled", flag(s.Transmit.Enabled));
    file.WriteString(kTransmitSection, "Radio", flag(s.Transmit.Radio));
    file.WriteString(kTransmitSection, "Internet", flag(s.Transmit.Internet));
    file.WriteString(kTransmitSection, "Path", s.Transmit.Path);
    file.WriteString(kBeaconSection, "Enabled", flag(s.Beacon.Enabled));
    file.WriteString(kBeaconSection, "Minutes", std::to_string(s.Beacon.Minutes));
    file.WriteString(kBeaconSection, "Symbol", s.Beacon.Symbol);
    file.WriteString(kBeaconSection, "PHG", s.Beacon.Phg);
    file.WriteString(kBeaconSection, "Comment", s.Beacon.Comment);
    session.Close();
  } catch (const settings::ESettingsWriteError& error) {
    // An empty Reason falls back to the exception's what() text.
    return {false, error.Reason().empty() ? error.what() : error.Reason()};
  }
  return {true, {}};
}

}  // namespace standin
