// SPDX-License-Identifier: GPL-3.0-or-later
// The 8-bit text and number helpers where signed chars, locales, overflow and
// the classic conversions' habits would each go wrong.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "text/Text.h"

namespace text {
namespace {

TEST(Text, TrimSearchAndCopy) {
  // Bytes up to 0x20 are trimmed; DEL and 8-bit bytes (negative as signed chars) are text.
  EXPECT_EQ(Trim("\t\r\n \x01 AB C\x7F \x1F"), "AB C\x7F");
  EXPECT_EQ(Trim("\xA0 AB\xFF "), "\xA0 AB\xFF");
  EXPECT_EQ(Upper("az`{@[\xE9\xFF"), "AZ`{@[\xE9\xFF");
  EXPECT_EQ(FindUpper("xxPhG5130", "PHG"), 2U);
  EXPECT_EQ(FindUpper("PPHG", "PHG"), 1U);
  EXPECT_EQ(FindUpper("abPH", "PHG"), std::string_view::npos);  // runs off the end
  EXPECT_EQ(Copy("ABCDEF", 0, 2), "AB");                        // 1-based; position 0 counts as 1
  EXPECT_EQ(Copy("ABCDEF", 6, 9), "F");
  EXPECT_EQ(Copy("ABCDEF", 7, 1), "");
}

TEST(Text, WholeTextNumbers) {
  // clang-format off
  const std::pair<const char*, std::optional<int>> ints[] = {
      {"+5", 5}, {"-0", 0}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", {}},
      {"-2147483649", {}}, {"99999999999999999999", {}}, {"+", {}}, {"", {}}, {" 5", {}}, {"5 ", {}}, {"0x10", {}},
  };
  const std::pair<const char*, std::optional<double>> reals[] = {
      {"+1.5", 1.5}, {"-1.5", -1.5}, {"1e3", 1000.0}, {".5", 0.5}, {"5.", 5.0}, {"1,5", {}}, {"+-1", {}},
      {"inf", {}}, {"nan", {}}, {"0x1p3", {}}, {"1e", {}}, {"1e999", {}}, {" 1", {}},
  };
  // clang-format on
  for (const auto& [text, value] : ints) EXPECT_EQ(ToInt(text), value) << text;
  for (const auto& [text, value] : reals) EXPECT_EQ(ToDouble(text), value) << text;
}

TEST(Text, NumbersAsText) {
  EXPECT_EQ(FormatReal(0.1F), "0.1");  // not the double nearest the float
  EXPECT_EQ(FormatReal(-0.0), "-0");
  EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatGeneral(1234567.5, ","), "1234567,5");
  for (const auto& [v, r] : {std::pair{0.5, 0LL}, {1.5, 2LL}, {2.5, 2LL}, {-1.5, -2LL}}) EXPECT_EQ(RoundHalfEven(v), r);
  EXPECT_EQ(Latin1ToUtf8("A\x7F\x80\xE9\xFF"), "A\x7F\xC2\x80\xC3\xA9\xC3\xBF");
}

}  // namespace
}  // namespace text
