// The 19 advanced statistics on real encrypted databases.
#include "db_passphrase.h"
#include "store_fixture.h"
#include "sqlite_db.h"
#include "trade_stats.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <memory>

namespace qv {
namespace {

using test::FixtureDb;
using test::Layout;
using test::TempFolder;

// Checks compute_advanced_statistics, which takes its trades as rows in memory but also reads the
// statistics table of the database whose path it gets. The fixture makes that database anew for
// each test, the helpers build the rows, and store_totals adds a stored totals row where a test
// needs one. The expected values are worked out by hand from a few profits. A parameterised
// fixture then runs a table of growth cases, and the last test drops the table to see the database
// error come through. Every row gets id 1, so the trades differ only in close time and profit.
TradeRow trade(const char* close, double profit) {
  TradeRow t;
  t[TRADE_ID] = 1LL;
  t[TRADE_CLOSE_DATETIME] = QString::fromUtf8(close);
  t[TRADE_PROFIT_LOSS] = profit;
  return t;
}

// Gives each profit its own day, counted up from 2024-01-01 in the order passed, so list order and
// time order agree. The day is padded to two digits. A list of more than 31 profits would run into
// dates that don't exist.
std::vector<TradeRow> trades_of(std::initializer_list<double> profits) {
  std::vector<TradeRow> out;
  int day = 1;
  for (double p : profits) {
    out.push_back(trade(QStringLiteral("2024-01-%1 10:00:00").arg(day++, 2, 10, QChar(u'0')).toUtf8().constData(), p));
  }
  return out;
}

class AdvancedStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { client_ = std::make_unique<FixtureDb>(db(), Layout::Current, DB_KEY); }
  QString db() const { return folder_.path(QStringLiteral("trades.db")); }
  // The account text must be the same one stats() passes, or the row would belong to another
  // account.
  void store_totals(double profit, long long count) {
    client_->query("INSERT INTO statistics (trade_account, closed_trades_profit_loss, total_trades) VALUES (?, ?, ?)",
            {QStringLiteral("ACC"), profit, count});
  }
  AdvancedStatistics stats(const std::vector<TradeRow>& trades, double base = 1000.0) {
    return compute_advanced_statistics(trades, db(), QStringLiteral("ACC"), base);
  }

