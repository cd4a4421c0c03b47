// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-circles: the circles of the draw pass, the measured-reach circles
// and the coverage table, from monitor lines, without a window; who hears
// whom over days, from timed lines or the stored history.
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "generated/TarvikVersion.h"
#include "tools/common/CommandLine.h"
#include "tools/common/InputFiles.h"
#include "tools/tarvik-circles/CirclesOptions.h"
#include "tools/tarvik-circles/CirclesRun.h"
#include "tools/tarvik-circles/CoverageJson.h"
#include "tools/tarvik-circles/CoverageRun.h"

namespace {

using namespace tarvik::circles;

// Entry point of the circles tool. It parses the options and answers help, version or a bad
// command line before doing any work. It then runs either the coverage mode or the circles run
// over the input lines. Written is where the output reaches standard output and where a write
// failure becomes status 1. CoverageMain reads either the history or the lines and turns any
// exception into a message on standard error.
constexpr std::string_view kProgram = "tarvik-circles";

// Writes `text` to standard output; 1 when it cannot, else `status`.
int Written(const std::string& text, int status) {
  std::cout << text;
  // Flushing before the check makes a write error show up now, while it can still change the exit
  // status.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << kProgram << ": cannot write the output\n";
    return 1;
  }
  return status;
}

int CoverageMain(const Options& options) {
  try {
    // A history, when given, is used instead of the input files, and success returns status 0.
    if (!options.History.empty())
      return Written(CoverageJson(tarvik::circles::NetworkOfDatabase(options.History, options.NowSeconds,
                                                                     options.MyCall, options.Weighting)),
                     0);
    TCoverageLines lines;
    const int status = tarvik::tools::ReadInputLines(
        kProgram, options.Files, [&lines](std::string& line) { lines.Add(line); }, std::cerr);
    // Wall-clock seconds since the epoch are the last fallback for the windows' end; they are used
    // only when neither --now nor any timed line gives one.
    const std::int64_t clock =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return Written(CoverageJson(lines.Network(options.NowSeconds, clock, options.MyCall, options.Weighting)), status);
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseOptions(args);
  const Options& options = parsed.Value;
  if (const auto code = tarvik::tools::AnswerBeforeWork(kProgram, parsed.Error, options.Help, options.Version, kUsage,
                                                        TARVIK_VERSION))
    return *code;
  // Unsyncing the C++ streams from C stdio comes after the early answers and before any input is
  // read.
  std::ios::sync_with_stdio(false);
  // Coverage mode returns before the UTC clock is pinned; it takes its end time from NowSeconds
  // instead.
  if (options.Mode == OutputMode::CoverageJson) return CoverageMain(options);
  if (options.Now) {
    const double now = *options.Now;
    // Pinning the clock makes every parse in the run see the same current time.
    aprs::SetUtcClock([now] { return now; });
  }

  TCirclesRun run(options);
  const int status = tarvik::tools::ReadInputLines(
      kProgram, options.Files, [&run](std::string& line) { run.Line(line); }, std::cerr);
  const std::string output = run.Finish();
  // Notes go to standard error after the output is built and before it is written.
  for (const std::string& note : run.Notes()) std::cerr << kProgram << ": " << note << '\n';
  return Written(output, status);
}
