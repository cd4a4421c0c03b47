// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit side of a KISS TNC, one for the TCP and the serial feed alike.
// A line goes on the air only when it is the own station's (its source is the
// host's call), did not come through the Internet, and makes a whole UI frame;
// it goes framed for KISS port 0. The program keys the radio at most once in
// kRadioSpacingMs: a frame offered sooner waits in a short queue and goes when
// a timer says the channel is free, so nothing ever waits on the window's thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "messaging/SendRules.h"

namespace standin {

// Why `line` may not be transmitted by the station `myCall`, or "" when it may.
std::string RadioRefusal(std::string_view line, std::string_view myCall);

class TRadioSender : public QObject {
 public:
  // Frames that may wait for the channel; more are refused, as the sender of
  // a message retries it and a beacon comes again.
  static constexpr std::size_t kMaxWaiting = 3;

  // Writes bytes to the TNC; false when there is no TNC to write to. Given no
  // bytes, it only tells whether there is one.
  using TWriter = std::function<bool(const QByteArray& bytes)>;
  using TClock = std::function<std::int64_t()>;
  using TScheduler = std::function<void(int milliseconds, std::function<void()> then)>;

  TRadioSender(std::string myCall, TWriter write);

  // Sends `line` now, or queues it until the channel is free: true. False when
  // it may not go (RadioRefusal), there is no TNC, or the queue is full.
  bool Send(std::string_view line);
  // The TNC went away: what waits for it is not sent to the next one.
  void Clear();
  // A steady clock in milliseconds, and how to be called back later; tests pass their own.
  void SetClock(TClock clock, TScheduler later);

  std::size_t Waiting() const { return m_waiting.size(); }
  int Sent() const { return m_sent; }

 private:
  bool Write(const QByteArray& frame);
  // Sends the first waiting frame when the channel is free, and looks again when it will be.
  void Pump();

  std::string m_myCall;
  TWriter m_write;
  TClock m_clock;
  TScheduler m_later;
  tarvik::messaging::TRadioPacer m_pacer;
  std::deque<QByteArray> m_waiting;
  bool m_scheduled = false;
  int m_generation = 0;
  int m_sent = 0;
};

}  // namespace standin
