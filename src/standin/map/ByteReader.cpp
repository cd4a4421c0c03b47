// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/ByteReader.h"

#include <fstream>

namespace standin {

namespace {

constexpr std::size_t kMaxVarintBytes = 10;
constexpr int kBitsPerVarintByte = 7;
constexpr std::uint8_t kVarintMore = 0x80;
constexpr std::uint8_t kVarintBits = 0x7F;

}  // namespace

bool TByteReader::Fixed(std::uint32_t& value, std::size_t size) {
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
    value |= static_cast<std::uint64_t>(byte & kVarintBits) << (kBitsPerVarintByte * i);
    if ((byte & kVarintMore) == 0) return true;
  }
  return false;
}

bool TByteReader::ZigzagVarint(std::int64_t& value) {
  std::uint64_t raw = 0;
  if (!Varint(raw)) return false;
  value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
  return true;
}

bool ReadDataFile(const std::string& path, std::uintmax_t maxBytes, std::string& bytes, std::string& error) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return error = "cannot open " + path, false;
  const std::streamoff size = file.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > maxBytes) return error = "unusable size: " + path, false;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), size)) return error = "cannot read " + path, false;
  return true;
}

}  // namespace standin
