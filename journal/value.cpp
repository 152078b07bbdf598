/*
 * Converts a Value into a number or a text by testing which alternative it holds. A kind that does
 * not fit gives an empty result, so callers choose their own fallback.
 */
#include "value.h"

#include "number_text.h"

namespace qv {

std::optional<double> number_of(const Value& v) {
  // Integers beyond 2^53 in size may be rounded, as a double cannot hold them all exactly.
  if (const auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

std::optional<double> read_real(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<QString>(&v)) return parse_real_text(*s);
  return std::nullopt;
}

// A real -0.0 counts as zero too, while NaN does not.
bool equals_zero(const Value& v) {
  const auto n = number_of(v);
  return n && *n == 0.0;
}

QString text_of(const Value& v) {
  if (const auto* s = std::get_if<QString>(&v)) return *s;
  return {};
}

void PrintTo(const Value& v, std::ostream* os) {
  struct Printer {
    std::ostream* os;
    void operator()(std::monostate) const { *os << "none"; }
    void operator()(long long i) const { *os << "integer(" << i << ")"; }
    void operator()(double d) const { *os << "real(" << repr_real(d).toStdString() << ")"; }
    void operator()(const QString& s) const { *os << "text(\"" << s.toStdString() << "\")"; }
    // Only the length is printed, never the content.
    void operator()(const QByteArray& b) const { *os << "bytes(" << b.size() << ")"; }
  };
  std::visit(Printer{os}, v);
}

}  // namespace qv
