// The server's answer to a logon request: the result and what the server supports.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Result has to be read first: the support flags matter only once the logon has succeeded, and
// ResultText explains the outcome in words. ReconnectAddress serves a server that sends the client
// elsewhere. Most later entries are flags, but SymbolExchangeDelimiter, the 11th, is a text in
// their midst, so code that treats the whole tail as flags would misread it.
// OneHistoricalPriceDataRequestPerConnection limits how a client may ask for price history, and
// UseIntegerPriceOrderMessages tells it to use the integer order messages, such as
// CancelReplaceOrderInt.
#define DTC_LOGON_RESPONSE_FIELDS(X)                                                                        \
    X(ProtocolVersion, protocol_version)                                                                    \
    X(Result, result)                                                                                       \
    X(ResultText, result_text)                                                                              \
    X(ReconnectAddress, reconnect_address)                                                                  \
    X(Integer_1, integer_1)                                                                                 \
    X(ServerName, server_name)                                                                              \
    X(MarketDepthUpdatesBestBidAndAsk, market_depth_updates_best_bid_and_ask)                               \
    X(TradingIsSupported, trading_is_supported)                                                             \
    X(OCOOrdersSupported, o_c_o_orders_supported)                                                           \
    X(OrderCancelReplaceSupported, order_cancel_replace_supported)                                          \
    X(SymbolExchangeDelimiter, symbol_exchange_delimiter)                                                   \
    X(SecurityDefinitionsSupported, security_definitions_supported)                                         \
    X(HistoricalPriceDataSupported, historical_price_data_supported)                                        \
    X(ResubscribeWhenMarketDataFeedAvailable, resubscribe_when_market_data_feed_available)                  \
    X(MarketDepthIsSupported, market_depth_is_supported)                                                    \
    X(OneHistoricalPriceDataRequestPerConnection, one_historical_price_data_request_per_connection)         \
    X(BracketOrdersSupported, bracket_orders_supported)                                                     \
    X(UseIntegerPriceOrderMessages, use_integer_price_order_messages)                                       \
    X(UsesMultiplePositionsPerSymbolAndTradeAccount, uses_multiple_positions_per_symbol_and_trade_account)  \
    X(MarketDataSupported, market_data_supported)
// The C++ names do not follow one mechanical rule: OCOOrdersSupported becomes
// o_c_o_orders_supported, while SymbolID elsewhere becomes symbol_id. Look the name up in the list
// rather than deriving it.
DTC_DECLARE_RECORD(LogonResponse, LOGON_RESPONSE, DTC_LOGON_RESPONSE_FIELDS);
#undef DTC_LOGON_RESPONSE_FIELDS

}  // namespace dtc
