// SPDX-License-Identifier: GPL-3.0-or-later
// A save is one write of the file, whole or not at all, in memory of its size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "settings/FormSettings.h"
#include "tests/settings/FakeForm.h"
#include "tests/settings/TempFolder.h"

namespace {

using namespace settings;

// Starts as the program does (a restore), then saves `saves` times (forever
// when negative) from set `set` on, alternating with the other set, which
// differs in eleven of the fifteen keys. Each write is told on `note`.
void StartAndSave(const std::string& path, int set, int saves, int note = -1) {
  TSettingsFile file(path, [note](int fd, std::string_view data) {
    return WriteAll(fd, data) && (note < 0 || ::write(note, "", 1) == 1);
  });
  TFakeFormWindow window;
  TFakeControls controls;
  TFormSettings settings(file, window, controls, nullptr);
  settings.RestoreAfterCreate();
  for (int i = 0; saves < 0 || i < saves; ++i, set ^= 1) {
    window.Window.Placement.NormalPosition = TRect{10 * set, 20, 600, 400};
    for (auto& [name, checked] : controls.Checked) checked = set == 1;
    for (auto& [name, text] : controls.Texts) text = name + std::to_string(set);
    settings.SaveOnClose();
  }
}

TEST(SettingsFileSession, ReadsSeeItsWritesAndOnlyTheLastCloseWrites) {
  TTempFolder folder;
  TSettingsFile file(folder.File("T.INI"));
  file.WriteString("S", "K", "1");  // outside a session: at once
  TSettingsFileSession outer(file);
  TSettingsFileSession inner(file);
  file.WriteString("s", "k", "2");
  EXPECT_EQ(file.ReadString("S", "K", ""), "2");
  inner.Close();
  EXPECT_EQ(ReadBytes(file.FileName()), "[S]\nK=1\n");
  outer.Close();
  EXPECT_EQ(ReadBytes(file.FileName()), "[S]\nK=2\n");
}

TEST(SettingsFileSession, TheFirstOpenRemovesOnlyOurOwnStrayTemporaries) {
  TTempFolder folder;
  const std::pair<const char*, bool> files[] = {
      {".tarvik.INI.a1B2c3", true}, {".tarvik.INI.a1B2c", false},   {".tarvik.INI.a1-2c3", false},
      {"tarvik.INI.a1B2c3", false}, {".Oxbel32.INI.a1B2c3", false}, {".tarvik.INI.held00", false},
  };
  for (const auto& [name, removed] : files) WriteBytes(folder.File(name), "x");
  const int held = ::open(folder.File(".tarvik.INI.held00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a writer at work holds its temporary file
  std::filesystem::create_symlink(folder.File("tarvik.INI.a1B2c3"), folder.File(".tarvik.INI.link00"));
  ASSERT_EQ(::mkfifo(folder.File(".tarvik.INI.fifo00").c_str(), 0600), 0);
  StartAndSave(folder.File("tarvik.INI"), 0, 0);
  for (const auto& [name, removed] : files) EXPECT_EQ(std::filesystem::exists(folder.File(name)), !removed) << name;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File(".tarvik.INI.link00")));
  EXPECT_TRUE(std::filesystem::is_fifo(folder.File(".tarvik.INI.fifo00")));
  ::close(held);
}

TEST(SaveKilled, LeavesOneWholeSaveAndTheNextStartNoTemporaryFile) {
  TTempFolder folder;
  const std::string path = folder.File("tarvik.INI");
  StartAndSave(path, 0, 1);
  const std::string saved0 = ReadBytes(path);
  StartAndSave(path, 1, 1);
  const std::string saved1 = ReadBytes(path);
  std::mt19937 pick(1448);
  for (int kill = 0; kill < 80; ++kill) {
    int note[2];
    ASSERT_EQ(::pipe(note), 0);
    const pid_t child = ::fork();
    if (child == 0) StartAndSave(path, 0, -1, note[1]);
    ::close(note[1]);
    char written = 0;  // after a few writes, somewhere in the next save
    for (auto n = pick() % 3; n > 0; --n) ASSERT_EQ(::read(note[0], &written, 1), 1);
    for (auto n = pick() % 100000; n > 0; --n) ::sched_yield();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(note[0]);
    const std::string bytes = ReadBytes(path);
    EXPECT_TRUE(bytes == saved0 || bytes == saved1) << "kill " << kill << ":\n" << bytes;
    StartAndSave(path, 0, 0);  // the next start
    EXPECT_EQ(CountEntries(folder.Path()), 1) << "kill " << kill;
  }
}

// Sixteen million blank lines: no record per line (1.2 GB), a copy or two.
TEST(BlankLines, AFileOfBlankLinesIsRestoredAndSavedInMemoryOfItsOwnSize) {
  TTempFolder folder;
  WriteBytes(folder.File("tarvik.INI"), std::string(kMaxProfileFileSize, '\n'));
  const auto peakKiB = [] {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peakKiB();
  StartAndSave(folder.File("tarvik.INI"), 0, 1);
  EXPECT_LT(peakKiB() - before, static_cast<long>(kMaxProfileFileSize * 8 / 1024));
}

}  // namespace
