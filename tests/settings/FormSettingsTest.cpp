// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "settings/FormSettings.h"
#include "tests/settings/FakeForm.h"
#include "tests/settings/TempFolder.h"

using namespace settings;

namespace {

// Counts the times the settings file is written.
struct WriteCounter {
  // Incremented once by every call of the function that Fn returns, so a test reads it as the
  // number of times the settings file was written.
  int Writes = 0;
  // The returned lambda captures this, so the counter must outlive the TSettingsFile that holds
  // the function; in the fixture both are members and m_Counter is declared, and so built, before
  // m_File.
  TWriteAllFn Fn() {
    return [this](int fd, std::string_view data) {
      ++Writes;
      return WriteAll(fd, data);
    };
  }
};

// Members are built in declaration order: the folder and counter exist before m_File, and m_File,
// m_Window, m_Controls and m_Log all exist before m_Settings, which takes them by reference.
class FormSettingsTest : public ::testing::Test {
 protected:
  TTempFolder m_Folder;
  WriteCounter m_Counter;
  TSettingsFile m_File{m_Folder.File("Tarvik.INI"), m_Counter.Fn()};
  TFakeFormWindow m_Window;
  TFakeControls m_Controls;
  std::vector<std::string> m_Log;
  // The log callback appends each reported line to m_Log, so a test can check that nothing, or
  // exactly what, was reported.
  TFormSettings m_Settings{m_File, m_Window, m_Controls, [this](const std::string& line) { m_Log.push_back(line); }};
};

// The restore only reads, and the close writes once; a destroy after a close must not write again.
TEST_F(FormSettingsTest, CloseThenDestroyWritesEachSectionOnce) {
  m_Settings.RestoreAfterCreate();
  EXPECT_EQ(m_Counter.Writes, 0);
  m_Settings.SaveOnClose();
  EXPECT_EQ(m_Counter.Writes, 1);  // both sections, all fifteen keys, one replace
  m_Settings.SaveOnDestroy();
  EXPECT_EQ(m_Counter.Writes, 1);
  EXPECT_TRUE(m_Log.empty());
  const std::string content = ReadBytes(m_File.FileName());
  EXPECT_EQ(content.find("[MainForm]"), 0u);  // placement first on close
  EXPECT_NE(content.find("[Settings]"), std::string::npos);
}

// Without a close, the destroy alone writes once, and [Settings] then starts the file at offset 0,
// the reverse of the order a close gives.
TEST_F(FormSettingsTest, DestroyWithoutCloseSavesSettingsThenPlacement) {
  m_Settings.RestoreAfterCreate();
  m_Settings.SaveOnDestroy();
  EXPECT_EQ(m_Counter.Writes, 1);
  EXPECT_EQ(ReadBytes(m_File.FileName()).find("[Settings]"), 0u);
}

// With no RestoreAfterCreate, neither save writes, so the file is not even created.
TEST_F(FormSettingsTest, NeverRestoredWritesNothing) {
  m_Settings.SaveOnClose();
  m_Settings.SaveOnDestroy();
  EXPECT_EQ(m_Counter.Writes, 0);
  EXPECT_FALSE(std::filesystem::exists(m_File.FileName()));
}

TEST_F(FormSettingsTest, SecondRunRestoresWhatTheFirstSaved) {
  m_Settings.RestoreAfterCreate();
  // Changed after the restore, so the close must save these values rather than the ones it read.
  m_Window.Window.Placement.NormalPosition = TRect{100, 120, 900, 700};
  m_Controls.Texts["edExpireAge.Text"] = "30";
  m_Settings.SaveOnClose();

  TFakeFormWindow window;
  TFakeControls controls;
  TFormSettings next(m_File, window, controls, nullptr);
  next.RestoreAfterCreate();
  // Applied records each placement the settings put on the window; one restore must apply exactly
  // one.
  ASSERT_EQ(window.Applied.size(), 1u);
  EXPECT_EQ(window.Applied[0].NormalPosition, (TRect{100, 120, 900, 700}));
  EXPECT_EQ(controls.Texts["edExpireAge.Text"], "30");
}

// The file cannot be replaced: the save reports the path once, nothing is
// retried on destruction, and what the file held before is still there.
TEST_F(FormSettingsTest, UnwritableFileLogsThePathAndLosesNothingElse) {
  const std::string path = m_File.FileName();
  const std::string before = "[Other]\nKeep=1\n[Settings]\nedExpireAge.Text=90\n";
  WriteBytes(path, before);
  // Every write through this file sets errno to EIO and reports failure, so each replace of the
  // file fails.
  TSettingsFile failing(path, [](int, std::string_view) {
    errno = EIO;
    return false;
  });
  std::vector<std::string> log;
  TFormSettings settings(failing, m_Window, m_Controls, [&log](const std::string& line) { log.push_back(line); });
  settings.RestoreAfterCreate();
  // Reading still works, so the restore puts the stored 90 into the controls.
  EXPECT_EQ(m_Controls.Texts["edExpireAge.Text"], "90");
  settings.SaveOnClose();
  settings.SaveOnDestroy();
  // Two saves but a single log line: the failure on close is not reported again on destroy.
  EXPECT_EQ(log, (std::vector<std::string>{"Unable to write to " + path}));
  EXPECT_EQ(ReadBytes(path), before);
  // One entry left in the folder: the failed replace left no temporary file beside the settings
  // file.
  EXPECT_EQ(CountEntries(m_Folder.Path()), 1);
}

}  // namespace
