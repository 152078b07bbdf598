/*
 * Produces an account's trading report either as a one-page PDF or as an HTML page with its images
 * beside it. Both start from gather_report_data, which loads and filters the trades and then
 * derives statistics, balance and chart points from what is left. The PDF writer places each
 * section by coordinates and takes its charts in through temporary PNG files. The HTML path first
 * puts the banner and the charts into the report's folder, then builds a document that refers to
 * them by bare name, and writes that document last.
 */
#include "report_generator.h"

#include "db_utils.h"
#include "number_text.h"
#include "pdf_page.h"
#include "proposed_file_name.h"
#include "report_charts.h"
#include "trade_time.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace qv {

namespace {

// ---------------------------------------------------------------------------
// Texts (context "report_generator"); placeholders in braces are filled after
// translation, so a translation may move them.

constexpr char CONTEXT[] = "report_generator";

// Not only a label: gather_report_data compares the chosen symbol with this text's translation,
// and a match switches the symbol filter off.
constexpr char ALL_SYMBOLS[] = QT_TRANSLATE_NOOP("report_generator", "Tous");
constexpr char NO_ACCOUNT[] = QT_TRANSLATE_NOOP("report_generator", "Impossible de récupérer les informations du compte.");
constexpr char PDF_TITLE[] = QT_TRANSLATE_NOOP("report_generator", "Rapport de Trading - Compte {account}");
constexpr char GENERATED_ON[] = QT_TRANSLATE_NOOP("report_generator", "Date de génération : {date}");
// The suffix ":.2f" is part of the placeholder's name and formats nothing; fixed_text does the
// rounding. fill() looks for the exact text "{capital:.2f}", so a translation has to keep it
// character for character.
constexpr char BASE_CAPITAL[] = QT_TRANSLATE_NOOP("report_generator", "Capital de base : {capital:.2f}");
constexpr char BALANCE[] = QT_TRANSLATE_NOOP("report_generator", "Balance actuelle : {balance:.2f}");
constexpr char PDF_STATS_HEADING[] = QT_TRANSLATE_NOOP("report_generator", "Statistiques Avancées :");
constexpr char EVOLUTION_TITLE[] = QT_TRANSLATE_NOOP("report_generator", "Évolution du compte");
constexpr char EVOLUTION_AXIS[] = QT_TRANSLATE_NOOP("report_generator", "Capital");
constexpr char PDF_BOX_TITLE[] = QT_TRANSLATE_NOOP("report_generator", "Génération PDF");
constexpr char PDF_BOX_TEXT[] =
    QT_TRANSLATE_NOOP("report_generator", "Le rapport PDF a été généré et enregistré ici :\n{path}");
constexpr char BANNER_COPY_ERROR[] = QT_TRANSLATE_NOOP("report_generator", "Erreur lors de la copie de la bannière :");

constexpr char HTML_TITLE[] = QT_TRANSLATE_NOOP("report_generator", "Rapport Complet - Compte {account}");
constexpr char BANNER_ALT[] = QT_TRANSLATE_NOOP("report_generator", "Banner");
constexpr char GENERAL_INFO[] = QT_TRANSLATE_NOOP("report_generator", "Informations Générales");
constexpr char HTML_STATS_HEADING[] = QT_TRANSLATE_NOOP("report_generator", "Statistiques Avancées");
constexpr char INDICATOR[] = QT_TRANSLATE_NOOP("report_generator", "Indicateur");
constexpr char VALUE[] = QT_TRANSLATE_NOOP("report_generator", "Valeur");
constexpr char CHARTS[] = QT_TRANSLATE_NOOP("report_generator", "Graphiques");
constexpr char CAPITAL_CHART[] = QT_TRANSLATE_NOOP("report_generator", "Répartition du Capital");
constexpr char TRADES_CHART[] = QT_TRANSLATE_NOOP("report_generator", "Répartition des Trades");
constexpr char NO_EVOLUTION[] = QT_TRANSLATE_NOOP("report_generator", "Aucune donnée d'évolution.");
constexpr char TRADE_LIST[] = QT_TRANSLATE_NOOP("report_generator", "Liste des Trades");
constexpr char HTML_BOX_TITLE[] = QT_TRANSLATE_NOOP("report_generator", "Génération HTML");
constexpr char HTML_BOX_TEXT[] =
    QT_TRANSLATE_NOOP("report_generator", "Le rapport HTML complet a été généré dans le dossier :\n{dir}");
constexpr char ERROR_TITLE[] = QT_TRANSLATE_NOOP("report_generator", "Erreur");
constexpr char HTML_WRITE_ERROR[] =
    QT_TRANSLATE_NOOP("report_generator", "Erreur lors de l'enregistrement du rapport HTML : {err}");

// The PDF grid translates each statistic's label, as the store gave it,
// followed by " :". Without a translation the labels are the store's own; the
// English translation of the store gives these, which the English file writes
// without the blank before the colon.
[[maybe_unused]] constexpr const char* STATISTIC_CELL_LABELS[] = {
    QT_TRANSLATE_NOOP("report_generator", "Total Profit :"),
    QT_TRANSLATE_NOOP("report_generator", "Total Trades :"),
    QT_TRANSLATE_NOOP("report_generator", "Winning Trades :"),
    QT_TRANSLATE_NOOP("report_generator", "Losing Trades :"),
    QT_TRANSLATE_NOOP("report_generator", "Win Rate (%) :"),
    QT_TRANSLATE_NOOP("report_generator", "Average Profit :"),
    QT_TRANSLATE_NOOP("report_generator", "Average Winning Profit :"),
    QT_TRANSLATE_NOOP("report_generator", "Average Losing Profit :"),
    QT_TRANSLATE_NOOP("report_generator", "Gain/Loss Ratio :"),
    QT_TRANSLATE_NOOP("report_generator", "Profit Factor :"),
    QT_TRANSLATE_NOOP("report_generator", "Recovery Factor :"),
    QT_TRANSLATE_NOOP("report_generator", "Expectancy :"),
    QT_TRANSLATE_NOOP("report_generator", "Volatility (Std Dev) :"),
    QT_TRANSLATE_NOOP("report_generator", "Maximum Drawdown :"),
    QT_TRANSLATE_NOOP("report_generator", "Max Winning Streak :"),
    QT_TRANSLATE_NOOP("report_generator", "Max Losing Streak :"),
    QT_TRANSLATE_NOOP("report_generator", "Sharpe Ratio :"),
    QT_TRANSLATE_NOOP("report_generator", "Sortino Ratio :"),
    QT_TRANSLATE_NOOP("report_generator", "CAGR :"),
};

// The trade list's columns: header and the TradeRow field.
struct TradeColumn {
  // The untranslated source text; html_document translates and escapes it when it writes the
  // heading row.
  const char* header;
  TradeField field;
};
// Sets the column order for the heading row and the cells alike, so the two cannot drift apart.
// The stated size has to match the number of entries: unfilled places would hold a null header.
constexpr std::array<TradeColumn, 11> TRADE_COLUMNS_SHOWN = {{
    {QT_TRANSLATE_NOOP("report_generator", "Open Date"), TRADE_OPEN_DATETIME},
    {QT_TRANSLATE_NOOP("report_generator", "Close Date"), TRADE_CLOSE_DATETIME},
    {QT_TRANSLATE_NOOP("report_generator", "Symbol"), TRADE_SYMBOL},
    {QT_TRANSLATE_NOOP("report_generator", "Entry Price"), TRADE_ENTRY_PRICE},
    {QT_TRANSLATE_NOOP("report_generator", "Exit Price"), TRADE_EXIT_PRICE},
    {QT_TRANSLATE_NOOP("report_generator", "Profit/Loss"), TRADE_PROFIT_LOSS},
    {QT_TRANSLATE_NOOP("report_generator", "Quantity"), TRADE_QUANTITY},
    {QT_TRANSLATE_NOOP("report_generator", "Fees"), TRADE_FEES},
    {QT_TRANSLATE_NOOP("report_generator", "TradeType"), TRADE_TYPE},
    {QT_TRANSLATE_NOOP("report_generator", "Remarks"), TRADE_REMARKS},
    {QT_TRANSLATE_NOOP("report_generator", "Evaluation"), TRADE_EVALUATION},
}};

// Written into the style element unescaped and through QLatin1String, so the rules must stay plain
// ASCII.
constexpr std::array<const char*, 10> HTML_STYLE_RULES = {
    "body{font-family:Arial;background:#212121;color:#fff;margin:20px}",
    "h1,h2,h3{text-align:center}",
    ".container{max-width:1000px;margin:0 auto}",
    ".box{border:1px solid #ccc;padding:10px;margin-bottom:20px;background:rgba(255,255,255,0.1)}",
    ".banner-box{text-align:center;margin-bottom:10px}",
    ".banner-box img{width:100%;height:auto}",
    "table{border-collapse:collapse;width:100%;margin-top:20px}",
    "th,td{border:1px solid #ccc;padding:8px;text-align:center}",
    "th{background:#eee;color:#000}",
    "hr{border:none;border-top:1px solid #ccc;margin:20px 0}",
};

// Relative to the working directory; the copy in the report's folder keeps only the last part,
// "banner.png".
constexpr char BANNER_FILE[] = "images/banner.png";
constexpr char TIME_FORMAT[] = "yyyy-MM-dd HH:mm:ss";

#ifdef Q_OS_WIN
// html_document puts this into the text itself, so the bytes from build_html_report already carry
// the platform's line ends.
constexpr char16_t LINE_BREAK[] = u"\r\n";
#else
constexpr char16_t LINE_BREAK[] = u"\n";
#endif

// Looks the text up at each call, so a change of language takes effect with the next report;
// without a translation the source text comes back.
QString t(const char* source) { return QCoreApplication::translate(CONTEXT, source); }

// Works on its own copy because QString::replace edits in place. Each occurrence is replaced, and
// a text lacking the placeholder comes back unchanged.
QString fill(QString text, const char* placeholder, const QString& value) {
  return text.replace(QLatin1String(placeholder), value);
}

// "dir/name", or the bare name for the working directory.
QString join_folder(const QString& dir, const QString& name) {
  // An empty folder must not gain a slash, which would move the file to the root: "" with "a.png"
  // gives "a.png", "/" with "a.png" gives "/a.png".
  if (dir.isEmpty()) return name;
  return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

QString now_text() { return QDateTime::currentDateTime().toString(QLatin1String(TIME_FORMAT)); }

// The capital lines both reports show under their title.
QString base_capital_line(const ReportData& data) {
  return fill(t(BASE_CAPITAL), "{capital:.2f}", fixed_text(data.base_capital, 2));
}
QString balance_line(const ReportData& data) { return fill(t(BALANCE), "{balance:.2f}", fixed_text(data.balance, 2)); }

// The evolution chart with its texts, at a report's width and resolution.
EvolutionChart evolution_chart(double width_in, double dpi) {
  // Label rotation and size keep their defaults here; build_html_report sets them afterwards for
  // its own image.
  EvolutionChart chart;
  chart.width_in = width_in;
  chart.height_in = 4.0;
  chart.dpi = dpi;
  chart.title = t(EVOLUTION_TITLE);
  chart.y_label = t(EVOLUTION_AXIS);
  return chart;
}

// A temporary PNG file in the system's temporary folder, removed when the
// object goes, whatever happened in between.
class TemporaryPng {
 public:
  // Opening makes QTemporaryFile create the file and settle its unique name. It is closed again at
  // once because the chart functions write to it by path; closing keeps the file, and the
  // destructor removes it.
  TemporaryPng() : file_(QDir::tempPath() + QStringLiteral("/XXXXXX.png")) {
    if (!file_.open()) {
      throw std::runtime_error(("temporary image: " + file_.fileTemplate() + ": " + file_.errorString()).toStdString());
    }
    file_.close();
  }
  // Names an existing file only while this object lives, so the image has to be used within the
  // same scope.
  QString path() const { return file_.fileName(); }

 private:
  QTemporaryFile file_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Shipped files

QString resource_path(const QString& relative_path) {
  // Resolved against the working directory at the moment of the call; cleanPath then removes "."
  // and ".." parts. A path that is already absolute is only cleaned.
  return QDir::cleanPath(QDir::current().absoluteFilePath(relative_path));
}

// Returns the bare file name even when the copy failed: the failure is printed to standard output
// and the report goes on. html_document therefore looks for the file itself before it refers to
// it.
QString copy_banner_to_report(const QString& rapport_dir) {
  const QString source = resource_path(QLatin1String(BANNER_FILE));
  const QString name = QFileInfo(source).fileName();
  const QString target = join_folder(rapport_dir, name);
  // A banner already in the folder is kept, so a changed source image does not reach folders that
  // hold an older copy.
  if (!QFileInfo::exists(target)) {
    // Copied as a whole file, so a full disk leaves no cut banner behind.
    QString error;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
      error = source + QStringLiteral(": ") + file.errorString();
    } else {
      const QByteArray bytes = file.readAll();
      // After a read error readAll still returns the bytes it got so far, so the error state is
      // checked before they are written.
      if (file.error() != QFileDevice::NoError) {
        error = source + QStringLiteral(": ") + file.errorString();
      } else {
        try {
          write_whole_file(target, bytes);
        } catch (const FileSaveError& e) {
          error = QString::fromUtf8(e.what());
        }
      }
    }
    if (!error.isEmpty()) {
      const QByteArray line = (t(BANNER_COPY_ERROR) + u' ' + error + u'\n').toUtf8();
      std::fputs(line.constData(), stdout);
      std::fflush(stdout);
    }
  }
  return name;
}

// ---------------------------------------------------------------------------
// What both reports show

ReportData gather_report_data(const QString& db_file, const QString& account, const ReportFilter& filter) {
  // The order of the steps matters: filtering comes first, and the series, the statistics, the
  // balance and the evolution are then computed from the remaining trades. Filtering later would
  // leave figures that disagree with the trade list.
  const QString all_symbols = t(ALL_SYMBOLS);
  const QString symbol = filter.symbol.value_or(all_symbols);

  const std::vector<AccountRow> accounts = fetch_all_accounts(db_file);
  // Points into `accounts`, so that vector must stay alive and unchanged while `row` is in use.
  const AccountRow* row = nullptr;
  for (const AccountRow& candidate : accounts) {
    const Value& name = candidate[ACCOUNT_TRADE_ACCOUNT];
    // The type is tested before text_of is called, so a name that is not text is passed over. The
    // first matching row wins.
    if (is_text(name) && text_of(name) == account) {
      row = &candidate;
      break;
    }
  }
  // The message is already translated, ready for a caller to show.
  if (row == nullptr) throw std::runtime_error(t(NO_ACCOUNT).toStdString());

  ReportData data;
  data.account = account;
  // When number_of yields nothing, the base capital counts as 0.
  data.base_capital = number_of((*row)[ACCOUNT_BASE_CAPITAL]).value_or(0.0);
  // Trades handed in are copied, so the erasing below leaves the caller's list alone, and the
  // database is not asked for trades. The symbol and date filters still apply to them.
  data.trades = filter.filtered_trades ? *filter.filtered_trades : fetch_all_trades_for_account(db_file, account);

  if (symbol != all_symbols) {
    std::erase_if(data.trades, [&](const TradeRow& trade) {
      // With a symbol chosen, a trade whose symbol is not text is dropped as well.
      return !is_text(trade[TRADE_SYMBOL]) || text_of(trade[TRADE_SYMBOL]) != symbol;
    });
  }
  // Dates are filtered only when both bounds are given; a single bound has no effect.
  if (filter.date_start && filter.date_end) {
    // Close times are naive: compare them with the bounds' midnights on the
    // same clock; the end day is included whole.
    const qint64 first = QDateTime(*filter.date_start, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // The upper bound is exclusive: for 1 to 3 January it is midnight on the 4th, so a close at
    // 23:59:59 on the 3rd stays and one at 00:00:00 on the 4th goes.
    const qint64 after_last = QDateTime(filter.date_end->addDays(1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    std::erase_if(data.trades, [&](const TradeRow& trade) {
      const std::optional<NaiveDateTime> closed = parse_close_date(trade[TRADE_CLOSE_DATETIME]);
      // A trade without a readable close time cannot be placed in the range and is dropped;
      // without a date filter it stays in the list.
      return !closed || closed->seconds < first || closed->seconds >= after_last;
    });
  }

  const TradeSeries series = make_trade_series(data.trades);
  data.adv_stats = compute_advanced_statistics(series, db_file, account, data.base_capital);
  // Follows the filtered trades, not a stored balance: a base of 1000 and a total profit of 30
  // give 1030.
  data.balance = data.base_capital + data.adv_stats.number(STAT_TOTAL_PROFIT);

  // Entries are recognised by their translated label, so these texts have to be translated in the
  // same context, "db_utils", and the same language as the labels in adv_stats. A label that
  // differs would stay in the table.
  const QString left_out[] = {
      QCoreApplication::translate("db_utils", "Total Filled Quantity"),
      QCoreApplication::translate("db_utils", STATISTIC_LABELS[STAT_WINNING_TRADES]),
      QCoreApplication::translate("db_utils", STATISTIC_LABELS[STAT_LOSING_TRADES]),
  };
  for (const AdvancedStatistics::Entry& entry : data.adv_stats) {
    if (std::find(std::begin(left_out), std::end(left_out), entry.first) == std::end(left_out)) {
      data.stat_items.push_back(entry);
    }
  }

  data.winners = data.adv_stats.number(STAT_WINNING_TRADES);
  data.losers = data.adv_stats.number(STAT_LOSING_TRADES);
  // What is neither won nor lost: 10 trades with 6 winners and 3 losers leave 1.
  data.neutral = data.adv_stats.number(STAT_TOTAL_TRADES) - data.winners - data.losers;

  // Points without a date are dropped here, so an empty evo_pts tells both reports that there is
  // no evolution chart to draw.
  for (EvolutionPoint& point : compute_account_evolution(series, data.base_capital)) {
    if (point.date) data.evo_pts.push_back(point);
  }
  return data;
}

// Only a real is forced to two decimals here; a whole number goes through value_text instead.
QString pdf_value_text(const Value& value) {
  if (is_null(value)) return QStringLiteral("None");
  if (is_real(value)) return fixed_text(std::get<double>(value), 2);
  return value_text(value);
}

QString html_value_text(const Value& value) {
  if (is_null(value)) return QStringLiteral("None");
  // Asks number_of rather than is_real, so whatever reads as a number gets two decimals: 12 is
  // written "12.00".
  if (const auto n = number_of(value)) return fixed_text(*n, 2);
  return value_text(value);
}

// ---------------------------------------------------------------------------
// The PDF summary

void write_pdf_report(const QString& file_path, const ReportData& data) {
  // Positions are in page units with y growing upwards, so the code works down the page by
  // lowering y. The banner takes the strip from 1200 to 1400, and each later section is placed
  // from where the one before it ended.
  constexpr double w = 800, h = 1400;
  constexpr double left_margin = 30, right_margin = 30;
  constexpr double content_width = w - left_margin - right_margin;
  constexpr double pie_h = 240, pie_size = 220, pie_gap = 20;
  constexpr double evo_h = 260, evo_width = content_width - 20;

  PdfPage page(w, h);

  const QString banner = resource_path(QLatin1String(BANNER_FILE));
  if (QFileInfo::exists(banner)) {
    page.draw_png(banner, 10, 1200, 780, 190);
  } else {
    // Without a banner a coloured bar fills the strip, so the sections below keep their places.
    page.set_fill_colour(0.2, 0.4, 0.6);
    page.fill_rectangle(0, 1200, 800, 200);
  }
  // Text is painted in the current fill colour, so the bar's colour has to be replaced before any
  // text is written.
  page.set_fill_colour(0, 0, 0);

  page.set_font(PdfFont::HelveticaBold, 20);
  page.centred_text(w / 2, 1180, fill(t(PDF_TITLE), "{account}", data.account));

  page.set_font(PdfFont::Helvetica, 12);
  const QString info_lines[] = {
      fill(t(GENERATED_ON), "{date}", now_text()),
      base_capital_line(data),
      balance_line(data),
  };
  double y = 1160;
  for (const QString& line : info_lines) {
    page.text(40, y, line);
    y -= 20;
  }

  page.set_line_width(1);
  // After the three lines y is 1100, so the frame reaches from 1112 up to 1172, which is 12 units
  // above the first line's baseline.
  page.stroke_rectangle(30, y + 12, content_width, 1172 - (y + 12));

  page.set_font(PdfFont::HelveticaBold, 14);
  page.text(40, y - 5, t(PDF_STATS_HEADING));

  page.set_font(PdfFont::Helvetica, 12);
  const std::size_t n = data.stat_items.size();
  // Rounded up, so the left column takes the odd item: 5 items make 3 rows, with items 0 to 2 on
  // the left, 3 and 4 on the right, and the last right cell empty.
  const std::size_t half = (n + 1) / 2;
  const auto cell = [&](std::size_t i) {
    const auto& [label, value] = data.stat_items[i];
    const QByteArray source = (label + QStringLiteral(" :")).toUtf8();
    return QCoreApplication::translate(CONTEXT, source.constData()) + u' ' + pdf_value_text(value);
  };
  double y2 = y - 25;
  for (std::size_t i = 0; i < half; ++i) {
    page.text(40, y2, cell(i));
    if (i + half < n) page.text(40 + 350, y2, cell(i + half));
    y2 -= 20;
  }
  // With y at 1100 and 3 rows, y2 ends at 1015 and the frame runs from 1027 to 1107, leaving a gap
  // of 5 units below the frame above.
  page.stroke_rectangle(30, y2 + 12, content_width, (y - 5 + 12) - (y2 + 12));

  const double pie_top = y2 - 10;
  page.stroke_rectangle(30, pie_top - pie_h, content_width, pie_h);
  const DonutImage donut{1.5, 200.0, 0.1};
  // Centres the donuts in height: 220 units in a box of 240 leave 10 above and 10 below.
  const double pie_y = pie_top - pie_h + 10;
  {
    // The file is gone at the end of this block, so the page has to take the image in while
    // draw_png runs.
    TemporaryPng png;
    save_capital_donut(png.path(), data.base_capital, data.balance, donut);
    // Centred in the left half: the content is 740 wide, a half is 370, so x is 30 + (370 - 220) /
    // 2 = 105. The second donut adds 370 and starts at 475.
    page.draw_png(png.path(), left_margin + (content_width / 2 - pie_size) / 2, pie_y, pie_size, pie_size);
  }
  {
    TemporaryPng png;
    save_outcome_donut(png.path(), data.winners, data.losers, data.neutral, donut);
    page.draw_png(png.path(), left_margin + content_width / 2 + (content_width / 2 - pie_size) / 2, pie_y, pie_size,
                  pie_size);
  }

  // The page does not grow and no second one is started. The lower edge of the evolution box comes
  // to 545 - 20 * half, so the layout fits up to 27 statistic rows.
  const double evo_top = pie_top - pie_h - pie_gap;
  const double evo_bot = evo_top - evo_h;
  page.stroke_rectangle(30, evo_bot, content_width, evo_h);
  // Without points the frame stays on the page, empty.
  if (!data.evo_pts.empty()) {
    TemporaryPng png;
    save_evolution_chart(png.path(), data.evo_pts, evolution_chart(8.0, 150.0));
    page.draw_png(png.path(), (w - evo_width) / 2, evo_bot + 10, evo_width, 240);
  }

  // Written only when the whole page is built, so an exception while drawing leaves a file already
  // at this path as it was.
  write_whole_file(file_path, page.bytes());
}

void generate_pdf_report(const QString& file_path, const QString& db_file, const QString& account,
                         const std::optional<std::vector<TradeRow>>& filtered_trades,
                         const std::optional<QString>& combo_instrument_value, const std::optional<QDate>& date_start,
                         const std::optional<QDate>& date_end) {
  // The filter is filled by position, so this order has to follow ReportFilter's members: trades,
  // symbol, start, end.
  const ReportData data =
      gather_report_data(db_file, account, {filtered_trades, combo_instrument_value, date_start, date_end});
  // A failed write throws to the caller, so the box below appears only for a finished file; unlike
  // the HTML variant, this function shows no error box.
  write_pdf_report(file_path, data);
  QMessageBox::information(nullptr, t(PDF_BOX_TITLE), fill(t(PDF_BOX_TEXT), "{path}", file_path));
}

// ---------------------------------------------------------------------------
// The HTML report

QString report_folder(const QString& file_path) {
  // Only "/" counts as a separator. "a/b/r.html" gives "a/b", "/r.html" gives "/", and "r.html"
  // gives the empty text, which join_folder takes as the working directory.
  const qsizetype cut = file_path.lastIndexOf(u'/');
  if (cut < 0) return {};
  QString head = file_path.left(cut + 1);
  // Trailing separators go, unless the folder is the root itself.
  const bool root = std::all_of(head.cbegin(), head.cend(), [](QChar c) { return c == u'/'; });
  // Chopping a head made of nothing but slashes would empty it and turn the root into the working
  // directory.
  if (!root) {
    while (head.endsWith(u'/')) head.chop(1);
  }
  return head;
}

// The first loop looks for a character that needs escaping; a text without one is returned as it
// is, with no new string built. Otherwise the start is copied in one piece and the rest character
// by character, in a single pass, so the "&" of an inserted entity is not escaped again. Both
// kinds of quote are covered because html_document puts its attributes in single quotes.
QString html_escape(const QString& text) {
  qsizetype first = 0;
  while (first < text.size()) {
    const QChar c = text[first];
    if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'') break;
    ++first;
  }
  if (first == text.size()) return text;
  QString out;
  out.reserve(text.size() + 16);
  out.append(QStringView(text).left(first));
  for (qsizetype i = first; i < text.size(); ++i) {
    switch (text[i].unicode()) {
      case u'&': out.append(u"&amp;"); break;
      case u'<': out.append(u"&lt;"); break;
      case u'>': out.append(u"&gt;"); break;
      case u'"': out.append(u"&quot;"); break;
      case u'\'': out.append(u"&#x27;"); break;
      default: out.append(text[i]);
    }
  }
  return out;
}

// Percent-encoding keeps characters such as "#" or "%" in a name from being read as address
// syntax. The query differs from run to run, so a browser does not show a cached image of the same
// name: "a b.png" at 5 gives "a%20b.png?t=5".
QString image_address(const QString& file_name, qint64 ts) {
  return html_escape(QString::fromLatin1(QUrl::toPercentEncoding(file_name)) + QStringLiteral("?t=") +
                     QString::number(ts));
}

namespace {

// The text of a trade's field in the trade list.
QString trade_cell(const TradeRow& trade, TradeField field) {
  const Value& v = trade[field];
  // Missing remarks leave the cell blank, while a null in most other columns reads "None".
  if (field == TRADE_REMARKS && (is_null(v) || (is_text(v) && text_of(v).isEmpty()))) return {};
  // An evaluation of zero counts as not given and leaves the cell blank too.
  if (field == TRADE_EVALUATION && (is_null(v) || equals_zero(v) || (is_text(v) && text_of(v).isEmpty()))) return {};
  if (is_null(v)) return QStringLiteral("None");
  return value_text(v);
}

// Bare names, relative to the report's folder, so the report can be moved together with its
// images.
struct HtmlChartFiles {
  QString capital;
  QString trades;
  QString evolution;
  // While false, the document says that there is no evolution data and does not refer to an
  // evolution image left from an earlier run.
  bool evo_available = false;
};

// The document: a list of lines joined by the platform's line break.
QString html_document(const ReportData& data, const QString& rapport_dir, const QString& banner_name,
                      const HtmlChartFiles& charts, const QString& generated, qint64 ts) {
  QString doc;
  // A rough size, 4096 plus 200 characters per trade, to save regrowth; a longer document still
  // fits.
  doc.reserve(4096 + static_cast<qsizetype>(data.trades.size()) * 200);
  bool first_line = true;
  const auto line = [&](const QString& text) {
    // The break goes before each line but the first, so the document ends without one.
    if (!first_line) doc.append(QStringView(LINE_BREAK));
    first_line = false;
    doc.append(text);
  };
  const auto esc_t = [](const char* source) { return html_escape(t(source)); };
  // Filled first and escaped afterwards, so special characters in the account name are covered as
  // well.
  const QString title = html_escape(fill(t(HTML_TITLE), "{account}", data.account));

  line(QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'>"));
  line(QStringLiteral("<title>") + title + QStringLiteral("</title>"));
  line(QStringLiteral("<style>"));
  for (const char* rule : HTML_STYLE_RULES) line(QLatin1String(rule));
  line(QStringLiteral("</style></head><body><div class='container'>"));
  // Looks in the folder itself, since copy_banner_to_report returns a name after a failed copy
  // too.
  if (QFileInfo::exists(join_folder(rapport_dir, banner_name))) {
    line(QStringLiteral("<div class='box banner-box'><img src='") + image_address(banner_name, ts) +
         QStringLiteral("' alt='") + esc_t(BANNER_ALT) + QStringLiteral("'/></div>"));
  }
  line(QStringLiteral("<h1>") + title + QStringLiteral("</h1>"));
  line(QStringLiteral("<p style='text-align:center;'><strong>") +
       html_escape(fill(t(GENERATED_ON), "{date}", generated)) + QStringLiteral("</strong></p>"));
  line(QStringLiteral("<div class='box'><h2>") + esc_t(GENERAL_INFO) + QStringLiteral("</h2><ul>"));
  line(QStringLiteral("<li><strong>") + html_escape(base_capital_line(data)) + QStringLiteral("</strong></li>"));
  line(QStringLiteral("<li><strong>") + html_escape(balance_line(data)) + QStringLiteral("</strong></li>"));
  line(QStringLiteral("</ul></div>"));

  line(QStringLiteral("<div class='box'><h2>") + esc_t(HTML_STATS_HEADING) + QStringLiteral("</h2><table>"));
  line(QStringLiteral("<tr><th>") + esc_t(INDICATOR) + QStringLiteral("</th><th>") + esc_t(VALUE) +
       QStringLiteral("</th></tr>"));
  const std::size_t n = data.stat_items.size();
  const std::size_t half = (n + 1) / 2;
  const auto cell = [&](std::size_t i) {
    // With an odd number of statistics the last row has no right-hand item; the blank cell keeps
    // it at two cells.
    if (i >= n) return QStringLiteral("<td></td>");
    const auto& [label, value] = data.stat_items[i];
    // The lookup key is the bare label, without the " :" the PDF grid adds, so the entries of
    // STATISTIC_CELL_LABELS do not match it. A label without a translation of its own is shown as
    // stored.
    const QByteArray source = label.toUtf8();
    return QStringLiteral("<td><strong>") + html_escape(QCoreApplication::translate(CONTEXT, source.constData())) +
           QStringLiteral("</strong> ") + html_escape(html_value_text(value)) + QStringLiteral("</td>");
  };
  for (std::size_t i = 0; i < half; ++i) {
    line(QStringLiteral("<tr>"));
    line(cell(i));
    line(cell(i + half));
    line(QStringLiteral("</tr>"));
  }
  line(QStringLiteral("</table></div>"));

  line(QStringLiteral("<div class='box'><h2>") + esc_t(CHARTS) +
       QStringLiteral("</h2><div style='display:flex;justify-content:space-around'>"));
  line(QStringLiteral("<div><h3>") + esc_t(CAPITAL_CHART) + QStringLiteral("</h3><img src='") +
       image_address(charts.capital, ts) + QStringLiteral("' style='max-width:400px'></div>"));
  line(QStringLiteral("<div><h3>") + esc_t(TRADES_CHART) + QStringLiteral("</h3><img src='") +
       image_address(charts.trades, ts) + QStringLiteral("' style='max-width:400px'></div>"));
  line(QStringLiteral("</div></div>"));

  line(QStringLiteral("<div class='box'><h2>") + esc_t(EVOLUTION_TITLE) + QStringLiteral("</h2>"));
  if (charts.evo_available) {
    line(QStringLiteral("<div style='text-align:center'><img src='") + image_address(charts.evolution, ts) +
         QStringLiteral("' style='width:880px'></div>"));
  } else {
    line(QStringLiteral("<p>") + esc_t(NO_EVOLUTION) + QStringLiteral("</p>"));
  }
  line(QStringLiteral("</div>"));

  line(QStringLiteral("<div class='box'><h2>") + esc_t(TRADE_LIST) + QStringLiteral("</h2><table><tr>"));
  for (const TradeColumn& column : TRADE_COLUMNS_SHOWN) {
    line(QStringLiteral("<th>") + esc_t(column.header) + QStringLiteral("</th>"));
  }
  line(QStringLiteral("</tr>"));
  for (const TradeRow& trade : data.trades) {
    // Rows are appended piece by piece instead of through line(), which saves building a string
    // per trade; the break therefore has to be added by hand.
    doc.append(QStringView(LINE_BREAK));
    doc.append(u"<tr><td>");
    for (std::size_t c = 0; c < TRADE_COLUMNS_SHOWN.size(); ++c) {
      if (c > 0) doc.append(u"</td><td>");
      doc.append(html_escape(trade_cell(trade, TRADE_COLUMNS_SHOWN[c].field)));
    }
    doc.append(u"</td></tr>");
  }
  line(QStringLiteral("</table></div>"));
  line(QStringLiteral("</div></body></html>"));
  return doc;
}

// Handed out by reference so that set_url_opener can swap the one shared instance; while it is
// empty, the desktop's own handler is used.
UrlOpener& url_opener() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

QByteArray build_html_report(const QString& file_path, const QString& db_file, const QString& account,
                             const std::optional<QDate>& date_start, const std::optional<QDate>& date_end) {
  const QString rapport_dir = report_folder(file_path);
  // Trades and symbol stay unset, so the trades come from the database and no symbol is filtered
  // out.
  ReportFilter filter;
  filter.date_start = date_start;
  filter.date_end = date_end;
  const ReportData data = gather_report_data(db_file, account, filter);
  const QString generated = now_text();
  // Taken once, so the image addresses in one document share the same number.
  const qint64 ts = QDateTime::currentSecsSinceEpoch();

  // Has to come before html_document, which includes the banner only if it finds it in the folder.
  const QString banner_name = copy_banner_to_report(rapport_dir);

  // Characters a file name may not hold become "_", so the images always
  // land in the report's folder.
  HtmlChartFiles charts;
  // An account "A/B" gives "repartition_capital_A_B.png". The name holds no date, so another
  // report for the account in the same folder replaces the image.
  charts.capital = QStringLiteral("repartition_capital_") + proposed_file_name(account, QStringLiteral(".png"));
  charts.trades = QStringLiteral("repartition_trades_") + proposed_file_name(account, QStringLiteral(".png"));
  charts.evolution = QStringLiteral("evolution_") + proposed_file_name(account, QStringLiteral(".png"));

  // 4 inches at 100 dpi make 400 pixels before cropping, in line with the 400px limit in the
  // document.
  const DonutImage donut{4.0, 100.0, 0.1};
  save_capital_donut(join_folder(rapport_dir, charts.capital), data.base_capital, data.balance, donut);
  save_outcome_donut(join_folder(rapport_dir, charts.trades), data.winners, data.losers, data.neutral, donut);
  if (!data.evo_pts.empty()) {
    // 8.8 inches at 100 dpi make 880 pixels before cropping, the width html_document gives this
    // image.
    EvolutionChart chart = evolution_chart(8.8, 100.0);
    chart.label_rotation = 45.0;
    chart.label_size_pt = 8.0;
    save_evolution_chart(join_folder(rapport_dir, charts.evolution), data.evo_pts, chart);
    charts.evo_available = true;
  }
  return html_document(data, rapport_dir, banner_name, charts, generated, ts).toUtf8();
}

bool generate_html_report(const QString& file_path, const QString& db_file, const QString& account,
                          const std::optional<QDate>& date_start, const std::optional<QDate>& date_end) {
  // Stands outside the try block, so an unknown account or a chart that cannot be written throws
  // to the caller. The images are on disk by the time the document itself is saved.
  const QByteArray document = build_html_report(file_path, db_file, account, date_start, date_end);
  try {
    write_whole_file(file_path, document);
    QMessageBox::information(nullptr, t(HTML_BOX_TITLE), fill(t(HTML_BOX_TEXT), "{dir}", report_folder(file_path)));
    return true;
  } catch (const std::exception& e) {
    // Reached when writing the document fails; the result is then false, and images already
    // written stay in the folder.
    QMessageBox::critical(nullptr, t(ERROR_TITLE), fill(t(HTML_WRITE_ERROR), "{err}", QString::fromUtf8(e.what())));
  }
  return false;
}

void open_report_in_browser(const QString& filename) {
  const QFileInfo file(filename);
  // canonicalFilePath resolves links but is empty for a file that does not exist, so the plain
  // absolute path serves in that case.
  const QUrl url = QUrl::fromLocalFile(file.exists() ? file.canonicalFilePath() : file.absoluteFilePath());
  if (const UrlOpener& opener = url_opener()) {
    opener(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

// Returns the former opener so that a caller can put it back later; passing an empty one restores
// the desktop's handler.
UrlOpener set_url_opener(UrlOpener opener) { return std::exchange(url_opener(), std::move(opener)); }

}  // namespace qv
