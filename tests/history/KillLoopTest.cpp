// SPDX-License-Identifier: GPL-3.0-or-later
// kill -9 during a burst of writes, ten times over one file: after each the
// file is sound, nothing the writer reported committed is lost, no packet is
// missing in the middle, and what is lost is at most the last moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "history/SqliteHistory.h"

extern char** environ;

namespace tarvik {
namespace {

using Clock = std::chrono::steady_clock;

struct TReport {
  Clock::time_point At;
  unsigned long long Added = 0, Written = 0;
};

// Runs the child for `runFor`, kills it with SIGKILL and gives what it printed.
std::vector<TReport> RunAndKill(const std::string& path, std::chrono::milliseconds runFor) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string program = TARVIK_HISTORY_KILL_CHILD;
  char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv, environ) != 0) throw std::runtime_error("spawn");
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::vector<TReport> reports;
  std::string pending;
  const auto end = Clock::now() + runFor;
  auto readSome = [&](int timeoutMs) {
    pollfd fd{out[0], POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      TReport report{Clock::now()};
      std::istringstream(pending.substr(0, nl)) >> report.Added >> report.Written;
      reports.push_back(report);
    }
    return true;
  };
  while (Clock::now() < end) readSome(10);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (readSome(0)) {
  }
  ::close(out[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
  return reports;
}

TEST(HistoryKillLoop, EveryKillLeavesASoundFileWithAllButTheLastMoments) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvik-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "history.sqlite").string();
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> runMs(300, 2500);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    const auto killed = Clock::now() + std::chrono::milliseconds(runMs(random));
    const std::vector<TReport> reports =
        RunAndKill(path, std::chrono::duration_cast<std::chrono::milliseconds>(killed - Clock::now()));
    ASSERT_FALSE(reports.empty());
    TSqliteHistory store(path);
    ASSERT_EQ(store.IntegrityCheck(), "ok");
    std::uint64_t stored = 0;
    bool inOrder = true;
    store.Read({}, [&](const THistoryRecord& r) {
      inOrder = r.Line.ends_with(">seq " + std::to_string(stored++));
      return inOrder;
    });
    ASSERT_TRUE(inOrder) << "packet " << stored - 1 << " is not where it belongs";
    EXPECT_GE(stored, reports.back().Written);
    // The loss: how long before the kill the first packet that did not survive was added.
    double lostSeconds = 0;
    for (const TReport& report : reports) {
      if (report.Added <= stored) continue;
      lostSeconds = std::chrono::duration<double>(reports.back().At - report.At).count() + 0.02;
      break;
    }
    std::printf("round %d: %llu packets added, %llu stored, the last %.2f s lost\n", round, reports.back().Added,
                static_cast<unsigned long long>(stored), lostSeconds);
    EXPECT_LE(lostSeconds, 1.5);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarvik
