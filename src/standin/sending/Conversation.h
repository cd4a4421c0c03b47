// SPDX-License-Identifier: GPL-3.0-or-later
// What the Messages window shows of the message book, as plain text: the
// stations with a conversation and their unread counts, the rows of one
// conversation, and the bulletins and announcements apart. No Qt: the window
// only puts these into its widgets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/MessageBook.h"

namespace standin {

// One station in the list of conversations.
struct TPeerEntry {
  std::string Peer;   // the call sign, upper case
  std::string Label;  // "TV1ABC", or "TV1ABC (2)" with two messages unread
  int Unread = 0;

  bool operator==(const TPeerEntry&) const = default;
};

// The stations with a conversation, the latest first.
std::vector<TPeerEntry> PeerEntries(const tarvik::messaging::TMessageBook& book);

// The list's entry for the bulletins and announcements: "Bulletins", with their count when there are any.
std::string BulletinsLabel(const tarvik::messaging::TMessageBook& book);

// One line of a conversation, or one bulletin.
struct TConversationRow {
  std::string Time;       // "14:05", UTC
  std::string When;       // "2026-12-14 14:05:09 UTC", for its tooltip
  std::string Direction;  // "received", "sent"; for a bulletin its sender and addressee
  std::string Text;
  std::string State;  // as StateText has it; for a bulletin "bulletin" or "announcement"
  bool Unread = false;

  bool operator==(const TConversationRow&) const = default;
};

// The messages exchanged with `peer`, oldest first, as they were heard or written.
std::vector<TConversationRow> ConversationRows(const tarvik::messaging::TMessageBook& book, std::string_view peer);

// The bulletins and announcements heard, oldest first.
std::vector<TConversationRow> BulletinRows(const tarvik::messaging::TMessageBook& book);

// `time` (seconds since 1970) as "hh:mm" and as a full date and time, both UTC.
std::string UtcClock(std::int64_t time);
std::string UtcDateTime(std::int64_t time);

// "Messages: 2 unread" for the status bar; "" when nothing waits.
std::string UnreadText(int unread);

}  // namespace standin
