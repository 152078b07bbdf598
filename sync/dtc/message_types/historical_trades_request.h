// The request for a trade account's past trades; unlike the other records it
// keeps a received "Type" and writes its five members in a fixed order.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

class HistoricalTradesRequest final : public MessageRecord {
public:
    struct Args {
        Json request_id{};
        Json symbol{};
        Json trade_account{};
        Json start_date_time{};
        // Any value but null replaces the class's own number.
        Json Type{};
    };
    static constexpr std::string_view type_name = "HistoricalTradesRequest";
    static constexpr int message_type_number = MessageTypes::HISTORICAL_TRADES_REQUEST;
    static constexpr std::array<FieldSpec, 4> field_table{{
        {"RequestID", "request_id"},
        {"Symbol", "symbol"},
        {"TradeAccount", "trade_account"},
        {"StartDateTime", "start_date_time"},
    }};
    static const RecordSpec& record_spec();
    static std::string get_type_name() { return std::string(type_name); }

    HistoricalTradesRequest();
    explicit HistoricalTradesRequest(Args args);

    static std::unique_ptr<HistoricalTradesRequest> from_message(const Json& message_obj);
    static std::unique_ptr<HistoricalTradesRequest> from_message_short(const Json& message_obj);
    // Keeps the object's "Type", whatever it holds, when the object has one.
    static std::unique_ptr<HistoricalTradesRequest> from_message_long(const Json& message_obj);

    // "HistoricalTradesRequest(Type=10100, RequestID=7, Symbol='None', ...)".
    std::string to_string() const;

protected:
    // Five members in fixed order, nulls kept, nothing masked.
    std::string write_text(lib::JsonOptions options) const override;

private:
    HistoricalTradesRequest(Json type, std::vector<Json> values);
};

}  // namespace dtc
