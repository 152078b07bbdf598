// What differs from class to class among the session, reference-data,
// account, trade-history and order records: where a key stands in its own
// class, which spelling of a key is read, and the exact text a record writes.
#include "dtc/message_types/account_balance_adjustment.h"
#include "dtc/message_types/account_balance_adjustment_complete.h"
#include "dtc/message_types/account_balance_adjustment_reject.h"
#include "dtc/message_types/account_balance_reject.h"
#include "dtc/message_types/account_balance_update.h"
#include "dtc/message_types/alert_message.h"
#include "dtc/message_types/cancel_replace_order.h"
#include "dtc/message_types/cancel_replace_order_int.h"
#include "dtc/message_types/encoding_request.h"
#include "dtc/message_types/encoding_response.h"
#include "dtc/message_types/exchange_list_request.h"
#include "dtc/message_types/exchange_list_response.h"
#include "dtc/message_types/historical_account_balance_response.h"
#include "dtc/message_types/historical_account_balances_request.h"
#include "dtc/message_types/historical_order_fill_response.h"
#include "dtc/message_types/historical_order_fills_reject.h"
#include "dtc/message_types/historical_order_fills_request.h"
#include "dtc/message_types/historical_trades_reject.h"
#include "dtc/message_types/historical_trades_request.h"
#include "dtc/message_types/historical_trades_response.h"
#include "dtc/message_types/journal_entry_response.h"
#include "dtc/message_types/logon_response.h"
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
#include "dtc/message_types/underlying_symbols_for_exchange_request.h"
#include "dtc/message_types/user_message.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

using dtc::HistoricalTradesRequest;
using dtc::Json;
using dtc::RecordPtr;
using dtc::RecordSpec;

// Calls the reader of the named class directly, without dispatch on "Type". That lets a case hand
// a class a message carrying another type number and see what the class makes of it.
template <typename Record>
RecordPtr read(const char* text) {
    return Record::from_message(Json::parse(text));
}

// Args is a nested type of Record and cannot be deduced, so callers name the class and can then
// pass a plain braced list. make_unique could not take such a list itself.
template <typename Record>
RecordPtr build(typename Record::Args args) {
    return std::make_unique<Record>(std::move(args));
}

// A key's place in its own class's compact order; -1 when the class has no
// field of that spelling.
struct KeyPlace {
    // A pointer to the function that yields the layout, so building the table calls none of them.
    const RecordSpec& (*layout)();
    // May deliberately be a spelling that the class does not have; the position is then -1.
    const char* key;
    // Counted from 0 within "F". "Type" stands outside that array and takes no place.
    int position;
};

// Shows a failing row as class and key, for example CancelOrder.ServerOrderID, instead of as raw
// bytes.
void PrintTo(const KeyPlace& c, std::ostream* os) { *os << c.layout().name << "." << c.key; }

