// SPDX-License-Identifier: GPL-3.0-or-later
// AX.25 UI frames and TNC2 text, both ways. An APRS frame is a UI frame
// (control 0x03) with PID 0xF0: a destination, a source, up to eight
// digipeaters (seven bytes each: six shifted characters and the SSID byte with
// the has-been-repeated bit), control, PID and the information field:
//
//   N0CALL>APRS,DIGI1*,WIDE2-1:!4903.50N/07201.75W-Test
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

namespace ax25 {
inline constexpr std::size_t kAddressLength = 7;
inline constexpr std::size_t kCallLength = 6;
inline constexpr int kMaxSsid = 15;
inline constexpr std::size_t kMaxDigipeaters = 8;
inline constexpr std::size_t kMaxAddresses = 2 + kMaxDigipeaters;
// The longest information field a TNC is bound to take (the protocol's N1).
inline constexpr std::size_t kMaxInfo = 256;
inline constexpr unsigned char ControlUi = 0x03;
inline constexpr unsigned char PidNoLayer3 = 0xF0;
inline constexpr unsigned char EndOfAddress = 0x01;
inline constexpr unsigned char HasBeenRepeated = 0x80;
}  // namespace ax25

// Why an AX.25 frame was not turned into a line.
enum class TAx25Error {
  None,
  NotUi,           // control is not UI or PID is not "no layer 3"
  ShortAddress,    // fewer than two addresses, or an address cut short
  NoEndOfAddress,  // no end-of-address bit within ten addresses
  BadCallsign,     // a callsign character that cannot be in a callsign
};

struct TAx25Result {
  std::string Line;  // TNC2 text, empty when Error is set
  TAx25Error Error = TAx25Error::None;
};

// Decodes one AX.25 frame (without flags and FCS) into TNC2 text.
TAx25Result Ax25ToTnc2(std::string_view frame);

// Why a line cannot go out as a UI frame.
enum class TAx25EncodeError {
  None,
  NotTnc2,             // not SRC>DEST[,DIGI...]:info
  BadCallsign,         // empty, over six characters, or not letters and digits
  BadSsid,             // not 0 to 15
  TooManyDigipeaters,  // more than eight
  InfoTooLong,         // over kMaxInfo bytes
  LineBreak,           // a CR or LF in the information field
};

struct TAx25Frame {
  std::string Frame;  // empty when Error is set
  TAx25EncodeError Error = TAx25EncodeError::None;
};

// The UI frame that transmits `line`: every digipeater up to the one marked
// "*" has its has-been-repeated bit set.
TAx25Frame EncodeUiFrame(std::string_view line);
std::string_view Ax25EncodeProblem(TAx25EncodeError error);

// As EncodeUiFrame but with any information field, so that every frame
// Ax25ToTnc2 reads encodes back: for tests and tools.
std::optional<std::string> Tnc2ToAx25(std::string_view line);

}  // namespace standin
