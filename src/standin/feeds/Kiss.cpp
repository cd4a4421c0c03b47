// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/Kiss.h"

namespace standin {

// The output starts and ends with FEND, and a FEND or FESC inside becomes a two-byte pair, e.g.
// data byte 0xC0 becomes DB DC. The port is masked to four bits, so port 16 is framed as port 0.
std::string KissEncode(std::string_view data, int port) {
  std::string out;
  out += static_cast<char>(kiss::FEND);
  const auto escaped = [&out](char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b == kiss::FEND) {
      out += static_cast<char>(kiss::FESC);
      out += static_cast<char>(kiss::TFEND);
    } else if (b == kiss::FESC) {
      out += static_cast<char>(kiss::FESC);
      out += static_cast<char>(kiss::TFESC);
    } else {
      out += c;
    }
  };
  // The command byte is escaped too: port 12's data command is 0xC0, a FEND.
  escaped(static_cast<char>(((port & 0x0F) << 4) | kiss::CmdData));
  for (const char c : data) escaped(c);
  out += static_cast<char>(kiss::FEND);
  return out;
}

// Drops any partial frame and its flags. EndFrame calls this after every FEND.
void TKissDecoder::Reset() {
  m_frame.clear();
  m_escape = false;
  m_badEscape = false;
  m_overflow = false;
}

// Every FEND closes the current frame, so back-to-back FENDs make empty frames, which EndFrame
// skips. After a FESC, a byte other than TFEND or TFESC is kept as it is but marks the frame bad.
// Bytes beyond kMaxFrame are discarded, and the whole frame is counted as Oversize.
void TKissDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == kiss::FEND) {
      EndFrame();
      continue;
    }
    char out = c;
    if (m_escape) {
      m_escape = false;
      if (b == kiss::TFEND) {
        out = static_cast<char>(kiss::FEND);
      } else if (b == kiss::TFESC) {
        out = static_cast<char>(kiss::FESC);
      } else {
        m_badEscape = true;
      }
    } else if (b == kiss::FESC) {
      m_escape = true;
      continue;
    }
    if (m_frame.size() >= kMaxFrame) {
      m_overflow = true;
      continue;
    }
    m_frame += out;
  }
}

void TKissDecoder::EndFrame() {
  // The checks run in order: overflow, then a non-data command, then a bad escape, then AX.25
  // decoding. The port is the high nibble, e.g. command 0x10 means port 1.
  if (m_overflow) {
    ++Oversize;
  } else if (!m_frame.empty()) {
    const auto command = static_cast<unsigned char>(m_frame[0]);
    const int port = command >> 4;
    if ((command & 0x0F) != kiss::CmdData) {
      ++Ignored;
    } else if (m_badEscape) {
      ++Dropped;
    } else {
      // substr(1) skips the command byte.
      const TAx25Result r = Ax25ToTnc2(std::string_view(m_frame).substr(1));
      if (r.Error != TAx25Error::None) {
        ++Dropped;
      } else {
        ++Frames;
        if (OnLine) OnLine(r.Line, port);
      }
    }
  }
  Reset();
}

}  // namespace standin
