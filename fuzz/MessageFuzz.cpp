// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the own station's conversations under hostile traffic.
// Messages kept from an earlier run (hostile records of the history) are
// restored, then lines are heard through the parser, messages written, the
// clock moved on with the sends that fall due, changes kept and peers read.
// After every step it checks what must hold whatever was heard:
//   - every answer is an acknowledgement to the sender, numbered with 1 to 5
//     letters or digits;
//   - no message text of more than 67 bytes is sent;
//   - the book holds a bounded number of messages and bulletins;
//   - a message goes at most as often as the retry schedule allows, never
//     sooner than its wait, and never again once settled;
//   - what is kept of each message is what the book holds, and reads back as it.
//
// Input: a count byte (low 3 bits) of kept records, each
//   Id (8 bytes), Time (4), Peer (text), flags (1: outgoing, 2: unread),
//   Number (text), Text (text), State (a byte, 128 for 0), Sends (4), NextSend (8);
// then steps, each an op byte and its pieces (texts have a length byte):
//   0 line(text)                 a monitor line heard
//   1 kind peer text number      a message line made from pieces
//   2 who text                   the user writes
//   3 seconds(2)                 the clock moves on, the due sends go
//   4                            the changes are kept
//   5 who                        a conversation is read
//   6 count                      a flood of messages from many stations: count * 4,
//                                or more than the book holds for a count from 250
// `who` below 128 picks the peer of a message in the book, else a text follows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "aprs/APRSParser.h"
#include "fuzz/FuzzInput.h"
#include "history/HistoryMessages.h"
#include "messaging/MessageBook.h"
#include "messaging/MessageText.h"
#include "standin/messages/MessageKeeping.h"
#include "text/Text.h"

namespace {

using tarvik::THistoryMessage;
using namespace tarvik::messaging;

constexpr std::string_view kOwn = "TV9OWN";
constexpr std::int64_t kStart = 1'800'000'000;
constexpr std::size_t kAddresseeWidth = 9;
constexpr std::size_t kMaxNumberLength = 5;
constexpr int kStateBias = 128;  // stored states from -128 to 127
constexpr int kFloodStep = 4;
constexpr int kFullFlood = 250;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

std::int64_t Int64(fuzz::TFuzzInput& in) {
  const auto low = static_cast<std::uint32_t>(in.Int32());
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(in.Int32())) << 32) | low);
}

auto Fields(const TMessage& m) {
  return std::tie(m.Id, m.Time, m.Peer, m.Outgoing, m.Number, m.Text, m.State, m.Sends, m.NextSend, m.Unread);
}

std::string Padded(std::string_view call) {
  std::string out(call.substr(0, kAddresseeWidth));
  out.resize(kAddresseeWidth, ' ');
  return out;
}

bool IsNumber(std::string_view number) {
  return !number.empty() && number.size() <= kMaxNumberLength && std::all_of(number.begin(), number.end(), [](char c) {
    return text::IsDigit(c) || text::IsUpper(c) || text::IsLower(c);
  });
}

class TRun {
 public:
  void Restore(fuzz::TFuzzInput& in) {
    std::vector<TMessage> kept;
    for (int count = in.Byte() & 7; count > 0; --count) {
      THistoryMessage record;
      record.Own = kOwn;
      record.Id = Int64(in);
      record.Time = in.Int32();
      record.Peer = in.Text();
      const std::uint8_t flags = in.Byte();
      record.Outgoing = (flags & 1) != 0;
      record.Unread = (flags & 2) != 0;
      record.Number = in.Text();
      record.Text = in.Text();
      record.State = in.Byte() - kStateBias;
      record.Sends = in.Int32();
      record.NextSend = Int64(in);
      kept.push_back(standin::FromHistory(record));
    }
    m_book.Restore(std::move(kept));
    for (const TMessage& m : m_book.Messages()) m_kept[m.Id] = standin::ToHistory(m, kOwn);
    CheckBook();
  }

  void Step(fuzz::TFuzzInput& in) {
    switch (in.Byte() % 7) {
      case 0: Hear(in.Text()); break;
      case 1: HearMade(in); break;
      case 2: {
        const std::string peer = Who(in);
        m_book.Write(peer, in.Text(), m_now);
        break;
      }
      case 3:
        m_now += in.Word();
        SendDue();
        break;
      case 4: Keep(); break;
      case 5: {
        const std::string peer = Who(in);
        m_book.MarkRead(peer);
        const std::string upper = text::Upper(peer);
        for (const TMessage& m : m_book.Messages()) Check(!m.Unread || m.Peer != upper);
        break;
      }
      default: {
        // Past the book's limit only for the top few counts, and within a
        // budget an input: a full book moves every message along for each one heard.
        const int count = in.Byte();
        const int wanted = count >= kFullFlood ? static_cast<int>(kMaxMessages) + count : count * kFloodStep;
        const int flooded = std::min(wanted, m_floodBudget);
        m_floodBudget -= flooded;
        Flood(flooded);
        break;
      }
    }
    CheckBook();
  }

 private:
  std::string Who(fuzz::TFuzzInput& in) {
    const std::uint8_t who = in.Byte();
    const auto& messages = m_book.Messages();
    if (who < 128 && !messages.empty()) return messages[who % messages.size()].Peer;
    return std::string(in.Text());
  }

