// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears whom read from the history off the window's thread.
//
// One worker thread computes one request at a time on its own connection to
// the history. The newest request wins: a computation still running for an
// older one is stopped at its next progress report and its figures are
// dropped. What the worker has to say reaches the window through its event
// loop, so the callbacks run on the thread that made the job.
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "history/HistoryCoverage.h"

namespace tarvik {

struct TCoverageRequest {
  std::string Database;  // a SQLite path or a "postgresql://" address
  std::int64_t Now = 0;  // where the windows end, seconds since 1970
  std::string MyCall;
  // Where the own station is, when the program knows: its reach needs it,
  // and the history need not hold its beacon.
  std::optional<TOwnPosition> MyPosition;
};

// Computes a request, telling `progress` how far it is.
using TCoverageCompute = std::function<TNetworkResult(const TCoverageRequest&, const TCoverageProgress&)>;

// Opens the history at the request's database and reads its network.
TNetworkResult ComputeFromHistory(const TCoverageRequest& request, const TCoverageProgress& progress);

class TCoverageJob : public QObject {
 public:
  explicit TCoverageJob(TCoverageCompute compute = &ComputeFromHistory, QObject* parent = nullptr);
  // Stops the computation at its next progress report and waits for the worker.
  ~TCoverageJob() override;
  TCoverageJob(const TCoverageJob&) = delete;
  TCoverageJob& operator=(const TCoverageJob&) = delete;

  void Request(TCoverageRequest request);
  // A request is waiting or being computed.
  bool Busy() const;

  // On the job's thread: the share read of the newest request, its figures
  // with the seconds they took, or the reason it failed.
  std::function<void(double fraction)> OnProgress;
  std::function<void(TNetworkResult network, double seconds)> OnFinished;
  std::function<void(const std::string& message)> OnFailed;

 private:
  void Run();
  bool Current(std::uint64_t serial) const;
  // Runs `deliver` on the job's thread, unless a newer request has come by then.
  void Post(std::uint64_t serial, std::function<void()> deliver);

  TCoverageCompute m_compute;
  mutable std::mutex m_mutex;  // everything below
  std::condition_variable m_wake;
  std::optional<TCoverageRequest> m_pending;
  std::uint64_t m_serial = 0;    // of the newest request
  std::uint64_t m_answered = 0;  // the newest request whose answer has been delivered
  bool m_stopping = false;
  std::thread m_worker;  // last: it starts once everything above is made
};

}  // namespace tarvik
