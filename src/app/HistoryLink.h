// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the stored history: its settings read from
// tarvik.INI, the history opened at start, each line the host hands over
// made into a record, and the station store filled again from the history
// at start. No widgets.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "aprs/APRSData.h"
#include "history/HistorySettings.h"
#include "history/HistoryWriter.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFolder.h"
#include "stations/StationStore.h"

namespace tarvik {

// The section [History] of the settings file; missing keys keep their defaults.
THistorySettings ReadHistorySettings(const settings::TSettingsFile& file);

// Where the history of a program whose settings live in `folder` is kept,
// with the environment's XDG_DATA_HOME and HOME.
std::string HistoryDatabaseOf(const THistorySettings& settings, const settings::TSettingsFolder& folder);

struct TOpenedHistory {
  std::unique_ptr<THistoryWriter> Writer;  // none: the program goes on without a history
  std::string Message;                     // for the packet log: a file moved aside, or why there is no history
};

// Opens the history at `database` (a SQLite file's folder made first, the
// user's alone) and starts its writer, which calls `failed` from its own
// thread when the store fails. Never throws: a history that cannot be opened
// leaves no writer and a message.
TOpenedHistory OpenAppHistory(const THistorySettings& settings, const std::string& database,
                              THistoryWriter::TFailed failed);

// The record of one line the host handed over, as cleaned for the parser
// (CleanHostText): the host's port and frame tag taken out of its header,
// received now (the packet's receive time when it was parsed), over the radio
// when the host named a port. `packet` is the line parsed, or null for a line
// that is no APRS packet.
THistoryRecord RecordOfHostLine(std::string_view cleanedLine, const aprs::TAprsPacket* packet, std::string_view myCall);

struct TRestored {
  std::int64_t Packets = 0;  // read from the history
  int Stations = 0;          // distinct stations the store took
  double Seconds = 0;        // how long it took
};

// Fills `store` with the packets received in the store's expiry age before
// `until` (seconds since 1970, not included), each at its own receive time
// through the store's intake, so the reach learns from them as it did live;
// nothing goes to the packet log and nothing is written to the history again.
TRestored RestoreStations(THistoryWriter& history, TStationStore& store, std::int64_t until, std::string_view myCall);

// The packet log's line and the station list's note about a restore.
std::string RestoredLogLine(const TRestored& restored);
QString RestoredNote(const TRestored& restored);

}  // namespace tarvik
