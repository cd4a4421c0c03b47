// SPDX-License-Identifier: GPL-3.0-or-later
// The one back-off schedule of the stand-in host: how long to wait before
// the next try after a feed or a tile server failed.
#pragma once

namespace standin {

// Reconnection delays: 1 s after the first drop, doubling up to 60 s; a
// connection that stayed up a minute, or a tile that came, starts the series again.
class TReconnectDelay {
 public:
  static constexpr int kFirstMs = 1000;
  static constexpr int kMaxMs = 60000;

  int Next();
  void Reset() { m_next = kFirstMs; }

 private:
  int m_next = kFirstMs;
};

}  // namespace standin
