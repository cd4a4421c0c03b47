// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryWriter.h"

#include <exception>
#include <utility>

#include "text/Units.h"

namespace tarvik {

namespace {

// The reason sits inside a fixed sentence, e.g. "disk full" gives "The history has stopped: disk
// full. Packets are ...".
std::string StoppedMessage(std::string_view reason) {
  std::string message = "The history has stopped: ";
  message += reason;
  message += ". Packets are no longer stored until the program starts again.";
  return message;
}

}  // namespace

// m_worker is declared last, so Run starts only after the store, options and callback are in
// place.
THistoryWriter::THistoryWriter(std::unique_ptr<THistoryStore> store, THistoryWriterOptions options, TFailed failed)
    : m_store(std::move(store)),
      m_options(std::move(options)),
      m_failed(std::move(failed)),
      m_worker([this] { Run(); }) {}

THistoryWriter::~THistoryWriter() {
  {
    const std::lock_guard lock(m_mutex);
    // Set under the lock before the notify, so the worker cannot miss it between its predicate
    // check and its wait.
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void THistoryWriter::Add(THistoryRecord record) {
  std::unique_lock lock(m_mutex);
  // Each refused record is counted in m_dropped and nothing else happens; the caller never blocks
  // on a full queue.
  if (m_stopped || m_queue.size() >= m_options.MaxQueued) {
    ++m_dropped;
    return;
  }
  m_queue.push_back(std::move(record));
  const bool batchFull = m_queue.size() == m_options.BatchSize;
  lock.unlock();
  // Notified only when the size reaches BatchSize exactly, once per batch, and after unlocking, so
  // the woken worker does not block on the mutex.
  if (batchFull) m_wake.notify_one();
}

void THistoryWriter::Flush() {
  std::unique_lock lock(m_mutex);
  // The next cycle to start takes everything queued so far.
  const std::uint64_t wanted = m_cyclesStarted + 1;
  m_flushWanted = true;
  m_wake.notify_one();
  // The predicate guards against spurious wakeups, and a Flush during a cycle waits for the next
  // cycle, which holds its own records.
  m_done.wait(lock, [&] { return m_cyclesDone >= wanted; });
}

void THistoryWriter::Read(const THistoryQuery& query, const std::function<bool(const THistoryRecord&)>& visit) {
  // Only the store mutex is taken: Add keeps queueing while the worker's Write and Prune wait for
  // the read.
  const std::lock_guard store(m_storeMutex);
  m_store->Read(query, visit);
}

bool THistoryWriter::Stopped() const {
  const std::lock_guard lock(m_mutex);
  return m_stopped;
}

std::string THistoryWriter::FailureMessage() const {
  const std::lock_guard lock(m_mutex);
  return m_failure;
}

std::uint64_t THistoryWriter::Written() const {
  const std::lock_guard lock(m_mutex);
  return m_written;
}

std::uint64_t THistoryWriter::Dropped() const {
  const std::lock_guard lock(m_mutex);
  return m_dropped;
}

std::int64_t THistoryWriter::Now() const {
  if (m_options.Clock) return m_options.Clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void THistoryWriter::Run() {
  std::vector<THistoryRecord> batch;
  // The first cycle runs at once: the prune at start.
  auto next = std::chrono::steady_clock::now();
  std::unique_lock lock(m_mutex);
  for (;;) {
    // The deadline ends the wait even with the predicate false, so a cycle runs at least once per
    // FlushInterval, queue empty or not, and prunes fall due.
    m_wake.wait_until(lock, next,
                      [this] { return m_stopping || m_flushWanted || m_queue.size() >= m_options.BatchSize; });
    // Cleared before the swap: a Flush asked for while Work runs starts another cycle.
    m_flushWanted = false;
    // The two buffers trade places: each keeps its capacity, so a steady
    // feed allocates no new queue.
    batch.swap(m_queue);
    ++m_cyclesStarted;
    // Read before unlocking: the cycle that sees m_stopping takes everything queued and is the
    // last.
    const bool last = m_stopping;
    lock.unlock();
    Work(batch);
    batch.clear();
    next = std::chrono::steady_clock::now() + m_options.FlushInterval;
    lock.lock();
    // Raised under the lock, then every Flush waiter wakes and checks its own wanted count.
    ++m_cyclesDone;
    m_done.notify_all();
    if (last) return;
  }
}

void THistoryWriter::Work(std::vector<THistoryRecord>& batch) {
  if (Stopped()) {
    const std::lock_guard lock(m_mutex);
    m_dropped += batch.size();
    return;
  }
  if (!batch.empty()) {
    try {
      {
        const std::lock_guard store(m_storeMutex);
        m_store->Write(batch);
      }
      const std::lock_guard lock(m_mutex);
      m_written += batch.size();
    } catch (const std::exception& e) {
      Stop(e.what());
    } catch (...) {
      Stop("unknown error");
    }
    // The store's Write is all or none, so a failed batch counts wholly as dropped.
    if (Stopped()) {
      const std::lock_guard lock(m_mutex);
      m_dropped += batch.size();
      return;
    }
  }
  const std::int64_t now = Now();
  // m_nextPrune starts at 0, so the first cycle prunes; only the worker touches it, so no lock is
  // taken.
  if (now < m_nextPrune) return;
  m_nextPrune = now + m_options.PruneIntervalSeconds;
  Prune();
}

void THistoryWriter::Prune() {
  try {
    const std::lock_guard store(m_storeMutex);
    // 30 days cut at now minus 2592000 seconds; the size cap below then trims only what that left.
    if (m_options.Days > 0) m_store->PruneBefore(Now() - (std::int64_t{m_options.Days} * units::kSecondsPerDay));
    if (m_options.MaxBytes > 0) m_store->PruneToSize(m_options.MaxBytes);
  } catch (const std::exception& e) {
    Stop(e.what());
  } catch (...) {
    Stop("unknown error");
  }
}

void THistoryWriter::Stop(const std::string& reason) {
  std::string message = StoppedMessage(reason);
  {
    const std::lock_guard lock(m_mutex);
    // Only the first failure is kept and reported; the waiting queue goes and counts as dropped.
    if (m_stopped) return;
    m_stopped = true;
    m_failure = message;
    m_dropped += m_queue.size();
    m_queue.clear();
  }
  // The callback runs outside the lock, so it may call Stopped or FailureMessage.
  if (!m_failed) return;
  try {
    m_failed(message);
  } catch (...) {
    // The message is kept in FailureMessage all the same.
  }
}

}  // namespace tarvik
