// The account reports: the one-page PDF summary, the complete HTML report opened in the browser, the data both gather from the trade store, and the shipped files they use.
#pragma once

#include "capital_evolution.h"
#include "trade_row.h"
#include "trade_stats.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------
// Shipped files

// The working directory (read at each call) joined with a relative name
// written with "/" separators. The file need not exist.
QString resource_path(const QString& relative_path);

// Puts the shipped banner into `rapport_dir` unless a file or folder of its
// name is there already, and returns the banner's file name ("banner.png"),
// also after a failed copy, which is written as one line to standard output.
QString copy_banner_to_report(const QString& rapport_dir);

// ---------------------------------------------------------------------------
// What both reports show

// Narrows the trades a report covers. A symbol equal to the translation of
// "Tous" keeps every symbol; the dates filter only when both are given.
struct ReportFilter {
  // Trades to report instead of all the account's trades.
  std::optional<std::vector<TradeRow>> filtered_trades;
  std::optional<QString> symbol;
  std::optional<QDate> date_start;
  std::optional<QDate> date_end;
};

struct ReportData {
  QString account;
  // The account's base capital; 0 when it has none.
  double base_capital = 0.0;
  std::vector<TradeRow> trades;
  AdvancedStatistics adv_stats;
  // Base capital plus the statistics' total profit (the stored balance is
  // not used).
  double balance = 0.0;
  // The statistics shown, in their order: all but the winning and losing
  // counts (and a total filled quantity).
  std::vector<AdvancedStatistics::Entry> stat_items;
  double winners = 0.0;
  double losers = 0.0;
  // Trades neither won nor lost: the total less winners and losers.
  double neutral = 0.0;
  // The capital after each trade, in close-time order; only trades whose
  // close time reads as a date and time.
  std::vector<EvolutionPoint> evo_pts;
};

// Reads the account and its trades from the store and computes what the
// reports show. Throws with the translated "Impossible de récupérer les
// informations du compte." when no account has exactly that name; the store's
// errors reach the caller. Asks for a base capital of 0 like every account
// listing does.
ReportData gather_report_data(const QString& db_file, const QString& account, const ReportFilter& filter = {});

// The statistics' value texts: the PDF writes a whole number as it is and a
// real with two decimals, the HTML page both with two decimals; a text as it
// is and an absent value as "None" in both.
QString pdf_value_text(const Value& value);
QString html_value_text(const Value& value);

// ---------------------------------------------------------------------------
// The PDF summary

// Draws the one-page summary of `data` and writes it to `file_path` in one
// piece. The chart images pass through temporary files that are removed
// whatever happens. Throws on any failure; nothing is shown.
void write_pdf_report(const QString& file_path, const ReportData& data);

// Gathers, writes the PDF, then tells the trader where in an information box.
// Errors reach the caller; no error box is shown here.
void generate_pdf_report(const QString& file_path, const QString& db_file, const QString& account,
                         const std::optional<std::vector<TradeRow>>& filtered_trades = std::nullopt,
                         const std::optional<QString>& combo_instrument_value = std::nullopt,
                         const std::optional<QDate>& date_start = std::nullopt,
                         const std::optional<QDate>& date_end = std::nullopt);

// ---------------------------------------------------------------------------
// The HTML report

// The folder an HTML report's images go to: the directory part of the path
// as it stands, the empty text (the working directory) for a bare file name.
QString report_folder(const QString& file_path);

// The address of an image beside the page, as the page's src attribute holds
// it: the percent-encoded file name, "?t=" and the time stamp, HTML-escaped.
QString image_address(const QString& file_name, qint64 ts);

// & < > " and ' as character references.
QString html_escape(const QString& text);

// Everything up to the document: gathers, copies the banner, writes the chart
// images into the report's folder and returns the document's bytes (UTF-8,
// lines joined by the platform's line break). Errors reach the caller.
QByteArray build_html_report(const QString& file_path, const QString& db_file, const QString& account,
                             const std::optional<QDate>& date_start = std::nullopt,
                             const std::optional<QDate>& date_end = std::nullopt);

// Builds the report and writes it, then shows where in an information box.
// A failure to write the document is shown in a critical box and gives false;
// true once the document is written. Other errors reach the caller.
bool generate_html_report(const QString& file_path, const QString& db_file, const QString& account,
                          const std::optional<QDate>& date_start = std::nullopt,
                          const std::optional<QDate>& date_end = std::nullopt);

// Asks the desktop to show the file in the default web browser, at its local
// file address (absolute, symbolic links resolved when the file exists).
// Reports nothing.
void open_report_in_browser(const QString& filename);

// How open_report_in_browser reaches the desktop: QDesktopServices unless a
// test put a recorder in its place. Returns the previous opener; an empty
// one restores the desktop's.
using UrlOpener = std::function<void(const QUrl&)>;
UrlOpener set_url_opener(UrlOpener opener);

}  // namespace qv
