// The 8-bit text and number helpers: where signed chars, locales, overflow
// and the classic conversions' habits would each go wrong.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/Text.h"
#include "text/Units.h"

namespace text {
namespace {

using namespace std::string_literals;

static_assert(units::kMillisecondsPerDay == 86'400'000 && units::kSecondsPerDay == 86'400);
static_assert(units::kMinutesPerDay == 1440.0);

TEST(Text, TrimAndUpperTouchOnlyWhatTheyShould) {
  // Bytes up to 0x20 are trimmed; DEL and 8-bit bytes (a signed char is negative) are text.
  EXPECT_EQ(Trim("\t\r\n \x01 AB C\x7F \x1F"), "AB C\x7F");
  EXPECT_EQ(Trim("\xA0"
                 "AB\xFF"),
            "\xA0"
            "AB\xFF");
  EXPECT_EQ(Trim("  "), "");
  EXPECT_EQ(TrimLeft(" A "), "A ");
  EXPECT_EQ(TrimRight(" A "), " A");
  EXPECT_EQ(Upper("az`{@[\xE9\xFF"), "AZ`{@[\xE9\xFF");
}

TEST(Text, SearchAndOneBasedCopy) {
  EXPECT_EQ(FindUpper("xxPhG5130", "PHG"), 2U);
  EXPECT_EQ(FindUpper("PPHG", "PHG"), 1U);
  EXPECT_EQ(FindUpper("abPH", "PHG"), std::string_view::npos);  // runs off the end
  EXPECT_EQ(FindUpper("AB", "ABC"), std::string_view::npos);
  EXPECT_EQ(FindUpper("AB", ""), 0U);
  EXPECT_TRUE(ContainsUpper("rng0050", "RNG"));
  EXPECT_FALSE(StartsWith("AB", "ABC"));
  EXPECT_EQ(Copy("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Copy("ABCDEF", 0, 2), "AB");  // position 0 counts as 1
  EXPECT_EQ(Copy("ABCDEF", 6, 9), "F");
  EXPECT_EQ(Copy("ABCDEF", 7, 1), "");
}

TEST(Text, WholeTextNumbers) {
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // clang-format off
  const IntCase ints[] = {
      {"+5", 5}, {"-0", 0}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", {}}, {"-2147483649", {}}, {"99999999999999999999", {}},
      {"+", {}}, {"", {}}, {" 5", {}}, {"5 ", {}}, {"1.0", {}}, {"0x10", {}},
  };
  // clang-format on
  for (const IntCase& c : ints) EXPECT_EQ(ToInt(c.text), c.value) << c.text;
  EXPECT_EQ(StrToIntDef("15s", 60), 60);

  struct RealCase {
    const char* text;
    std::optional<double> value;
  };
  const RealCase reals[] = {{"1.5", 1.5}, {"+1.5", 1.5}, {"-1.5", -1.5}, {"1e3", 1000.0}, {".5", 0.5},
                            {"5.", 5.0},  {"1,5", {}},   {"+-1", {}},    {"++1", {}},     {"inf", {}},
                            {"nan", {}},  {"0x1p3", {}}, {"1e", {}},     {"1e999", {}},   {" 1", {}}};
  for (const RealCase& c : reals) EXPECT_EQ(ToDouble(c.text), c.value) << c.text;
  EXPECT_EQ(StrToFloatDef("", 2.5), 2.5);
}

TEST(Text, NumbersAsText) {
  EXPECT_EQ(FormatReal(0.1), "0.1");
  EXPECT_EQ(FormatReal(0.1F), "0.1");  // not the double nearest the float
  EXPECT_EQ(FormatReal(-0.0), "-0");
  EXPECT_EQ(FormatReal(1e21), "1e+21");
  EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatGeneral(1234567.5, ","), "1234567,5");
  EXPECT_EQ(FormatGeneral(123456789012345678.0), "1.23456789012346e+17");
  // Half to even, as every rounding to an integer here.
  for (const auto& [v, r] : {std::pair{0.5, 0LL}, {1.5, 2LL}, {2.5, 2LL}, {-0.5, 0LL}, {-1.5, -2LL}})
    EXPECT_EQ(RoundHalfEven(v), r) << v;
  EXPECT_EQ(DigitValue('7', -1), 7);
  EXPECT_EQ(DigitValue('a', -1), -1);
}

TEST(Text, Latin1ToUtf8ByteForByte) {
  EXPECT_EQ(Latin1ToUtf8("A\x7F"), "A\x7F");
  EXPECT_EQ(Latin1ToUtf8("\x80\xE9\xFF"), "\xC2\x80\xC3\xA9\xC3\xBF");
  EXPECT_EQ(Latin1ToUtf8("A\0B"s), "A\0B"s);
}

}  // namespace
}  // namespace text
