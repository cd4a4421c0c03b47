// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/RecentPackets.h"

#include <algorithm>

namespace standin {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

std::uint64_t Mix(std::uint64_t hash, std::string_view text) {
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return hash;
}

}  // namespace

std::uint64_t PacketKey(std::string_view header, std::string_view info) {
  // Source and destination end at the first ',' (the path) or the header's end.
  const std::string_view addresses = header.substr(0, std::min(header.find(','), header.size()));
  std::uint64_t hash = Mix(kFnvOffset, addresses);
  // A separator no callsign holds, so that "AB>C" + "D" differs from "AB>CD" + "".
  hash = Mix(hash, std::string_view(":", 1));
  return Mix(hash, info);
}

void TRecentPackets::Expire(double now) {
  // Keys leave in the order they came: each has one entry in the order, erased with it.
  while (!m_order.empty() && now - m_order.front().first > m_window) {
    m_first.erase(m_order.front().second);
    m_order.pop_front();
  }
}

TPacketCopy TRecentPackets::Note(std::string_view header, std::string_view info, unsigned feed, double now) {
  Expire(now);
  const std::uint64_t key = PacketKey(header, info);
  const auto [it, inserted] = m_first.try_emplace(key, TSeen{now, feed});
  if (inserted) {
    m_order.emplace_back(now, key);
    return TPacketCopy::First;
  }
  return it->second.Feed == feed ? TPacketCopy::SameFeed : TPacketCopy::OtherFeed;
}

}  // namespace standin
