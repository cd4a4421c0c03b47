// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line. Tarvik takes no arguments of its own: --help
// and --version answer and end the program before any window opens, so they
// work without a display; every other argument is left to Qt, and one that Qt
// does not take either ends the program with the usage.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The text to print for the first --help or --version among `args` (the
// arguments after the program's name), or nothing when the program is to start.
std::optional<std::string> CommandLineAnswer(const std::vector<std::string_view>& args);

// The exit status of a command line the program does not understand.
inline constexpr int kUsageExitStatus = 2;

// What to print on standard error for the arguments Qt has left (after the
// program's name): the first of them named, then the usage; nothing when
// none is left and the program is to start.
std::optional<std::string> UnknownArgumentAnswer(const std::vector<std::string_view>& left);

}  // namespace tarvik
