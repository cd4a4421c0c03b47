// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace settings {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramFolder = "tarvik";
constexpr std::string_view kBinFolder = "bin";
constexpr std::string_view kDataFolder = "share/tarvik";
constexpr std::string_view kDefaultConfigFolder = ".config";
// The error_code overload makes a missing, unreadable or non-folder path answer false instead of
// throwing.
bool IsFolder(const std::string& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

// The folder's path without a trailing "/" so that its last part is its name.
fs::path Tidy(const std::string& folder) {
  fs::path path = fs::path(folder).lexically_normal();
  // lexically_normal keeps a trailing separator, so "/usr/bin/" has an empty filename; moving to
  // its parent gives "/usr/bin", whose filename is "bin". The root "/" is left as it is.
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
  return path;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset and falls through to the password entry.
  if (home != nullptr && *home != '\0') return home;
  // A session without HOME (a service, su -) still has a password entry.
  const passwd* entry = ::getpwuid(::getuid());
  // With neither HOME nor a password entry the home is "", and UserSettingsFolder then builds a
  // relative ".config" path.
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::string TSettingsFolder::FilePath(std::string_view fileName) const { return (fs::path(Path) / fileName).string(); }

TFolderProbe FileSystemProbe() {
  return {[](const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }, IsFolder};
}

std::string UserSettingsFolder(std::string_view xdgConfigHome, std::string_view home) {
  const fs::path xdg{std::string(xdgConfigHome)};
  // A relative or empty value is not used. For example, xdgConfigHome "cfg" with home "/home/u"
  // gives "/home/u/.config" plus the program folder.
  const fs::path base = xdg.is_absolute() ? xdg : fs::path(std::string(home)) / kDefaultConfigFolder;
  return Tidy((base / kProgramFolder).string()).string();
}

bool IsInstalledCopy(const std::string& executableFolder, const TFolderProbe& probe) {
  const fs::path folder = Tidy(executableFolder);
  // For "/usr/bin/", Tidy gives "/usr/bin", its name matches, and the data folder under "/usr" is
  // probed. A "bin" folder without that data folder counts as a portable copy.
  return folder.filename() == kBinFolder && probe.IsFolder((folder.parent_path() / kDataFolder).string());
}

TSettingsFolder ChooseSettingsFolder(const std::string& executableFolder, const std::string& userFolder,
                                     const TFolderProbe& probe) {
  // The layout test comes first, so an installed copy goes to the user folder even when Writable
  // says yes. The executable's own folder exists already, so it is not made on save.
  if (!IsInstalledCopy(executableFolder, probe) && probe.Writable(executableFolder)) return {executableFolder, false};
  return {userFolder, true};
}

TSettingsFolder SettingsFolderOf(std::string_view executablePath) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // parent_path of a bare file name with no folder is "", so that case is tested as the empty
  // folder.
  const std::string executableFolder = fs::path(std::string(executablePath)).parent_path().string();
  return ChooseSettingsFolder(executableFolder, UserSettingsFolder(xdg != nullptr ? xdg : "", HomeFolder()),
                              FileSystemProbe());
}

TSettingsFile SettingsFileIn(const TSettingsFolder& folder, std::string_view executablePath) {
  // filename() keeps only the last part of the name, so the file always lands directly inside the
  // chosen folder.
  const std::string name = fs::path(SettingsFileNameFor(executablePath)).filename().string();
  TSettingsFile file(folder.FilePath(name));
  file.SetMakeFolder(folder.MadeOnSave);
  return file;
}

}  // namespace settings
