/*
 * Turns JSON values into text and received text into values. write_json runs a recursive Writer
 * over either value type, with a TextForm steering separators, indentation, member order and
 * dropped nulls; strings and reals go through append_quoted and append_real at whatever depth they
 * occur. On the way in, parse_json_strict and read_flat_object both scan the raw bytes first and
 * then hand the text to nlohmann: the former builds a value, the latter collects members through
 * parser callbacks.
 */
#include "lib/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace lib {

TextForm record_form(bool pretty) {
    TextForm form;
    form.indent = pretty ? 4 : -1;
    // When indenting, a line break follows the separator, so a blank after the comma would be left
    // trailing on the line.
    form.item_separator = pretty ? "," : ", ";
    form.drop_null_members = true;
    form.sort_keys = true;
    return form;
}

TextForm ordered_form(bool pretty) {
    TextForm form;
    form.indent = pretty ? 4 : -1;
    form.item_separator = pretty ? "," : ", ";
    return form;
}

TextForm canonical_form() {
    TextForm form;
    form.item_separator = ",";
    form.key_separator = ":";
    form.sort_keys = true;
    return form;
}

void append_real(std::string& out, double value) {
    // NaN and the infinities leave early because their to_chars text has no exponent part to split
    // off.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // Shortest round-trip digits in scientific notation, then our own layout.
    char buf[64];
    // The shortest form of a double has at most 17 significant digits plus sign, point and
    // exponent, so 64 bytes hold it.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const auto e_pos = sci.find('e');
    const std::string_view mantissa = sci.substr(0, e_pos);
    // The copy gives atoi a terminated string; it accepts the sign and the leading zero, so "+03"
    // reads as 3.
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    std::string digits;
    digits.reserve(mantissa.size());
    for (char c : mantissa)
        if (c != '.') digits += c;

    if (negative) out += '-';
    if (exponent >= -4 && exponent <= 15) {
        if (exponent >= 0) {
            // Exponent 3 means four digits stand before the point.
            const auto int_len = static_cast<std::size_t>(exponent) + 1;
            // Too few digits for the integer part are padded with zeros: 1500 has digits 15 and
            // int_len 4, so it becomes 1500.0.
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out.append(digits, 0, int_len);
                out += '.';
                out.append(digits, int_len, std::string::npos);
            }
        } else {
            out += "0.";
            // The point moves left past the first digit: 0.00015 has exponent -4 and digits 15, so
            // three zeros go between "0." and the digits.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return;
    }
    out += digits[0];
    // A single digit gets no point, which gives 1e+16 and not 1.e+16.
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    // Pads the exponent to two digits, as in 1.5e-07; a three-digit exponent is written in full.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

std::string format_real(double value) {
    std::string out;
    append_real(out, value);
    return out;
}

void append_quoted(std::string& out, std::string_view text) {
    // Printable ASCII without a quote or backslash needs no escaping, so such text skips building
    // a Json value. Empty text counts as plain and gives two quotes.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u <= 0x7e && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // nlohmann's escaping with ensure_ascii writes exactly the escapes we need
    // (lower-case \u00xx, DEL escaped, surrogate pairs, '/' left alone) and
    // refuses invalid UTF-8.
    out += Json(std::string(text)).dump(-1, ' ', true);
}

namespace {

// Appends one value to a caller's string while walking it recursively. It holds references to both
// the string and the form, so they must outlive it. An exception midway leaves the text written so
// far in the string.
template <typename BasicJson>
class Writer {
public:
    Writer(std::string& out, const TextForm& form) : out_(out), form_(form) {}

    // The level is the nesting depth of the value being written; it matters to arrays and objects
    // alone, for their indentation.
    void value(const BasicJson& v, int level) {
        using T = nlohmann::detail::value_t;
        switch (v.type()) {
        case T::null:
            out_ += "null";
            break;
        case T::boolean:
            out_ += v.template get<bool>() ? "true" : "false";
            break;
        case T::number_integer:
            out_ += std::to_string(v.template get<std::int64_t>());
            break;
        // Unsigned numbers have their own case so that those above the signed 64-bit range keep
        // their value.
        case T::number_unsigned:
            out_ += std::to_string(v.template get<std::uint64_t>());
            break;
        case T::number_float:
            append_real(out_, v.template get<double>());
            break;
        case T::string:
            append_quoted(out_, v.template get_ref<const typename BasicJson::string_t&>());
            break;
        case T::array:
            array(v, level);
            break;
        case T::object:
            object(v, level);
            break;
        case T::binary:
        case T::discarded:
            throw std::invalid_argument("value has no JSON text form");
        }
    }

private:
    // Callers check that indent is not negative first; a negative product would turn into a huge
    // count of blanks. With indent 4, level 2 starts with eight blanks.
    void newline(int level) {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(form_.indent * level), ' ');
    }

    // Runs just before an element or member is written, not after, so the last one leaves no comma
    // behind.
    void separator(bool& first, int level) {
        if (!first) out_ += form_.item_separator;
        first = false;
        if (form_.indent >= 0) newline(level);
    }

    void array(const BasicJson& v, int level) {
        // Without this early return, the indented form would put a line break between the brackets
        // of an empty array.
        if (v.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        bool first = true;
        for (const auto& element : v) {
            separator(first, level + 1);
            value(element, level + 1);
        }
        // The closing bracket stands at the array's own level, one less than its elements.
        if (form_.indent >= 0) newline(level);
        out_ += ']';
    }

    void member(bool& first, const std::string& key, const BasicJson& v, int level) {
        // This test must come before separator(): a dropped member may neither write a comma nor
        // clear the first flag.
        if (form_.drop_null_members && v.is_null()) return;
        separator(first, level + 1);
        append_quoted(out_, key);
        out_ += form_.key_separator;
        value(v, level + 1);
    }

    void object(const BasicJson& v, int level) {
        out_ += '{';
        bool first = true;
        // Json keeps its objects in key order already, so sorting is needed for OrderedJson alone.
        constexpr bool already_sorted = std::is_same_v<BasicJson, Json>;
        if (already_sorted || !form_.sort_keys) {
            for (auto it = v.begin(); it != v.end(); ++it) member(first, it.key(), it.value(), level);
        } else {
            // Sorting iterators leaves the const value untouched and copies no members.
            std::vector<typename BasicJson::const_iterator> members;
            members.reserve(v.size());
            for (auto it = v.begin(); it != v.end(); ++it) members.push_back(it);
            // std::string compares its characters as unsigned bytes, so this order agrees with the
            // one Json iterates in.
            std::sort(members.begin(), members.end(),
                      [](const auto& a, const auto& b) { return a.key() < b.key(); });
            for (const auto& it : members) member(first, it.key(), it.value(), level);
        }
        // If first is still true, the object was empty or all its members were dropped, and it is
        // written as {} on one line.
        if (!first && form_.indent >= 0) newline(level);
        out_ += '}';
    }

    std::string& out_;
    const TextForm& form_;
};

}  // namespace

// Appends to what the string already holds, so a caller can build a longer text around the value.
void write_json(std::string& out, const Json& value, const TextForm& form) {
    Writer<Json>(out, form).value(value, 0);
}

void write_json(std::string& out, const OrderedJson& value, const TextForm& form) {
    Writer<OrderedJson>(out, form).value(value, 0);
}

std::string write_json(const Json& value, const TextForm& form) {
    std::string out;
    write_json(out, value, form);
    return out;
}

std::string write_json(const OrderedJson& value, const TextForm& form) {
    std::string out;
    write_json(out, value, form);
    return out;
}

namespace {

// nlohmann's reader stops at a NUL and skips a byte-order mark, and recurses
// once per nesting level; one pass over the bytes refuses all three first.
void check_received_bytes(std::string_view text) {
    // The casts matter where char is signed: byte 0xef would otherwise be negative and not match.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xef &&
        static_cast<unsigned char>(text[1]) == 0xbb && static_cast<unsigned char>(text[2]) == 0xbf)
        throw JsonParseError("parse error at byte 1: byte-order mark before the JSON value");
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the string state, so a NUL inside a quoted string is refused too.
        // Positions in the messages count from 1.
        if (c == '\0')
            throw JsonParseError("parse error at byte " + std::to_string(i + 1) + ": NUL character in the text");
        // Brackets inside strings must not count as nesting. The escaped flag keeps \" from ending
        // the string, and the second backslash of a pair clears it again.
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            // Level 512 still passes; the opening bracket of level 513 is refused.
            if (++depth > MAX_JSON_DEPTH)
                throw JsonParseError("parse error at byte " + std::to_string(i + 1) + ": nesting deeper than " +
                                     std::to_string(MAX_JSON_DEPTH) + " levels");
        } else if (c == '}' || c == ']') {
            // Depth may fall below zero on unbalanced text. That needs no check here, since
            // nlohmann stops at the first misplaced closing bracket.
            --depth;
        }
    }
}

}  // namespace

