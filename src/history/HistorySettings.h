// SPDX-License-Identifier: GPL-3.0-or-later
// The history's settings, the section [History] of tarvik.INI, and where its
// SQLite file lives:
//
//   [History]
//   Days=30                              ; 0 turns the history off
//   MaxMB=1024                           ; the file is cut back to this size
//   Database=postgresql://club@db/aprs   ; empty: history.sqlite, see below
//
// history.sqlite lives in the user's data folder, $XDG_DATA_HOME/tarvik
// (~/.local/share/tarvik when that is unset), or, in a portable copy whose
// settings live beside the executable, beside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr std::string_view kHistorySection = "History";
inline constexpr std::string_view kHistoryDaysKey = "Days";
inline constexpr std::string_view kHistoryMaxMBKey = "MaxMB";
inline constexpr std::string_view kHistoryDatabaseKey = "Database";
inline constexpr std::string_view kHistoryFileName = "history.sqlite";

struct THistorySettings {
  int Days = 30;
  int MaxMB = 1024;      // 0 or less: no cap
  std::string Database;  // a SQLite path or a "postgresql://" address; empty: the default file

  bool On() const { return Days > 0; }
  // The size cap in bytes, 0 for none.
  std::int64_t MaxBytes() const;
};

// $XDG_DATA_HOME/tarvik, or ~/.local/share/tarvik when it is unset, empty or
// not absolute (the XDG rule for a relative value).
std::string UserDataFolder(std::string_view xdgDataHome, std::string_view home);

// The database the history opens: the setting when one is given, else
// history.sqlite in `settingsFolder` when the settings live beside the
// executable (`portable`), else in `userDataFolder`.
std::string HistoryDatabase(const THistorySettings& settings, bool portable, std::string_view settingsFolder,
                            std::string_view userDataFolder);

}  // namespace tarvik
