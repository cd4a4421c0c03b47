// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/sending/Conversation.h"

#include <array>
#include <ctime>
#include <map>

namespace standin {

namespace {

using tarvik::messaging::TBulletin;
using tarvik::messaging::TMessage;
using tarvik::messaging::TMessageBook;

// `time` through `format` in UTC; a time the calendar cannot hold shows as `unknown`.
std::string UtcText(std::int64_t time, const char* format, const char* unknown) {
  // gmtime_r fails for a time it cannot convert, and strftime returns 0 when the result with its
  // terminator does not fit in 32 chars; both cases show `unknown`. The longest format,
  // "2026-12-14 14:05:09 UTC", takes 23 chars.
  const auto seconds = static_cast<std::time_t>(time);
  std::tm parts{};
  if (gmtime_r(&seconds, &parts) == nullptr) return unknown;
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), format, &parts);
  return length == 0 ? std::string(unknown) : std::string(text.data(), length);
}

// Both the short clock and the tooltip's full time come from the one `time`; Unread stays false
// until the caller sets it.
TConversationRow RowOf(std::int64_t time, std::string direction, std::string text, std::string state) {
  return {.Time = UtcClock(time),
          .When = UtcDateTime(time),
          .Direction = std::move(direction),
          .Text = std::move(text),
          .State = std::move(state)};
}

}  // namespace

std::string UtcClock(std::int64_t time) { return UtcText(time, "%H:%M", "--:--"); }

std::string UtcDateTime(std::int64_t time) { return UtcText(time, "%Y-%m-%d %H:%M:%S UTC", "unknown time"); }

std::vector<TPeerEntry> PeerEntries(const TMessageBook& book) {
  // Keys are views into the book's own messages and stay valid for this call; std::less<> lets the
  // std::string peer be looked up without a copy. Two unread from TV1ABC give the label "TV1ABC
  // (2)".
  std::map<std::string_view, int, std::less<>> unread;
  for (const TMessage& message : book.Messages())
    if (message.Unread) ++unread[message.Peer];
  std::vector<TPeerEntry> entries;
  // The label is built from `peer` before `peer` is moved into the entry, and the moved-from
  // string is not read again.
  for (std::string& peer : book.Peers()) {
    const auto found = unread.find(peer);
    const int count = found == unread.end() ? 0 : found->second;
    std::string label = count > 0 ? peer + " (" + std::to_string(count) + ")" : peer;
    entries.push_back({.Peer = std::move(peer), .Label = std::move(label), .Unread = count});
  }
  return entries;
}

std::string BulletinsLabel(const TMessageBook& book) {
  const std::size_t count = book.Bulletins().size();
  return count == 0 ? std::string("Bulletins") : "Bulletins (" + std::to_string(count) + ")";
}

std::vector<TConversationRow> ConversationRows(const TMessageBook& book, std::string_view peer) {
  std::vector<TConversationRow> rows;
  for (const TMessage& message : book.Messages()) {
    // Exact comparison, so the caller must pass the call in the case the book keeps.
    if (message.Peer != peer) continue;
    TConversationRow row = RowOf(message.Time, message.Outgoing ? "sent" : "received", message.Text,
                                 tarvik::messaging::StateText(message));
    row.Unread = message.Unread;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TConversationRow> BulletinRows(const TMessageBook& book) {
  std::vector<TConversationRow> rows;
  rows.reserve(book.Bulletins().size());
  for (const TBulletin& bulletin : book.Bulletins())
    rows.push_back(RowOf(bulletin.Time, bulletin.From + " to " + bulletin.Addressee, bulletin.Text,
                         bulletin.Announcement ? "announcement" : "bulletin"));
  return rows;
}

// Zero or a negative count gives the empty string, which the status bar treats as nothing to show.
std::string UnreadText(int unread) {
  return unread > 0 ? "Messages: " + std::to_string(unread) + " unread" : std::string();
}

}  // namespace standin
