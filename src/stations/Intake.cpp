// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/Intake.h"

#include <algorithm>

#include "aprs/APRSParser.h"
#include "text/Text.h"

namespace tarvik {

namespace {

constexpr std::size_t kMinHostTextLength = 10;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> CleanHostText(std::string_view text) {
  std::string line;
  if (!CleanHostTextInto(text, line)) return std::nullopt;
  return line;
}

bool CleanHostTextInto(std::string_view text, std::string& line) {
  line.clear();
  if (text.size() < kMinHostTextLength) return false;
  std::string_view rest = text.substr(1);  // the host's port character
  if (text::IsDigit(rest[0]) && rest[2] == ':') {
    // The stamp goes up to its blank, and the blanks after it; no blank, no line.
    const std::size_t blank = rest.find(' ');
    rest = blank == std::string_view::npos ? std::string_view() : text::Trim(rest.substr(blank + 1));
  }
  line.assign(rest);
  std::erase_if(line, IsLineBreak);
  return true;
}

bool THostTextReader::Read(std::u16string_view text, aprs::TAprsPacket& packet, aprs::TDateTime received) {
  // CleanHostTextInto on the wide text, narrowed in the same pass: a character
  // above 255 becomes "?", which is neither a digit, a blank nor a line break.
  m_line.clear();
  m_hasLine = text.size() >= kMinHostTextLength;
  if (!m_hasLine) return false;
  std::u16string_view rest = text.substr(1);
  if (rest[0] >= u'0' && rest[0] <= u'9' && rest[2] == u':') {
    const std::size_t blank = rest.find(u' ');
    rest = blank == std::u16string_view::npos ? std::u16string_view() : rest.substr(blank + 1);
    while (!rest.empty() && rest.front() <= u' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() <= u' ') rest.remove_suffix(1);
  }
  m_line.resize(rest.size());
  std::transform(rest.begin(), rest.end(), m_line.begin(),
                 [](char16_t c) { return c <= 0xFF ? static_cast<char>(c) : '?'; });
  if (m_line.find_first_of("\r\n") != std::string::npos) std::erase_if(m_line, IsLineBreak);
  std::string_view line = m_line;
  // The frame tag is cut here, into a buffer kept for it, rather than by the
  // parser; a line still holding "<UI" after the cut goes to the parser as it
  // came, which cuts the tag only once.
  if (line.find("<UI") != std::string_view::npos) {
    aprs::StripUiTagInto(line, m_stripped);
    if (m_stripped.find("<UI") == std::string::npos) line = m_stripped;
  }
  aprs::TParseOptions options;
  options.Received = received;
  options.PathStrings = false;
  return aprs::ParsePacketInto(line, packet, options);
}

bool NeedsPathStrings(const aprs::TAprsPacket& packet) { return AcceptPacket(packet) || AcceptStatusText(packet); }

std::unique_ptr<aprs::TAprsPacket> PacketFromHostText(std::string_view text) {
  const std::optional<std::string> line = CleanHostText(text);
  if (!line) return nullptr;
  return aprs::ParsePacket(*line);
}

bool AcceptPacket(const aprs::TAprsPacket& packet) {
  const bool ownRangeData = !packet.Capabilities.PhgString.empty() || !packet.DFReport.DfsString.empty();
  return (!packet.ViaInternet || ownRangeData) && packet.Position.Valid &&
         (packet.Capabilities.HasCapabilities || packet.DFReport.HasReport) && !packet.ViaTcpXX;
}

bool AcceptStatusText(const aprs::TAprsPacket& packet) {
  return packet.DataType == aprs::TAprsDataType::dtStatus && !packet.ViaTcpXX;
}

int LogLinesToDelete(int lineCount) { return lineCount > kLogMaxLines ? lineCount - kLogLinesKept : 0; }

std::string ProblemIn(std::string_view handler, std::string_view message) {
  std::string line = "Problem in ";
  line += handler;
  line += ": ";
  line += message;
  return line;
}

std::string OneLogLine(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), IsLineBreak, ' ');
  return line;
}

}  // namespace tarvik
