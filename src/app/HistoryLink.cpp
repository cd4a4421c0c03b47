// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryLink.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "aprs/APRSParser.h"
#include "history/HistoryRecord.h"
#include "history/PgHistory.h"
#include "settings/UserFolder.h"
#include "text/Units.h"

namespace tarvik {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // A session without HOME (a service, su -) still has a password entry.
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

THistorySettings ReadHistorySettings(const settings::TSettingsFile& file) {
  THistorySettings settings;
  settings.Days = file.ReadInteger(kHistorySection, kHistoryDaysKey, settings.Days);
  settings.MaxMB = file.ReadInteger(kHistorySection, kHistoryMaxMBKey, settings.MaxMB);
  settings.Database = file.ReadString(kHistorySection, kHistoryDatabaseKey, "");
  return settings;
}

std::string HistoryDatabaseOf(const THistorySettings& settings, const settings::TSettingsFolder& folder) {
  return HistoryDatabase(settings, !folder.MadeOnSave, folder.Path,
                         UserDataFolder(Environment("XDG_DATA_HOME"), HomeFolder()));
}

TOpenedHistory OpenAppHistory(const THistorySettings& settings, const std::string& database,
                              THistoryWriter::TFailed failed) {
  TOpenedHistory opened;
  if (!settings.On()) return opened;
  try {
    if (!IsPostgresAddress(database)) {
      const std::string folder = std::filesystem::path(database).parent_path().string();
      if (!folder.empty()) {
        const settings::TWriteResult made = settings::MakeFolder(folder);
        if (!made.Ok) throw THistoryError("The history's folder cannot be made: " + made.Reason);
      }
    }
    THistoryOpened store = OpenHistory(database);
    THistoryWriterOptions options;
    options.Days = settings.Days;
    options.MaxBytes = settings.MaxBytes();
    opened.Writer = std::make_unique<THistoryWriter>(std::move(store.Store), options, std::move(failed));
    opened.Message = std::move(store.Message);
  } catch (const std::exception& e) {
    opened.Message = std::string(e.what()) + ". The program goes on without a history.";
  }
  return opened;
}

THistoryRecord RecordOfHostLine(std::string_view cleanedLine, const aprs::TAprsPacket* packet,
                                std::string_view myCall) {
  bool radio = false;
  std::string line = Tnc2OfMonitorLine(cleanedLine, radio);
  const THistoryVia via = radio ? THistoryVia::Radio : THistoryVia::Internet;
  const std::int64_t time = UnixTime(packet != nullptr ? packet->Received : aprs::NowUtc());
  if (packet != nullptr) return RecordOfPacket(*packet, std::move(line), time, via, myCall);
  THistoryRecord record;
  record.Time = time;
  record.Via = via;
  record.Line = std::move(line);
  return record;
}

TRestored RestoreStations(THistoryWriter& history, TStationStore& store, std::int64_t until, std::string_view myCall) {
  const auto started = std::chrono::steady_clock::now();
  TRestored restored;
  THistoryQuery query;
  query.Until = until;
  query.From = until - (std::int64_t{store.MaxAge()} * units::kSecondsPerMinute);
  std::unordered_set<std::string> stations;
  aprs::TAprsPacket packet;  // reused: its strings keep their memory
  aprs::TParseOptions options;
  const TLogWriter quiet = [](const std::string&) {};
  history.Read(query, [&](const THistoryRecord& record) {
    ++restored.Packets;
    options.Received = DateTimeOf(record.Time);
    if (aprs::ParsePacketInto(record.Line, packet, options) && store.TakeParsed(packet, myCall, quiet))
      stations.insert(packet.StationName());
    return true;
  });
  restored.Stations = static_cast<int>(stations.size());
  restored.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return restored;
}

std::string RestoredLogLine(const TRestored& restored) {
  char text[160];
  std::snprintf(text, sizeof text, "Restored %d stations from %lld packets of the history in %.2f s", restored.Stations,
                static_cast<long long>(restored.Packets), restored.Seconds);
  return text;
}

QString RestoredNote(const TRestored& restored) {
  return restored.Stations == 1
             ? QCoreApplication::translate("tarvik::TMainForm", "1 station restored from the history")
             : QCoreApplication::translate("tarvik::TMainForm", "%1 stations restored from the history")
                   .arg(restored.Stations);
}

}  // namespace tarvik
