// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/messages/MessageKeeping.h"

#include <array>
#include <utility>
#include <vector>

#include "history/HistoryStore.h"
#include "text/Text.h"

namespace standin {

namespace {

using tarvik::messaging::TMessageState;

// The stored number of each state: its place in this table, never to be reordered.
constexpr std::array<TMessageState, 6> kStoredStates = {TMessageState::Received, TMessageState::Sending,
                                                        TMessageState::Retrying, TMessageState::Acknowledged,
                                                        TMessageState::Rejected, TMessageState::NoAnswer};

// Finds the state's place in kStoredStates by a linear search, so Retrying stores as 2; a state
// missing from the table stores as 0, which FromHistory reads back as Received.
int StoredState(TMessageState state) {
  for (std::size_t i = 0; i < kStoredStates.size(); ++i)
    if (kStoredStates[i] == state) return static_cast<int>(i);
  return 0;
}

// Trimmed and upper-cased, so " tv1abc " and "TV1ABC" write and read the same records in ToHistory
// and RestoreKept.
std::string OwnCall(std::string_view own) { return text::Upper(text::Trim(own)); }

}  // namespace

// The braces follow THistoryMessage's field order, with the state given as its number in
// kStoredStates rather than the enumerator.
tarvik::THistoryMessage ToHistory(const tarvik::messaging::TMessage& message, std::string_view own) {
  return {OwnCall(own),     message.Id,       message.Time,  message.Peer,
          message.Outgoing, message.Number,   message.Text,  StoredState(message.State),
          message.Sends,    message.NextSend, message.Unread};
}

tarvik::messaging::TMessage FromHistory(const tarvik::THistoryMessage& kept) {
  tarvik::messaging::TMessage message;
  message.Id = kept.Id;
  message.Time = kept.Time;
  message.Peer = kept.Peer;
  message.Outgoing = kept.Outgoing;
  message.Number = kept.Number;
  message.Text = kept.Text;
  // Only 0 to 5 index the table; a negative number, or 6 and above, takes the fallback that is
  // chosen by direction.
  const bool known = kept.State >= 0 && static_cast<std::size_t>(kept.State) < kStoredStates.size();
  message.State = known ? kStoredStates[static_cast<std::size_t>(kept.State)]
                        : (kept.Outgoing ? TMessageState::NoAnswer : TMessageState::Received);
  message.Sends = kept.Sends;
  message.NextSend = kept.NextSend;
  message.Unread = kept.Unread;
  return message;
}

// WriteMessages is called even when the book had no changes, with an empty vector.
void KeepChanged(tarvik::messaging::TMessageBook& book, std::string_view own, tarvik::THistoryStore& store) {
  std::vector<tarvik::THistoryMessage> kept;
  for (const tarvik::messaging::TMessage& message : book.TakeChanged()) kept.push_back(ToHistory(message, own));
  store.WriteMessages(kept);
}

// Reads at most kMaxMessages records for the normalised own call and hands them to Restore in the
// order the store gave them.
void RestoreKept(tarvik::messaging::TMessageBook& book, std::string_view own, tarvik::THistoryStore& store) {
  std::vector<tarvik::messaging::TMessage> messages;
  for (const tarvik::THistoryMessage& kept : store.ReadMessages(OwnCall(own), tarvik::messaging::kMaxMessages))
    messages.push_back(FromHistory(kept));
  book.Restore(std::move(messages));
}

}  // namespace standin
