// The market data, market depth and price history records family by family:
// sibling classes that read one compact array by different positions, keys
// that only look alike, and the requests the client builds by keyword.
#include "dtc/message_types/historical_price_data_record_response.h"
#include "dtc/message_types/historical_price_data_record_response_int.h"
#include "dtc/message_types/historical_price_data_reject.h"
#include "dtc/message_types/historical_price_data_request.h"
#include "dtc/message_types/historical_price_data_response_header.h"
#include "dtc/message_types/historical_price_data_response_trailer.h"
#include "dtc/message_types/historical_price_data_tick_record_response.h"
#include "dtc/message_types/historical_price_data_tick_record_response_int.h"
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
#include "dtc/message_types/trading_symbol_status.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using dtc::Json;
using dtc::read_record;

// Pairs one incoming JSON message with the exact text its record must write back. The rows in
// FAMILY_CASES feed FamilyRead, which parses the message, hands it to the row's reader and
// compares the result as a string, so one row covers reading and writing together. Messages with
// an "F" array are read by position, the others by key. FamilyBuild further down skips reading: it
// constructs records directly and checks only what they write.
struct FamilyCase {
    // Becomes the last part of the generated test name, so it must be unique in the table and may
    // hold only letters, digits and underscores. GoogleTest rejects a duplicate or a name with
    // spaces or dashes when it registers the tests. It is also what PrintTo shows for the row.
    const char* label;
    // A plain function pointer lets a single table hold readers for many record classes, since
    // each read_record instantiation used here has the same signature and hands back a RecordPtr.
    // The row picks the class, not the message: session_low_same_array passes a message with Type
    // 114 to the MarketDataUpdateSessionLow reader and expects Type 115 in the output. That makes
    // it possible to give siblings the same array and compare their layouts.
    dtc::RecordPtr (*read)(const Json& message_obj);
    // Raw JSON as it would arrive. Elements of "F" beyond the last position a class knows are
    // dropped: last_trade_snapshot passes five elements and the trailing 1 appears nowhere in its
    // output. A null counts as not given, both inside the array and under a key. Keys must match
    // exactly, so "Flag1" and "flag_1" do not fill Flag_1. Prefer distinct values in a new array,
    // because two equal elements would hide a swap of their fields.
    const char* message;
    // Compared character for character, so a new row has to follow the writer's format: keys in
    // alphabetical order with Type sorted among them, a space after each colon and comma, and
    // numbers in the form they came in, 7 staying 7 and 101.5 staying 101.5. Fields that were not
    // given are left out, but a given 0 or false is written, as with "Reserve_2": 0 and
    // "IsFinalSessionVolume": false.
    const char* written;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as FamilyCase. Without it a parameter would be printed as the raw bytes of the struct,
// which are just four pointers: unreadable, and liable to differ from run to run. The label alone
// is enough to find the row.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.label; }

// Each class reads with its own table; rows that share an array show how far
// apart siblings are. Arrays of 0, 1, 2, ... make every position visible.
const std::array FAMILY_CASES{
    // Feed status, symbol status, rejects: the second element is a different key each time.
    FamilyCase{"feed_status_takes_status_first", &read_record<dtc::MarketDataFeedStatus>,
               R"({"Type": 100, "F": [2]})", R"({"Status": 2, "Type": 100})"},
    FamilyCase{"feed_symbol_status_takes_status_behind_symbol_id", &read_record<dtc::MarketDataFeedSymbolStatus>,
               R"({"Type": 116, "F": [7, 2]})", R"({"Status": 2, "SymbolID": 7, "Type": 116})"},
    FamilyCase{"trading_symbol_status", &read_record<dtc::TradingSymbolStatus>, R"({"Type": 138, "F": [7, 2]})",
               R"({"Status": 2, "SymbolID": 7, "Type": 138})"},
    FamilyCase{"trading_session_date_has_date", &read_record<dtc::MarketDataUpdateTradingSessionDate>,
               R"({"Type": 136, "F": [7, 2]})", R"({"Date": 2, "SymbolID": 7, "Type": 136})"},
    FamilyCase{"market_data_reject_keyed_without_text", &read_record<dtc::MarketDataReject>,
               R"({"Type": 103, "SymbolID": 7})", R"({"SymbolID": 7, "Type": 103})"},
    FamilyCase{"market_depth_reject", &read_record<dtc::MarketDepthReject>, R"({"Type": 121, "F": [7, "no depth"]})",
               R"({"RejectText": "no depth", "SymbolID": 7, "Type": 121})"},

    // Requests: the action comes before the symbol id.
    FamilyCase{"market_data_request_symbol_id_second", &read_record<dtc::MarketDataRequest>,
               R"({"Type": 101, "F": [1, 7, "XYZ", "CME", 500, "extra"]})",
               R"({"Exchange": "CME", "IntervalForSnapshotUpdatesInMilliseconds": 500, "RequestAction": 1, "Symbol": "XYZ", "SymbolID": 7, "Type": 101})"},
    FamilyCase{"market_depth_request_null_exchange_stays_out", &read_record<dtc::MarketDepthRequest>,
               R"({"Type": 102, "F": [1, 7, "XYZ", null, 10]})",
               R"({"NumLevels": 10, "RequestAction": 1, "Symbol": "XYZ", "SymbolID": 7, "Type": 102})"},

    // Snapshots: ask quantity before bid quantity; the Int form stops at the trading status.
    FamilyCase{"snapshot_reads_twenty", &read_record<dtc::MarketDataSnapshot>,
               R"({"Type": 104, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19]})",
               R"({"AskPrice": 9, "AskQuantity": 10, "BidAskDateTime": 15, "BidPrice": 8, "BidQuantity": 11, )"
               R"("LastTradeDateTime": 14, "LastTradePrice": 12, "LastTradeVolume": 13, "MarketDepthUpdateDateTime": 19, )"
               R"("OpenInterest": 7, "SessionHighPrice": 3, "SessionLowPrice": 4, "SessionNumTrades": 6, )"
               R"("SessionOpenPrice": 2, "SessionSettlementDateTime": 16, "SessionSettlementPrice": 1, )"
               R"("SessionVolume": 5, "SymbolID": 0, "TradingSessionDate": 17, "TradingStatus": 18, "Type": 104})"},
    FamilyCase{"snapshot_int_ignores_the_twentieth", &read_record<dtc::MarketDataSnapshotInt>,
               R"({"Type": 125, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19]})",
               R"({"AskPrice": 9, "AskQuantity": 10, "BidAskDateTime": 15, "BidPrice": 8, "BidQuantity": 11, )"
               R"("LastTradeDateTime": 14, "LastTradePrice": 12, "LastTradeVolume": 13, )"
               R"("OpenInterest": 7, "SessionHighPrice": 3, "SessionLowPrice": 4, "SessionNumTrades": 6, )"
               R"("SessionOpenPrice": 2, "SessionSettlementDateTime": 16, "SessionSettlementPrice": 1, )"
               R"("SessionVolume": 5, "SymbolID": 0, "TradingSessionDate": 17, "TradingStatus": 18, "Type": 125})"},
    FamilyCase{"snapshot_int_keyed_has_no_depth_time", &read_record<dtc::MarketDataSnapshotInt>,
               R"({"Type": 104, "SymbolID": 7, "MarketDepthUpdateDateTime": 5, "TradingStatus": null})",
               R"({"SymbolID": 7, "Type": 125})"},

    // Bid and ask: the update message called Compact puts the symbol id last.
    FamilyCase{"bid_ask_symbol_id_first", &read_record<dtc::MarketDataUpdateBidAsk>,
               R"({"Type": 108, "F": [0, 1, 2, 3, 4, 5]})",
               R"({"AskPrice": 3, "AskQuantity": 4, "BidPrice": 1, "BidQuantity": 2, "DateTime": 5, "SymbolID": 0, "Type": 108})"},
    FamilyCase{"bid_ask_int_keeps_its_own_type", &read_record<dtc::MarketDataUpdateBidAskInt>,
               R"({"Type": 108, "F": [0, 1, 2, 3, 4, 5]})",
               R"({"AskPrice": 3, "AskQuantity": 4, "BidPrice": 1, "BidQuantity": 2, "DateTime": 5, "SymbolID": 0, "Type": 127})"},
    FamilyCase{"bid_ask_float_with_milliseconds", &read_record<dtc::MarketDataUpdateBidAskFloatWithMilliseconds>,
               R"({"Type": 144, "F": [0, 1, 2, 3, 4, 5]})",
               R"({"AskPrice": 3, "AskQuantity": 4, "BidPrice": 1, "BidQuantity": 2, "DateTime": 5, "SymbolID": 0, "Type": 144})"},
    FamilyCase{"bid_ask_compact_symbol_id_last", &read_record<dtc::MarketDataUpdateBidAskCompact>,
               R"({"Type": 117, "F": [0, 1, 2, 3, 4, 5]})",
               R"({"AskPrice": 2, "AskQuantity": 3, "BidPrice": 0, "BidQuantity": 1, "DateTime": 4, "SymbolID": 5, "Type": 117})"},
    FamilyCase{"bid_ask_compact_keyed_finds_symbol_id_by_key", &read_record<dtc::MarketDataUpdateBidAskCompact>,
               R"({"Type": 117, "SymbolID": 7, "BidPrice": 1.5})", R"({"BidPrice": 1.5, "SymbolID": 7, "Type": 117})"},

    // Session values: one shape, but the third key and the value key vary.
    FamilyCase{"session_high", &read_record<dtc::MarketDataUpdateSessionHigh>,
               R"({"Type": 114, "F": [7, 101.5, 365]})",
               R"({"Price": 101.5, "SymbolID": 7, "TradingSessionDate": 365, "Type": 114})"},
    FamilyCase{"session_high_int", &read_record<dtc::MarketDataUpdateSessionHighInt>,
               R"({"Type": 129, "F": [7, 101.5, 365]})",
               R"({"Price": 101.5, "SymbolID": 7, "TradingSessionDate": 365, "Type": 129})"},
    FamilyCase{"session_low_same_array", &read_record<dtc::MarketDataUpdateSessionLow>,
               R"({"Type": 114, "F": [7, 101.5, 365]})",
               R"({"Price": 101.5, "SymbolID": 7, "TradingSessionDate": 365, "Type": 115})"},
    FamilyCase{"session_low_int_keyed_without_date", &read_record<dtc::MarketDataUpdateSessionLowInt>,
               R"({"Type": 130, "SymbolID": 7, "Price": 987, "Symbol": "XYZ"})",
               R"({"Price": 987, "SymbolID": 7, "Type": 130})"},
    FamilyCase{"session_open", &read_record<dtc::MarketDataUpdateSessionOpen>,
               R"({"Type": 120, "F": [7, 101.25, 300]})",
               R"({"Price": 101.25, "SymbolID": 7, "TradingSessionDate": 300, "Type": 120})"},
    FamilyCase{"session_open_int_ignores_date_time", &read_record<dtc::MarketDataUpdateSessionOpenInt>,
               R"({"Type": 128, "SymbolID": 7, "Price": 250, "DateTime": 300})",
               R"({"Price": 250, "SymbolID": 7, "Type": 128})"},
    FamilyCase{"session_settlement_has_date_time_third", &read_record<dtc::MarketDataUpdateSessionSettlement>,
               R"({"Type": 119, "F": [7, 101.5, 365]})",
               R"({"DateTime": 365, "Price": 101.5, "SymbolID": 7, "Type": 119})"},
    FamilyCase{"session_settlement_int_ignores_trading_session_date",
               &read_record<dtc::MarketDataUpdateSessionSettlementInt>,
               R"({"Type": 131, "SymbolID": 7, "Price": 1015, "TradingSessionDate": 365})",
               R"({"Price": 1015, "SymbolID": 7, "Type": 131})"},
    FamilyCase{"session_num_trades", &read_record<dtc::MarketDataUpdateSessionNumTrades>,
               R"({"Type": 135, "F": [7, 40, 365]})",
               R"({"NumTrades": 40, "SymbolID": 7, "TradingSessionDate": 365, "Type": 135})"},
    FamilyCase{"session_num_trades_key_has_no_session_word", &read_record<dtc::MarketDataUpdateSessionNumTrades>,
               R"({"Type": 135, "SymbolID": 7, "SessionNumTrades": 40, "TradingSessionDate": 365})",
               R"({"SymbolID": 7, "TradingSessionDate": 365, "Type": 135})"},
    FamilyCase{"open_interest", &read_record<dtc::MarketDataUpdateOpenInterest>,
               R"({"Type": 124, "F": [7, 40, 365]})",
               R"({"OpenInterest": 40, "SymbolID": 7, "TradingSessionDate": 365, "Type": 124})"},
    FamilyCase{"session_volume_writes_a_false_flag", &read_record<dtc::MarketDataUpdateSessionVolume>,
               R"({"Type": 113, "F": [7, 1000, 365, false]})",
               R"({"IsFinalSessionVolume": false, "SymbolID": 7, "TradingSessionDate": 365, "Type": 113, "Volume": 1000})"},
    FamilyCase{"last_trade_snapshot", &read_record<dtc::MarketDataUpdateLastTradeSnapshot>,
               R"({"Type": 134, "F": [7, 101.25, 3, 900.5, 1]})",
               R"({"LastTradeDateTime": 900.5, "LastTradePrice": 101.25, "LastTradeVolume": 3, "SymbolID": 7, "Type": 134})"},

    // Trades: no position holds the same field in all five forms.
    FamilyCase{"trade", &read_record<dtc::MarketDataUpdateTrade>, R"({"Type": 107, "F": [0, 1, 2, 3, 4]})",
               R"({"AtBidOrAsk": 1, "DateTime": 4, "Price": 2, "SymbolID": 0, "Type": 107, "Volume": 3})"},
    FamilyCase{"trade_int", &read_record<dtc::MarketDataUpdateTradeInt>, R"({"Type": 126, "F": [0, 1, 2, 3, 4]})",
               R"({"AtBidOrAsk": 1, "DateTime": 4, "Price": 2, "SymbolID": 0, "Type": 126, "Volume": 3})"},
    FamilyCase{"trade_compact_price_first", &read_record<dtc::MarketDataUpdateTradeCompact>,
               R"({"Type": 112, "F": [0, 1, 2, 3, 4]})",
               R"({"AtBidOrAsk": 4, "DateTime": 2, "Price": 0, "SymbolID": 3, "Type": 112, "Volume": 1})"},
    FamilyCase{"trade_no_timestamp", &read_record<dtc::MarketDataUpdateTradeNoTimestamp>,
               R"({"Type": 142, "F": [0, 1, 2, 3, 4]})",
               R"({"AtBidOrAsk": 3, "Price": 1, "SymbolID": 0, "Type": 142, "UnbundledTradeIndicator": 4, "Volume": 2})"},
    FamilyCase{"trade_no_timestamp_keyed_has_no_date_time", &read_record<dtc::MarketDataUpdateTradeNoTimestamp>,
               R"({"Type": 142, "SymbolID": 7, "DateTime": 5, "UnbundledTradeIndicator": 1})",
               R"({"SymbolID": 7, "Type": 142, "UnbundledTradeIndicator": 1})"},
    FamilyCase{"trade_with_unbundled_indicator", &read_record<dtc::MarketDataUpdateTradeWithUnbundledIndicator>,
               R"({"Type": 137, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]})",
               R"({"AtBidOrAsk": 1, "DateTime": 9, "Price": 6, "Reserve_1": 4, "Reserve_2": 5, "Reserve_3": 8, )"
               R"("SaleCondition": 3, "SymbolID": 0, "Type": 137, "UnbundledTradeIndicator": 2, "Volume": 7})"},
    FamilyCase{"trade_with_unbundled_indicator_keeps_a_zero_reserve",
               &read_record<dtc::MarketDataUpdateTradeWithUnbundledIndicator>,
               R"({"Type": 137, "SymbolID": 7, "Reserve_2": 0, "Reserve2": 1})",
               R"({"Reserve_2": 0, "SymbolID": 7, "Type": 137})"},

    // Depth snapshot levels: the float form is another list, not a variant.
    FamilyCase{"depth_snapshot_level", &read_record<dtc::MarketDepthSnapshotLevel>,
               R"({"Type": 122, "F": [7, 1, 25.5, 12, 3, 1, 0, 99, 4]})",
               R"({"DateTime": 99, "IsFirstMessageInBatch": 1, "IsLastMessageInBatch": 0, "Level": 3, "NumOrders": 4, )"
               R"("Price": 25.5, "Quantity": 12, "Side": 1, "SymbolID": 7, "Type": 122})"},
    FamilyCase{"depth_snapshot_level_int", &read_record<dtc::MarketDepthSnapshotLevelInt>,
               R"({"Type": 132, "F": [7, 1, 25.5, 12, 3, 1, 0, 99, 4]})",
               R"({"DateTime": 99, "IsFirstMessageInBatch": 1, "IsLastMessageInBatch": 0, "Level": 3, "NumOrders": 4, )"
               R"("Price": 25.5, "Quantity": 12, "Side": 1, "SymbolID": 7, "Type": 132})"},
    FamilyCase{"depth_snapshot_level_float_same_array", &read_record<dtc::MarketDepthSnapshotLevelFloat>,
               R"({"Type": 145, "F": [7, 1, 25.5, 12, 3, 1, 0, 99, 4]})",
               R"({"FinalUpdateInBatch": 0, "Level": 3, "NumOrders": 12, "Price": 1, "Quantity": 25.5, "Side": 1, "SymbolID": 7, "Type": 145})"},
    FamilyCase{"depth_snapshot_level_float_keyed_drops_batch_flags", &read_record<dtc::MarketDepthSnapshotLevelFloat>,
               R"({"Type": 145, "SymbolID": 7, "DateTime": 99, "IsFirstMessageInBatch": 1, "IsLastMessageInBatch": 0, "FinalUpdateInBatch": 1})",
               R"({"FinalUpdateInBatch": 1, "SymbolID": 7, "Type": 145})"},
    FamilyCase{"depth_snapshot_level_keyed_drops_final_update", &read_record<dtc::MarketDepthSnapshotLevel>,
               R"({"Type": 122, "SymbolID": 7, "FinalUpdateInBatch": 1})", R"({"SymbolID": 7, "Type": 122})"},

    // Depth level updates: only the symbol id keeps its position in all four.
    FamilyCase{"depth_update_level", &read_record<dtc::MarketDepthUpdateLevel>,
               R"({"Type": 106, "F": [0, 1, 2, 3, 4, 5, 6]})",
               R"({"DateTime": 5, "NumOrders": 6, "Price": 2, "Quantity": 3, "Side": 1, "SymbolID": 0, "Type": 106, "UpdateType": 4})"},
    FamilyCase{"depth_update_level_int", &read_record<dtc::MarketDepthUpdateLevelInt>,
               R"({"Type": 133, "F": [0, 1, 2, 3, 4, 5, 6]})",
               R"({"DateTime": 5, "NumOrders": 6, "Price": 2, "Quantity": 3, "Side": 1, "SymbolID": 0, "Type": 133, "UpdateType": 4})"},
    FamilyCase{"depth_update_level_float_date_time_second",
               &read_record<dtc::MarketDepthUpdateLevelFloatWithMilliseconds>,
               R"({"Type": 140, "F": [0, 1, 2, 3, 4, 5, 6, 7]})",
               R"({"DateTime": 1, "FinalUpdateInBatch": 7, "NumOrders": 6, "Price": 2, "Quantity": 3, "Side": 4, "SymbolID": 0, "Type": 140, "UpdateType": 5})"},
    FamilyCase{"depth_update_level_no_timestamp", &read_record<dtc::MarketDepthUpdateLevelNoTimestamp>,
               R"({"Type": 141, "F": [0, 1, 2, 3, 4, 5, 6]})",
               R"({"FinalUpdateInBatch": 6, "NumOrders": 3, "Price": 1, "Quantity": 2, "Side": 4, "SymbolID": 0, "Type": 141, "UpdateType": 5})"},
    FamilyCase{"depth_update_level_no_timestamp_keyed_has_no_date_time",
               &read_record<dtc::MarketDepthUpdateLevelNoTimestamp>, R"({"Type": 141, "SymbolID": 7, "DateTime": 5})",
               R"({"SymbolID": 7, "Type": 141})"},

    // Price history: the header has its own order, the tick forms swap the side.
    FamilyCase{"price_history_request", &read_record<dtc::HistoricalPriceDataRequest>,
               R"({"Type": 800, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]})",
               R"({"EndDateTime": 5, "Exchange": 2, "Flag_1": 9, "MaxDaysToReturn": 6, "RecordInterval": 3, )"
               R"("RequestDividendAdjustedStockData": 8, "RequestID": 0, "StartDateTime": 4, "Symbol": 1, "Type": 800, "UseZLibCompression": 7})"},
    FamilyCase{"price_history_request_keys_spelt_exactly", &read_record<dtc::HistoricalPriceDataRequest>,
               R"({"Type": 800, "RequestID": 1, "Flag1": 1, "flag_1": 1, "FLAG_1": 1, "UseZlibCompression": 1, "useZLibCompression": 1, "RequestId": 2})",
               R"({"RequestID": 1, "Type": 800})"},
    FamilyCase{"price_history_header_own_order", &read_record<dtc::HistoricalPriceDataResponseHeader>,
               R"({"Type": 801, "F": [0, 1, 2, 3, 4]})",
               R"({"IntToFloatPriceDivisor": 4, "NoRecordsToReturn": 3, "RecordInterval": 1, "RequestID": 0, "Type": 801, "UseZLibCompression": 2})"},
    FamilyCase{"price_history_header_keyed_no_records", &read_record<dtc::HistoricalPriceDataResponseHeader>,
               R"({"Type": 801, "RequestID": 7, "NoRecordsToReturn": 1})",
               R"({"NoRecordsToReturn": 1, "RequestID": 7, "Type": 801})"},
    FamilyCase{"price_history_reject", &read_record<dtc::HistoricalPriceDataReject>,
               R"({"Type": 802, "F": [0, 1, 2, 3]})",
               R"({"RejectReasonCode": 2, "RejectText": 1, "RequestID": 0, "RetryTimeInSeconds": 3, "Type": 802})"},
    FamilyCase{"price_history_trailer", &read_record<dtc::HistoricalPriceDataResponseTrailer>,
               R"({"Type": 807, "F": [7, 12]})", R"({"FinalRecordLastDateTime": 12, "RequestID": 7, "Type": 807})"},
    FamilyCase{"price_history_bar", &read_record<dtc::HistoricalPriceDataRecordResponse>,
               R"({"Type": 803, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]})",
               R"({"AskVolume": 8, "BidVolume": 7, "HighPrice": 3, "IsFinalRecord": 9, "LastPrice": 5, "LowPrice": 4, )"
               R"("OpenPrice": 2, "RequestID": 0, "StartDateTime": 1, "Type": 803, "Volume": 6})"},
    FamilyCase{"price_history_bar_int", &read_record<dtc::HistoricalPriceDataRecordResponseInt>,
               R"({"Type": 805, "F": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]})",
               R"({"AskVolume": 8, "BidVolume": 7, "HighPrice": 3, "IsFinalRecord": 9, "LastPrice": 5, "LowPrice": 4, )"
               R"("OpenPrice": 2, "RequestID": 0, "StartDateTime": 1, "Type": 805, "Volume": 6})"},
    FamilyCase{"price_history_bar_keyed_without_bid_and_ask_volume", &read_record<dtc::HistoricalPriceDataRecordResponse>,
               R"({"Type": 803, "RequestID": 7, "IsFinalRecord": true})",
               R"({"IsFinalRecord": true, "RequestID": 7, "Type": 803})"},
    FamilyCase{"price_history_tick_side_before_price", &read_record<dtc::HistoricalPriceDataTickRecordResponse>,
               R"({"Type": 804, "F": [7, 120, 1, 12.5, 3, 0]})",
               R"({"AtBidOrAsk": 1, "DateTime": 120, "IsFinalRecord": 0, "Price": 12.5, "RequestID": 7, "Type": 804, "Volume": 3})"},
    FamilyCase{"price_history_tick_int_side_after_volume", &read_record<dtc::HistoricalPriceDataTickRecordResponseInt>,
               R"({"Type": 806, "F": [7, 120, 1, 12.5, 3, 0]})",
               R"({"AtBidOrAsk": 3, "DateTime": 120, "IsFinalRecord": 0, "Price": 1, "RequestID": 7, "Type": 806, "Volume": 12.5})"},
};

// Needs no members, because a row carries everything its test uses and TestWithParam supplies it
// through GetParam(). GoogleTest creates a new fixture object for each test, so rows cannot
// influence each other and can be run alone or in any order. The name ties the TEST_P body to the
// instantiation below and has to match in both.
class FamilyRead : public ::testing::TestWithParam<FamilyCase> {};

// Runs once per row of FAMILY_CASES, as a separate test. A new record class or layout therefore
// needs only a new row and its include, while a change to this body affects every family at once.
// Keep checks that suit only one class out of here.
TEST_P(FamilyRead, gives_each_field_its_own_position_or_key) {
    // Calls through the row's pointer, so the class is fixed before the message is looked at. For
    // the array [0, 1, 2, 3, 4, 5], the MarketDataUpdateBidAsk reader takes SymbolID 0 and
    // BidPrice 1, while the MarketDataUpdateBidAskCompact reader takes BidPrice 0 and SymbolID 5.
    // The parsed message is a temporary that ends with this statement, so the record has to hold
    // its own values by the time it is written below.
    const auto record = GetParam().read(Json::parse(GetParam().message));
    // Has to be an ASSERT rather than an EXPECT: the next statement dereferences the pointer, and
    // an empty one would crash the whole test program instead of failing this one row.
    ASSERT_TRUE(record);
    // Comparing the whole text rather than single fields also catches what should not be there: a
    // field under a sibling's key, a dropped element that slipped in, or a null that was written
    // out. In snapshot_int_keyed_has_no_depth_time, for example, the input carries
    // MarketDepthUpdateDateTime 5 and a null TradingStatus, and the output must consist of
    // SymbolID 7 and Type 125 alone.
    EXPECT_EQ(record->to_JSON(), GetParam().written);
}

// Without an instantiation the TEST_P body would never run for any row. ValuesIn copies the rows,
// and the lambda replaces GoogleTest's default numeric suffix with the label, which keeps test
// names stable when rows are inserted or moved. The row session_high becomes
// MarketAndPriceHistory/FamilyRead.gives_each_field_its_own_position_or_key/session_high, and that
// name can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(MarketAndPriceHistory, FamilyRead, ::testing::ValuesIn(FAMILY_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

// Covers the direction the table above leaves out: records made in code instead of read from a
// message. Naming the fields must leave unnamed ones out of the output, and listing plain values
// must put them in the order of the class's compact array. Both styles go through the same
// constructor argument, a braced list, so the order in which a class declares those fields is part
// of what is tested here.
TEST(FamilyBuild, records_built_by_keyword_or_position_write_what_they_were_given) {
    // Holds finished text instead of a function pointer as FamilyCase does, because each class
    // here is constructed from its own set of fields and there is no common signature to call
    // through. Being local to the test, it cannot clash with anything else in the file.
    struct BuiltCase {
        // Used only in the failure trace, not in a test name, so GoogleTest's rules on characters
        // and uniqueness do not apply. It should still be distinct, as it is what tells one
        // failing row from another.
        const char* label;
        // An owning string is needed: the records are temporaries that are destroyed once the
        // array below has been initialised, well before the loop compares anything. A pointer or
        // view into a record's text could be left dangling by then.
        std::string written;
        // May stay a plain pointer, as it refers to a string literal that lives as long as the
        // program. It follows the same format as the written text in FamilyCase: sorted keys, and
        // only the fields that were given.
        const char* expected;
    };
    // Designated initialisers must follow the declaration order of the fields, so reordering them
    // in a class breaks the keyword rows at compile time. The positional rows may still compile
    // and then fail only in the comparison. The two tick rows show why that matters: the same list
    // {7, 120, 1, 12.5, 3, 0} gives side 1, price 12.5 and volume 3 in one class, but price 1,
    // volume 12.5 and side 3 in the Int class. The row with every field sets several to 0 or false
    // to show that a given zero is written, unlike a field left out.
    const std::array cases{
        // The depth subscription's frame: no exchange, ten levels.
        BuiltCase{"market_depth_subscription",
                  dtc::MarketDepthRequest(
                      {.request_action = 1, .symbol_id = 69794415, .symbol = "XYZ", .num_levels = 10})
                      .to_JSON({.logging = false}),
                  R"({"NumLevels": 10, "RequestAction": 1, "Symbol": "XYZ", "SymbolID": 69794415, "Type": 102})"},
        BuiltCase{"market_data_unsubscription",
                  dtc::MarketDataRequest({.request_action = 2, .symbol_id = 7, .symbol = "XYZ"})
                      .to_JSON({.logging = false}),
                  R"({"RequestAction": 2, "Symbol": "XYZ", "SymbolID": 7, "Type": 101})"},
        BuiltCase{"price_history_request_with_every_field",
                  dtc::HistoricalPriceDataRequest({.request_id = 1,
                                                   .symbol = "XYZ",
                                                   .exchange = "CME",
                                                   .record_interval = 4,
                                                   .start_date_time = 1700000000,
                                                   .end_date_time = 1700086400,
                                                   .max_days_to_return = 0,
                                                   .use_z_lib_compression = false,
                                                   .request_dividend_adjusted_stock_data = 0,
                                                   .flag_1 = 0})
                      .to_JSON(),
                  R"({"EndDateTime": 1700086400, "Exchange": "CME", "Flag_1": 0, "MaxDaysToReturn": 0, )"
                  R"("RecordInterval": 4, "RequestDividendAdjustedStockData": 0, "RequestID": 1, )"
                  R"("StartDateTime": 1700000000, "Symbol": "XYZ", "Type": 800, "UseZLibCompression": false})"},
        // By position the argument order is the compact order of each class.
        BuiltCase{"tick_third_argument_is_the_side",
                  dtc::HistoricalPriceDataTickRecordResponse({7, 120, 1, 12.5, 3, 0}).to_JSON(),
                  R"({"AtBidOrAsk": 1, "DateTime": 120, "IsFinalRecord": 0, "Price": 12.5, "RequestID": 7, "Type": 804, "Volume": 3})"},
        BuiltCase{"tick_int_third_argument_is_the_price",
                  dtc::HistoricalPriceDataTickRecordResponseInt({7, 120, 1, 12.5, 3, 0}).to_JSON(),
                  R"({"AtBidOrAsk": 3, "DateTime": 120, "IsFinalRecord": 0, "Price": 1, "RequestID": 7, "Type": 806, "Volume": 12.5})"},
        BuiltCase{"bid_ask_compact_last_argument_is_the_symbol_id",
                  dtc::MarketDataUpdateBidAskCompact({1.5, 2, 1.75, 3, 100, 7}).to_JSON(),
                  R"({"AskPrice": 1.75, "AskQuantity": 3, "BidPrice": 1.5, "BidQuantity": 2, "DateTime": 100, "SymbolID": 7, "Type": 117})"},
        BuiltCase{"trade_compact_first_argument_is_the_price",
                  dtc::MarketDataUpdateTradeCompact({101.25, 3, 100, 7, 1}).to_JSON(),
                  R"({"AtBidOrAsk": 1, "DateTime": 100, "Price": 101.25, "SymbolID": 7, "Type": 112, "Volume": 3})"},
    };
    // All records have been built and written by this point, so the loop only compares strings. An
    // exception thrown while building one of them would end the test before any row was checked.
    for (const auto& built : cases) {
        // All rows share one test, so without this a failure would not say which row it belongs
        // to. The trace lasts until the end of the loop body, so each iteration shows only its own
        // label.
        SCOPED_TRACE(built.label);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run
        // reports all the rows that differ. The comparison is by content because the left side is
        // a std::string; with two const char pointers it would compare addresses.
        EXPECT_EQ(built.written, built.expected);
    }
}

}  // namespace
