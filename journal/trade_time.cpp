/*
 * Reads the journal's date texts into seconds since 1970-01-01 without any time zone, and turns
 * such times back into texts, calendar fields and grouping keys. Parsing tries a fixed
 * 19-character form first and falls back to a cursor-based reader that also takes one-digit
 * fields. Everything derived from a time goes through day_of, which rounds down to the day, so
 * times before 1970 work like later ones. period_number and period_key group by the same day,
 * month or ISO week, one as a number and the other as text.
 */
#include "trade_time.h"

#include <QTimeZone>

#include <chrono>

namespace qv {

namespace {

using namespace std::chrono;

constexpr qint64 SECONDS_PER_DAY = 86400;

// A cursor over the text between p and end. A failed read may already have moved it, so callers
// give up at the first failure instead of trying another form.
struct Reader {
  const QChar* p;
  const QChar* end;

  bool at_end() const { return p == end; }
  static bool is_digit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

  // Between `min` and `max` ASCII digits.
  bool number(int min, int max, int& out) {
    int n = 0;
    int value = 0;
    // Stops after max digits, which also keeps the value within an int. With max 2, "123" yields
    // 12 and leaves the 3 for the next step to refuse.
    while (p != end && n < max && is_digit(*p)) {
      value = value * 10 + (p->unicode() - u'0');
      ++p;
      ++n;
    }
    out = value;
    return n >= min;
  }
  bool literal(char16_t c) {
    if (p == end || p->unicode() != c) return false;
    ++p;
    return true;
  }
  // One blank or more.
  bool blanks() {
    const QChar* start = p;
    while (p != end && p->isSpace()) ++p;
    return p != start;
  }
};

bool valid_date(int y, int m, int d) {
  static constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  // 2000 is a leap year by the 400 rule, 1900 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= DAYS_IN_MONTH[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Days from 1970-01-01 of a valid proleptic Gregorian date.
sys_days civil_day(int y, int m, int d) {
  // Does not check its arguments; callers run valid_date first.
  return sys_days{year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}};
}

std::optional<sys_days> read_date(Reader& r) {
  int y = 0;
  int m = 0;
  int d = 0;
  // The year needs exactly four digits while month and day may have one, so "2024-3-5" is read.
  if (!r.number(4, 4, y) || !r.literal(u'-') || !r.number(1, 2, m) || !r.literal(u'-') || !r.number(1, 2, d)) {
    return std::nullopt;
  }
  if (!valid_date(y, m, d)) return std::nullopt;
  return civil_day(y, m, d);
}

NaiveDateTime at(sys_days date, int h, int mi, int s) {
  // The day count is widened to 64 bits before the multiplication. 1970-01-02 at 01:00:00 gives
  // 86400 + 3600 = 90000.
  return NaiveDateTime{static_cast<qint64>(date.time_since_epoch().count()) * SECONDS_PER_DAY + h * 3600 + mi * 60 + s};
}

// The form every synchronised trade carries, "YYYY-MM-DD HH:MM:SS", read
// without the general reader: the curves read it for every trade.
std::optional<std::optional<NaiveDateTime>> read_exact_form(QStringView t) {
  // The outer optional says whether the text has this form, the inner one whether it names a real
  // time. An empty outer sends parse_dt on to the general reader; "2024-02-30 10:00:00" has the
  // form but no such day, so it ends as an empty inner one.
  if (t.size() != 19) return std::nullopt;
  const char16_t* c = t.utf16();
  if (c[4] != u'-' || c[7] != u'-' || c[10] != u' ' || c[13] != u':' || c[16] != u':') return std::nullopt;
  unsigned digit[19];
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
    // The subtraction is unsigned, so a character below '0' wraps to a huge number and a single
    // comparison catches both sides.
    digit[i] = static_cast<unsigned>(c[i]) - u'0';
    if (digit[i] > 9) return std::nullopt;
  }
  const int y = static_cast<int>(digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3]);
  const int m = static_cast<int>(digit[5] * 10 + digit[6]);
  const int d = static_cast<int>(digit[8] * 10 + digit[9]);
  const int h = static_cast<int>(digit[11] * 10 + digit[12]);
  const int mi = static_cast<int>(digit[14] * 10 + digit[15]);
  const int s = static_cast<int>(digit[17] * 10 + digit[18]);
  if (!valid_date(y, m, d) || h > 23 || mi > 59 || s > 59) return std::optional<NaiveDateTime>{};
  return std::optional<NaiveDateTime>{at(civil_day(y, m, d), h, mi, s)};
}

sys_days day_of(NaiveDateTime t) {
  qint64 days = t.seconds / SECONDS_PER_DAY;
  // Division truncates toward zero, so a negative remainder needs one day less: -1 second gives 0
  // and then -1, which is 1969-12-31.
  if (t.seconds % SECONDS_PER_DAY < 0) --days;
  return sys_days{std::chrono::days{days}};
}

IsoWeek iso_week_of_day(sys_days date) {
  // The ISO week belongs to the year of its Thursday.
  const unsigned iso_weekday = weekday{date}.iso_encoding();  // Monday 1 ... Sunday 7
  // Back to Monday, then on to Thursday. Friday 2021-01-01 leads to Thursday 2020-12-31, which is
  // 365 days after January 1st; 365 / 7 + 1 makes it week 53 of 2020.
  const sys_days thursday = date - std::chrono::days{iso_weekday - 1} + std::chrono::days{3};
  const year y = year_month_day{thursday}.year();
  const sys_days first = sys_days{y / January / 1};
  return {static_cast<int>(y), static_cast<int>((thursday - first).count() / 7 + 1)};
}