// Rows come in contrasting groups, so that a layout copied from a similar class is noticed:
// "Exchange" is at 1 in SymbolsForExchangeRequest but at 2 in SymbolSearchRequest. Class and key
// together form the test name, so a pair may appear only once.
const std::array KEY_PLACES{
    // The same key stands at different places in neighbouring classes.
    KeyPlace{&dtc::ExchangeListResponse::record_spec, "Exchange", 1},
    KeyPlace{&dtc::SymbolsForExchangeRequest::record_spec, "Exchange", 1},
    KeyPlace{&dtc::UnderlyingSymbolsForExchangeRequest::record_spec, "Exchange", 1},
    KeyPlace{&dtc::SymbolsForUnderlyingRequest::record_spec, "Exchange", 2},
    KeyPlace{&dtc::SymbolSearchRequest::record_spec, "Exchange", 2},
    KeyPlace{&dtc::SymbolsForExchangeRequest::record_spec, "SecurityType", 2},
    KeyPlace{&dtc::SymbolSearchRequest::record_spec, "SecurityType", 3},
    KeyPlace{&dtc::SymbolsForUnderlyingRequest::record_spec, "UnderlyingSymbol", 1},
    KeyPlace{&dtc::HistoricalOrderFillsRequest::record_spec, "ServerOrderID", 1},
    KeyPlace{&dtc::HistoricalOrderFillsRequest::record_spec, "TradeAccount", 3},
    KeyPlace{&dtc::HistoricalOrderFillResponse::record_spec, "ServerOrderID", 5},
    KeyPlace{&dtc::HistoricalOrderFillResponse::record_spec, "TradeAccount", 11},
    KeyPlace{&dtc::TradeAccountResponse::record_spec, "RequestID", 3},
    // Final markers that are not the last field.
    KeyPlace{&dtc::SecurityDefinitionResponse::record_spec, "IsFinalMessage", 8},
    KeyPlace{&dtc::SecurityDefinitionResponse::record_spec, "OpenInterest", 29},
    KeyPlace{&dtc::JournalEntryResponse::record_spec, "IsFinalResponse", 2},
    KeyPlace{&dtc::LogonResponse::record_spec, "OCOOrdersSupported", 8},
    KeyPlace{&dtc::LogonResponse::record_spec, "MarketDataSupported", 19},
    KeyPlace{&dtc::UserMessage::record_spec, "UserMessage", 0},
    KeyPlace{&dtc::PositionUpdate::record_spec, "EntryDateTime", 12},
    // Three spellings of the transaction key, each read by its own class only.
    KeyPlace{&dtc::AccountBalanceUpdate::record_spec, "TransactionIdentifier", 14},
    KeyPlace{&dtc::AccountBalanceUpdate::record_spec, "TransactionId", -1},
    KeyPlace{&dtc::HistoricalAccountBalanceResponse::record_spec, "TransactionId", 8},
    KeyPlace{&dtc::HistoricalAccountBalanceResponse::record_spec, "TransactionID", -1},
    KeyPlace{&dtc::AccountBalanceAdjustmentComplete::record_spec, "TransactionID", 1},
    KeyPlace{&dtc::AccountBalanceAdjustmentComplete::record_spec, "TransactionId", -1},
    // "MaxOpenQuantity" abbreviated, the two keys after it spelt out.
    KeyPlace{&dtc::HistoricalTradesResponse::record_spec, "MaxOpenQuantity", 10},
    KeyPlace{&dtc::HistoricalTradesResponse::record_spec, "MaximumOpenQuantity", -1},
    KeyPlace{&dtc::HistoricalTradesResponse::record_spec, "MaximumOpenPositionLoss", 12},
    KeyPlace{&dtc::HistoricalTradesResponse::record_spec, "MaximumOpenPositionProfit", 13},
    // The integer-price variants move the fields after "Divisor" one place on.
    KeyPlace{&dtc::CancelReplaceOrder::record_spec, "Quantity", 4},
    KeyPlace{&dtc::CancelReplaceOrder::record_spec, "Divisor", -1},
    KeyPlace{&dtc::CancelReplaceOrderInt::record_spec, "Divisor", 4},
    KeyPlace{&dtc::CancelReplaceOrderInt::record_spec, "Quantity", 5},
    KeyPlace{&dtc::SubmitNewSingleOrder::record_spec, "Quantity", 8},
    KeyPlace{&dtc::SubmitNewSingleOrder::record_spec, "MaxShowQuantity", 15},
    KeyPlace{&dtc::SubmitNewSingleOrderInt::record_spec, "Divisor", 8},
    KeyPlace{&dtc::SubmitNewSingleOrderInt::record_spec, "OpenOrClose", 15},
    KeyPlace{&dtc::SubmitNewSingleOrderInt::record_spec, "MaxShowQuantity", -1},
    KeyPlace{&dtc::SubmitNewOCOOrder::record_spec, "OpenOrClose", 20},
    KeyPlace{&dtc::SubmitNewOCOOrder::record_spec, "OffsetFromParent2", 24},
    KeyPlace{&dtc::SubmitNewOCOOrder::record_spec, "Divisor", -1},
    KeyPlace{&dtc::SubmitNewOCOOrderInt::record_spec, "Divisor", 20},
    KeyPlace{&dtc::SubmitNewOCOOrderInt::record_spec, "PartialFillHandling", 22},
    KeyPlace{&dtc::SubmitNewOCOOrderInt::record_spec, "UseOffsets", -1},
    // The order update counts its messages under a shorter key.
    KeyPlace{&dtc::OrderUpdate::record_spec, "TotalNumMessages", 1},
    KeyPlace{&dtc::OrderUpdate::record_spec, "TotalNumberMessages", -1},
    KeyPlace{&dtc::OrderUpdate::record_spec, "OCOLinkedOrderServerOrderID", 29},
    KeyPlace{&dtc::OrderUpdate::record_spec, "LatestTransactionDateTime", 34},
};

// Carries one row of KEY_PLACES to the test; there is no state to set up.
class KeyPlaceTest : public ::testing::TestWithParam<KeyPlace> {};

