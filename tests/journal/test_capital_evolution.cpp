// The profit or loss of a trade and the capital curves per trade and per period.
#include "capital_evolution.h"

#include <gtest/gtest.h>

#include <array>

namespace qv {
namespace {

// Every row gets id 1, so a test that tells trades apart by id has to number them itself.
TradeRow trade(Value close, Value profit) {
  TradeRow t;
  t[TRADE_ID] = 1LL;
  t[TRADE_ACCOUNT] = QStringLiteral("ACC");
  t[TRADE_CLOSE_DATETIME] = std::move(close);
  t[TRADE_PROFIT_LOSS] = std::move(profit);
  return t;
}

Value text(const char* s) { return QString::fromUtf8(s); }

// Stored profit 0, close 2024-01-02 10:00:00, entry 100, exit 102,
// quantity 2, fees 1, unless a case says otherwise.
struct ProfitCase {
  const char* name;
  Value profit;
  Value close;
  Value type;
  Value quantity;
  Value fees;
  double expected;
};

class ProfitRule : public ::testing::TestWithParam<ProfitCase> {};

TEST_P(ProfitRule, gives_stored_amount_or_computes_it) {
  const ProfitCase& c = GetParam();
  TradeRow t = trade(c.close, c.profit);
  t[TRADE_ENTRY_PRICE] = 100.0;
  t[TRADE_EXIT_PRICE] = 102.0;
  t[TRADE_QUANTITY] = c.quantity;
  t[TRADE_FEES] = c.fees;
  t[TRADE_TYPE] = c.type;
  // Exact equality works because the expected amounts, such as 3, -5, 12.5 and 7.25, are exact in
  // binary.
  EXPECT_EQ(get_trade_profit_loss(t), c.expected);
}

// Must stay above PROFIT_CASES: variables of one file are initialised in order of definition, and
// the table copies this value.
const Value CLOSE = text("2024-01-02 10:00:00");

// A buy gives (102 - 100) * 2 - 1 = 3 and a sell (100 - 102) * 2 - 1 = -5, so fees lower both. A
// stored zero or null leads to the computation, while the stored 12.5 and 7.25 win over it. Null
// fees give 0, not the 4 that fees of zero would give, and an empty close time gives 0 while a
// null one still computes.
const std::array PROFIT_CASES = {
    ProfitCase{"buy", 0.0, CLOSE, text("BUY"), 2.0, 1.0, 3.0},
    ProfitCase{"buy_lower_case", 0.0, CLOSE, text("buy"), 2.0, 1.0, 3.0},
    ProfitCase{"empty_type_is_buy", 0.0, CLOSE, text(""), 2.0, 1.0, 3.0},
    ProfitCase{"null_type_is_buy", 0.0, CLOSE, Value(), 2.0, 1.0, 3.0},
    ProfitCase{"sell", 0.0, CLOSE, text("Sell"), 2.0, 1.0, -5.0},
    ProfitCase{"other_type", 0.0, CLOSE, text("UNKNOWN"), 2.0, 1.0, 0.0},
    ProfitCase{"stored_non_zero", 12.5, CLOSE, text("SELL"), 2.0, 1.0, 12.5},
    ProfitCase{"stored_text", text(" 7.25 "), CLOSE, text("BUY"), 2.0, 1.0, 7.25},
    ProfitCase{"stored_null_is_zero", Value(), CLOSE, text("BUY"), 2.0, 1.0, 3.0},
    ProfitCase{"stored_integer_zero", 0LL, CLOSE, text("BUY"), 2.0, 1.0, 3.0},
    ProfitCase{"empty_close_time", 0.0, text(""), text("BUY"), 2.0, 1.0, 0.0},
    ProfitCase{"null_close_time_computes", 0.0, Value(), text("BUY"), 2.0, 1.0, 3.0},
    ProfitCase{"null_fees", 0.0, CLOSE, text("BUY"), 2.0, Value(), 0.0},
    ProfitCase{"quantity_no_number", 0.0, CLOSE, text("BUY"), text("two"), 1.0, 0.0},
    ProfitCase{"quantity_as_text", 0.0, CLOSE, text("BUY"), text("2"), 1.0, 3.0},
};
// The names become part of the test names, so googletest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ProfitRule, ::testing::ValuesIn(PROFIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

std::optional<NaiveDateTime> at(const char* s) { return parse_dt(text(s)); }

TEST(AccountEvolution, is_empty_without_trades) {
  EXPECT_TRUE(compute_account_evolution(std::vector<TradeRow>{}, 1000.0).empty());
  EXPECT_TRUE(compute_periodic_evolution(std::vector<TradeRow>{}, 1000.0, u"day").empty());
}

TEST(AccountEvolution, sorts_by_close_time_whatever_the_list_order) {
  const TradeRow first = trade(text("2024-01-02 10:00:00"), 10.0);
  const TradeRow second = trade(text("2024-01-03 10:00:00"), -5.0);
  // Both list orders must give this curve: 1000 + 10 = 1010, then 1010 - 5 = 1005.
  const std::vector<EvolutionPoint> expected = {{at("2024-01-02 10:00:00"), 1010.0},
                                                {at("2024-01-03 10:00:00"), 1005.0}};
  EXPECT_EQ(compute_account_evolution(std::vector{first, second}, 1000.0), expected);
  EXPECT_EQ(compute_account_evolution(std::vector{second, first}, 1000.0), expected);
}

TEST(AccountEvolution, puts_unreadable_close_times_first_and_counts_them) {
  const std::vector<TradeRow> trades = {trade(text("2024-01-03 10:00:00"), 10.0), trade(text("2024-01-02"), 4.0),
                                        trade(Value(), 1.0)};
  // The bare date counts as unreadable, and the two undated trades keep their list order: 1000 + 4
  // = 1004, + 1 = 1005, then + 10 = 1015.
  const std::vector<EvolutionPoint> expected = {
      {std::nullopt, 1004.0}, {std::nullopt, 1005.0}, {at("2024-01-03 10:00:00"), 1015.0}};
  EXPECT_EQ(compute_account_evolution(trades, 1000.0), expected);
  // The per-period curve leaves them out altogether.
  const std::vector<EvolutionPoint> periodic = {{at("2024-01-03 10:00:00"), 1000.0}};
  // The point shows 1000, not 1005: the undated profits are missing from the capital as well as
  // from the dates.
  EXPECT_EQ(compute_periodic_evolution(trades, 1000.0, u"day"), periodic);
}

TEST(AccountEvolution, names_the_trade_of_each_dated_point_in_point_order) {
  // Text order (the store's) differs from time order for an unpadded hour; a
  // bare date and a missing time get no dated point; equal times keep their order.
  std::vector<TradeRow> trades = {trade(text("2024-01-02 10:00:00"), 1.0), trade(text("2024-01-02 9:00:00"), 2.0),
                                  trade(text("2024-01-02"), 3.0),          trade(Value(), 4.0),
                                  trade(text("2024-01-02 10:00:00"), 5.0)};
  for (std::size_t i = 0; i < trades.size(); ++i) trades[i][TRADE_ID] = static_cast<long long>(i + 1);
  const std::vector<TradeRow> ordered = trades_in_evolution_order(trades);
  std::vector<long long> ids;
  for (const TradeRow& t : ordered) ids.push_back(std::get<long long>(t[TRADE_ID]));
  // As text 10:00 sorts before 9:00, as time after it, so trade 2 leads; trades 1 and 5 share a
  // time and stay in list order.
  EXPECT_EQ(ids, (std::vector<long long>{2, 1, 5}));
  // Element k is the trade of the k-th dated point.
  std::vector<EvolutionPoint> dated;
  for (const EvolutionPoint& p : compute_account_evolution(trades, 0.0)) {
    if (p.date) dated.push_back(p);
  }
  // Stops the test on a mismatch, since the loop below indexes ordered by the size of dated.
  ASSERT_EQ(dated.size(), ordered.size());
  for (std::size_t k = 0; k < dated.size(); ++k) EXPECT_EQ(parse_dt(ordered[k][TRADE_CLOSE_DATETIME]), dated[k].date);
}

// A point carries the date of the period's first trade and the capital before that trade. April
// starts at 1000 + 10 + 20 + 30 = 1060; its own 5 is not in it yet.
TEST(PeriodicEvolution, carries_the_capital_at_the_start_of_each_month) {
  std::vector<TradeRow> trades = {trade(text("2024-03-01 09:00:00"), 10.0), trade(text("2024-03-15 09:00:00"), 20.0),
                                  trade(text("2024-03-31 23:00:00"), 30.0)};
  // Called without a period: grouping by day or week would give three points here, so one point
  // shows that month is the default.
  EXPECT_EQ(compute_periodic_evolution(trades, 1000.0),
            (std::vector<EvolutionPoint>{{at("2024-03-01 09:00:00"), 1000.0}}));
  trades.push_back(trade(text("2024-04-02 09:00:00"), 5.0));
  EXPECT_EQ(compute_periodic_evolution(trades, 1000.0, u"month"),
            (std::vector<EvolutionPoint>{{at("2024-03-01 09:00:00"), 1000.0}, {at("2024-04-02 09:00:00"), 1060.0}}));
}

// 2024-12-30 is a Monday and opens ISO week 1 of 2025, which also holds 2025-01-02; 2024-12-29 is
// the Sunday that ends week 52. Grouping by calendar year and week number would split the first
// pair.
TEST(PeriodicEvolution, groups_by_iso_week_across_the_new_year) {
  const std::vector<TradeRow> one_week = {trade(text("2024-12-30 10:00:00"), 1.0),
                                          trade(text("2025-01-02 10:00:00"), 2.0)};
  EXPECT_EQ(compute_periodic_evolution(one_week, 0.0, u"week").size(), 1u);
  const std::vector<TradeRow> two_weeks = {trade(text("2024-12-29 10:00:00"), 1.0),
                                           trade(text("2024-12-30 10:00:00"), 2.0)};
  EXPECT_EQ(compute_periodic_evolution(two_weeks, 0.0, u"week"),
            (std::vector<EvolutionPoint>{{at("2024-12-29 10:00:00"), 0.0}, {at("2024-12-30 10:00:00"), 1.0}}));
}

TEST(PeriodicEvolution, treats_an_unknown_period_as_day) {
  const std::vector<TradeRow> trades = {trade(text("2024-01-02 10:00:00"), 1.0),
                                        trade(text("2024-01-02 18:00:00"), 2.0),
                                        trade(text("2024-01-03 10:00:00"), 3.0)};
  // A real yearly grouping would give one point here, so equality with day, which gives two, shows
  // the fallback.
  EXPECT_EQ(compute_periodic_evolution(trades, 100.0, u"year"), compute_periodic_evolution(trades, 100.0, u"day"));
  EXPECT_EQ(compute_periodic_evolution(trades, 100.0, u"day").size(), 2u);
}

// The series keeps the list order and the profits of undated trades. A bare date has no close time
// but does have a close date, so the second row gives NO_TIME in one array and a value in the
// other; the null close gives NO_TIME in close_dates.
TEST(TradeSeries, matches_the_row_by_row_rules) {
  const std::vector<TradeRow> trades = {trade(text("2024-01-02 10:00:00"), 10.0), trade(text("2024-01-05"), -4.0),
                                        trade(Value(), 2.0)};
  const TradeSeries s = make_trade_series(trades);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s.profits, (std::vector<double>{10.0, -4.0, 2.0}));
  EXPECT_EQ(s.close_times[0], at("2024-01-02 10:00:00")->seconds);
  EXPECT_EQ(s.close_times[1], TradeSeries::NO_TIME);
  EXPECT_EQ(s.close_dates[1], parse_close_date(text("2024-01-05"))->seconds);
  EXPECT_EQ(s.close_dates[2], TradeSeries::NO_TIME);
}

}  // namespace
}  // namespace qv
