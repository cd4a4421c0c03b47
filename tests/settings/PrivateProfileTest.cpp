// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/PrivateProfile.h"
#include "tests/settings/TempFolder.h"

using namespace settings;

namespace {

// Expected is std::nullopt where the lookup must find no value at all; Name only labels failures.
struct LookupCase {
  const char* Name;
  std::string Content;
  const char* Section;
  const char* Key;
  std::optional<std::string> Expected;
};

TEST(ProfileLookup, Table) {
  // The length 10 is passed explicitly so the embedded NUL is kept; built from the literal alone,
  // the string would stop at the NUL.
  const std::string nul("[S]\nK=a\0b\n", 10);
  // clang-format off
  const std::vector<LookupCase> cases = {
      {"exact", "[Settings]\nKey=Value\n", "Settings", "Key", "Value"},
      {"section any case", "[SETTINGS]\nKey=v\n", "settings", "Key", "v"},
      {"key any case", "[S]\ncbDrawDigis.Checked=True\n", "S", "CBDRAWDIGIS.CHECKED", "True"},
      {"blanks around names and value", "  [ S ]  \n  Key  =   v w  \n", "S", "Key", "v w"},
      {"CR LF endings", "[S]\r\nKey=v\r\n", "S", "Key", "v"},
      {"no final line break", "[S]\nKey=v", "S", "Key", "v"},
      {"empty value", "[S]\nKey=\n", "S", "Key", ""},
      {"value holds =", "[S]\nKey=a=b\n", "S", "Key", "a=b"},
      {"missing key", "[S]\nOther=1\n", "S", "Key", std::nullopt},
      {"missing section", "[T]\nKey=1\n", "S", "Key", std::nullopt},
      {"key of another section", "[T]\nKey=1\n[S]\nX=2\n", "S", "Key", std::nullopt},
      {"key before any section", "Key=1\n[S]\n", "S", "Key", std::nullopt},
      {"first duplicate key wins", "[S]\nKey=1\nKey=2\n", "S", "Key", "1"},
      {"first duplicate section wins", "[S]\nA=1\n[S]\nKey=2\n", "S", "Key", std::nullopt},
      {"unclosed section header", "[S\nKey=v\n", "S", "Key", "v"},
      {"line without = is no key", "[S]\nKey\nKey=v\n", "S", "Key", "v"},
      {"NUL byte kept in value", nul, "S", "K", std::string("a\0b", 3)},
      {"empty file", "", "S", "Key", std::nullopt},
      {"value clipped to 2047 bytes", "[S]\nK=" + std::string(100000, 'x') + "\n", "S", "K",
       std::string(kMaxProfileValue, 'x')},
  };
  // clang-format on
  for (const LookupCase& c : cases) {
    // Streaming c.Name makes a failure name the case that failed.
    EXPECT_EQ(ProfileLookup(c.Content, c.Section, c.Key), c.Expected) << c.Name;
  }
}

// Expected is the whole content after the update, so each case checks every byte the update may
// touch.
struct UpdateCase {
  const char* Name;
  std::string Content;
  const char* Section;
  const char* Key;
  const char* Value;
  std::string Expected;
};

// These cases show that an existing key is replaced where it stands with its spelling kept, that a
// new key goes after the section's last entry and before any blank line, and that a new section is
// appended after a blank line. Line endings follow the file, and line breaks inside a value become
// blanks, so a value cannot add a key of its own.
TEST(ProfileUpdate, Table) {
  // clang-format off
  const std::vector<UpdateCase> cases = {
      {"new file", "", "S", "K", "v", "[S]\nK=v\n"},
      {"replace in place, spelling kept", "[S]\nA=1\nkEy=old\nB=2\n", "S", "KEY", "new", "[S]\nA=1\nkEy=new\nB=2\n"},
      {"new key after last entry, before blank line", "[S]\nA=1\n\n[T]\nX=1\n", "S", "K", "v",
       "[S]\nA=1\nK=v\n\n[T]\nX=1\n"},
      {"new section appended after blank line", "[T]\nX=1\n", "S", "K", "v", "[T]\nX=1\n\n[S]\nK=v\n"},
      {"unterminated last line gets its break", "[T]\nX=1", "S", "K", "v", "[T]\nX=1\n\n[S]\nK=v\n"},
      {"new key after unterminated entry", "[S]\nA=1", "S", "K", "v", "[S]\nA=1\nK=v\n"},
      {"CR LF file stays CR LF", "[S]\r\nA=1\r\n", "S", "K", "v", "[S]\r\nA=1\r\nK=v\r\n"},
      {"comments and junk kept byte for byte", "; note\n[S]\n  junk line \nA=1\n#x\n", "S", "A", "2",
       "; note\n[S]\n  junk line \nA=2\n#x\n"},
      {"only the first duplicate changes", "[S]\nK=1\nK=2\n", "S", "K", "3", "[S]\nK=3\nK=2\n"},
      {"line breaks in a value become blanks", "[S]\n", "S", "K", "a\nInjected=1", "[S]\nK=a Injected=1\n"},
      {"empty value written", "[S]\nK=x\n", "S", "K", "", "[S]\nK=\n"},
  };
  // clang-format on
  for (const UpdateCase& c : cases) {
    EXPECT_EQ(ProfileUpdate(c.Content, c.Section, c.Key, c.Value), c.Expected) << c.Name;
  }
}

TEST(ProfileUpdate, BinaryContentSurvivesAWrite) {
  std::string junk;
  // The 256 pushes give each byte value once, including line breaks, brackets and NUL.
  for (int i = 0; i < 256; ++i) junk.push_back(static_cast<char>(i));
  const std::string updated = ProfileUpdate(junk, "Settings", "K", "v");
  // The original bytes are an unchanged prefix: the new section is only appended after them.
  EXPECT_EQ(updated.substr(0, junk.size()), junk);
  // Even after that junk, the appended section is found again by a lookup.
  EXPECT_EQ(ProfileLookup(updated, "Settings", "K"), "v");
}

struct HostileFileCase {
  const char* Name;
  std::string Bytes;
};

// Whatever lies in the file, a read gives a value or the default, and a write
// that follows keeps the file readable with the new key in it.
TEST(PrivateProfileFile, HostileFilesGiveDefaults) {
  std::string binary;
  // Because 131 is odd, each run of 256 consecutive i gives every byte value once, so the 4096
  // bytes hold each value sixteen times in a scrambled order.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131) & 0xFF));
  // clang-format off
  const std::vector<HostileFileCase> cases = {
      {"empty", ""},
      {"truncated section header", "[Sett"},
      {"truncated entry", "[Settings]\nedRedrawCir"},
      {"binary", binary},
      {"NUL bytes only", std::string(1000, '\0')},
      {"line of 100,000 characters", std::string(100000, 'A') + "\n[Settings]\n"},
      {"lone CRs", "[Settings]\rK=1\r"},
  };
  // clang-format on
  for (const HostileFileCase& c : cases) {
    // A fresh folder for each case, so one case's write cannot change what the next case reads.
    TTempFolder folder;
    const std::string path = folder.File("Tarvik.INI");
    WriteBytes(path, c.Bytes);
    // No case holds this key under [Settings]; the truncated entry has no =, so the default 60 is
    // expected every time.
    EXPECT_EQ(GetPrivateProfileString("Settings", "edExpireAge.Text", "60", path), "60") << c.Name;
    // ASSERT returns from the whole test, so the remaining cases are skipped once a write fails.
    ASSERT_TRUE(WritePrivateProfileString("Settings", "edExpireAge.Text", "45", path).Ok) << c.Name;
    EXPECT_EQ(GetPrivateProfileString("Settings", "edExpireAge.Text", "60", path), "45") << c.Name;
  }
}

TEST(PrivateProfileFile, MissingFileGivesDefaultAndIsCreatedByAWrite) {
  TTempFolder folder;
  const std::string path = folder.File("Tarvik.INI");
  // A missing file reads as the default; the write then creates it holding only this section and
  // key.
  EXPECT_EQ(GetPrivateProfileString("MainForm", "NormalPos", "", path), "");
  ASSERT_TRUE(WritePrivateProfileString("MainForm", "NormalPos", "1,2,3,4", path).Ok);
  EXPECT_EQ(ReadBytes(path), "[MainForm]\nNormalPos=1,2,3,4\n");
}

TEST(PrivateProfileFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TTempFolder folder;
  const std::string path = folder.File("Tarvik.INI");
  const std::string before = "[Settings]\nedExpireAge.Text=90\n";
  WriteBytes(path, before);
  // The disk fills up halfway through the new content.
  const TWriteAllFn halfThenFull = [](int fd, std::string_view data) {
    // Half of the new content really reaches the temporary file before the failure is reported.
    WriteAll(fd, data.substr(0, data.size() / 2));
    errno = ENOSPC;
    return false;
  };
  const TWriteResult result = WritePrivateProfileString("Settings", "edExpireAge.Text", "30", path, halfThenFull);
  EXPECT_FALSE(result.Ok);
  // The reason names the step that failed, here the write.
  EXPECT_NE(result.Reason.find("write"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), before);
  // The old content is intact and the folder holds one entry, so the half-written temporary file
  // was removed.
  EXPECT_EQ(CountEntries(folder.Path()), 1);
}

TEST(PrivateProfileFile, ReplaceKeepsPermissionsAndFollowsALink) {
  TTempFolder folder;
  const std::string real = folder.File("real.INI");
  const std::string link = folder.File("Tarvik.INI");
  WriteBytes(real, "[S]\nA=1\n");
  std::filesystem::permissions(real, std::filesystem::perms(0640));
  // Written through a symbolic link to a file whose mode was set to 0640.
  std::filesystem::create_symlink(real, link);

  ASSERT_TRUE(WritePrivateProfileString("S", "A", "2", link).Ok);
  // The link is still a link, so the target was replaced rather than the link itself.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "[S]\nA=2\n");
  // Masking with perms::all compares only the permission bits, which must still be 0640 after the
  // replace.
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));
}