// Checks one key three ways: through the layout's index, through a message read by position and
// through a message read by keys. All three have to agree on whether the class has the field.
TEST_P(KeyPlaceTest, is_filled_from_its_own_class_position_and_by_its_exact_key) {
    const RecordSpec& layout = GetParam().layout();
    const std::string key = GetParam().key;
    const int position = GetParam().position;
    // For a key the class lacks, field_index gives -1, the same mark the table uses, so one
    // comparison serves both kinds of row.
    EXPECT_EQ(layout.field_index(key), position);

    Json positions = Json::array();
    // Each element holds its own index, so the value a field ends up with tells which position it
    // was read from. "Quantity" of CancelReplaceOrderInt must therefore hold 5, and 4 would mean
    // the layout without "Divisor" was used.
    for (std::size_t i = 0; i < layout.fields.size(); ++i) positions.push_back(static_cast<int>(i));
    const RecordPtr compact = layout.from_message(Json{{"Type", layout.type}, {"F", positions}});
    // Asking a record for a key it has no field for gives null and does not throw.
    EXPECT_EQ(compact->get(key), position < 0 ? Json() : Json(position));

    // The message holds nothing but "Type" and the key under test. For a row with -1 it is a
    // message with one unknown key, which must be read without an error.
    const RecordPtr keyed = layout.from_message(Json{{"Type", layout.type}, {key, "kept"}});
    EXPECT_EQ(keyed->get(key), position < 0 ? Json() : Json("kept"));
    // A plain search in the text is enough here: the record can write only "Type" and this one
    // member, so no longer key can contain the one searched for. The text is printed on failure to
    // show what was written instead.
    EXPECT_EQ(keyed->to_JSON().find(key) != std::string::npos, position >= 0) << keyed->to_JSON();
}

// The suite name Families is used again further down; the fixture name keeps the two sets of tests
// apart.
INSTANTIATE_TEST_SUITE_P(Families, KeyPlaceTest, ::testing::ValuesIn(KEY_PLACES), [](const auto& info) {
    // Joined with an underscore because a test name may not contain a dot, unlike the form PrintTo
    // shows.
    return std::string(info.param.layout().name) + "_" + info.param.key;
});

// A record read or built, and the exact text it writes with the defaults.
struct TextCase {
    // Used as the test name, so it must be unique in the table and made of letters, digits and
    // underscores.
    const char* label;
    // The lambdas capture nothing and so convert to a plain function pointer. The record is made
    // inside the test, where an exception fails one case instead of stopping the program while the
    // table is built.
    RecordPtr (*make)();
    // Compared character by character, so member order, the space after each comma and colon, and
    // the difference between 1 and 1.0 all count.
    const char* text;
};

// Prints the label alone, since the two function and text pointers would say little in a failure
// message.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

