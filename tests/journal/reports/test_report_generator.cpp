// The account reports: the data they gather, the PDF page read back with poppler-utils, the HTML document and its images, the shipped banner and the browser address.
#include "db_utils.h"
#include "pdf_page.h"
#include "reports_fixture.h"
#include "store_fixture.h"
#include "trade_stats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <map>

using reports_test::ACCOUNT;
using reports_test::u8;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// A translator that renames some statistics, as a translation may.
class RenamingTranslator : public QTranslator {
 public:
  // A null string tells Qt that this translator has nothing for the text, and the source text is
  // used if no other translator knows it. Only the db_utils context is touched, so the reports'
  // own texts keep their wording while the statistics change names.
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
    static const std::map<QString, QString> names = {
        {u8("Total Profit"), u8("Net Profit")},
        {u8("Total Trades"), u8("Trades")},
        {u8("Winning Trades"), u8("Winners")},
        {u8("Losing Trades"), u8("Losers")},
    };
    // The wrapper compares the characters; comparing the two const char* directly would compare
    // addresses.
    if (QLatin1String(context) != QLatin1String("db_utils")) return {};
    const auto it = names.find(QString::fromUtf8(source));
    return it == names.end() ? QString() : it->second;
  }
  // The base class counts a translator without a loaded file as empty. This one keeps its texts in
  // code and has to say otherwise.
  bool isEmpty() const override { return false; }
};

// Holds the translator by reference and does not own it, so the translator must be declared first
// and outlive this object. The destructor also runs when a failed check leaves the test early,
// which keeps the renamed labels out of the tests that follow.
struct ScopedTranslator {
  explicit ScopedTranslator(QTranslator& t) : translator(t) { QCoreApplication::installTranslator(&translator); }
  ~ScopedTranslator() { QCoreApplication::removeTranslator(&translator); }
  QTranslator& translator;
};

// One line of the PDF page as pdftotext reads it: its words joined by blanks,
// the left edge of its first word and its baseline (points from the bottom).
struct PdfLine {
  QString text;
  double x = 0;
  double baseline = 0;
};

// pdftotext gives word boxes from the top; with the Helvetica fonts a box
// ends 0.207 font sizes below the baseline.
std::vector<PdfLine> pdf_lines(const QString& pdf) {
  // With -bbox, pdftotext writes XHTML with one word element per word, and the final "-" sends it
  // to standard output.
  const QString xhtml = QString::fromUtf8(reports_test::run_tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  struct Word {
    double x0, y0, x1, y1;
    QString text;
  };
  std::vector<Word> words;
  for (auto it = word.globalMatch(xhtml); it.hasNext();) {
    const auto m = it.next();
    words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), m.captured(5)});
  }
  // Words on one baseline that follow each other within a few blanks make a
  // line; the right column of the grid starts a line of its own.
  std::vector<PdfLine> lines;
  std::vector<double> ends;
  for (const Word& w : words) {
    // Works the font size back from the box height, then goes up from the lower edge to the
    // baseline. A 12-point word has a box 11.1 high: 11.1 / 0.925 = 12, and its baseline lies 12 *
    // 0.207 = 2.484 above the lower edge.
    const double size = (w.y1 - w.y0) / 0.925;  // box height: ascent 0.718 + descent 0.207
    // Turns a distance from the top into a height from the bottom of a page 1400 points high. A
    // baseline 260 points down the page comes out as 1140.
    const double baseline = 1400.0 - (w.y1 - 0.207 * size);
    bool joined = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A word joins the first line that has its baseline and ends less than 12 points to its
      // left. The grid's columns share their baselines but start at x 40 and x 390, so a left cell
      // ending at 200 leaves a gap of 190, and the right cell starts a new line.
      if (std::fabs(lines[i].baseline - baseline) < 0.05 && w.x0 >= ends[i] && w.x0 - ends[i] < 12) {
        lines[i].text += u' ' + w.text;
        // The line now ends at this word's right edge, from which the gap to the next word is
        // measured.
        ends[i] = w.x1;
        joined = true;
        break;
      }
    }
    if (!joined) {
      // lines and ends grow together, so that one index serves both.
      lines.push_back({w.text, w.x0, baseline});
      ends.push_back(w.x1);
    }
  }
  for (PdfLine& l : lines) {
    l.text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"));
    l.text.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
  }
  return lines;
}

// Returns the first match in the order pdftotext gave the words, or null. The pointer leads into
// the vector, so it may be followed only while that vector is alive. A matching start does not
// prove the rest of the line; callers that care compare the whole text too.
const PdfLine* line_starting(const std::vector<PdfLine>& lines, const QString& start) {
  for (const PdfLine& l : lines) {
    if (l.text.startsWith(start)) return &l;
  }
  return nullptr;
}

