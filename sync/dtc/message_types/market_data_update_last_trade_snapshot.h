// The price, volume and time of a symbol's last trade.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_LAST_TRADE_SNAPSHOT_FIELDS(X) \
    X(SymbolID, symbol_id)                                   \
    X(LastTradePrice, last_trade_price)                      \
    X(LastTradeVolume, last_trade_volume)                    \
    X(LastTradeDateTime, last_trade_date_time)
DTC_DECLARE_RECORD(MarketDataUpdateLastTradeSnapshot, MARKET_DATA_UPDATE_LAST_TRADE_SNAPSHOT, DTC_MARKET_DATA_UPDATE_LAST_TRADE_SNAPSHOT_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_LAST_TRADE_SNAPSHOT_FIELDS

}  // namespace dtc