// Many inputs carry a type number that is not the class's own. The expected text then has the
// number of the class: ExchangeListResponse reads a message of type 7 and writes 501. Members are
// expected in sorted order, wherever the field stands in the compact form.
const std::array TEXT_CASES{
    TextCase{"exchange_list_request_of_the_bridge", [] { return build<dtc::ExchangeListRequest>({.request_id = 1}); },
             R"({"RequestID": 1, "Type": 500})"},
    TextCase{"exchange_list_response_compact_with_extra_element",
             [] { return read<dtc::ExchangeListResponse>(R"({"Type": 501, "F": [3, "CME", 1, "Chicago", "x"]})"); },
             R"({"Description": "Chicago", "Exchange": "CME", "IsFinalMessage": 1, "RequestID": 3, "Type": 501})"},
    TextCase{"exchange_list_response_keeps_zero_and_its_own_type",
             [] { return read<dtc::ExchangeListResponse>(R"({"Type": 7, "RequestID": 3, "IsFinalMessage": 0})"); },
             R"({"IsFinalMessage": 0, "RequestID": 3, "Type": 501})"},
    TextCase{"symbols_for_exchange_reads_f_alone",
             [] {
                 // When "F" is there, members beside it are not read, not even to override:
                 // "Exchange" comes from position 1 as CME, and NYMEX is lost.
                 return read<dtc::SymbolsForExchangeRequest>(
                     R"({"Type": 502, "F": [5, "CME", 1, 2, "ESZ4"], "Exchange": "NYMEX"})");
             },
             R"({"Exchange": "CME", "RequestAction": 2, "RequestID": 5, "SecurityType": 1, "Symbol": "ESZ4", "Type": 502})"},
    TextCase{"symbols_for_underlying_compact",
             [] { return read<dtc::SymbolsForUnderlyingRequest>(R"({"Type": 504, "F": [4, "ES", "CME", 1]})"); },
             R"({"Exchange": "CME", "RequestID": 4, "SecurityType": 1, "Type": 504, "UnderlyingSymbol": "ES"})"},
    TextCase{"symbol_search_with_search_text_only",
             [] { return read<dtc::SymbolSearchRequest>(R"({"Type": 508, "SearchText": "gold"})"); },
             R"({"SearchText": "gold", "Type": 508})"},
    TextCase{"security_definition_request_without_exchange",
             [] { return build<dtc::SecurityDefinitionForSymbolRequest>({.request_id = 2, .symbol = "ESZ4"}); },
             R"({"RequestID": 2, "Symbol": "ESZ4", "Type": 506})"},
    TextCase{"security_definition_request_with_empty_exchange",
             [] {
                 // The exchange left out in the case above is given here, so its member is
                 // written. The two cases together keep a field that was set apart from one that
                 // was never set.
                 return build<dtc::SecurityDefinitionForSymbolRequest>(
                     {.request_id = 2, .symbol = "ESZ4", .exchange = ""});
             },
             R"({"Exchange": "", "RequestID": 2, "Symbol": "ESZ4", "Type": 506})"},
    TextCase{"security_definition_response_keyed_three_fields",
             [] {
                 // Three of the 30 fields are set and the other 27 leave no member. The boolean
                 // stays true and is not turned into 1.
                 return read<dtc::SecurityDefinitionResponse>(
                     R"({"Type": 507, "RequestID": 2, "Symbol": "ESZ4", "IsFinalMessage": true})");
             },
             R"({"IsFinalMessage": true, "RequestID": 2, "Symbol": "ESZ4", "Type": 507})"},
    TextCase{"security_definition_reject_compact",
             [] { return read<dtc::SecurityDefinitionReject>(R"({"Type": 509, "F": [2, "unknown symbol"]})"); },
             R"({"RejectText": "unknown symbol", "RequestID": 2, "Type": 509})"},
    TextCase{"logon_response_sorts_capitals_first",
             [] {
                 // Sorting goes by character code, where capitals come before small letters:
                 // "OCOOrdersSupported" precedes "OneHistoricalPriceDataRequestPerConnection"
                 // because C sorts before n. "Result" comes ahead of "ResultText", being its
                 // beginning. The 0 is written, as only null counts as absent.
                 return build<dtc::LogonResponse>({.result = 1,
                                                   .result_text = "ok",
                                                   .o_c_o_orders_supported = 1,
                                                   .resubscribe_when_market_data_feed_available = 1,
                                                   .one_historical_price_data_request_per_connection = 0});
             },
             R"({"OCOOrdersSupported": 1, "OneHistoricalPriceDataRequestPerConnection": 0, "ResubscribeWhenMarketDataFeedAvailable": 1, "Result": 1, "ResultText": "ok", "Type": 2})"},
    TextCase{"encoding_response_compact",
             [] { return read<dtc::EncodingResponse>(R"({"Type": 7, "F": [8, 2, "DTC"]})"); },
             R"({"Encoding": 2, "ProtocolType": "DTC", "ProtocolVersion": 8, "Type": 7})"},
    TextCase{"encoding_request_keyed_keeps_zero_and_its_own_type",
             [] { return read<dtc::EncodingRequest>(R"({"Type": 99, "ProtocolVersion": 8, "Encoding": 0})"); },
             R"({"Encoding": 0, "ProtocolVersion": 8, "Type": 6})"},
    TextCase{"user_message_field_named_like_its_class",
             [] {
                 // The key equals the class name, so field and class must not be confused: the
                 // type is still 700 and the text is an ordinary value. "UserMessage" also sorts
                 // after "Type", which shows that "Type" is not simply added at the end.
                 return build<dtc::UserMessage>({.user_message = "Maintenance at 22:00", .is_popup_message = 1});
             },
             R"({"IsPopupMessage": 1, "Type": 700, "UserMessage": "Maintenance at 22:00"})"},
    TextCase{"alert_account_is_not_masked_in_the_log_text",
             [] { return read<dtc::AlertMessage>(R"({"Type": 702, "F": ["Margin call", "Sim1"]})"); },
             R"({"MessageText": "Margin call", "TradeAccount": "Sim1", "Type": 702})"},
    TextCase{"journal_entry_response_compact",
             [] { return read<dtc::JournalEntryResponse>(R"({"Type": 706, "F": ["note", 45000.5, 1]})"); },
             R"({"DateTime": 45000.5, "IsFinalResponse": 1, "JournalEntry": "note", "Type": 706})"},
    TextCase{"account_balance_update_keeps_a_text_balance_and_skips_a_short_spelling",
             [] {
                 // The balance arrives as text and leaves as the same text, trailing zero
                 // included; converting it to a number would give 1000.5. "TransactionId" is
                 // dropped because this class reads "TransactionIdentifier".
                 return read<dtc::AccountBalanceUpdate>(
                     R"({"Type": 600, "RequestID": 4, "CashBalance": "1000.50", "TradeAccount": "Sim1", "TransactionId": "t1"})");
             },
             R"({"CashBalance": "1000.50", "RequestID": 4, "TradeAccount": "Sim1", "Type": 600})"},
    TextCase{"account_balance_reject_keeps_its_own_type",
             [] { return read<dtc::AccountBalanceReject>(R"({"Type": 999, "RequestID": 5, "RejectText": "no"})"); },
             R"({"RejectText": "no", "RequestID": 5, "Type": 602})"},
    TextCase{"historical_account_balance_response_reads_transaction_id_only",
             [] {
                 // The key differs from the class's own "TransactionId" only in the case of its
                 // last letter, which is enough for it to be ignored.
                 return read<dtc::HistoricalAccountBalanceResponse>(
                     R"({"Type": 606, "RequestID": 1, "TransactionID": "x"})");
             },
             R"({"RequestID": 1, "Type": 606})"},
    TextCase{"adjustment_complete_reads_transaction_id_in_capitals_only",
             [] {
                 // Both spellings are present with different values, so the result shows which was
                 // read: "y" from the capital form. A reader ignoring case could have picked
                 // either.
                 return read<dtc::AccountBalanceAdjustmentComplete>(
                     R"({"Type": 609, "RequestID": 1, "TransactionId": "x", "TransactionID": "y"})");
             },
             R"({"RequestID": 1, "TransactionID": "y", "Type": 609})"},
    TextCase{"historical_account_balances_request_of_the_bridge",
             [] {
                 // The start time is given as an integer and must be written without a decimal
                 // point. Arguments follow the order of the fields, while the text puts
                 // "StartDateTime" before "TradeAccount".
                 return build<dtc::HistoricalAccountBalancesRequest>(
                     {.request_id = 3, .trade_account = "Sim1", .start_date_time = 1700000000});
             },
             R"({"RequestID": 3, "StartDateTime": 1700000000, "TradeAccount": "Sim1", "Type": 603})"},
    TextCase{"account_balance_adjustment_with_every_field",
             [] {
                 // All six fields are set, so the text has seven members with "Type". The debit of
                 // 0 has to appear, since a zero amount is a value and not a missing one.
                 return build<dtc::AccountBalanceAdjustment>({.request_id = 1,
                                                              .trade_account = "Sim1",
                                                              .credit_amount = 10.5,
                                                              .debit_amount = 0,
                                                              .currency = "USD",
                                                              .reason = "fee"});
             },
             R"({"CreditAmount": 10.5, "Currency": "USD", "DebitAmount": 0, "Reason": "fee", "RequestID": 1, "TradeAccount": "Sim1", "Type": 607})"},
    TextCase{"adjustment_reject_read_from_another_type",
             [] { return read<dtc::AccountBalanceAdjustmentReject>(R"({"Type": 604, "RequestID": 1})"); },
             R"({"RequestID": 1, "Type": 608})"},
    TextCase{"trade_account_response_request_id_from_the_fourth_element",
             [] { return read<dtc::TradeAccountResponse>(R"({"Type": 401, "F": [2, 1, "Sim1", 7]})"); },
             R"({"MessageNumber": 1, "RequestID": 7, "TotalNumberMessages": 2, "TradeAccount": "Sim1", "Type": 401})"},
    TextCase{"position_update_drops_keys_of_no_field",
             [] {
                 // "OpenProfitLoss" and "QuantityLimit" are no fields of this class. They are
                 // skipped without an error and do not come back when the record is written.
                 return read<dtc::PositionUpdate>(
                     R"({"Type": 306, "RequestID": 1, "Symbol": "ESZ4", "OpenProfitLoss": 3.5, "QuantityLimit": 10})");
             },
             R"({"RequestID": 1, "Symbol": "ESZ4", "Type": 306})"},
    TextCase{"historical_order_fills_request_of_the_bridge",
             [] {
                 // Fields that are not named, such as the server order id between the request id
                 // and the number of days, stay null and are missing from the text.
                 return build<dtc::HistoricalOrderFillsRequest>(
                     {.request_id = 8, .number_of_days = 30, .trade_account = "Sim1"});
             },
             R"({"NumberOfDays": 30, "RequestID": 8, "TradeAccount": "Sim1", "Type": 303})"},
    TextCase{"historical_order_fill_response_writes_type_among_its_fields",
             [] {
                 // Nineteen elements for eighteen fields: each field holds its own position, such
                 // as 5 for "ServerOrderID" and 11 for "TradeAccount", and the final 18 appears
                 // nowhere. "Type" takes its sorted place before "UniqueExecutionID". The expected
                 // text is made of adjacent literals that join into one string.
                 return read<dtc::HistoricalOrderFillResponse>(
                     R"({"Type": 304, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]})");
             },
             R"({"BuySell": 6, "DateTime": 8, "Exchange": 4, "HighPriceDuringPosition": 15, "InfoText": 14, )"
             R"("LowPriceDuringPosition": 16, "MessageNumber": 2, "NoOrderFills": 13, "OpenClose": 12, )"
             R"("PositionQuantity": 17, "Price": 7, "Quantity": 9, "RequestID": 0, "ServerOrderID": 5, "Symbol": 3, )"
             R"("TotalNumberMessages": 1, "TradeAccount": 11, "Type": 304, "UniqueExecutionID": 10})"},
    TextCase{"historical_order_fills_reject_read_from_another_type",
             [] { return read<dtc::HistoricalOrderFillsReject>(R"({"Type": 602, "RequestID": 1})"); },
             R"({"RequestID": 1, "Type": 308})"},
    TextCase{"historical_trades_response_reads_the_abbreviated_key_only",
             [] {
                 // The two spellings carry different numbers, 3 and 2, so the expected 2 proves
                 // which one was read. The unread key comes first in the message, so arrival order
                 // does not decide.
                 return read<dtc::HistoricalTradesResponse>(
                     R"({"Type": 10102, "RequestID": 1, "MaximumOpenQuantity": 3, "MaxOpenQuantity": 2})");
             },
             R"({"MaxOpenQuantity": 2, "RequestID": 1, "Type": 10102})"},
    TextCase{"historical_trades_reject_keeps_its_own_type",
             [] { return read<dtc::HistoricalTradesReject>(R"({"Type": 999, "RequestID": 1, "RejectText": "x"})"); },
             R"({"RejectText": "x", "RequestID": 1, "Type": 10101})"},
    TextCase{"order_update_matches_keys_exactly_and_keeps_a_text_price",
             [] {
                 // Three rules in one message: "symbol" with a small s is no match,
                 // "TotalNumberMessages" is not this class's spelling so 2 is kept and 3 dropped,
                 // and a price sent as text remains text.
                 return read<dtc::OrderUpdate>(
                     R"({"Type": 301, "symbol": "ESZ4", "TotalNumberMessages": 3, "TotalNumMessages": 2, "Price1": "12.5"})");
             },
             R"({"Price1": "12.5", "TotalNumMessages": 2, "Type": 301})"},
    TextCase{"order_update_built_with_the_spelt_out_oco_keyword",
             [] { return build<dtc::OrderUpdate>({.o_c_o_linked_order_server_order_id = 12}); },
             R"({"OCOLinkedOrderServerOrderID": 12, "Type": 301})"},
    TextCase{"single_order_ignores_divisor",
             [] {
                 // The message has the type number of the integer-price class, but the record is
                 // read as the plain one and writes 208. Of the two keys that set the classes
                 // apart, this class keeps "MaxShowQuantity".
                 return read<dtc::SubmitNewSingleOrder>(
                     R"({"Type": 206, "Symbol": "ESZ4", "Divisor": 100, "MaxShowQuantity": 5})");
             },
             R"({"MaxShowQuantity": 5, "Symbol": "ESZ4", "Type": 208})"},
    TextCase{"single_order_int_ignores_max_show_quantity",
             [] {
                 // The mirror of the case above with the same three members: here "Divisor" is
                 // kept, "MaxShowQuantity" is dropped and the type becomes 206.
                 return read<dtc::SubmitNewSingleOrderInt>(
                     R"({"Type": 208, "Symbol": "ESZ4", "Divisor": 100, "MaxShowQuantity": 5})");
             },
             R"({"Divisor": 100, "Symbol": "ESZ4", "Type": 206})"},
    TextCase{"oco_order_ignores_divisor",
             [] {
                 // "UseOffsets" and "OffsetFromParent1" belong to this class and "Divisor" does
                 // not. "Quantity_2" is common to both OCO classes and is kept in this case and in
                 // the next.
                 return read<dtc::SubmitNewOCOOrder>(
                     R"({"Type": 207, "UseOffsets": 1, "OffsetFromParent1": 2, "Divisor": 100, "Quantity_2": 3})");
             },
             R"({"OffsetFromParent1": 2, "Quantity_2": 3, "Type": 201, "UseOffsets": 1})"},
    TextCase{"oco_order_int_ignores_the_offsets",
             [] {
                 // The same members read by the integer-price class: the offsets go, "Divisor"
                 // stays, and the type is 207 although the message said 201.
                 return read<dtc::SubmitNewOCOOrderInt>(
                     R"({"Type": 201, "UseOffsets": 1, "OffsetFromParent1": 2, "Divisor": 100, "Quantity_2": 3})");
             },
             R"({"Divisor": 100, "Quantity_2": 3, "Type": 207})"},
    TextCase{"flatten_position_order_keeps_value_kinds",
             [] {
                 // Six elements fill six fields by position. The symbol is sent as the number 12
                 // and is written as a number, so a field's usual kind of value is not enforced.
                 return read<dtc::SubmitFlattenPositionOrder>(R"({"Type": 209, "F": [12, "CME", "Sim1", "c1", "t", 1]})");
             },
             R"({"ClientOrderID": "c1", "Exchange": "CME", "FreeFormText": "t", "IsAutomatedOrder": 1, "Symbol": 12, "TradeAccount": "Sim1", "Type": 209})"},
};

