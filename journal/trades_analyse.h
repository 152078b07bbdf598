// The trade analysis: six indicators of an account's closed trades with observations and recommendations, and the reported profit checked against one computed from the prices, shown as an HTML table in a modal dialog.
#pragma once

#include "trade_row.h"
#include "value.h"

#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace qv {

// Eight entries in a fixed order, keyed by their labels translated under
// "analyse": the mean, spread and holding time of all trades, the mean and
// count of the BUY and of the SELL trades, and the mean gap between reported
// and theoretical profit. Counts are integers, the rest reals, none rounded.
using TradeAnalysis = std::vector<std::pair<QString, Value>>;

// Every trade is valued with one tick of 0.25 price units worth 1.25 per unit
// of quantity; a value that cannot be read takes its fallback, never an error.
TradeAnalysis compute_trade_analysis(const std::vector<TradeRow>& trades);

// The analysis as one HTML document: the six rows of the table and the
// footnote. An entry the map lacks counts as 0.
QString generate_report_table(const TradeAnalysis& analysis);

// Reads the account's trades and shows the analysis in a modal 900 x 500
// dialog over `parent`; a failed read shows a critical box and an account
// without trades an information box instead.
void display_analysis_report(const QString& db_file, const QString& account, QWidget* parent = nullptr);

}  // namespace qv
