// The profit or loss of a trade and the account's capital evolution from its base capital, per trade and per calendar period.
#pragma once

#include "trade_row.h"
#include "trade_time.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

// The stored profit_loss; when it is 0 (or null, or no number) and the close
// time is not the empty text, the amount computed from the prices:
// (exit - entry) x quantity - fees for "BUY" (also for a null or empty type),
// (entry - exit) x quantity - fees for "SELL", 0 for any other type (compared
// upper-cased). 0 when a price, the quantity or the fees cannot be read.
double get_trade_profit_loss(const TradeRow& trade);

// One point of a capital curve: the trade's close time (none when it cannot
// be read) and the capital at that point.
struct EvolutionPoint {
  std::optional<NaiveDateTime> date;
  double capital = 0.0;
  friend bool operator==(const EvolutionPoint&, const EvolutionPoint&) = default;
};

// What the account calculations read of each trade, computed once: the
// profit or loss, the close time by parse_dt and the close time by
// parse_close_date (which also takes a date alone), in the trades' order.
// Building it once lets a page compute its curves and statistics without
// reading every trade again for each.
struct TradeSeries {
  static constexpr std::int64_t NO_TIME = INT64_MIN;
  std::vector<double> profits;
  std::vector<std::int64_t> close_times;  // seconds of NaiveDateTime, or NO_TIME
  std::vector<std::int64_t> close_dates;  // the same, a date alone read as midnight
  std::size_t size() const { return profits.size(); }
};
TradeSeries make_trade_series(const std::vector<TradeRow>& trades);

// One point per trade in close-time order (a stable sort; trades whose close
// time cannot be read come first, in the given order): the base capital plus
// every amount up to and including that trade.
std::vector<EvolutionPoint> compute_account_evolution(const std::vector<TradeRow>& trades, double base_capital);
std::vector<EvolutionPoint> compute_account_evolution(const TradeSeries& series, double base_capital);

// The trades that compute_account_evolution gives a dated point, in the
// order of those points: the same stable sort on the full close time, the
// trades without one left out. Element k is the trade of the k-th point the
// equity chart draws.
std::vector<TradeRow> trades_in_evolution_order(const std::vector<TradeRow>& trades);
std::vector<TradeRow> trades_in_evolution_order(const std::vector<TradeRow>& trades, const TradeSeries& series);

// One point per period holding a trade with a readable close time, in time
// order: the close time of the period's first trade and the capital before
// it. Trades whose close time cannot be read count nowhere. `period` is
// "month", "week" or "day"; any other name counts as "day".
std::vector<EvolutionPoint> compute_periodic_evolution(const std::vector<TradeRow>& trades, double base_capital,
                                                       QStringView period = u"month");
std::vector<EvolutionPoint> compute_periodic_evolution(const TradeSeries& series, double base_capital,
                                                       QStringView period = u"month");

}  // namespace qv
