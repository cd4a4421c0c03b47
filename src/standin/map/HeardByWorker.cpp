// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardByWorker.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

namespace standin {

namespace {

// A steady clock, so a change of the wall clock during a read does not bend the figure.
std::int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

constexpr double kPercent = 100.0;

}  // namespace

std::optional<THeardByAnswer> ReadHeardByAnswer(tarvik::THistoryStore& store, std::int64_t now, const THeardByOwn& own,
                                                const tarvik::TCoverageProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  THeardByAnswer answer;
  bool stopped = false;
  // Once progress has said stop, watched keeps answering false, and stopped records it for after
  // the read.
  const tarvik::TCoverageProgress watched = [&progress, &stopped](double fraction) {
    stopped = stopped || (progress && !progress(fraction));
    return !stopped;
  };
  // Only history errors become an answer here; any other exception goes on to the caller.
  try {
    answer.Network = std::make_shared<const tarvik::TNetworkResult>(
        tarvik::NetworkOfHistory(store, now, own.Call, tarvik::TReachWeighting::StationsMax, watched, own.Position));
  } catch (const tarvik::THistoryError& error) {
    answer.Error = error.what();
  }
  // A stopped read gives the figures of a part of the month: they are no answer.
  if (stopped) return std::nullopt;
  // The read alone; Run puts its own figure over it, the store's opening included.
  answer.Milliseconds = MillisecondsSince(start);
  return answer;
}

// ---- THeardByCache -----------------------------------------------------------

std::shared_ptr<const tarvik::TNetworkResult> THeardByCache::Get(double now, std::string_view myCall) const {
  // Null also when now is before the read time; for a read at 1000 s, a Get at 1119.9 s returns it
  // and one at 1120 s does not.
  if (!m_network || myCall != m_myCall || now < m_readAt || now - m_readAt >= kFreshSeconds) return nullptr;
  return m_network;
}

void THeardByCache::Put(std::shared_ptr<const tarvik::TNetworkResult> network, double now, std::string_view myCall) {
  m_network = std::move(network);
  m_readAt = now;
  m_myCall = myCall;
}

// ---- THeardByWorker ----------------------------------------------------------

THeardByWorker::THeardByWorker(TOpen open, TDeliver deliver, TProgress progress)
    : m_open(std::move(open)),
      m_deliver(std::move(deliver)),
      m_progress(std::move(progress)),
      m_thread([this] { Run(); }) {}

THeardByWorker::~THeardByWorker() {
  {
    // Set under the lock so Run cannot test the flag and then sleep past the notify; a read in
    // progress sees it through current() and stops.
    const std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

std::uint64_t THeardByWorker::Ask(std::int64_t now, THeardByOwn own) {
  std::uint64_t number = 0;
  {
    const std::lock_guard lock(m_mutex);
    // Raising m_latest makes the read in progress fail current() and stop; the new request
    // replaces any pending one, which is then never read.
    number = ++m_latest;
    m_pending = TRequest{number, now, std::move(own)};
    // Idle turns false at once, before the thread wakes.
    m_idle = false;
  }
  m_wake.notify_one();
  return number;
}

void THeardByWorker::Cancel() {
  const std::lock_guard lock(m_mutex);
  // The read in progress stops at its next progress call, and any answer it still gives fails
  // current() and is not delivered.
  ++m_latest;
  m_pending.reset();
}

void THeardByWorker::Run() {
  // Opened on the first request and kept across requests.
  std::unique_ptr<tarvik::THistoryStore> store;
  for (;;) {
    TRequest request;
    {
      std::unique_lock lock(m_mutex);
      m_idle = !m_pending;
      m_wake.wait(lock, [this] { return m_stop || m_pending; });
      if (m_stop) return;
      request = std::move(*m_pending);
      m_pending.reset();
    }
    // Asked between two packets: a newer request, or the window closing, ends the read.
    const auto current = [this, &request] { return !m_stop && m_latest == request.Number; };
    // Starting at -1 reports the first percent, even 0, then only changes: fractions 0.004, 0.009
    // and 0.012 report 0 and then 1.
    int told = -1;
    const auto progress = [&](double fraction) {
      if (!current()) return false;
      const int percent = static_cast<int>(std::floor(fraction * kPercent));
      if (m_progress && percent != told) m_progress(request.Number, percent);
      told = percent;
      return true;
    };
    const auto start = std::chrono::steady_clock::now();
    std::optional<THeardByAnswer> answer;
    try {
      if (!store) store = m_open();
      // A store that cannot be opened becomes an answer with an error, caught below like any
      // other.
      if (!store) throw tarvik::THistoryError("No history to read the network from");
      answer = ReadHeardByAnswer(*store, request.Now, request.Own, progress);
    } catch (const std::exception& error) {
      // The store could not be opened (a history error), or memory ran out: the answer says so.
      answer = THeardByAnswer{};
      answer->Error = error.what();
    }
    // Nothing is delivered for a stopped read or for a request overtaken while it was read.
    if (!answer || !current()) continue;
    if (!answer->Error.empty()) store.reset();  // opened again for the next request
    answer->Request = request.Number;
    answer->Milliseconds = MillisecondsSince(start);
    // Delivered on this thread, outside the lock.
    m_deliver(std::move(*answer));
  }
}

}  // namespace standin
