// The trade hash: the identity under which a received trade is recognised from one cycle to the next.
#pragma once

#include "lib/json_text.h"

#include <string>
#include <string_view>

namespace custom_dtc_client {

// A new map with every real value of `trade_data` replaced by its text with
// exactly 10 decimals (exact value, ties to even; "inf", "-inf", "nan");
// other values are kept, and lists and maps are not descended into.
lib::Json canonicalize_trade_data(const lib::Json& trade_data);

// The canonical trade text: `trade_data` without "RequestID", canonicalized,
// as one JSON object with sorted keys, "," and ":" without blanks and every
// character outside printable ASCII escaped (\u00e9).
std::string canonical_trade_text(const lib::Json& trade_data);

// SHA-256 of the canonical trade text, 64 lower-case hexadecimal characters.
// Two maps that differ only in "RequestID" share their hash.
std::string compute_trade_hash(const lib::Json& trade_data);

// SHA-256 of `bytes` in lower-case hexadecimal.
std::string sha256_hex(std::string_view bytes);

}  // namespace custom_dtc_client
