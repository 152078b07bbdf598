// The streaming data message types: market-data updates, market-depth updates, historical price data.
#pragma once

#include "dtc/enums/message_types.h"

#include <array>

namespace dtc_client {

using dtc::MessageTypes;

// The stated size must equal the number of entries. One entry too many does not compile, but one
// too few leaves a trailing 0, which passes the bound check and makes type 0 count as market data.
inline constexpr std::array<int, 23> MARKET_DATA_MESSAGE_TYPES{
    MessageTypes::MARKET_DATA_UPDATE_TRADE,
    MessageTypes::MARKET_DATA_UPDATE_TRADE_COMPACT,
    MessageTypes::MARKET_DATA_UPDATE_TRADE_INT,
    MessageTypes::MARKET_DATA_UPDATE_LAST_TRADE_SNAPSHOT,
    MessageTypes::MARKET_DATA_UPDATE_TRADE_WITH_UNBUNDLED_INDICATOR,
    MessageTypes::MARKET_DATA_UPDATE_TRADE_NO_TIMESTAMP,
    MessageTypes::MARKET_DATA_UPDATE_BID_ASK,
    MessageTypes::MARKET_DATA_UPDATE_BID_ASK_COMPACT,
    MessageTypes::MARKET_DATA_UPDATE_BID_ASK_INT,
    MessageTypes::MARKET_DATA_UPDATE_BID_ASK_NO_TIMESTAMP,
    MessageTypes::MARKET_DATA_UPDATE_BID_ASK_FLOAT_WITH_MILLISECONDS,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_OPEN,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_OPEN_INT,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_HIGH,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_HIGH_INT,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_LOW,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_LOW_INT,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_VOLUME,
    MessageTypes::MARKET_DATA_UPDATE_OPEN_INTEREST,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_SETTLEMENT,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_SETTLEMENT_INT,
    MessageTypes::MARKET_DATA_UPDATE_SESSION_NUM_TRADES,
    MessageTypes::MARKET_DATA_UPDATE_TRADING_SESSION_DATE,
};

// DTCClient::route forwards these like the market-data updates, to the sockets subscribed to the
// record's SymbolID under either kind.
inline constexpr std::array<int, 4> MARKET_DEPTH_MESSAGE_TYPES{
    MessageTypes::MARKET_DEPTH_UPDATE_LEVEL,
    MessageTypes::MARKET_DEPTH_UPDATE_LEVEL_FLOAT_WITH_MILLISECONDS,
    MessageTypes::MARKET_DEPTH_UPDATE_LEVEL_NO_TIMESTAMP,
    MessageTypes::MARKET_DEPTH_UPDATE_LEVEL_INT,
};

// The header and trailer count as historical data too, not just the records between them.
// DTCClient::route does not forward this kind to subscribed sockets, but still hands it to a
// message handler.
inline constexpr std::array<int, 6> HISTORICAL_DATA_MESSAGE_TYPES{
    MessageTypes::HISTORICAL_PRICE_DATA_RESPONSE_HEADER,
    MessageTypes::HISTORICAL_PRICE_DATA_RECORD_RESPONSE,
    MessageTypes::HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE,
    MessageTypes::HISTORICAL_PRICE_DATA_RECORD_RESPONSE_INT,
    MessageTypes::HISTORICAL_PRICE_DATA_TICK_RECORD_RESPONSE_INT,
    MessageTypes::HISTORICAL_PRICE_DATA_RESPONSE_TRAILER,
};

// Whether a type number stands in a list. Every received message is
// classified, so the lists are looked up through one table built from them
// at compile time rather than searched.
bool is_market_data_type(int type);
bool is_market_depth_type(int type);
// Independent of the two tests above: a number listed here and in another list would satisfy both.
bool is_historical_data_type(int type);
// True when at least one of the three lists holds the number. DTCClient::route uses it to keep
// streaming data out of the debug log unless log_data_ is set.
bool is_data_type(int type);

}  // namespace dtc_client
