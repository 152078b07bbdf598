/*
 * Builds the journal page of one account: account box, statistics, filters, trade table and
 * evolution chart. The constructor settles the base capital, loads the trades, creates the widgets
 * and ends with a first refresh. acct_trades holds every trade and acct_series_ the same trades in
 * the same order, while filtered_trades holds those that pass the filters. Any filter change goes
 * through update_evolution_plot(), which selects the trades again and hands them to chart, table
 * and statistics. A double click on a row can open the evaluation dialog, after which the trades
 * are read again from the database.
 */
#include "account_tab.h"

#include "consistency_widget.h"
#include "custom_table_widget_item.h"
#include "db_utils.h"
#include "modal_dialogs.h"
#include "guarded_call.h"
#include "number_text.h"
#include "pie_chart_canvas.h"
#include "plot_canvas.h"
#include "text_order.h"
#include "themed_navigation_toolbar.h"
#include "trade_evaluation_dialog.h"
#include "trade_stats.h"
#include "trade_time.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace {

// ---------------------------------------------------------------------------
// The trade table: one row per shown trade; column c shows TradeRow value
// c + 2 (open time first, screenshot last).

enum Column : int {
  // The order is shared with TABLE_COLUMNS and with the fields of a trade row, so a column added
  // or moved here has to change at the same place in both.
  COL_OPEN,
  COL_CLOSE,
  COL_SYMBOL,
  COL_ENTRY,
  COL_EXIT,
  COL_PROFIT,
  COL_QUANTITY,
  COL_FEES,
  COL_TYPE,
  COL_REMARKS,
  COL_EVALUATION,
  COL_EMOTION,
  COL_SCREENSHOT,
  COLUMN_COUNT
};

QString text_cell(const qv::Value& v) { return qv::value_text(v); }

// Two decimals; "0.00" for none and zero.
QString amount_cell(const qv::Value& v) {
  // A text that is not a number is shown as stored, not hidden behind "0.00".
  if (const auto n = qv::number_of(v)) return qv::fixed_text(*n, 2);
  if (qv::is_null(v) || qv::text_of(v).isEmpty()) return QStringLiteral("0.00");
  return qv::value_text(v);
}

// Shortest form ("2.0"); "0" for none and zero.
QString quantity_cell(const qv::Value& v) {
  if (qv::is_null(v) || qv::equals_zero(v) || (qv::is_text(v) && qv::text_of(v).isEmpty())) return QStringLiteral("0");
  return qv::value_text(v);
}

// Shortest form ("3.0"); empty for none and zero.
QString evaluation_cell(const qv::Value& v) {
  if (qv::is_null(v) || qv::equals_zero(v)) return {};
  return qv::value_text(v);
}

QByteArray screenshot_bytes(const qv::Value& v) {
  // A screenshot may be held as raw bytes or as text; text is turned into its UTF-8 bytes, and a
  // value of any other kind counts as no screenshot.
  if (const auto* bytes = std::get_if<QByteArray>(&v)) return *bytes;
  if (const auto* text = std::get_if<QString>(&v)) return text->toUtf8();
  return {};
}

// "[Image]" (never translated) when the trade has a screenshot.
QString screenshot_cell(const qv::Value& v) { return screenshot_bytes(v).isEmpty() ? QString() : QStringLiteral("[Image]"); }

// Pairs a header's source text with the function that turns a trade's value into the cell's text.
struct TableColumn {
  const char* header;
  QString (*cell)(const qv::Value&);
};

// The macro only marks the headers for the translation tools under the context "AccountTab"; the
// lookup itself happens through tr() when the table is built. An entry's position is its column
// number.
constexpr std::array<TableColumn, COLUMN_COUNT> TABLE_COLUMNS = {{
    {QT_TRANSLATE_NOOP("AccountTab", "Date d'ouverture"), text_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Date de clôture"), text_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Symbole"), text_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Prix d'entrée"), amount_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Prix de sortie"), amount_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Profit/Perte"), amount_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Quantité"), quantity_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Frais"), amount_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Type de trade"), text_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Remarques"), text_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Évaluation"), evaluation_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "État émotionnel"), text_cell},
    {QT_TRANSLATE_NOOP("AccountTab", "Capture d'écran"), screenshot_cell},
}};

constexpr std::size_t FIRST_SHOWN_FIELD = qv::TRADE_OPEN_DATETIME;

