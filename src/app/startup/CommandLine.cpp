// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/CommandLine.h"

#include "generated/TarvikVersion.h"

namespace tarvik {

namespace {

constexpr const char* kUsage =
    "usage: tarvik [--help | --version]\n"
    "\n"
    "Draws PHG and DF radio-range circles for the APRS stations a host client\n"
    "hears, keeps them in a station list and logs every packet. On Linux the host\n"
    "is a stand-in client built into the program: it replays a demo feed or a file,\n"
    "or listens to APRS-IS or a KISS TNC, and shows the circles on its map.\n"
    "\n"
    "Settings (tarvik.INI, and Oxbel32.INI for the stand-in host) are kept beside\n"
    "the executable when its folder is writable and not an installed prefix's bin\n"
    "folder; otherwise in $XDG_CONFIG_HOME/tarvik (~/.config/tarvik).\n"
    "\n"
    "  --help     this text\n"
    "  --version  the program's version\n";

}  // namespace

std::optional<std::string> CommandLineAnswer(const std::vector<std::string_view>& args) {
  for (const std::string_view arg : args) {
    // Arguments are scanned in order and the first match wins, so "--version --help" prints the
    // version. The short form -h is taken as well as --help.
    if (arg == "--help" || arg == "-h") return kUsage;
    // The version text is joined from macros at compile time: the name and version on one line,
    // then the legal notice.
    if (arg == "--version") return "tarvik " TARVIK_VERSION "\n" TARVIK_LEGAL_NOTICE "\n";
  }
  return std::nullopt;
}

std::optional<std::string> UnknownArgumentAnswer(const std::vector<std::string_view>& left) {
  if (left.empty()) return std::nullopt;
  const std::string_view first = left.front();
  // Only the first leftover argument is named. For example "-x" gives "tarvik: unknown option -x"
  // and "foo" gives "tarvik: unexpected argument foo", each followed by a blank line and the
  // usage.
  const char* const what = first.starts_with('-') ? "unknown option " : "unexpected argument ";
  return std::string("tarvik: ") + what + std::string(first) + "\n\n" + kUsage;
}

}  // namespace tarvik
