// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/AprsIs.h"

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace standin {

std::string AprsIsLoginLine(const TAprsIsLogin& login) {
  // Login N0CALL, passcode -1 and filter "r/49/-72/50" give "user N0CALL pass -1 vers Tarvik
  // VERSION filter r/49/-72/50" ending in CR LF; an empty filter drops the " filter" part.
  std::string line = "user " + login.Login + " pass " + login.Passcode + " vers Tarvik " + login.Version;
  if (!login.Filter.empty()) line += " filter " + login.Filter;
  line += "\r\n";
  return line;
}

TLoginAnswer ParseLoginAnswer(std::string_view line) { return ParseLogResp(line).Answer; }

// "# logresp N0CALL verified, server T2XYZ" gives Verified, Call "N0CALL" and Server "T2XYZ". Any
// other line, or a word other than verified or unverified, returns the default answer with no
// call.
TLogResp ParseLogResp(std::string_view line) {
  constexpr std::string_view kLogResp = "# logresp ";
  constexpr std::string_view kServer = "server ";
  TLogResp answer;
  if (!line.starts_with(kLogResp)) return answer;
  line.remove_prefix(kLogResp.size());
  const std::size_t call = line.find(' ');  // the login the server took
  if (call == std::string_view::npos) return answer;
  const std::string_view login = line.substr(0, call);
  line.remove_prefix(call + 1);
  const std::string_view word = line.substr(0, line.find_first_of(", "));
  if (word == "verified") {
    answer.Answer = TLoginAnswer::Verified;
  } else if (word == "unverified") {
    answer.Answer = TLoginAnswer::Unverified;
  } else {
    return answer;
  }
  answer.Call = std::string(login);
  if (const std::size_t server = line.find(kServer); server != std::string_view::npos) {
    const std::string_view name = line.substr(server + kServer.size());
    answer.Server = std::string(name.substr(0, name.find(' ')));
  }
  return answer;
}

bool LoginMaySend(const TLogResp& answer, const TAprsIsLogin& login) {
  // All four must hold: verified, the server's call equal to the login ignoring case, and a
  // passcode that is neither empty nor "-1".
  return answer.Answer == TLoginAnswer::Verified && text::Upper(answer.Call) == text::Upper(login.Login) &&
         !login.Passcode.empty() && login.Passcode != "-1";
}

// Returns an empty view for a line that may go out, else the reason it may not.
std::string_view AprsIsSendProblem(std::string_view line, std::string_view login) {
  if (line.empty() || line.front() == '#') return "not a packet line";
  if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    return "a line break or NUL inside the line";
  if (line.size() > kMaxSentLine) return "longer than an APRS-IS line may be";
  const std::size_t gt = line.find('>');
  const std::size_t colon = line.find(':');
  // gt == 0 refuses a line with no source call before the '>'.
  if (gt == std::string_view::npos || colon == std::string_view::npos || gt > colon || gt == 0)
    return "not a packet line";
  // The passcode is the call's without its SSID: N0CALL-9 sends under N0CALL's.
  const auto base = [](std::string_view call) { return text::Upper(call.substr(0, call.find('-'))); };
  // "n0call-9>APRS:..." sent with the login "N0CALL" compares "N0CALL" with "N0CALL" and is
  // accepted.
  if (base(line.substr(0, gt)) != base(login)) return "not the login's own call";
  return {};
}

std::string RangeFilter(double latitude, double longitude, double km) {
  constexpr double kSteps = 100.0;
  // Rounds to hundredths. Adding 0.0 turns -0.0 into +0.0, so a value such as -0.001 is never
  // printed with a minus sign.
  const auto degrees = [](double value) { return text::FormatReal(std::round(value * kSteps) / kSteps + 0.0); };
  return "r/" + degrees(latitude) + "/" + degrees(longitude) + "/" + text::FormatGeneral(km);
}

void TLineSplitter::Reset() {
  m_line.clear();
  m_discarding = false;
}

// Keeps a partial line across calls until its LF. Once a line grows past kMaxLine + 1 bytes, the
// rest of it up to the next LF is dropped and counted once in Overlong. A kept line loses one
// trailing CR before the length check and before OnLine.
void TLineSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    const std::string_view part = bytes.substr(0, lf);
    if (!m_discarding) {
      if (m_line.size() + part.size() > kMaxLine + 1) {  // + 1: a CR before the LF
        m_discarding = true;
        m_line.clear();
      } else {
        m_line.append(part);
      }
    }
    if (lf == std::string_view::npos) return;
    bytes.remove_prefix(lf + 1);
    if (m_discarding) {
      ++Overlong;
    } else {
      std::string_view line(m_line);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > kMaxLine) {
        ++Overlong;
      } else if (OnLine) {
        OnLine(line);
      }
    }
    // Clears the buffer and stops discarding, so the line after each LF starts fresh.
    Reset();
  }
}

}  // namespace standin
