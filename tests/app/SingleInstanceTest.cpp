// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per executable name: the lock, a stale lock of a killed copy, and
// the names derived from the executable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/SingleInstance.h"
#include "app/TarvikData.h"

namespace tarvik {
namespace {

// The parent sets this variable for the child it starts. Its presence is what lets the disabled
// helper test do anything instead of skipping.
constexpr const char* kHelperDirVariable = "TARVIK_TEST_LOCK_FOLDER";

// Per the table, the directory and only a final ".exe" in any case are dropped, and after the
// first character the rest is lowered. For example, "TARVIK.EXE" becomes "Tarvik", "TarVik2"
// becomes "Tarvik2", and "tarvik.bin.exe" keeps ".bin".
TEST(InstanceTitle, Table) {
  // clang-format off
  const std::vector<std::pair<QString, QString>> cases = {
      {"/opt/tarvik/Tarvik.exe", "Tarvik"},
      {"/opt/tarvik/TARVIK.EXE", "Tarvik"},
      {"/usr/bin/tarvik", "tarvik"},
      {"/usr/bin/TarVik2", "Tarvik2"},
      {"relative/tarvik.bin.exe", "tarvik.bin"},
  };
  // clang-format on
  for (const auto& [path, title] : cases) EXPECT_EQ(InstanceTitle(path), title) << path.toStdString();
  EXPECT_EQ(InstanceLockName("Tarvik"), "PREVINST:Tarvik");
}

// Constructing TDM records the path but does not open the settings file.
TEST(TDM, OwnsTheSettingsFileAtItsPath) {
  const TDM dm("/tmp/somewhere/tarvik.INI");
  EXPECT_EQ(dm.SettingsPath(), "/tmp/somewhere/tarvik.INI");
  EXPECT_EQ(dm.SettingsFile.OpenCount(), 0);
}

// Both objects live in one process, and the second is still refused while the first is alive, so
// the lock does not depend on separate processes.
TEST(SingleInstance, SecondCopyOfTheSameNameIsRefused) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const TSingleInstance first(folder.path(), "Tarvik");
  const TSingleInstance second(folder.path(), "Tarvik");
  EXPECT_TRUE(first.IsFirstInstance());
  EXPECT_FALSE(second.IsFirstInstance());
  EXPECT_TRUE(QFile::exists(folder.filePath("PREVINST:Tarvik")));
}

// Locks are per title, so "Tarvik2" is free even while "Tarvik" is held.
TEST(SingleInstance, CopyUnderAnotherNameRuns) {
  QTemporaryDir folder;
  const TSingleInstance first(folder.path(), "Tarvik");
  const TSingleInstance other(folder.path(), "Tarvik2");
  EXPECT_TRUE(first.IsFirstInstance());
  EXPECT_TRUE(other.IsFirstInstance());
}

// The inner block ends the first holder's life, so its destructor has to release the lock before
// the next holder is built.
TEST(SingleInstance, LockIsFreedWithTheFirstCopy) {
  QTemporaryDir folder;
  {
    const TSingleInstance first(folder.path(), "Tarvik");
    ASSERT_TRUE(first.IsFirstInstance());
  }
  const TSingleInstance next(folder.path(), "Tarvik");
  EXPECT_TRUE(next.IsFirstInstance());
}

// Run in a child process by the test below: takes the lock and waits to be killed.
TEST(SingleInstanceHelper, DISABLED_HoldLockUntilKilled) {
  // The DISABLED_ prefix keeps gtest from running this in a normal run. The parent turns it on
  // with --gtest_also_run_disabled_tests and passes the folder through the environment.
  const char* folder = std::getenv(kHelperDirVariable);
  if (folder == nullptr) GTEST_SKIP() << "only run as a child of KilledCopyLeavesNoBlockingLock";
  const TSingleInstance instance(QString::fromLocal8Bit(folder), "Tarvik");
  // The verdict on stdout is what the parent waits for. Stdout is a pipe here, so without the
  // flush the text could sit in the buffer and never reach the parent.
  std::printf(instance.IsFirstInstance() ? "locked\n" : "refused\n");
  std::fflush(stdout);
  // Blocking on stdin keeps the lock held until the process is killed.
  std::getchar();  // the parent kills us before it writes anything
}

TEST(SingleInstance, KilledCopyLeavesNoBlockingLock) {
  QTemporaryDir folder;
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kHelperDirVariable, folder.path());
  child.setProcessEnvironment(env);
  // The child is this same test program, filtered down to the helper.
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstanceHelper.*"});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray said;
  // Output can arrive in pieces, so chunks are collected until a verdict word appears or 20
  // seconds pass with nothing to read.
  while (!said.contains("locked") && !said.contains("refused") && child.waitForReadyRead(20000)) {
    said += child.readAllStandardOutput();
  }
  ASSERT_TRUE(said.contains("locked")) << said.toStdString();

  {
    // While the child is alive, a holder in this process is refused, which shows the lock works
    // across processes.
    const TSingleInstance whileAlive(folder.path(), "Tarvik");
    EXPECT_FALSE(whileAlive.IsFirstInstance());
  }
  child.kill();  // SIGKILL: the lock file stays behind
  ASSERT_TRUE(child.waitForFinished());
  ASSERT_TRUE(QFile::exists(folder.filePath("PREVINST:Tarvik")));

  // The stale lock left by the dead pid must not block a new holder.
  const TSingleInstance next(folder.path(), "Tarvik");
  EXPECT_TRUE(next.IsFirstInstance());
}

}  // namespace
}  // namespace tarvik
