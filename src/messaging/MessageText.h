// SPDX-License-Identifier: GPL-3.0-or-later
// The information fields of APRS messages as this station sends them:
//
//   :TV1ABC   :Meet at the club{42        a message, number 42
//   :TV1ABC   :ack17                      its acknowledgement of the other's 17
//   :TV1ABC   :rej17                      its rejection
//
// and the number of a message heard, with the reply-ack form ("{17}42": its
// number 17, and it acknowledges our 42 as well).
#pragma once

#include <string>
#include <string_view>

namespace tarvik::messaging {

// The longest message text that fits; the rest is cut off.
inline constexpr std::size_t kMaxMessageText = 67;
// Message numbers run 1 to kMaxMessageNumber and start over.
inline constexpr int kMaxMessageNumber = 99999;

// `text` as it may be sent: without "|", "~" and "{" (which would end it or
// garble it on the way), control bytes as spaces, at most kMaxMessageText bytes.
std::string SendableText(std::string_view text);

std::string MessageInfo(std::string_view addressee, std::string_view text, std::string_view number);
std::string AckInfo(std::string_view addressee, std::string_view number);
std::string RejInfo(std::string_view addressee, std::string_view number);

// Whether `call` may stand as a message's addressee: one to nine upper-case
// letters, digits and "-" (a call sign with its SSID, or a tactical name).
bool IsAddressee(std::string_view call);

// A heard message's number field split at the reply-ack "}".
struct TMessageNumber {
  std::string_view Number;    // "" for a message that wants no acknowledgement
  std::string_view ReplyAck;  // the number of ours it acknowledges, or ""
};
TMessageNumber SplitMessageNumber(std::string_view field);

}  // namespace tarvik::messaging
