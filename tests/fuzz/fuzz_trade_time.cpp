// Fuzzes the journal's reader of trade time texts and what it derives from each time read.
#include "fuzz_check.h"
#include "trade_time.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using qv::NaiveDateTime;

void check_time(const std::optional<NaiveDateTime>& time) {
  if (!time) return;
  const QString text = time->to_text();
  fuzz::check(text.size() == 19, "a time read whose text has another length");
  fuzz::check(qv::parse_dt(QStringView(text)) == time, "a time read does not read back from its text");
  fuzz::check(time->to_qdatetime().isValid(), "a time read with no valid date-time");
  for (const qv::Period period : {qv::Period::Month, qv::Period::Week, qv::Period::Day}) {
    (void)qv::period_key(*time, period);
    (void)qv::period_number(*time, period);
  }
}

// "DDDD-DD-DD DD:DD:DD" with ASCII digits.
bool has_exact_shape(const QString& text) {
  static const QString shape = QStringLiteral("0000-00-00 00:00:00");
  if (text.size() != shape.size()) return false;
  for (qsizetype i = 0; i < shape.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (shape[i] == u'0' ? !(c >= u'0' && c <= u'9') : c != shape[i].unicode()) return false;
  }
  return true;
}

// A text of the exact form reads as Qt's calendar reads it, in UTC.
void check_against_qt(const QString& text, const std::optional<NaiveDateTime>& time) {
  if (!has_exact_shape(text)) return;
  // Date and time apart, so that no local daylight-saving gap is involved.
  const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  const QTime clock = QTime::fromString(text.right(8), QStringLiteral("HH:mm:ss"));
  const QDateTime qt = date.isValid() && clock.isValid() ? QDateTime(date, clock, QTimeZone::utc()) : QDateTime();
  fuzz::check(time.has_value() == qt.isValid(), "a trade time read where Qt's calendar refuses it, or the reverse");
  if (time) fuzz::check(time->seconds == qt.toSecsSinceEpoch(), "a trade time read as another moment than Qt's");
}

void read_all(const QString& text) {
  const auto full = qv::parse_dt(QStringView(text));
  check_time(full);
  check_against_qt(text, full);
  fuzz::check(qv::parse_dt(qv::Value(text)) == full, "the two ways of reading a text differ");
  const auto close = qv::parse_close_date(qv::Value(text));
  check_time(close);
  fuzz::check(!full || close == full, "a full trade time read otherwise as a close date");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The text as the database hands it over (UTF-8), and the same bytes as
  // UTF-16 units, which reach characters no UTF-8 decoder gives.
  read_all(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  std::vector<char16_t> units(size / 2);
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  read_all(QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size())));
  return 0;
}
