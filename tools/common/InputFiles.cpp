// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/InputFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace tarvik::tools {

namespace {

// getline drops the line feed and refills one buffer, so a callback that moves the text out loses
// nothing; a last line without a line feed is still handed over.
void ReadAll(std::istream& in, const std::function<void(std::string&)>& line) {
  std::string text;
  while (std::getline(in, text)) line(text);
}

}  // namespace

int ReadInputLines(std::string_view program, const std::vector<std::string>& files,
                   const std::function<void(std::string&)>& line, std::ostream& errors) {
  int status = 0;
  const std::vector<std::string> stdinOnly = {"-"};
  // An empty list reads standard input once, just as a single "-" would.
  for (const std::string& path : files.empty() ? stdinOnly : files) {
    if (path == "-") {
      ReadAll(std::cin, line);
      continue;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      errors << program << ": cannot read " << path << ": " << std::strerror(errno) << '\n';
      status = 1;
      continue;
    }
    ReadAll(file, line);
    // End of file sets failbit on every file, so only badbit marks a real read error.
    if (file.bad()) {
      errors << program << ": error reading " << path << ": " << std::strerror(errno) << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace tarvik::tools