TEST(PrivateProfileFile, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
  TTempFolder folder;
  const std::string path = folder.File("Tarvik.INI");
  // A directory with a file in it stands where the settings file should be.
  std::filesystem::create_directory(path);
  WriteBytes(path + "/keep", "x");
  // The directory is not read as settings, and the write fails without touching anything under it
  // or adding to the folder.
  EXPECT_EQ(GetPrivateProfileString("S", "K", "dflt", path), "dflt");
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", path).Ok);
  EXPECT_EQ(ReadBytes(path + "/keep"), "x");
  EXPECT_EQ(CountEntries(folder.Path()), 1);
}

TEST(PrivateProfileFile, AFileTooLargeIsNeverRewritten) {
  TTempFolder folder;
  const std::string path = folder.File("Tarvik.INI");
  // The 8-byte head plus kMaxProfileFileSize filler puts the file 8 bytes past the limit.
  const std::string big = "[S]\nK=1\n" + std::string(kMaxProfileFileSize, 'z');
  WriteBytes(path, big);
  // Past the limit, the file is not read at all: the default comes back although K=1 is in it.
  EXPECT_EQ(GetPrivateProfileString("S", "K", "d", path), "d");
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", path).Ok);
  EXPECT_EQ(std::filesystem::file_size(path), big.size());
}

