// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace text {

// Skips leading bytes up to 0x20 (IsTrimmed). An all-blank text moves i to the end and gives an
// empty view. The result views the caller's text, so that text must outlive it.
std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsTrimmed(s[i])) ++i;
  return s.substr(i);
}

// Counts down from the end, so the index never goes below zero: " ab\t" gives " ab".
std::string_view TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsTrimmed(s[n - 1])) --n;
  return s.substr(0, n);
}

// The left side is trimmed first, then the right, both without copying; "\t ab \r" gives "ab".
std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string Upper(std::string_view s) {
  std::string out(s);
  // ASCII only: 'a'..'z' change, and bytes 0x80 and up keep their value.
  for (char& c : out) c = ToUpper(c);
  return out;
}

// Only the haystack is upper-cased, so a lower-case letter in the needle can never match. Example:
// FindUpper("n0call", "CALL") reads 'c','a','l','l' as 'C','A','L','L' and returns 2.
std::size_t FindUpper(std::string_view haystack, std::string_view upperNeedle) {
  // An empty needle matches at the start, as std::string_view::find does.
  if (upperNeedle.empty()) return 0;
  if (upperNeedle.size() > haystack.size()) return std::string_view::npos;
  const char first = upperNeedle[0];
  // Keeping i + needle size within the haystack keeps every i + k below inside it.
  for (std::size_t i = 0; i + upperNeedle.size() <= haystack.size(); ++i) {
    // A cheap first-byte test before the inner loop.
    if (ToUpper(haystack[i]) != first) continue;
    std::size_t k = 1;
    while (k < upperNeedle.size() && ToUpper(haystack[i + k]) == upperNeedle[k]) ++k;
    // k reaches the needle's size only when every byte matched.
    if (k == upperNeedle.size()) return i;
  }
  return std::string_view::npos;
}

bool ContainsUpper(std::string_view haystack, std::string_view upperNeedle) {
  return FindUpper(haystack, upperNeedle) != std::string_view::npos;
}

// substr clips to s's length, so a prefix longer than s compares unequal; an empty prefix always
// gives true.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Example: Copy("ABCDE", 2, 3) is "BCD". A count past the end is clipped: Copy("ABCDE", 4, 9) is
// "DE".
std::string_view Copy(std::string_view s, std::size_t pos1, std::size_t count) {
  // Position 0 is read as 1, the first character.
  if (pos1 < 1) pos1 = 1;
  // A start past the last character gives an empty view, and substr is never called beyond the
  // text.
  if (pos1 > s.size()) return {};
  return s.substr(pos1 - 1, count);
}

std::optional<int> ToInt(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t start = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    start = 1;
  }
  // A lone sign, "+" or "-", is no number.
  if (start == s.size()) return std::nullopt;
  // Accumulated in long long so that one step past int's range shows before narrowing.
  // "-2147483648" reaches 2147483648, passes the loop check and becomes int's minimum;
  // "2147483648" is refused at the final range check.
  long long value = 0;
  for (std::size_t i = start; i < s.size(); ++i) {
    // Any other byte, including a space or a second sign, refuses the whole text.
    if (!IsDigit(s[i])) return std::nullopt;
    value = value * 10 + (s[i] - '0');
    // Stopping just past int's maximum plus one keeps long long from overflowing on long digit
    // runs.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

int StrToIntDef(std::string_view s, int fallback) { return ToInt(s).value_or(fallback); }

std::optional<double> ToDouble(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // from_chars takes no leading '+'; the classic conversions do.
  if (s[0] == '+') {
    s.remove_prefix(1);
    // Once the '+' is dropped, a second sign would be read as the number's own, so "+-1" is
    // refused here instead of becoming -1.
    if (s.empty() || s[0] == '-' || s[0] == '+') return std::nullopt;
  }
  // Only plain decimal notation: no "inf", "nan" or hexadecimal from the air.
  for (const char c : s) {
    // The filter only limits which bytes may appear. A misplaced sign or point, as in "1+2", is
    // caught by the end check below.
    if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return std::nullopt;
  }
  double value = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // The whole text must be used: "1.2.3" stops after "1.2" and is refused, and so is a range
  // error.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

double StrToFloatDef(std::string_view s, double fallback) { return ToDouble(s).value_or(fallback); }

std::string FormatReal(double v) {
  char buf[64];
  // Gives the shortest text that reads back as the same double. A conversion error gives an empty
  // string.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string FormatReal(float v) {
  char buf[64];
  // The float overload gives the shortest text for the float itself, so 0.1f gives "0.1".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string FormatGeneral(double v, std::string_view decimalPoint) {
  char buf[64];
  // Example: 1.0/3 gives "0.333333333333333", which becomes "0,333333333333333" with decimalPoint
  // ",".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, kGeneralDigits);
  if (ec != std::errc()) return {};
  std::string out;
  for (const char* c = buf; c != end; ++c) {
    // Only the decimal point is a '.', since the exponent part has none; every other byte is
    // copied as it is.
    if (*c == '.')
      out += decimalPoint;
    else
      out += *c;
  }
  return out;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  // Reserves the size for ASCII-only text. Each byte of 0x80 and up adds one more byte.
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      // Example: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

}  // namespace text
