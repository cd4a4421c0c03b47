// SPDX-License-Identifier: GPL-3.0-or-later
// KISS, as software and hardware TNCs speak it over TCP and serial lines.
//
// A KISS frame is FEND, a command byte (port in the high nibble, command in
// the low), the data with FEND/FESC escaped, and FEND. A data frame carries
// one AX.25 frame (Ax25Frame.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "standin/feeds/Ax25Frame.h"

namespace standin {

namespace kiss {
inline constexpr unsigned char FEND = 0xC0;
inline constexpr unsigned char FESC = 0xDB;
inline constexpr unsigned char TFEND = 0xDC;
inline constexpr unsigned char TFESC = 0xDD;
inline constexpr unsigned char CmdData = 0x00;
}  // namespace kiss

// Escapes one frame into KISS form for `port`.
std::string KissEncode(std::string_view data, int port = 0);

// A stream decoder for KISS: feed it bytes as they arrive; it calls OnLine
// for every APRS frame, with its TNC2 text and the KISS port.
class TKissDecoder {
 public:
  // Longest frame kept; a longer one is dropped (AX.25 frames are far shorter).
  static constexpr std::size_t kMaxFrame = 1024;

  std::function<void(const std::string& line, int port)> OnLine;

  void Feed(std::string_view bytes);
  void Reset();

  int Frames = 0;    // data frames passed on
  int Dropped = 0;   // data frames that were not APRS UI frames or were malformed
  int Ignored = 0;   // KISS frames that are not data frames
  int Oversize = 0;  // frames longer than kMaxFrame

 private:
  void EndFrame();

  std::string m_frame;
  bool m_escape = false;
  bool m_badEscape = false;
  bool m_overflow = false;
};

}  // namespace standin
