// The 19 advanced performance statistics of one trading account.
#pragma once

#include "capital_evolution.h"
#include "trade_row.h"
#include "value.h"

#include <QString>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace qv {

// Positions of the statistics, in the order they are listed.
enum AdvancedStat : std::size_t {
  STAT_TOTAL_PROFIT,
  STAT_TOTAL_TRADES,
  STAT_WINNING_TRADES,
  STAT_LOSING_TRADES,
  STAT_WIN_RATE,
  STAT_AVERAGE_PROFIT,
  STAT_AVERAGE_WINNING_PROFIT,
  STAT_AVERAGE_LOSING_PROFIT,
  STAT_GAIN_LOSS_RATIO,
  STAT_PROFIT_FACTOR,
  STAT_RECOVERY_FACTOR,
  STAT_EXPECTANCY,
  STAT_VOLATILITY,
  STAT_MAXIMUM_DRAWDOWN,
  STAT_MAX_WINNING_STREAK,
  STAT_MAX_LOSING_STREAK,
  STAT_SHARPE_RATIO,
  STAT_SORTINO_RATIO,
  STAT_CAGR,
  STAT_COUNT
};

// The source texts of the labels (translation context "db_utils").
extern const std::array<const char*, STAT_COUNT> STATISTIC_LABELS;

// The CAGR texts, never translated.
inline constexpr char CAGR_ABOVE_LIMIT[] = "Supérieur à 1000000";
inline constexpr char CAGR_OVERFLOW[] = "Trop grand pour être calculé";

// The statistics as an ordered map of exactly STAT_COUNT entries, keyed by
// the translated labels. Counts and streaks are integers; a ratio without a
// meaning (no loss, no drawdown, no spread) is none; the CAGR is a real, none
// or one of its two texts; every other entry is a real, or the integer 0 where
// it falls back to zero. Nothing is rounded.
class AdvancedStatistics {
 public:
  using Entry = std::pair<QString, Value>;

  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  const Value& operator[](AdvancedStat stat) const { return entries_.at(stat).second; }
  // The entry's number; 0 when the entry is absent or holds no number.
  double number(AdvancedStat stat) const {
    return static_cast<std::size_t>(stat) < entries_.size() ? number_of(entries_[stat].second).value_or(0.0) : 0.0;
  }
  // The entry under this (translated) label; nullptr when there is none.
  const Value* find(const QString& label) const;

  void append(QString label, Value value) { entries_.emplace_back(std::move(label), std::move(value)); }

 private:
  std::vector<Entry> entries_;
};

// Computes the statistics of `trades` (taken in the given order: the drawdown
// and the streaks follow it) from `base_capital`. Reads the account's row of
// the table `statistics` through one connection of its own: a non-zero stored
// total profit or trade count stands for the account's totals in the first
// two entries; every other entry comes from the trades. Database failures
// raise DbError.
AdvancedStatistics compute_advanced_statistics(const std::vector<TradeRow>& trades, const QString& db_file,
                                               const QString& account, double base_capital);
AdvancedStatistics compute_advanced_statistics(const TradeSeries& series, const QString& db_file,
                                               const QString& account, double base_capital);

}  // namespace qv