// Ties each row to its trade through any sort: the trade's place in
// filtered_trades, kept in the row's first cell.
constexpr int TRADE_INDEX_ROLE = Qt::UserRole + 1;

// ---------------------------------------------------------------------------
// Texts

// A statistic as the grid shows it after its name: a real with two decimals,
// "N/A" when there is no value, anything else in its plain form.
QString statistic_text(const qv::Value* v) {
  if (v == nullptr || qv::is_null(*v)) return QStringLiteral("N/A");
  if (const auto* real = std::get_if<double>(v)) return qv::fixed_text(*real, 2);
  return qv::value_text(*v);
}

// Used both when the grid is built and when it is refreshed, so a label keeps the same form.
QString statistic_label_text(const QString& name, const qv::Value* v) {
  return name + QStringLiteral(" : ") + statistic_text(v);
}

struct TradeOutcomes {
  double win = 0.0;
  double loss = 0.0;
  double neutral = 0.0;
};

// Neutral trades are the rest of the total, passed as they come, even when
// the stored total is smaller than wins and losses.
TradeOutcomes trade_outcomes(const qv::AdvancedStatistics& stats) {
  TradeOutcomes o;
  o.win = stats.number(qv::STAT_WINNING_TRADES);
  o.loss = stats.number(qv::STAT_LOSING_TRADES);
  // With 10 trades, 6 won and 3 lost, 1 is neutral. With a stored total of 5 the result is -4, and
  // it goes to the donut unchanged.
  o.neutral = stats.number(qv::STAT_TOTAL_TRADES) - o.win - o.loss;
  return o;
}

// The base capital the summary gives, or none when it has none (absent,
// empty or 0) and the trader must be asked. A text that is no number ends the
// page's construction.
std::optional<double> given_base_capital(const AccountInfo& info) {
  const qv::Value* v = find_account_info(info, QStringLiteral("base_capital"));
  if (v == nullptr || qv::is_null(*v)) return std::nullopt;
  std::optional<double> amount = qv::number_of(*v);
  if (!amount) {
    const QString text = qv::value_text(*v);
    if (text.isEmpty()) return std::nullopt;
    amount = qv::parse_real_text(text);
    if (!amount) throw std::runtime_error("base capital is no number: '" + text.toStdString() + "'");
  }
  // Tested after both ways of reading the amount, so that a zero stored as text also leads to the
  // question.
  if (*amount == 0.0) return std::nullopt;
  return amount;
}

// Days since 1970-01-01, the scale update_evolution_plot() compares with qv::day_number():
// 1970-01-02 gives 1 and 2000-01-01 gives 10957.
std::int64_t day_of_date(const QDate& date) { return date.toJulianDay() - QDate(1970, 1, 1).toJulianDay(); }

QFrame* boxed_frame(QWidget* parent, const QString& name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Raised);
  return frame;
}

QLabel* box_title(const QString& text, QWidget* parent) {
  auto* title = new QLabel(text, parent);
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  // The title keeps to the top of its box when the box grows to the height
  // of its neighbour.
  title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return title;
}

QDateEdit* date_filter(const QDate& date, const QString& name, QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(name);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setCalendarPopup(true);
  edit->setDate(date);
  return edit;
}

PieChartCanvas* donut(QWidget* parent, const QString& name) {
  auto* canvas = new PieChartCanvas(parent, 2.5, 2.5, 100);
  canvas->setObjectName(name);
  return canvas;
}

}  // namespace

// Searches in order and returns the first match. The pointer leads into `info`, so it must not be
// kept beyond the life of that map.
const qv::Value* find_account_info(const AccountInfo& info, const QString& key) {
  for (const auto& [name, value] : info) {
    if (name == key) return &value;
  }
  return nullptr;
}

