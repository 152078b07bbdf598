// Reading trade times and keying calendar periods.
#include "trade_time.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTimeZone>

#include <array>

namespace qv {
namespace {

// Checks how trade times are read from text and sorted into months, ISO weeks and days. Each table
// row goes through both parsers, the strict one and the lenient one, and the result is compared in
// its normalised text form. The later tests parse a time first and pass it on to the conversion to
// QDateTime, to the period keys or to the period numbers. Qt's own calendar serves as the
// reference for the keys.
struct TimeCase {
  const char16_t* text;
  const char* strict;   // parse_dt, as "%Y-%m-%d %H:%M:%S", or nullptr when unreadable
  const char* lenient;  // parse_close_date, likewise
};

class ReadTradeTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ReadTradeTime, reads_whole_valid_texts_only) {
  const Value text = QString::fromUtf16(GetParam().text);
  const auto strict = parse_dt(text);
  const auto lenient = parse_close_date(text);
  if (GetParam().strict) {
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->to_text().toStdString(), GetParam().strict);
  } else {
    EXPECT_FALSE(strict);
  }
  if (GetParam().lenient) {
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->to_text().toStdString(), GetParam().lenient);
  } else {
    EXPECT_FALSE(lenient);
  }
}

// The date alone is the one row on which the parsers differ: only the lenient one takes it, as
// midnight. Missing zero padding is accepted, but a two-digit year, year 0, a leading space, a
// trailing Z or a T separator is not. Days are checked against the real calendar, so 29 February
// passes in 2024 and fails in 2023.
constexpr std::array TIME_CASES = {
    TimeCase{u"2024-01-02 10:00:00", "2024-01-02 10:00:00", "2024-01-02 10:00:00"},
    TimeCase{u"2024-1-2 3:4:5", "2024-01-02 03:04:05", "2024-01-02 03:04:05"},
    TimeCase{u"2024-02-29 23:59:59", "2024-02-29 23:59:59", "2024-02-29 23:59:59"},
    TimeCase{u"2024-01-05", nullptr, "2024-01-05 00:00:00"},
    TimeCase{u"2023-02-29 10:00:00", nullptr, nullptr},
    TimeCase{u"2024-02-30", nullptr, nullptr},
    TimeCase{u"2024-13-01 10:00:00", nullptr, nullptr},
    TimeCase{u"2024-01-02 24:00:00", nullptr, nullptr},
    TimeCase{u"2024-01-02 10:00:60", nullptr, nullptr},
    TimeCase{u" 2024-01-02 10:00:00", nullptr, nullptr},
    TimeCase{u"2024-01-02 10:00:00Z", nullptr, nullptr},
    TimeCase{u"2024-01-02T10:00:00", nullptr, nullptr},
    TimeCase{u"24-01-02 10:00:00", nullptr, nullptr},
    TimeCase{u"0000-01-02 10:00:00", nullptr, nullptr},
    TimeCase{u"", nullptr, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Table, ReadTradeTime, ::testing::ValuesIn(TIME_CASES));

// An integer that looks like a date, such as 20240102, is still not read as one.
TEST(ReadTradeTime, gives_nothing_for_values_that_are_no_text) {
  EXPECT_FALSE(parse_dt(Value()));
  EXPECT_FALSE(parse_dt(Value(20240102LL)));
  EXPECT_FALSE(parse_close_date(Value(1.5)));
}

TEST(ReadTradeTime, keeps_wall_clock_fields_in_qdatetime) {
  // 2024-03-31 02:30 does not exist in many local zones; the naive time
  // keeps it as written.
  const auto t = parse_dt(Value(QStringLiteral("2024-03-31 02:30:00")));
  ASSERT_TRUE(t);
  const QDateTime dt = t->to_qdatetime();
  EXPECT_EQ(dt.date(), QDate(2024, 3, 31));
  EXPECT_EQ(dt.time(), QTime(2, 30, 0));
}

// 2024-12-30 is a Monday whose week has its Thursday in 2025, so its week key carries the next
// year while its month key stays in 2024. The week number is not padded.
TEST(PeriodKey, names_month_iso_week_and_day) {
  const auto t = *parse_dt(Value(QStringLiteral("2024-12-30 08:00:00")));
  EXPECT_EQ(period_key(t, Period::Month), "2024-12");
  EXPECT_EQ(period_key(t, Period::Week), "2025-W1");
  EXPECT_EQ(period_key(t, Period::Day), "2024-12-30");
  EXPECT_EQ(period_from_name(u"month"), Period::Month);
  EXPECT_EQ(period_from_name(u"week"), Period::Week);
  EXPECT_EQ(period_from_name(u"day"), Period::Day);
  // An unknown name falls back to Day.
  EXPECT_EQ(period_from_name(u"year"), Period::Day);
}

TEST(PeriodKey, iso_weeks_agree_with_the_calendar_for_a_decade) {
  for (QDate d(2019, 12, 1); d < QDate(2031, 1, 15); d = d.addDays(1)) {
    // The naive time counts its seconds as if the wall clock were UTC, so the reference is built
    // in UTC; a local zone could shift the day.
    const NaiveDateTime t{QDateTime(d, QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch()};
    int iso_year = 0;
    // The ISO year comes back through the pointer and can differ from d.year() around New Year.
    const int week = d.weekNumber(&iso_year);
    ASSERT_EQ(period_key(t, Period::Week), QStringLiteral("%1-W%2").arg(iso_year).arg(week)) << d.toString().toStdString();
    ASSERT_EQ(period_key(t, Period::Day), d.toString(u"yyyy-MM-dd"));
  }
}

// a and b are one second apart, but Sunday turns into Monday between them: a new week and day in
// the same month. b and c lie in different years yet share ISO week 1 of 2025.
TEST(PeriodNumber, is_equal_exactly_when_keys_are_equal) {
  const auto a = *parse_dt(Value(QStringLiteral("2024-12-29 23:59:59")));
  const auto b = *parse_dt(Value(QStringLiteral("2024-12-30 00:00:00")));
  const auto c = *parse_dt(Value(QStringLiteral("2025-01-02 10:00:00")));
  EXPECT_NE(period_number(a, Period::Week), period_number(b, Period::Week));
  EXPECT_EQ(period_number(b, Period::Week), period_number(c, Period::Week));
  EXPECT_EQ(period_number(a, Period::Month), period_number(b, Period::Month));
  EXPECT_NE(period_number(b, Period::Month), period_number(c, Period::Month));
  EXPECT_NE(period_number(a, Period::Day), period_number(b, Period::Day));
}

}  // namespace
}  // namespace qv
