/*
 * Computes an account's performance figures from its trades' profits and lists them under
 * translated labels. The stored totals are read first, then a single pass over the profits gathers
 * sums, streaks and drawdown, and the ratios are derived from those. Non-zero stored totals
 * replace the computed profit and trade count, while averages and rates keep using the computed
 * ones. The labels, the value table and AdvancedStat share one order, so a new statistic must be
 * added at the same position in all three.
 */
#include "trade_stats.h"

#include "db_utils.h"

#include <QCoreApplication>

#include <cmath>

namespace qv {

// The macro merely marks the texts for extraction; the lookup happens when the statistics are
// computed, so the labels follow the language in use at that moment.
const std::array<const char*, STAT_COUNT> STATISTIC_LABELS = {
    QT_TRANSLATE_NOOP("db_utils", "Total Profit"),
    QT_TRANSLATE_NOOP("db_utils", "Total Trades"),
    QT_TRANSLATE_NOOP("db_utils", "Winning Trades"),
    QT_TRANSLATE_NOOP("db_utils", "Losing Trades"),
    QT_TRANSLATE_NOOP("db_utils", "Win Rate (%)"),
    QT_TRANSLATE_NOOP("db_utils", "Average Profit"),
    QT_TRANSLATE_NOOP("db_utils", "Average Winning Profit"),
    QT_TRANSLATE_NOOP("db_utils", "Average Losing Profit"),
    QT_TRANSLATE_NOOP("db_utils", "Gain/Loss Ratio"),
    QT_TRANSLATE_NOOP("db_utils", "Profit Factor"),
    QT_TRANSLATE_NOOP("db_utils", "Recovery Factor"),
    QT_TRANSLATE_NOOP("db_utils", "Expectancy"),
    QT_TRANSLATE_NOOP("db_utils", "Volatilité (Std Dev)"),
    QT_TRANSLATE_NOOP("db_utils", "Maximum Drawdown"),
    QT_TRANSLATE_NOOP("db_utils", "Max Winning Streak"),
    QT_TRANSLATE_NOOP("db_utils", "Max Losing Streak"),
    QT_TRANSLATE_NOOP("db_utils", "Sharpe Ratio"),
    QT_TRANSLATE_NOOP("db_utils", "Sortino Ratio"),
    QT_TRANSLATE_NOOP("db_utils", "CAGR"),
};

// Compares with the translated text, so a label from another language finds nothing. The pointer
// refers into entries_ and a later append may invalidate it.
const Value* AdvancedStatistics::find(const QString& label) const {
  for (const Entry& e : entries_) {
    if (e.first == label) return &e.second;
  }
  return nullptr;
}

namespace {

// Typed long long so that a Value made from it holds an integer and not a real.
constexpr long long ZERO = 0;  // the integer zero of the fallbacks

struct StoredTotals {
  Value total_profit = ZERO;
  Value total_trades = ZERO;
};

StoredTotals read_stored_totals(const QString& db_file, const QString& account) {
  StoredTotals totals;
  Connection conn = get_connection(db_file);
  Statement st = conn.prepare("SELECT closed_trades_profit_loss, total_trades FROM statistics WHERE trade_account = ?");
  st.bind(1, account);
  // An account without a row keeps the zeros, which stored_or treats as no stored total.
  if (st.step()) {
    totals.total_profit = st.column(0);
    totals.total_trades = st.column(1);
  }
  return totals;
}

// A stored total stands in only when it is a number other than 0; a null or
// unreadable one leaves the computed value in place.
Value stored_or(const Value& stored, Value computed) {
  const auto n = number_of(stored);
  // The stored value is returned as it is, in its own kind. A stored 0 beside a computed 12.5
  // gives 12.5.
  return (n && *n != 0.0) ? stored : computed;
}

double mean(const std::vector<double>& v) {
  // The list must not be empty, as the sum is divided by its size.
  double sum = 0.0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// Sample standard deviation (divided by n - 1), two passes around the mean.
double sample_stdev(const std::vector<double>& v) {
  // Needs at least two values, or the divisor n - 1 is zero; both callers check the count first.
  // For {1, 3} the mean is 2, the squares add up to 2 and the result is the root of 2 / 1, about
  // 1.41.
  const double m = mean(v);
  double squares = 0.0;
  for (double x : v) squares += (x - m) * (x - m);
  return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

Value ratio_or_none(double numerator, double denominator) {
  // None rather than infinity or NaN, for instance when all losses are equal and have no spread.
  if (denominator == 0.0) return {};
  return numerator / denominator;
}

Value compute_cagr(const TradeSeries& s, double base_capital, double total_profit_calc) {
  std::int64_t first = TradeSeries::NO_TIME;
  std::int64_t last = TradeSeries::NO_TIME;
  for (const std::int64_t t : s.close_dates) {
    // Trades without a usable close date are left out of the time span, though their profit still
    // counts in the total.
    if (t == TradeSeries::NO_TIME) continue;
    if (first == TradeSeries::NO_TIME || t < first) first = t;
    if (last == TradeSeries::NO_TIME || t > last) last = t;
  }
  // Written as a negated comparison so that a NaN capital is refused as well.
  if (first == TradeSeries::NO_TIME || !(base_capital > 0.0)) return {};
  const std::int64_t days_diff = (last - first) / 86400;  // whole days, never negative here
  // A span under one whole day has no yearly rate, and zero years would divide by zero below.
  if (days_diff <= 0) return {};
  const double years = static_cast<double>(days_diff) / 365.0;
  const double final_balance = base_capital + total_profit_calc;
  // A loss of the whole capital or more leaves no positive balance to take a root of.
  if (!(final_balance > 0.0)) return {};
  // A base of 1000 with a profit of 100 over 73 days gives 0.2 years, so 1.1 to the power of 5,
  // about 1.61, which is a CAGR of about 61 percent.
  const double growth = std::pow(final_balance / base_capital, 1.0 / years);
  // Tested before the limit, because infinity would also exceed that and get the other text.
  if (std::isinf(growth)) return QString::fromUtf8(CAGR_OVERFLOW);
  const double cagr_value = (growth - 1.0) * 100.0;
  if (cagr_value > 1000000.0) return QString::fromUtf8(CAGR_ABOVE_LIMIT);
  return cagr_value;
}

}  // namespace

AdvancedStatistics compute_advanced_statistics(const TradeSeries& s, const QString& db_file, const QString& account,
                                               double base_capital) {
  const StoredTotals stored = read_stored_totals(db_file, account);

  const std::vector<double>& profits = s.profits;
  const long long total_trades_calc = static_cast<long long>(profits.size());
  const double n = static_cast<double>(total_trades_calc);

  double total_profit_calc = 0.0;
  std::vector<double> losing_profits;
  long long win_count = 0;
  double total_wins = 0.0;
  double total_losses = 0.0;
  // The peak starts at the base capital, so a loss on the first trade already counts as drawdown.
  // From 1000 with profits -50, 100, -30 the capital goes 950, 1050, 1020, and the largest
  // drawdown is 50.
  double peak = base_capital;
  double capital = base_capital;
  // Stays the integer 0 until a drawdown occurs; the amount beside it is the plain number for
  // comparing and dividing.
  Value max_drawdown = ZERO;
  double max_drawdown_amount = 0.0;
  long long win_streak = 0;
  long long loss_streak = 0;
  long long max_win_streak = 0;
  long long max_loss_streak = 0;

  for (const double p : profits) {
    total_profit_calc += p;
    if (p > 0.0) {
      ++win_count;
      total_wins += p;
      ++win_streak;
      loss_streak = 0;
    } else if (p < 0.0) {
      losing_profits.push_back(p);
      total_losses += p;
      ++loss_streak;
      win_streak = 0;
    } else {
      // A trade that made exactly nothing ends both streaks and is neither a win nor a loss, yet
      // it counts in the number of trades.
      win_streak = 0;
      loss_streak = 0;
    }
    max_win_streak = std::max(max_win_streak, win_streak);
    max_loss_streak = std::max(max_loss_streak, loss_streak);

    capital += p;
    // The peak is raised before the drawdown is taken, so a new high gives 0 and never a negative
    // amount.
    if (capital > peak) peak = capital;
    const double drawdown = peak - capital;
    if (drawdown > max_drawdown_amount) {
      max_drawdown_amount = drawdown;
      max_drawdown = drawdown;
    }
  }
  const long long loss_count = static_cast<long long>(losing_profits.size());

  const Value total_profit =
      stored_or(stored.total_profit, total_trades_calc ? Value(total_profit_calc) : Value(ZERO));
  const Value total_trades = stored_or(stored.total_trades, total_trades_calc);

  // The count is tested before each division by n, which is 0 for an account without trades.
  const Value win_rate = total_trades_calc ? Value(static_cast<double>(win_count) / n * 100.0) : Value(ZERO);
  const Value average_profit = total_trades_calc ? Value(total_profit_calc / n) : Value(ZERO);
  const double avg_win = win_count ? total_wins / static_cast<double>(win_count) : 0.0;
  const double avg_loss = loss_count ? total_losses / static_cast<double>(loss_count) : 0.0;
  const Value average_winning = win_count ? Value(avg_win) : Value(ZERO);
  const Value average_losing = loss_count ? Value(avg_loss) : Value(ZERO);
  // Total wins over total losses; the losses add up to a negative number, hence the absolute
  // value.
  const Value gain_loss = total_losses != 0.0 ? Value(std::fabs(total_wins / total_losses)) : Value();
  // Uses the total shown in the first entry, which may be the stored one.
  const Value recovery = max_drawdown_amount != 0.0
                             ? Value(number_of(total_profit).value_or(0.0) / max_drawdown_amount)
                             : Value();
  // avg_loss is negative, so it is added: three wins averaging 20 and one loss of 40 give 0.75 *
  // 20 + 0.25 * -40 = 5.
  const Value expectancy =
      total_trades_calc
          ? Value(static_cast<double>(win_count) / n * avg_win + static_cast<double>(loss_count) / n * avg_loss)
          : Value(ZERO);
  const double volatility_amount = total_trades_calc >= 2 ? sample_stdev(profits) : 0.0;
  const Value volatility = total_trades_calc >= 2 ? Value(volatility_amount) : Value(ZERO);
  const Value sharpe =
      volatility_amount != 0.0 ? Value(number_of(average_profit).value_or(0.0) / volatility_amount) : Value();
  // The spread is that of the losing profits around their own mean, so two losses are the minimum.
  const Value sortino = loss_count >= 2 ? ratio_or_none(number_of(average_profit).value_or(0.0),
                                                        sample_stdev(losing_profits))
                                        : Value();

  // The order must match AdvancedStat; gain_loss stands twice because two entries hold the same
  // quotient.
  const Value values[STAT_COUNT] = {
      total_profit,     total_trades,        win_count,      loss_count,      win_rate,
      average_profit,   average_winning,     average_losing, gain_loss,       gain_loss,
      recovery,         expectancy,          volatility,     max_drawdown,    max_win_streak,
      max_loss_streak,  sharpe,              sortino,        compute_cagr(s, base_capital, total_profit_calc),
  };
  AdvancedStatistics stats;
  for (std::size_t i = 0; i < STAT_COUNT; ++i) {
    stats.append(QCoreApplication::translate("db_utils", STATISTIC_LABELS[i]), values[i]);
  }
  return stats;
}

AdvancedStatistics compute_advanced_statistics(const std::vector<TradeRow>& trades, const QString& db_file,
                                               const QString& account, double base_capital) {
  return compute_advanced_statistics(make_trade_series(trades), db_file, account, base_capital);
}

}  // namespace qv
