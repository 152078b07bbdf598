/*
 * Builds the current-positions request and its JSON text; to_JSON writes the map that attributes
 * builds afresh on each call, so a changed member shows in the next text.
 */
#include "CustomDTCClient/position_update.h"

#include <utility>

namespace custom_dtc_client {

CurrentPositionsRequest::CurrentPositionsRequest(lib::Json request_id, lib::Json symbol, lib::Json trade_account)
    : Type(CURRENT_POSITIONS_REQUEST),
      RequestID(std::move(request_id)),
      Symbol(std::move(symbol)),
      TradeAccount(std::move(trade_account)) {}

lib::OrderedJson CurrentPositionsRequest::attributes() const {
    lib::OrderedJson map = lib::OrderedJson::object();
    // The order of these assignments is the order of the members in the text.
    map["Type"] = Type;
    map["RequestID"] = RequestID;
    map["Symbol"] = Symbol;
    map["TradeAccount"] = TradeAccount;
    return map;
}

std::string CurrentPositionsRequest::to_JSON(bool pretty) const {
    return lib::write_json(attributes(), lib::ordered_form(pretty));
}

PositionUpdate::PositionUpdate(lib::Json request_id, lib::Json position)
    : Type(POSITION_UPDATE), RequestID(std::move(request_id)), Position(std::move(position)) {}

}  // namespace custom_dtc_client
