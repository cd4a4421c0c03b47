// SPDX-License-Identifier: GPL-3.0-or-later
// Packet intake: what turns the host's monitor text into a packet for the
// cache, and the rules of the packet log. Free functions, no widgets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "aprs/APRSData.h"

namespace tarvik {

// The host's text cleaned into one monitor line for the parser, or nothing
// when the text is too short to hold a packet:
//  - fewer than 10 characters: nothing;
//  - the first character (the host's port) is dropped;
//  - a leading "HH:MM:SS " style stamp (digit, then ":" as third character)
//    is cut off up to the first blank; without a blank the line is empty;
//  - every carriage return and line feed is removed.
std::optional<std::string> CleanHostText(std::string_view text);

// The same into `line`, whose memory is reused; false (and `line` empty)
// when the text is too short. `text` must not lie inside `line`.
bool CleanHostTextInto(std::string_view text, std::string& line);

// The host text cleaned and parsed; nothing when it gives no packet.
std::unique_ptr<aprs::TAprsPacket> PacketFromHostText(std::string_view text);

// Reads the host's wide monitor text line after line into a packet that is
// reused, as PacketFromHostText would parse it, through buffers it keeps:
// once they have grown, a line costs no allocation. The packet's path
// strings are left empty (TParseOptions::PathStrings); AddPathStrings fills
// them in for the readers that need them.
class THostTextReader {
 public:
  // False when the text gives no packet; `packet` is then in no defined state.
  bool Read(std::u16string_view text, aprs::TAprsPacket& packet, aprs::TDateTime received);
  // Whether the last text was long enough to give a line, and that line,
  // cleaned, as the history keeps it.
  bool HasLine() const { return m_hasLine; }
  std::string_view Line() const { return m_line; }

 private:
  bool m_hasLine = false;
  std::string m_line;
  std::string m_stripped;
};

// Whether a packet read without its path strings needs them: the reach learns
// who heard its source from its digipeaters when the store may take it.
bool NeedsPathStrings(const aprs::TAprsPacket& packet);

// Whether a packet may enter the station cache: a position, range data (a
// default PHG counts), not via the Internet unless it carries its own PHG or
// DFS, and never via TCPXX.
bool AcceptPacket(const aprs::TAprsPacket& packet);

// Whether a status report may bring its text to its station's entry, which
// it never replaces (TPacketCache): any status, unless via TCPXX.
bool AcceptStatusText(const aprs::TAprsPacket& packet);

// The packet log keeps at most this many lines; above it, it is cut back to
// kLogLinesKept, the newest ones.
inline constexpr int kLogMaxLines = 1000;
inline constexpr int kLogLinesKept = 500;

// How many of the oldest lines to delete from a log of `lineCount` lines.
int LogLinesToDelete(int lineCount);

// One log entry is one line: line breaks inside the text become blanks.
std::string OneLogLine(std::string_view text);

// The log line of a handler's failure: "Problem in <handler>: <message>".
std::string ProblemIn(std::string_view handler, std::string_view message);

}  // namespace tarvik
