// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/ReconnectingFeed.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "text/Units.h"

namespace standin {

TReconnectingFeed::TReconnectingFeed() {
  m_schedule = [this](int ms, std::function<void()> retry) { QTimer::singleShot(ms, this, std::move(retry)); };
  // The default clock starts on its first call, not at construction.
  m_clock = [steady = std::make_shared<QElapsedTimer>()] {
    if (!steady->isValid()) steady->start();
    return static_cast<std::int64_t>(steady->elapsed());
  };
  m_countsShown.setSingleShot(true);
  m_countsShown.setInterval(kCountsShownMs);
  // While this timer runs, count updates are set quietly and marked unshown; when it fires, one
  // StateChanged carries the state as it is then.
  connect(&m_countsShown, &QTimer::timeout, this, [this] {
    if (!m_countsUnshown) return;
    m_countsUnshown = false;
    emit StateChanged(State());
  });
}

void TReconnectingFeed::Start() {
  // A second Start while running does nothing; a fresh Start resets the backoff.
  if (m_running) return;
  m_running = true;
  m_delay.Reset();
  Reopen();
}

void TReconnectingFeed::Stop() {
  m_running = false;
  LetGo(true);
  SetState(tr("stopped"));
}

void TReconnectingFeed::LetGo(bool politely) {
  // Bumping the generation makes any retry still scheduled do nothing.
  ++m_generation;
  m_openedAt.reset();
  m_countsShown.stop();  // the next state is announced whole
  m_countsUnshown = false;
  Close(politely);
  // Half a line or frame from before never joins the next connection's bytes.
  OnReset();
}

void TReconnectingFeed::Reopen() {
  if (!m_running) return;
  LetGo(false);
  Open();
}

void TReconnectingFeed::Drop(const QString& why) {
  if (!m_running) return;
  m_lastError = why;
  // The backoff starts over only when the connection had lasted kSteadyMs since Opened. A drop
  // before Opened, with m_openedAt empty, lets the delay keep growing.
  if (m_openedAt && m_clock() - *m_openedAt >= kSteadyMs) m_delay.Reset();
  LetGo(false);
  const int delay = m_delay.Next();
  // The delay is shown in whole seconds by integer division, e.g. 2500 ms shows as "2 s".
  SetState(RetryState(why, delay / units::kMillisecondsPerSecond));
  emit Lost(why);
  // The generation is read after LetGo, so only a later LetGo (from Stop, Reopen or another Drop)
  // cancels this retry.
  const int generation = m_generation;
  m_schedule(delay, [this, generation] {
    if (generation == m_generation) Reopen();
  });
}

QString TReconnectingFeed::RetryState(const QString& why, int seconds) const {
  return tr("%1; retrying in %2 s").arg(why).arg(seconds);
}

void TReconnectingFeed::Opened() { m_openedAt = m_clock(); }

void TReconnectingFeed::CountLine() {
  ++m_lines;
  ShowCounts();
}

QString TReconnectingFeed::StateText() const {
  QString state = OpenState() + tr(", %1 lines received").arg(m_lines);
  if (m_dropped > 0) state += tr(", %1 dropped").arg(m_dropped);
  if (!m_lastError.isEmpty()) state += tr(" (last error: %1)").arg(m_lastError);
  if (const QString notes = Notes(); !notes.isEmpty()) state += QStringLiteral("; ") + notes;
  return state;
}

void TReconnectingFeed::ShowState() { SetState(StateText()); }

void TReconnectingFeed::ShowCounts() {
  // The first update is shown at once and starts the timer; updates during the interval only set
  // the text quietly and wait for the timer's single announcement.
  if (m_countsShown.isActive()) {
    SetStateQuietly(StateText());
    m_countsUnshown = true;
    return;
  }
  ShowState();
  m_countsShown.start();
}

}  // namespace standin
