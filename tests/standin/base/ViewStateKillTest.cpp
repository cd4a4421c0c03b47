// SPDX-License-Identifier: GPL-3.0-or-later
// The host's view kept at exit is one write: killed at any moment, the file
// holds one whole state, never a new placement beside an old view.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <random>

#include "standin/base/StandInSettings.h"
#include "tests/settings/TempFolder.h"

using namespace standin;

namespace {

std::vector<settings::TProfileEntry> StateOf(int set) {
  const TMapFilter filter{.Radio = set == 0};
  const TMapRect view{-4380.0 + set, 2985.0 - set, 120.0 + set, -90.0 - set};
  return ViewStateEntries(set == 0 ? "10,20,600,400,0" : "30,40,700,500,1", view, filter, {true, set == 1, set == 1});
}

TEST(ViewStateKilled, LeavesOneWholeState) {
  TTempFolder folder;
  const std::string path = folder.File("Oxbel32.INI");
  const auto stateIn = [&path](int set) {
    return std::ranges::all_of(StateOf(set), [&path](const auto& e) {
      return settings::GetPrivateProfileString(e.Section, e.Key, "", path) == e.Value;
    });
  };
  std::mt19937 pick(4305);
  for (int kill = 0; kill < 100; ++kill) {
    int note[2];
    ASSERT_EQ(::pipe(note), 0);
    const pid_t child = ::fork();
    if (child == 0) {  // saves the two states in turn until killed, telling of each write
      const settings::TWriteAllFn noted = [&note](int fd, std::string_view data) {
        return settings::WriteAll(fd, data) && ::write(note[1], "", 1) == 1;
      };
      for (int set = 0;; set ^= 1)
        if (!settings::WritePrivateProfileStrings(StateOf(set), path, noted).Ok) ::_exit(1);
    }
    ::close(note[1]);
    char written = 0;  // the second write begins after the first save's rename
    for (auto n = 2 + pick() % 3; n > 0; --n) ASSERT_EQ(::read(note[0], &written, 1), 1);
    for (auto n = pick() % 100000; n > 0; --n) ::sched_yield();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(note[0]);
    EXPECT_TRUE(stateIn(0) || stateIn(1)) << "kill " << kill;
  }
}

}  // namespace
