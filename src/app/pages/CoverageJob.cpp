// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/CoverageJob.h"

#include <QMetaObject>
#include <chrono>
#include <exception>
#include <memory>
#include <utility>

namespace tarvik {

namespace {

// Progress is told to the window at most this often: a report per packet
// would flood its event loop.
constexpr double kProgressStep = 0.01;

}  // namespace

// `opened` lives until the function returns, so the store it holds stays open for the whole
// NetworkOfHistory call; reach is weighted by StationsMax.
TNetworkResult ComputeFromHistory(const TCoverageRequest& request, const TCoverageProgress& progress) {
  THistoryOpened opened = OpenHistory(request.Database);
  return NetworkOfHistory(*opened.Store, request.Now, request.MyCall, TReachWeighting::StationsMax, progress,
                          request.MyPosition);
}

// m_worker is declared last, so the thread starts running Run only after the callable, mutex and
// flags are constructed.
TCoverageJob::TCoverageJob(TCoverageCompute compute, QObject* parent)
    : QObject(parent), m_compute(std::move(compute)), m_worker([this] { Run(); }) {}

// The flag is set under the lock before waking, so a waiting worker returns at once and a
// computing one sees Current false at its next progress report; join then waits for it.
TCoverageJob::~TCoverageJob() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_worker.join();
}

void TCoverageJob::Request(TCoverageRequest request) {
  {
    const std::lock_guard lock(m_mutex);
    m_pending = std::move(request);
    // A second Request before the worker picks up the first overwrites it, and the serial bump
    // makes any computation in flight stale.
    ++m_serial;
  }
  m_wake.notify_all();
}

bool TCoverageJob::Busy() const {
  const std::lock_guard lock(m_mutex);
  // True from a Request until the answer to that same serial is delivered; stale answers never set
  // m_answered because Post drops them.
  return m_answered != m_serial;
}

bool TCoverageJob::Current(std::uint64_t serial) const {
  const std::lock_guard lock(m_mutex);
  return !m_stopping && serial == m_serial;
}

void TCoverageJob::Post(std::uint64_t serial, std::function<void()> deliver) {
  QMetaObject::invokeMethod(
      this,
      [this, serial, deliver = std::move(deliver)] {
        // Checked on the job's thread when the call runs, not when it was posted, so an answer
        // overtaken in the queue is dropped.
        if (Current(serial)) deliver();
      },
      Qt::QueuedConnection);
}

void TCoverageJob::Run() {
  for (;;) {
    TCoverageRequest request;
    std::uint64_t serial = 0;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
      if (m_stopping) return;
      request = std::move(*m_pending);
      m_pending.reset();
      serial = m_serial;
    }
    // Starting one step below zero makes the first report, at 0.0, always posted; with a step of
    // 0.01, after 0.0 a report of 0.004 is skipped and 0.012 is posted.
    double told = -kProgressStep;
    const TCoverageProgress progress = [&](double fraction) {
      if (!Current(serial)) return false;
      if (fraction >= told + kProgressStep) {
        told = fraction;
        Post(serial, [this, fraction] {
          if (OnProgress) OnProgress(fraction);
        });
      }
      return true;
    };
    const auto start = std::chrono::steady_clock::now();
    try {
      // Held in a shared_ptr because the lambda must be copyable to fit std::function.
      auto network = std::make_shared<TNetworkResult>(m_compute(request, progress));
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      Post(serial, [this, serial, network, seconds] {
        {
          const std::lock_guard lock(m_mutex);
          m_answered = serial;
        }
        if (OnFinished) OnFinished(std::move(*network), seconds);
      });
    } catch (const std::exception& e) {
      Post(serial, [this, serial, message = std::string(e.what())] {
        {
          const std::lock_guard lock(m_mutex);
          m_answered = serial;
        }
        if (OnFailed) OnFailed(message);
      });
    }
  }
}

}  // namespace tarvik
