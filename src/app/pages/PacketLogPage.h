// SPDX-License-Identifier: GPL-3.0-or-later
// The "Packet Log" page (tsLogView): every accepted packet's line and every
// problem a handler reports, one line each, in the order they happened.
//
// Packet lines are batched and written within kLogFlushMs, since laying out
// the memo once per line would cost more than the rest of a packet's road;
// while the page is hidden they wait in the batch (which keeps only the lines
// that could survive the cut) and are written when it is shown.
#pragma once

#include <QWidget>
#include <string>

#include "stations/LogBatch.h"

class QPlainTextEdit;
class QTimer;

namespace tarvik {

class TPacketLogPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLogFlushMs = 50;

  explicit TPacketLogPage(QWidget* parent);

  // Appends one line to the log, then cuts the log back to its newest 500
  // lines once it holds more than 1000. Packet lines still waiting in the
  // batch are written first, so the log keeps the order things happened in.
  void AddLogLine(const std::string& text);
  // An accepted packet's line: into the batch, written within kLogFlushMs
  // while the page shows, else when it is shown.
  void QueuePacketLogLine(const std::string& line);
  // Writes the batch now.
  void FlushPacketLog();

  QPlainTextEdit* moLog = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TLogBatch m_logBatch;
  int m_logLines = 0;            // lines the log shows
  QTimer* m_logFlush = nullptr;  // single shot: writes the batch
};

}  // namespace tarvik
