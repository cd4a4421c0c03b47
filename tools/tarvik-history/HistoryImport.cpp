// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-history/HistoryImport.h"

#include <algorithm>
#include <utility>

namespace tarvik::history_tool {

// The batch size is raised to at least 1, so a batch of 0 still hands each line on its own. The
// writer thread starts in the body, after every member it reads has been set.
THistoryImport::THistoryImport(THistoryStore& store, std::string myCall, TClock clock, std::size_t batch)
    : m_store(store),
      m_myCall(std::move(myCall)),
      m_clock(std::move(clock)),
      m_batchSize(std::max<std::size_t>(batch, 1)) {
  m_batch.reserve(m_batchSize);
  m_writer = std::thread([this] { WriteBatches(); });
}

// Setting m_closing lets the writer finish a batch already handed and then return. Lines still in
// m_batch are only handed by Finish, so the destructor does not write them.
THistoryImport::~THistoryImport() {
  {
    const std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_changed.notify_all();
  if (m_writer.joinable()) m_writer.join();
}

void THistoryImport::Line(std::string_view text) {
  const TTimedLine timed = SplitTimedLine(text);
  if (timed.Line.empty()) return;
  // A line over kMaxLine is counted for TooLong and not stored.
  if (timed.Line.size() > kMaxLine) {
    ++m_tooLong;
    return;
  }
  std::int64_t time = 0;
  if (timed.Time) {
    time = *timed.Time;
  } else {
    // The clock may step back; the lines still go in the order read.
    m_lastUntimed = std::max(m_lastUntimed, m_clock());
    time = m_lastUntimed;
  }
  m_batch.push_back(RecordOfMonitorLine(timed.Line, time, m_myCall));
  if (m_batch.size() >= m_batchSize) Hand();
}

// At most one batch waits for the writer, so the caller blocks here until the writer has taken the
// last one. The swap gives the writer the full vector and takes back the one it emptied, so the
// reserved capacity is reused. A stored writer error is rethrown here instead.
void THistoryImport::Hand() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_hasHanded || m_error; });
  if (m_error) std::rethrow_exception(m_error);
  std::swap(m_handed, m_batch);
  m_hasHanded = true;
  lock.unlock();
  m_changed.notify_all();
  m_batch.clear();
}

void THistoryImport::Finish() {
  // The last partial batch goes through the same handoff. After closing, the join waits until the
  // writer has written it.
  if (!m_batch.empty()) Hand();
  {
    const std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  m_changed.notify_all();
  if (m_writer.joinable()) m_writer.join();
  if (m_error) std::rethrow_exception(m_error);
}

std::int64_t THistoryImport::Stored() const {
  const std::lock_guard lock(m_mutex);
  return m_stored;
}

void THistoryImport::WriteBatches() {
  std::vector<THistoryRecord> writing;
  writing.reserve(m_batchSize);
  for (;;) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_hasHanded || m_closing; });
    // The writer returns only when closing with nothing handed, so a batch handed just before
    // closing is still written.
    if (!m_hasHanded) return;  // closing with nothing left
    std::swap(writing, m_handed);
    m_hasHanded = false;
    lock.unlock();
    m_changed.notify_all();
    try {
      m_store.Write(writing);
    } catch (...) {
      lock.lock();
      m_error = std::current_exception();
      lock.unlock();
      m_changed.notify_all();
      return;
    }
    lock.lock();
    // m_stored is changed under the mutex because Stored may read it from the caller's thread.
    m_stored += static_cast<std::int64_t>(writing.size());
    lock.unlock();
    writing.clear();
  }
}

}  // namespace tarvik::history_tool
