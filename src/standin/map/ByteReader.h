// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the map's data files (basemap, detail, places) as hostile input: no
// read goes past the end, a count is checked against the bytes that remain,
// and a varint longer than any value stops the reading.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The whole file at `path` when it is no larger than `maxBytes`; false with
// the reason, naming the path, when it cannot be read.
bool ReadDataFile(const std::string& path, std::uintmax_t maxBytes, std::string& bytes, std::string& error);

}  // namespace standin
