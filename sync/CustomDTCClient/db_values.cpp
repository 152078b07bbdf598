/*
 * Maps JSON values to column values and back by the kind they hold. The two directions are not
 * exact inverses: a boolean comes back as an integer and a blob as hexadecimal text. Lists and
 * maps are refused on the way in.
 */
#include "CustomDTCClient/db_values.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace custom_dtc_client {

Value value_from_json(const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    switch (value.type()) {
    case T::null:
    case T::discarded:
        return Null{};
    case T::boolean:
        return std::int64_t{value.get<bool>() ? 1 : 0};
    case T::number_integer:
        return value.get<std::int64_t>();
    case T::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        // The JSON parser yields non-negative integers as unsigned, so small numbers pass here
        // too; 9223372036854775807 is stored, one more throws instead of wrapping negative.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw std::out_of_range("integer " + std::to_string(u) + " is too large to store");
        return static_cast<std::int64_t>(u);
    }
    case T::number_float:
        return value.get<double>();
    case T::string:
        return value.get<std::string>();
    case T::binary: {
        const auto& bytes = value.get_binary();
        return Blob(bytes.begin(), bytes.end());
    }
    case T::array:
    case T::object:
        break;
    }
    throw std::invalid_argument("a list or map cannot be stored in one column");
}

std::string hex_text(std::span<const unsigned char> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // High half first: 0xaf gives 10 and 15, so "af".
        out += DIGITS[b >> 4];
        out += DIGITS[b & 0x0f];
    }
    return out;
}

nlohmann::json json_from_value(const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* b = std::get_if<Blob>(&value)) return hex_text(*b);
    // Reached when none of the four kinds above matched, which is how Null becomes JSON null.
    return nullptr;
}

}  // namespace custom_dtc_client
