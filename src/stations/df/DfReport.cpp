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
constexpr std::size_t kCourseSpeedLength = 7;  // CSE/SPD
// /BRG/NRQ on its own, where the position carries its course and speed in its own bytes.
constexpr std::size_t kBrgNrqLength = 8;
constexpr std::size_t kBrgSlash = 4;
constexpr std::size_t kBearingAt = 1;
constexpr std::size_t kNrqAt = 5;
constexpr std::size_t kCompressedLength = 13;  // table, 4 + 4 base-91 bytes, code, c, s, T
// A Mic-E comment may open with its radio's type byte and an altitude "xxx}".
constexpr std::string_view kMicETypeBytes = " >]`'";
constexpr std::size_t kMicEAltitudeLength = 4;
constexpr char kMicEAltitudeEnd = '}';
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
  if (c.size() < kCourseSpeedLength + kBrgNrqLength || c[kSlash1] != '/' || c[kSlash2] != '/' || c[kSlash3] != '/')
    return false;
  for (const std::size_t i : {0U, 1U, 2U, 4U, 5U, 6U})
    if (!IsCourseChar(c[i])) return false;
  return true;
}

bool LooksLikeBrgNrq(std::string_view c) { return c.size() >= kBrgNrqLength && c[0] == '/' && c[kBrgSlash] == '/'; }

bool IsMicE(aprs::TAprsDataType type) {
  using aprs::TAprsDataType;
  return type == TAprsDataType::dtMicE || type == TAprsDataType::dtMicECurrent || type == TAprsDataType::dtMicEOld ||
         type == TAprsDataType::dtTMD700;
}

// Whether the position before the comment was sent compressed: its thirteen
// bytes end where the comment starts, and they open with a symbol table
// ('/', '\\', an overlay letter or a-j for a digit), which an uncompressed
// position never has at that place (a digit or an ambiguity space).
bool CompressedBeforeComment(const aprs::TAprsPacket& packet) {
  const std::string_view info = packet.InfoField;
  const std::string_view comment = packet.Comment;
  if (info.size() < comment.size() + kCompressedLength || !info.ends_with(comment)) return false;
  const char table = info[info.size() - comment.size() - kCompressedLength];
  return table == '/' || table == '\\' || text::IsUpper(table) || (table >= 'a' && table <= 'j');
}

// Where the /BRG/NRQ starts in the comment, for the forms that carry one:
// after CSE/SPD in an uncompressed position, a position with a time stamp, an
// object or an item; at once after a compressed one (its course and speed are
// in its cs bytes); after a Mic-E's type byte and altitude.
std::optional<std::size_t> BeamAt(const aprs::TAprsPacket& packet) {
  using aprs::TAprsDataType;
  const std::string_view comment = packet.Comment;
  const bool positionForm = packet.DataType == TAprsDataType::dtPosition ||
                            packet.DataType == TAprsDataType::dtPositionMsg ||
                            packet.DataType == TAprsDataType::dtPositionTime ||
                            packet.DataType == TAprsDataType::dtPositionTimeMsg || packet.IsObjectOrItem();
  if (positionForm) {
    if (LooksLikeBeam(comment)) return kCourseSpeedLength;
    if (LooksLikeBrgNrq(comment) && CompressedBeforeComment(packet)) return 0;
    return std::nullopt;
  }
  if (!IsMicE(packet.DataType)) return std::nullopt;
  std::size_t at = 0;
  if (!comment.empty() && kMicETypeBytes.find(comment[0]) != std::string_view::npos) ++at;
  if (comment.size() >= at + kMicEAltitudeLength && comment[at + kMicEAltitudeLength - 1] == kMicEAltitudeEnd)
    at += kMicEAltitudeLength;
  if (LooksLikeBrgNrq(comment.substr(at))) return at;
  return std::nullopt;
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

// Reads the /BRG/NRQ at the start of `c`.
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
  if (const std::optional<std::size_t> beam = BeamAt(packet)) {
    out.Found = true;
    out.Reason = ReadBeam(comment.substr(*beam), r);
    r.Frequency = FrequencyOf(comment, *beam + kBrgNrqLength);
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
