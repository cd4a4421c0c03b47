// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the history off the caller's thread: the caller hands each packet's
// record over under a short lock, and a worker writes what has come in one
// transaction a batch, at least once a second, and prunes the store to its
// retention in the background.
//
// A store that fails (a full disk, a damaged file, a lost server) stops the
// history: one message goes to the failure callback, later records are
// dropped, and neither the caller nor the program ever sees the error.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "history/HistoryStore.h"

namespace tarvik {

// What the writer keeps and how often it works.
struct THistoryWriterOptions {
  // Packets older than this many days go (0 or less: none go for their age).
  int Days = 0;
  // The store is cut back to this many bytes (0 or less: no cap).
  std::int64_t MaxBytes = 0;
  // The time the retention counts from, seconds since 1970 UTC (empty: the system clock).
  std::function<std::int64_t()> Clock;
  // How long a record may wait before it is written.
  std::chrono::milliseconds FlushInterval{1000};
  // A batch this large is written at once, without waiting for the interval.
  std::size_t BatchSize = 4096;
  // How often the store is pruned after the first prune at start, in the clock's seconds.
  std::int64_t PruneIntervalSeconds = 600;
  // At most this many records wait; more are dropped (a store far slower than the feed).
  std::size_t MaxQueued = 1'000'000;
};

class THistoryWriter {
 public:
  // Called once, from the worker's thread, with the message of the failure
  // that stopped the history.
  using TFailed = std::function<void(const std::string& message)>;

  THistoryWriter(std::unique_ptr<THistoryStore> store, THistoryWriterOptions options, TFailed failed = {});
  // Writes what is still waiting, then ends the worker.
  ~THistoryWriter();
  THistoryWriter(const THistoryWriter&) = delete;
  THistoryWriter& operator=(const THistoryWriter&) = delete;

  // Hands a record over to be written; thread-safe, and dropped once the
  // history has stopped.
  void Add(THistoryRecord record);
  // Waits until everything added before the call is written (or dropped) and
  // a prune that was due has run. Not from the failure callback.
  void Flush();
  // Reads the store between two batches, on the caller's thread: the worker
  // waits meanwhile. Throws THistoryError as the store's Read does.
  void Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit);

  // Whether a failure has stopped the history, and its message.
  bool Stopped() const;
  std::string FailureMessage() const;
  // Records written, and dropped (after a failure, or with the queue full).
  std::uint64_t Written() const;
  std::uint64_t Dropped() const;

 private:
  void Run();
  // Writes one batch and prunes when due; a failure stops the history.
  void Work(std::vector<THistoryRecord>& batch);
  void Prune();
  void Stop(const std::string& message);
  std::int64_t Now() const;

  std::unique_ptr<THistoryStore> m_store;
  THistoryWriterOptions m_options;
  TFailed m_failed;

  std::mutex m_storeMutex;  // the store is used by one thread at a time

  mutable std::mutex m_mutex;  // everything below
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::vector<THistoryRecord> m_queue;
  std::uint64_t m_cyclesStarted = 0;
  std::uint64_t m_cyclesDone = 0;
  bool m_flushWanted = false;
  bool m_stopping = false;
  bool m_stopped = false;
  std::string m_failure;
  std::uint64_t m_written = 0;
  std::uint64_t m_dropped = 0;
  std::int64_t m_nextPrune = 0;  // the worker's own

  std::thread m_worker;  // last: it starts once everything above is made
};

}  // namespace tarvik
