// SPDX-License-Identifier: GPL-3.0-or-later
#include "messaging/MessageBook.h"

#include <algorithm>
#include <charconv>

#include "messaging/MessageText.h"
#include "text/Text.h"

namespace tarvik::messaging {

namespace {

// How far back a repeat of a heard message is looked for.
constexpr std::size_t kRepeatLookBack = 500;
// Above any id a run could have given.
constexpr std::int64_t kMaxKeptId = std::int64_t{1} << 62;

bool IsUnderWay(const TMessage& m) {
  return m.Outgoing && (m.State == TMessageState::Sending || m.State == TMessageState::Retrying);
}

template <typename T>
void KeepAtMost(std::vector<T>& items, std::size_t most) {
  // Drops from the front, which holds the oldest: 502 items kept at 500 lose the first two.
  if (items.size() > most) items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(items.size() - most));
}

}  // namespace

std::string StateText(const TMessage& message) {
  switch (message.State) {
    case TMessageState::Received: return "received";
    case TMessageState::Sending: return "sending";
    // Sends counts the first send too, so after the second send this reads "retry 1".
    case TMessageState::Retrying: return "retry " + std::to_string(message.Sends - 1);
    case TMessageState::Acknowledged: return "acknowledged";
    case TMessageState::Rejected: return "rejected";
    case TMessageState::NoAnswer: return "no answer";
  }
  return {};
}

// The own call is trimmed and upper-cased once here. Hear compares peers and addressees against it
// in that form, and ignores every packet while it is empty.
TMessageBook::TMessageBook(std::string_view myCall) : m_myCall(text::Upper(text::Trim(myCall))) {}

TMessage& TMessageBook::Add(TMessage message) {
  // Ids come from one rising counter in order of adding, so m_messages stays sorted by Id, which
  // TakeChanged's binary search needs.
  message.Id = m_nextId++;
  m_messages.push_back(std::move(message));
  // Messages under way are never let go.
  if (m_messages.size() > kMaxMessages) {
    const auto old =
        std::find_if(m_messages.begin(), m_messages.end(), [](const TMessage& m) { return !IsUnderWay(m); });
    // The oldest message not under way goes. When that is the message just added, nothing goes and
    // the book stays one over kMaxMessages.
    if (old != m_messages.end() - 1) m_messages.erase(old);
  }
  Changed(m_messages.back());
  // The reference points into the vector and is not valid after the next push or erase.
  return m_messages.back();
}

void TMessageBook::Changed(const TMessage& message) {
  if (std::find(m_changed.begin(), m_changed.end(), message.Id) == m_changed.end()) m_changed.push_back(message.Id);
}

void TMessageBook::Settle(std::string_view peer, std::string_view number, TMessageState state) {
  if (number.empty()) return;
  // Newest first: only the latest outgoing message with this peer and number counts, since Write's
  // numbers wrap and can repeat.
  for (std::size_t i = m_messages.size(); i-- > 0;) {
    TMessage& m = m_messages[i];
    if (!m.Outgoing || m.Peer != peer || m.Number != number) continue;
    // A late answer to a message given up still tells the user it arrived.
    if (IsUnderWay(m) || m.State == TMessageState::NoAnswer) {
      m.State = state;
      Changed(m);
    }
    // A message already acknowledged or rejected keeps its state, so a repeated ack changes
    // nothing.
    return;
  }
}

bool TMessageBook::IsRepeat(const TMessage& heard) const {
  // Only the newest kRepeatLookBack messages are searched: with 800 kept, indices 300 to 799.
  const std::size_t first = m_messages.size() > kRepeatLookBack ? m_messages.size() - kRepeatLookBack : 0;
  for (std::size_t i = m_messages.size(); i-- > first;) {
    const TMessage& m = m_messages[i];
    if (m.Outgoing || m.Peer != heard.Peer || m.Text != heard.Text || m.Number != heard.Number) continue;
    // A numbered copy is a repeat however late it comes. An unnumbered one is a repeat only within
    // kRepeatSeconds: heard at 100, it repeats one heard at 80 but not one at 60, and the loop
    // goes on to older matches.
    if (!heard.Number.empty() || heard.Time - m.Time <= kRepeatSeconds) return true;
  }
  return false;
}

