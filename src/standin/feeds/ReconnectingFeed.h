// SPDX-License-Identifier: GPL-3.0-or-later
// A feed over a connection that can drop (a TCP peer, a serial device): it
// opens the connection when started, opens it again after a drop with the
// growing delays of TReconnectDelay, starts the series over only after a
// connection has stayed up for kSteadyMs (a server that sends a line and then
// resets must not be called every second), and keeps the counts and the last
// error for the host window. The counts change with every line, so State()
// follows them at once but StateChanged, which redraws the host window, comes
// at most every kCountsShownMs for them: a flood of lines costs the window a
// redraw a second, not one a line. The retry scheduler and the clock are
// seams so tests can see the delays without waiting.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "standin/base/BackOff.h"
#include "standin/feeds/Feed.h"

namespace standin {

class TReconnectingFeed : public TFeed {
  Q_OBJECT
 public:
  // Schedules `retry` after `milliseconds`; by default a single-shot QTimer.
  using TRetryScheduler = std::function<void(int milliseconds, std::function<void()> retry)>;
  // Milliseconds on a steady clock.
  using TClock = std::function<std::int64_t()>;
  // A connection up this long was a working one: a drop after it starts the delays over.
  static constexpr std::int64_t kSteadyMs = 60000;
  // A change of the counts alone is announced at most this often: each redraws the host window.
  static constexpr int kCountsShownMs = 1000;

  TReconnectingFeed();

  void Start() override;
  void Stop() override;
  void SetRetryScheduler(TRetryScheduler scheduler) { m_schedule = std::move(scheduler); }
  void SetClock(TClock clock) { m_clock = std::move(clock); }

  int LinesReceived() const { return m_lines; }
  int Dropped() const { return m_dropped; }
  QString LastError() const { return m_lastError; }

 protected:
  // Opens the connection; a failure calls Drop.
  virtual void Open() = 0;
  // Lets go of the connection, if any, and disconnects its signals from the feed. It
  // may be inside one of its own signals, so it is deleted later. `politely`: what
  // was written still goes out (the user stopped the feed), else it is cut off.
  virtual void Close(bool politely) = 0;
  // Forgets what was read of a line or frame that never ended.
  virtual void OnReset() = 0;
  // The state while open ("open", "connected to HOST:PORT"), before the counts.
  virtual QString OpenState() const = 0;
  // The state while waiting `seconds` to open again after `why`.
  virtual QString RetryState(const QString& why, int seconds) const;
  // What the open state adds after the counts, for the user to act on; empty when nothing.
  virtual QString Notes() const { return {}; }

  // The connection is up: from now on it counts towards kSteadyMs.
  void Opened();
  // The connection dropped or would not open: it is closed and opened again later.
  void Drop(const QString& why);
  // A packet line has arrived: counts it.
  void CountLine();
  void CountDropped(int n) { m_dropped += n; }
  // The open state with the counts, the last error and the notes.
  void ShowState();
  // The same after a change of the counts: announced now, or at the end of
  // kCountsShownMs when one was announced within it.
  void ShowCounts();
  // Changes whenever the connection is let go of: work scheduled for an earlier one compares it.
  int Generation() const { return m_generation; }

 private:
  void Reopen();
  void LetGo(bool politely);
  QString StateText() const;

  TReconnectDelay m_delay;
  TRetryScheduler m_schedule;
  TClock m_clock;
  std::optional<std::int64_t> m_openedAt;
  bool m_running = false;
  int m_generation = 0;
  int m_lines = 0;
  int m_dropped = 0;
  QString m_lastError;
  QTimer m_countsShown;
  bool m_countsUnshown = false;
};

}  // namespace standin
