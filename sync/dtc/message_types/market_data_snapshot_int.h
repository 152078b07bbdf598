// The integer form of a market data snapshot, without the market depth update time.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// Bid comes before ask for the prices, but AskQuantity comes before BidQuantity, so reading the
// four by position as two matching pairs would swap the quantities. Last trade, bid and ask, and
// settlement each have their own time, because they can change at different moments.
#define DTC_MARKET_DATA_SNAPSHOT_INT_FIELDS(X)                 \
    X(SymbolID, symbol_id)                                     \
    X(SessionSettlementPrice, session_settlement_price)        \
    X(SessionOpenPrice, session_open_price)                    \
    X(SessionHighPrice, session_high_price)                    \
    X(SessionLowPrice, session_low_price)                      \
    X(SessionVolume, session_volume)                           \
    X(SessionNumTrades, session_num_trades)                    \
    X(OpenInterest, open_interest)                             \
    X(BidPrice, bid_price)                                     \
    X(AskPrice, ask_price)                                     \
    X(AskQuantity, ask_quantity)                               \
    X(BidQuantity, bid_quantity)                               \
    X(LastTradePrice, last_trade_price)                        \
    X(LastTradeVolume, last_trade_volume)                      \
    X(LastTradeDateTime, last_trade_date_time)                 \
    X(BidAskDateTime, bid_ask_date_time)                       \
    X(SessionSettlementDateTime, session_settlement_date_time) \
    X(TradingSessionDate, trading_session_date)                \
    X(TradingStatus, trading_status)
// Unlike CancelReplaceOrderInt, this record carries no divisor. A reader must already know the
// symbol's scale to turn its integer prices into real ones: with a divisor of 100, a BidPrice of
// 12345 is 123.45.
DTC_DECLARE_RECORD(MarketDataSnapshotInt, MARKET_DATA_SNAPSHOT_INT, DTC_MARKET_DATA_SNAPSHOT_INT_FIELDS);
#undef DTC_MARKET_DATA_SNAPSHOT_INT_FIELDS

}  // namespace dtc
