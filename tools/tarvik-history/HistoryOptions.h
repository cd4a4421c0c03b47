// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of the history tool: a command, the history it works on, and
// the command's own options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::history_tool {

enum class TCommand { None, Import, Export, Stats, Prune };

struct TOptions {
  TCommand Command = TCommand::None;
  std::string Database;  // a SQLite path or a postgresql:// address
  // import
  std::vector<std::string> Files;  // empty: standard input; "-" also means it
  std::string MyCall = "N0CALL";   // the own station, the receiver of what it heard directly
  // export: received from Since up to, not including, Until; of one station
  std::optional<std::int64_t> Since;
  std::optional<std::int64_t> Until;
  std::string Station;
  // prune
  std::optional<int> Days;   // keep the last Days days
  std::optional<int> MaxMb;  // then at most MaxMb megabytes
  bool Help = false;
  bool Version = false;
};

struct TParseResult {
  TOptions Value;
  std::string Error;  // empty when the command line is good
};

TParseResult ParseOptions(const std::vector<std::string_view>& args);

extern const char* const kUsage;

}  // namespace tarvik::history_tool