Json parse_json_strict(std::string_view text) {
    // Must run before the parser, because it is what bounds the nesting.
    check_received_bytes(text);
    try {
        // nlohmann reads to the end of the input, so a second value after the first is a parse
        // error.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Callers see JsonParseError with the parser's own message and need not catch nlohmann's
        // types.
        throw JsonParseError(e.what());
    } catch (const Json::out_of_range& e) {
        // The reader's own error for a number beyond the doubles ("1e400").
        throw JsonParseError(e.what());
    }
}

namespace {

// Collects the members of a flat object; gives up (returns false) at the
// first list or map inside it, or at anything the reader refuses.
class FlatObjectReader {
public:
    explicit FlatObjectReader(std::vector<JsonMember>& members) : members_(members) {}

    bool null() { return value(Json()); }
    bool boolean(bool v) { return value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return value(Json(v)); }
    bool string(Json::string_t& v) { return value(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return false; }
    // The outermost object is accepted once; a second opening means a nested object, and returning
    // false makes the parser stop.
    bool start_object(std::size_t) {
        if (opened_) return false;
        opened_ = true;
        return true;
    }
    // The parser reports a key before its value, so the member starts with a null that value()
    // then replaces.
    bool key(Json::string_t& k) {
        members_.push_back({std::move(k), Json()});
        return true;
    }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return false; }
    bool end_array() { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Fills the member that key() added last. For {"a":1}, key() appends a with null, then
    // number_unsigned() stores 1 in it.
    bool value(Json v) {
        // A bare value outside any object.
        if (!opened_ || members_.empty()) return false;
        members_.back().value = std::move(v);
        return true;
    }

    std::vector<JsonMember>& members_;
    bool opened_ = false;
};

}  // namespace

bool read_flat_object(std::string_view text, std::vector<JsonMember>& members) {
    // Clearing first means that members left from an earlier call cannot mix with this text's.
    members.clear();
    try {
        check_received_bytes(text);
    } catch (const JsonParseError&) {
        return false;
    }
    FlatObjectReader reader(members);
    bool read = false;
    try {
        // The final true is the strict flag: text after the object makes the read fail.
        read = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true);
    } catch (const Json::exception&) {
        read = false;
    }
    // A refusal can come after some members were stored: {"a":1,"b":[]} has already added a and b
    // when the array stops it.
    if (!read) members.clear();
    // An empty object gives true with no members, so success must be judged by the result and not
    // by the vector.
    return read;
}

}  // namespace lib
