// SPDX-License-Identifier: GPL-3.0-or-later
// A message of the own station's conversations as the history keeps it, so
// that they survive a restart. The history knows nothing of what the fields
// mean to the conversations: the state is a small number whose meaning the
// message book owns, and texts are kept byte for byte as heard or written.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

struct THistoryMessage {
  // The own call the message was heard for or sent from: the stations of a
  // club that share one history each keep their own conversations.
  std::string Own;
  std::int64_t Id = 0;    // unique for the own call, rising with each message
  std::int64_t Time = 0;  // heard or written, seconds since 1970 UTC
  std::string Peer;       // the other station
  bool Outgoing = false;
  std::string Number;  // the message number, "" for none
  std::string Text;
  int State = 0;
  int Sends = 0;              // how often an outgoing message went so far
  std::int64_t NextSend = 0;  // when it goes again, or is given up
  bool Unread = false;

  bool operator==(const THistoryMessage&) const = default;
};

}  // namespace tarvik