  void Hear(std::string_view line) {
    const auto packet = aprs::ParsePacket(line, {0.0, true});
    if (!packet) return;
    const std::string sender = text::Upper(text::Trim(packet->Source.Callsign));
    const std::vector<TSendLine> answers = m_book.Hear(*packet, m_now);
    Check(answers.size() <= 1);
    for (const TSendLine& answer : answers) {
      const std::string_view info = answer.Info;
      Check(answer.Answer && answer.Peer == sender && sender.size() <= kAddresseeWidth);
      Check(info.size() > 14 && info[0] == ':' && info.substr(1, kAddresseeWidth) == Padded(sender) &&
            info[10] == ':' && info.substr(11, 3) == "ack" && IsNumber(info.substr(14)));
    }
  }

  void HearMade(fuzz::TFuzzInput& in) {
    const std::uint8_t kind = in.Byte();
    const std::string_view peer = in.Text();
    const std::string_view words = in.Text();
    const std::string_view number = in.Text();
    std::string body;
    switch (kind % 5) {
      case 0: body = std::string(words) + "{" + std::string(number); break;
      case 1: body = "ack" + std::string(number); break;
      case 2: body = "rej" + std::string(number); break;
      case 3: body = std::string(words); break;
      default: body = std::string(words) + "{" + std::string(number) + "}" + std::string(words.substr(0, 5)); break;
    }
    const std::string addressee = (kind & 8) != 0 ? "BLN" + std::string(number) : std::string(kOwn);
    Hear(std::string(peer) + ">APRS,WIDE2-1::" + Padded(addressee) + ":" + body);
  }

  // One heard message made many, without parsing each: enough of them to
  // fill the book within one input.
  void Flood(int count) {
    auto packet = aprs::ParsePacket("TV0>APRS::" + Padded(kOwn) + ":flood{1", {0.0, true});
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      packet->Source.Callsign = "TV" + std::to_string(i % 3000);
      packet->Message.SeqNo = n;
      packet->Message.Text = "flood " + n;
      Check(m_book.Hear(*packet, m_now).size() == 1);
    }
  }

  void SendDue() {
    std::map<std::int64_t, std::tuple<int, bool>> before;  // sends and whether under way, by id
    for (const TMessage& m : m_book.Messages())
      before[m.Id] = {m.Sends, m.Outgoing && (m.State == TMessageState::Sending || m.State == TMessageState::Retrying)};
    const std::vector<TSendLine> sends = m_book.Due(m_now);
    std::size_t went = 0;
    for (const TMessage& m : m_book.Messages()) {
      const auto [sendsBefore, underWay] = before.at(m.Id);
      if (m.Sends == sendsBefore) continue;
      ++went;
      Check(underWay && m.Sends == sendsBefore + 1 && m.Sends <= static_cast<int>(kRetryWaits.size()));
      // The wait after the send before this one, where this run saw it go.
      if (const auto last = m_lastSend.find(m.Id); last != m_lastSend.end() && sendsBefore > 0)
        Check(m_now - last->second >= kRetryWaits[static_cast<std::size_t>(sendsBefore - 1)]);
      m_lastSend[m.Id] = m_now;
    }
    Check(went == sends.size());
    for (const TSendLine& send : sends) {
      const std::string_view info = send.Info;
      Check(!send.Answer && info.size() > 11 && info[0] == ':' && info[10] == ':');
      Check(info.substr(11, info.find('{', 11) - 11).size() <= kMaxMessageText);
    }
  }

  void Keep() {
    std::vector<std::int64_t> ids;
    for (const TMessage& m : m_book.TakeChanged()) {
      Check(std::find(ids.begin(), ids.end(), m.Id) == ids.end());
      ids.push_back(m.Id);
      const THistoryMessage kept = standin::ToHistory(m, kOwn);
      const TMessage back = standin::FromHistory(kept);
      Check(Fields(back) == Fields(m));
      m_kept[m.Id] = kept;
    }
    // Every change was reported: what is kept of each message is what the book holds.
    for (const TMessage& m : m_book.Messages()) {
      const auto kept = m_kept.find(m.Id);
      Check(kept != m_kept.end() && kept->second == standin::ToHistory(m, kOwn));
    }
  }

  void CheckBook() const {
    const auto& messages = m_book.Messages();
    Check(messages.size() <= kMaxMessages && m_book.Bulletins().size() <= kMaxBulletins);
    Check(std::is_sorted(messages.begin(), messages.end(),
                         [](const TMessage& a, const TMessage& b) { return a.Id < b.Id; }));
    for (const TMessage& m : messages) Check(m.Sends >= 0 && m.Sends <= static_cast<int>(kRetryWaits.size()));
  }

  TMessageBook m_book{kOwn};
  std::int64_t m_now = kStart;
  std::map<std::int64_t, THistoryMessage> m_kept;
  std::map<std::int64_t, std::int64_t> m_lastSend;           // when each message last went
  int m_floodBudget = static_cast<int>(kMaxMessages) + 500;  // messages a flood may still bring
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TFuzzInput in(data, size);
  TRun run;
  run.Restore(in);
  while (!in.Empty()) run.Step(in);
  return 0;
}