// Carries one row of TEXT_CASES; the record itself is made in the test body.
class RecordTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordTextTest, writes_the_exact_keyed_text) {
    const RecordPtr record = GetParam().make();
    // Has to stop the test, because the next line dereferences the pointer.
    ASSERT_TRUE(record);
    // Called without options, so this is the text for the log. Only fields subject to masking
    // would differ from the wire text, and LogonRequest is not among these cases.
    EXPECT_EQ(record->to_JSON(), GetParam().text);
}

// The labels are used unchanged as test names.
INSTANTIATE_TEST_SUITE_P(Families, RecordTextTest, ::testing::ValuesIn(TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

// The trade-history request keeps a received "Type" when read by keys, writes
// its five members in a fixed order with nulls, and has a text form.
struct TradesRequestCase {
    const char* label;
    // Returns a pointer to the class itself rather than a RecordPtr; the test calls to_string
    // through it.
    std::unique_ptr<HistoricalTradesRequest> (*make)();
    // One text serves both logging settings, since this class writes the same members either way.
    const char* json;
    // In this form a null reads None. Symbol and trade account always stand in quotes, so a
    // missing one shows as 'None', while the other three are written bare.
    const char* text;
};

void PrintTo(const TradesRequestCase& c, std::ostream* os) { *os << c.label; }

// Goes to the class's own reader, so messages with a null, foreign or missing "Type" can be read,
// which dispatch by type could not route here.
std::unique_ptr<HistoricalTradesRequest> read_trades_request(const char* text) {
    return HistoricalTradesRequest::from_message(Json::parse(text));
}

// The cases settle where the type comes from. Read by keys, a "Type" that is present is kept, even
// if null, 999 or 10100.0, and a missing one becomes 10100. Read by position, the type is 10100
// whatever was received. Built from arguments, null means 10100, but 0 is kept. So null is treated
// differently by the keyed reader and the constructor.
const std::array TRADES_REQUEST_CASES{
    TradesRequestCase{
        "keyed_with_type_and_request_id",
        [] { return read_trades_request(R"({"Type": 10100, "RequestID": 7})"); },
        R"({"Type": 10100, "RequestID": 7, "Symbol": null, "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=10100, RequestID=7, Symbol='None', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "keyed_keeps_a_null_type", [] { return read_trades_request(R"({"Type": null, "RequestID": 7})"); },
        R"({"Type": null, "RequestID": 7, "Symbol": null, "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=None, RequestID=7, Symbol='None', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "keyed_without_type_takes_its_own", [] { return read_trades_request(R"({"RequestID": 7})"); },
        R"({"Type": 10100, "RequestID": 7, "Symbol": null, "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=10100, RequestID=7, Symbol='None', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "keyed_keeps_a_foreign_type", [] { return read_trades_request(R"({"Type": 999})"); },
        R"({"Type": 999, "RequestID": null, "Symbol": null, "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=999, RequestID=None, Symbol='None', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "keyed_keeps_a_real_type",
        [] { return read_trades_request(R"({"Type": 10100.0, "Symbol": "ESZ4"})"); },
        R"({"Type": 10100.0, "RequestID": null, "Symbol": "ESZ4", "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=10100.0, RequestID=None, Symbol='ESZ4', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "compact_ignores_the_received_type",
        [] {
            // Four things are ignored at once: the type 999, the fifth element, the "RequestID" of
            // 8 beside "F", and with it the keyed form as a whole. The request id is 7, from
            // position 0.
            return read_trades_request(R"({"Type": 999, "F": [7, "ESZ4", "Sim1", 1700000000, "x"], "RequestID": 8})");
        },
        R"({"Type": 10100, "RequestID": 7, "Symbol": "ESZ4", "TradeAccount": "Sim1", "StartDateTime": 1700000000})",
        "HistoricalTradesRequest(Type=10100, RequestID=7, Symbol='ESZ4', TradeAccount='Sim1', StartDateTime=1700000000)"},
    TradesRequestCase{
        "built_without_arguments", [] { return std::make_unique<HistoricalTradesRequest>(); },
        R"({"Type": 10100, "RequestID": null, "Symbol": null, "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=10100, RequestID=None, Symbol='None', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "built_with_type_zero",
        [] { return std::make_unique<HistoricalTradesRequest>(HistoricalTradesRequest::Args{.Type = 0}); },
        R"({"Type": 0, "RequestID": null, "Symbol": null, "TradeAccount": null, "StartDateTime": null})",
        "HistoricalTradesRequest(Type=0, RequestID=None, Symbol='None', TradeAccount='None', StartDateTime=None)"},
    TradesRequestCase{
        "built_with_null_type_and_a_non_ascii_symbol",
        [] {
            return std::make_unique<HistoricalTradesRequest>(HistoricalTradesRequest::Args{.request_id = 7,
                                                                                           .symbol = "caf\xc3\xa9",
                                                                                           .trade_account = "Sim1",
                                                                                           .start_date_time = 1.5,
                                                                                           .Type = nullptr});
        },
        R"({"Type": 10100, "RequestID": 7, "Symbol": "caf\u00e9", "TradeAccount": "Sim1", "StartDateTime": 1.5})",
        "HistoricalTradesRequest(Type=10100, RequestID=7, Symbol='caf\xc3\xa9', TradeAccount='Sim1', StartDateTime=1.5)"},
};

// Kept apart from RecordTextTest because each row is checked against two forms, JSON and plain
// text.
class TradesRequestTest : public ::testing::TestWithParam<TradesRequestCase> {};

// Unlike the records above, this one writes a member for a null field and keeps the order type,
// request id, symbol, account, start time instead of sorting.
TEST_P(TradesRequestTest, writes_five_members_in_order_and_its_text_form) {
    const auto record = GetParam().make();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->to_JSON({.logging = false}), GetParam().json);
    // Expects the very same text as with logging off: the setting masks nothing in this class and
    // does not bring back the dropping of nulls.
    EXPECT_EQ(record->to_JSON({.logging = true}), GetParam().json);
    // The text form shows the type the record holds, so a kept null appears as None and a kept
    // real as 10100.0.
    EXPECT_EQ(record->to_string(), GetParam().text);
}

// The first argument only prefixes the test names; it is not the class of the same name.
INSTANTIATE_TEST_SUITE_P(HistoricalTradesRequest, TradesRequestTest, ::testing::ValuesIn(TRADES_REQUEST_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

// Pretty printing must change the white space alone. Going through a sorted map would move
// "RequestID" ahead of "Type", and the general writer would leave the three nulls out.
TEST(HistoricalTradesRequestText, pretty_text_keeps_the_fixed_order_and_the_nulls) {
    const auto record = read_trades_request(R"({"Type": 10100, "RequestID": 7})");
    const char* expected =
        "{\n    \"Type\": 10100,\n    \"RequestID\": 7,\n    \"Symbol\": null,\n"
        "    \"TradeAccount\": null,\n    \"StartDateTime\": null\n}";
    // Logging is on by default, so this line and the next cover both settings against one expected
    // text.
    EXPECT_EQ(record->to_JSON({.pretty = true}), expected);
    EXPECT_EQ(record->to_JSON({.pretty = true, .logging = false}), expected);
}

TEST(HistoricalTradesRequestText, compact_form_of_three_elements_is_refused) {
    // The class has four fields. With three elements the start time is missing, and the reader
    // refuses the message instead of leaving that field null.
    EXPECT_THROW(read_trades_request(R"({"Type": 10100, "F": [7, "ESZ4", "Sim1"]})"), dtc::RecordFormError);
    // The presence of "F" selects the compact form, whatever its value. A null there is refused,
    // and the reader does not fall back on the "RequestID" given by key.
    EXPECT_THROW(read_trades_request(R"({"Type": 10100, "F": null, "RequestID": 7})"), dtc::RecordFormError);
}

}  // namespace
