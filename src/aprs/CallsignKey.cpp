// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/CallsignKey.h"

namespace aprs {

std::string TCallsignKey::Text() const {
  const unsigned tag = Tag();
  // A longer name's key gives its eight held characters, and a free or empty key gives ""; bytes 0
  // to 7 come from m_low, later ones from m_high, lowest byte first.
  const std::size_t length = tag == kLongName ? kWordChars : tag == kNoName || tag == kEmptyName ? 0 : tag;
  std::string out(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint64_t word = i < kWordChars ? m_low : m_high;
    out[i] = static_cast<char>(word >> (kBitsPerByte * (i % kWordChars)));
  }
  return out;
}

}  // namespace aprs