AccountTab::AccountTab(const QString& account_name, std::vector<qv::TradeRow> trades, const AccountInfo& account_info,
                       const QString& db_path)
    : QWidget(nullptr), account(account_name), db_file(db_path) {
  // Base capital: asked for when the summary has none.
  if (const auto given = given_base_capital(account_info)) {
    base_capital = *given;
  } else {
    auto* request = new QInputDialog(this);
    request->setInputMode(QInputDialog::DoubleInput);
    request->setWindowTitle(tr("Capital de Base"));
    request->setLabelText(tr("Capital de base pour {account} :").replace(QStringLiteral("{account}"), account));
    request->setDoubleDecimals(2);
    request->setDoubleRange(0.0, 1000000000.0);
    request->setDoubleValue(0.0);
    double entered = 0.0;
    // The value is caught from the signal, so the dialog need not be read after its run. Capturing
    // the local by reference works because run_modal() returns the dialog's result before
    // `entered` goes out of scope.
    connect(request, &QInputDialog::doubleValueSelected, request, [&entered](double value) { entered = value; });
    // Only an accepted amount is taken over and written to the database; after a cancel
    // base_capital keeps its initial value.
    if (qv::run_modal(request) == QDialog::Accepted) {
      base_capital = entered;
      qv::update_base_capital(db_file, account, base_capital);
    }
  }

  // Has to come before the statistics, which read acct_series_, and after the base capital, which
  // they also take.
  set_trades(std::move(trades));
  const qv::AdvancedStatistics stats = qv::compute_advanced_statistics(acct_series_, db_file, account, base_capital);
  // The balance is worked out from the trades, not taken from the summary's "current_balance": a
  // capital of 50000 and a total profit of 1250.5 show as 51250.50.
  const double balance = base_capital + stats.number(qv::STAT_TOTAL_PROFIT);

  auto* page_layout = new QVBoxLayout(this);
  page_layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, this);

  auto* top_widget = new QWidget(splitter);
  top_widget->setObjectName(QStringLiteral("top_widget"));
  auto* top_layout = new QVBoxLayout(top_widget);
  auto* row1_widget = new QWidget(top_widget);
  row1_widget->setObjectName(QStringLiteral("row1_widget"));
  auto* row1_layout = new QHBoxLayout(row1_widget);

  // The account box: fixed for the page's whole life.
  QFrame* info_container = boxed_frame(row1_widget, QStringLiteral("info_container"));
  auto* info_layout = new QVBoxLayout(info_container);
  info_layout->addWidget(box_title(tr("Informations du Compte"), info_container));
  auto* inner_layout = new QHBoxLayout();
  auto* left_widget = new QWidget(info_container);
  left_widget->setObjectName(QStringLiteral("left_widget"));
  auto* left_vlayout = new QVBoxLayout(left_widget);
  left_vlayout->setContentsMargins(0, 0, 0, 0);

  auto* account_label = new QLabel(left_widget);
  account_label->setObjectName(QStringLiteral("account_label"));
  account_label->setTextFormat(Qt::RichText);
  account_label->setWordWrap(true);
  // The name comes from the trading platform: shown as text, never as markup.
  account_label->setText(QStringLiteral("<span style='font-size:14px;'>") + tr("Compte") + QStringLiteral(" : ") +
                         account.toHtmlEscaped() + QStringLiteral("<br>") + tr("Balance") + QStringLiteral(" : ") +
                         qv::fixed_text(balance, 2) + QStringLiteral("<br>") + tr("Capital de Base") +
                         QStringLiteral(" : ") + qv::fixed_text(base_capital, 2) + QStringLiteral("</span>"));
  left_vlayout->addWidget(account_label);

  // Built from all the trades given at construction; neither the filters nor a reload changes it
  // afterwards.
  auto* consistency = new ConsistencyWidget(compute_daily_profits(acct_trades), this);
  consistency->setObjectName(QStringLiteral("consistency_widget"));
  left_vlayout->addWidget(consistency);

  const qv::Value* last_update = find_account_info(account_info, QStringLiteral("last_update"));
  auto* last_update_label = new QLabel(left_widget);
  last_update_label->setObjectName(QStringLiteral("last_update_label"));
  last_update_label->setTextFormat(Qt::RichText);
  last_update_label->setWordWrap(true);
  last_update_label->setText(QStringLiteral("<span style='color: yellow; font-size:10px;'>") +
                             tr("Dernière mise à jour") + QStringLiteral(" : ") +
                             (last_update ? qv::value_text(*last_update).toHtmlEscaped() : tr("N/A")) +
                             QStringLiteral("</span>"));
  left_vlayout->addWidget(last_update_label);
  inner_layout->addWidget(left_widget);

  // Held in a local variable only, as it is drawn once; pie_trades below is a member because every
  // refresh redraws it.
  PieChartCanvas* pie_capital = donut(this, QStringLiteral("pie_capital"));
  pie_capital->plot_account_info(base_capital, balance);
  inner_layout->addWidget(pie_capital);
  info_layout->addLayout(inner_layout);
  row1_layout->addWidget(info_container);

  // The statistics box: the grid in two columns, then the outcome donut.
  QFrame* stats_container = boxed_frame(row1_widget, QStringLiteral("stats_container"));
  auto* stats_layout = new QVBoxLayout(stats_container);
  stats_layout->addWidget(box_title(tr("Statistiques Avancées"), stats_container));
  auto* h_stats = new QHBoxLayout();
  auto* container = new QWidget(stats_container);
  container->setObjectName(QStringLiteral("container"));
  auto* grid = new QGridLayout(container);
  const std::size_t n = stats.size();
  // Rounded up so that the first column takes the odd entry: with 7 statistics half is 4, entry 3
  // lands in row 3 of column 0 and entry 4 in row 0 of column 1. With no statistics half is 0, but
  // then the loop that divides by it does not run.
  const std::size_t half = (n + 1) / 2;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [name, value] = stats.entries()[i];
    auto* label = new QLabel(statistic_label_text(name, &value), container);
    grid->addWidget(label, static_cast<int>(i % half), static_cast<int>(i / half));
    // The label is kept with its statistic's name, by which show_statistics() finds the new value.
    stats_labels.emplace_back(name, label);
  }
  h_stats->addWidget(container);
  pie_trades = donut(this, QStringLiteral("pie_trades"));
  const TradeOutcomes outcomes = trade_outcomes(stats);
  pie_trades->plot_trade_outcomes(outcomes.win, outcomes.loss, outcomes.neutral);
  h_stats->addWidget(pie_trades);
  stats_layout->addLayout(h_stats);
  row1_layout->addWidget(stats_container);
  top_layout->addWidget(row1_widget);

  // The filters, each connected once its value is set.
  auto* filter_layout = new QHBoxLayout();
  filter_layout->addWidget(new QLabel(tr("Périodicité d'analyse :"), top_widget));
  combo_period = new QComboBox(top_widget);
  combo_period->setObjectName(QStringLiteral("combo_period"));
  // update_evolution_plot() recognises the choice by comparing these translated texts, so a text
  // changed here must change there as well.
  combo_period->addItems({tr("Global"), tr("Journalier"), tr("Mensuelle"), tr("Hebdomadaire")});
  filter_layout->addWidget(combo_period);
  filter_layout->addWidget(new QLabel(tr("Symbole :"), top_widget));
  combo_symbol = new QComboBox(top_widget);
  combo_symbol->setObjectName(QStringLiteral("combo_symbol"));
  populate_symbol_filter(acct_trades);
  filter_layout->addWidget(combo_symbol);
  filter_layout->addWidget(new QLabel(tr("Date début :"), top_widget));
  date_start_edit = date_filter(QDate(2000, 1, 1), QStringLiteral("date_start_edit"), top_widget);
  filter_layout->addWidget(date_start_edit);
  filter_layout->addWidget(new QLabel(tr("Date fin :"), top_widget));
  date_end_edit = date_filter(QDate::currentDate(), QStringLiteral("date_end_edit"), top_widget);
  filter_layout->addWidget(date_end_edit);
  filter_layout->addStretch();
  top_layout->addLayout(filter_layout);

  // The signals' arguments are dropped, since a refresh reads all four filters again. The table
  // and the chart do not exist yet at this point: changing a filter between these connections and
  // their creation would run a refresh without them.
  const auto refresh = [this] { qv::run_guarded("update_evolution_plot", [this] { update_evolution_plot(); }); };
  connect(combo_period, &QComboBox::currentTextChanged, this, refresh);
  connect(combo_symbol, &QComboBox::currentTextChanged, this, refresh);
  connect(date_start_edit, &QDateEdit::dateChanged, this, refresh);
  connect(date_end_edit, &QDateEdit::dateChanged, this, refresh);

  // The table, the chart's toolbar and the chart.
  auto* bottom_widget = new QWidget(splitter);
  bottom_widget->setObjectName(QStringLiteral("bottom_widget"));
  auto* bottom_layout = new QVBoxLayout(bottom_widget);
  table = new QTableWidget(0, COLUMN_COUNT, bottom_widget);
  table->setObjectName(QStringLiteral("table"));
  QStringList headers;
  for (const TableColumn& column : TABLE_COLUMNS) headers << tr(column.header);
  table->setHorizontalHeaderLabels(headers);
  QHeaderView* header = table->horizontalHeader();
  // Only the indicator is switched on, not the table's automatic sorting. With that on, rows could
  // move while fill_table() is still setting their cells.
  header->setSortIndicatorShown(true);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);
  header->setDefaultSectionSize(120);
  table->setColumnWidth(COL_REMARKS, 300);
  // Sorting runs from the header click through sort_table(), which keeps track of the column and
  // the direction.
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int column) { qv::run_guarded("sort_table", [&] { sort_table(column); }); });
  connect(table, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { qv::run_guarded("edit_trade_evaluation", [&] { edit_trade_evaluation(row, column); }); });
  bottom_layout->addWidget(table);

  evolution_canvas = new PlotCanvas(this, 8, 4, 100);
  evolution_canvas->setObjectName(QStringLiteral("evolution_canvas"));
  evolution_canvas->setMinimumHeight(300);
  // The toolbar is constructed for the canvas, so the canvas has to be made first, although it
  // stands below the toolbar in the layout.
  evolution_toolbar = new ThemedNavigationToolbar(evolution_canvas, this);
  evolution_toolbar->setObjectName(QStringLiteral("evolution_toolbar"));
  auto* toolbar_widget = new QWidget(bottom_widget);
  toolbar_widget->setObjectName(QStringLiteral("toolbar_widget"));
  auto* toolbar_layout = new QHBoxLayout(toolbar_widget);
  toolbar_layout->setContentsMargins(0, 0, 0, 0);
  toolbar_layout->addWidget(evolution_toolbar);
  bottom_layout->addWidget(toolbar_widget);
  bottom_layout->addWidget(evolution_canvas);

  splitter->addWidget(top_widget);
  splitter->addWidget(bottom_widget);
  // The sizes follow the order of the two widgets: 300 for the top part and 500 for the table and
  // chart.
  splitter->setSizes({300, 500});
  page_layout->addWidget(splitter);

  refresh_after_load();
}

