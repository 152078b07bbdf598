/*
 * Builds log text for JSON values and string lists by appending to one output string. A recursive
 * template walks nested lists and maps, handing strings and keys to the quoting helper and reals
 * to the real helper. The string list overload bypasses the template but quotes through the same
 * helper, so it reads like a JSON list of the same texts.
 */
#include "CustomDTCClient/display_form.h"

#include <cmath>
#include <cstdio>

namespace custom_dtc_client {

namespace {

// Pads with zeros to the given width: 0x1b with prefix x and 2 digits gives \x1b. Backslash,
// prefix, eight digits at most and the terminator need 11 of the 12 bytes.
void append_hex(std::string& out, char prefix, unsigned value, int digits) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "\\%c%0*x", prefix, digits, value);
    out += buffer;
}

void append_display_real(std::string& out, double value) {
    // Non-finite values as the log reader knows them, not as JSON words.
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
    } else {
        lib::append_real(out, value);
    }
}

void append_display_text(std::string& out, std::string_view text) {
    const bool has_single = text.find('\'') != std::string_view::npos;
    const bool has_double = text.find('"') != std::string_view::npos;
    // Text holding both kinds of quote keeps single quotes outside and has its inner single quotes
    // escaped below; the kind not chosen is written as it is.
    const char quote = has_single && !has_double ? '"' : '\'';
    out += quote;
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters
        // below 0x20, so the range test uses the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            append_hex(out, 'x', byte, 2);
        } else {
            // Other bytes, UTF-8 sequences included, are written as they are.
            out += c;
        }
    }
    out += quote;
}

// value_t is one enum shared by the basic_json variants, so a single switch serves both JSON
// types; map members come out in the order the given container iterates them.
template <class BasicJson>
void append_value(std::string& out, const BasicJson& value) {
    using T = nlohmann::detail::value_t;
    switch (value.type()) {
    case T::null:
    case T::discarded:
        out += "None";
        break;
    case T::boolean:
        out += value.template get<bool>() ? "True" : "False";
        break;
    case T::number_integer:
        out += std::to_string(value.template get<std::int64_t>());
        break;
    case T::number_unsigned:
        out += std::to_string(value.template get<std::uint64_t>());
        break;
    case T::number_float:
        append_display_real(out, value.template get<double>());
        break;
    case T::string:
        append_display_text(out, value.template get_ref<const std::string&>());
        break;
    case T::array: {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ", ";
            first = false;
            append_value(out, element);
        }
        out += ']';
        break;
    }
    case T::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            append_display_text(out, it.key());
            out += ": ";
            append_value(out, it.value());
        }
        out += '}';
        break;
    }
    case T::binary:
        out += "b''";
        break;
    }
}

}  // namespace

std::string display_text(std::string_view text) {
    std::string out;
    append_display_text(out, text);
    return out;
}

std::string display_form(const lib::Json& value) {
    std::string out;
    append_value(out, value);
    return out;
}

std::string display_form(const lib::OrderedJson& value) {
    std::string out;
    append_value(out, value);
    return out;
}

std::string display_form(const std::vector<std::string>& texts) {
    std::string out = "[";
    bool first = true;
    for (const auto& text : texts) {
        if (!first) out += ", ";
        first = false;
        append_display_text(out, text);
    }
    out += ']';
    return out;
}

}  // namespace custom_dtc_client
