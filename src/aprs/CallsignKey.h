// SPDX-License-Identifier: GPL-3.0-or-later
// A station's callsign, or an object's or item's name, as a 16-byte key: what
// the station cache and the measured reach index stations by.
//
// A name of up to kChars characters is held whole, byte for byte, so two
// keys are equal exactly when their names are, and comparing or hashing a key
// is a few instructions with no allocation. No AX.25 callsign (six characters,
// a dash and an SSID) and no object or item name (nine) is longer. A longer
// name keeps its first eight characters and a hash of the whole: equal keys
// then only say that the names may be equal, and whoever holds the names
// compares them (see Exact).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/Text.h"

namespace aprs {

class TCallsignKey {
 public:
  static constexpr std::size_t kChars = 15;

  // No name: the key of a free slot.
  constexpr TCallsignKey() = default;

  // The key of `name`, byte for byte.
  static TCallsignKey Of(std::string_view name) { return Make<false>(name); }
  // The key of `name` in upper case: for callsigns as typed or as a station
  // sent them, which name the same station in either case.
  static TCallsignKey Upper(std::string_view name) { return Make<true>(name); }

  bool Empty() const { return Tag() == kNoName; }
  // True when the key holds its whole name, so that equal keys mean equal names.
  bool Exact() const { return Tag() != kLongName; }
  // The name of an exact key; the first eight characters of a longer name.
  std::string Text() const;

  // Spreads every character of the key over all bits, the low ones (which
  // pick a table slot) included: "N0CALL-7" and "N0CALL-9" differ only in
  // their eighth character.
  std::size_t Hash() const {
    std::uint64_t h = m_low * kMixLow ^ m_high;
    h ^= h >> kFinalShift;
    h *= kFinal1;
    h ^= h >> kFinalShift;
    h *= kFinal2;
    h ^= h >> kFinalShift;
    return static_cast<std::size_t>(h);
  }

  // The key's two words, for a table that hashes keys its own way: the
  // first eight characters, the first in the lowest byte; the next seven
  // (for a longer name, a hash of the whole) and the tag in the top byte.
  std::uint64_t Low() const { return m_low; }
  std::uint64_t High() const { return m_high; }

  bool operator==(const TCallsignKey&) const = default;

 private:
  static constexpr std::size_t kBitsPerByte = 8;
  static constexpr std::size_t kWordChars = sizeof(std::uint64_t);
  static constexpr std::size_t kHalfWord = sizeof(std::uint32_t);
  static constexpr std::size_t kTagShift = kBitsPerByte * (kChars - kWordChars);
  static constexpr std::uint64_t kCharsMask = (std::uint64_t{1} << kTagShift) - 1;
  // The tag: no name (all of a free slot's key is 0), the length of a whole
  // name, the name of no characters, or a longer name.
  static constexpr unsigned kNoName = 0;
  static constexpr unsigned kEmptyName = kChars + 1;
  static constexpr unsigned kLongName = 0xFF;
  static constexpr std::uint64_t kMixLow = 0x9E3779B97F4A7C15ULL;  // 2^64 / golden ratio, odd
  // The finaliser of MurmurHash3's 64-bit form.
  static constexpr int kFinalShift = 33;
  static constexpr std::uint64_t kFinal1 = 0xFF51AFD7ED558CCDULL;
  static constexpr std::uint64_t kFinal2 = 0xC4CEB9FE1A85EC53ULL;
  // FNV-1a, for the whole of a longer name.
  static constexpr std::uint64_t kFnvBasis = 0xCBF29CE484222325ULL;
  static constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

  unsigned Tag() const { return static_cast<unsigned>(m_high >> kTagShift); }

  template <bool kFold>
  static std::uint64_t Byte(char c) {
    return static_cast<unsigned char>(kFold ? text::ToUpper(c) : c);
  }

  // `size` bytes from `p` in a word, the first in the lowest byte, read in
  // whole words where they may be: building a key is on the path of every
  // packet, ahead of a table access that usually misses the caches.
  static std::uint64_t Load(const char* p, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
      if (size == kWordChars) return Read<std::uint64_t>(p);
      if (size >= kHalfWord)  // two overlapping halves
        return Read<std::uint32_t>(p) | std::uint64_t{Read<std::uint32_t>(p + size - kHalfWord)}
                                            << (kBitsPerByte * (size - kHalfWord));
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) word |= Byte<false>(p[i]) << (kBitsPerByte * i);
    return word;
  }

  template <typename T>
  static T Read(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // 'a'..'z' in every byte of a word to upper case, other bytes as they are,
  // all eight at once: a byte's top bit marks it in the range when adding to
  // its low seven bits carries it past 'a' - 1 but not past 'z'.
  static std::uint64_t UpperBytes(std::uint64_t word) {
    constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t seven = word & kLowSeven;
    const std::uint64_t fromA = seven + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = seven + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~word & kTopBits;
    return word ^ (lower >> 2);  // the top bit moved to 0x20, the case bit
  }

  template <bool kFold>
  static TCallsignKey Make(std::string_view name) {
    TCallsignKey key;
    const std::size_t size = name.size();
    key.m_low = Load(name.data(), std::min(size, kWordChars));
    if (size <= kChars) {
      key.m_high = size > kWordChars ? Load(name.data() + kWordChars, size - kWordChars) : 0;
      if constexpr (kFold) {
        key.m_low = UpperBytes(key.m_low);
        key.m_high = UpperBytes(key.m_high);
      }
      key.m_high |= std::uint64_t{size == 0 ? kEmptyName : size} << kTagShift;
    } else {
      if constexpr (kFold) key.m_low = UpperBytes(key.m_low);
      std::uint64_t h = kFnvBasis;
      for (const char c : name) h = (h ^ Byte<kFold>(c)) * kFnvPrime;
      key.m_high = (h & kCharsMask) | std::uint64_t{kLongName} << kTagShift;
    }
    return key;
  }

  std::uint64_t m_low = 0;   // characters 1 to 8
  std::uint64_t m_high = 0;  // characters 9 to 15 (a hash for a longer name), the tag in the top byte
};

}  // namespace aprs