// Replaces the trades and everything derived from them in one step. acct_series_ must match
// acct_trades index by index, because the filter looks up close dates by a trade's position.
// filtered_trades holds the full list until the next refresh narrows it.
void AccountTab::set_trades(std::vector<qv::TradeRow> trades) {
  acct_trades = std::move(trades);
  acct_series_ = qv::make_trade_series(acct_trades);
  filtered_trades = acct_trades;
}

// Lists each symbol once, after the entry for all of them. Rebuilding the list drops the user's
// choice and goes back to that first entry.
void AccountTab::populate_symbol_filter(const std::vector<qv::TradeRow>& trades) {
  combo_symbol->clear();
  combo_symbol->addItem(tr("Tous"));
  std::vector<QString> symbols;
  for (const qv::TradeRow& trade : trades) {
    const auto* symbol = std::get_if<QString>(&trade[qv::TRADE_SYMBOL]);
    // Trades whose symbol is empty or not a text get no entry of their own; they can still be seen
    // under "Tous".
    if (symbol != nullptr && !symbol->isEmpty()) symbols.push_back(*symbol);
  }
  std::sort(symbols.begin(), symbols.end(), [](const QString& a, const QString& b) { return qv::code_point_less(a, b); });
  // std::unique removes only equal neighbours, which is why the sort comes first: NQ, ES, NQ
  // becomes ES, NQ, NQ and then ES, NQ.
  symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
  combo_symbol->addItems(QStringList(symbols.begin(), symbols.end()));
}

