// Trade time texts read into naive date-times, and the calendar periods (day, ISO week, month) the capital curves group them by.
#pragma once

#include "value.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace qv {

// A date-time without time zone, to the second, as trade times are written.
// It is counted in seconds from 1970-01-01 00:00:00 on the same clock, so no
// daylight-saving rule ever shifts it.
struct NaiveDateTime {
  qint64 seconds = 0;

  // The same wall-clock date and time as a QDateTime in UTC (UTC has no
  // daylight-saving gaps, so the fields come back unchanged).
  QDateTime to_qdatetime() const;
  // "%Y-%m-%d %H:%M:%S".
  QString to_text() const;

  friend auto operator<=>(const NaiveDateTime&, const NaiveDateTime&) = default;
};

// Reads a trade time "%Y-%m-%d %H:%M:%S": a four-digit year, then month, day,
// hours, minutes and seconds of one or two digits, nothing before or after,
// a valid calendar date and time. Anything else (a null, a number, a date
// without its time, the 30th of February) gives nothing. Never fails.
std::optional<NaiveDateTime> parse_dt(QStringView t);
std::optional<NaiveDateTime> parse_dt(const Value& t);

// Reads a date alone "%Y-%m-%d" (four-digit year, month and day of one or two
// digits, nothing before or after, a valid calendar date) as its midnight.
std::optional<NaiveDateTime> parse_date(QStringView t);

// As parse_dt, and when that fails a date alone "%Y-%m-%d", read as midnight.
std::optional<NaiveDateTime> parse_close_date(const Value& t);

// The calendar day of a date-time, counted in days from 1970-01-01.
std::int64_t day_number(NaiveDateTime t);

enum class Period { Month, Week, Day };

// "month", "week" and "day"; any other name counts as "day".
Period period_from_name(QStringView name);

// A number that two date-times share exactly when they fall into the same
// period; cheaper to compare than period_key.
std::int64_t period_number(NaiveDateTime t, Period period);

// The period's key: "%Y-%m" (month), the ISO year, "-W" and the ISO week
// number without leading zeros (week; 30 December 2024 gives "2025-W1"),
// "%Y-%m-%d" (day).
QString period_key(NaiveDateTime t, Period period);

// The calendar date of a date-time.
struct CivilDate {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};
CivilDate civil_date(NaiveDateTime t);

// The ISO 8601 week of the day of a date-time: the week-numbering year (the
// year of the week's Thursday) and the week number, 1 to 53. 30 December 2024
// is in week 1 of 2025, 1 January 2021 in week 53 of 2020.
struct IsoWeek {
  int year;
  int week;
};
IsoWeek iso_week(NaiveDateTime t);

// The hour of the day, 0 to 23.
int hour_of_day(NaiveDateTime t);

}  // namespace qv
