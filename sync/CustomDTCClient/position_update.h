// The synchronisation client's own current-positions request, and the update whose type number it recognises.
#pragma once

#include "lib/json_text.h"

#include <string>

namespace custom_dtc_client {

inline constexpr int CURRENT_POSITIONS_REQUEST = 305;
inline constexpr int POSITION_UPDATE = 306;

// Written with its members in a fixed order ("Type", "RequestID", "Symbol",
// "TradeAccount"), empty and null values kept, nothing sorted or masked.
class CurrentPositionsRequest {
public:
    CurrentPositionsRequest(lib::Json request_id, lib::Json symbol, lib::Json trade_account);

    std::string to_JSON(bool pretty = false) const;
    lib::OrderedJson attributes() const;

    int Type;
    lib::Json RequestID;
    lib::Json Symbol;
    lib::Json TradeAccount;
};

// Never sent or received as such: the message handler compares its Type with
// that of a received message.
class PositionUpdate {
public:
    PositionUpdate(lib::Json request_id, lib::Json position);

    int Type;
    lib::Json RequestID;
    lib::Json Position;
};

}  // namespace custom_dtc_client
