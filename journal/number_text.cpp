/*
 * Converts numbers to text and back without regard to the locale, on top of std::to_chars and
 * std::from_chars. The writers take correct digits from the library and only change their layout;
 * rounding to decimals goes through the fixed text, so a rounded value and its printed form agree.
 * The readers check the text themselves where from_chars is stricter or looser than wanted, then
 * let it convert. The typed and the finite reader build on parse_real_text, while
 * parse_plain_decimal has its own scanner.
 */
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace qv {

namespace {

// Copies without the terminating zero and returns the new length.
std::size_t put(char* out, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out + at, text, n);
  return at + n;
}

}  // namespace

std::size_t write_repr_real(double x, char* out) {
  if (std::isnan(x)) return put(out, 0, "nan");
  if (std::isinf(x)) return put(out, 0, x < 0 ? "-inf" : "inf");

  // The shortest round-trip digits come from to_chars in scientific form,
  // "d.ddde±XX"; only the layout is changed here.
  char sci[REPR_BUFFER_SIZE];
  const auto res = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
  const char* p = sci;
  const char* end = res.ptr;
  std::size_t n = 0;
  if (*p == '-') {
    out[n++] = '-';
    ++p;
  }
  char digits[REPR_BUFFER_SIZE];
  int ndigits = 0;
  while (p < end && *p != 'e') {
    if (*p != '.') digits[ndigits++] = *p;
    ++p;
  }
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a plus is stepped over.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  const int point = exponent + 1;  // digits before the decimal point

  // At the edges, 0.0001 has `point` -3 and stays in plain form, 0.00001 has -4 and becomes
  // "1e-05"; 1e15 has 16 and is written out, 1e16 has 17 and is not.
  if (point > -4 && point <= 16) {
    if (point <= 0) {
      out[n++] = '0';
      out[n++] = '.';
      for (int i = 0; i < -point; ++i) out[n++] = '0';
      std::memcpy(out + n, digits, ndigits);
      n += ndigits;
    } else if (point >= ndigits) {
      std::memcpy(out + n, digits, ndigits);
      n += ndigits;
      // Shortest digits drop trailing zeros, so they are put back: 100000 arrives as the single
      // digit 1 with `point` 6 and gets five zeros.
      for (int i = ndigits; i < point; ++i) out[n++] = '0';
      out[n++] = '.';
      out[n++] = '0';
    } else {
      std::memcpy(out + n, digits, point);
      n += point;
      out[n++] = '.';
      std::memcpy(out + n, digits + point, ndigits - point);
      n += ndigits - point;
    }
    return n;
  }

  out[n++] = digits[0];
  if (ndigits > 1) {
    out[n++] = '.';
    std::memcpy(out + n, digits + 1, ndigits - 1);
    n += ndigits - 1;
  }
  out[n++] = 'e';
  out[n++] = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // The exponent has at least two digits: "1e-05", but "1e-300".
  if (magnitude < 10) out[n++] = '0';
  const auto exp_res = std::to_chars(out + n, out + REPR_BUFFER_SIZE, magnitude);
  return static_cast<std::size_t>(exp_res.ptr - out);
}

QString repr_real(double x) {
  char buf[REPR_BUFFER_SIZE];
  return QString::fromLatin1(buf, static_cast<qsizetype>(write_repr_real(x, buf)));
}

void append_repr_real(QByteArray& out, double x) {
  char buf[REPR_BUFFER_SIZE];
  out.append(buf, static_cast<qsizetype>(write_repr_real(x, buf)));
}

