/*
 * Builds the historical trades request from arguments or from a received JSON object, and writes
 * it back as JSON or as readable text. All ways of building it end in the private constructor,
 * which hands the type and four values to MessageRecord. Those values must follow the order of
 * field_table, because nothing but position ties them to their names.
 */
#include "dtc/message_types/historical_trades_request.h"

namespace dtc {

namespace {

// Only null is replaced; 0, false or an empty text stays as the type.
Json own_number_unless(Json type) {
    return type.is_null() ? Json(MessageTypes::HISTORICAL_TRADES_REQUEST) : std::move(type);
}

// A value as the request's text form shows it: texts bare, null as None.
std::string plain_text(const Json& value) {
    if (value.is_null()) return "None";
    if (value.is_string()) return value.get<std::string>();
    // Tested before the JSON fallback, which would write lowercase true and false.
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return lib::write_json(value, lib::ordered_form(false));
}

}  // namespace

const RecordSpec& HistoricalTradesRequest::record_spec() {
    // Built on the first call and kept until the program ends, so the constructor and both readers
    // can share one reference.
    static const RecordSpec layout =
        make_record_spec(message_type_number, type_name, field_table, &take_record<HistoricalTradesRequest>);
    return layout;
}

HistoricalTradesRequest::HistoricalTradesRequest() : HistoricalTradesRequest(Args{}) {}

// The four values are listed in field_table order; reorder the two together.
HistoricalTradesRequest::HistoricalTradesRequest(Args args)
    : HistoricalTradesRequest(own_number_unless(std::move(args.Type)),
                              {std::move(args.request_id), std::move(args.symbol), std::move(args.trade_account),
                               std::move(args.start_date_time)}) {}

HistoricalTradesRequest::HistoricalTradesRequest(Json type, std::vector<Json> values)
    : MessageRecord(record_spec(), std::move(type), std::move(values)) {}

std::unique_ptr<HistoricalTradesRequest> HistoricalTradesRequest::from_message(const Json& message_obj) {
    // The mere presence of "F" selects the compact form, even if its value is null.
    return message_obj.contains("F") ? from_message_short(message_obj) : from_message_long(message_obj);
}

std::unique_ptr<HistoricalTradesRequest> HistoricalTradesRequest::from_message_short(const Json& message_obj) {
    // The class's own number is used here, so a "Type" beside "F" is not kept.
    return std::unique_ptr<HistoricalTradesRequest>(
        new HistoricalTradesRequest(Json(message_type_number), read_compact(record_spec(), message_obj)));
}

std::unique_ptr<HistoricalTradesRequest> HistoricalTradesRequest::from_message_long(const Json& message_obj) {
    // A "Type" that is present but null stays null, since this path skips own_number_unless.
    const auto found = message_obj.find(TYPE);
    Json type = found == message_obj.end() ? Json(message_type_number) : *found;
    return std::unique_ptr<HistoricalTradesRequest>(
        new HistoricalTradesRequest(std::move(type), read_keyed(record_spec(), message_obj)));
}

std::string HistoricalTradesRequest::write_text(lib::JsonOptions options) const {
    return lib::write_json(attributes(), lib::ordered_form(options.pretty));
}

std::string HistoricalTradesRequest::to_string() const {
    // The quotes around Symbol and TradeAccount are added whatever the value, so a null Symbol
    // shows as 'None' but a null RequestID as None.
    return "HistoricalTradesRequest(Type=" + plain_text(type()) + ", RequestID=" + plain_text(get("RequestID")) +
           ", Symbol='" + plain_text(get("Symbol")) + "', TradeAccount='" + plain_text(get("TradeAccount")) +
           "', StartDateTime=" + plain_text(get("StartDateTime")) + ")";
}

}  // namespace dtc
