// The synchronisation client's own trade-accounts request, sent once per synchronisation thread.
#pragma once

#include "lib/base_message_type.h"

#include <string>

namespace custom_dtc_client {

inline constexpr int TRADE_ACCOUNTS_REQUEST = 400;

// A DTC message the client engine can send and wait for. Its text keeps the
// order "Type", "RequestID", sorts and drops nothing; it holds no password,
// so the logging switch changes nothing.
class TradeAccountsRequest : public lib::BaseMessageType {
public:
    explicit TradeAccountsRequest(lib::Json request_id);

    // "TradeAccountsRequest".
    std::string get_message_type_name() const override;
    lib::OrderedJson attributes() const override;

    int Type;
    lib::Json RequestID;

protected:
    std::string write_text(lib::JsonOptions options) const override;
};

}  // namespace custom_dtc_client
