// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCoverage.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tarvik {

namespace {

// Read progress is told at most this often, in packets.
constexpr std::int64_t kProgressEvery = 16384;
// Packets handed from the reading to the building at a time.
constexpr std::size_t kBatch = 4096;

// The sender of a TNC2 line, as it stands before the ">".
std::string_view SourceOf(std::string_view line) {
  const std::size_t arrow = line.find('>');
  return arrow == std::string_view::npos ? std::string_view{} : line.substr(0, arrow);
}

// Packets read from the store on a thread of its own, a batch ahead of the
// builder: on two cores the reading and the building overlap. The store is
// used by that thread alone until it is joined.
class TRecordPipe {
 public:
  struct TBatch {
    std::vector<THistoryRecord> Records;  // the first Count are this batch's; the rest keep their memory
    std::size_t Count = 0;
  };

  TRecordPipe(THistoryStore& store, const THistoryQuery& query)
      : m_reader([this, &store, query] { ReadAll(store, query); }) {}
  ~TRecordPipe() {
    Stop();
    m_reader.join();
  }
  TRecordPipe(const TRecordPipe&) = delete;
  TRecordPipe& operator=(const TRecordPipe&) = delete;

  // Swaps the next batch into `batch`; false once all was read. Throws what the reading threw.
  bool Next(TBatch& batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_hasFull || m_done; });
    if (!m_hasFull) {
      if (m_error) std::rethrow_exception(m_error);
      return false;
    }
    std::swap(batch, m_full);
    m_hasFull = false;
    lock.unlock();
    m_changed.notify_all();
    return true;
  }

  // Ends the reading at its next packet.
  void Stop() {
    {
      const std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  TBatch m_full;
  bool m_hasFull = false;
  bool m_done = false;
  bool m_stop = false;
  std::exception_ptr m_error;
  std::thread m_reader;  // last: it starts once the rest is made

  // Hands `batch` over once the last one was taken; false when told to stop.
  bool Hand(TBatch& batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasFull || m_stop; });
    if (m_stop) return false;
    std::swap(batch, m_full);
    m_hasFull = true;
    lock.unlock();
    m_changed.notify_all();
    batch.Count = 0;
    return true;
  }

  void ReadAll(THistoryStore& store, const THistoryQuery& query) {
    TBatch batch;
    try {
      bool going = true;
      store.Read(query, [&](const THistoryRecord& record) {
        if (batch.Count == batch.Records.size()) {
          batch.Records.push_back(record);
        } else {
          batch.Records[batch.Count] = record;  // the strings keep their memory
        }
        if (++batch.Count == kBatch) going = Hand(batch);
        return going;
      });
      if (going && batch.Count > 0) Hand(batch);
    } catch (...) {
      const std::lock_guard lock(m_mutex);
      m_error = std::current_exception();
    }
    {
      const std::lock_guard lock(m_mutex);
      m_done = true;
    }
    m_changed.notify_all();
  }
};

}  // namespace

THeardLine HeardLineOf(const THistoryRecord& record) {
  THeardLine heard;
  heard.Time = record.Time;
  heard.Line = record.Line;
  heard.OwnPort = record.Via == THistoryVia::Radio;
  // An object's or item's name differs from its sender's call; its position is not the sender's.
  heard.HasPosition = record.HasPosition && record.Name == SourceOf(record.Line);
  heard.Latitude = record.Latitude;
  heard.Longitude = record.Longitude;
  return heard;
}

TNetworkResult NetworkOfHistory(THistoryStore& store, std::int64_t now, std::string_view myCall,
                                TReachWeighting weighting, const TCoverageProgress& progress,
                                std::optional<TOwnPosition> myPosition) {
  TNetworkBuilder builder(now, myCall, weighting);
  if (myPosition && !myCall.empty()) builder.Locate(myCall, myPosition->Latitude, myPosition->Longitude);
  THistoryQuery query;
  const std::int64_t span = kWindowSeconds[kNetworkWindows - 1];
  query.From = now - span;
  query.Until = now + 1;
  std::int64_t read = 0;
  {
    TRecordPipe pipe(store, query);
    TRecordPipe::TBatch batch;
    bool going = true;
    while (going && pipe.Next(batch)) {
      for (std::size_t i = 0; i < batch.Count && going; ++i) {
        const THistoryRecord& record = batch.Records[i];
        builder.Add(HeardLineOf(record));
        if (progress && ++read % kProgressEvery == 0)
          going = progress(static_cast<double>(record.Time - query.From) / static_cast<double>(span));
      }
    }
  }
  if (progress) progress(1.0);
  return builder.Result();
}

}  // namespace tarvik
