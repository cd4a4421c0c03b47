// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/CommandLine.h"

#include <iostream>

namespace tarvik::tools {

// Checked in a fixed order: a parse error wins over --help, and --help over --version, so a bad
// command line never exits 0.
std::optional<int> AnswerBeforeWork(std::string_view program, std::string_view error, bool help, bool version,
                                    std::string_view usage, std::string_view versionText) {
  if (!error.empty()) {
    std::cerr << program << ": " << error << "\n\n" << usage;
    // Exit code 2 marks a usage error; the usage follows the message on standard error.
    return 2;
  }
  if (help) {
    std::cout << usage;
    return 0;
  }
  if (version) {
    std::cout << program << ' ' << versionText << '\n';
    return 0;
  }
  return std::nullopt;
}

}  // namespace tarvik::tools
