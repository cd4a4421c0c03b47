// SPDX-License-Identifier: GPL-3.0-or-later
// Reads who hears whom from the history on a thread of its own, for "Heard
// by" on the map: a month of packets takes seconds, which the window's thread
// must never wait. One request at a time, the newest wins: a request
// overtakes one not yet answered, and a read it overtakes stops between two
// packets and is never answered.
//
// One network answers every station and window (it holds them all), so the
// window keeps the latest for a short while and repeated clicks are instant.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "history/HistoryCoverage.h"
#include "history/HistoryStore.h"
#include "stations/reach/Network.h"

namespace standin {

struct THeardByAnswer {
  std::uint64_t Request = 0;                              // the number Ask gave
  std::shared_ptr<const tarvik::TNetworkResult> Network;  // null when the history could not be read
  std::string Error;                                      // why, then
  std::int64_t Milliseconds = 0;                          // what the read took, the store's opening included
};

// The station asking: its call, and where it is when the user said so.
struct THeardByOwn {
  std::string Call;
  std::optional<tarvik::TOwnPosition> Position;
};

// The network of the month up to `now` in `store`, an error of the history
// included; nothing when `progress` stopped it.
std::optional<THeardByAnswer> ReadHeardByAnswer(tarvik::THistoryStore& store, std::int64_t now,
                                                const THeardByOwn& own = {},
                                                const tarvik::TCoverageProgress& progress = {});

// The latest network read, for as long as it is fresh. Times are seconds on
// a steady clock.
class THeardByCache {
 public:
  static constexpr double kFreshSeconds = 120.0;

  // The network kept, when it was read less than kFreshSeconds before `now`
  // for the same own station; else null. (The own station's place changing
  // clears it.)
  std::shared_ptr<const tarvik::TNetworkResult> Get(double now, std::string_view myCall) const;
  void Put(std::shared_ptr<const tarvik::TNetworkResult> network, double now, std::string_view myCall);
  void Clear() { m_network.reset(); }

 private:
  std::shared_ptr<const tarvik::TNetworkResult> m_network;
  double m_readAt = 0.0;
  std::string m_myCall;
};

class THeardByWorker {
 public:
  using TOpen = std::function<std::unique_ptr<tarvik::THistoryStore>()>;
  // Called on the worker's thread with the answer of the latest request.
  using TDeliver = std::function<void(THeardByAnswer)>;
  // Called on the worker's thread as the latest request is read: its number
  // and the share read, in whole per cent, each at most once.
  using TProgress = std::function<void(std::uint64_t request, int percent)>;

  THeardByWorker(TOpen open, TDeliver deliver, TProgress progress = {});
  THeardByWorker(const THeardByWorker&) = delete;
  THeardByWorker& operator=(const THeardByWorker&) = delete;
  // Stops the read in progress and waits for the thread: no answer comes after.
  ~THeardByWorker();

  // Asks for the network of the month up to `now`; its number.
  std::uint64_t Ask(std::int64_t now, THeardByOwn own);
  // Drops every request made so far: none of them is answered after.
  void Cancel();
  // The number of the latest request: an answer with another is stale.
  std::uint64_t Latest() const { return m_latest.load(); }
  // Nothing asked waits or is being read.
  bool Idle() const { return m_idle.load(); }

 private:
  struct TRequest {
    std::uint64_t Number = 0;
    std::int64_t Now = 0;
    THeardByOwn Own;
  };
  void Run();

  TOpen m_open;
  TDeliver m_deliver;
  TProgress m_progress;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<TRequest> m_pending;  // under m_mutex
  std::atomic<std::uint64_t> m_latest{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_idle{true};
  std::thread m_thread;  // last: it starts once the rest is made
};

}  // namespace standin
