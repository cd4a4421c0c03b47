// SPDX-License-Identifier: GPL-3.0-or-later
// The own station's conversations: messages heard for the own call, answered
// with an acknowledgement; messages the user writes, numbered and sent again
// after growing waits until the other station acknowledges or rejects them or
// they are given up; and the bulletins and announcements heard, listed apart.
//
// The book decides what to send and when; it sends nothing itself. Times are
// seconds since 1970 UTC, handed in by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aprs/APRSData.h"

namespace tarvik::messaging {

// The waits after each send of a message before it goes again; after the
// last one, it is given up.
inline constexpr std::array<std::int64_t, 5> kRetryWaits = {30, 60, 120, 240, 480};
// Copies of a message without a number heard within this time are one.
inline constexpr std::int64_t kRepeatSeconds = 30;
// Messages and bulletins kept in memory; the oldest go first (the history keeps them all).
inline constexpr std::size_t kMaxMessages = 5000;
inline constexpr std::size_t kMaxBulletins = 500;

enum class TMessageState : std::uint8_t { Received, Sending, Retrying, Acknowledged, Rejected, NoAnswer };

struct TMessage {
  std::int64_t Id = 0;    // unique in the book, rising; kept across runs
  std::int64_t Time = 0;  // heard, or written
  std::string Peer;       // the other station, upper case
  bool Outgoing = false;
  std::string Number;  // "" for a message that wants no acknowledgement
  std::string Text;
  TMessageState State = TMessageState::Received;
  int Sends = 0;              // outgoing: how often sent so far
  std::int64_t NextSend = 0;  // outgoing: when it goes again, or is given up
  bool Unread = false;        // incoming: not yet looked at
};

// "received", "sending", "retry 2", "acknowledged", "rejected", "no answer".
std::string StateText(const TMessage& message);

struct TBulletin {
  std::int64_t Time = 0;
  std::string From;
  std::string Addressee;  // BLN3, BLNA, BLN0CLUB
  std::string Text;
  bool Announcement = false;
};

// An information field to send to `Peer`.
struct TSendLine {
  std::string Peer;
  std::string Info;
  // An acknowledgement or rejection: it goes by the feed the message came by.
  bool Answer = false;
};

class TMessageBook {
 public:
  explicit TMessageBook(std::string_view myCall);

  // What a heard packet means here. A message for the own call is kept once
  // and acknowledged each time it is heard (the sender did not get the last
  // acknowledgement); acknowledgements, rejections and reply-acks settle our
  // messages; bulletins and announcements are listed. Gives the answers to send.
  std::vector<TSendLine> Hear(const aprs::TAprsPacket& packet, std::int64_t now);

  // A new message to `peer` (upper-cased), numbered, due at once.
  const TMessage& Write(std::string_view peer, std::string_view text, std::int64_t now);

  // The sends due at `now`, first sends and retries; a message whose last
  // wait has passed becomes "no answer".
  std::vector<TSendLine> Due(std::int64_t now);
  // When Due next has something to do, or nothing when no message is under way.
  std::optional<std::int64_t> NextDue() const;

  const std::vector<TMessage>& Messages() const { return m_messages; }
  const std::vector<TBulletin>& Bulletins() const { return m_bulletins; }
  // The stations with a conversation, the latest first.
  std::vector<std::string> Peers() const;
  int UnreadCount() const;
  void MarkRead(std::string_view peer);

  // Messages kept from an earlier run, oldest first; numbers and ids go on
  // after theirs. Messages that were under way stay so.
  void Restore(std::vector<TMessage> messages);
  // The messages added or changed since the last call, for keeping.
  std::vector<TMessage> TakeChanged();
  bool HasChanges() const { return !m_changed.empty(); }

 private:
  TMessage& Add(TMessage message);
  void Changed(const TMessage& message);
  void Settle(std::string_view peer, std::string_view number, TMessageState state);
  bool IsRepeat(const TMessage& heard) const;

  std::string m_myCall;
  std::vector<TMessage> m_messages;
  std::vector<TBulletin> m_bulletins;
  std::vector<std::int64_t> m_changed;  // ids
  std::int64_t m_nextId = 1;
  int m_nextNumber = 1;
};

}  // namespace tarvik::messaging
