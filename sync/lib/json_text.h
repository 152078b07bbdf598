// JSON values and the text forms the client writes them in, and the strict reader of received texts.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lib {

// Objects of `Json` iterate their members in byte order of the keys, which for
// UTF-8 is code-point order: the sorted order every record text needs.
using Json = nlohmann::json;
// Insertion-ordered values, for the texts that keep the order they were built in.
using OrderedJson = nlohmann::ordered_json;

// How a value is written. One writer serves every text form of the client.
struct TextForm {
    // Blanks of indentation per level; negative writes one line.
    int indent = -1;
    // Between members or elements, and between a key and its value, on one line.
    std::string_view item_separator = ", ";
    std::string_view key_separator = ": ";
    // Members whose value is null are left out, at every depth (array elements stay).
    bool drop_null_members = false;
    // Members in key order; only matters for insertion-ordered values.
    bool sort_keys = false;
};

// The record form: sorted keys, nulls dropped, ", " and ": " or 4-blank indentation.
TextForm record_form(bool pretty);
// The insertion-ordered form with nulls kept: ", " and ": " or 4-blank indentation.
TextForm ordered_form(bool pretty);
// The canonical form: one line, sorted keys, "," and ":" without blanks, nulls kept.
TextForm canonical_form();

std::string write_json(const Json& value, const TextForm& form);
std::string write_json(const OrderedJson& value, const TextForm& form);
void write_json(std::string& out, const Json& value, const TextForm& form);
void write_json(std::string& out, const OrderedJson& value, const TextForm& form);

// The shortest text that reads back to the same double: positional with at
// least one decimal while the decimal exponent lies in [-4, 15], else
// scientific with a two-digit exponent (1.0, 0.0001, 1e+16, 1.5e-07, -0.0);
// NaN, Infinity and -Infinity as those words.
std::string format_real(double value);
void append_real(std::string& out, double value);

// Appends `text` as a quoted JSON string, ASCII only: every character outside
// blank to tilde is escaped. Fails on text that is not valid UTF-8.
void append_quoted(std::string& out, std::string_view text);

// Received texts nest at most this deep; deeper ones are refused, not recursed into.
inline constexpr int MAX_JSON_DEPTH = 512;

// The reader's refusal of a text that is not exactly one JSON value.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `text` exactly as received: JSON white space around the value is
// accepted, anything else (a NUL, a byte-order mark, a second value) is a
// JsonParseError, as are nesting deeper than MAX_JSON_DEPTH and a number
// beyond the range of a double (1e400). Numbers keep their kind: 12 stays an
// integer and 12.0 a real.
Json parse_json_strict(std::string_view text);

// One member of a received object, as read.
struct JsonMember {
    std::string key;
    Json value;
};

// Reads `text` as parse_json_strict does, when it is one object whose
// members are all null, booleans, numbers or texts, into `members` in text
// order (a repeated key appears as often as it is written), without building
// the object. False for any other text, a refused one included, with
// `members` left empty: parse_json_strict then gives the value or the error.
bool read_flat_object(std::string_view text, std::vector<JsonMember>& members);

}  // namespace lib
