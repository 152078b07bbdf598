/*
 * Tells which kinds of streaming data a message type number belongs to. The header's three lists
 * are folded at compile time into one byte per number, so each query is a range check, one array
 * read and a bit test, with no set-up call or lock.
 */
#include "dtc_client/data_message_types.h"

#include <algorithm>
#include <cstdint>

namespace dtc_client {

namespace {

// Every listed number is below this bound; anything at or above it is in no list.
constexpr int TYPE_BOUND = 1024;

// Separate bits, so a number standing in two lists would keep both kinds: 1 | 4 gives 5.
enum : std::uint8_t { MARKET_DATA = 1, MARKET_DEPTH = 2, HISTORICAL_DATA = 4 };

struct KindTable {
    std::array<std::uint8_t, TYPE_BOUND> kinds{};
};

constexpr KindTable build_kind_table() {
    KindTable table;
    for (int type : MARKET_DATA_MESSAGE_TYPES) table.kinds[type] |= MARKET_DATA;
    for (int type : MARKET_DEPTH_MESSAGE_TYPES) table.kinds[type] |= MARKET_DEPTH;
    for (int type : HISTORICAL_DATA_MESSAGE_TYPES) table.kinds[type] |= HISTORICAL_DATA;
    return table;
}

constexpr KindTable KIND_TABLE = build_kind_table();

constexpr bool any_at_or_above_bound() {
    auto high = [](const auto& list) { return std::any_of(list.begin(), list.end(), [](int t) { return t >= TYPE_BOUND || t < 0; }); };
    return high(MARKET_DATA_MESSAGE_TYPES) || high(MARKET_DEPTH_MESSAGE_TYPES) || high(HISTORICAL_DATA_MESSAGE_TYPES);
}
static_assert(!any_at_or_above_bound(), "a data message type lies outside the lookup table");

std::uint8_t kind_of(int type) {
    // The range is tested before the index is used: -1 and 1024 both give 0, which is no kind.
    return type >= 0 && type < TYPE_BOUND ? KIND_TABLE.kinds[static_cast<std::size_t>(type)] : 0;
}

}  // namespace

bool is_market_data_type(int type) { return (kind_of(type) & MARKET_DATA) != 0; }
bool is_market_depth_type(int type) { return (kind_of(type) & MARKET_DEPTH) != 0; }
bool is_historical_data_type(int type) { return (kind_of(type) & HISTORICAL_DATA) != 0; }
bool is_data_type(int type) { return kind_of(type) != 0; }

}  // namespace dtc_client
