// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "stations/circles/DrawPass.h"
#include "text/Text.h"
#include "text/Units.h"

namespace tarvik {

namespace {

// CSE/SPD/BRG/NRQ: slashes at these 0-based places, fifteen characters in all.
constexpr std::size_t kSlash1 = 3;
constexpr std::size_t kSlash2 = 7;
constexpr std::size_t kSlash3 = 11;
constexpr std::size_t kBearingAt = 8;
constexpr std::size_t kNrqAt = 12;
constexpr std::size_t kBeamLength = 15;
constexpr std::size_t kDfsLength = 7;  // DFSshgd
constexpr int kMaxBearing = 360;
constexpr int kNoHits = 0;
constexpr int kUselessQuality = 0;
// A stamp this far ahead of reception is a clock's slip; beyond it, the future.
constexpr double kStampSlackDays = 2.0 / units::kMinutesPerDay;
constexpr std::size_t kMaxFrequencyDigits = 4;
constexpr std::string_view kMegahertz = "MHZ";
constexpr double kFrequencyScale = 1000.0;  // kHz steps

// The accuracy classes' bounds in degrees, Q = 1..9.
constexpr std::array<double, 10> kQualityBoundDeg = {360.0, 240.0, 120.0, 64.0, 32.0, 16.0, 8.0, 4.0, 2.0, 1.0};

bool IsCourseChar(char c) { return text::IsDigit(c) || c == '.' || c == ' '; }

// CSE/SPD followed by the two DF slashes: the shape of a beam report,
// whatever its bearing and NRQ hold.
bool LooksLikeBeam(std::string_view c) {
  if (c.size() < kBeamLength || c[kSlash1] != '/' || c[kSlash2] != '/' || c[kSlash3] != '/') return false;
  for (const std::size_t i : {0U, 1U, 2U, 4U, 5U, 6U})
    if (!IsCourseChar(c[i])) return false;
  return true;
}

std::size_t DigitRun(std::string_view text, std::size_t from) {
  std::size_t n = 0;
  while (from + n < text.size() && text::IsDigit(text[from + n])) ++n;
  return n;
}

// The frequency at the start of the comment, or after the extension, past one space or slash.
std::string FrequencyOf(std::string_view comment, std::size_t extension) {
  if (auto f = FrequencyAt(comment)) return *f;
  if (extension > comment.size()) return {};
  std::string_view rest = comment.substr(extension);
  if (!rest.empty() && (rest[0] == ' ' || rest[0] == '/')) rest.remove_prefix(1);
  return FrequencyAt(rest).value_or(std::string());
}

std::string ReadBeam(std::string_view c, TDfReport& r) {
  r.Kind = TDfKind::Bearing;
  const std::string_view brg = c.substr(kBearingAt, 3);
  const std::optional<int> bearing = DigitRun(brg, 0) == brg.size() ? text::ToInt(brg) : std::nullopt;
  if (!bearing) return "bearing is not a number";
  r.Bearing = *bearing;
  if (r.Bearing > kMaxBearing) return "bearing over 360 degrees";
  const std::string_view nrq = c.substr(kNrqAt, 3);
  if (DigitRun(nrq, 0) != nrq.size()) return "N, R or Q is not a digit";
  r.Hits = nrq[0] - '0';
  r.RangeDigit = nrq[1] - '0';
  r.Quality = nrq[2] - '0';
  r.RangeMiles = std::ldexp(1.0, r.RangeDigit);
  r.SigmaDeg = BearingSigmaDeg(r.Quality);
  if (r.Hits == kNoHits) return "no hits (N = 0): not usable";
  if (r.Quality == kUselessQuality) return "quality 0: bearing useless";
  return {};
}

}  // namespace

std::optional<std::string> FrequencyAt(std::string_view text) {
  const std::size_t whole = DigitRun(text, 0);
  if (whole == 0 || whole > kMaxFrequencyDigits || whole >= text.size() || text[whole] != '.') return std::nullopt;
  const std::size_t fraction = DigitRun(text, whole + 1);
  if (fraction == 0 || fraction > kMaxFrequencyDigits) return std::nullopt;
  const std::size_t unitAt = whole + 1 + fraction;
  if (text::Upper(text::Copy(text, unitAt + 1, kMegahertz.size())) != kMegahertz) return std::nullopt;
  const std::optional<double> mhz = text::ToDouble(text.substr(0, unitAt));
  if (!mhz) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", std::round(*mhz * kFrequencyScale) / kFrequencyScale);
  return std::string(buf);
}

double BearingSigmaDeg(int quality) {
  const auto q = static_cast<std::size_t>(std::clamp(quality, 0, static_cast<int>(kQualityBoundDeg.size()) - 1));
  return kQualityBoundDeg[q] / 2.0;
}

TDfDecoded DecodeDfReport(const aprs::TAprsPacket& packet) {
  TDfDecoded out;
  TDfReport& r = out.Report;
  const std::string_view comment = packet.Comment;
  using aprs::TAprsDataType;
  const bool beamForm = packet.DataType == TAprsDataType::dtPosition ||
                        packet.DataType == TAprsDataType::dtPositionMsg ||
                        packet.DataType == TAprsDataType::dtPositionTime ||
                        packet.DataType == TAprsDataType::dtPositionTimeMsg || packet.IsObjectOrItem();
  if (beamForm && LooksLikeBeam(comment)) {
    out.Found = true;
    out.Reason = ReadBeam(comment, r);
    r.Frequency = FrequencyOf(comment, kBeamLength);
  } else if (packet.DFReport.HasReport) {
    out.Found = true;
    r.Kind = TDfKind::Omni;
    r.Strength = SentDfStrength(packet.DFReport).value_or(packet.DFReport.Signal);
    r.RangeMiles = packet.DFReport.Range;
    r.Frequency = FrequencyOf(comment, kDfsLength);
  } else {
    return out;
  }
  r.Station = packet.StationName();
  r.Lat = packet.Position.Latitude.Value;
  r.Lon = packet.Position.Longitude.Value;
  r.Time = packet.TimeStampValid ? packet.TimeStamp : packet.Received;
  if (!out.Reason.empty()) return out;
  if (!packet.Position.Valid)
    out.Reason = "no valid position";
  else if (packet.TimeStampValid && packet.TimeStamp > packet.Received + kStampSlackDays)
    out.Reason = "time stamp in the future";
  return out;
}

}  // namespace tarvik
