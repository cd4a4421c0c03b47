// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UserFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace settings {

namespace {

namespace fs = std::filesystem;

// Folders the program makes for its settings are the user's alone (XDG base directories).
constexpr mode_t kUserOnly = S_IRWXU;

}  // namespace

TWriteResult MakeFolder(const std::string& folder) {
  fs::path made;
  for (const fs::path& part : fs::path(folder)) {
    made /= part;
    if (::mkdir(made.c_str(), kUserOnly) == 0) continue;
    const int error = errno;
    std::error_code ec;
    if (fs::is_directory(made, ec)) continue;
    return {false, "make folder " + made.string() + ": " + std::strerror(error)};
  }
  return {true, {}};
}

}  // namespace settings
