// SPDX-License-Identifier: GPL-3.0-or-later
// DF fixes made on a thread of their own, so that a hunt of thousands of
// reports never holds up the window.
//
// One worker thread takes one group at a time. The newest request of a group
// wins: a request still waiting is replaced by a newer one, and the answer
// to a request overtaken while it was computed is dropped, so a burst of
// reports costs at most the fix in progress and one more. Answers reach the
// owner through the poster it gives, which runs them on the owner's thread
// (the window's event loop); the worker never touches the owner's data.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stations/df/DfFix.h"

namespace tarvik {

// Runs a function on the owner's thread, later.
using TDfPoster = std::function<void(std::function<void()> work)>;
// Makes a fix: ComputeDfFix, or a test's stand-in.
using TDfFixCompute = std::function<TDfFix(const std::vector<TDfReport>& reports, const std::string& frequency)>;
// An answer: the group, the serial its request carried, and its fix.
using TDfFixDelivery =
    std::function<void(const std::string& frequency, std::uint64_t serial, std::shared_ptr<const TDfFix> fix)>;

class TDfFixWorker {
 public:
  TDfFixWorker(TDfPoster post, TDfFixDelivery deliver, TDfFixCompute compute = nullptr);
  // Drops the waiting requests and waits for the fix in progress, whose answer is dropped too.
  ~TDfFixWorker();
  TDfFixWorker(const TDfFixWorker&) = delete;
  TDfFixWorker& operator=(const TDfFixWorker&) = delete;

  // Asks for the fix of `frequency` from `reports`; `serial` comes back with
  // the answer and must grow with every request.
  void Request(const std::string& frequency, std::vector<TDfReport> reports, std::uint64_t serial);
  // Waits until no request is waiting or computed; their answers are posted
  // by then. For tests and for an orderly end.
  void WaitIdle();
  // How many fixes were computed, and how many of them were dropped as overtaken.
  std::uint64_t Computed() const;
  std::uint64_t Dropped() const;

 private:
  struct TJob {
    std::vector<TDfReport> Reports;
    std::uint64_t Serial = 0;
  };
  void Run();

  TDfPoster m_post;
  TDfFixDelivery m_deliver;
  TDfFixCompute m_compute;
  mutable std::mutex m_mutex;  // everything below
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::map<std::string, TJob> m_waiting;
  std::map<std::string, std::uint64_t> m_newest;  // the newest serial asked for, per group
  bool m_busy = false;
  bool m_stopping = false;
  std::uint64_t m_computed = 0;
  std::uint64_t m_dropped = 0;
  std::thread m_thread;  // last: it starts once everything above is made
};

}  // namespace tarvik