// Renews the trades and what a refresh draws from them. The account box, with its balance, base
// capital, consistency and last update, stays as the constructor made it.
void AccountTab::reload_data(std::vector<qv::TradeRow> trades, const AccountInfo& /*account_info*/) {
  set_trades(std::move(trades));
  refresh_after_load();
}

void AccountTab::refresh_after_load() {
  // Rebuilding the symbol filter refreshes the page twice through the combo's
  // own notifications (cleared, then "Tous"); the last refresh follows and
  // fills the table.
  populate_symbol_filter(acct_trades);
  update_evolution_plot();
}

// Reads the filters, selects the matching trades and redraws chart, table and statistics from that
// one selection, so the three agree.
void AccountTab::update_evolution_plot() {
  const QString period_text = combo_period->currentText();
  // Stays empty for "Global", which matches none of the comparisons below; an empty period selects
  // the view with one point per trade.
  QStringView period;
  if (period_text == tr("Mensuelle")) {
    period = u"month";
  } else if (period_text == tr("Hebdomadaire")) {
    period = u"week";
  } else if (period_text == tr("Journalier")) {
    period = u"day";
  }

  const QString symbol = combo_symbol->currentText();
  const bool every_symbol = symbol == tr("Tous");
  const std::int64_t first_day = day_of_date(date_start_edit->date());
  const std::int64_t last_day = day_of_date(date_end_edit->date());

  // The close time counts by its date, read in full or as a date alone.
  std::vector<std::size_t> kept;
  kept.reserve(acct_trades.size());
  for (std::size_t i = 0; i < acct_trades.size(); ++i) {
    if (!every_symbol) {
      const auto* s = std::get_if<QString>(&acct_trades[i][qv::TRADE_SYMBOL]);
      if (s == nullptr || *s != symbol) continue;
    }
    const std::int64_t close = acct_series_.close_dates[i];
    // A trade without a readable close date has no day to compare, so it is left out of the table
    // and the statistics whatever the date filters say.
    if (close == qv::TradeSeries::NO_TIME) continue;
    const std::int64_t day = qv::day_number(qv::NaiveDateTime{close});
    // Both ends are included, and the time of day plays no part: a trade closed late on the end
    // date is still shown. A start date after the end date leaves nothing.
    if (day < first_day || day > last_day) continue;
    kept.push_back(i);
  }
  filtered_trades.clear();
  filtered_trades.reserve(kept.size());
  for (const std::size_t i : kept) filtered_trades.push_back(acct_trades[i]);
  // Built from the same indices as filtered_trades, so position k means the same trade in both.
  const qv::TradeSeries series = qv::select_trades(acct_series_, kept);

  // The chart pairs its k-th drawn point with the k-th trade: the trades go in
  // the order of the points, those without a full close time (no point) left
  // out. The periodic views have no trade per point.
  if (period.isEmpty()) {
    evolution_canvas->plot_evolution(qv::compute_account_evolution(series, base_capital),
                                     qv::trades_in_evolution_order(filtered_trades, series));
  } else {
    evolution_canvas->plot_evolution(qv::compute_periodic_evolution(series, base_capital, period), std::nullopt);
  }

  // Has to follow the rebuilding of filtered_trades, since each row stores its position in that
  // list.
  fill_table();
  show_statistics(series);
}

