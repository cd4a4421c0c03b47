// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/Ax25Frame.h"

#include <array>

namespace standin {

namespace {

// The SSID byte's reserved bits, set as the protocol asks.
constexpr unsigned char kSsidReserved = 0x60;
// The base for the one or two SSID digits in EncodeAddress.
constexpr int kDecimal = 10;

// Lowercase letters are not accepted, so "n0call" fails both ways.
bool IsCallsignChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One shifted address field to "CALL-SSID"; nothing when it cannot be a callsign.
std::optional<std::string> DecodeAddress(std::string_view field) {
  // The caller guarantees kAddressLength bytes. Each character byte holds the character shifted
  // left by one. Trailing blanks are padding, but a blank followed by a letter rejects the field,
  // and so does an all-blank field.
  std::string call;
  bool padding = false;
  for (std::size_t i = 0; i < ax25::kCallLength; ++i) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (b & 0x01) return std::nullopt;  // the low bit is only set in the SSID byte
    const char c = static_cast<char>(b >> 1);
    if (c == ' ') {
      padding = true;
      continue;
    }
    if (padding || !IsCallsignChar(c)) return std::nullopt;  // no blanks inside a callsign
    call += c;
  }
  if (call.empty()) return std::nullopt;
  // The SSID sits in bits 1 to 4 of the seventh byte: 0x6E gives (0x6E >> 1) & 0x0F = 7, so "-7"
  // is added; SSID 0 adds nothing.
  const int ssid = (static_cast<unsigned char>(field[ax25::kCallLength]) >> 1) & 0x0F;
  if (ssid != 0) {
    call += '-';
    call += std::to_string(ssid);
  }
  return call;
}

// "CALL-SSID" to a shifted address field, appended to `frame`.
TAx25EncodeError EncodeAddress(std::string_view text, bool repeated, bool last, std::string& frame) {
  // The text is split at the first dash. "WIDE2-1" gives call WIDE2 and SSID 1, while "N0CALL-",
  // "N0CALL-16" and "N0CALL-007" are BadSsid. On an error, bytes may already have been appended;
  // Encode clears the frame.
  std::string_view call = text;
  int ssid = 0;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    call = text.substr(0, dash);
    const std::string_view digits = text.substr(dash + 1);
    if (digits.empty() || digits.size() > 2) return TAx25EncodeError::BadSsid;
    for (const char c : digits) {
      if (c < '0' || c > '9') return TAx25EncodeError::BadSsid;
      ssid = ssid * kDecimal + (c - '0');
    }
    if (ssid > ax25::kMaxSsid) return TAx25EncodeError::BadSsid;
  }
  if (call.empty() || call.size() > ax25::kCallLength) return TAx25EncodeError::BadCallsign;
  // Short calls are padded with blanks to six, each byte shifted left by one, as DecodeAddress
  // expects.
  for (std::size_t i = 0; i < ax25::kCallLength; ++i) {
    const char c = i < call.size() ? call[i] : ' ';
    if (c != ' ' && !IsCallsignChar(c)) return TAx25EncodeError::BadCallsign;
    frame += static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  // The SSID goes into bits 1 to 4 above the reserved bits: the last digipeater "WIDE2-1", if
  // repeated, gives 0x60 | 0x02 | 0x80 | 0x01 = 0xE3.
  auto s = static_cast<unsigned char>(kSsidReserved | (ssid << 1));
  if (repeated) s |= ax25::HasBeenRepeated;
  if (last) s |= ax25::EndOfAddress;
  frame += static_cast<char>(s);
  return TAx25EncodeError::None;
}

// `transmit`: what a TNC must be given, an information field of at most
// kMaxInfo bytes without a line break; else whatever Ax25ToTnc2 could have read.
TAx25Frame Encode(std::string_view line, bool transmit) {
  TAx25Frame out;
  // Every failure returns an empty Frame with the error, never a partial frame.
  const auto fail = [&out](TAx25EncodeError error) {
    out.Frame.clear();
    out.Error = error;
    return out;
  };
  // The first '>' must come before the first ':'; the information field after that colon may hold
  // any further ':' or '>'.
  const auto colon = line.find(':');
  const auto gt = line.find('>');
  if (colon == std::string_view::npos || gt == std::string_view::npos || gt > colon)
    return fail(TAx25EncodeError::NotTnc2);
  const std::string_view source = line.substr(0, gt);
  const std::string_view path = line.substr(gt + 1, colon - gt - 1);
  const std::string_view info = line.substr(colon + 1);
  if (transmit && info.size() > ax25::kMaxInfo) return fail(TAx25EncodeError::InfoTooLong);
  if (transmit && info.find_first_of("\r\n") != std::string_view::npos) return fail(TAx25EncodeError::LineBreak);
  const std::string_view dest = path.substr(0, path.find(','));
  std::array<std::string_view, ax25::kMaxDigipeaters> digis;
  std::size_t digiCount = 0;
  // A trailing comma ends the path without an empty entry, but an empty entry between commas
  // reaches EncodeAddress and fails as BadCallsign.
  if (const auto comma = path.find(','); comma != std::string_view::npos) {
    std::string_view rest = path.substr(comma + 1);
    while (!rest.empty()) {
      if (digiCount == digis.size()) return fail(TAx25EncodeError::TooManyDigipeaters);
      const auto next = rest.find(',');
      digis[digiCount++] = rest.substr(0, next);
      rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
  }
  // Every digipeater up to the one marked "*" has repeated the frame.
  std::size_t starAt = digiCount;
  // The last starred entry wins: in "A>B,D1,D2*,D3:x" D1 and D2 get the repeated bit and D3 does
  // not; with no star, none does.
  for (std::size_t i = 0; i < digiCount; ++i)
    if (!digis[i].empty() && digis[i].back() == '*') starAt = i;

  out.Frame.reserve((2 + digiCount) * ax25::kAddressLength + 2 + info.size());
  if (const auto e = EncodeAddress(dest, false, false, out.Frame); e != TAx25EncodeError::None) return fail(e);
  // The source carries the end-of-address bit only when no digipeater follows it.
  if (const auto e = EncodeAddress(source, false, digiCount == 0, out.Frame); e != TAx25EncodeError::None)
    return fail(e);
  for (std::size_t i = 0; i < digiCount; ++i) {
    std::string_view digi = digis[i];
    if (!digi.empty() && digi.back() == '*') digi.remove_suffix(1);
    const bool repeated = starAt != digiCount && i <= starAt;
    if (const auto e = EncodeAddress(digi, repeated, i + 1 == digiCount, out.Frame); e != TAx25EncodeError::None)
      return fail(e);
  }
  out.Frame += static_cast<char>(ax25::ControlUi);
  out.Frame += static_cast<char>(ax25::PidNoLayer3);
  out.Frame += info;
  return out;
}

}  // namespace

// Seven-byte fields are read until one has the end-of-address bit; the first is the destination
// and the second the source, which TNC2 writes the other way round.
TAx25Result Ax25ToTnc2(std::string_view frame) {
  TAx25Result result;
  std::array<std::string, ax25::kMaxAddresses> calls;
  std::array<bool, ax25::kMaxAddresses> repeated{};
  std::size_t count = 0;
  std::size_t pos = 0;
  bool ended = false;
  while (!ended) {
    if (count == ax25::kMaxAddresses) {
      result.Error = TAx25Error::NoEndOfAddress;
      return result;
    }
    // pos never passes frame.size(), so the subtraction cannot wrap.
    if (frame.size() - pos < ax25::kAddressLength) {
      result.Error = TAx25Error::ShortAddress;
      return result;
    }
    const std::string_view field = frame.substr(pos, ax25::kAddressLength);
    const auto call = DecodeAddress(field);
    if (!call) {
      result.Error = TAx25Error::BadCallsign;
      return result;
    }
    const auto ssidByte = static_cast<unsigned char>(field[ax25::kCallLength]);
    calls[count] = *call;
    repeated[count] = (ssidByte & ax25::HasBeenRepeated) != 0;
    ended = (ssidByte & ax25::EndOfAddress) != 0;
    ++count;
    pos += ax25::kAddressLength;
  }
  // A lone address with its end bit set has no source, so it counts as ShortAddress.
  if (count < 2) {
    result.Error = TAx25Error::ShortAddress;
    return result;
  }
  if (frame.size() - pos < 2 || static_cast<unsigned char>(frame[pos]) != ax25::ControlUi ||
      static_cast<unsigned char>(frame[pos + 1]) != ax25::PidNoLayer3) {
    result.Error = TAx25Error::NotUi;
    return result;
  }
  std::string_view info = frame.substr(pos + 2);
  // A monitor line ends at the first line break of the information field.
  if (const auto brk = info.find_first_of("\r\n"); brk != std::string_view::npos) info = info.substr(0, brk);

  // The "*" goes on the last digipeater that has repeated the frame.
  std::size_t lastRepeated = 0;
  // Only the last digipeater with its bit set gets the "*", even when an earlier one lacks the
  // bit.
  for (std::size_t i = 2; i < count; ++i)
    if (repeated[i]) lastRepeated = i;

  std::string line = calls[1] + ">" + calls[0];
  for (std::size_t i = 2; i < count; ++i) {
    line += ',';
    line += calls[i];
    if (i == lastRepeated) line += '*';
  }
  line += ':';
  line += info;
  result.Line = std::move(line);
  return result;
}

// Held to the TNC limits: at most kMaxInfo bytes and no CR or LF in the information field.
TAx25Frame EncodeUiFrame(std::string_view line) { return Encode(line, true); }

// The texts follow the ax25 limits; None gives an empty view, and so does the return after the
// switch for a value outside the enum.
std::string_view Ax25EncodeProblem(TAx25EncodeError error) {
  switch (error) {
    case TAx25EncodeError::None: return {};
    case TAx25EncodeError::NotTnc2: return "not a packet line (SOURCE>DESTINATION,PATH:information)";
    case TAx25EncodeError::BadCallsign: return "a call sign that is not one to six letters and digits";
    case TAx25EncodeError::BadSsid: return "an SSID that is not 0 to 15";
    case TAx25EncodeError::TooManyDigipeaters: return "more than eight digipeaters";
    case TAx25EncodeError::InfoTooLong: return "an information field over 256 bytes";
    case TAx25EncodeError::LineBreak: return "a line break in the information field";
  }
  return {};
}

// The address rules are the same as for EncodeUiFrame; only the information field's length and
// line breaks go unchecked.
std::optional<std::string> Tnc2ToAx25(std::string_view line) {
  TAx25Frame encoded = Encode(line, false);
  if (encoded.Error != TAx25EncodeError::None) return std::nullopt;
  return std::move(encoded.Frame);
}

}  // namespace standin
