// SPDX-License-Identifier: GPL-3.0-or-later
// Measured reach: how far each receiver really hears, from the stations it
// heard directly (see HeardDirectly.h).
//
// Every accepted packet that names a direct receiver records its source, with
// the source's position at that time, under that receiver. A receiver keeps
// at most kMaxSourcesPerReceiver distinct sources; the one heard longest ago
// makes room. Learning a packet reads the packet and queues what it taught;
// the queue goes into the receivers' tables in batches, where fetching the
// slots of the next hearings overlaps storing the current one, and before
// anything is read. The cost per packet does not depend on the number of
// stations heard; expiry, once a purge, walks the receivers' tables.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aprs/APRSData.h"
#include "aprs/CallsignIndex.h"

namespace tarvik {

inline constexpr int kMaxSourcesPerReceiver = 1000;
// Fewer distinct sources than this give no figure ("too few").
inline constexpr int kMinReachSources = 5;
inline constexpr double kReachPercentile = 0.9;

// The 90th-percentile distance by nearest rank (the smallest distance that at
// least 90 per cent of the distances do not exceed), or nothing for fewer
// than kMinReachSources distances. Reorders `distances`.
std::optional<double> ReachPercentile(std::vector<double>& distances);

// One source a receiver heard directly.
struct TReachSource {
  std::string Callsign;
  double Latitude = 0.0;
  double Longitude = 0.0;
  aprs::TDateTime Heard = 0.0;  // the packet's Received time
};

class TMeasuredReach {
  struct TReceiver;

 public:
  // Records the packet's source under the station that heard it directly, if
  // any. Returns whether it did.
  bool Learn(const aprs::TAprsPacket& packet, std::string_view myCall);

  // Forgets every source heard before `cutOff`, and receivers left with none.
  void Expire(aprs::TDateTime cutOff);
  // Forgets `source` under every receiver, and receivers left with none: a
  // station the user removed counts for nobody's reach.
  void Forget(std::string_view source);
  void Clear();

  // The sources `receiver` heard at or after `cutOff`, the latest first.
  std::vector<TReachSource> Sources(std::string_view receiver, aprs::TDateTime cutOff) const;
  // Every receiver with a source, in no particular order.
  std::vector<std::string> Receivers() const;
  int ReceiverCount() const {
    Settle();
    return static_cast<int>(m_receivers.size());
  }

 private:
  using TCallsignKey = aprs::TCallsignKey;
  // A callsign in upper case, as the same station may be named either way.
  // Longer names than a key holds (none of a radio station is) are not
  // recorded.
  static std::optional<TCallsignKey> KeyOf(std::string_view callsign);

  // Where and when a receiver last heard one source, in the slot beside the
  // source's key, so that hearing a source again costs one memory access.
  struct THeard {
    float Latitude = 0.0F;  // a 32-bit degree is finer than a metre
    float Longitude = 0.0F;
    aprs::TDateTime Heard = 0.0;
  };
  // The sources' tables hash keys as they always have: of two sources heard
  // at the same time, which comes first in Sources and which makes room
  // first follows a table's order, so another hash would change what the
  // coverage table shows for them.
  struct TTableHash {
    std::size_t operator()(const TCallsignKey& key) const noexcept;
  };
  using TSources = aprs::TCallsignIndex<THeard, TTableHash>;
  // A source that may make room next, with the hearing it was picked for.
  struct TOrderEntry {
    TCallsignKey Source;
    aprs::TDateTime Heard = 0.0;
  };
  struct TReceiver {
    TCallsignKey Key;
    TSources Sources;
    // The sources heard longest ago when the table last filled, oldest
    // first, from EvictNext on: a full receiver drops them in turn, skipping
    // one heard again since. Nothing is kept per packet; a full table is
    // scanned once per kEvictBatch drops.
    std::vector<TOrderEntry> Evict;
    std::size_t EvictNext = 0;

    // Drops the source heard longest ago.
    void DropOldest();
    void PickEvictions();
    bool IsLive(const TOrderEntry& entry) const;
  };

  // One packet's lesson, waiting for its receiver's table.
  struct THearing {
    TReceiver* Receiver = nullptr;  // receivers keep their address
    TCallsignKey Source;
    std::size_t Hash = 0;  // of Source, by TTableHash
    THeard Heard;
  };
  static void Record(const THearing& hearing);
  // Puts the queued hearings into the tables, in the order they were learnt.
  void Settle() const;

  TReceiver& ReceiverOf(const TCallsignKey& key);  // made when first heard
  // Lets the receivers left without a source go.
  void DropSilentReceivers();

  // The receivers, in the order first heard; they keep their address, which
  // the queue and the index hold.
  std::vector<std::unique_ptr<TReceiver>> m_receivers;
  aprs::TCallsignIndex<TReceiver*> m_receiverIndex;
  // Settled by readers too, hence changed by const functions.
  mutable std::vector<THearing> m_queue;
};

}  // namespace tarvik
