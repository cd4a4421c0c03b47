// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/PastWindowWorker.h"

#include <chrono>
#include <exception>
#include <utility>

namespace standin {

namespace {

// Whole milliseconds on the steady clock, so a change of the wall clock cannot make a read seem to
// take negative or huge time.
std::int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// An error of the history becomes part of the answer instead of escaping, and the answer is empty
// only when ReadPastStations gives no stations without throwing.
std::optional<TPastAnswer> ReadPastAnswer(tarvik::THistoryStore& store, std::int64_t time, std::int64_t width,
                                          const std::function<bool()>& goOn) {
  const auto start = std::chrono::steady_clock::now();
  TPastAnswer answer;
  try {
    answer.Past = ReadPastStations(store, time, width, goOn);
    if (!answer.Past) return std::nullopt;
  } catch (const tarvik::THistoryError& error) {
    answer.Error = error.what();
  }
  // Only the read is timed here; Run later overwrites this with a time that includes opening the
  // store.
  answer.Milliseconds = MillisecondsSince(start);
  return answer;
}

TPastWindowWorker::TPastWindowWorker(TOpen open, TDeliver deliver)
    : m_open(std::move(open)), m_deliver(std::move(deliver)), m_thread([this] { Run(); }) {}

TPastWindowWorker::~TPastWindowWorker() {
  {
    const std::lock_guard lock(m_mutex);
    // Set under the mutex so that the worker cannot check the flag and then miss the notify that
    // follows.
    m_stop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

std::uint64_t TPastWindowWorker::Ask(std::int64_t time, std::int64_t width) {
  std::uint64_t number = 0;
  {
    const std::lock_guard lock(m_mutex);
    // Each request gets a higher number, and a read already under way sees that it is stale
    // through `current` in Run.
    number = ++m_latest;
    // A request not yet taken is replaced, not queued: of several quick asks only the last is
    // read.
    m_pending = TRequest{number, time, width};
    m_idle = false;
  }
  m_wake.notify_one();
  return number;
}

void TPastWindowWorker::Cancel() {
  const std::lock_guard lock(m_mutex);
  // Moving m_latest on without a new request makes the read in progress stale, so its answer is
  // thrown away.
  ++m_latest;
  m_pending.reset();
}

void TPastWindowWorker::Run() {
  std::unique_ptr<tarvik::THistoryStore> store;
  for (;;) {
    TRequest request;
    {
      std::unique_lock lock(m_mutex);
      // Idle holds only between requests: it turns true on the way back to waiting with nothing
      // pending, and stays false during a read.
      m_idle = !m_pending;
      m_wake.wait(lock, [this] { return m_stop || m_pending; });
      if (m_stop) return;
      request = *m_pending;
      m_pending.reset();
    }
    // Asked between two packets: a newer request, or the window closing, ends the read.
    const auto current = [this, &request] { return !m_stop && m_latest == request.Number; };
    const auto start = std::chrono::steady_clock::now();
    std::optional<TPastAnswer> answer;
    try {
      // The store is opened lazily on this thread, and again on the next request after any error.
      if (!store) store = m_open();
      if (!store) throw tarvik::THistoryError("No history to read the past from");
      answer = ReadPastAnswer(*store, request.Time, request.Width, current);
    } catch (const std::exception& error) {
      // The store could not be opened (a history error), or memory ran out: the answer says so.
      answer = TPastAnswer{};
      answer->Error = error.what();
    }
    // A read that was stopped, or that was overtaken or cancelled while finishing, delivers
    // nothing.
    if (!answer || !current()) continue;
    // Dropping the store after any error makes the next request try a fresh one.
    if (!answer->Error.empty()) store.reset();  // opened again for the next request
    answer->Request = request.Number;
    answer->Milliseconds = MillisecondsSince(start);
    m_deliver(std::move(*answer));
  }
}

}  // namespace standin
