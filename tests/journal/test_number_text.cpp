// Number texts: shortest round-trip reals, half-even fixed decimals, lenient reading.
#include "number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace qv {
namespace {

// Checks the conversions between numbers and text in both directions. The writers are compared
// with exact texts, which also tells -0.0 from 0.0 and allows nan to be checked. The readers
// return an optional, empty when the text is refused, and differ in what they accept:
// parse_real_text takes infinities and nan, parse_typed_real also takes underscores between
// digits, and parse_finite_real_text refuses whatever is not finite. Most suites run one body over
// a table, so a new case is usually one more line there.
struct ReprCase {
  double value;
  const char* text;
};

class ReprReal : public ::testing::TestWithParam<ReprCase> {};

// The returning and the appending writer must agree; the leading "x" shows that appending keeps
// what the buffer already holds.
TEST_P(ReprReal, writes_shortest_round_trip_text) {
  EXPECT_EQ(repr_real(GetParam().value).toStdString(), GetParam().text);
  QByteArray appended("x");
  append_repr_real(appended, GetParam().value);
  EXPECT_EQ(appended.toStdString(), std::string("x") + GetParam().text);
}

constexpr std::array REPR_CASES = {
    ReprCase{3.0, "3.0"},
    ReprCase{100000.0, "100000.0"},
    ReprCase{1500.25, "1500.25"},
    ReprCase{-12.5, "-12.5"},
    ReprCase{0.0, "0.0"},
    ReprCase{-0.0, "-0.0"},
    ReprCase{0.1, "0.1"},
    ReprCase{0.0001, "0.0001"},
    ReprCase{0.00001, "1e-05"},
    ReprCase{1.5e-7, "1.5e-07"},
    ReprCase{1e15, "1000000000000000.0"},
    ReprCase{9999999999999998.0, "9999999999999998.0"},
    ReprCase{1e16, "1e+16"},
    ReprCase{1.5e16, "1.5e+16"},
    ReprCase{1.7976931348623157e308, "1.7976931348623157e+308"},
    ReprCase{5e-324, "5e-324"},
    ReprCase{26.666666666666668, "26.666666666666668"},
    ReprCase{std::numeric_limits<double>::infinity(), "inf"},
    ReprCase{-std::numeric_limits<double>::infinity(), "-inf"},
    ReprCase{std::numeric_limits<double>::quiet_NaN(), "nan"},
};
INSTANTIATE_TEST_SUITE_P(Table, ReprReal, ::testing::ValuesIn(REPR_CASES));

struct FixedCase {
  double value;
  int decimals;
  const char* text;
};

class FixedText : public ::testing::TestWithParam<FixedCase> {};

// The tie rule applies to the value the double really holds, not to the decimal literal in the
// source.
TEST_P(FixedText, rounds_exact_binary_value_half_to_even) {
  EXPECT_EQ(fixed_text(GetParam().value, GetParam().decimals).toStdString(), GetParam().text);
}

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12 and
// 0.38. 2.675 is held slightly below its literal, so it is no tie and gives 2.67. 1/2048 is
// exactly 0.00048828125, a tie at ten decimals.
constexpr std::array FIXED_CASES = {
    FixedCase{0.125, 2, "0.12"},          FixedCase{0.375, 2, "0.38"},
    FixedCase{2.675, 2, "2.67"},          FixedCase{2.5, 0, "2"},
    FixedCase{3.5, 0, "4"},               FixedCase{1.0 / 2048, 10, "0.0004882812"},
    FixedCase{3.0 / 2048, 10, "0.0014648438"}, FixedCase{1500.5, 2, "1500.50"},
    FixedCase{-1.005, 2, "-1.00"},        FixedCase{0.0, 2, "0.00"},
};
INSTANTIATE_TEST_SUITE_P(Table, FixedText, ::testing::ValuesIn(FIXED_CASES));

// Grouping has to follow rounding, as 999.999 gains a digit and becomes 1,000.00. The minus sign
// does not count as a digit, so -123456 gets no comma right after it.
TEST(GroupedFixedText, puts_a_comma_between_groups_of_three_whole_digits) {
  const std::array<std::pair<double, const char*>, 10> cases = {{
      {1500000.0, "1,500,000.00"},
      {-0.5, "-0.50"},
      {999.994, "999.99"},
      {999.999, "1,000.00"},
      {-1234.5, "-1,234.50"},
      {123456.0, "123,456.00"},
      {-123456.0, "-123,456.00"},
      {0.0, "0.00"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  }};
  for (const auto& [value, text] : cases) EXPECT_EQ(grouped_fixed_text(value, 2).toStdString(), text) << value;
  // 1e20 does not fit a 64-bit integer, so the digits cannot come from such a conversion.
  EXPECT_EQ(grouped_fixed_text(1e20, 0).toStdString(), "100,000,000,000,000,000,000");
}

// The result is the double nearest to the rounded decimal text, which is why exact comparison with
// a literal holds.
TEST(RoundHalfEven, gives_the_real_of_the_fixed_text) {
  EXPECT_EQ(round_half_even(2.675, 2), 2.67);
  EXPECT_EQ(round_half_even(0.125, 2), 0.12);
  EXPECT_EQ(round_half_even(123.45678, 4), 123.4568);
}

// The kind stays visible in the text: integer 0 gives "0" and real 0 gives "0.0".
TEST(ValueText, prints_each_kind_its_own_way) {
  EXPECT_EQ(value_text(Value()), "");
  EXPECT_EQ(value_text(Value(0LL)), "0");
  EXPECT_EQ(value_text(Value(0.0)), "0.0");
  EXPECT_EQ(value_text(Value(-42LL)), "-42");
  EXPECT_EQ(value_text(Value(QStringLiteral("é;x"))), QStringLiteral("é;x"));
  QByteArray out;
  append_value_text(out, Value(7LL));
  append_value_text(out, Value(2.5));
  append_value_text(out, Value());
  // "7", "2.5" and nothing for null, joined without a separator.
  EXPECT_EQ(out, "72.5");
}

// Shared by the two reader suites below; nullopt means that the text must be refused.
struct ParseCase {
  const char16_t* text;
  std::optional<double> value;
};

class ParseRealText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRealText, reads_decimal_numbers_only) {
  const auto got = parse_real_text(QStringView(GetParam().text));
  // Both must agree on whether there is a number before either is dereferenced.
  ASSERT_EQ(got.has_value(), GetParam().value.has_value());
  if (got) {
    EXPECT_EQ(*got, *GetParam().value);
  }
}

// Numbers out of range are read, not refused: 1e400 becomes infinity and 1e-400 becomes 0. Blanks
// around the number are skipped, but a comma, trailing letters or an exponent without digits
// refuse the whole text.
const std::array PARSE_CASES = {
    ParseCase{u"12.5", 12.5},     ParseCase{u"  -3 ", -3.0},   ParseCase{u"+4", 4.0},
    ParseCase{u"1e3", 1000.0},    ParseCase{u".5", 0.5},       ParseCase{u"Infinity", HUGE_VAL},
    ParseCase{u"", std::nullopt}, ParseCase{u"abc", std::nullopt}, ParseCase{u"1,5", std::nullopt},
    ParseCase{u"1.5x", std::nullopt}, ParseCase{u"--1", std::nullopt}, ParseCase{u"nan(1)", std::nullopt},
    ParseCase{u"1e400", HUGE_VAL},    ParseCase{u"1e99999", HUGE_VAL}, ParseCase{u"-1E+99999", -HUGE_VAL},
    ParseCase{u"1e-400", 0.0},        ParseCase{u"2.5e-99999", 0.0}, ParseCase{u"1e", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Table, ParseRealText, ::testing::ValuesIn(PARSE_CASES));

// Kept out of the table because nan never equals itself, so EXPECT_EQ could not check it.
TEST(ParseRealText, reads_nan) { EXPECT_TRUE(std::isnan(*parse_real_text(u"nan"))); }

class ParseTypedReal : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTypedReal, takes_underscores_between_digits_only) {
  const auto got = parse_typed_real(QStringView(GetParam().text));
  ASSERT_EQ(got.has_value(), GetParam().value.has_value());
  if (got) {
    EXPECT_EQ(*got, *GetParam().value);
  }
}

// An underscore needs a digit on both sides, in the exponent too: 1e1_0 is 1e10, while 1_.5, 1_e5
// and 1__0 are refused. Commas and inner blanks are no group separators.
const std::array TYPED_CASES = {
    ParseCase{u"1_250.5", 1250.5},    ParseCase{u" 1_000_000 ", 1e6},  ParseCase{u"1e1_0", 1e10},
    ParseCase{u"-3", -3.0},           ParseCase{u"2e3", 2000.0},       ParseCase{u"-inf", -HUGE_VAL},
    ParseCase{u"1__0", std::nullopt}, ParseCase{u"_1", std::nullopt},  ParseCase{u"1_", std::nullopt},
    ParseCase{u"1_.5", std::nullopt}, ParseCase{u"1_e5", std::nullopt}, ParseCase{u"0x10", std::nullopt},
    ParseCase{u"12,5", std::nullopt}, ParseCase{u"1 250", std::nullopt}, ParseCase{u"1,250", std::nullopt},
    ParseCase{u"", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Table, ParseTypedReal, ::testing::ValuesIn(TYPED_CASES));

// Underflow to 0 is finite and accepted, whereas 1e999 overflows to infinity and is refused like a
// written one.
TEST(ParseFiniteRealText, refuses_what_is_not_finite) {
  EXPECT_EQ(parse_finite_real_text(u" 5. "), 5.0);
  EXPECT_EQ(parse_finite_real_text(u"1e-400"), 0.0);
  for (const char16_t* text : {u"nan", u"-inf", u"Infinity", u"1e999", u"", u"25000,5", u"25 000"}) {
    EXPECT_FALSE(parse_finite_real_text(QStringView(text)).has_value()) << QString::fromUtf16(text).toStdString();
  }
}

// Negative zero loses its sign here, unlike in repr_real, which writes "-0.0".
TEST(WholeNumberText, prints_floors_and_ceilings_without_a_point) {
  EXPECT_EQ(whole_number_text(-0.0), "0");
  EXPECT_EQ(whole_number_text(0.0), "0");
  EXPECT_EQ(whole_number_text(-3.0), "-3");
  EXPECT_EQ(whole_number_text(1e20), "100000000000000000000");
}

}  // namespace
}  // namespace qv