// Negative `decimals` count as 0. The sign survives rounding to zero: -0.004 with two decimals
// gives "-0.00".
QString fixed_text(double x, int decimals) {
  if (std::isnan(x)) return QStringLiteral("nan");
  if (std::isinf(x)) return x < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
  // to_chars with a precision rounds the exact binary value, ties to even.
  // The largest real has 309 digits before the point; tables write thousands
  // of these texts, so the usual sizes stay off the heap.
  const int places = decimals < 0 ? 0 : decimals;
  constexpr std::size_t STACK_SIZE = 400;
  // Room for 309 digits, a sign, a point and the decimals, with some to spare, so the conversion
  // below cannot run out of space. Up to 70 decimals fit the stack buffer.
  const std::size_t size = 330 + static_cast<std::size_t>(places);
  char stack[STACK_SIZE];
  std::string heap;
  char* buf = stack;
  if (size > STACK_SIZE) {
    heap.resize(size);
    buf = heap.data();
  }
  const auto res = std::to_chars(buf, buf + size, x, std::chars_format::fixed, places);
  return QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
}

QString grouped_fixed_text(double x, int decimals) {
  QString text = fixed_text(x, decimals);
  if (!std::isfinite(x)) return text;
  const qsizetype first = text.startsWith(u'-') ? 1 : 0;
  qsizetype point = text.indexOf(u'.');
  // With no decimals there is no point, and the whole part ends with the text.
  if (point < 0) point = text.size();
  // Working from right to left keeps the positions still to come valid. In "-123456.00" a comma
  // goes in at 4; the next position, 1, is where the digits start, so none follows the sign.
  for (qsizetype at = point - 3; at > first; at -= 3) text.insert(at, u',');
  return text;
}

double round_half_even(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  const QByteArray text = fixed_text(x, decimals).toLatin1();
  double back = 0.0;
  std::from_chars(text.constData(), text.constData() + text.size(), back);
  return back;
}

QString integer_text(long long n) { return QString::number(n); }

// The comparison also holds for -0.0, which is thereby replaced by a plain zero.
QString whole_number_text(double x) { return fixed_text(x == 0.0 ? 0.0 : x, 0); }

// The pairs are applied in order, so a placeholder inside an inserted value is filled too if a
// later pair names it.
QString fill_placeholders(QString text, std::initializer_list<std::pair<const char*, QString>> values) {
  for (const auto& [name, value] : values) {
    text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
  }
  return text;
}

QString value_text(const Value& v) {
  struct Text {
    QString operator()(std::monostate) const { return {}; }
    QString operator()(long long i) const { return integer_text(i); }
    QString operator()(double d) const { return repr_real(d); }
    QString operator()(const QString& s) const { return s; }
    QString operator()(const QByteArray& b) const { return QString::fromUtf8(b); }
  };
  return std::visit(Text{}, v);
}

// Appends straight to the bytes, without a QString in between for numbers. Byte values are copied
// unchanged, whereas value_text decodes them as UTF-8.
void append_value_text(QByteArray& out, const Value& v) {
  struct Append {
    QByteArray& out;
    void operator()(std::monostate) const {}
    void operator()(long long i) const {
      // The longest 64-bit integer text has 20 characters, so the result needs no check.
      char buf[24];
      const auto res = std::to_chars(buf, buf + sizeof buf, i);
      out.append(buf, static_cast<qsizetype>(res.ptr - buf));
    }
    void operator()(double d) const { append_repr_real(out, d); }
    void operator()(const QString& s) const { out.append(s.toUtf8()); }
    void operator()(const QByteArray& b) const { out.append(b); }
  };
  std::visit(Append{out}, v);
}

