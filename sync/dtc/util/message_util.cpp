/*
 * Turns the text of a received message into the record class that its type number names. A table
 * of record_spec functions, one per class, feeds a sorted index by number, which is built once and
 * then searched for each message. Parsing first tries a short path that reads a flat keyed object
 * straight into the field slots of its record. Whatever that path declines is parsed again from
 * the start as full JSON, and that second path decides between a record, a null result and an
 * error. Both paths find the layout through the same lookup, so they agree on which types are
 * known.
 */
#include "dtc/util/message_util.h"

#include "dtc/message_types/account_balance_adjustment.h"
#include "dtc/message_types/account_balance_adjustment_complete.h"
#include "dtc/message_types/account_balance_adjustment_reject.h"
#include "dtc/message_types/account_balance_reject.h"
#include "dtc/message_types/account_balance_request.h"
#include "dtc/message_types/account_balance_update.h"
#include "dtc/message_types/alert_message.h"
#include "dtc/message_types/cancel_order.h"
#include "dtc/message_types/cancel_replace_order.h"
#include "dtc/message_types/cancel_replace_order_int.h"
#include "dtc/message_types/current_positions_reject.h"
#include "dtc/message_types/current_positions_request.h"
#include "dtc/message_types/encoding_request.h"
#include "dtc/message_types/encoding_response.h"
#include "dtc/message_types/exchange_list_request.h"
#include "dtc/message_types/exchange_list_response.h"
#include "dtc/message_types/general_log_message.h"
#include "dtc/message_types/heartbeat.h"
#include "dtc/message_types/historical_account_balance_response.h"
#include "dtc/message_types/historical_account_balances_reject.h"
#include "dtc/message_types/historical_account_balances_request.h"
#include "dtc/message_types/historical_order_fill_response.h"
#include "dtc/message_types/historical_order_fills_reject.h"
#include "dtc/message_types/historical_order_fills_request.h"
#include "dtc/message_types/historical_price_data_record_response.h"
#include "dtc/message_types/historical_price_data_record_response_int.h"
#include "dtc/message_types/historical_price_data_reject.h"
#include "dtc/message_types/historical_price_data_request.h"
#include "dtc/message_types/historical_price_data_response_header.h"
#include "dtc/message_types/historical_price_data_response_trailer.h"
#include "dtc/message_types/historical_price_data_tick_record_response.h"
#include "dtc/message_types/historical_price_data_tick_record_response_int.h"
#include "dtc/message_types/historical_trades_reject.h"
#include "dtc/message_types/historical_trades_request.h"
#include "dtc/message_types/historical_trades_response.h"
#include "dtc/message_types/journal_entries_reject.h"
#include "dtc/message_types/journal_entries_request.h"
#include "dtc/message_types/journal_entry_add.h"
#include "dtc/message_types/journal_entry_response.h"
#include "dtc/message_types/logoff.h"
#include "dtc/message_types/logon_request.h"
#include "dtc/message_types/logon_response.h"
#include "dtc/message_types/market_data_feed_status.h"
#include "dtc/message_types/market_data_feed_symbol_status.h"
#include "dtc/message_types/market_data_reject.h"
#include "dtc/message_types/market_data_request.h"
#include "dtc/message_types/market_data_snapshot.h"
#include "dtc/message_types/market_data_snapshot_int.h"
#include "dtc/message_types/market_data_update_bid_ask.h"
#include "dtc/message_types/market_data_update_bid_ask_compact.h"
#include "dtc/message_types/market_data_update_bid_ask_float_with_milliseconds.h"
#include "dtc/message_types/market_data_update_bid_ask_int.h"
#include "dtc/message_types/market_data_update_last_trade_snapshot.h"
#include "dtc/message_types/market_data_update_open_interest.h"
#include "dtc/message_types/market_data_update_session_high.h"
#include "dtc/message_types/market_data_update_session_high_int.h"
#include "dtc/message_types/market_data_update_session_low.h"
#include "dtc/message_types/market_data_update_session_low_int.h"
#include "dtc/message_types/market_data_update_session_num_trades.h"
#include "dtc/message_types/market_data_update_session_open.h"
#include "dtc/message_types/market_data_update_session_open_int.h"
#include "dtc/message_types/market_data_update_session_settlement.h"
#include "dtc/message_types/market_data_update_session_settlement_int.h"
#include "dtc/message_types/market_data_update_session_volume.h"
#include "dtc/message_types/market_data_update_trade.h"
#include "dtc/message_types/market_data_update_trade_compact.h"
#include "dtc/message_types/market_data_update_trade_int.h"
#include "dtc/message_types/market_data_update_trade_no_timestamp.h"
#include "dtc/message_types/market_data_update_trade_with_unbundled_indicator.h"
#include "dtc/message_types/market_data_update_trading_session_date.h"
#include "dtc/message_types/market_depth_reject.h"
#include "dtc/message_types/market_depth_request.h"
#include "dtc/message_types/market_depth_snapshot_level.h"
#include "dtc/message_types/market_depth_snapshot_level_float.h"
#include "dtc/message_types/market_depth_snapshot_level_int.h"
#include "dtc/message_types/market_depth_update_level.h"
#include "dtc/message_types/market_depth_update_level_float_with_milliseconds.h"
#include "dtc/message_types/market_depth_update_level_int.h"
#include "dtc/message_types/market_depth_update_level_no_timestamp.h"
#include "dtc/message_types/open_orders_reject.h"
#include "dtc/message_types/open_orders_request.h"
#include "dtc/message_types/order_update.h"
#include "dtc/message_types/position_update.h"
#include "dtc/message_types/security_definition_for_symbol_request.h"
#include "dtc/message_types/security_definition_reject.h"
#include "dtc/message_types/security_definition_response.h"
#include "dtc/message_types/submit_flatten_position_order.h"
#include "dtc/message_types/submit_new_oco_order.h"
#include "dtc/message_types/submit_new_oco_order_int.h"
#include "dtc/message_types/submit_new_single_order.h"
#include "dtc/message_types/submit_new_single_order_int.h"
#include "dtc/message_types/symbol_search_request.h"
#include "dtc/message_types/symbols_for_exchange_request.h"
#include "dtc/message_types/symbols_for_underlying_request.h"
#include "dtc/message_types/trade_account_response.h"
#include "dtc/message_types/trade_accounts_request.h"
#include "dtc/message_types/trading_symbol_status.h"
#include "dtc/message_types/underlying_symbols_for_exchange_request.h"
#include "dtc/message_types/user_message.h"

