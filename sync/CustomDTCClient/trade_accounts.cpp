/*
 * Builds the trade-accounts request and writes it as JSON text: write_text serialises the map that
 * attributes() fills.
 */
#include "CustomDTCClient/trade_accounts.h"

#include <utility>

namespace custom_dtc_client {

TradeAccountsRequest::TradeAccountsRequest(lib::Json request_id)
    : Type(TRADE_ACCOUNTS_REQUEST), RequestID(std::move(request_id)) {}

std::string TradeAccountsRequest::get_message_type_name() const { return "TradeAccountsRequest"; }

lib::OrderedJson TradeAccountsRequest::attributes() const {
    lib::OrderedJson map = lib::OrderedJson::object();
    map["Type"] = Type;
    map["RequestID"] = RequestID;
    return map;
}

std::string TradeAccountsRequest::write_text(lib::JsonOptions options) const {
    // The ordered form keeps the insertion order of attributes(); of the options, only pretty has
    // an effect here.
    return lib::write_json(attributes(), lib::ordered_form(options.pretty));
}

}  // namespace custom_dtc_client
