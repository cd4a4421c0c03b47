// SPDX-License-Identifier: GPL-3.0-or-later
// Tarvik: range circles for the stations an APRS client hears.
#include <cstdio>

#include "app/startup/CommandLine.h"
#include "app/startup/Program.h"
#include "heap/Heap.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  if (const auto answer = tarvik::CommandLineAnswer({argv + 1, argv + argc})) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }
  heap::UseLargePages();
  return tarvik::RunProgram(argc, argv);
}