QString two(unsigned n) { return QString::number(n).rightJustified(2, u'0'); }

}  // namespace

QDateTime NaiveDateTime::to_qdatetime() const {
  // UTC has no clock changes, so the fields come out as they were read.
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

QString NaiveDateTime::to_text() const {
  const sys_days date = day_of(*this);
  const year_month_day ymd{date};
  // Seconds since midnight, 0 to 86399 even before 1970, because day_of rounds down.
  const qint64 rest = seconds - static_cast<qint64>(date.time_since_epoch().count()) * SECONDS_PER_DAY;
  return QString::number(static_cast<int>(ymd.year())).rightJustified(4, u'0') + u'-' +
         two(static_cast<unsigned>(ymd.month())) + u'-' + two(static_cast<unsigned>(ymd.day())) + u' ' +
         two(static_cast<unsigned>(rest / 3600)) + u':' + two(static_cast<unsigned>(rest / 60 % 60)) + u':' +
         two(static_cast<unsigned>(rest % 60));
}

std::optional<NaiveDateTime> parse_dt(QStringView t) {
  if (auto exact = read_exact_form(t)) return *exact;
  Reader r{t.data(), t.data() + t.size()};
  const std::optional<sys_days> date = read_date(r);
  // At least one blank must follow the date, so a date alone is refused here; parse_close_date
  // accepts it.
  if (!date || !r.blanks()) return std::nullopt;
  int h = 0;
  int mi = 0;
  int s = 0;
  if (!r.number(1, 2, h) || !r.literal(u':') || !r.number(1, 2, mi) || !r.literal(u':') || !r.number(1, 2, s) ||
      !r.at_end()) {
    return std::nullopt;
  }
  if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  return at(*date, h, mi, s);
}

std::optional<NaiveDateTime> parse_dt(const Value& t) {
  const auto* text = std::get_if<QString>(&t);
  // Null and numeric values are no dates, and nothing is converted from them.
  if (!text) return std::nullopt;
  return parse_dt(QStringView(*text));
}

std::optional<NaiveDateTime> parse_date(QStringView t) {
  Reader r{t.data(), t.data() + t.size()};
  const std::optional<sys_days> date = read_date(r);
  if (!date || !r.at_end()) return std::nullopt;
  return at(*date, 0, 0, 0);
}

std::optional<NaiveDateTime> parse_close_date(const Value& t) {
  const auto* text = std::get_if<QString>(&t);
  if (!text) return std::nullopt;
  if (auto full = parse_dt(QStringView(*text))) return full;
  // A date without a time counts as midnight of that day.
  return parse_date(QStringView(*text));
}

std::int64_t day_number(NaiveDateTime t) { return day_of(t).time_since_epoch().count(); }

Period period_from_name(QStringView name) {
  if (name == u"month") return Period::Month;
  if (name == u"week") return Period::Week;
  // Every other name, an unknown one included, means days.
  return Period::Day;
}

std::int64_t period_number(NaiveDateTime t, Period period) {
  const sys_days date = day_of(t);
  switch (period) {
    case Period::Month: {
      const year_month_day ymd{date};
      // Neighbouring months get neighbouring numbers, also across a year: December 2024 is 24299
      // and January 2025 is 24300.
      return static_cast<std::int64_t>(static_cast<int>(ymd.year())) * 12 + static_cast<unsigned>(ymd.month()) - 1;
    }
    case Period::Week: {
      const IsoWeek w = iso_week_of_day(date);
      // Rises with time but jumps at the turn of the year, from 202053 to 202101, so a difference
      // is not a count of weeks.
      return static_cast<std::int64_t>(w.year) * 100 + w.week;
    }
    case Period::Day:
      break;
  }
  return date.time_since_epoch().count();
}

QString period_key(NaiveDateTime t, Period period) {
  const sys_days date = day_of(t);
  const year_month_day ymd{date};
  const QString y = QString::number(static_cast<int>(ymd.year())).rightJustified(4, u'0');
  switch (period) {
    case Period::Month:
      return y + u'-' + two(static_cast<unsigned>(ymd.month()));
    case Period::Week: {
      const IsoWeek w = iso_week_of_day(date);
      // Takes the ISO year and not the calendar year in y, so 2021-01-01 gives "2020-W53". The
      // week number is not padded: "2024-W5".
      return QString::number(w.year) + QStringLiteral("-W") + QString::number(w.week);
    }
    case Period::Day:
      break;
  }
  return y + u'-' + two(static_cast<unsigned>(ymd.month())) + u'-' + two(static_cast<unsigned>(ymd.day()));
}

CivilDate civil_date(NaiveDateTime t) {
  const year_month_day ymd{day_of(t)};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

IsoWeek iso_week(NaiveDateTime t) { return iso_week_of_day(day_of(t)); }

int hour_of_day(NaiveDateTime t) {
  // Measured from the day's own midnight, so one second before 1970 is hour 23.
  const qint64 since_midnight = t.seconds - static_cast<qint64>(day_of(t).time_since_epoch().count()) * SECONDS_PER_DAY;
  return static_cast<int>(since_midnight / 3600);
}

}  // namespace qv
