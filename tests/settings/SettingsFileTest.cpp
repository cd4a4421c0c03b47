// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "settings/OversizedProfile.h"
#include "settings/SettingsFile.h"
#include "tests/settings/TempFolder.h"

using namespace settings;

namespace {

TEST(SettingsFileNameFor, Table) {
  struct Case {
    const char* Exe;
    const char* Expected;
  };
  // clang-format off
  const Case cases[] = {
      {"/opt/tarvik/Tarvik.exe", "/opt/tarvik/Tarvik.INI"},
      {"/opt/tarvik/TARVIK.EXE", "/opt/tarvik/TARVIK.INI"},
      {"/opt/tarvik/Tarvik", "/opt/tarvik/Tarvik.INI"},
      {"/usr/bin/tarvik", "/usr/bin/tarvik.INI"},
      {"/opt/v1.2/tarvik", "/opt/v1.2/tarvik.INI"},  // a dot in the folder is no extension
      {"/opt/x/tarvik.bin.old", "/opt/x/tarvik.bin.INI"},
      {"/opt/x/.tarvik", "/opt/x/.tarvik.INI"},
      {"Tarvik", "Tarvik.INI"},
      {"/Tarvik", "/Tarvik.INI"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(SettingsFileNameFor(c.Exe), c.Expected) << c.Exe;
}

// The default is returned for a missing, empty or trailing-junk value, or one out of int range,
// while surrounding blanks and a leading plus are accepted.
TEST(SettingsFile, IntegersTable) {
  struct Case {
    const char* Stored;  // nullptr: key missing
    int Default;
    int Expected;
  };
  // clang-format off
  const Case cases[] = {
      {nullptr, 96, 96}, {"120", 96, 120}, {"-16777201", 0, -16777201}, {"  7  ", 0, 7},
      {"12abc", 5, 5},   {"", 5, 5},       {"99999999999", 5, 5},       {"+3", 0, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    TTempFolder folder;
    TSettingsFile file(folder.File("T.INI"));
    // A missing key is modelled by writing no file at all.
    if (c.Stored != nullptr) WriteBytes(file.FileName(), std::string("[MainForm]\nN=") + c.Stored + "\n");
    EXPECT_EQ(file.ReadInteger("MainForm", "N", c.Default), c.Expected) << (c.Stored ? c.Stored : "(missing)");
  }
}

TEST(SettingsFile, WritesIntegersInDecimalWithMinusSign) {
  TTempFolder folder;
  TSettingsFile file(folder.File("T.INI"));
  // The two writes appear in the file in call order, and the integer is written in decimal with
  // its minus sign.
  file.WriteInteger("MainForm", "Color", -16777201);
  file.WriteString("MainForm", "NormalPos", "1,2,3,4");
  EXPECT_EQ(ReadBytes(file.FileName()), "[MainForm]\nColor=-16777201\nNormalPos=1,2,3,4\n");
}

TEST(SettingsFile, UnwritableFileRaisesWithThePath) {
  TTempFolder folder;
  // The parent folder does not exist, so the write cannot succeed.
  const std::string path = folder.File("missing-folder/Tarvik.INI");
  TSettingsFile file(path);
  try {
    file.WriteString("Settings", "K", "v");
    // Reached only if WriteString returned without throwing.
    FAIL() << "no error raised";
  } catch (const ESettingsWriteError& e) {
    // The message is the fixed text followed by the path, and the path and the underlying reason
    // are also available separately.
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    EXPECT_EQ(e.Path(), path);
    EXPECT_FALSE(e.Reason().empty());
  }
}

// A file past the size limit is read for what the reader sees in it, and is
// kept whole beside the file that takes its place; the settings save again.
TEST(SettingsFile, AFilePastTheSizeLimitIsKeptAsideAndItsSettingsRead) {
  TTempFolder folder;
  const std::string path = folder.File("tarvik.INI");
  std::string big = "; by hand\nLoose=1\n[Main]\r\n Top = 10 \r\nTop=11\nnot an entry\n[Log]\n";
  while (big.size() <= kMaxProfileFileSize) big += "; " + std::string(100, 'z') + "\n";
  // A key three times longer than kLongestLine, which no lookup in this test asks for.
  big += std::string(3 * TProfileDistiller::kLongestLine, 'L') + "=a key no reader looks up\n";
  // The value is three times kMaxProfileValue and reads back clipped to kMaxProfileValue. The
  // later [main] repeats [Main] in another case, so its Left is not found, and B is on an
  // unterminated last line.
  big += "Line=" + std::string(3 * kMaxProfileValue, 'v') + "\n[main]\nTop=12\nLeft=5\n[Other]\nB=2";
  // Run twice: the second time, the first file kept aside already exists, so the new one takes the
  // -2 name.
  for (const std::string aside : {"tarvik.INI.too-large", "tarvik.INI.too-large-2"}) {
    WriteBytes(path, big);  // the second time, the first one kept aside stays
    std::vector<std::string> notices;
    TSettingsFile file(path);
    file.SetOnNotice([&notices](const std::string& notice) { notices.push_back(notice); });
    // Section and key names match without regard to case, and blanks around Top and its value are
    // trimmed. The first Top wins over Top=11, and Loose, which stands before any section, is not
    // found even with an empty section name.
    const std::array<std::string, 3> rows[] = {{"MAIN", "top", "10"},
                                               {"Main", "Left", "d"},
                                               {"Other", "B", "2"},
                                               {"", "Loose", "d"},
                                               {"Log", "Line", std::string(kMaxProfileValue, 'v')}};
    for (const auto& [section, key, value] : rows) EXPECT_EQ(file.ReadString(section, key, "d"), value) << key;
    file.WriteString("Main", "Top", "13");
    // After the write, the file in place is small enough to be read by the plain profile reader.
    EXPECT_EQ(GetPrivateProfileString("main", "top", "d", path), "13");
    // Exactly one notice is given, and it names the file kept aside.
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find(folder.File(aside)), std::string::npos) << notices[0];
    EXPECT_TRUE(ReadBytes(folder.File(aside)) == big) << aside;
  }
  // The second run left the first file kept aside untouched.
  EXPECT_TRUE(ReadBytes(folder.File("tarvik.INI.too-large")) == big);
}

}  // namespace
