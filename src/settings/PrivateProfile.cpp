// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PrivateProfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "text/Text.h"

namespace settings {

namespace {

using text::Trim;
using text::TrimLeft;

constexpr char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One line of the file: its text without the line break, the break itself,
// and where the line starts and ends (after its break) in the content.
struct TLine {
  std::string_view Text;
  std::string_view Break;
  TProfileLineKind Kind = TProfileLineKind::plOther;
  std::string_view Name;   // section or key name, trimmed
  std::string_view Value;  // entry value, trimmed
  std::size_t Begin = 0;
  std::size_t End = 0;
};

TLine Classify(std::string_view text, std::string_view lineBreak) {
  const TProfileLine parsed = ParseProfileLine(text);
  return TLine{text, lineBreak, parsed.Kind, parsed.Name, parsed.Value, 0, 0};
}

// The lines of a profile text that hold more than blanks, one at a time. No
// reader or writer needs a blank line, and a file may hold millions of them:
// they are stepped over byte by byte, so a pass costs no memory and little
// time per line. Lines end at "\n"; a "\r" before it belongs to the break, so
// CR LF files keep their endings. The last line may have no break at all.
class TLineCursor {
 public:
  explicit TLineCursor(std::string_view content, std::size_t from = 0) : m_Content(content), m_Pos(from) {}

  std::optional<TLine> Next() {
    std::size_t start = m_Pos;
    std::size_t i = m_Pos;
    while (i < m_Content.size() && text::IsTrimmed(m_Content[i])) {
      if (m_Content[i] == '\n') start = i + 1;
      ++i;
    }
    if (i == m_Content.size()) {
      m_Pos = i;
      return std::nullopt;
    }
    const std::size_t nl = m_Content.find('\n', i);
    std::size_t textEnd = nl == std::string_view::npos ? m_Content.size() : nl;
    m_Pos = nl == std::string_view::npos ? m_Content.size() : nl + 1;
    if (nl != std::string_view::npos && m_Content[textEnd - 1] == '\r') --textEnd;
    TLine line = Classify(m_Content.substr(start, textEnd - start), m_Content.substr(textEnd, m_Pos - textEnd));
    line.Begin = start;
    line.End = m_Pos;
    return line;
  }

