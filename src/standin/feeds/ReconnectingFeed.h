// A feed over a connection that can drop (a TCP peer, a serial device): it
// opens the connection when started, opens it again after a drop with the
// growing delays of TReconnectDelay, starts the series over once a packet
// line has come, and keeps the counts and the last error for the host window.
// The retry scheduler is a seam so tests can see the delays without waiting.
#pragma once

#include <QString>
#include <functional>

#include "standin/base/BackOff.h"
#include "standin/feeds/Feed.h"

namespace standin {

class TReconnectingFeed : public TFeed {
  Q_OBJECT
 public:
  // Schedules `retry` after `milliseconds`; by default a single-shot QTimer.
  using TRetryScheduler = std::function<void(int milliseconds, std::function<void()> retry)>;

  TReconnectingFeed();

  void Start() override;
  void Stop() override;
  void SetRetryScheduler(TRetryScheduler scheduler) { m_schedule = std::move(scheduler); }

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

  // The connection dropped or would not open: it is closed and opened again later.
  void Drop(const QString& why);
  // A packet line has arrived: counts it and starts the retry series over.
  void CountLine();
  void CountDropped(int n) { m_dropped += n; }
  // The open state with the counts and the last error.
  void ShowState();
  // Changes whenever the connection is let go of: work scheduled for an earlier one compares it.
  int Generation() const { return m_generation; }

 private:
  void Reopen();
  void LetGo(bool politely);

  TReconnectDelay m_delay;
  TRetryScheduler m_schedule;
  bool m_running = false;
  int m_generation = 0;
  int m_lines = 0;
  int m_dropped = 0;
  QString m_lastError;
};

}  // namespace standin
