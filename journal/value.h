// One database value as the journal carries it: none, integer, real, text or bytes, each kept apart.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <ostream>
#include <variant>

namespace qv {

// The alternatives follow SQLite's storage classes. An integer and a real of
// the same amount are different values: they print differently ("0", "0.0").
using Value = std::variant<std::monostate, long long, double, QString, QByteArray>;

inline bool is_null(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline bool is_integer(const Value& v) { return std::holds_alternative<long long>(v); }
inline bool is_real(const Value& v) { return std::holds_alternative<double>(v); }
inline bool is_text(const Value& v) { return std::holds_alternative<QString>(v); }
inline bool is_bytes(const Value& v) { return std::holds_alternative<QByteArray>(v); }

// The amount of an integer or a real; nothing for any other kind.
std::optional<double> number_of(const Value& v);

// An integer or a real as is; a text read as a decimal real number (blanks
// around it allowed, "1e3", "inf" and "nan" accepted); nothing otherwise.
std::optional<double> read_real(const Value& v);

// True when `v` is a number equal to 0 (a null or a text "0" is not).
bool equals_zero(const Value& v);

// The text of a text value; the empty text for every other kind.
QString text_of(const Value& v);

// For test failure output: the kind and the value, e.g. real(3) or text("a").
void PrintTo(const Value& v, std::ostream* os);

}  // namespace qv
