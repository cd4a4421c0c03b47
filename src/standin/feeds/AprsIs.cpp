// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/AprsIs.h"

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace standin {

std::string AprsIsLoginLine(const TAprsIsLogin& login) {
  std::string line = "user " + login.Login + " pass " + login.Passcode + " vers Tarvik " + login.Version;
  if (!login.Filter.empty()) line += " filter " + login.Filter;
  line += "\r\n";
  return line;
}

TLoginAnswer ParseLoginAnswer(std::string_view line) {
  constexpr std::string_view kLogResp = "# logresp ";
  if (!line.starts_with(kLogResp)) return TLoginAnswer::None;
  line.remove_prefix(kLogResp.size());
  const std::size_t call = line.find(' ');  // the login the server took
  if (call == std::string_view::npos) return TLoginAnswer::None;
  line.remove_prefix(call + 1);
  const std::string_view word = line.substr(0, line.find_first_of(", "));
  if (word == "verified") return TLoginAnswer::Verified;
  if (word == "unverified") return TLoginAnswer::Unverified;
  return TLoginAnswer::None;
}

std::string RangeFilter(double latitude, double longitude, double km) {
  constexpr double kSteps = 100.0;
  const auto degrees = [](double value) { return text::FormatReal(std::round(value * kSteps) / kSteps + 0.0); };
  return "r/" + degrees(latitude) + "/" + degrees(longitude) + "/" + text::FormatGeneral(km);
}

void TLineSplitter::Reset() {
  m_line.clear();
  m_discarding = false;
}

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
    Reset();
  }
}

}  // namespace standin
