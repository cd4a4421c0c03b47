// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version, and nothing else, end the program before it starts.
#include <gtest/gtest.h>

#include "app/TarvikMain.h"
#include "app/startup/CommandLine.h"
#include "generated/TarvikVersion.h"

namespace tarvik {
namespace {

// Qt's own options such as -platform draw no answer, and "--versions" or a bare "version" do not
// count. When both flags appear, the one given first decides: usage in one case, the version text
// in the other.
TEST(CommandLine, OnlyHelpAndVersionAnswer) {
  EXPECT_FALSE(CommandLineAnswer({}));
  EXPECT_FALSE(CommandLineAnswer({"-platform", "offscreen", "--versions", "version"}));  // Qt's, and no answer
  EXPECT_EQ(CommandLineAnswer({"-platform", "xcb", "--help", "--version"})->rfind("usage: tarvik ", 0), 0U);
  EXPECT_EQ(CommandLineAnswer({"--version", "-h"}), "tarvik " TARVIK_VERSION "\n" TARVIK_LEGAL_NOTICE "\n");
}

// An unknown option and a stray argument each give an error line, a blank line, then the usage.
TEST(CommandLine, WhatQtLeavesIsRefusedWithTheUsage) {
  EXPECT_FALSE(UnknownArgumentAnswer({}));
  const std::pair<std::vector<std::string_view>, std::string> refused[] = {
      {{"--bogus"}, "unknown option --bogus"}, {{"feed.txt"}, "unexpected argument feed.txt"}};
  for (const auto& [left, start] : refused)
    EXPECT_EQ(UnknownArgumentAnswer(left).value_or("").rfind("tarvik: " + start + "\n\nusage: tarvik ", 0), 0U)
        << start;
}

TEST(CommandLine, VersionIsTheCaptionsVersion) {
  const std::string answer = *CommandLineAnswer({"--version"});
  // The version is the text between the first space and the first newline: "tarvik X\n…" gives
  // "X".
  const std::string version = answer.substr(answer.find(' ') + 1, answer.find('\n') - answer.find(' ') - 1);
  EXPECT_EQ(CaptionFor("Tarvik", QStringLiteral(TARVIK_FILE_VERSION), "N0CALL").toStdString(),
            "Tarvik v" + version + " - Station Call Sign: N0CALL");
}

}  // namespace
}  // namespace tarvik
