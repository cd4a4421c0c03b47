// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OversizedProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace settings {

namespace {

constexpr int kAsideNames = 100;  // "x.too-large", "x.too-large-2" ... "x.too-large-100"
constexpr std::size_t kBlockSize = 65536;
constexpr std::size_t kMebibyte = std::size_t{1024} * 1024;

// Folds ASCII letters only, like SameProfileName, so the seen-sets match names the way the reader
// does.
std::string Lower(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// Reads errno at the time of the call, so it must come straight after the call that failed.
std::string ErrnoText(std::string_view step) { return std::string(step) + ": " + std::strerror(errno); }

// Gives the oversized file a second name beside it that no file has yet, so
// its bytes stay whole when the recovered file replaces the first name.
bool KeepAside(const std::string& file, std::string& aside, std::string& reason) {
  for (int n = 1; n <= kAsideNames; ++n) {
    aside = file + std::string(kTooLargeSuffix) + (n == 1 ? std::string() : "-" + std::to_string(n));
    // A hard link fails with EEXIST on a taken name, so no existing file is overwritten. Names go
    // ".too-large", then "-2" up to "-100"; any other error stops the search.
    if (::link(file.c_str(), aside.c_str()) == 0) return true;
    if (errno != EEXIST) {
      reason = ErrnoText("keep it aside as " + aside);
      return false;
    }
  }
  reason = "keep it aside: " + std::to_string(kAsideNames) + " names beside it are taken";
  return false;
}

// Reads at most kRecoveryReadLimit bytes of the open file through
// `distiller`; `partial` tells whether the read stopped short of its end.
bool Distill(int fd, TProfileDistiller& distiller, bool& partial, std::string& reason) {
  std::string block(kBlockSize, '\0');
  std::size_t total = 0;
  // A read may carry `total` past the limit by up to one block (65536 bytes) before the loop
  // stops.
  while (total < kRecoveryReadLimit && !distiller.Cut()) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = ErrnoText("read");
      return false;
    }
    distiller.Add(std::string_view(block.data(), static_cast<std::size_t>(n)));
    total += static_cast<std::size_t>(n);
  }
  // A file exactly kRecoveryReadLimit bytes long also counts as partial, since the limit was
  // reached.
  partial = distiller.Cut() || total >= kRecoveryReadLimit;
  return true;
}

}  // namespace

void TProfileDistiller::Add(std::string_view block) {
  // m_Line carries a line split across blocks into the next Add.
  while (!block.empty() && !m_Cut) {
    const std::size_t nl = block.find('\n');
    const std::string_view part = block.substr(0, nl);
    // Only the first kLongestLine bytes of a line are kept: with 4000 bytes gathered, a 500-byte
    // part adds 96. The line still ends at its own break.
    m_Line.append(part.substr(0, kLongestLine - std::min(kLongestLine, m_Line.size())));
    if (nl == std::string_view::npos) return;
    TakeLine(m_Line);
    m_Line.clear();
    block.remove_prefix(nl + 1);
  }
}

std::string TProfileDistiller::Finish() {
  if (!m_Line.empty() && !m_Cut) TakeLine(m_Line);
  m_Line.clear();
  return std::move(m_Out);
}

void TProfileDistiller::TakeLine(std::string_view line) {
  const TProfileLine parsed = ParseProfileLine(line);
  std::string text;
  if (parsed.Kind == TProfileLineKind::plSection) {
    m_SeenKeys.clear();
    // A repeated or empty-named section turns off entry taking until the next header. The key set
    // is cleared at every header, repeated ones too.
    m_InFirstSection = !parsed.Name.empty() && !m_SeenSections.contains(Lower(parsed.Name));
    if (!m_InFirstSection) return;
    text.append("[").append(parsed.Name).append("]\n");
  } else if (parsed.Kind == TProfileLineKind::plEntry && m_InFirstSection && !parsed.Name.empty() &&
             !m_SeenKeys.contains(Lower(parsed.Name))) {
    // The value is cut at kMaxProfileValue, as ProfileLookup reads it.
    text.append(parsed.Name).append("=").append(parsed.Value.substr(0, kMaxProfileValue)).append("\n");
  } else {
    return;  // a comment, a line before any section, or one the reader never sees
  }
  // A line that does not fit sets the cut. Every later Add and Finish then takes nothing.
  if (m_Out.size() + text.size() > m_Bound) {
    m_Cut = true;
    return;
  }
  if (parsed.Kind == TProfileLineKind::plSection) {
    m_SeenSections.insert(Lower(parsed.Name));
    // A blank line separates each section from the one before.
    if (!m_Out.empty()) m_Out.append("\n");
  } else {
    m_SeenKeys.insert(Lower(parsed.Name));
    ++m_Entries;
  }
  m_Out.append(text);
}

TProfileRecovery ReadProfileFileRecovering(const std::string& path) {
  TProfileRecovery recovery{ReadProfileFile(path), {}};
  if (!recovery.File.TooLarge) return recovery;

  // A link is followed: the file it names is kept aside and replaced, the link stays.
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string file = path;
  // For a link, the target is read, kept aside beside itself and replaced; the link keeps its
  // name.
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path resolved = fs::canonical(path, ec);
    if (!ec) file = resolved.string();
  }
  const std::string tooLarge =
      path + " is larger than the " + std::to_string(kMaxProfileFileSize / kMebibyte) + " MiB a settings file may hold";
  const auto fail = [&](const std::string& reason) {
    recovery.Notice = tooLarge + " and could not be recovered (" + reason + "); its settings are not read or saved";
    return recovery;
  };

  // O_NONBLOCK keeps a pipe under that name from holding up the open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(ErrnoText("open"));
  TProfileDistiller distiller;
  std::string reason;
  bool partial = false;
  const bool read = Distill(fd, distiller, partial, reason);
  ::close(fd);
  // A failed read has changed nothing on the disk yet.
  if (!read) return fail(reason);
  std::string content = distiller.Finish();

  std::string aside;
  // The text is distilled before anything is renamed. The aside link comes before the replace, so
  // the old bytes are never without a name.
  if (!KeepAside(file, aside, reason)) return fail(reason);
  const TWriteResult written = ReplaceFileAtomically(file, content);
  if (!written.Ok) {
    ::unlink(aside.c_str());  // the file is still under its own name, as it was
    return fail(written.Reason);
  }
  // The caller sees the distilled text as a normal read, with TooLarge cleared.
  recovery.File = TFileReadResult{TFileReadStatus::frOk, std::move(content), {}, false};
  const int entries = distiller.Entries();
  // For example: "...: kept whole as x.too-large; 1 setting was read from it", with ", the rest
  // left out for want of room" when the read stopped short.
  recovery.Notice = tooLarge + ": kept whole as " + aside + "; " + std::to_string(entries) +
                    (entries == 1 ? " setting was" : " settings were") + " read from it" +
                    (partial ? ", the rest left out for want of room" : std::string());
  return recovery;
}

}  // namespace settings
