// SPDX-License-Identifier: GPL-3.0-or-later
#include "messaging/MessageText.h"

#include <algorithm>

#include "text/Text.h"

namespace tarvik::messaging {

namespace {

constexpr std::size_t kAddresseeWidth = 9;
constexpr std::size_t kMaxNumberLength = 5;
constexpr unsigned char kFirstPrintable = 0x20;

std::string Addressed(std::string_view addressee) {
  std::string info = ":";
  info += text::Upper(addressee.substr(0, kAddresseeWidth));
  // Upper-cased, cut to nine and padded with spaces: "tv1abc" gives ":TV1ABC   :", always eleven
  // characters.
  info.resize(1 + kAddresseeWidth, ' ');
  info += ':';
  return info;
}

// Letters and digits only, at most five: what a number may be on the air.
bool IsNumberText(std::string_view number) {
  if (number.empty() || number.size() > kMaxNumberLength) return false;
  for (const char c : number)
    if (!text::IsDigit(c) && !text::IsUpper(text::ToUpper(c))) return false;
  return true;
}

}  // namespace

std::string SendableText(std::string_view text) {
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; };
  std::string out;
  std::size_t i = 0;
  for (; i < text.size() && out.size() < kMaxMessageText; ++i) {
    const char c = text[i];
    // These three are dropped and do not count toward kMaxMessageText. Other bytes below 0x20
    // become spaces, and bytes from 0x80 up pass unchanged.
    if (c == '|' || c == '~' || c == '{') continue;
    out += static_cast<unsigned char>(c) < kFirstPrintable ? ' ' : c;
  }
  // A cut inside a UTF-8 character takes the character's first bytes out too.
  if (i < text.size() && continuation(text[i])) {
    while (!out.empty() && continuation(out.back())) out.pop_back();
    // Example: "é" is the bytes C3 A9. If out fills on C3, text[i] is A9, no continuation byte
    // trails out, and this line removes C3.
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80U) != 0) out.pop_back();
  }
  return out;
}

std::string MessageInfo(std::string_view addressee, std::string_view text, std::string_view number) {
  std::string info = Addressed(addressee) + SendableText(text);
  // An invalid number is left off, so the message goes as one that wants no acknowledgement.
  if (IsNumberText(number)) {
    info += '{';
    info += number;
  }
  return info;
}

std::string AckInfo(std::string_view addressee, std::string_view number) {
  // The number is only cut to five characters here; it is not checked.
  return Addressed(addressee) + "ack" + std::string(number.substr(0, kMaxNumberLength));
}

std::string RejInfo(std::string_view addressee, std::string_view number) {
  return Addressed(addressee) + "rej" + std::string(number.substr(0, kMaxNumberLength));
}

TMessageNumber SplitMessageNumber(std::string_view field) {
  field = text::Trim(field);
  TMessageNumber split;
  const std::size_t brace = field.find('}');
  // "12}AB" gives Number "12" and ReplyAck "AB", and "12" gives no ReplyAck. A part that is not
  // one to five letters and digits, such as the empty number of "}AB", becomes empty.
  split.Number = field.substr(0, brace);
  if (brace != std::string_view::npos) split.ReplyAck = field.substr(brace + 1);
  if (!IsNumberText(split.Number)) split.Number = {};
  if (!IsNumberText(split.ReplyAck)) split.ReplyAck = {};
  return split;
}

bool IsAddressee(std::string_view call) {
  constexpr std::size_t kMaxAddressee = 9;
  // Lower case is refused here, even though Addressed upper-cases what it sends.
  return !call.empty() && call.size() <= kMaxAddressee &&
         std::all_of(call.begin(), call.end(), [](char c) { return text::IsDigit(c) || text::IsUpper(c) || c == '-'; });
}

}  // namespace tarvik::messaging
