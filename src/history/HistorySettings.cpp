// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistorySettings.h"

#include <filesystem>

namespace tarvik {

namespace {

namespace fs = std::filesystem;

// Joined below whichever base folder UserDataFolder picks, so the history file sits in a folder of
// its own.
constexpr std::string_view kProgramFolder = "tarvik";
constexpr std::string_view kDefaultDataFolder = ".local/share";
constexpr std::int64_t kBytesPerMB = std::int64_t{1024} * 1024;

}  // namespace

// A MaxMB of 0 or less gives 0, the writer's mark for no cap; MaxMB=2 gives 2 * 1048576 = 2097152
// bytes.
std::int64_t THistorySettings::MaxBytes() const { return MaxMB > 0 ? MaxMB * kBytesPerMB : 0; }

std::string UserDataFolder(std::string_view xdgDataHome, std::string_view home) {
  const fs::path xdg{std::string(xdgDataHome)};
  // An empty or relative XDG value fails is_absolute and falls back to home, which is taken as
  // given; an empty home gives the relative ".local/share".
  const fs::path base = xdg.is_absolute() ? xdg : fs::path(std::string(home)) / kDefaultDataFolder;
  return (base / kProgramFolder).lexically_normal().string();
}

std::string HistoryDatabase(const THistorySettings& settings, bool portable, std::string_view settingsFolder,
                            std::string_view userDataFolder) {
  // A given Database is returned verbatim, path or address alike; no folder is joined to it.
  if (!settings.Database.empty()) return settings.Database;
  const fs::path folder{std::string(portable ? settingsFolder : userDataFolder)};
  return (folder / kHistoryFileName).string();
}

}  // namespace tarvik