  // Declared before client_, so it is destroyed after it: the folder outlives the client that uses
  // a database inside it.
  TempFolder folder_;
  std::unique_ptr<FixtureDb> client_;
};

const Value NONE;
// A long long, so that Value(ZERO) is built from an integer and not from a real.
constexpr long long ZERO = 0;

// The size is asserted first because the loop indexes entries() up to STAT_COUNT. One label has an
// accent, hence the decoding from UTF-8.
TEST_F(AdvancedStatisticsTest, lists_the_nineteen_labels_in_order) {
  const AdvancedStatistics s = stats({});
  ASSERT_EQ(s.size(), std::size_t{STAT_COUNT});
  const char* expected[] = {"Total Profit",      "Total Trades",       "Winning Trades",
                            "Losing Trades",     "Win Rate (%)",       "Average Profit",
                            "Average Winning Profit", "Average Losing Profit", "Gain/Loss Ratio",
                            "Profit Factor",     "Recovery Factor",    "Expectancy",
                            "Volatilité (Std Dev)", "Maximum Drawdown", "Max Winning Streak",
                            "Max Losing Streak", "Sharpe Ratio",       "Sortino Ratio",
                            "CAGR"};
  for (std::size_t i = 0; i < STAT_COUNT; ++i) EXPECT_EQ(s.entries()[i].first, QString::fromUtf8(expected[i]));
  EXPECT_NE(s.find(QStringLiteral("CAGR")), nullptr);
  EXPECT_EQ(s.find(QStringLiteral("Nothing")), nullptr);
}

// Without trades, sums, counts, averages and spreads are zero, while ratios and growth have
// nothing to divide by and are none. The label is streamed so that a failure in the loop names its
// entry.
TEST_F(AdvancedStatisticsTest, empty_account_gives_integer_zeros_and_nones) {
  const AdvancedStatistics s = stats({});
  for (AdvancedStat i : {STAT_TOTAL_PROFIT, STAT_TOTAL_TRADES, STAT_WINNING_TRADES, STAT_LOSING_TRADES, STAT_WIN_RATE,
                         STAT_AVERAGE_PROFIT, STAT_AVERAGE_WINNING_PROFIT, STAT_AVERAGE_LOSING_PROFIT, STAT_EXPECTANCY,
                         STAT_VOLATILITY, STAT_MAXIMUM_DRAWDOWN, STAT_MAX_WINNING_STREAK, STAT_MAX_LOSING_STREAK}) {
    EXPECT_EQ(s[i], Value(ZERO)) << s.entries()[i].first.toStdString();
  }
  for (AdvancedStat i : {STAT_GAIN_LOSS_RATIO, STAT_PROFIT_FACTOR, STAT_RECOVERY_FACTOR, STAT_SHARPE_RATIO,
                         STAT_SORTINO_RATIO, STAT_CAGR}) {
    EXPECT_EQ(s[i], NONE) << s.entries()[i].first.toStdString();
  }
}

// With no loss there is no divisor for the gain/loss ratio and no drawdown for the recovery
// factor, so both are none. A single trade has no sample deviation: volatility falls back to
// integer zero and Sharpe to none. One close spans no days, so CAGR is none too.
TEST_F(AdvancedStatisticsTest, one_winning_trade) {
  const AdvancedStatistics s = stats(trades_of({50.0}));
  EXPECT_EQ(s[STAT_TOTAL_PROFIT], Value(50.0));
  EXPECT_EQ(s[STAT_TOTAL_TRADES], Value(1LL));
  EXPECT_EQ(s[STAT_WIN_RATE], Value(100.0));
  EXPECT_EQ(s[STAT_AVERAGE_PROFIT], Value(50.0));
  EXPECT_EQ(s[STAT_AVERAGE_WINNING_PROFIT], Value(50.0));
  EXPECT_EQ(s[STAT_AVERAGE_LOSING_PROFIT], Value(ZERO));
  EXPECT_EQ(s[STAT_EXPECTANCY], Value(50.0));
  EXPECT_EQ(s[STAT_GAIN_LOSS_RATIO], NONE);
  EXPECT_EQ(s[STAT_RECOVERY_FACTOR], NONE);
  EXPECT_EQ(s[STAT_VOLATILITY], Value(ZERO));
  EXPECT_EQ(s[STAT_SHARPE_RATIO], NONE);
  EXPECT_EQ(s[STAT_MAX_WINNING_STREAK], Value(1LL));
  EXPECT_EQ(s[STAT_MAX_LOSING_STREAK], Value(0LL));
  EXPECT_EQ(s[STAT_CAGR], NONE);
}

// A value that is not real is recorded as a failure without stopping the test. The fallback of
// -1e300 then makes the caller's comparison fail as well, instead of reading an empty optional.
double real(const Value& v) {
  EXPECT_TRUE(is_real(v));
  return number_of(v).value_or(-1e300);
}

// A totals row of zeros does not override the trades: 100 - 50 + 30 still gives 80 over 3. The
// gain/loss ratio divides sums, 130 / 50 = 2.6, not averages, 65 / 50. The running total goes 100,
// 50, 80, so the drawdown is 50 and recovery 80 / 50 = 1.6. Volatility divides by n - 1:
// sqrt(11266.67 / 2) = 75.0555. A single loss has no spread, hence no Sortino.
TEST_F(AdvancedStatisticsTest, small_account_with_zero_totals_row) {
  store_totals(0.0, 0);
  const AdvancedStatistics s = stats(trades_of({100.0, -50.0, 30.0}));
  EXPECT_EQ(s[STAT_TOTAL_PROFIT], Value(80.0));
  EXPECT_EQ(s[STAT_TOTAL_TRADES], Value(3LL));
  EXPECT_EQ(s[STAT_WINNING_TRADES], Value(2LL));
  EXPECT_EQ(s[STAT_LOSING_TRADES], Value(1LL));
  EXPECT_DOUBLE_EQ(real(s[STAT_WIN_RATE]), 200.0 / 3.0);
  EXPECT_DOUBLE_EQ(real(s[STAT_AVERAGE_PROFIT]), 80.0 / 3.0);
  EXPECT_DOUBLE_EQ(real(s[STAT_EXPECTANCY]), 80.0 / 3.0);
  EXPECT_EQ(s[STAT_AVERAGE_WINNING_PROFIT], Value(65.0));
  EXPECT_EQ(s[STAT_AVERAGE_LOSING_PROFIT], Value(-50.0));
  EXPECT_DOUBLE_EQ(real(s[STAT_GAIN_LOSS_RATIO]), 2.6);
  EXPECT_EQ(s[STAT_PROFIT_FACTOR], s[STAT_GAIN_LOSS_RATIO]);
  EXPECT_EQ(s[STAT_MAXIMUM_DRAWDOWN], Value(50.0));
  EXPECT_DOUBLE_EQ(real(s[STAT_RECOVERY_FACTOR]), 1.6);
  EXPECT_NEAR(real(s[STAT_VOLATILITY]), 75.0555, 1e-4);
  EXPECT_NEAR(real(s[STAT_SHARPE_RATIO]), 0.35529, 1e-5);
  EXPECT_EQ(s[STAT_MAX_WINNING_STREAK], Value(1LL));
  EXPECT_EQ(s[STAT_MAX_LOSING_STREAK], Value(1LL));
  EXPECT_EQ(s[STAT_SORTINO_RATIO], NONE);
}

// The running total goes -50, 50, 80. The drawdown of 50 shows that the peak starts at the opening
// level; starting it at the first trade's result would give 0. The two wins are now adjacent, so
// the streak is 2.
TEST_F(AdvancedStatisticsTest, follows_the_given_order_for_drawdown_and_streaks) {
  const AdvancedStatistics s = stats(trades_of({-50.0, 100.0, 30.0}));
  EXPECT_EQ(s[STAT_MAXIMUM_DRAWDOWN], Value(50.0));
  EXPECT_EQ(s[STAT_MAX_WINNING_STREAK], Value(2LL));
}

TEST_F(AdvancedStatisticsTest, zero_amount_breaks_a_streak_without_starting_another) {
  const AdvancedStatistics s = stats(trades_of({10.0, 0.0, 20.0}));
  EXPECT_EQ(s[STAT_MAX_WINNING_STREAK], Value(1LL));
  EXPECT_EQ(s[STAT_MAX_LOSING_STREAK], Value(0LL));
  EXPECT_EQ(s[STAT_TOTAL_TRADES], Value(3LL));
}

// A deviation of the losses measured from zero, or one taken over all three trades, would give
// another result.
TEST_F(AdvancedStatisticsTest, sortino_uses_the_losses_own_spread) {
  const AdvancedStatistics s = stats(trades_of({-10.0, -30.0, 100.0}));
  // mean 20; losses -10 and -30 have a sample deviation of sqrt(200).
  EXPECT_DOUBLE_EQ(real(s[STAT_SORTINO_RATIO]), 20.0 / std::sqrt(200.0));
}

// The stored profit also reaches the recovery factor: 500 / 50 = 10, where the trades' own sum of
// 80 would give 1.6. Win counts and averages still come from the trades.
TEST_F(AdvancedStatisticsTest, stored_totals_stand_for_the_first_two_entries_only) {
  store_totals(500.0, 7);
  const AdvancedStatistics s = stats(trades_of({100.0, -50.0, 30.0}));
  EXPECT_EQ(s[STAT_TOTAL_PROFIT], Value(500.0));
  EXPECT_EQ(s[STAT_TOTAL_TRADES], Value(7LL));
  EXPECT_EQ(s[STAT_WINNING_TRADES], Value(2LL));
  EXPECT_EQ(s[STAT_AVERAGE_WINNING_PROFIT], Value(65.0));
  EXPECT_DOUBLE_EQ(real(s[STAT_RECOVERY_FACTOR]), 10.0);
}

struct CagrCase {
  const char* name;
  double base;
  const char* first_close;
  const char* last_close;
  double total_profit;
  Value expected;  // a text, none, or a real compared to within 1e-9
};

class Cagr : public AdvancedStatisticsTest, public ::testing::WithParamInterface<CagrCase> {};

// Half the profit goes to each of two trades, so the total is exact and the two closes set the
// time span. No totals row is stored, so the profit comes from the trades.
TEST_P(Cagr, grows_per_year_or_names_its_limit) {
  const CagrCase& c = GetParam();
  const AdvancedStatistics s = stats({trade(c.first_close, 0.5 * c.total_profit), trade(c.last_close, 0.5 * c.total_profit)},
                                     c.base);
  if (is_real(c.expected)) {
    EXPECT_NEAR(real(s[STAT_CAGR]), *number_of(c.expected), 1e-9);
  } else {
    EXPECT_EQ(s[STAT_CAGR], c.expected);
  }
}

// The first case fixes a year at 365 days: 1100 / 1000 over exactly 365 days is 10 percent.
// Doubling in two days means 2^182.5, large but still a double, and gives the limit text; tenfold
// in one day means 10^365, beyond a double, and gives the overflow text. Only whole days count, so
// one second short of a day is none. A loss equal to the base leaves no capital to grow.
const std::array CAGR_CASES = {
    CagrCase{"one_year_ten_percent", 1000.0, "2023-01-01 10:00:00", "2024-01-01 10:00:00", 100.0, 10.0},
    CagrCase{"above_limit", 1000.0, "2024-01-01 10:00:00", "2024-01-03 10:00:00", 1000.0,
             QString::fromUtf8(CAGR_ABOVE_LIMIT)},
    CagrCase{"overflow", 1000.0, "2024-01-01 10:00:00", "2024-01-02 10:00:00", 9000.0,
             QString::fromUtf8(CAGR_OVERFLOW)},
    CagrCase{"same_day", 1000.0, "2024-01-01 01:00:00", "2024-01-01 23:00:00", 100.0, Value()},
    CagrCase{"under_a_whole_day", 1000.0, "2024-01-01 10:00:00", "2024-01-02 09:59:59", 100.0, Value()},
    CagrCase{"zero_base", 0.0, "2023-01-01 10:00:00", "2024-01-01 10:00:00", 100.0, Value()},
    CagrCase{"ruined", 1000.0, "2023-01-01 10:00:00", "2024-01-01 10:00:00", -1000.0, Value()},
    CagrCase{"date_alone_counts_as_midnight", 1000.0, "2023-01-01", "2024-01-01 00:00:00", 100.0, 10.0},
};
// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Cagr, ::testing::ValuesIn(CAGR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The table is read even when there are no trades, and SQLite's own message must arrive unchanged.
TEST_F(AdvancedStatisticsTest, missing_statistics_table_raises_the_database_error) {
  client_->exec("DROP TABLE statistics;");
  try {
    stats({});
    FAIL() << "expected a database error";
  } catch (const DbError& e) {
    EXPECT_STREQ(e.what(), "no such table: statistics");
  }
}

}  // namespace
}  // namespace qv
