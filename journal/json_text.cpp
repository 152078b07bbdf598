/*
 * Writes a JSON value as indented text by walking it recursively. append_json_text picks the form
 * by value type: containers recurse with level + 1, reals and integers go through their own
 * writers, and texts, booleans and null through nlohmann's dump. Arrays use append_json_array,
 * which calls back into append_json_text for its elements, so nested values share one layout.
 */
#include "json_text.h"

#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace qv {

namespace {

void new_line(std::string& out, int level) {
  out += TEXT_FILE_LINE_END;
  out.append(static_cast<std::size_t>(level * JSON_INDENT), ' ');
}

void append_real(std::string& out, double x) {
  if (std::isnan(x)) {
    out += "NaN";
  } else if (std::isinf(x)) {
    out += x < 0 ? "-Infinity" : "Infinity";
  } else {
    char buf[REPR_BUFFER_SIZE];
    out.append(buf, write_repr_real(x, buf));
  }
}

template <typename Integer>
void append_integer(std::string& out, Integer n) {
  // The longest 64-bit integers take 20 characters, so 24 hold either type and to_chars cannot run
  // out of room.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

// With the replace handler, invalid UTF-8 becomes U+FFFD instead of making dump throw.
void append_leaf(std::string& out, const nlohmann::ordered_json& value) {
  // nlohmann writes texts, booleans and null the way the files need them
  // (raw UTF-8, lower-case \u00XX for control characters).
  out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void append_json_text(std::string& out, const nlohmann::ordered_json& value, int level) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::array:
      append_json_array(
          out, value.size(), [&value](std::size_t i) -> const nlohmann::ordered_json& { return value[i]; }, level);
      return;
    case nlohmann::ordered_json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        new_line(out, level + 1);
        // Wrapping the key as a JSON text gives it the same quoting and escaping as a text value.
        append_leaf(out, nlohmann::ordered_json(key));
        out += ": ";
        append_json_text(out, member, level + 1);
      }
      // The closing brace lines up with its owner: at level 1 the members start after 4 spaces,
      // the brace after 2.
      new_line(out, level);
      out += '}';
      return;
    }
    case nlohmann::ordered_json::value_t::number_float:
      append_real(out, value.get<double>());
      return;
    case nlohmann::ordered_json::value_t::number_integer:
      append_integer(out, value.get<std::int64_t>());
      return;
    case nlohmann::ordered_json::value_t::number_unsigned:
      append_integer(out, value.get<std::uint64_t>());
      return;
    // What was appended before the throw stays in `out`.
    case nlohmann::ordered_json::value_t::binary:
    case nlohmann::ordered_json::value_t::discarded:
      throw std::invalid_argument("JSON value without a text form");
    default:
      append_leaf(out, value);
      return;
  }
}

std::string json_text(const nlohmann::ordered_json& value) {
  std::string out;
  append_json_text(out, value);
  return out;
}

}  // namespace qv
