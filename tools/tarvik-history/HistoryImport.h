// SPDX-License-Identifier: GPL-3.0-or-later
// The import of monitor lines into a history: each line with its receive
// time when it carries one, written in large batches. The lines are read and
// parsed on the caller's thread while a second thread writes the batch
// before, so that the parser and the database each have a core.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "history/HistoryStore.h"

namespace tarvik::history_tool {

// Seconds since 1970 now; tests pin it.
using TClock = std::function<std::int64_t()>;

class THistoryImport {
 public:
  static constexpr std::size_t kBatch = 10000;  // lines a transaction
  // No APRS line comes near this; a longer one is no packet and is skipped.
  static constexpr std::size_t kMaxLine = std::size_t{1} << 20;

  // The store is the writer's until Finish returns or the import is gone.
  THistoryImport(THistoryStore& store, std::string myCall, TClock clock, std::size_t batch = kBatch);
  ~THistoryImport();
  THistoryImport(const THistoryImport&) = delete;
  THistoryImport& operator=(const THistoryImport&) = delete;

  // One line of a history file: "YYYY-MM-DDTHH:MM:SSZ<TAB>line" or the line
  // alone, received now. An empty line, or one over kMaxLine bytes, is skipped. Throws THistoryError when
  // an earlier batch could not be written.
  void Line(std::string_view text);
  // Writes what is left and waits for it. Throws THistoryError when a batch
  // could not be written; the batches before it are stored.
  void Finish();

  // The lines written so far.
  std::int64_t Stored() const;
  std::int64_t TooLong() const { return m_tooLong; }

 private:
  void Hand();
  void WriteBatches();

  THistoryStore& m_store;
  std::string m_myCall;
  TClock m_clock;
  std::size_t m_batchSize;
  std::vector<THistoryRecord> m_batch;  // being filled by the caller
  std::int64_t m_lastUntimed = 0;       // lines without a time keep their order
  std::int64_t m_tooLong = 0;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<THistoryRecord> m_handed;  // waiting for the writer
  bool m_hasHanded = false;
  bool m_closing = false;
  std::exception_ptr m_error;
  std::int64_t m_stored = 0;
  std::thread m_writer;
};

}  // namespace tarvik::history_tool