// Works the statistics out again for the selected trades only, with the unchanged base capital.
// The labels are reused and only their texts replaced; a name that find() does not return shows
// "N/A".
void AccountTab::show_statistics(const qv::TradeSeries& series) {
  const qv::AdvancedStatistics stats = qv::compute_advanced_statistics(series, db_file, account, base_capital);
  for (const auto& [name, label] : stats_labels) label->setText(statistic_label_text(name, stats.find(name)));
  const TradeOutcomes outcomes = trade_outcomes(stats);
  pie_trades->plot_trade_outcomes(outcomes.win, outcomes.loss, outcomes.neutral);
}

void AccountTab::fill_table() {
  const int rows = static_cast<int>(filtered_trades.size());
  // Resizing first gives setItem() a row to write into; with no trades the table is left without
  // rows.
  table->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    const qv::TradeRow& trade = filtered_trades[static_cast<std::size_t>(r)];
    for (int c = 0; c < COLUMN_COUNT; ++c) {
      const qv::Value& value = trade[FIRST_SHOWN_FIELD + static_cast<std::size_t>(c)];
      auto* cell = new CustomTableWidgetItem(TABLE_COLUMNS[static_cast<std::size_t>(c)].cell(value));
      // Rows are filled in the order of filtered_trades, so the row number is the index here. It
      // is stored because a later sort moves the cells away from that position.
      if (c == COL_OPEN) cell->setData(TRADE_INDEX_ROLE, r);
      if (c == COL_SCREENSHOT) {
        const QByteArray bytes = screenshot_bytes(value);
        // The image travels with its cell, so a double click can show it without looking up the
        // trade.
        if (!bytes.isEmpty()) cell->setData(Qt::UserRole, bytes);
      }
      // The table takes ownership of the new cell and deletes the one it replaces.
      table->setItem(r, c, cell);
    }
  }
}

