// SPDX-License-Identifier: GPL-3.0-or-later
// Reads past windows of the history on a thread of its own, so that a drag of
// the time bar never waits on the database. One request at a time, the newest
// wins: a request overtakes one not yet answered, and a read it overtakes
// stops between two packets and is never answered.
//
// A history store serves one thread: the worker reads through a store of its
// own, opened on its thread at the first request (again after a failure).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "history/HistoryStore.h"
#include "standin/map/PastStations.h"

namespace standin {

struct TPastAnswer {
  std::uint64_t Request = 0;            // the number Ask gave
  std::unique_ptr<TPastStations> Past;  // null when the history could not be read
  std::string Error;                    // why, then
  std::int64_t Milliseconds = 0;        // what the read took, the store's opening included
};

// Reads the window of `width` seconds up to `time` from `store` into an
// answer, an error of the history included; null when `goOn` stopped it.
std::optional<TPastAnswer> ReadPastAnswer(tarvik::THistoryStore& store, std::int64_t time, std::int64_t width,
                                          const std::function<bool()>& goOn = {});

class TPastWindowWorker {
 public:
  using TOpen = std::function<std::unique_ptr<tarvik::THistoryStore>()>;
  // Called on the worker's thread with each answer of the latest request.
  using TDeliver = std::function<void(TPastAnswer)>;

  TPastWindowWorker(TOpen open, TDeliver deliver);
  TPastWindowWorker(const TPastWindowWorker&) = delete;
  TPastWindowWorker& operator=(const TPastWindowWorker&) = delete;
  // Stops the read in progress and waits for the thread: no answer comes after.
  ~TPastWindowWorker();

  // Asks for the window of `width` seconds up to `time`; its number.
  std::uint64_t Ask(std::int64_t time, std::int64_t width);
  // Drops every request made so far: none of them is answered after.
  void Cancel();
  // The number of the latest request: an answer with another is stale.
  std::uint64_t Latest() const { return m_latest.load(); }
  // Nothing asked waits or is being read.
  bool Idle() const { return m_idle.load(); }

 private:
  struct TRequest {
    std::uint64_t Number = 0;
    std::int64_t Time = 0;
    std::int64_t Width = 0;
  };
  void Run();

  TOpen m_open;
  TDeliver m_deliver;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<TRequest> m_pending;  // under m_mutex
  std::atomic<std::uint64_t> m_latest{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_idle{true};
  std::thread m_thread;  // last: it starts once the rest is made
};

}  // namespace standin
