// Conversions between keyed-map (JSON) values and the values the database stores.
#pragma once

#include "CustomDTCClient/sqlite_db.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

namespace custom_dtc_client {

// A received value as it is stored, without conversion: null, integer, real
// and text keep their kind; a boolean is stored as the integer 0 or 1.
// Lists and maps have no column form and fail (std::invalid_argument), as does
// an unsigned integer beyond the 64-bit signed range (std::out_of_range).
Value value_from_json(const nlohmann::json& value);

// A stored value as JSON: integers as integers, reals as reals, null as null,
// texts as texts and blobs as lower-case hexadecimal texts.
nlohmann::json json_from_value(const Value& value);

// Lower-case hexadecimal, two digits per byte.
std::string hex_text(std::span<const unsigned char> bytes);

}  // namespace custom_dtc_client
