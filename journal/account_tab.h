// The account page: one trading account's header, statistics, filters, trade table and equity chart.
#pragma once

#include "capital_evolution.h"
#include "chart_host.h"
#include "trade_row.h"
#include "value.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class ConsistencyWidget;
class PieChartCanvas;
class PlotCanvas;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;
class ThemedNavigationToolbar;

// The summary of one account handed to its page: "current_balance",
// "base_capital" and "last_update", in this order; empty when the account has
// no row.
using AccountInfo = std::vector<std::pair<QString, qv::Value>>;

// The value under `key`, or none when the map lacks it.
const qv::Value* find_account_info(const AccountInfo& info, const QString& key);

// The page is the nearest holder of the database for the charts below it:
// the chart's trade dialog writes where the page's trades came from.
class AccountTab : public QWidget, public qv::TradeDatabaseHolder {
  Q_OBJECT

 public:
  // Builds the whole page for `account` from its trades (in the store's
  // order); asks for the base capital when `account_info` has none (or 0) and
  // stores the answer. Ends with a reload, so the page is filled on return.
  // Catches nothing: an error of the store or of a chart ends the construction.
  AccountTab(const QString& account, std::vector<qv::TradeRow> trades, const AccountInfo& account_info,
             const QString& db_file);

  // Refills the symbol filter: "Tous", then each distinct non-empty symbol of
  // `trades` in code-point order. The combo's notifications stay on.
  void populate_symbol_filter(const std::vector<qv::TradeRow>& trades);
  // Replaces the page's trades and refreshes everything but the header;
  // `account_info` is not read.
  void reload_data(std::vector<qv::TradeRow> trades, const AccountInfo& account_info);
  // The page's one refresh: applies the period, symbol and date filters to
  // acct_trades and redraws the chart, the table, the statistics grid and the
  // trade-outcome donut from the trades that pass.
  void update_evolution_plot();
  // Writes filtered_trades into the table, 13 new cells per trade, in list
  // order; the sort state is left as it is.
  void fill_table();
  // A click on a column header: ascending, or the reverse of the last order
  // on a second click on the same column.
  void sort_table(int columnIndex);
  // A double-click on a cell: the screenshot column previews the row's
  // screenshot; any other column evaluates the row's trade.
  void edit_trade_evaluation(int row, int col);
  // The modal 600 x 400 preview of one screenshot.
  void show_screenshot_dialog(const QByteArray& screenshot_data);
  // The results per calendar day of `trades` (their stored profit or loss),
  // in day order; trades without a readable close time are left out.
  static std::vector<double> compute_daily_profits(const std::vector<qv::TradeRow>& trades);

  QString trade_db_file() const override { return db_file; }

  // The trade that table row `row` shows, whatever sorting happened since the
  // last fill; none for a row without one.
  const qv::TradeRow* trade_at_row(int row) const;

  QString account;
  QString db_file;
  int last_sorted_column = -1;
  Qt::SortOrder last_sort_order = Qt::AscendingOrder;
  double base_capital = 0.0;
  // One label per cell of the statistics grid, in grid order, under the key
  // that the statistics gave its statistic.
  std::vector<std::pair<QString, QLabel*>> stats_labels;
  PieChartCanvas* pie_trades = nullptr;
  QComboBox* combo_period = nullptr;
  QComboBox* combo_symbol = nullptr;
  QDateEdit* date_start_edit = nullptr;
  QDateEdit* date_end_edit = nullptr;
  QTableWidget* table = nullptr;
  PlotCanvas* evolution_canvas = nullptr;
  ThemedNavigationToolbar* evolution_toolbar = nullptr;
  std::vector<qv::TradeRow> acct_trades;
  std::vector<qv::TradeRow> filtered_trades;

 private:
  // acct_trades and what the calculations read of each of them, once per load.
  void set_trades(std::vector<qv::TradeRow> trades);
  // The reload's steps after the trades are set.
  void refresh_after_load();
  void show_statistics(const qv::TradeSeries& series);

  qv::TradeSeries acct_series_;
};
