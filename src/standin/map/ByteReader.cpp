// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/ByteReader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

// Ten groups of seven bits cover all 64 bits of a value, so a varint still going after ten bytes
// is refused.
constexpr std::size_t kMaxVarintBytes = 10;
constexpr int kBitsPerVarintByte = 7;
constexpr std::uint8_t kVarintMore = 0x80;
constexpr std::uint8_t kVarintBits = 0x7F;

}  // namespace

bool TByteReader::Fixed(std::uint32_t& value, std::size_t size) {
  // Both checks come before any byte is read, so a failed read leaves the position unchanged.
  if (Left() < size || size > sizeof value) return false;
  value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
  m_at += size;
  return true;
}

bool TByteReader::Varint(std::uint64_t& value) {
  value = 0;
  for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
    if (Left() == 0) return false;
    const auto byte = static_cast<std::uint8_t>(m_bytes[m_at++]);
    // For example, 0xAC then 0x02 give 0x2C plus 2 shifted by seven, which is 300.
    value |= static_cast<std::uint64_t>(byte & kVarintBits) << (kBitsPerVarintByte * i);
    if ((byte & kVarintMore) == 0) return true;
  }
  return false;
}

bool TByteReader::ZigzagVarint(std::int64_t& value) {
  std::uint64_t raw = 0;
  if (!Varint(raw)) return false;
  // Zigzag undoes the sign fold: raw 0, 1, 2 and 3 become 0, -1, 1 and -2.
  value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
  return true;
}

std::shared_ptr<const TDataFile> TDataFile::Map(const std::string& path, std::uintmax_t maxBytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return error = "cannot open " + path, nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
      static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
    ::close(fd);
    return error = "unusable size: " + path, nullptr;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  // mmap refuses a length of zero, so an empty file becomes an empty in-memory copy.
  if (size == 0) {  // nothing to map; an empty file is refused by what reads it
    ::close(fd);
    return Copy({});
  }
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (mapped == MAP_FAILED) return error = "cannot read " + path, nullptr;
  std::shared_ptr<TDataFile> file(new TDataFile);
  file->m_mapped = mapped;
  file->m_mappedSize = size;
  file->m_bytes = std::string_view(static_cast<const char*>(mapped), size);
  return file;
}

std::shared_ptr<const TDataFile> TDataFile::Copy(std::string_view bytes) {
  std::shared_ptr<TDataFile> file(new TDataFile);
  file->m_copy.assign(bytes);
  file->m_bytes = file->m_copy;
  return file;
}

TDataFile::~TDataFile() {
  // Only a mapped file has pages to unmap; a copy's bytes go with its string.
  if (m_mapped != nullptr) ::munmap(m_mapped, m_mappedSize);
}

void TDataFile::LetGo() const {
  // Read-only and shared, the pages are the file's own: dropped here, they are read again from it.
  if (m_mapped != nullptr) ::madvise(m_mapped, m_mappedSize, MADV_DONTNEED);
}

}  // namespace standin