std::vector<TSendLine> TMessageBook::Hear(const aprs::TAprsPacket& packet, std::int64_t now) {
  std::vector<TSendLine> answers;
  if (packet.DataType != aprs::TAprsDataType::dtMessage || m_myCall.empty()) return answers;
  const aprs::TAprsMessageData& data = packet.Message;
  const std::string peer = text::Upper(text::Trim(packet.Source.Callsign));
  if (peer.empty() || peer == m_myCall) return answers;

  // Bulletins are kept whatever their addressee. A new one from the same station and addressee
  // replaces the old one and moves to the end, so the list stays ordered by last heard.
  if (data.MsgType == aprs::mtBulletin || data.MsgType == aprs::mtAnnouncement) {
    TBulletin bulletin{now, peer, text::Upper(data.Addressee), data.Text, data.MsgType == aprs::mtAnnouncement};
    const auto same = std::find_if(m_bulletins.begin(), m_bulletins.end(), [&](const TBulletin& b) {
      return b.From == bulletin.From && b.Addressee == bulletin.Addressee;
    });
    if (same != m_bulletins.end()) m_bulletins.erase(same);
    m_bulletins.push_back(std::move(bulletin));
    KeepAtMost(m_bulletins, kMaxBulletins);
    return answers;
  }
  if (text::Upper(text::Trim(data.Addressee)) != m_myCall) return answers;

  const TMessageNumber number = SplitMessageNumber(data.SeqNo);
  if (data.MsgType == aprs::mtAck || data.MsgType == aprs::mtRej) {
    Settle(peer, number.Number, data.MsgType == aprs::mtAck ? TMessageState::Acknowledged : TMessageState::Rejected);
    return answers;
  }
  // A reply-ack inside an ordinary message acknowledges one of ours; when there is none, the empty
  // number makes Settle do nothing.
  Settle(peer, number.ReplyAck, TMessageState::Acknowledged);

  TMessage heard;
  heard.Time = now;
  heard.Peer = peer;
  heard.Number = std::string(number.Number);
  heard.Text = data.Text;
  heard.Unread = true;
  if (!IsRepeat(heard)) Add(std::move(heard));
  // The ack goes even for a repeat; an unnumbered message is kept but gets no answer.
  if (!number.Number.empty()) answers.push_back({peer, AckInfo(peer, number.Number), true});
  return answers;
}

const TMessage& TMessageBook::Write(std::string_view peer, std::string_view text, std::int64_t now) {
  TMessage message;
  message.Time = now;
  message.Peer = text::Upper(text::Trim(peer));
  message.Outgoing = true;
  message.Number = std::to_string(m_nextNumber);
  // Numbers run from 1 to kMaxMessageNumber and wrap: at kMaxMessageNumber the next is
  // kMaxMessageNumber % kMaxMessageNumber + 1 = 1.
  m_nextNumber = m_nextNumber % kMaxMessageNumber + 1;
  message.Text = SendableText(text);
  message.State = TMessageState::Sending;
  // NextSend = now with Sends at 0 makes the first Due call send it.
  message.NextSend = now;
  return Add(std::move(message));
}

std::vector<TSendLine> TMessageBook::Due(std::int64_t now) {
  std::vector<TSendLine> sends;
  for (TMessage& m : m_messages) {
    if (!IsUnderWay(m) || m.NextSend > now) continue;
    // Five waits mean five sends. A message written at 0 goes at 0, 30, 90, 210 and 450; at 930,
    // with Sends at 5, it becomes no answer without a sixth send.
    if (m.Sends == static_cast<int>(kRetryWaits.size())) {
      m.State = TMessageState::NoAnswer;
    } else {
      sends.push_back({m.Peer, MessageInfo(m.Peer, m.Text, m.Number), false});
      m.NextSend = now + kRetryWaits[static_cast<std::size_t>(m.Sends)];
      ++m.Sends;
      m.State = m.Sends == 1 ? TMessageState::Sending : TMessageState::Retrying;
    }
    Changed(m);
  }
  return sends;
}