// A click on a new column sorts ascending, another on the same column turns the order round.
// Clicking columns 5, 5, 2, 5 gives ascending, descending, ascending, ascending.
void AccountTab::sort_table(int columnIndex) {
  if (columnIndex == last_sorted_column) {
    last_sort_order = last_sort_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    last_sorted_column = columnIndex;
    last_sort_order = Qt::AscendingOrder;
  }
  // Called before sortItems(), on the column whose cells are about to be compared.
  CustomTableWidgetItem::prepare_column_sort(*table, columnIndex);
  table->sortItems(columnIndex, last_sort_order);
}

// Finds the trade through the index stored in the row's first cell, since after a sort the row
// number no longer gives it. Returns null when the cell, the number or a matching trade is
// missing. The pointer lasts only until filtered_trades is next rebuilt.
const qv::TradeRow* AccountTab::trade_at_row(int row) const {
  const QTableWidgetItem* first = table->item(row, COL_OPEN);
  if (first == nullptr) return nullptr;
  bool ok = false;
  const qsizetype index = first->data(TRADE_INDEX_ROLE).toLongLong(&ok);
  if (!ok || index < 0 || static_cast<std::size_t>(index) >= filtered_trades.size()) return nullptr;
  return &filtered_trades[static_cast<std::size_t>(index)];
}

void AccountTab::edit_trade_evaluation(int row, int col) {
  // The screenshot column opens the picture, or does nothing when there is none; a double click
  // there does not lead to the evaluation.
  if (col == COL_SCREENSHOT) {
    const QTableWidgetItem* cell = table->item(row, COL_SCREENSHOT);
    if (cell == nullptr) return;
    const QByteArray bytes = cell->data(Qt::UserRole).toByteArray();
    if (!bytes.isEmpty()) show_screenshot_dialog(bytes);
    return;
  }
  const qv::TradeRow* shown = trade_at_row(row);
  if (shown == nullptr) return;
  // A copy: the row's trade must outlive anything the dialog's run does.
  const qv::TradeRow trade = *shown;
  // Turns null if the page is deleted while the dialog runs. It is tested after evaluate_trade()
  // has returned and before any member is used again.
  const QPointer<AccountTab> self(this);
  if (!evaluate_trade(this, db_file, trade) || !self) return;
  // The empty summary has no effect, as reload_data() does not read it. The reload sets the symbol
  // filter back to "Tous" but keeps the period and the dates.
  reload_data(qv::fetch_all_trades_for_account(db_file, account), {});
}

void AccountTab::show_screenshot_dialog(const QByteArray& screenshot_data) {
  auto* preview = new QDialog(this);
  preview->setWindowTitle(tr("Aperçu de la capture d'écran"));
  auto* layout = new QVBoxLayout(preview);
  auto* picture = new QLabel(preview);
  QPixmap pixmap;
  // Bytes that are no readable image leave the pixmap empty, and the dialog opens without a
  // picture.
  pixmap.loadFromData(screenshot_data);
  picture->setPixmap(pixmap);
  // The picture is stretched to the label's size, so its proportions follow the dialog's and not
  // the image's.
  picture->setScaledContents(true);
  layout->addWidget(picture);
  preview->resize(600, 400);
  qv::run_modal(preview);
}

// Adds up the profits of each closing day and returns the sums without their dates. The map keeps
// the days in order, so the sums run from the oldest to the newest; days without a closed trade
// are absent. Trades of +100 and -40 on one day and +25 on the next give 60 and 25.
std::vector<double> AccountTab::compute_daily_profits(const std::vector<qv::TradeRow>& trades) {
  std::map<std::int64_t, double> days;
  for (const qv::TradeRow& trade : trades) {
    const std::optional<qv::NaiveDateTime> close = qv::parse_close_date(trade[qv::TRADE_CLOSE_DATETIME]);
    if (!close) continue;
    // An unreadable profit counts as 0, yet its day still gets an entry.
    days[qv::day_number(*close)] += qv::read_real(trade[qv::TRADE_PROFIT_LOSS]).value_or(0.0);
  }
  std::vector<double> sums;
  sums.reserve(days.size());
  for (const auto& [day, sum] : days) sums.push_back(sum);
  return sums;
}
