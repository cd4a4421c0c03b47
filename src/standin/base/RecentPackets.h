// SPDX-License-Identifier: GPL-3.0-or-later
// The packets of the last half minute, by feed: one packet heard through a TNC
// and again through APRS-IS (gated there by an IGate, perhaps this one) is one
// packet. Two copies are the same packet when source, destination and
// information field agree; the path differs by what digipeaters and the
// Internet added, so it is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace standin {

// What became of a packet offered to TRecentPackets::Note.
enum class TPacketCopy {
  First,      // not heard in the window: hand it on
  SameFeed,   // heard again through the feed that brought it first (a digipeated copy): hand it on
  OtherFeed,  // already brought by another feed: counted once, not handed on
};

class TRecentPackets {
 public:
  // Copies further apart than this are two packets: a station may well send the same text again.
  static constexpr double kWindowSeconds = 30.0;

  explicit TRecentPackets(double windowSeconds = kWindowSeconds) : m_window(windowSeconds) {}

  // Notes the packet `header` ("SRC>DST,PATH"), `info` brought by feed `feed`
  // at `now` (seconds on a clock that never goes back). The cost is one lookup,
  // whatever the number of stations; what is kept is what arrived in the window.
  TPacketCopy Note(std::string_view header, std::string_view info, unsigned feed, double now);
  std::size_t Size() const { return m_first.size(); }

 private:
  struct TSeen {
    double Time = 0.0;
    unsigned Feed = 0;  // the feed that brought it first
  };
  void Expire(double now);

  double m_window;
  std::unordered_map<std::uint64_t, TSeen> m_first;
  std::deque<std::pair<double, std::uint64_t>> m_order;  // by time of first arrival
};

// The same number for two copies of one packet: FNV-1a over source,
// destination and information field.
std::uint64_t PacketKey(std::string_view header, std::string_view info);

}  // namespace standin
