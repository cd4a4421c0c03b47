// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-history/HistoryOptions.h"

#include "history/HistoryRecord.h"
#include "text/Text.h"

namespace tarvik::history_tool {

namespace {

// Only these exact lower-case names are accepted. Any other word yields nullopt.
std::optional<TCommand> CommandOf(std::string_view name) {
  if (name == "import") return TCommand::Import;
  if (name == "export") return TCommand::Export;
  if (name == "stats") return TCommand::Stats;
  if (name == "prune") return TCommand::Prune;
  return std::nullopt;
}

// The command an option belongs to, for the error when it is given to another.
struct TOwnedOption {
  std::string_view Name;
  TCommand Command;
};
// Options missing from this list, such as --help and --version, go with any command.
constexpr TOwnedOption kOwnedOptions[] = {
    {"--mycall", TCommand::Import},  {"--since", TCommand::Export}, {"--until", TCommand::Export},
    {"--station", TCommand::Export}, {"--days", TCommand::Prune},   {"--max-mb", TCommand::Prune},
};

}  // namespace

const char* const kUsage =
    "usage: tarvik-history import DB [--mycall CALL] [FILE...]\n"
    "       tarvik-history export DB [--since TIME] [--until TIME] [--station NAME]\n"
    "       tarvik-history stats DB\n"
    "       tarvik-history prune DB [--days N] [--max-mb N]\n"
    "       tarvik-history --help | --version\n"
    "\n"
    "Works on the program's stored history of heard packets. DB is the path of a\n"
    "SQLite history file, or a postgresql://user@host/dbname address.\n"
    "\n"
    "  import   stores APRS monitor lines (SRC>DEST,PATH:info) from the FILEs or\n"
    "           standard input (\"-\" or no FILE), each optionally after its receive\n"
    "           time and a tab (YYYY-MM-DDTHH:MM:SSZ<TAB>line); lines without a time\n"
    "           are stored in their order as received now. Blank lines are skipped;\n"
    "           \" Port=1\" after a path marks a line heard on the own radio port.\n"
    "  export   writes the stored lines in receive-time order, each after its time\n"
    "           and a tab, as import reads them\n"
    "  stats    prints the packets, stations and days stored and the bytes per packet\n"
    "  prune    deletes the packets older than N days, then the oldest until the\n"
    "           store takes at most N megabytes\n"
    "\n"
    "  --mycall CALL   the own station, which heard the packets with no digipeater\n"
    "                  used over the radio (default N0CALL)\n"
    "  --since TIME    only packets received at TIME or later (YYYY-MM-DDTHH:MM:SSZ or\n"
    "                  YYYY-MM-DD, UTC)\n"
    "  --until TIME    only packets received before TIME\n"
    "  --station NAME  only the packets of the station, object or item NAME (any case)\n"
    "  --days N        keep the packets of the last N days\n"
    "  --max-mb N      keep at most N megabytes (1,048,576 bytes), the newest packets\n"
    "  --help          this text\n"
    "  --version       the program's version\n";

// The loop sorts the arguments into words and option values, and stops at the first error.
// Afterwards words[0] is the command, words[1] the history, and for import the rest are files.
// Each later check only sets an error when none is set yet, so the first error found is the one
// reported.
TParseResult ParseOptions(const std::vector<std::string_view>& args) {
  TParseResult r;
  TOptions& o = r.Value;
  std::vector<std::string_view> words;
  std::vector<std::string_view> given;  // options that belong to one command
  bool wordsOnly = false;
  for (std::size_t i = 0; i < args.size() && r.Error.empty(); ++i) {
    const std::string_view a = args[i];
    // The next argument is taken as the value even if it starts with '-'. For example, "--station
    // --days" sets Station to "--days". An option lands in `given` only when its value is present.
    const auto needValue = [&](std::string_view option) -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) {
        r.Error = std::string(option) + " needs a value";
        return std::nullopt;
      }
      given.push_back(option);
      return args[++i];
    };
    const auto bad = [&](std::string_view option, std::string_view wants, std::string_view value) {
      r.Error = std::string(option) + " wants " + std::string(wants) + ", not \"" + std::string(value) + "\"";
    };
    const auto readTime = [&](std::optional<std::int64_t>& time) {
      if (const auto v = needValue(a)) {
        time = ParseTime(*v);
        if (!time) bad(a, "a UTC time YYYY-MM-DDTHH:MM:SSZ or a date YYYY-MM-DD", *v);
      }
    };
    // text::ToInt failing, or a number of 0 or below, is an error. For example, "--days 0" gives
    // "--days wants a whole number above 0, not "0"".
    const auto readCount = [&](std::optional<int>& count) {
      if (const auto v = needValue(a)) {
        count = text::ToInt(*v);
        if (!count || *count <= 0) bad(a, "a whole number above 0", *v);
      }
    };
    // A lone "-", an empty argument, and everything after "--" count as words. This lets a file
    // name that starts with '-' be imported.
    if (wordsOnly || a == "-" || a.empty() || a[0] != '-') {
      words.push_back(a);
    } else if (a == "--") {
      wordsOnly = true;
    } else if (a == "--help" || a == "-h") {
      o.Help = true;
    } else if (a == "--version") {
      o.Version = true;
    } else if (a == "--mycall") {
      // The callsign is upper-cased. An empty value is rejected, but only when the value itself
      // was present.
      if (const auto v = needValue(a)) o.MyCall = text::Upper(*v);
      if (r.Error.empty() && o.MyCall.empty()) r.Error = "--mycall wants a callsign";
    } else if (a == "--since") {
      readTime(o.Since);
    } else if (a == "--until") {
      readTime(o.Until);
    } else if (a == "--station") {
      if (const auto v = needValue(a)) o.Station = *v;
    } else if (a == "--days") {
      readCount(o.Days);
    } else if (a == "--max-mb") {
      readCount(o.MaxMb);
    } else {
      r.Error = "unknown option " + std::string(a);
    }
  }
  // Help and version return before any command check, so "--help" works on its own.
  if (!r.Error.empty() || o.Help || o.Version) return r;
  if (words.empty()) {
    r.Error = "no command: import, export, stats or prune";
    return r;
  }
  const auto command = CommandOf(words[0]);
  if (!command) {
    r.Error = "unknown command " + std::string(words[0]);
    return r;
  }
  o.Command = *command;
  // The history may not be empty or "-", since "-" means standard input for import's files.
  if (words.size() < 2 || words[1].empty() || words[1] == "-") {
    r.Error = std::string(words[0]) + " needs the history: a SQLite file or a postgresql:// address";
    return r;
  }
  o.Database = words[1];
  if (o.Command == TCommand::Import)
    o.Files.assign(words.begin() + 2, words.end());
  else if (words.size() > 2)
    r.Error = std::string(words[0]) + " takes no file: " + std::string(words[2]);
  // This checks each option given against the chosen command. For example, "stats db --days 3"
  // gives "--days is no option of stats".
  for (const TOwnedOption& owned : kOwnedOptions)
    for (const std::string_view option : given)
      if (r.Error.empty() && option == owned.Name && owned.Command != o.Command)
        r.Error = std::string(option) + " is no option of " + std::string(words[0]);
  // The window is half-open, so an Until equal to Since would select nothing and is refused.
  if (r.Error.empty() && o.Since && o.Until && *o.Until <= *o.Since) r.Error = "--until is not after --since";
  // A prune with neither limit would delete nothing, so one of them is required.
  if (r.Error.empty() && o.Command == TCommand::Prune && !o.Days && !o.MaxMb)
    r.Error = "prune needs --days or --max-mb";
  return r;
}

}  // namespace tarvik::history_tool
