// The journal's number texts: shortest round-trip reals, fixed decimals rounded half to even, lenient real reading.
#pragma once

#include "value.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>

namespace qv {

// Enough room for any text write_repr_real produces.
inline constexpr std::size_t REPR_BUFFER_SIZE = 32;

// The shortest decimal text that reads back to `x`, with a point whatever the
// locale and at least one digit after it ("3.0", "-12.5", "100000.0"); in
// exponent form below 0.0001 or from 1e16 on ("1e-05", "1.5e+16"); "inf",
// "-inf" and "nan" for the non-finite values. Writes into `out` (at least
// REPR_BUFFER_SIZE bytes, not terminated) and returns the length.
std::size_t write_repr_real(double x, char* out);
QString repr_real(double x);
void append_repr_real(QByteArray& out, double x);

// `x` with exactly `decimals` digits after the point, rounded from its exact
// binary value with ties to even: fixed_text(0.125, 2) is "0.12" and
// fixed_text(2.675, 2) is "2.67" (2.675 is stored a little below).
QString fixed_text(double x, int decimals);

// fixed_text with a comma between the groups of three digits of the whole
// part, whatever the locale: grouped_fixed_text(1500000, 2) is
// "1,500,000.00", grouped_fixed_text(-1234.5, 2) "-1,234.50".
QString grouped_fixed_text(double x, int decimals);

// `x` rounded to `decimals` digits the same way, as a real.
double round_half_even(double x, int decimals);

// Plain decimal text of an integer.
QString integer_text(long long n);

// A whole real (a floor or a ceiling) as plain digits without a point or a
// sign for zero: -0.0 is "0", -3.0 "-3", 1e20 "100000000000000000000".
// Never cast through a 64-bit integer, so huge values print in full.
QString whole_number_text(double x);

// A template with named placeholders filled in, for texts a translation may
// reorder: the pair {"size:.2f", fixed_text(x, 2)} replaces every "{size:.2f}"
// and {"count", ...} every "{count}". Placeholders without a value stay.
QString fill_placeholders(QString text, std::initializer_list<std::pair<const char*, QString>> values);

// The text of a value as files and tables write it: none gives the empty
// text, an integer its decimal text, a real repr_real, a text itself and
// bytes their UTF-8 reading.
QString value_text(const Value& v);
void append_value_text(QByteArray& out, const Value& v);

// Reads a decimal real number from a text: blanks around it are allowed, so
// are a sign, an exponent and the words inf, infinity and nan in any case.
// Nothing when the text holds anything else. An exponent beyond the range of
// a real gives an infinity ("1e99999") or a zero ("1e-99999").
std::optional<double> parse_real_text(QStringView text);

// A number as a trader types it: what parse_real_text reads, and also digits
// grouped by single underscores between them ("1_250.5"). Nothing for any
// other text (a decimal comma, digits grouped by blanks or commas).
std::optional<double> parse_typed_real(QStringView text);

// The same reading, but only a finite value counts: "nan", "inf" and
// "1e999" give nothing, so such a text can never reach a settings file.
std::optional<double> parse_finite_real_text(QStringView text);

// Reads a plain decimal number: blanks around it, an optional sign, decimal
// digits with at most one point (digits on at least one side of it), and an
// optional exponent ("e" or "E", an optional sign, digits). No words such as
// inf or nan, no grouping, no other decimal mark: "1,234.50", "12 %" and ""
// give nothing. A number beyond the range of a real reads as an infinity (or
// a zero), never as nothing.
std::optional<double> parse_plain_decimal(QStringView text);

}  // namespace qv
