// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-history: imports monitor lines into the program's history, exports
// them, and tells and trims its size.
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "generated/TarvikVersion.h"
#include "history/HistoryStore.h"
#include "history/PgHistory.h"
#include "tools/common/CommandLine.h"
#include "tools/tarvik-history/HistoryCommands.h"
#include "tools/tarvik-history/HistoryOptions.h"

namespace {

using namespace tarvik;
using namespace tarvik::history_tool;

constexpr std::string_view kProgram = "tarvik-history";

// This is the system clock in whole seconds since 1970. Import gets the function itself and reads
// it per untimed line. Prune gets a single value taken once.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// For a file path that does not exist, every command except import stops here with status 1. A
// postgresql address skips the check.
int Run(const TOptions& options) {
  // Only an import makes a new history; the other commands name a missing one.
  if (options.Command != TCommand::Import && !IsPostgresAddress(options.Database) &&
      ::access(options.Database.c_str(), F_OK) != 0) {
    std::cerr << kProgram << ": there is no history " << options.Database << '\n';
    return 1;
  }
  THistoryOpened opened = OpenHistory(options.Database);
  // A message from opening is printed, but the command still runs on the opened store.
  if (!opened.Message.empty()) std::cerr << kProgram << ": " << opened.Message << '\n';
  THistoryStore& store = *opened.Store;
  int status = 0;
  switch (options.Command) {
    case TCommand::Import: status = RunImport(options, store, Now, std::cout, std::cerr); break;
    case TCommand::Export: RunExport(options, store, std::cout); break;
    case TCommand::Stats: RunStats(store, std::cout); break;
    case TCommand::Prune: RunPrune(options, store, Now(), std::cout); break;
    case TCommand::None: break;
  }
  // The flush makes a failed write to standard output show up now. That failure then becomes
  // status 1 even when the command itself succeeded.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << kProgram << ": cannot write the output\n";
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const TParseResult parsed = ParseOptions(args);
  // When this yields a code, for an error, help or version, main returns it before any history is
  // opened.
  if (const auto code = tools::AnswerBeforeWork(kProgram, parsed.Error, parsed.Value.Help, parsed.Value.Version, kUsage,
                                                TARVIK_VERSION))
    return *code;
  std::ios::sync_with_stdio(false);
  // Any std::exception that escapes, such as an unreadable history, is printed with the program
  // name and gives status 1.
  try {
    return Run(parsed.Value);
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 1;
  }
}