#include <algorithm>
#include <limits>

namespace dtc {

namespace {

using SpecFn = const RecordSpec& (*)();

// One row per record class, in the order the rows are tested. The type 143
// has no class and no row.
constexpr std::array<SpecFn, 99> DISPATCH_TABLE{{
    &EncodingRequest::record_spec,
    &EncodingResponse::record_spec,
    &LogonRequest::record_spec,
    &LogonResponse::record_spec,
    &Logoff::record_spec,
    &Heartbeat::record_spec,
    &MarketDataFeedStatus::record_spec,
    &MarketDataFeedSymbolStatus::record_spec,
    &TradingSymbolStatus::record_spec,
    &MarketDataRequest::record_spec,
    &MarketDepthRequest::record_spec,
    &MarketDataReject::record_spec,
    &MarketDataSnapshot::record_spec,
    &MarketDataSnapshotInt::record_spec,
    &MarketDepthSnapshotLevel::record_spec,
    &MarketDepthSnapshotLevelFloat::record_spec,
    &MarketDepthSnapshotLevelInt::record_spec,
    &MarketDepthUpdateLevel::record_spec,
    &MarketDepthUpdateLevelInt::record_spec,
    &MarketDepthUpdateLevelFloatWithMilliseconds::record_spec,
    &MarketDepthUpdateLevelNoTimestamp::record_spec,
    &MarketDataUpdateTradeNoTimestamp::record_spec,
    &MarketDataUpdateSessionSettlement::record_spec,
    &MarketDataUpdateSessionSettlementInt::record_spec,
    &MarketDataUpdateSessionOpen::record_spec,
    &MarketDataUpdateSessionOpenInt::record_spec,
    &MarketDataUpdateSessionNumTrades::record_spec,
    &MarketDataUpdateTradingSessionDate::record_spec,
    &MarketDepthReject::record_spec,
    &MarketDataUpdateTrade::record_spec,
    &MarketDataUpdateTradeInt::record_spec,
    &MarketDataUpdateTradeWithUnbundledIndicator::record_spec,
    &MarketDataUpdateBidAsk::record_spec,
    &MarketDataUpdateBidAskInt::record_spec,
    &MarketDataUpdateBidAskCompact::record_spec,
    &MarketDataUpdateBidAskFloatWithMilliseconds::record_spec,
    &MarketDataUpdateTradeCompact::record_spec,
    &MarketDataUpdateSessionVolume::record_spec,
    &MarketDataUpdateOpenInterest::record_spec,
    &MarketDataUpdateSessionHigh::record_spec,
    &MarketDataUpdateSessionHighInt::record_spec,
    &MarketDataUpdateSessionLow::record_spec,
    &MarketDataUpdateSessionLowInt::record_spec,
    &MarketDataUpdateLastTradeSnapshot::record_spec,
    &SubmitNewSingleOrder::record_spec,
    &SubmitNewSingleOrderInt::record_spec,
    &SubmitFlattenPositionOrder::record_spec,
    &CancelReplaceOrder::record_spec,
    &CancelReplaceOrderInt::record_spec,
    &CancelOrder::record_spec,
    &SubmitNewOCOOrder::record_spec,
    &SubmitNewOCOOrderInt::record_spec,
    &OpenOrdersRequest::record_spec,
    &HistoricalOrderFillsRequest::record_spec,
    &HistoricalOrderFillsReject::record_spec,
    &CurrentPositionsRequest::record_spec,
    &CurrentPositionsReject::record_spec,
    &OrderUpdate::record_spec,
    &OpenOrdersReject::record_spec,
    &HistoricalOrderFillResponse::record_spec,
    &PositionUpdate::record_spec,
    &TradeAccountsRequest::record_spec,
    &TradeAccountResponse::record_spec,
    &ExchangeListRequest::record_spec,
    &ExchangeListResponse::record_spec,
    &SymbolsForExchangeRequest::record_spec,
    &UnderlyingSymbolsForExchangeRequest::record_spec,
    &SymbolsForUnderlyingRequest::record_spec,
    &SymbolSearchRequest::record_spec,
    &SecurityDefinitionForSymbolRequest::record_spec,
    &SecurityDefinitionResponse::record_spec,
    &SecurityDefinitionReject::record_spec,
    &AccountBalanceRequest::record_spec,
    &AccountBalanceReject::record_spec,
    &AccountBalanceUpdate::record_spec,
    &AccountBalanceAdjustment::record_spec,
    &AccountBalanceAdjustmentReject::record_spec,
    &AccountBalanceAdjustmentComplete::record_spec,
    &HistoricalAccountBalancesRequest::record_spec,
    &HistoricalAccountBalancesReject::record_spec,
    &HistoricalAccountBalanceResponse::record_spec,
    &UserMessage::record_spec,
    &GeneralLogMessage::record_spec,
    &AlertMessage::record_spec,
    &JournalEntryAdd::record_spec,
    &JournalEntriesRequest::record_spec,
    &JournalEntriesReject::record_spec,
    &JournalEntryResponse::record_spec,
    &HistoricalPriceDataRequest::record_spec,
    &HistoricalPriceDataResponseHeader::record_spec,
    &HistoricalPriceDataReject::record_spec,
    &HistoricalPriceDataRecordResponse::record_spec,
    &HistoricalPriceDataTickRecordResponse::record_spec,
    &HistoricalPriceDataRecordResponseInt::record_spec,
    &HistoricalPriceDataTickRecordResponseInt::record_spec,
    &HistoricalPriceDataResponseTrailer::record_spec,
    &HistoricalTradesRequest::record_spec,
    &HistoricalTradesReject::record_spec,
    &HistoricalTradesResponse::record_spec,
}};

}  // namespace

// Gives the whole number a JSON value holds, or nothing when it is no number, has a fraction or
// does not fit in 64 signed bits. A float with a whole value counts, so 101 and 101.0 give the
// same result, while the string "101" gives nothing.
std::optional<std::int64_t> integral_value(const Json& value) {
    // The library's is_number_integer is also true for unsigned values, so those are excluded here
    // and get their own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // Without this test a value such as 9223372036854775808, one above the signed maximum,
        // would turn negative in the cast.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The signed maximum, 2^63 - 1, has no exact double and would round up to 2^63, so the
        // limit is written as 2^63 itself and compared with a strict less-than. The lower limit,
        // -2^63, does fit and is included.
        constexpr double bound = 9223372036854775808.0;  // 2^63
        // The range tests must come before the cast, since converting an out-of-range double to an
        // integer is undefined behaviour. NaN fails the comparisons and falls through. The round
        // trip then rejects fractions: 12.5 becomes 12, which is not equal to 12.5.
        if (v >= -bound && v < bound && static_cast<double>(static_cast<std::int64_t>(v)) == v)
            return static_cast<std::int64_t>(v);
    }
    return std::nullopt;
}

