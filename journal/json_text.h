// The JSON text form of the journal's result files: indented, members in their order, text written as UTF-8, reals in their shortest round-trip form.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The end of a line in the text files the journal writes.
#ifdef _WIN32
inline constexpr std::string_view TEXT_FILE_LINE_END = "\r\n";
#else
inline constexpr std::string_view TEXT_FILE_LINE_END = "\n";
#endif

// Spaces per nesting level.
inline constexpr int JSON_INDENT = 2;

// Appends the text of `value` as it stands at nesting `level`: every array
// element and object member on a line of its own, indented by JSON_INDENT
// spaces per level, ": " after a key, "," after every element but the last;
// "[]" and "{}" for empty containers; members in their stored order; texts as
// UTF-8 with only the quotation mark, the backslash and the control characters
// escaped; integers without a point; reals in their shortest round-trip form
// ("3.0", "1e-05"), "NaN", "Infinity" and "-Infinity" for the non-finite ones.
// No line end after the last line.
void append_json_text(std::string& out, const nlohmann::ordered_json& value, int level = 0);
std::string json_text(const nlohmann::ordered_json& value);

// Appends a JSON array in the same form at nesting `level` whose `count`
// elements come one at a time from `element(i)`, so a long list never has to
// exist as one value.
template <typename Element>
void append_json_array(std::string& out, std::size_t count, Element&& element, int level = 0) {
  if (count == 0) {
    out += "[]";
    return;
  }
  out += '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += TEXT_FILE_LINE_END;
    out.append(static_cast<std::size_t>((level + 1) * JSON_INDENT), ' ');
    append_json_text(out, element(i), level + 1);
  }
  out += TEXT_FILE_LINE_END;
  out.append(static_cast<std::size_t>(level * JSON_INDENT), ' ');
  out += ']';
}

}  // namespace qv
