/*
 * Derives each trade's profit or loss and adds them up into capital curves. make_trade_series
 * reads the rows once into parallel vectors, and the curve functions work on those through
 * time_order, a list of indices that leaves the trades where they are. An unreadable close time is
 * kept as the smallest 64-bit value, so it sorts ahead of the real times; the per-trade curve
 * still counts such trades, while the periodic one leaves them out. The overloads taking rows
 * build the series anew on each call.
 */
#include "capital_evolution.h"

#include <algorithm>
#include <numeric>

namespace qv {

namespace {

// Distance in rows: in make_trade_series, close-time texts are requested 16 rows ahead and the
// rows themselves 32 ahead.
constexpr std::size_t PREFETCH_AHEAD = 16;

// A hint to the processor that changes no result; with other compilers it does nothing.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// Indices of the trades in close-time order; trades arrive from the store
// already ordered, which the check below finds in one pass.
std::vector<std::uint32_t> time_order(const std::vector<std::int64_t>& times) {
  std::vector<std::uint32_t> order(times.size());
  std::iota(order.begin(), order.end(), 0U);
  if (!std::is_sorted(times.begin(), times.end())) {
    // Stability keeps trades of the same second in their given order. Times {30, NO_TIME, 10} give
    // the indices {1, 2, 0}.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return times[a] < times[b]; });
  }
  return order;
}

std::optional<NaiveDateTime> point_date(std::int64_t t) {
  if (t == TradeSeries::NO_TIME) return std::nullopt;
  return NaiveDateTime{t};
}

// Anything that is not text, or is empty, counts as a purchase. The exact comparison comes first
// to spare the upper-cased copy in the usual spelling; "buy" matches through the second.
bool is_buy(const Value& type) {
  const auto* text = std::get_if<QString>(&type);
  if (!text || text->isEmpty()) return true;
  return text->compare(u"BUY", Qt::CaseSensitive) == 0 || text->toUpper() == u"BUY";
}

bool is_sell(const Value& type) {
  const auto* text = std::get_if<QString>(&type);
  return text && (text->compare(u"SELL", Qt::CaseSensitive) == 0 || text->toUpper() == u"SELL");
}

}  // namespace

double get_trade_profit_loss(const TradeRow& trade) {
  const double stored = read_real(trade[TRADE_PROFIT_LOSS]).value_or(0.0);
  // A stored amount other than zero wins, even where the prices would give another.
  if (stored != 0.0) return stored;
  // Only an empty text stops here; a null close time goes on to the prices.
  if (const auto* close = std::get_if<QString>(&trade[TRADE_CLOSE_DATETIME]); close && close->isEmpty()) return 0.0;

  const auto entry = read_real(trade[TRADE_ENTRY_PRICE]);
  const auto exit = read_real(trade[TRADE_EXIT_PRICE]);
  const auto quantity = read_real(trade[TRADE_QUANTITY]);
  const auto fees = read_real(trade[TRADE_FEES]);
  if (!entry || !exit || !quantity || !fees) return 0.0;

  // Bought at 100, closed at 103, quantity 2, fees 1: 3 * 2 - 1 = 5. The same prices as a sale
  // give -3 * 2 - 1 = -7.
  if (is_buy(trade[TRADE_TYPE])) return (*exit - *entry) * *quantity - *fees;
  if (is_sell(trade[TRADE_TYPE])) return (*entry - *exit) * *quantity - *fees;
  return 0.0;
}

TradeSeries make_trade_series(const std::vector<TradeRow>& trades) {
  TradeSeries s;
  const std::size_t n = trades.size();
  s.profits.reserve(n);
  s.close_times.reserve(n);
  s.close_dates.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A long account does not fit the caches: each row and its close-time
    // text would be a memory wait of its own. Ask for them a few rows ahead.
    if (i + 2 * PREFETCH_AHEAD < n) {
      prefetch(&trades[i + 2 * PREFETCH_AHEAD][TRADE_CLOSE_DATETIME]);
      prefetch(&trades[i + 2 * PREFETCH_AHEAD][TRADE_PROFIT_LOSS]);
    }
    // Reaching the text means reading the row first. That row was requested 16 passes earlier, so
    // looking at it now should not itself wait on memory.
    if (i + PREFETCH_AHEAD < n) {
      if (const auto* text = std::get_if<QString>(&trades[i + PREFETCH_AHEAD][TRADE_CLOSE_DATETIME])) {
        prefetch(text->constData());
      }
    }
    const TradeRow& t = trades[i];
    s.profits.push_back(get_trade_profit_loss(t));
    const std::optional<NaiveDateTime> full = parse_dt(t[TRADE_CLOSE_DATETIME]);
    // Each pass appends exactly one value to all three vectors, so one index means the same trade
    // in each of them.
    s.close_times.push_back(full ? full->seconds : TradeSeries::NO_TIME);
    if (full) {
      s.close_dates.push_back(full->seconds);
    } else {
      // A date alone fills close_dates only. The curves here use close_times, so for them such a
      // trade has no date.
      const std::optional<NaiveDateTime> date = parse_close_date(t[TRADE_CLOSE_DATETIME]);
      s.close_dates.push_back(date ? date->seconds : TradeSeries::NO_TIME);
    }
  }
  return s;
}