// The span views the static table in row order and copies nothing, so it stays valid for as long
// as the program runs.
std::span<const RecordSpec& (*const)()> MessageUtil::dispatch_table() {
    return DISPATCH_TABLE;
}

// Finds the layout for a message's type value, or null when the value is not a whole number or no
// row has that number. The caller does not own the result.
const RecordSpec* MessageUtil::find_record_spec(const Json& type_value) {
    // The numbers all differ, so a lookup by number picks the same row as
    // testing the rows in order.
    static const std::vector<std::pair<std::int64_t, const RecordSpec*>> by_number = [] {
        // Runs once, on the first call; the language makes the initialization of a local static
        // safe against concurrent first calls, and the rows are only read afterwards.
        std::vector<std::pair<std::int64_t, const RecordSpec*>> rows;
        // The address is kept for good, so record_spec must return a reference to an object that
        // lasts. The table's size is written by hand: if it exceeded the number of rows, the
        // remainder would be null function pointers, called here.
        for (SpecFn layout : DISPATCH_TABLE) rows.emplace_back(layout().type, &layout());
        // Pairs sort by number first, which is the order the binary search below depends on.
        std::sort(rows.begin(), rows.end());
        return rows;
    }();
    const auto number = integral_value(type_value);
    if (!number) return nullptr;
    // The null pointer fills the second half of the probe so that it does not sort after the row
    // with the same number; the search then stops at that row and not past it.
    const auto it = std::lower_bound(by_number.begin(), by_number.end(), std::make_pair(*number, (const RecordSpec*)nullptr));
    // The search stops at the first number that is not smaller, so a miss lands on the end or on a
    // larger number. Type 143, which has no row, ends in one of these two ways and gives null.
    return it != by_number.end() && it->first == *number ? it->second : nullptr;
}

