// The server's definition of one symbol.
#pragma once

#include "dtc/message_types/record.h"

namespace dtc {

// X-macro list: the rows become code when another macro is passed in as X, and here each row gives
// the CamelCase key spelling first and the snake_case spelling second. The two must be edited
// together. A backslash has to end every row but the last, so a row added after open_interest
// needs a new backslash on that line. A // comment inside the list would swallow the rows below
// it, because lines are joined before comments are removed.
#define DTC_SECURITY_DEFINITION_RESPONSE_FIELDS(X)                   \
    X(RequestID, request_id)                                         \
    X(Symbol, symbol)                                                \
    X(Exchange, exchange)                                            \
    X(SecurityType, security_type)                                   \
    X(Description, description)                                      \
    X(MinPriceIncrement, min_price_increment)                        \
    X(PriceDisplayFormat, price_display_format)                      \
    X(CurrencyValuePerIncrement, currency_value_per_increment)       \
    X(IsFinalMessage, is_final_message)                              \
    X(FloatToIntPriceMultiplier, float_to_int_price_multiplier)      \
    X(IntToFloatPriceDivisor, int_to_float_price_divisor)            \
    X(UnderlyingSymbol, underlying_symbol)                           \
    X(UpdatesBidAskOnly, updates_bid_ask_only)                       \
    X(StrikePrice, strike_price)                                     \
    X(PutOrCall, put_or_call)                                        \
    X(ShortInterest, short_interest)                                 \
    X(SecurityExpirationDate, security_expiration_date)              \
    X(BuyRolloverInterest, buy_rollover_interest)                    \
    X(SellRolloverInterest, sell_rollover_interest)                  \
    X(EarningsPerShare, earnings_per_share)                          \
    X(SharesOutstanding, shares_outstanding)                         \
    X(IntToFloatQuantityDivisor, int_to_float_quantity_divisor)      \
    X(HasMarketDepthData, has_market_depth_data)                     \
    X(DisplayPriceMultiplier, display_price_multiplier)              \
    X(ExchangeSymbol, exchange_symbol)                               \
    X(InitialMarginRequirement, initial_margin_requirement)          \
    X(MaintenanceMarginRequirement, maintenance_margin_requirement)  \
    X(Currency, currency)                                            \
    X(ContractSize, contract_size)                                   \
    X(OpenInterest, open_interest)
// The list's name is passed without parentheses, so it is not expanded here but handed on for the
// record macro to apply. It must therefore still be defined at this point, and the #undef has to
// stay below. DISPATCH_TABLE takes the address of this class's record_spec.
DTC_DECLARE_RECORD(SecurityDefinitionResponse, SECURITY_DEFINITION_RESPONSE, DTC_SECURITY_DEFINITION_RESPONSE_FIELDS);
#undef DTC_SECURITY_DEFINITION_RESPONSE_FIELDS

}  // namespace dtc
