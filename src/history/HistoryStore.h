// SPDX-License-Identifier: GPL-3.0-or-later
// Where the history is kept: one interface over the embedded SQLite file and
// a club's PostgreSQL server, with the same tables and queries.
//
// A packet's key is its receive time in seconds, shifted left by kKeyShift,
// plus its place among the packets of that second: the table is ordered by
// receive time with no index beside it, and a window of time is one range of
// keys.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "history/HistoryMessages.h"
#include "history/HistoryRecord.h"

namespace tarvik {

inline constexpr int kKeyShift = 20;  // up to a million packets in one second
inline constexpr std::int64_t KeyOfTime(std::int64_t time) { return time * (std::int64_t{1} << kKeyShift); }
inline constexpr std::int64_t TimeOfKey(std::int64_t key) { return key >> kKeyShift; }

inline constexpr std::int64_t kKeysPerSecond = std::int64_t{1} << kKeyShift;

// The stored form of a record's fields, the same in every store: positions
// in microdegrees, how it came and whether heard directly as bits of one flags column.
inline constexpr double kMicrodegrees = 1e6;
inline constexpr int kInternetFlag = 1;
inline constexpr int kDirectFlag = 2;
inline constexpr int FlagsOf(const THistoryRecord& record) {
  return (record.Via == THistoryVia::Internet ? kInternetFlag : 0) | (record.Direct ? kDirectFlag : 0);
}
inline constexpr void SetFlags(THistoryRecord& record, int flags) {
  record.Via = (flags & kInternetFlag) != 0 ? THistoryVia::Internet : THistoryVia::Radio;
  record.Direct = (flags & kDirectFlag) != 0;
}

// The schema this program writes; a store of a newer one is not touched.
inline constexpr int kHistorySchemaVersion = 2;

// A history that cannot be read or written: the message says what and why.
class THistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which packets to read: received from `From` up to, not including, `Until`
// (seconds since 1970, UTC), of one station when `Station` is given (any case).
struct THistoryQuery {
  std::int64_t From = std::numeric_limits<std::int64_t>::min() >> kKeyShift;
  std::int64_t Until = std::numeric_limits<std::int64_t>::max() >> kKeyShift;
  std::string Station;
};

struct THistoryStats {
  std::int64_t Packets = 0;
  std::int64_t Stations = 0;   // distinct names
  std::int64_t Days = 0;       // distinct UTC days with packets
  std::int64_t Bytes = 0;      // what the store takes on disk
  std::int64_t LineBytes = 0;  // the stored lines alone
  std::int64_t First = 0;      // receive times of the oldest and newest packet
  std::int64_t Last = 0;
};

class THistoryStore {
 public:
  THistoryStore() = default;
  THistoryStore(const THistoryStore&) = delete;
  THistoryStore& operator=(const THistoryStore&) = delete;
  virtual ~THistoryStore() = default;

  // Stores the records in one transaction: all of them or, on an error, none.
  virtual void Write(std::span<const THistoryRecord> records) = 0;
  // Calls `visit` with each packet of the query in receive-time order (the
  // order heard within a second) until it returns false.
  virtual void Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit) = 0;
  virtual THistoryStats Stats() = 0;
  // Deletes the packets received before `time`, and the messages heard or
  // written before it; how many packets went.
  virtual std::int64_t PruneBefore(std::int64_t time) = 0;
  // Deletes the oldest packets until the store takes at most `bytes`; how
  // many went. Messages are left alone: they are few and the user's own.
  virtual std::int64_t PruneToSize(std::int64_t bytes) = 0;

  // Stores the messages in one transaction, each replacing the one of the
  // same own call and id.
  virtual void WriteMessages(std::span<const THistoryMessage> messages) = 0;
  // The newest `limit` messages of the own call `own` (by id), oldest first.
  virtual std::vector<THistoryMessage> ReadMessages(std::string_view own, std::size_t limit) = 0;
};

// What opening a history said besides opening it: a damaged file or one of a
// newer schema moved aside, for the user to read.
struct THistoryOpened {
  std::unique_ptr<THistoryStore> Store;
  std::string Message;
};

// Opens, or makes, the history at `database`: a "postgresql://" address, or
// else the path of a SQLite file. Throws THistoryError when it cannot.
THistoryOpened OpenHistory(const std::string& database);

}  // namespace tarvik
