// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a shell command for a test and keeps what it printed on standard
// output (add "2>&1" to the command for its errors too) and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tarvik::test {

struct TRun {
  int Status = -1;  // the exit status; -1 when the command could not run or was killed
  std::string Output;
};

inline TRun RunCommand(const std::string& command) {
  TRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.Output.append(buf, n);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace tarvik::test
