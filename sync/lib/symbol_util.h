// The numeric symbol identifier of market-data and market-depth subscriptions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lib {

using Sha1Digest = std::array<std::uint8_t, 20>;

// The SHA-1 digest of `symbol`'s UTF-8 bytes, read as one big-endian 160-bit
// number, modulo 2^32 - 1. The same text gives the same identifier in every
// process; the result lies in [0, 4294967294].
std::uint32_t get_symbol_id(std::string_view symbol);

// The reduction alone: a 160-bit big-endian number modulo 2^32 - 1.
std::uint32_t symbol_id_from_digest(const Sha1Digest& digest);

}  // namespace lib