namespace {

// The record of a keyed object of scalar members, read without building the
// object, as from_message would read it; null when the text is any other
// kind (compact, nested, refused, without a known type), left to the full
// reader, which gives the same record or the error.
RecordPtr read_flat_message(std::string_view message_text) {
    std::vector<lib::JsonMember> members;
    // A starting capacity that avoids regrowth for usual messages, not a limit; a longer message
    // simply makes the vector grow.
    members.reserve(32);
    // Members read before a refusal are dropped with the vector, and the full reader starts over
    // from the text.
    if (!lib::read_flat_object(message_text, members)) return nullptr;
    const Json* type = nullptr;
    // The loop runs through all the members without stopping at the type, both to let a later type
    // replace an earlier one and to notice an "F" key wherever it stands.
    for (const auto& member : members) {
        if (member.key == "F") return nullptr;
        // A key written twice counts with its last value, as in the object.
        if (member.key == TYPE) type = &member.value;
    }
    // Null here is not yet an error: the full reader meets the same missing key and throws.
    if (!type) return nullptr;
    // This lookup has to come before the values are moved out below, because type points into
    // members.
    const RecordSpec* layout = MessageUtil::find_record_spec(*type);
    // Two cases fall back here: a number with no row, for which the full reader also ends in null,
    // and a layout that offers no from_values.
    if (!layout || !layout->from_values) return nullptr;
    // One slot per field of the layout, each starting as JSON null, so a field the message leaves
    // out stays null.
    std::vector<Json> values(layout->fields.size());
    for (auto& member : members) {
        const int i = layout->field_index(member.key);
        // A negative index means the layout has no such field, and the member is ignored. A field
        // written twice is overwritten, so "Symbol":"A" followed by "Symbol":"B" leaves "B", as in
        // a parsed object.
        if (i >= 0) values[static_cast<std::size_t>(i)] = std::move(member.value);
    }
    return layout->from_values(std::move(values));
}

}  // namespace

// Has three outcomes the caller must tell apart: a record, null for a type without a row, and an
// exception for text that is not a usable message.
RecordPtr MessageUtil::parse_incoming_message(std::string_view message_text) {
    // Nearly every received message is a flat keyed object: read straight
    // into its record, a few microseconds less per message.
    if (RecordPtr record = read_flat_message(message_text)) return record;
    Json message_obj = lib::parse_json_strict(message_text);
    // Checked before the key is looked up, so that an array, for example, is reported as "a JSON
    // array" and not as an object lacking its type key.
    if (!message_obj.is_object())
        throw MessageTypeError("the message is a JSON " + std::string(message_obj.type_name()) +
                               ", not an object with a \"" + std::string(TYPE) + "\"");
    const auto found = message_obj.find(TYPE);
    // A missing type key is an error, while a type that is present but unknown gives null further
    // down.
    if (found == message_obj.end()) throw MissingKeyError("the message has no key \"" + std::string(TYPE) + "\"");
    // The iterator points into message_obj, so the type is read before the object is moved away in
    // the next statement.
    const RecordSpec* layout = find_record_spec(*found);
    // A type that is not a whole number, such as a string, also ends here as null, so the result
    // must be tested before use.
    return layout ? layout->from_message(std::move(message_obj)) : nullptr;
}

}  // namespace dtc
