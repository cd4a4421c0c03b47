// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started as separate processes offscreen: one copy per
// executable name, a killed copy's lock, and SIGTERM/SIGINT ending it in order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

namespace tarvik {
namespace {

// One timeout of 30 seconds, used for every wait here: the start, the lock showing up, and the
// exit.
constexpr int kStartMs = 30000;

class ProgramTest : public ::testing::Test {
 protected:
  // Two copies of the built program under different names let a test check that the lock depends
  // on the executable name. Both copies sit in one throwaway folder, which is also the working
  // directory, so any settings they write stay there too.
  void SetUp() override {
    const QString built = QStringLiteral(TARVIK_BINARY_DIR "/src/app/tarvik");
    if (!QFile::exists(built)) GTEST_SKIP() << "the program is not built";
    ASSERT_TRUE(folder.isValid() && runtime.isValid());
    ASSERT_TRUE(QFile::copy(built, Exe("tarvik")));
    ASSERT_TRUE(QFile::copy(built, Exe("tarvik2")));
  }

  QString Exe(const QString& name) const { return folder.filePath(name); }
  // The lock lives in the runtime folder and is named by the title with a prefix; for example,
  // Lock("tarvik") is <runtime>/PREVINST:tarvik.
  QString Lock(const QString& title) const { return QDir(runtime.path()).filePath("PREVINST:" + title); }

  // The offscreen platform lets the program start without a display. Pointing XDG_RUNTIME_DIR at
  // the private temporary folder keeps these locks apart from any real copy's. EXPECT_TRUE is used
  // rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions that return void.
  std::unique_ptr<QProcess> Start(const QString& name) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder.path());
    process->start(Exe(name), {});
    EXPECT_TRUE(process->waitForStarted(kStartMs));
    return process;
  }

  // Waits until `process` holds the lock of `title`.
  bool Holds(QProcess& process, const QString& title) const {
    // qWaitFor keeps processing events and re-reads the file until its first line, trimmed, equals
    // this process's decimal pid. It returns false after kStartMs. A lock that is missing, still
    // empty, or holding another pid keeps it waiting.
    const QByteArray pid = QByteArray::number(process.processId());
    return QTest::qWaitFor(
        [&] {
          QFile lock(Lock(title));
          return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid;
        },
        kStartMs);
  }

  // Qt reports a copy ended by an uncaught signal as CrashExit. A normal exit with code 0
  // therefore shows that the program caught the signal and shut down in order.
  static void EndWith(QProcess& process, int signal) {
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
    ASSERT_TRUE(process.waitForFinished(kStartMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
  }

  QTemporaryDir folder;
  QTemporaryDir runtime;  // private (0700), as a runtime folder must be
};

// A second copy with the same name must quit with code 0 and a message, and the first must stay
// up. A copy named tarvik2 takes its own lock and runs alongside. SIGINT and SIGTERM are each
// checked once.
TEST_F(ProgramTest, SecondCopyIsRefusedAndAnotherNameRuns) {
  auto first = Start("tarvik");
  ASSERT_TRUE(Holds(*first, "tarvik"));

  auto second = Start("tarvik");
  ASSERT_TRUE(second->waitForFinished(kStartMs));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(second->readAllStandardError().contains("Tarvik is already running."));
  EXPECT_EQ(first->state(), QProcess::Running);

  auto renamed = Start("tarvik2");
  ASSERT_TRUE(Holds(*renamed, "tarvik2"));
  EndWith(*renamed, SIGINT);

  EXPECT_EQ(first->state(), QProcess::Running);
  EndWith(*first, SIGTERM);
  EXPECT_FALSE(QFile::exists(Lock("tarvik")));    // released on the orderly way out
  QFile settings(folder.filePath("tarvik.INI"));  // saved on the way out
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains("[MainForm]"));
}

// QProcess::kill sends SIGKILL, so no cleanup runs and the lock file stays behind with the dead
// pid. The next copy must take it over anyway, and Holds checks that the file now carries the new
// pid.
TEST_F(ProgramTest, KilledCopyDoesNotBlockTheNextStart) {
  auto killed = Start("tarvik");
  ASSERT_TRUE(Holds(*killed, "tarvik"));
  killed->kill();
  ASSERT_TRUE(killed->waitForFinished(kStartMs));
  ASSERT_TRUE(QFile::exists(Lock("tarvik")));

  auto next = Start("tarvik");
  ASSERT_TRUE(Holds(*next, "tarvik"));
  EndWith(*next, SIGTERM);
}

}  // namespace
}  // namespace tarvik
