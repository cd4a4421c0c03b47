// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfFixWorker.h"

#include <exception>
#include <utility>

namespace tarvik {

TDfFixWorker::TDfFixWorker(TDfPoster post, TDfFixDelivery deliver, TDfFixCompute compute)
    : m_post(std::move(post)),
      m_deliver(std::move(deliver)),
      m_compute(compute ? std::move(compute)
                        : [](const std::vector<TDfReport>& reports,
                             const std::string& frequency) { return ComputeDfFix(reports, frequency); }),
      m_thread([this] { Run(); }) {}

TDfFixWorker::~TDfFixWorker() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_waiting.clear();
  }
  m_wake.notify_all();
  m_thread.join();
}

void TDfFixWorker::Request(const std::string& frequency, std::vector<TDfReport> reports, std::uint64_t serial) {
  {
    const std::lock_guard lock(m_mutex);
    m_waiting[frequency] = {std::move(reports), serial};
    m_newest[frequency] = serial;
  }
  m_wake.notify_all();
}

void TDfFixWorker::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_stopping || (!m_busy && m_waiting.empty()); });
}

std::uint64_t TDfFixWorker::Computed() const {
  const std::lock_guard lock(m_mutex);
  return m_computed;
}

std::uint64_t TDfFixWorker::Dropped() const {
  const std::lock_guard lock(m_mutex);
  return m_dropped;
}

void TDfFixWorker::Run() {
  for (;;) {
    std::string frequency;
    TJob job;
    {
      std::unique_lock lock(m_mutex);
      m_busy = false;
      m_idle.notify_all();
      m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
      if (m_stopping) return;
      // The groups take turns in name order; each waiting request is its group's newest.
      auto first = m_waiting.begin();
      frequency = first->first;
      job = std::move(first->second);
      m_waiting.erase(first);
      m_busy = true;
    }
    std::shared_ptr<const TDfFix> fix;
    try {
      fix = std::make_shared<const TDfFix>(m_compute(job.Reports, frequency));
    } catch (const std::exception& e) {
      // The hunt goes on without a fix; the page says why.
      TDfFix failed;
      failed.Frequency = frequency;
      failed.Warnings.push_back(std::string("the fix failed: ") + e.what());
      fix = std::make_shared<const TDfFix>(std::move(failed));
    }
    {
      const std::lock_guard lock(m_mutex);
      ++m_computed;
      // Overtaken while it was made: the newer request is waiting and answers instead.
      if (m_stopping || m_newest[frequency] != job.Serial) {
        ++m_dropped;
        continue;
      }
    }
    m_post([deliver = m_deliver, frequency, serial = job.Serial, fix = std::move(fix)] {
      deliver(frequency, serial, fix);
    });
  }
}

}  // namespace tarvik
