// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/BackOff.h"

#include <algorithm>

namespace standin {

// Hands out the stored delay, then doubles the next one up to kMaxMs: 1000, 2000, ... 32000,
// 60000, 60000.
int TReconnectDelay::Next() {
  const int delay = m_next;
  m_next = std::min(m_next * 2, kMaxMs);
  return delay;
}

}  // namespace standin