std::vector<EvolutionPoint> compute_account_evolution(const TradeSeries& series, double base_capital) {
  std::vector<EvolutionPoint> points;
  points.reserve(series.size());
  double capital = base_capital;
  // Base 1000, +50 closed at second 20 and -20 at second 10: the points are 980, then 1030.
  for (const std::uint32_t i : time_order(series.close_times)) {
    capital += series.profits[i];
    points.push_back({point_date(series.close_times[i]), capital});
  }
  return points;
}

std::vector<EvolutionPoint> compute_account_evolution(const std::vector<TradeRow>& trades, double base_capital) {
  return compute_account_evolution(make_trade_series(trades), base_capital);
}

// `series` must come from these same trades in the same order, because its indices are used
// directly on `trades`.
std::vector<TradeRow> trades_in_evolution_order(const std::vector<TradeRow>& trades, const TradeSeries& series) {
  std::vector<TradeRow> out;
  out.reserve(trades.size());
  for (const std::uint32_t i : time_order(series.close_times)) {
    if (series.close_times[i] != TradeSeries::NO_TIME) out.push_back(trades[i]);
  }
  return out;
}

std::vector<TradeRow> trades_in_evolution_order(const std::vector<TradeRow>& trades) {
  return trades_in_evolution_order(trades, make_trade_series(trades));
}

std::vector<EvolutionPoint> compute_periodic_evolution(const TradeSeries& series, double base_capital,
                                                       QStringView period) {
  const Period p = period_from_name(period);
  std::vector<EvolutionPoint> points;
  double capital = base_capital;
  std::optional<std::int64_t> current_period;
  for (const std::uint32_t i : time_order(series.close_times)) {
    const std::int64_t t = series.close_times[i];
    // Skipped before the capital changes, so this curve can differ from compute_account_evolution
    // by the amounts of undated trades.
    if (t == TradeSeries::NO_TIME) continue;
    const std::int64_t key = period_number(NaiveDateTime{t}, p);
    // In time order the trades of a period lie together, so comparing with the previous key is
    // enough. The empty optional equals no key, which makes the first dated trade open a period.
    if (key != current_period) {
      current_period = key;
      points.push_back({NaiveDateTime{t}, capital});
    }
    // Added after the point is stored, so a point shows the capital before its period. Base 1000,
    // +50 and +30 in January, -20 in February: the monthly points are 1000 and 1080, and the last
    // period's own result appears in no point.
    capital += series.profits[i];
  }
  return points;
}

std::vector<EvolutionPoint> compute_periodic_evolution(const std::vector<TradeRow>& trades, double base_capital,
                                                       QStringView period) {
  return compute_periodic_evolution(make_trade_series(trades), base_capital, period);
}

}  // namespace qv