// The page rendered at 72 dots per inch, so one pixel is one point.
QImage render_page(const QString& pdf, const QString& prefix) {
  // With -singlefile, pdftoppm adds only ".png" to the prefix and no page number, so the name
  // loaded below is known in advance.
  reports_test::run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                                      QStringLiteral("-singlefile"), pdf, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

// A horizontal line of the page at height y (points from the bottom) crosses
// column x: a dark pixel in the row or next to it.
bool dark_line_at(const QImage& page, int x, double y) {
  // At 72 dots per inch the conversion is a plain flip: a line at height 1112 falls on row 288,
  // and rows 287 to 289 are searched. The height has to stay a couple of points inside the page,
  // or the neighbouring rows would lie outside the image.
  const int row = static_cast<int>(std::lround(1400.0 - y));
  for (int r = row - 1; r <= row + 1; ++r) {
    // The threshold accepts a thin line that smoothing has spread in grey over two rows.
    if (qGray(page.pixel(x, r)) < 140) return true;
  }
  return false;
}

// Counts the rows of the pdfimages table that belong to page 1 and have the type "image".
// Transparency masks are listed under the type "smask", so a picture with an alpha channel still
// counts once.
int pdf_image_count(const QString& pdf) {
  const QString list = QString::fromUtf8(reports_test::run_tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
  return static_cast<int>(list.count(QRegularExpression(QStringLiteral("\\n\\s+1\\s+\\d+\\s+image\\s"))));
}

QStringList labels_of(const std::vector<qv::AdvancedStatistics::Entry>& entries) {
  QStringList out;
  for (const auto& e : entries) out << e.first;
  return out;
}

// The order matters: the first nine labels fill the left column of the grid and the remaining
// eight the right one. The numbers of winning and losing trades are not among them; the reports
// carry these in separate fields.
const QStringList SHOWN_LABELS = {
    u8("Total Profit"),    u8("Total Trades"),         u8("Win Rate (%)"),        u8("Average Profit"),
    u8("Average Winning Profit"), u8("Average Losing Profit"), u8("Gain/Loss Ratio"), u8("Profit Factor"),
    u8("Recovery Factor"), u8("Expectancy"),           u8("Volatilité (Std Dev)"), u8("Maximum Drawdown"),
    u8("Max Winning Streak"), u8("Max Losing Streak"), u8("Sharpe Ratio"),        u8("Sortino Ratio"),
    u8("CAGR"),
};

// The grid of the sample account, left column then right column.
const QStringList SAMPLE_LEFT_CELLS = {
    u8("Total Profit : 50.00"),           u8("Total Trades : 5"),       u8("Win Rate (%) : 40.00"),
    u8("Average Profit : 10.00"),         u8("Average Winning Profit : 40.00"),
    u8("Average Losing Profit : -15.00"), u8("Gain/Loss Ratio : 2.67"), u8("Profit Factor : 2.67"),
    u8("Recovery Factor : 2.50"),
};
// The sample profits are 50, -20, 30, 0 and -10, with a mean of 10. Their squared deviations add
// up to 3400; over 4 and under the root this gives 29.15, and 10 / 29.15 gives the 0.34. The CAGR
// agrees with a growth of 10050 / 10000 over three days, raised to the power 365 / 3.
const QStringList SAMPLE_RIGHT_CELLS = {
    u8("Expectancy : 10.00"),     u8("Volatilité (Std Dev) : 29.15"), u8("Maximum Drawdown : 20.00"),
    u8("Max Winning Streak : 1"), u8("Max Losing Streak : 1"),        u8("Sharpe Ratio : 0.34"),
    u8("Sortino Ratio : 1.41"),   u8("CAGR : 83.46"),
};

std::vector<qv::TradeRow> fetched(const QString& db) { return qv::fetch_all_trades_for_account(db, ACCOUNT); }

// Keeps the order of the trades, so comparing identifiers checks the sorting along with the
// filtering. std::get throws if an identifier is not stored as a whole number.
QList<long long> ids_of(const std::vector<qv::TradeRow>& trades) {
  QList<long long> ids;
  for (const qv::TradeRow& t : trades) ids << std::get<long long>(t[qv::TRADE_ID]);
  return ids;
}

}  // namespace

// QTest stores column values as QVariant, which needs these types declared. The declarations stand
// outside any namespace and before the class that uses the columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QDate>)

class ReportGeneratorTest : public QObject {
  Q_OBJECT

 private slots:
  // ---------------------------------------------------------------------
  // Shipped files

  void resource_path_follows_the_working_directory() {
    Workspace ws;
    QCOMPARE(qv::resource_path(u8("images/banner.png")), ws.path(u8("images/banner.png")));
    const QString other = ws.make_folder(u8("elsewhere"));
    // The same relative name must now lead elsewhere, so the working directory has to be looked up
    // on each call and not remembered from the first one.
    QDir::setCurrent(other);
    QCOMPARE(qv::resource_path(u8("images/banner.png")), other + u8("/images/banner.png"));
  }

  void copy_banner_to_report_data() {
    QTest::addColumn<bool>("shipped");           // images/banner.png in the working directory
    QTest::addColumn<QString>("folder");         // the report's folder, relative; empty: the working directory
    QTest::addColumn<QByteArray>("already");     // a banner.png already there; empty: none
    QTest::addColumn<bool>("copied");            // the target holds the shipped banner afterwards
    QTest::addColumn<bool>("error_line");
    QTest::newRow("copied into an empty folder") << true << u8("out") << QByteArray() << true << false;
    // "copied" is false here although a banner is present afterwards: the test then compares the
    // file with the bytes put there beforehand.
    QTest::newRow("an existing banner is kept") << true << u8("out") << QByteArray("mine") << false << false;
    QTest::newRow("the working directory itself") << true << QString() << QByteArray() << true << false;
    QTest::newRow("no shipped banner: a line, no file") << false << u8("out") << QByteArray() << false << true;
  }
  void copy_banner_to_report() {
    QFETCH(bool, shipped);
    QFETCH(QString, folder);
    QFETCH(QByteArray, already);
    QFETCH(bool, copied);
    QFETCH(bool, error_line);
    Workspace ws;
    if (shipped) reports_test::install_banner(ws);
    // An empty folder is passed on as an empty string, the same value report_folder() gives for a
    // bare file name.
    const QString dir = folder.isEmpty() ? QString() : ws.make_folder(folder);
    const QString target = folder.isEmpty() ? ws.path(u8("banner.png")) : dir + u8("/banner.png");
    if (!already.isEmpty()) ws.write_file((folder.isEmpty() ? QString() : folder + u'/') + u8("banner.png"), already);

    QString name;
    QString output;
    {
      // The block limits the capture to the copy itself, and the text is read before the capture
      // ends.
      reports_test::StdoutCapture capture(ws.path(u8("stdout.txt")));
      name = qv::copy_banner_to_report(dir);
      output = capture.text();
    }
    // The name comes back in every row, even when nothing was copied.
    QCOMPARE(name, u8("banner.png"));
    QFile shipped_file(ws.path(u8("images/banner.png")));
    // There are three outcomes: the target equals the shipped banner, it still holds its earlier
    // bytes, or it does not exist.
    if (copied) {
      QVERIFY(shipped_file.open(QIODevice::ReadOnly));
      QFile got(target);
      QVERIFY(got.open(QIODevice::ReadOnly));
      QCOMPARE(got.readAll(), shipped_file.readAll());
    } else if (!already.isEmpty()) {
      QFile got(target);
      QVERIFY(got.open(QIODevice::ReadOnly));
      QCOMPARE(got.readAll(), already);
    } else {
      QVERIFY(!QFileInfo::exists(target));
    }
    if (error_line) {
      // One line break, standing at the very end, means exactly one line was printed.
      QVERIFY2(output.startsWith(u8("Erreur lors de la copie de la bannière : ")) && output.endsWith(u'\n') &&
                   output.count(u'\n') == 1,
               qPrintable(output));
    } else {
      QCOMPARE(output, QString());
    }
  }

  // ---------------------------------------------------------------------
  // What both reports show

  void gather_filters_the_trades_data() {
    QTest::addColumn<std::optional<QString>>("symbol");
    QTest::addColumn<std::optional<QDate>>("start");
    QTest::addColumn<std::optional<QDate>>("end");
    QTest::addColumn<QList<long long>>("ids");
    // The rows need values of the exact column type; a bare std::nullopt has a type of its own and
    // would not match the column.
    const std::optional<QString> none;
    const std::optional<QDate> no_date;
    QTest::newRow("everything") << none << no_date << no_date << QList<long long>{1, 2, 3, 4, 5};
    QTest::newRow("the all-symbols word") << std::optional(u8("Tous")) << no_date << no_date
                                          << QList<long long>{1, 2, 3, 4, 5};
    // Trade 2 is the only one of the sample in NQM5.
    QTest::newRow("one symbol") << std::optional(u8("NQM5")) << no_date << no_date << QList<long long>{2};
    QTest::newRow("symbols match exactly") << std::optional(u8("esm5")) << no_date << no_date << QList<long long>{};
    // Both bounds included; a close date without time counts; "bientôt" never.
    QTest::newRow("two dates") << none << std::optional(QDate(2025, 3, 4)) << std::optional(QDate(2025, 3, 5))
                               << QList<long long>{2, 3};
    // Were the start date applied alone, trades closed before 6 March would drop out. All five are
    // expected, so the period counts only when both ends are given.
    QTest::newRow("one bound alone filters nothing") << none << std::optional(QDate(2025, 3, 6)) << no_date
                                                     << QList<long long>{1, 2, 3, 4, 5};
    // Trade 4 is also in ESM5 but closes on 6 March, and trade 5 has no readable close date, which
    // leaves 1 and 3.
    QTest::newRow("symbol and dates") << std::optional(u8("ESM5")) << std::optional(QDate(2025, 3, 1))
                                      << std::optional(QDate(2025, 3, 5)) << QList<long long>{1, 3};
  }
  void gather_filters_the_trades() {
    QFETCH(std::optional<QString>, symbol);
    QFETCH(std::optional<QDate>, start);
    QFETCH(std::optional<QDate>, end);
    QFETCH(QList<long long>, ids);
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    // The first member of the filter is empty, so the trades are read from the database; the other
    // three narrow them down.
    const qv::ReportData data = qv::gather_report_data(db, ACCOUNT, {std::nullopt, symbol, start, end});
    QCOMPARE(ids_of(data.trades), ids);
  }

  void gather_computes_what_the_reports_show() {
    Workspace ws;
    // The wanted account is stored second, behind one with a capital of 1. Taking the first row
    // found would give a wrong base capital.
    const QString db = reports_test::make_report_db(ws, {{u8("OTHER"), 1.0}, {ACCOUNT, 10000.0}}, {});
    for (const auto& t : reports_test::sample_trades()) reports_test::add_trade(db, ACCOUNT, t);
    const qv::ReportData data = qv::gather_report_data(db, ACCOUNT);
    QCOMPARE(data.base_capital, 10000.0);
    QCOMPARE(data.balance, 10050.0);
    QCOMPARE(labels_of(data.stat_items), SHOWN_LABELS);
    QCOMPARE(data.winners, 2.0);
    QCOMPARE(data.losers, 2.0);
    // Trade 4 closed with a profit of exactly 0 and counts as neither won nor lost: 5 - 2 - 2 = 1.
    QCOMPARE(data.neutral, 1.0);
    // Trades without a date and time sort first and draw no point.
    QCOMPARE(data.evo_pts.size(), std::size_t{3});
    // The trades without a full close time still change the capital before the first point. Trade
    // 3 (+30) and trade 5 (-10) come first, then trade 1 (+50) draws the point: 10000 + 30 - 10 +
    // 50 = 10070. Trade 2 then takes off 20, and trade 4 leaves 10050.
    QCOMPARE(data.evo_pts[0].capital, 10070.0);
    QCOMPARE(data.evo_pts[0].date->to_text(), u8("2025-03-03 09:30:00"));
    QCOMPARE(data.evo_pts[2].capital, 10050.0);

    // Trades handed in stand for the account's.
    std::vector<qv::TradeRow> two = fetched(db);
    two.resize(2);
    const qv::ReportData given = qv::gather_report_data(db, ACCOUNT, {two, std::nullopt, std::nullopt, std::nullopt});
    QCOMPARE(ids_of(given.trades), (QList<long long>{1, 2}));
    // Only the two trades handed in are counted: 10000 + 50 - 20 = 10030.
    QCOMPARE(given.balance, 10030.0);
  }

  void gather_without_base_capital_counts_zero() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    // A missing capital counts as 0, so the balance is the profit alone.
    shell_test::exec_sql(db, "UPDATE accounts SET base_capital = NULL");
    const qv::ReportData data = qv::gather_report_data(db, ACCOUNT);
    QCOMPARE(data.base_capital, 0.0);
    QCOMPARE(data.balance, 50.0);
  }

  void gather_refuses_an_unknown_account() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, {});
    // Account names must match exactly: neither another case nor a trailing blank finds ACC-1.
    for (const QString& name : {u8("acc-1"), u8("ACC-1 "), u8("NOPE")}) {
      try {
        qv::gather_report_data(db, name);
        QFAIL("no error");
      } catch (const std::exception& e) {
        QCOMPARE(u8(e.what()), u8("Impossible de récupérer les informations du compte."));
      }
    }
  }

  // The statistics are found under the labels the store gave them, so a
  // translation that renames them changes nothing but the labels.
  void gather_finds_renamed_statistics() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    // The translator is declared before the scope that installs it, so it is removed from the
    // application before it is destroyed.
    RenamingTranslator renaming;
    ScopedTranslator installed(renaming);
    const qv::ReportData data = qv::gather_report_data(db, ACCOUNT);
    // Balance, winners and losers are drawn from statistics whose labels have just been renamed. A
    // lookup under the fixed English names would find none of them.
    QCOMPARE(data.balance, 10050.0);
    QCOMPARE(data.winners, 2.0);
    QCOMPARE(data.losers, 2.0);
    QCOMPARE(data.neutral, 1.0);
    QCOMPARE(data.stat_items.size(), std::size_t{17});
    QCOMPARE(data.stat_items[0].first, u8("Net Profit"));
    QCOMPARE(data.stat_items[1].first, u8("Trades"));
    // The winners' count stays out of the shown list under its new label as well.
    QVERIFY(!labels_of(data.stat_items).contains(u8("Winners")));
  }

  void value_texts_data() {
    QTest::addColumn<QVariant>("kind");  // unused column: rows carry their value below
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("row");
    // Whole numbers are where the two reports differ: the PDF prints them as they are, the page
    // with two decimals.
    QTest::newRow("whole number") << QVariant() << u8("42") << u8("42.00") << 0;
    QTest::newRow("real") << QVariant() << u8("-3.50") << u8("-3.50") << 1;
    QTest::newRow("whole real") << QVariant() << u8("3.00") << u8("3.00") << 2;
    // 0.125 is exact in binary and so a true tie between 0.12 and 0.13; it goes to the even digit.
    QTest::newRow("half-even") << QVariant() << u8("0.12") << u8("0.12") << 3;
    QTest::newRow("text") << QVariant() << u8("Supérieur à 1000000") << u8("Supérieur à 1000000") << 4;
    QTest::newRow("none") << QVariant() << u8("None") << u8("None") << 5;
  }
  void value_texts() {
    QFETCH(QString, pdf);
    QFETCH(QString, html);
    QFETCH(int, row);
    // The position in this array is the "row" column of the data, so the two have to be changed
    // together. The last element is an empty value, which both reports print as "None".
    const qv::Value values[] = {42LL, -3.5, 3.0, 0.125, u8("Supérieur à 1000000"), qv::Value()};
    QCOMPARE(qv::pdf_value_text(values[row]), pdf);
    QCOMPARE(qv::html_value_text(values[row]), html);
  }

  // ---------------------------------------------------------------------
  // The PDF summary

  void cp1252_holds_the_french_letters() {
    // Covers the signs that Latin-1 lacks and code page 1252 has between 0x80 and 0x9F: the œ, the
    // euro sign, the dash and the curly quotes.
    QCOMPARE(qv::to_cp1252(u8("Évolution à côté, œuvre 5 € — “oui”")),
             QByteArray("\xC9volution \xE0 c\xF4t\xE9, \x9Cuvre 5 \x80 \x97 \x93oui\x94"));
    // What the code page cannot hold becomes one question mark per character, and so does the tab,
    // a control character.
    QCOMPARE(qv::to_cp1252(u8("日本 ƒ Ÿ\t")), QByteArray("?? \x83 \x9F?"));
    // The emoji takes two UTF-16 units but must yield a single question mark, so the units cannot
    // be converted one by one.
    QCOMPARE(qv::to_cp1252(u8("😀")), QByteArray("?"));
    QCOMPARE(qv::to_cp1252(QString(QChar(0))), QByteArray("?"));
  }

  void pdf_page_layout() {
    Workspace ws;
    reports_test::install_banner(ws);
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    const QString pdf = ws.path(u8("r.pdf"));
    // The generator ends with a message box, which this answer closes; without an answer the call
    // would wait for the user.
    ModalResponder responder({ModalResponder::accept()});
    qv::generate_pdf_report(pdf, db, ACCOUNT);
    QCOMPARE(responder.titles(), QStringList{u8("Génération PDF")});
    QCOMPARE(responder.texts(), QStringList{u8("Le rapport PDF a été généré et enregistré ici :\n") + pdf});

    const QString info = QString::fromUtf8(reports_test::run_tool(u8("pdfinfo"), {pdf}));
    QVERIFY(info.contains(QRegularExpression(u8("Pages:\\s+1\\n"))));
    // The helpers that turn heights round count on this page height of 1400.
    QVERIFY(info.contains(QRegularExpression(u8("Page size:\\s+800 x 1400 pts"))));
    const QString fonts = QString::fromUtf8(reports_test::run_tool(u8("pdffonts"), {pdf}));
    QVERIFY(fonts.contains(QRegularExpression(u8("Helvetica-Bold\\s+Type 1\\s+WinAnsi"))));
    // The line break at the start and the blanks after the name keep Helvetica-Bold from passing
    // as the plain font.
    QVERIFY(fonts.contains(QRegularExpression(u8("\\nHelvetica\\s+Type 1\\s+WinAnsi"))));

    const std::vector<PdfLine> lines = pdf_lines(pdf);
    // A failed check leaves only this lambda, so the lines after it are still checked. The text is
    // compared in full after the search, because the start alone would also accept a line with
    // something added.
    const auto expect_line = [&](const QString& text, double x, double baseline) {
      const PdfLine* l = line_starting(lines, text);
      QVERIFY2(l != nullptr, qPrintable(text));
      QCOMPARE(l->text, text);
      QVERIFY2(std::fabs(l->x - x) < 0.01, qPrintable(text + u8(" at x ") + QString::number(l->x)));
      QVERIFY2(std::fabs(l->baseline - baseline) < 0.01, qPrintable(text + u8(" at y ") + QString::number(l->baseline)));
    };

    const PdfLine* title = line_starting(lines, u8("Rapport de Trading"));
    QVERIFY(title != nullptr);
    QCOMPARE(title->text, u8("Rapport de Trading - Compte ACC-1"));
    // Only the height is checked here. The title is centred, so its left edge depends on its width
    // and is tested further down.
    QVERIFY(std::fabs(title->baseline - 1180) < 0.01);
    const PdfLine* date = line_starting(lines, u8("Date de génération : "));
    QVERIFY(date != nullptr);
    QVERIFY(QRegularExpression(u8("^Date de génération : \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(date->text).hasMatch());
    QVERIFY(std::fabs(date->x - 40) < 0.01 && std::fabs(date->baseline - 1160) < 0.01);
    expect_line(u8("Capital de base : 10000.00"), 40, 1140);
    expect_line(u8("Balance actuelle : 10050.00"), 40, 1120);
    expect_line(u8("Statistiques Avancées :"), 40, 1095);
    // Rows are 20 points apart, so the ninth stands at 1075 - 160 = 915, just above the box edge
    // at 907. The figures follow from the sample: 2 wins in 5 trades make 40 %, the mean win of 40
    // over the mean loss of 15 gives 2.67, and so does 80 won over 30 lost.
    for (int i = 0; i < SAMPLE_LEFT_CELLS.size(); ++i) expect_line(SAMPLE_LEFT_CELLS[i], 40, 1075 - 20 * i);
    // These eight cells, the nine on the left and the five lines above them make up the count that
    // follows.
    for (int i = 0; i < SAMPLE_RIGHT_CELLS.size(); ++i) expect_line(SAMPLE_RIGHT_CELLS[i], 390, 1075 - 20 * i);
    // Nothing else is written on the page: the chart texts are images.
    QCOMPARE(lines.size(), std::size_t{5 + 17});

    // The title is centred on the page: its box is as far from both edges.
    const QString xhtml = QString::fromUtf8(reports_test::run_tool(u8("pdftotext"), {u8("-bbox"), pdf, u8("-")}));
    // The account name has no blank, so it forms the title's last word. The middle between the
    // left edge of "Rapport" and the right edge of that word must be 400, half the page width.
    const auto first = QRegularExpression(u8("xMin=\"([0-9.]+)\"[^>]*>Rapport<")).match(xhtml);
    const auto last = QRegularExpression(u8("xMax=\"([0-9.]+)\"[^>]*>ACC-1<")).match(xhtml);
    QVERIFY(first.hasMatch() && last.hasMatch());
    QVERIFY(std::fabs((first.captured(1).toDouble() + last.captured(1).toDouble()) / 2 - 400) < 0.01);

    // Banner, two donuts and the evolution chart.
    QCOMPARE(pdf_image_count(pdf), 4);
    const QImage page = render_page(pdf, ws.path(u8("page")));
    QCOMPARE(page.size(), QSize(800, 1400));
    QCOMPARE(QColor(page.pixel(5, 100)), QColor(Qt::white));  // the banner starts 10 points in
    QVERIFY(qGray(page.pixel(60, 100)) < 100);                  // its dark sky
    // The four boxes' lower and upper edges, near both ends of the content.
    for (const double y : {1112.0, 1172.0, 907.0, 1107.0, 645.0, 885.0, 365.0, 625.0}) {
      // Column 35 lies left of the text, which starts at 40, so no letter can be taken for a box
      // edge.
      QVERIFY2(dark_line_at(page, 35, y) && dark_line_at(page, 765, y), qPrintable(QString::number(y)));
    }
    // Height 1000 lies inside the statistics box, between its edges at 907 and 1107. A light spot
    // there shows that the dark pixels found above come from the horizontal edges and not from
    // something running down the whole column.
    QVERIFY(!dark_line_at(page, 35, 1000));
    // The donuts fill their squares' middles and the evolution chart its box.
    QVERIFY(page.pixelColor(105 + 110, 1400 - (655 + 110)) != QColor(Qt::white) ||
            page.pixelColor(105 + 110, 1400 - (655 + 160)) != QColor(Qt::white));
  }

  void pdf_without_banner_or_trades() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 2500.0}}, {});
    const QString pdf = ws.path(u8("empty.pdf"));
    ModalResponder responder({ModalResponder::accept()});
    qv::generate_pdf_report(pdf, db, ACCOUNT);
    QCOMPARE(responder.texts().size(), 1);

    const std::vector<PdfLine> lines = pdf_lines(pdf);
    QVERIFY(line_starting(lines, u8("Balance actuelle : 2500.00")) != nullptr);
    QVERIFY(line_starting(lines, u8("Total Trades : 0")) != nullptr);
    // Without trades the drawdown is a whole 0 and the ratio has no value. The search looks at the
    // start of the line only, so "0.00" would satisfy this check too.
    QVERIFY(line_starting(lines, u8("Maximum Drawdown : 0")) != nullptr);
    QVERIFY(line_starting(lines, u8("Gain/Loss Ratio : None")) != nullptr);
    // Two donuts, no evolution chart; the blue band stands for the banner.
    QCOMPARE(pdf_image_count(pdf), 2);
    const QImage page = render_page(pdf, ws.path(u8("page")));
    // Unlike the banner image, which starts 10 points in, the band reaches both page edges.
    QCOMPARE(QColor(page.pixel(5, 100)), QColor(51, 102, 153));
    QCOMPARE(QColor(page.pixel(795, 5)), QColor(51, 102, 153));
    // The evolution box keeps its frame even when there is no chart to put in it.
    QVERIFY(dark_line_at(page, 35, 365) && dark_line_at(page, 35, 625));
    QCOMPARE(QColor(page.pixel(400, 1400 - 500)), QColor(Qt::white));  // the empty evolution box
  }

  void pdf_title_in_code_page_1252() {
    Workspace ws;
    // The œ and the euro sign exist in code page 1252 and survive in the title; the last character
    // does not and is replaced by a question mark.
    const QString account = u8("Cœur€ 日");
    const QString db = reports_test::make_report_db(ws, {{account, 100.0}}, {});
    const QString pdf = ws.path(u8("r.pdf"));
    ModalResponder responder({ModalResponder::accept()});
    qv::generate_pdf_report(pdf, db, account);
    QVERIFY(line_starting(pdf_lines(pdf), u8("Rapport de Trading - Compte Cœur€ ?")) != nullptr);
  }

  void pdf_failures_leave_no_file_and_no_temporary_image() {
    Workspace ws;
    const QString temp = ws.make_folder(u8("tmp"));
    // Temporary files now go to a folder of this test's own. It must be set before the first
    // report, so that the folder's emptiness at the end says something about all of them.
    qv::test::ScopedEnv tmpdir("TMPDIR", temp.toLocal8Bit().constData());
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());

    // No account: nothing drawn, nothing written, no box.
    {
      // With no answer prepared, the list of dialogs seen must stay empty: the generator reports
      // these failures by exception and leaves the box to its caller.
      ModalResponder responder;
      QVERIFY_THROWS_EXCEPTION(std::exception, qv::generate_pdf_report(ws.path(u8("a.pdf")), db, u8("NOPE")));
      QVERIFY(responder.seen().empty());
      QVERIFY(!QFileInfo::exists(ws.path(u8("a.pdf"))));
    }
    // A banner that is no image fails the page: an existing report stays.
    ws.write_file(u8("old.pdf"), "the earlier report");
    ws.make_folder(u8("images"));
    ws.write_file(u8("images/banner.png"), "not a picture");
    {
      ModalResponder responder;
      QVERIFY_THROWS_EXCEPTION(std::exception, qv::generate_pdf_report(ws.path(u8("old.pdf")), db, ACCOUNT));
      QVERIFY(responder.seen().empty());
    }
    // The earlier report has to survive byte for byte, so the target may not be emptied before the
    // page is complete.
    QCOMPARE(ws.read_file(u8("old.pdf")), QByteArray("the earlier report"));
    // The broken banner goes first, so that the next failure is due to the missing folder alone.
    QFile::remove(ws.path(u8("images/banner.png")));
    // A folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(std::exception, qv::generate_pdf_report(ws.path(u8("missing/r.pdf")), db, ACCOUNT));
    // Whatever happened, the chart images are gone.
    {
      ModalResponder responder({ModalResponder::accept()});
      qv::generate_pdf_report(ws.path(u8("ok.pdf")), db, ACCOUNT);
    }
    // By now one report has succeeded and several have failed, so the empty folder covers the
    // tidying up after both.
    QCOMPARE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  // ---------------------------------------------------------------------
  // The HTML report

  void report_folder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // A bare name has no folder, and the empty result stands for the working directory.
    QTest::newRow("bare name") << u8("r.html") << QString();
    QTest::newRow("relative") << u8("out/r.html") << u8("out");
    QTest::newRow("absolute") << u8("/home/t/out/r.html") << u8("/home/t/out");
    // The separator is part of the root's name and must stay; dropping it would leave the empty
    // result that means the working directory.
    QTest::newRow("root") << u8("/r.html") << u8("/");
    QTest::newRow("doubled separator") << u8("out//r.html") << u8("out");
  }
  void report_folder() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(qv::report_folder(path), folder);
  }

  void html_escape_and_image_addresses() {
    // The apostrophe is escaped along with the double quote, since the page puts its attributes in
    // single quotes. The ampersand is escaped once only: "<" ends up as "&lt;" and not as
    // "&amp;lt;".
    QCOMPARE(qv::html_escape(u8("a & b <c> \"d\" 'e'")), u8("a &amp; b &lt;c&gt; &quot;d&quot; &#x27;e&#x27;"));
    QCOMPARE(qv::html_escape(u8("plain")), u8("plain"));
    // The name is percent-encoded: # becomes %23, so it does not start a fragment, the % itself
    // %25 and the apostrophe %27, so it does not end the src attribute. The "?t=" part is added
    // afterwards and keeps its question mark.
    QCOMPARE(qv::image_address(u8("repartition_capital_Acc#1 50%'s.png"), 42),
             u8("repartition_capital_Acc%231%2050%25%27s.png?t=42"));
    // Letters beyond ASCII are encoded by their UTF-8 bytes, so É, the bytes C3 89, gives %C3%89.
    QCOMPARE(qv::image_address(u8("evolution_Été.png"), 7), u8("evolution_%C3%89t%C3%A9.png?t=7"));
  }

  void html_document() {
    Workspace ws;
    reports_test::install_banner(ws);
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    const QString dir = ws.make_folder(u8("out"));
    const QString html = dir + u8("/ACC-1_rapport.html");
    ModalResponder responder({ModalResponder::accept()});
    // The stamp counts whole seconds, so the readings before and after the call bound it without
    // the test having to know the exact moment.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY(qv::generate_html_report(html, db, ACCOUNT));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(responder.titles(), QStringList{u8("Génération HTML")});
    QCOMPARE(responder.texts(), QStringList{u8("Le rapport HTML complet a été généré dans le dossier :\n") + dir});

    QStringList lines = reports_test::file_lines(html);
    // One time stamp for every image address.
    const auto ts_match = QRegularExpression(u8("\\?t=(\\d+)'")).match(lines.join(u'\n'));
    QVERIFY(ts_match.hasMatch());
    const qint64 ts = ts_match.captured(1).toLongLong();
    QVERIFY(ts >= before && ts <= after);
    // The stamp read from the first image address goes into each expected address below. The
    // comparison of the lines thereby also proves that all images share it.
    const QString t = QString::number(ts);
    const QString title = u8("Rapport Complet - Compte ACC-1");

    QStringList expected = {
        u8("<!DOCTYPE html><html><head><meta charset='utf-8'>"),
        u8("<title>") + title + u8("</title>"),
        u8("<style>"),
        u8("body{font-family:Arial;background:#212121;color:#fff;margin:20px}"),
        u8("h1,h2,h3{text-align:center}"),
        u8(".container{max-width:1000px;margin:0 auto}"),
        u8(".box{border:1px solid #ccc;padding:10px;margin-bottom:20px;background:rgba(255,255,255,0.1)}"),
        u8(".banner-box{text-align:center;margin-bottom:10px}"),
        u8(".banner-box img{width:100%;height:auto}"),
        u8("table{border-collapse:collapse;width:100%;margin-top:20px}"),
        u8("th,td{border:1px solid #ccc;padding:8px;text-align:center}"),
        u8("th{background:#eee;color:#000}"),
        u8("hr{border:none;border-top:1px solid #ccc;margin:20px 0}"),
        u8("</style></head><body><div class='container'>"),
        u8("<div class='box banner-box'><img src='banner.png?t=") + t + u8("' alt='Banner'/></div>"),
        u8("<h1>") + title + u8("</h1>"),
    };
    // The head is compared on its own because the line after it holds the current time, which only
    // a pattern can check.
    QCOMPARE(lines.mid(0, expected.size()), expected);
    QVERIFY(QRegularExpression(u8("^<p style='text-align:center;'><strong>Date de génération : "
                                  "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d</strong></p>$"))
                .match(lines[expected.size()])
                .hasMatch());
    // Drops the head and the date line, so that what is left can be compared in one piece.
    lines = lines.mid(expected.size() + 1);

    // The closing tag follows the label because only the label is bold. The number of trades reads
    // 5.00 here, while the PDF shows 5.
    const QStringList cells_left = {
        u8("Total Profit</strong> 50.00"),           u8("Total Trades</strong> 5.00"),
        u8("Win Rate (%)</strong> 40.00"),           u8("Average Profit</strong> 10.00"),
        u8("Average Winning Profit</strong> 40.00"), u8("Average Losing Profit</strong> -15.00"),
        u8("Gain/Loss Ratio</strong> 2.67"),         u8("Profit Factor</strong> 2.67"),
        u8("Recovery Factor</strong> 2.50"),
    };
    const QStringList cells_right = {
        u8("Expectancy</strong> 10.00"),       u8("Volatilité (Std Dev)</strong> 29.15"),
        u8("Maximum Drawdown</strong> 20.00"), u8("Max Winning Streak</strong> 1.00"),
        u8("Max Losing Streak</strong> 1.00"), u8("Sharpe Ratio</strong> 0.34"),
        u8("Sortino Ratio</strong> 1.41"),     u8("CAGR</strong> 83.46"),
    };
    expected = {
        u8("<div class='box'><h2>Informations Générales</h2><ul>"),
        u8("<li><strong>Capital de base : 10000.00</strong></li>"),
        u8("<li><strong>Balance actuelle : 10050.00</strong></li>"),
        u8("</ul></div>"),
        u8("<div class='box'><h2>Statistiques Avancées</h2><table>"),
        u8("<tr><th>Indicateur</th><th>Valeur</th></tr>"),
    };
    // Seventeen statistics fill nine rows of two. The last row, at i = 8, has no right-hand entry
    // and gets an empty cell, which keeps the table's width.
    for (int i = 0; i < 9; ++i) {
      expected << u8("<tr>") << u8("<td><strong>") + cells_left[i] + u8("</td>")
               << (i < 8 ? u8("<td><strong>") + cells_right[i] + u8("</td>") : u8("<td></td>")) << u8("</tr>");
    }
    expected << u8("</table></div>")
             << u8("<div class='box'><h2>Graphiques</h2><div style='display:flex;justify-content:space-around'>")
             << u8("<div><h3>Répartition du Capital</h3><img src='repartition_capital_ACC-1.png?t=") + t +
                    u8("' style='max-width:400px'></div>")
             << u8("<div><h3>Répartition des Trades</h3><img src='repartition_trades_ACC-1.png?t=") + t +
                    u8("' style='max-width:400px'></div>")
             << u8("</div></div>") << u8("<div class='box'><h2>Évolution du compte</h2>")
             << u8("<div style='text-align:center'><img src='evolution_ACC-1.png?t=") + t +
                    u8("' style='width:880px'></div>")
             << u8("</div>") << u8("<div class='box'><h2>Liste des Trades</h2><table><tr>");
    // The column headings stay English in the French page.
    for (const char* h : {"Open Date", "Close Date", "Symbol", "Entry Price", "Exit Price", "Profit/Loss", "Quantity",
                          "Fees", "TradeType", "Remarks", "Evaluation"}) {
      expected << u8("<th>") + u8(h) + u8("</th>");
    }
    expected << u8("</tr>");
    // Each string is one trade with its eleven cells between bars, already escaped; the first
    // trade is written as two literals that the compiler joins. An empty cell is a missing remark
    // or evaluation, while a missing price reads "None". Close dates appear as stored, even the
    // one that is no date.
    const char* rows[] = {
        "2025-03-03 09:00:00|2025-03-03 09:30:00|ESM5|5000.25|5010.25|50.0|1.0|2.5|BUY|"
        "Bon &lt;setup&gt; &amp; &quot;patience&quot; l&#x27;été|3.0",
        "2025-03-04 09:00:00|2025-03-04 10:00:00|NQM5|18000.0|18010.0|-20.0|2.0|0.0|SELL||",
        "2025-03-05 09:00:00|2025-03-05|ESM5|None|5020.0|30.0|1.0|1.0|BUY|Sortie rapide|",
        "2025-03-06 14:00:00|2025-03-06 15:00:00|ESM5|5000.0|5000.0|0.0|1.0|0.0|BUY||5.0",
        "2025-03-07 09:00:00|bientôt|ESM5|5000.0|5002.0|-10.0|1.0|0.0|SELL||",
    };
    for (const char* row : rows) {
      expected << u8("<tr><td>") + u8(row).split(u'|').join(u8("</td><td>")) + u8("</td></tr>");
    }
    expected << u8("</table></div>") << u8("</div></body></html>");
    QCOMPARE(lines, expected);

    // No line break after the last line, no byte-order mark.
    QFile file(html);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are checked because reading the file line by line could hide a mark at the
    // start or a line break at the end.
    const QByteArray raw = file.readAll();
    QVERIFY(raw.startsWith("<!DOCTYPE") && raw.endsWith("</html>"));

    // The images beside the page, at the figures' resolution.
    for (const char* name : {"banner.png", "repartition_capital_ACC-1.png", "repartition_trades_ACC-1.png",
                             "evolution_ACC-1.png"}) {
      QVERIFY2(!QImage(dir + u'/' + u8(name)).isNull(), name);
    }
    const QImage donut(dir + u8("/repartition_capital_ACC-1.png"));
    QVERIFY(donut.width() <= 420 && donut.height() <= 420 && donut.width() > 200);
    const QImage evolution(dir + u8("/evolution_ACC-1.png"));
    QVERIFY(evolution.width() <= 900 && evolution.width() > 700);
    // PNG stores the resolution per metre as a whole number: 100 dots per inch become 3937, and
    // 3937 * 0.0254 = 99.9998, hence the rounding.
    QCOMPARE(std::lround(evolution.dotsPerMeterX() * 0.0254), 100L);
  }

  void html_without_trades_and_with_an_odd_account_name() {
    Workspace ws;
    // In file names only the slash is replaced, giving "Desk_50%#1". The address in the page must
    // encode the % and the # of that name, while the title shows the account as it is.
    const QString account = u8("Desk/50%#1");
    const QString db = reports_test::make_report_db(ws, {{account, 100.0}}, {});
    const QString dir = ws.make_folder(u8("out"));
    // An earlier evolution image stays as it was.
    ws.write_file(u8("out/evolution_Desk_50%#1.png"), "older");
    ModalResponder responder({ModalResponder::accept()});
    QVERIFY(qv::generate_html_report(dir + u8("/r.html"), db, account));
    const QString text = reports_test::file_lines(dir + u8("/r.html")).join(u'\n');
    // No shipped banner: no banner line.
    QVERIFY(!text.contains(u8("banner-box'><img")));
    QVERIFY(text.contains(u8("<title>Rapport Complet - Compte Desk/50%#1</title>")));
    // With no trades a sentence takes the place of the evolution image.
    QVERIFY(text.contains(u8("\n<p>Aucune donnée d&#x27;évolution.</p>\n")));
    QVERIFY(text.contains(u8("<img src='repartition_capital_Desk_50%25%231.png?t=")));
    // The table of trades keeps its heading row and simply has no rows below it.
    QVERIFY(text.contains(u8("<th>Evaluation</th>\n</tr>\n</table></div>")));
    QVERIFY(!QImage(dir + u8("/repartition_capital_Desk_50%#1.png")).isNull());
    QVERIFY(!QImage(dir + u8("/repartition_trades_Desk_50%#1.png")).isNull());
    // With nothing to draw, the evolution image is neither written nor removed, so a file of that
    // name keeps its content.
    QCOMPARE(ws.read_file(u8("out/evolution_Desk_50%#1.png")), QByteArray("older"));
  }

  void html_write_failure_is_shown_and_reported() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    const QString dir = ws.make_folder(u8("out"));
    // The path names a folder: the document cannot be written there.
    ws.make_folder(u8("out/r.html"));
    ModalResponder responder({ModalResponder::accept()});
    // A document that cannot be written is reported twice over: the trader gets the box and the
    // caller gets false, which is how the caller knows not to open a browser.
    QVERIFY(!qv::generate_html_report(dir + u8("/r.html"), db, ACCOUNT));
    QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
    QVERIFY2(responder.texts().value(0).startsWith(u8("Erreur lors de l'enregistrement du rapport HTML : ")),
             qPrintable(responder.texts().value(0)));
    // The images were written before the document.
    QVERIFY(QFileInfo::exists(dir + u8("/repartition_capital_ACC-1.png")));

    // An unknown account raises before anything is written.
    ModalResponder none;
    // Here the failure is an exception and no box appears. The account is looked up before the
    // images are drawn, so none bears its name.
    QVERIFY_THROWS_EXCEPTION(std::exception, qv::generate_html_report(dir + u8("/x.html"), db, u8("NOPE")));
    QVERIFY(none.seen().empty());
    QVERIFY(!QFileInfo::exists(dir + u8("/repartition_capital_NOPE.png")));
  }

  void html_report_in_english() {
    Workspace ws;
    reports_test::install_banner(ws);
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    // The database is filled before the language changes; only the report itself is made in
    // English.
    reports_test::EnglishScope english;
    ModalResponder responder({ModalResponder::accept()});
    QVERIFY(qv::generate_html_report(ws.path(u8("r.html")), db, ACCOUNT));
    QCOMPARE(responder.titles(), QStringList{u8("HTML report")});
    // The page is written straight into the workspace, so the folder named in the message is the
    // workspace itself.
    QCOMPARE(responder.texts(), QStringList{u8("The complete HTML report was written to the folder:\n") + ws.path()});
    const QString text = reports_test::file_lines(ws.path(u8("r.html"))).join(u'\n');
    // The English texts have no blank before the colon, unlike the French ones, so the colon has
    // to belong to the translated text.
    for (const char* part : {"<title>Complete Report - Account ACC-1</title>", "<h2>General Information</h2>",
                             "<li><strong>Base capital: 10000.00</strong></li>",
                             "<li><strong>Current balance: 10050.00</strong></li>", "<h2>Advanced Statistics</h2>",
                             "<tr><th>Indicator</th><th>Value</th></tr>",
                             "<td><strong>Volatility (Std Dev)</strong> 29.15</td>", "<h2>Charts</h2>",
                             "<h3>Capital Breakdown</h3>", "<h3>Trade Breakdown</h3>", "<h2>Account Evolution</h2>",
                             "<h2>Trade List</h2>", "<strong>Generated on: "}) {
      QVERIFY2(text.contains(u8(part)), part);
    }
  }

  void pdf_report_in_english() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
    reports_test::EnglishScope english;
    const QString pdf = ws.path(u8("r.pdf"));
    ModalResponder responder({ModalResponder::accept()});
    qv::generate_pdf_report(pdf, db, ACCOUNT);
    QCOMPARE(responder.titles(), QStringList{u8("PDF report")});
    QCOMPARE(responder.texts(), QStringList{u8("The PDF report was written here:\n") + pdf});
    const std::vector<PdfLine> lines = pdf_lines(pdf);
    // Only the starts of the lines are compared, as the line with the date goes on with the
    // current time.
    for (const char* start : {"Trading Report - Account ACC-1", "Generated on: ", "Base capital: 10000.00",
                              "Current balance: 10050.00", "Advanced Statistics:", "Volatility (Std Dev): 29.15",
                              "Total Trades: 5"}) {
      QVERIFY2(line_starting(lines, u8(start)) != nullptr, start);
    }
  }

  void open_report_in_browser_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::newRow("a plain name") << u8("r.html") << true;
    QTest::newRow("blanks, hash and percent") << u8("mon rapport #2 50%.html") << true;
    // The address is still handed to the browser when the file is missing; it is up to the caller
    // not to ask for a report that failed.
    QTest::newRow("a file that does not exist") << u8("absent.html") << false;
  }
  void open_report_in_browser() {
    QFETCH(QString, name);
    QFETCH(bool, create);
    Workspace ws;
    if (create) ws.write_file(name, "<html></html>");
    reports_test::BrowserRecorder browser;
    // The name is relative, so the function itself has to complete it from the working directory.
    qv::open_report_in_browser(name);
    const QString absolute = QFileInfo(ws.path(name)).absoluteFilePath();
    // canonicalFilePath() is empty for a missing file, so the plain absolute path is expected in
    // that case.
    const QString expected_path = create ? QFileInfo(absolute).canonicalFilePath() : absolute;
    QCOMPARE(browser.urls(), QList<QUrl>{QUrl::fromLocalFile(expected_path)});
    // Converting the address back must return the full path. It would not if the # or the % of the
    // name had been read as part of the address syntax.
    QCOMPARE(browser.urls().value(0).toLocalFile(), expected_path);
  }

  void open_report_in_browser_resolves_links() {
    Workspace ws;
    ws.make_folder(u8("real"));
    ws.write_file(u8("real/r.html"), "<html></html>");
    // The link is on the folder and not on the page, so the whole path has to be resolved and not
    // just its last part.
    QVERIFY(QFile::link(ws.path(u8("real")), ws.path(u8("link"))));
    reports_test::BrowserRecorder browser;
    qv::open_report_in_browser(ws.path(u8("link/r.html")));
    QCOMPARE(browser.urls().value(0).toLocalFile(), QFileInfo(ws.path(u8("real/r.html"))).canonicalFilePath());
  }
};

// Provides main() with the application object that the message boxes and the installed translators
// need. The moc output is included below it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(ReportGeneratorTest)
#include "test_report_generator.moc"
