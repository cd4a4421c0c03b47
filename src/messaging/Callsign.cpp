// SPDX-License-Identifier: GPL-3.0-or-later
#include "messaging/Callsign.h"

#include <algorithm>
#include <cstdint>

#include "text/Text.h"

namespace tarvik::messaging {

namespace {

constexpr std::size_t kMinBase = 3;
constexpr std::size_t kMaxBase = 6;
constexpr int kMaxSsid = 15;
constexpr std::size_t kMaxPasscodeDigits = 5;

// Letters of either case count; the base is upper-cased only for the placeholder test.
bool IsLetter(char c) { return text::IsUpper(text::ToUpper(c)); }

}  // namespace

std::string CallsignProblem(std::string_view call) {
  const std::size_t dash = call.find('-');
  // Everything before the first "-", or the whole of call when there is none.
  const std::string_view base = call.substr(0, dash);
  if (base.size() < kMinBase || base.size() > kMaxBase)
    return "a call sign has three to six letters and digits before its SSID";
  if (!std::all_of(base.begin(), base.end(), [](char c) { return text::IsDigit(c) || IsLetter(c); }))
    return "a call sign has only letters and digits before its SSID";
  if (std::none_of(base.begin(), base.end(), text::IsDigit) || std::none_of(base.begin(), base.end(), IsLetter))
    return "a call sign has both letters and digits";
  const std::string upper = text::Upper(base);
  // Compared upper-cased, so "n0call" is refused too.
  if (upper == "N0CALL" || upper == "NOCALL") return "N0CALL is a placeholder, not a call sign";
  if (dash != std::string_view::npos) {
    const std::string_view ssid = call.substr(dash + 1);
    // The SSID is one or two digits up to 15, and two digits may not start with 0: "-0" and "-15"
    // pass, while "-05", "-16" and a bare "-" fail. A second dash lands in ssid and fails the
    // digit test, so stoi never sees more than two digits.
    if (ssid.empty() || ssid.size() > 2 || !std::all_of(ssid.begin(), ssid.end(), text::IsDigit) ||
        std::stoi(std::string(ssid)) > kMaxSsid || (ssid.size() == 2 && ssid[0] == '0'))
      return "the SSID after the \"-\" is a number from 0 to 15";
  }
  return {};
}

std::string PasscodeProblem(std::string_view passcode) {
  if (passcode.empty() || passcode.size() > kMaxPasscodeDigits ||
      !std::all_of(passcode.begin(), passcode.end(), text::IsDigit))
    return "the passcode is a number of one to five digits";
  return {};
}

int AprsIsPasscode(std::string_view call) {
  constexpr std::uint16_t kSeed = 0x73E2;
  constexpr int kHighByte = 8;
  constexpr std::uint16_t kMask = 0x7FFF;
  // Upper-cased and cut at the first "-", so "tv1abc-9" and "TV1ABC" give the same passcode.
  const std::string base = text::Upper(call.substr(0, call.find('-')));
  std::uint16_t hash = kSeed;
  // Characters are taken in pairs: the first of each pair is XORed into the high byte and the
  // second into the low byte. An odd last character touches only the high byte.
  for (std::size_t i = 0; i < base.size(); i += 2) {
    hash ^= static_cast<std::uint16_t>(static_cast<unsigned char>(base[i]) << kHighByte);
    if (i + 1 < base.size()) hash ^= static_cast<unsigned char>(base[i + 1]);
  }
  // Only the low 15 bits are kept, so the result is 0 to 32767.
  return hash & kMask;
}

}  // namespace tarvik::messaging
