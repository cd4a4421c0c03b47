// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinate text to degrees and back.
//
// APRS writes a latitude as DDMM.mmH (4903.50N) and a longitude as DDDMM.mmH
// (07201.75W). Position ambiguity blanks minute digits with spaces; such a
// text is kept as sent and its blank parts count 0.
#include <charconv>
#include <cmath>
#include <optional>

#include "aprs/APRSParser.h"
#include "text/Text.h"
#include "text/Units.h"

namespace aprs {

namespace {

constexpr std::size_t kLatitudeTextLength = 8;
constexpr std::size_t kLongitudeTextLength = 9;
constexpr std::size_t kMinutesTextLength = 5;  // "MM.mm"
constexpr std::size_t kMinutesPointAt = 2;

// Plain "ddd.dd" without sign or exponent, as nearly every position sends it:
// digits over a power of ten is one correctly rounded division, so the result is
// the very double that the general conversion gives, only without its cost.
std::optional<double> PlainDecimal(std::string_view s) {
  constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0, 10000000.0};
  constexpr std::size_t kMaxDigits = 7;
  long long digits = 0;
  std::size_t count = 0;
  std::size_t decimals = 0;
  bool point = false;
  for (const char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (text::IsDigit(c) && count < kMaxDigits) {
      digits = digits * 10 + (c - '0');
      ++count;
      if (point) ++decimals;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  return static_cast<double>(digits) / kPowersOfTen[decimals];
}

// A part of a coordinate text: surrounding spaces are allowed, anything that
// is not a number counts 0.
double PartValue(std::string_view part) {
  const std::string_view trimmed = text::Trim(part);
  if (const auto plain = PlainDecimal(trimmed)) return *plain;
  return text::ToDouble(trimmed).value_or(0.0);
}

struct TCoordinateParts {
  double Degrees = 0.0;
  double Minutes = 0.0;
};

// "DDMM.mm" (or "DDDMM.mm") all digits, as nearly every position sends it:
// the very values PartValue gives, without trimming or a general number scan.
std::optional<TCoordinateParts> QuickParts(std::string_view coordinate, std::size_t degreeDigits) {
  int degrees = 0;
  for (std::size_t i = 0; i < degreeDigits; ++i) {
    if (!text::IsDigit(coordinate[i])) return std::nullopt;
    degrees = degrees * 10 + (coordinate[i] - '0');
  }
  const std::string_view m = coordinate.substr(degreeDigits, 5);
  if (m.size() != 5 || m[2] != '.' || !text::IsDigit(m[0]) || !text::IsDigit(m[1]) || !text::IsDigit(m[3]) ||
      !text::IsDigit(m[4]))
    return std::nullopt;
  const int hundredths = (m[0] - '0') * 1000 + (m[1] - '0') * 100 + (m[3] - '0') * 10 + (m[4] - '0');
  return TCoordinateParts{static_cast<double>(degrees), static_cast<double>(hundredths) / 100.0};
}

// Degrees with leading zeros to `degreeDigits`, minutes "%05.2f", then the
// hemisphere letter. Minutes that round to 60.00 are written so, not carried.
// Minutes with two decimals, rounded as the exact binary value rounds. The
// integer path is taken unless the value lies too close to a rounding
// midpoint for the scaled product to decide; then to_chars settles it.
std::to_chars_result FormatHundredths(char* first, char* last, double minutes) {
  constexpr double kMaxFast = 1e12;
  const double scaled = minutes * 100.0;
  const double below = std::floor(scaled);
  const double fraction = scaled - below;
  if (!(minutes >= 0.0 && minutes < kMaxFast) || std::fabs(fraction - 0.5) < 1e-6)
    return std::to_chars(first, last, minutes, std::chars_format::fixed, 2);
  const auto hundredths = static_cast<long long>(below) + (fraction > 0.5 ? 1 : 0);
  auto r = std::to_chars(first, last, hundredths / 100);
  if (r.ec != std::errc() || last - r.ptr < 3) return {last, std::errc::value_too_large};
  const auto cents = static_cast<int>(hundredths % 100);
  *r.ptr++ = '.';
  *r.ptr++ = static_cast<char>('0' + cents / 10);
  *r.ptr++ = static_cast<char>('0' + cents % 10);
  return r;
}

std::string FormatCoordinate(double degrees, std::size_t degreeDigits, char positive, char negative) {
  constexpr double kMaxInt = 2147483647.0;
  if (!std::isfinite(degrees)) degrees = 0.0;
  const char hemisphere = degrees >= 0.0 ? positive : negative;
  const double magnitude = std::fabs(degrees);
  const double whole = magnitude < kMaxInt ? static_cast<double>(static_cast<int>(magnitude)) : std::trunc(magnitude);
  const double minutes = (magnitude - whole) * units::kMinutesPerDegree;

  // Every real coordinate: below 1000 degrees and not within a hair of a
  // rounding midpoint, written digit by digit, as the general path below would.
  // For these non-negative values a conversion to int is trunc and floor.
  constexpr double kMaxQuickDegrees = 1000.0;
  if (magnitude < kMaxQuickDegrees) {
    const auto degreesInt = static_cast<int>(magnitude);
    const double scaled = minutes * 100.0;
    const auto below = static_cast<int>(scaled);
    const double fraction = scaled - below;
    if (std::fabs(fraction - 0.5) >= 1e-6) {
      const int hundredths = below + (fraction > 0.5 ? 1 : 0);  // up to 6000
      char out[12];
      std::size_t n = 0;
      const std::size_t digits = degreesInt >= 100 ? 3 : degreesInt >= 10 ? 2 : 1;
      for (std::size_t pad = digits; pad < degreeDigits; ++pad) out[n++] = '0';
      if (digits >= 3) out[n++] = static_cast<char>('0' + degreesInt / 100);
      if (digits >= 2) out[n++] = static_cast<char>('0' + degreesInt / 10 % 10);
      out[n++] = static_cast<char>('0' + degreesInt % 10);
      out[n++] = static_cast<char>('0' + hundredths / 1000);
      out[n++] = static_cast<char>('0' + hundredths / 100 % 10);
      out[n++] = '.';
      out[n++] = static_cast<char>('0' + hundredths / 10 % 10);
      out[n++] = static_cast<char>('0' + hundredths % 10);
      out[n++] = hemisphere;
      return std::string(out, n);
    }
  }

  // to_chars never consults the locale: "." stays the decimal point. A whole
  // number of degrees below 2^53 prints the same as an integer, far faster.
  constexpr double kExactIntegers = 9007199254740992.0;
  char wholeText[400];
  const auto wholeEnd =
      whole < kExactIntegers
          ? std::to_chars(wholeText, wholeText + sizeof wholeText, static_cast<long long>(whole))
          : std::to_chars(wholeText, wholeText + sizeof wholeText, whole, std::chars_format::fixed, 0);
  char minuteText[32];
  const auto minuteEnd = FormatHundredths(minuteText, minuteText + sizeof minuteText, minutes);

  const std::string_view wholeView(wholeText, static_cast<std::size_t>(wholeEnd.ptr - wholeText));
  const std::string_view minuteView(minuteText, static_cast<std::size_t>(minuteEnd.ptr - minuteText));
  constexpr std::size_t kMinuteWidth = 5;

  std::string out;
  out.reserve(degreeDigits + kMinuteWidth + 1);
  if (wholeView.size() < degreeDigits) out.append(degreeDigits - wholeView.size(), '0');
  out += wholeView;
  if (minuteView.size() < kMinuteWidth) out.append(kMinuteWidth - minuteView.size(), '0');
  out += minuteView;
  out += hemisphere;
  return out;
}

// Whole degrees in digits, then minutes MM.mm whose digits position ambiguity
// may blank with spaces, then the hemisphere letter: "4903.50N", "49  .  N".
bool IsCoordinateText(std::string_view coordinate, std::size_t degreeDigits, std::string_view hemispheres) {
  if (coordinate.size() != degreeDigits + kMinutesTextLength + 1) return false;
  for (std::size_t i = 0; i < degreeDigits; ++i)
    if (!text::IsDigit(coordinate[i])) return false;
  const std::string_view minutes = coordinate.substr(degreeDigits, kMinutesTextLength);
  for (std::size_t i = 0; i < minutes.size(); ++i) {
    const bool valid = i == kMinutesPointAt ? minutes[i] == '.' : text::IsDigit(minutes[i]) || minutes[i] == ' ';
    if (!valid) return false;
  }
  return hemispheres.find(coordinate.back()) != std::string_view::npos;
}

}  // namespace

bool IsLatitudeText(std::string_view latitude) { return IsCoordinateText(latitude, 2, "NSns"); }

bool IsLongitudeText(std::string_view longitude) { return IsCoordinateText(longitude, 3, "EWew"); }

double CoordinateValue(std::string_view coordinate) {
  std::size_t degreeDigits = 0;
  if (coordinate.size() == kLatitudeTextLength) {
    degreeDigits = 2;
  } else if (coordinate.size() == kLongitudeTextLength) {
    degreeDigits = 3;
  } else {
    return 0.0;
  }
  double degrees = 0.0;
  double minutes = 0.0;
  if (const auto quick = QuickParts(coordinate, degreeDigits)) {
    degrees = quick->Degrees;
    minutes = quick->Minutes;
  } else {
    degrees = PartValue(coordinate.substr(0, degreeDigits));
    minutes = PartValue(coordinate.substr(degreeDigits, 5));
  }
  double value = degrees + minutes / units::kMinutesPerDegree;
  const char hemisphere = coordinate.back();
  // A zero stays +0, so that it never prints as "-0".
  if ((hemisphere == 'S' || hemisphere == 'W' || hemisphere == 's' || hemisphere == 'w') && value != 0.0)
    value = -value;
  return value;
}

TCoordinateRec ParseCoordinate(std::string_view coordinate) {
  TCoordinateRec rec;
  rec.Text.assign(coordinate);
  rec.Value = CoordinateValue(coordinate);
  return rec;
}

std::string FormatLatitude(double degrees) { return FormatCoordinate(degrees, 2, 'N', 'S'); }

std::string FormatLongitude(double degrees) { return FormatCoordinate(degrees, 3, 'E', 'W'); }

}  // namespace aprs
