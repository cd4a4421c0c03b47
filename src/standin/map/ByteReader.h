// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the map's data files (basemap, detail, places) as hostile input: no
// read goes past the end, a count is checked against the bytes that remain,
// and a varint longer than any value stops the reading.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace standin {

inline constexpr std::size_t kCountBytes = 4;

class TByteReader {
 public:
  explicit TByteReader(std::string_view bytes) : m_bytes(bytes) {}

  std::size_t Left() const { return m_bytes.size() - m_at; }

  // A little-endian number of `size` bytes (at most four).
  bool Fixed(std::uint32_t& value, std::size_t size);
  // A count of items that need at least `itemBytes` each: more than the bytes left cannot be.
  bool Count(std::uint32_t& count, std::size_t itemBytes) {
    return Fixed(count, kCountBytes) && count <= Left() / itemBytes;
  }
  bool Varint(std::uint64_t& value);
  bool ZigzagVarint(std::int64_t& value);
  // Up to `size` bytes: fewer at the end.
  std::string_view Take(std::size_t size) {
    const std::string_view taken = m_bytes.substr(m_at, std::min(size, Left()));
    m_at += taken.size();
    return taken;
  }

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
};

// The bytes of one of the map's data files, read in place: the file is mapped
// read-only, so its pages are the page cache's, shared with every process that
// maps the same file and dropped under memory pressure, to be read again from
// the file when next touched. The bytes stay valid while the object lives; a
// file cut short under a running program would fault, which is why the data
// files are only ever replaced whole (a new file in place of the old one).
class TDataFile {
 public:
  // The file at `path` when it is no larger than `maxBytes`; null with the
  // reason, naming the path, when it cannot be read.
  static std::shared_ptr<const TDataFile> Map(const std::string& path, std::uintmax_t maxBytes, std::string& error);
  // A copy of bytes that come from elsewhere, held in memory.
  static std::shared_ptr<const TDataFile> Copy(std::string_view bytes);

  TDataFile(const TDataFile&) = delete;
  TDataFile& operator=(const TDataFile&) = delete;
  ~TDataFile();

  std::string_view Bytes() const { return m_bytes; }
  // Lets go of the pages read so far (after the check of the whole file at
  // load): they stay in the page cache and come back on the next read, so
  // only what is drawn stays resident.
  void LetGo() const;

 private:
  TDataFile() = default;

  std::string m_copy;
  void* m_mapped = nullptr;
  std::size_t m_mappedSize = 0;
  std::string_view m_bytes;
};

}  // namespace standin