// A file at the size limit is read; a save past it is refused, the file left as it was.
TEST(PrivateProfileFile, ASaveNeverTakesTheFilePastTheSizeLimit) {
  TTempFolder folder;
  const std::string path = folder.File("Tarvik.INI");
  const std::string head = "[S]\nK=1\n";
  // The newline padding brings the file to exactly kMaxProfileFileSize bytes.
  const std::string atLimit = head + std::string(kMaxProfileFileSize - head.size(), '\n');
  WriteBytes(path, atLimit);
  EXPECT_EQ(GetPrivateProfileString("S", "K", "d", path), "1");
  // Replacing 1 with 12 adds one byte, taking the file one byte past the limit, so the save is
  // refused.
  const TWriteResult grown = WritePrivateProfileString("S", "K", "12", path);
  EXPECT_FALSE(grown.Ok);
  EXPECT_NE(grown.Reason.find("16 MiB"), std::string::npos) << grown.Reason;
  // Saving two keys at once is also refused, because the new [T] section would grow the file.
  EXPECT_FALSE(WritePrivateProfileStrings({{"S", "K", "2"}, {"T", "K", "2"}}, path).Ok);
  EXPECT_TRUE(ReadBytes(path) == atLimit);
  // Replacing 1 with 2 keeps the size unchanged, so this save is allowed and the file stays at the
  // limit.
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", path).Ok && ReadBytes(path).size() == atLimit.size());
  EXPECT_EQ(CountEntries(folder.Path()), 1);
}

TEST(PrivateProfileFile, FolderThatDoesNotExistFailsTheWrite) {
  TTempFolder folder;
  // The folder named in the path does not exist, so there is nowhere to write.
  const std::string path = folder.File("gone/Tarvik.INI");
  const TWriteResult result = WritePrivateProfileString("S", "K", "v", path);
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Reason.empty());
}

}  // namespace
