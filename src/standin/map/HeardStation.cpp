// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardStation.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "text/Text.h"

namespace standin {

namespace {

// Buffers grow in steps of this many bytes.
constexpr std::size_t kSlack = 16;

}  // namespace

// Takes everything before the first '>', or the whole header when there is none, and drops one
// trailing '*' after trimming and upper-casing.
std::string SourceOf(std::string_view header) {
  std::string source = text::Upper(text::Trim(header.substr(0, header.find('>'))));
  if (!source.empty() && source.back() == '*') source.pop_back();
  return source;
}

void THeardStation::CopyValues(const THeardStation& other) {
  SymbolTable = other.SymbolTable;
  SymbolCode = other.SymbolCode;
  HasPosition = other.HasPosition;
  PlacedBySender = other.PlacedBySender;
  Latitude = other.Latitude;
  Longitude = other.Longitude;
  HeardSerial = other.HeardSerial;
  Via = other.Via;
  Feed = other.Feed;
}

// The other station's buffer is a different one, so its callsign and line can be passed to Assign
// straight from it.
THeardStation& THeardStation::operator=(const THeardStation& other) {
  if (this == &other) return *this;
  CopyValues(other);
  Assign(other.Callsign(), other.Line(), other.m_headerSize);
  return *this;
}

// The other station keeps no buffer and sizes of 0, so its views read as empty; its value fields
// are copied, not reset.
THeardStation& THeardStation::operator=(THeardStation&& other) noexcept {
  if (this == &other) return *this;
  CopyValues(other);
  m_text = std::move(other.m_text);
  m_size = std::exchange(other.m_size, 0);
  m_capacity = std::exchange(other.m_capacity, 0);
  m_callsignSize = std::exchange(other.m_callsignSize, 0);
  m_headerSize = std::exchange(other.m_headerSize, 0);
  return *this;
}

void THeardStation::Assign(std::string_view callsign, std::string_view line, std::uint32_t headerSize) {
  const char* begin = m_text.get();
  const auto inside = [&](std::string_view part) {
    // An empty or null view never counts as inside the buffer.
    return begin != nullptr && !part.empty() && part.data() >= begin && part.data() < begin + m_capacity;
  };
  // A view into this buffer, as SetCallsign passes with Line(), would be freed by a reallocation
  // or overwritten by the copy itself, so both are copied out first and the call repeats once on
  // the copies.
  if (inside(callsign) || inside(line)) {
    const std::string callsignCopy(callsign);
    const std::string lineCopy(line);
    Assign(callsignCopy, lineCopy, headerSize);
    return;
  }
  const std::size_t size = callsign.size() + line.size();
  // Sizes are kept as uint32, so a longer total throws std::length_error and leaves the station as
  // it was.
  if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("A heard line is too long");
  if (size > m_capacity) {
    // With room to spare for a next line a little longer than this one.
    const std::size_t capacity = (size + kSlack) / kSlack * kSlack;
    m_text = std::make_unique_for_overwrite<char[]>(capacity);
    // The clamp only matters when rounding pushes past the uint32 range.
    m_capacity = static_cast<std::uint32_t>(std::min<std::size_t>(capacity, std::numeric_limits<std::uint32_t>::max()));
  }
  // The inner copy writes the callsign and returns its end, where the line starts.
  std::copy(line.begin(), line.end(), std::copy(callsign.begin(), callsign.end(), m_text.get()));
  m_size = static_cast<std::uint32_t>(size);
  m_callsignSize = static_cast<std::uint32_t>(callsign.size());
  m_headerSize = headerSize;
}

void THeardStation::SetLine(std::string_view header, std::string_view infoField) {
  // The 1 is the ':' between header and information field; a 6-byte callsign, 20-byte header and
  // 30-byte field need 57 bytes.
  const std::size_t size = m_callsignSize + header.size() + 1 + infoField.size();
  char* begin = m_text.get();
  const auto outside = [&](std::string_view part) {
    return begin == nullptr || part.empty() || part.data() < begin || part.data() >= begin + m_capacity;
  };
  // Builds the line apart when it does not fit or when either part points into the buffer, which
  // the in-place copy would overwrite while reading.
  if (size > m_capacity || !outside(header) || !outside(infoField)) {
    std::string line;
    line.reserve(header.size() + 1 + infoField.size());
    line.append(header).append(1, ':').append(infoField);
    // The callsign is copied into a string because it lives in the buffer Assign may replace.
    Assign(std::string(Callsign()), line, static_cast<std::uint32_t>(header.size()));
    return;
  }
  // The callsign stays where it is; the new line follows it.
  char* out = std::copy(header.begin(), header.end(), begin + m_callsignSize);
  *out++ = ':';
  std::copy(infoField.begin(), infoField.end(), out);
  m_size = static_cast<std::uint32_t>(size);
  m_headerSize = static_cast<std::uint32_t>(header.size());
}

// Line() views this buffer, so Assign takes its copying path.
void THeardStation::SetCallsign(std::string_view callsign) { Assign(callsign, Line(), m_headerSize); }

}  // namespace standin
