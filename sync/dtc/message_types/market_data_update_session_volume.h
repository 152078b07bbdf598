// The volume of a symbol's trading session, and whether it is final.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

#define DTC_MARKET_DATA_UPDATE_SESSION_VOLUME_FIELDS(X) \
    X(SymbolID, symbol_id)                              \
    X(Volume, volume)                                   \
    X(TradingSessionDate, trading_session_date)         \
    X(IsFinalSessionVolume, is_final_session_volume)
DTC_DECLARE_RECORD(MarketDataUpdateSessionVolume, MARKET_DATA_UPDATE_SESSION_VOLUME, DTC_MARKET_DATA_UPDATE_SESSION_VOLUME_FIELDS);
#undef DTC_MARKET_DATA_UPDATE_SESSION_VOLUME_FIELDS

}  // namespace dtc
