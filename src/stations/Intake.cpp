// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/Intake.h"

#include <algorithm>

#include "aprs/APRSParser.h"
#include "text/Text.h"

namespace tarvik {

namespace {

constexpr std::size_t kMinHostTextLength = 10;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Narrows `text` into `out` (as long as it), a character above 255 becoming
// "?", and says whether it met a line break. Written so that the compiler
// can vectorise it: the host's lines arrive by the thousand.
bool NarrowFindingBreaks(std::u16string_view text, char* out) {
  unsigned breaks = 0;
  const std::size_t size = text.size();
  const char16_t* in = text.data();
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t c = in[i];
    breaks |= static_cast<unsigned>(c == u'\r') | static_cast<unsigned>(c == u'\n');
    out[i] = c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return breaks != 0;
}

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
  if (NarrowFindingBreaks(rest, m_line.data())) std::erase_if(m_line, IsLineBreak);
  std::string_view line = m_line;
  aprs::TParseOptions options;
  options.Received = received;
  options.PathStrings = false;
  // The frame tag is cut here, into a buffer kept for it, rather than by the parser.
  if (line.find("<UI") != std::string_view::npos) {
    aprs::StripUiTagInto(line, m_stripped);
    line = m_stripped;
    options.UiTagCut = true;
  }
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
