/*
 * Holds the field order of each listed message type and turns message objects into JSON text. The
 * table ties a type number to one array of field names, find_layout searches the table, and
 * write_message walks the fields of the layout it gets. In compact form a name's place in its
 * array is its value's place on the wire, so moving a name changes how a peer reads the values; in
 * keyed form it only moves a member within the text. The tables are constant, so calls share no
 * changing state.
 */
#include "dtc_server/message_layouts.h"

#include <algorithm>
#include <array>

namespace dtc_test {
namespace {

using F = std::string_view;

// The size is written out by hand here and below: a name too many does not compile, but a name too
// few leaves an empty last entry, which adds a null to the end of the compact array. Change the
// number together with the list.
constexpr std::array<F, 20> logon_response{
    "ProtocolVersion", "Result", "ResultText", "ReconnectAddress", "Integer_1", "ServerName",
    "MarketDepthUpdatesBestBidAndAsk", "TradingIsSupported", "OCOOrdersSupported", "OrderCancelReplaceSupported",
    "SymbolExchangeDelimiter", "SecurityDefinitionsSupported", "HistoricalPriceDataSupported",
    "ResubscribeWhenMarketDataFeedAvailable", "MarketDepthIsSupported", "OneHistoricalPriceDataRequestPerConnection",
    "BracketOrdersSupported", "UseIntegerPriceOrderMessages", "UsesMultiplePositionsPerSymbolAndTradeAccount",
    "MarketDataSupported"};
constexpr std::array<F, 2> heartbeat{"NumDroppedMessages", "CurrentDateTime"};
constexpr std::array<F, 3> encoding_response{"ProtocolVersion", "Encoding", "ProtocolType"};
// Six entries of the table point at this one array, so a field added here appears in the compact
// form of each of those rejections.
constexpr std::array<F, 2> reject{"RequestID", "RejectText"};
constexpr std::array<F, 4> trade_account_response{"TotalNumberMessages", "MessageNumber", "TradeAccount",
                                                  "RequestID"};
constexpr std::array<F, 15> historical_trades_response{
    "RequestID", "Symbol", "TradeAccount", "EntryDateTime", "ExitDateTime", "EntryPrice", "ExitPrice", "TradeType",
    "EntryQuantity", "ExitQuantity", "MaxOpenQuantity", "ClosedProfitLoss", "MaximumOpenPositionLoss",
    "MaximumOpenPositionProfit", "Commission"};
constexpr std::array<F, 15> account_balance_update{
    "RequestID", "CashBalance", "BalanceAvailableForNewPositions", "AccountCurrency", "TradeAccount",
    "SecuritiesValue", "MarginRequirement", "TotalNumberMessages", "MessageNumber", "NoAccountBalances",
    "Unsolicited", "OpenPositionsProfitLoss", "DailyProfitLoss", "InfoText", "TransactionIdentifier"};
constexpr std::array<F, 13> position_update{
    "RequestID", "TotalNumberMessages", "MessageNumber", "Symbol", "Exchange", "Quantity", "AveragePrice",
    "PositionIdentifier", "TradeAccount", "NoPositions", "Unsolicited", "MarginRequirement", "EntryDateTime"};
constexpr std::array<F, 4> exchange_list_response{"RequestID", "Exchange", "IsFinalMessage", "Description"};
constexpr std::array<F, 30> security_definition_response{
    "RequestID", "Symbol", "Exchange", "SecurityType", "Description", "MinPriceIncrement", "PriceDisplayFormat",
    "CurrencyValuePerIncrement", "IsFinalMessage", "FloatToIntPriceMultiplier", "IntToFloatPriceDivisor",
    "UnderlyingSymbol", "UpdatesBidAskOnly", "StrikePrice", "PutOrCall", "ShortInterest", "SecurityExpirationDate",
    "BuyRolloverInterest", "SellRolloverInterest", "EarningsPerShare", "SharesOutstanding",
    "IntToFloatQuantityDivisor", "HasMarketDepthData", "DisplayPriceMultiplier", "ExchangeSymbol",
    "InitialMarginRequirement", "MaintenanceMarginRequirement", "Currency", "ContractSize", "OpenInterest"};
constexpr std::array<F, 9> historical_account_balance_response{
    "RequestID", "DateTime", "CashBalance", "AccountCurrency", "TradeAccount", "IsFinalResponse",
    "NoAccountBalances", "InfoText", "TransactionId"};
constexpr std::array<F, 18> historical_order_fill_response{
    "RequestID", "TotalNumberMessages", "MessageNumber", "Symbol", "Exchange", "ServerOrderID", "BuySell", "Price",
    "DateTime", "Quantity", "UniqueExecutionID", "TradeAccount", "OpenClose", "NoOrderFills", "InfoText",
    "HighPriceDuringPosition", "LowPriceDuringPosition", "PositionQuantity"};
constexpr std::array<F, 5> market_data_update_trade{"SymbolID", "AtBidOrAsk", "Price", "Volume", "DateTime"};
// Holds the same five names as market_data_update_trade in another order, so the two arrays cannot
// be merged: a compact message would carry the price where the symbol is expected.
constexpr std::array<F, 5> market_data_update_trade_compact{"Price", "Volume", "DateTime", "SymbolID",
                                                            "AtBidOrAsk"};
constexpr std::array<F, 6> market_data_update_bid_ask{"SymbolID", "BidPrice", "BidQuantity", "AskPrice",
                                                      "AskQuantity", "DateTime"};
constexpr std::array<F, 6> market_data_update_bid_ask_compact{"BidPrice", "BidQuantity", "AskPrice",
                                                              "AskQuantity", "DateTime", "SymbolID"};
constexpr std::array<F, 7> market_depth_update_level{"SymbolID", "Side", "Price", "Quantity", "UpdateType",
                                                     "DateTime", "NumOrders"};

// Each entry's span points into an array above without copying it, which works because those
// arrays live as long as the program. Several types may share an array: 107 and 126 have the same
// fields, as do 108 and 127, and 106 and 133. The numbers ascend for the reader only; the lookup
// does not depend on it.
const auto layouts = std::to_array<MessageLayout>({
    {2, "LogonResponse", logon_response},
    {3, "Heartbeat", heartbeat},
    {7, "EncodingResponse", encoding_response},
    {106, "MarketDepthUpdateLevel", market_depth_update_level},
    {107, "MarketDataUpdateTrade", market_data_update_trade},
    {108, "MarketDataUpdateBidAsk", market_data_update_bid_ask},
    {112, "MarketDataUpdateTradeCompact", market_data_update_trade_compact},
    {117, "MarketDataUpdateBidAskCompact", market_data_update_bid_ask_compact},
    {126, "MarketDataUpdateTradeInt", market_data_update_trade},
    {127, "MarketDataUpdateBidAskInt", market_data_update_bid_ask},
    {133, "MarketDepthUpdateLevelInt", market_depth_update_level},
    {304, "HistoricalOrderFillResponse", historical_order_fill_response},
    {306, "PositionUpdate", position_update},
    {307, "CurrentPositionsReject", reject},
    {308, "HistoricalOrderFillsReject", reject},
    {401, "TradeAccountResponse", trade_account_response},
    {501, "ExchangeListResponse", exchange_list_response},
    {507, "SecurityDefinitionResponse", security_definition_response},
    {509, "SecurityDefinitionReject", reject},
    {600, "AccountBalanceUpdate", account_balance_update},
    {602, "AccountBalanceReject", reject},
    {604, "HistoricalAccountBalancesReject", reject},
    {606, "HistoricalAccountBalanceResponse", historical_account_balance_response},
    {10101, "HistoricalTradesReject", reject},
    {10102, "HistoricalTradesResponse", historical_trades_response},
});

}  // namespace

// Searches from the front, so if a number were listed twice the first entry would win. The pointer
// leads into the constant table: it stays valid and must not be freed.
const MessageLayout* find_layout(int type) {
    auto it = std::find_if(layouts.begin(), layouts.end(), [type](const MessageLayout& l) { return l.type == type; });
    return it == layouts.end() ? nullptr : &*it;
}

std::string write_message(const Json& message, ReplyForm form) {
    // A message without "Type" makes at() throw. A "Type" that is not an integer is allowed, but
    // gets no layout and therefore goes out keyed, even when compact was asked for.
    const Json& type_value = message.at("Type");
    const MessageLayout* layout = type_value.is_number_integer() ? find_layout(type_value.get<int>()) : nullptr;

    // ordered_json keeps members in the order of insertion, so the order of the assignments below
    // is the order in the text.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["Type"] = type_value;
    if (form == ReplyForm::compact && layout) {
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (std::string_view field : layout->fields) {
            auto it = message.find(std::string(field));
            // A missing field must still take its place, or the values after it would shift. A
            // Heartbeat that holds only CurrentDateTime 5 becomes {"Type":3,"F":[null,5]}.
            values.push_back(it == message.end() ? nlohmann::ordered_json() : nlohmann::ordered_json(*it));
        }
        out["F"] = std::move(values);
        return out.dump();
    }
    // Absent fields are left out here rather than written as null, since each value carries its
    // name.
    if (layout) {
        for (std::string_view field : layout->fields)
            if (auto it = message.find(std::string(field)); it != message.end()) out[std::string(field)] = *it;
    }
    // The contains test skips "Type" and the layout's fields, which are already written. For type
    // 3 with members X and CurrentDateTime, X comes last; without a layout this loop writes all
    // members but "Type".
    for (const auto& item : message.items())
        if (!out.contains(item.key())) out[item.key()] = item.value();
    return out.dump();
}

}  // namespace dtc_test
