// The rows the journal reads from the trades database: a trade, an account and a hand-entered trade, each a fixed list of values by position.
#pragma once

#include "value.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace qv {

// Positions of the values of a TradeRow.
enum TradeField : std::size_t {
  TRADE_ID,
  TRADE_ACCOUNT,
  TRADE_OPEN_DATETIME,
  TRADE_CLOSE_DATETIME,
  TRADE_SYMBOL,
  TRADE_ENTRY_PRICE,
  TRADE_EXIT_PRICE,
  TRADE_PROFIT_LOSS,
  TRADE_QUANTITY,
  TRADE_FEES,
  TRADE_TYPE,
  TRADE_REMARKS,
  TRADE_EVALUATION,
  TRADE_EMOTION_STATE,
  TRADE_SCREENSHOT,
  TRADE_FIELD_COUNT
};

// The columns of `trades` a TradeRow holds, in its order.
inline constexpr std::array<std::string_view, TRADE_FIELD_COUNT> TRADE_COLUMNS = {
    "id",       "trade_account", "open_datetime", "close_datetime", "symbol",
    "entry_price", "exit_price", "profit_loss",   "quantity",       "fees",
    "trade_type",  "remarks",    "evaluation",    "emotion_state",  "screenshot",
};

// One trade. `id` is an integer, never null; every other value may be null
// and keeps the kind the database stored (the screenshot holds the raw bytes
// of an image file).
using TradeRow = std::array<Value, TRADE_FIELD_COUNT>;

// A hand-entered trade: the values of a TradeRow without `id`, same order, so
// TradeData[i] is TradeRow[i + 1].
inline constexpr std::size_t TRADE_DATA_SIZE = TRADE_FIELD_COUNT - 1;
using TradeData = std::array<Value, TRADE_DATA_SIZE>;

// Positions of the values of an AccountRow.
enum AccountField : std::size_t {
  ACCOUNT_TRADE_ACCOUNT,
  ACCOUNT_CURRENT_BALANCE,
  ACCOUNT_BASE_CAPITAL,
  ACCOUNT_LAST_UPDATE,
  ACCOUNT_FIELD_COUNT
};

inline constexpr std::array<std::string_view, ACCOUNT_FIELD_COUNT> ACCOUNT_COLUMNS = {
    "trade_account", "current_balance", "base_capital", "last_update"};

// One account: name (text), current balance (real), base capital (real),
// last update (text).
using AccountRow = std::array<Value, ACCOUNT_FIELD_COUNT>;

}  // namespace qv
