/*
 * Cuts a request target into path and query, and the query into decoded name and value pairs.
 * parse splits the raw text and decodes each piece afterwards, so an escaped "&" or "=" (%26, %3D)
 * stays part of its name or value. decode_component first rebuilds the bytes, then replaces those
 * that are not valid UTF-8.
 */
#include "rest/query_params.h"

#include <cstdint>

namespace rest {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the valid UTF-8 sequence starting at `i`, or 0 when the bytes
// there are no valid sequence (overlong forms and surrogates included).
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
    // char may be signed, which would make bytes from 0x80 up negative in the comparisons.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    // 0xc0 and 0xc1 could start only overlong forms, so the two-byte range begins at 0xc2.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, 0x82 and then 0x20ac.
        code = (code << 6) | (next & 0x3f);
    }
    if (length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) return 0;
    if (length == 4 && (code < 0x10000 || code > 0x10ffff)) return 0;
    return length;
}

std::string replace_invalid_utf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            out += "\xef\xbf\xbd";
            // Only one byte is skipped, so a cut-off sequence gives one U+FFFD per byte: e2 82
            // followed by "A" becomes two of them and "A".
            ++i;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace

std::pair<std::string_view, std::string_view> split_target(std::string_view target) {
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) return {target, {}};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

std::string decode_component(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A; "%4" at the end fails the length test and
            // is copied as it is.
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Checked only now, since one character may come from several escapes, as %C3%A9 does.
    return replace_invalid_utf8(bytes);
}

QueryParams QueryParams::parse(std::string_view query) {
    QueryParams params;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos)
            params.pairs_.emplace_back(decode_component(pair), std::string());
        else
            params.pairs_.emplace_back(decode_component(pair.substr(0, eq)), decode_component(pair.substr(eq + 1)));
    }
    return params;
}

std::optional<std::string> QueryParams::first(std::string_view name) const {
    // For "x=1&x=2" the search for x stops at 1.
    for (const auto& [key, value] : pairs_)
        if (key == name) return value;
    return std::nullopt;
}

}  // namespace rest