 private:
  std::string_view m_Content;
  std::size_t m_Pos;
};

// The header line of the first section named `section`.
std::optional<TLine> FindSection(std::string_view content, std::string_view section) {
  TLineCursor cursor(content);
  while (std::optional<TLine> line = cursor.Next()) {
    if (line->Kind == TProfileLineKind::plSection && SameProfileName(line->Name, section)) return line;
  }
  return std::nullopt;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// The file's own line break: that of its first line, "\n" when it has none.
std::string_view LineBreakOf(std::string_view content) {
  const std::size_t nl = content.find('\n');
  if (nl == std::string_view::npos) return "\n";
  return nl > 0 && content[nl - 1] == '\r' ? "\r\n" : "\n";
}

// Whether the file's last line holds anything but blanks.
bool LastLineHasText(std::string_view content) {
  if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
  const std::size_t nl = content.rfind('\n');
  return !Trim(nl == std::string_view::npos ? content : content.substr(nl + 1)).empty();
}

std::string ErrnoText(std::string_view step) { return std::string(step) + ": " + std::strerror(errno); }

// Where a replace of `path` writes: the file itself (a symbolic link's
// target, so the link stays), its folder, and the start of the temporary
// file's name beside it, "." + file name + "."; mkstemp adds
// kTemporaryUniqueLength letters and digits.
struct TReplacePlace {
  std::string File;
  std::string Folder;
  std::string TemporaryPrefix;
};
constexpr std::size_t kTemporaryUniqueLength = 6;
constexpr std::size_t kMebibyte = std::size_t{1024} * 1024;

TReplacePlace ReplacePlaceOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  return {target.string(), folder.string(), "." + target.filename().string() + "."};
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporaryUniqueLength || !name.starts_with(prefix)) return false;
  const auto unique = name.substr(prefix.size());
  return std::all_of(unique.begin(), unique.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

bool SameProfileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

TProfileLine ParseProfileLine(std::string_view text) {
  TProfileLine line;
  const std::string_view body = TrimLeft(text);
  if (!body.empty() && body.front() == '[') {
    std::string_view name = body.substr(1);
    const std::size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    line.Kind = TProfileLineKind::plSection;
    line.Name = Trim(name);
    return line;
  }
  const std::size_t eq = body.find('=');
  if (eq != std::string_view::npos) {
    line.Kind = TProfileLineKind::plEntry;
    line.Name = Trim(body.substr(0, eq));
    line.Value = Trim(body.substr(eq + 1));
  }
  return line;
}

std::optional<std::string> ProfileLookup(std::string_view content, std::string_view section, std::string_view key) {
  const std::optional<TLine> header = FindSection(content, section);
  if (!header) return std::nullopt;
  TLineCursor cursor(content, header->End);
  while (std::optional<TLine> line = cursor.Next()) {
    if (line->Kind == TProfileLineKind::plSection) break;
    if (line->Kind == TProfileLineKind::plEntry && SameProfileName(line->Name, key)) {
      return std::string(line->Value.substr(0, kMaxProfileValue));
    }
  }
  return std::nullopt;
}

void ProfileSet(std::string& content, std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view lineBreak = LineBreakOf(content);
  // Built before `content` changes: names and breaks below point into it.
  std::string text;

  const std::optional<TLine> header = FindSection(content, section);
  if (!header) {
    if (!content.empty() && content.back() != '\n') text.append(lineBreak);
    if (LastLineHasText(content)) text.append(lineBreak);
    text.append("[").append(OneLine(Trim(section))).append("]").append(lineBreak);
    text.append(OneLine(Trim(key))).append("=").append(OneLine(value)).append(lineBreak);
    content.append(text);
    return;
  }

  TLine after = *header;  // a new key goes after the section's last line with text
  TLineCursor cursor(content, header->End);
  while (std::optional<TLine> line = cursor.Next()) {
    if (line->Kind == TProfileLineKind::plSection) break;
    if (line->Kind == TProfileLineKind::plEntry && SameProfileName(line->Name, key)) {
      // Keep the key as it was spelt; only the value changes.
      text.append(line->Name).append("=").append(OneLine(value)).append(line->Break);
      content.replace(line->Begin, line->End - line->Begin, text);
      return;
    }
    after = *line;
  }
  if (after.Break.empty()) text.append(lineBreak);
  text.append(OneLine(Trim(key))).append("=").append(OneLine(value)).append(lineBreak);
  content.insert(after.End, text);
}

std::string ProfileUpdate(std::string_view content, std::string_view section, std::string_view key,
                          std::string_view value) {
  std::string out(content);
  ProfileSet(out, section, key, value);
  return out;
}

TFileReadResult ReadProfileFile(const std::string& path) {
  TFileReadResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return result;  // frMissing
    result.Status = TFileReadStatus::frFailed;
    result.Reason = ErrnoText("open");
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.Status = TFileReadStatus::frFailed;
    result.Reason = "not a regular file";
    ::close(fd);
    return result;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxProfileFileSize) {
    result.Status = TFileReadStatus::frFailed;
    result.Reason = "file too large";
    result.TooLarge = true;
    ::close(fd);
    return result;
  }
  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.Status = TFileReadStatus::frFailed;
      result.Reason = ErrnoText("read");
      ::close(fd);
      return result;
    }
    content.append(buffer, static_cast<std::size_t>(n));
    if (content.size() > kMaxProfileFileSize) {
      result.Status = TFileReadStatus::frFailed;
      result.Reason = "file too large";
      result.TooLarge = true;
      ::close(fd);
      return result;
    }
  }
  ::close(fd);
  result.Status = TFileReadStatus::frOk;
  result.Content = std::move(content);
  return result;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

TWriteResult ReplaceFileAtomically(const std::string& path, std::string_view content, const TWriteAllFn& writeAll) {
  TWriteResult result;
  if (content.size() > kMaxProfileFileSize) {
    // Written, it could never be read again, nor saved over without losing it.
    result.Reason = "the settings would be larger than the " + std::to_string(kMaxProfileFileSize / kMebibyte) +
                    " MiB a settings file may hold; the file is left as it was";
    return result;
  }
  const TReplacePlace place = ReplacePlaceOf(path);

  mode_t mode = 0644;
  struct stat st {};
  if (::stat(place.File.c_str(), &st) == 0) mode = st.st_mode & 07777;

  std::string tempName = place.Folder + "/" + place.TemporaryPrefix + std::string(kTemporaryUniqueLength, 'X');
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) {
    result.Reason = ErrnoText("create temporary file");
    return result;
  }
  // Held until the rename: a program starting beside us leaves the file alone
  // (RemoveStrayTemporaries) while this write is still going on.
  ::flock(fd, LOCK_EX);
  const auto fail = [&](std::string reason) {
    ::unlink(tempName.c_str());
    ::close(fd);
    result.Reason = std::move(reason);
    return result;
  };
  if (!writeAll(fd, content)) return fail(ErrnoText("write"));
  if (::fchmod(fd, mode) != 0) return fail(ErrnoText("chmod"));
  if (::fsync(fd) != 0) return fail(ErrnoText("fsync"));
  if (::rename(tempName.c_str(), place.File.c_str()) != 0) return fail(ErrnoText("rename"));
  // The content is on the disk (fsync above); closing only releases the lock.
  ::close(fd);
  // The rename itself is durable only once the folder is flushed.
  const int dirFd = ::open(place.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  result.Ok = true;
  return result;
}

int RemoveStrayTemporaries(const std::string& path) {
  const TReplacePlace place = ReplacePlaceOf(path);
  const int dirFd = ::open(place.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* folder = ::fdopendir(dirFd);
  if (folder == nullptr) {
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsTemporaryName(entry->d_name, place.TemporaryPrefix)) continue;
    // O_NOFOLLOW: a link of that name is not ours and is left, as is what it
    // names; O_NONBLOCK: a pipe of that name cannot hold the start up.
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A writer that is alive holds the lock until its rename.
    if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(folder);
  return removed;
}

std::string ProfileStringOf(const TFileReadResult& file, std::string_view section, std::string_view key,
                            std::string_view defaultValue) {
  if (file.Status == TFileReadStatus::frOk) {
    if (std::optional<std::string> value = ProfileLookup(file.Content, section, key)) return *std::move(value);
  }
  return std::string(Trim(defaultValue).substr(0, kMaxProfileValue));
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path) {
  return ProfileStringOf(ReadProfileFile(path), section, key, defaultValue);
}

TWriteResult WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                       const std::string& path, const TWriteAllFn& writeAll) {
  TFileReadResult file = ReadProfileFile(path);
  if (file.Status == TFileReadStatus::frFailed) {
    // Rewriting a file we could not read whole would lose what it holds.
    return TWriteResult{false, file.Reason};
  }
  ProfileSet(file.Content, section, key, value);
  return ReplaceFileAtomically(path, file.Content, writeAll);
}

TWriteResult WritePrivateProfileStrings(const std::vector<TProfileEntry>& entries, const std::string& path,
                                        const TWriteAllFn& writeAll) {
  TFileReadResult file = ReadProfileFile(path);
  if (file.Status == TFileReadStatus::frFailed) return TWriteResult{false, file.Reason};
  for (const TProfileEntry& entry : entries) ProfileSet(file.Content, entry.Section, entry.Key, entry.Value);
  return ReplaceFileAtomically(path, file.Content, writeAll);
}

}  // namespace settings
