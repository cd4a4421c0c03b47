// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file that has grown past kMaxProfileFileSize (a hand edit, a
// pasted log, another program) cannot be read, and rewriting it would lose
// what it holds; left alone it would keep the program's settings unread and
// unsaved for good. Instead, what the reader would see in it is taken out (the
// first section of each name, the first entry of each key there, each value as
// far as the reader reads it) up to kRecoveredProfileSize bytes; the file is
// kept whole under a name beside it ("tarvik.INI.too-large") and a file of
// those entries takes its place, and the user is told.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "settings/PrivateProfile.h"

namespace settings {

// The entries kept from an oversized file: room for many times the program's
// own settings, and for the saves that follow.
inline constexpr std::size_t kRecoveredProfileSize = kMaxProfileFileSize / 4;
// How much of an oversized file is looked through: the start is not held up
// for long by a file of gigabytes.
inline constexpr std::size_t kRecoveryReadLimit = kMaxProfileFileSize * 16;
inline constexpr std::string_view kTooLargeSuffix = ".too-large";

// Collects, block by block, the entries the reader would see as profile text.
class TProfileDistiller {
 public:
  explicit TProfileDistiller(std::size_t bound = kRecoveredProfileSize) : m_Bound(bound) {}

  void Add(std::string_view block);
  // The text kept; a last line without a break is taken in first.
  std::string Finish();
  int Entries() const { return m_Entries; }
  // Whether an entry was left out for want of room; nothing more is taken then.
  bool Cut() const { return m_Cut; }
  // Past these bytes a line is no entry this program wrote; its start is read as the line.
  static constexpr std::size_t kLongestLine = 4096;

 private:
  void TakeLine(std::string_view line);

  std::size_t m_Bound;
  std::string m_Out;
  std::string m_Line;                              // the line being gathered, cut at kLongestLine
  bool m_InFirstSection = false;                   // the current section is the first of its name
  std::unordered_set<std::string> m_SeenSections;  // lower-case names
  std::unordered_set<std::string> m_SeenKeys;      // of the current section
  int m_Entries = 0;
  bool m_Cut = false;
};

struct TProfileRecovery {
  TFileReadResult File;
  std::string Notice;  // what was done with an oversized file, for the user; else empty
};

// ReadProfileFile, with an oversized file recovered as above. When it cannot
// be kept aside (a read-only folder) or replaced, nothing changes on the disk
// and the read fails as before, with the notice saying why.
TProfileRecovery ReadProfileFileRecovering(const std::string& path);

}  // namespace settings