std::optional<std::int64_t> TMessageBook::NextDue() const {
  std::optional<std::int64_t> next;
  for (const TMessage& m : m_messages)
    if (IsUnderWay(m) && (!next || m.NextSend < *next)) next = m.NextSend;
  return next;
}

std::vector<std::string> TMessageBook::Peers() const {
  std::vector<std::string> peers;
  // Walks from the end, so each peer appears once, placed by its newest message in either
  // direction.
  for (std::size_t i = m_messages.size(); i-- > 0;)
    if (std::find(peers.begin(), peers.end(), m_messages[i].Peer) == peers.end()) peers.push_back(m_messages[i].Peer);
  return peers;
}

int TMessageBook::UnreadCount() const {
  return static_cast<int>(
      std::count_if(m_messages.begin(), m_messages.end(), [](const TMessage& m) { return m.Unread; }));
}

void TMessageBook::MarkRead(std::string_view peer) {
  const std::string upper = text::Upper(peer);
  for (TMessage& m : m_messages) {
    if (!m.Unread || m.Peer != upper) continue;
    m.Unread = false;
    Changed(m);
  }
}

void TMessageBook::Restore(std::vector<TMessage> messages) {
  // Ids rise by one a message: one this high comes from a damaged store, and
  // the ids after it would run out.
  std::erase_if(messages, [](const TMessage& m) { return m.Id >= kMaxKeptId; });
  for (TMessage& m : messages) {
    // Kept messages are read like anything heard: a send count off the
    // schedule would look up a wait past its end.
    m.Sends = std::clamp(m.Sends, 0, static_cast<int>(kRetryWaits.size()));
    // Ids and numbers carry on after the highest restored, and never drop below what this book has
    // already given.
    m_nextId = std::max(m_nextId, m.Id + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(m.Number.data(), m.Number.data() + m.Number.size(), number);
    // Only an all-digit outgoing number from 1 to kMaxMessageNumber - 1 counts, so number + 1
    // stays in Write's range; "A1" or "0" leaves the counter alone.
    if (m.Outgoing && error == std::errc{} && end == m.Number.data() + m.Number.size() && number > 0 &&
        number < kMaxMessageNumber)
      m_nextNumber = std::max(m_nextNumber, number + 1);
  }
  // Restored messages go before any already present. For equal ids, stable_sort keeps the restored
  // copy first, and that is the copy unique keeps.
  m_messages.insert(m_messages.begin(), std::make_move_iterator(messages.begin()),
                    std::make_move_iterator(messages.end()));
  std::stable_sort(m_messages.begin(), m_messages.end(),
                   [](const TMessage& a, const TMessage& b) { return a.Id < b.Id; });
  // An id names one message: of copies kept twice, the first read stays.
  m_messages.erase(std::unique(m_messages.begin(), m_messages.end(),
                               [](const TMessage& a, const TMessage& b) { return a.Id == b.Id; }),
                   m_messages.end());
  // Here the oldest go by id whatever their state, unlike in Add.
  KeepAtMost(m_messages, kMaxMessages);
}

std::vector<TMessage> TMessageBook::TakeChanged() {
  std::vector<TMessage> changed;
  for (const std::int64_t id : m_changed) {
    // The binary search relies on m_messages being sorted by Id; an id whose message has since
    // been dropped is skipped.
    const auto it = std::lower_bound(m_messages.begin(), m_messages.end(), id,
                                     [](const TMessage& m, std::int64_t wanted) { return m.Id < wanted; });
    if (it != m_messages.end() && it->Id == id) changed.push_back(*it);
  }
  m_changed.clear();
  return changed;
}

}  // namespace tarvik::messaging