std::optional<double> parse_real_text(QStringView text) {
  const QStringView t = text.trimmed();
  if (t.isEmpty() || t.size() > 400) return std::nullopt;
  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(t.size()));
  for (const QChar c : t) {
    // Digits of other scripts are refused here, and the cast below loses nothing.
    if (c.unicode() > 0x7f) return std::nullopt;
    ascii.push_back(static_cast<char>(c.unicode()));
  }
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  bool negative = false;
  // The sign is taken off by hand because from_chars knows no plus. A second sign is refused, or
  // "+-5" would read as -5.
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
    if (first == last || *first == '+' || *first == '-') return std::nullopt;
  }
  // from_chars would take "nan(...)", which is no number text.
  if (std::memchr(first, '(', static_cast<std::size_t>(last - first))) return std::nullopt;
  double value = 0.0;
  auto res = std::from_chars(first, last, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // On a range error `value` was not set. Where long double reaches further than double, 1e400
    // can be read there, and narrowing it gives infinity.
    long double wide = 0.0L;
    res = std::from_chars(first, last, wide, std::chars_format::general);
    value = static_cast<double>(wide);
    if (res.ec == std::errc::result_out_of_range) {
      // Past even the wide range: with at most 400 characters only a huge
      // exponent gets here, and its sign says which way the value went.
      const char* e = static_cast<const char*>(std::memchr(first, 'e', static_cast<std::size_t>(last - first)));
      if (e == nullptr) e = static_cast<const char*>(std::memchr(first, 'E', static_cast<std::size_t>(last - first)));
      value = (e != nullptr && e + 1 < last && e[1] == '-') ? 0.0 : HUGE_VAL;
      res.ec = std::errc();
    }
  }
  // `res.ptr` still marks where the number ended, even after a range error was cleared, so
  // trailing characters as in "1e99999x" give nothing.
  if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
  return negative ? -value : value;
}

std::optional<double> parse_typed_real(QStringView text) {
  if (!text.contains(u'_')) return parse_real_text(text);
  const auto is_digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  QString joined;
  joined.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'_') {
      joined.append(text[i]);
      continue;
    }
    // The neighbours are looked up in the original text, so "1__0" fails at its first underscore,
    // as do "_1" and "1_.5".
    if (i == 0 || i + 1 == text.size() || !is_digit(text[i - 1]) || !is_digit(text[i + 1])) return std::nullopt;
  }
  return parse_real_text(joined);
}

std::optional<double> parse_finite_real_text(QStringView text) {
  const std::optional<double> value = parse_real_text(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> parse_plain_decimal(QStringView text) {
  const QStringView t = text.trimmed();
  const auto is_digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
  qsizetype i = 0;
  const qsizetype n = t.size();
  bool negative = false;
  if (i < n && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  const qsizetype mantissa = i;
  qsizetype whole = 0;
  while (i < n && is_digit(t[i])) ++i, ++whole;
  qsizetype fraction = 0;
  if (i < n && t[i] == u'.') {
    ++i;
    while (i < n && is_digit(t[i])) ++i, ++fraction;
  }
  // Refuses texts such as ".", "+" and "e5", while "5." and ".5" pass.
  if (whole + fraction == 0) return std::nullopt;
  const qsizetype mantissa_end = i;
  bool exponent_negative = false;
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) exponent_negative = t[i++] == u'-';
    qsizetype digits = 0;
    while (i < n && is_digit(t[i])) ++i, ++digits;
    // from_chars would read "1e" as 1 and stop before the "e"; here an exponent without digits
    // makes the whole text invalid.
    if (digits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;

  // Only ASCII digits, signs, "." and "e" are left: from_chars reads them.
  std::string ascii;
  // The copy starts after the sign, because from_chars takes no plus.
  ascii.reserve(static_cast<std::size_t>(n - mantissa));
  for (qsizetype k = mantissa; k < n; ++k) ascii.push_back(static_cast<char>(t[k].unicode()));
  double value = 0.0;
  const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a real: what the digits say, in the range.
    const bool has_nonzero_digit =
        std::any_of(t.begin() + mantissa, t.begin() + mantissa_end, [](QChar c) { return c.unicode() > u'0' && c.unicode() <= u'9'; });
    value = (!has_nonzero_digit || exponent_negative) ? 0.0 : std::numeric_limits<double>::infinity();
  }
  // The sign is put back last, so "-0" reads as negative zero.
  return negative ? -value : value;
}

}  // namespace qv
