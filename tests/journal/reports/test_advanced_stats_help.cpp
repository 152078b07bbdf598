// The statistics documentation: how each value is written, the document's blocks filled with an account's values, the window, and the same in English.
#include "advanced_stats_help.h"
#include "db_utils.h"
#include "reports_fixture.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <limits>

using qv::Value;
using reports_test::ACCOUNT;
using reports_test::u8;
using shell_test::Workspace;
using Format = AdvancedStatsHelpDialog::Format;

namespace {

// A map with a single entry, so that a lookup under another key finds nothing.
qv::AdvancedStatistics one_statistic(const QString& key, Value value) {
  qv::AdvancedStatistics stats;
  stats.append(key, std::move(value));
  return stats;
}

// The statistics of the sample account, computed by the store.
qv::AdvancedStatistics sample_statistics(Workspace& ws) {
  // The base capital of 10000 is given twice, once to the stored account and once to the
  // calculation, and the two must agree for the expected values below to hold.
  const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}}, reports_test::sample_trades());
  return qv::compute_advanced_statistics(qv::fetch_all_trades_for_account(db, ACCOUNT), db, ACCOUNT, 10000.0);
}

// The block of the document whose heading is `heading`, from "<div" to "</div>".
QString block(const QString& html, const QString& heading) {
  // Finds the exact heading, then goes back to the nearest "<div" and forward to the nearest
  // "</div>", whose 6 characters are added to the end. This relies on blocks that hold no inner
  // div. An unknown heading gives an empty string, which makes the comparisons below fail.
  const qsizetype at = html.indexOf(u8("<h3>") + heading + u8("</h3>"));
  if (at < 0) return {};
  const qsizetype start = html.lastIndexOf(u8("<div"), at);
  const qsizetype end = html.indexOf(u8("</div>"), at);
  return html.mid(start, end + 6 - start);
}

}  // namespace

// Qt Test keeps the table's cells as QVariant, so both types must be declared as metatypes, at
// global scope and before the columns that use them.
Q_DECLARE_METATYPE(Value)
Q_DECLARE_METATYPE(Format)

class AdvancedStatsHelpTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this slot because its name is that of the test plus "_data", then runs
  // format_value() once per row.
  void format_value_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<Format>("fmt");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("none") << Value() << Format::Default << u8("N/A");
    QTest::newRow("a whole real") << Value(2500.0) << Format::Default << u8("2500");
    QTest::newRow("a real with decimals") << Value(2500.5) << Format::Default << u8("2,500.50");
    QTest::newRow("a whole loss") << Value(-90.0) << Format::Default << u8("-90");
    // In binary floating point 0.58 * 100 comes out just under 58, at about 57.99999999999999. It
    // must still be written as a whole number, neither cut to 57 nor shown as 58.00.
    QTest::newRow("a hair below a whole number") << Value(0.58 * 100) << Format::Default << u8("58");
    // The counterpart of the row above: 1e-12 must not pass for a whole zero, so whatever margin
    // accepts 58 cannot be a fixed one as wide as 1e-12.
    QTest::newRow("tiny but not zero") << Value(1e-12) << Format::Default << u8("0.00");
    QTest::newRow("zero") << Value(0.0) << Format::Default << u8("0");
    // The sign bit of -0.0 must not show up as "-0".
    QTest::newRow("negative zero") << Value(-0.0) << Format::Default << u8("0");
    QTest::newRow("an integer") << Value(42LL) << Format::Default << u8("42");
    // 1e20 lies beyond the range of a 64-bit integer, about 9.2e18, so the digits cannot come from
    // a conversion to one. Whole numbers also get no thousands separators, unlike the grouped row
    // below.
    QTest::newRow("a large whole real, every digit") << Value(1e20) << Format::Default << u8("100000000000000000000");
    QTest::newRow("grouped thousands") << Value(-1234567.891) << Format::Default << u8("-1,234,567.89");
    QTest::newRow("a count that is whole") << Value(7.0) << Format::Integer << u8("7");
    // The Integer format does not round or cut: 3.5 keeps its decimal, and with one digit rather
    // than the two of the default format.
    QTest::newRow("a count that is not whole") << Value(3.5) << Format::Integer << u8("3.5");
    QTest::newRow("a text") << Value(u8("Supérieur à 1000000")) << Format::Default << u8("Supérieur à 1000000");
    QTest::newRow("a text as a count") << Value(u8("x")) << Format::Integer << u8("x");
    QTest::newRow("infinite") << Value(inf) << Format::Default << u8("inf");
    QTest::newRow("minus infinite") << Value(-inf) << Format::Integer << u8("-inf");
    QTest::newRow("not a number") << Value(std::nan("")) << Format::Default << u8("nan");
  }
  // The key given to the map and the one asked for must be the same, otherwise each row would read
  // "N/A".
  void format_value() {
    QFETCH(Value, value);
    QFETCH(Format, fmt);
    QFETCH(QString, text);
    const AdvancedStatsHelpDialog dialog(one_statistic(u8("Sharpe Ratio"), value));
    QCOMPARE(dialog.format_value(u8("Sharpe Ratio"), fmt), text);
  }

  // Three ways to have no value: a dialog built without statistics, one with an empty map, and one
  // whose map lacks the key asked for.
  void format_value_without_a_value() {
    QCOMPARE(AdvancedStatsHelpDialog().format_value(u8("CAGR")), u8("N/A"));
    QCOMPARE(AdvancedStatsHelpDialog(qv::AdvancedStatistics()).format_value(u8("CAGR")), u8("N/A"));
    QCOMPARE(AdvancedStatsHelpDialog(one_statistic(u8("Total Profit"), 3.0)).format_value(u8("CAGR")), u8("N/A"));
  }

  // Checks the French document against figures that can be worked out by hand from the sample
  // profits 50, -20, 30, 0 and -10. A change to those trades changes the numbers expected here.
  void document_of_an_account() {
    Workspace ws;
    const AdvancedStatsHelpDialog dialog(sample_statistics(ws));
    const QString html = dialog.documentation_text();
    QVERIFY(html.startsWith(u8("<html><head><style>\n"
                               "body { font-family: Arial, sans-serif; font-size: 13px; }\n"
                               "h2 { color: #baba00; }\n"
                               "h3 { color: #baba00; margin-bottom: 0px; }\n"
                               "p { margin: 5px 0; }\n"
                               ".stat { margin-bottom: 15px; }\n"
                               "</style></head><body>\n<h2>Documentation : Statistiques Avancées</h2>\n")));
    // Fifteen blocks hold more than fifteen values, since some headings pair two statistics.
    QCOMPARE(html.count(u8("<div class=\"stat\">")), 15);
    // 50 - 20 + 30 + 0 - 10 = 50; the trade without a readable closing time counts too.
    QCOMPARE(block(html, u8("Total Profit")),
             u8("<div class=\"stat\">\n<h3>Total Profit</h3>\n<p><b>Valeur :</b> 50</p>\n"
                "<p><b>Définition :</b> Somme cumulée de tous les profits et pertes réalisés sur la période.</p>\n"
                "<p><b>Interprétation :</b> Un Total Profit positif signifie un gain net, mis en perspective avec le "
                "capital initial.</p>\n</div>"));
    // The trade with a profit of 0 is neither a winner nor a loser, so five trades give 2 and 2.
    QCOMPARE(block(html, u8("Winning Trades / Losing Trades")),
             u8("<div class=\"stat\">\n<h3>Winning Trades / Losing Trades</h3>\n<p><b>Valeur :</b> 2 et 2</p>\n"
                "<p><b>Définition :</b> Répartition entre trades gagnants et perdants.</p>\n</div>"));
    // 2 winners out of 5 trades make 40%: the neutral trade stays in the total.
    QCOMPARE(block(html, u8("Win Rate (%)")),
             u8("<div class=\"stat\">\n<h3>Win Rate (%)</h3>\n<p><b>Valeur :</b> 40%</p>\n"
                "<p><b>Définition :</b> Pourcentage de trades gagnants sur le total.</p>\n"
                "<p><b>Formule :</b> (Winning Trades / Total Trades) × 100</p>\n</div>"));
    // Winners average (50 + 30) / 2 = 40 and losers (-20 - 10) / 2 = -15. The ratio checked next
    // divides the sums instead: 80 / 30 = 2.67.
    QCOMPARE(block(html, u8("Average Winning Profit / Average Losing Profit")),
             u8("<div class=\"stat\">\n<h3>Average Winning Profit / Average Losing Profit</h3>\n"
                "<p><b>Valeur :</b> 40 (gagnants) et -15 (perdants)</p>\n"
                "<p><b>Définition :</b> Moyennes respectives des trades gagnants et perdants.</p>\n</div>"));
    // One value for two headings: the gain/loss ratio.
    QCOMPARE(block(html, u8("Gain/Loss Ratio et Profit Factor")),
             u8("<div class=\"stat\">\n<h3>Gain/Loss Ratio et Profit Factor</h3>\n<p><b>Valeur :</b> 2.67</p>\n"
                "<p><b>Définition :</b> Ratio entre le total des gains et des pertes absolues.</p>\n</div>"));
    // The mean is 10 and the squared deviations add up to 1600 + 900 + 400 + 100 + 400 = 3400.
    // Dividing by n - 1 = 4 gives 850, whose root is 29.15; dividing by 5 would give 26.08.
    QVERIFY(block(html, u8("Volatilité (Std Dev)")).contains(u8("<p><b>Valeur :</b> 29.15</p>")));
    // In closing order the trades run win, loss, win, neutral, loss, so no two wins or losses
    // follow each other.
    QVERIFY(block(html, u8("Max Winning Streak / Max Losing Streak")).contains(u8("<p><b>Valeur :</b> 1 et 1</p>")));
    QVERIFY(block(html, u8("Sharpe Ratio"))
                .contains(u8("<p><b>Remarque :</b> Le taux sans risque n'est pas pris en compte dans ce calcul "
                             "simplifié.</p>")));
    // The balance grows from 10000 to 10050, a factor of 1.005, over the 3 days from 3 to 6 March.
    // With a year of 365 days that is 1.005^(365/3) - 1, or 83.46%.
    QCOMPARE(block(html, u8("CAGR")),
             u8("<div class=\"stat\">\n<h3>CAGR</h3>\n<p><b>Valeur :</b> 83.46%</p>\n"
                "<p><b>Définition :</b> Taux de croissance annuel composé, calculé par :</p>\n"
                "<p style=\"margin-left:20px;\">CAGR = [ (Final Balance / Base Capital)^(1/Années) - 1 ] × 100</p>\n"
                "<p><b>Remarque :</b> Un CAGR très élevé peut résulter d'une performance concentrée sur une période très "
                "courte ou d'un capital initial relativement faible.</p>\n</div>"));
    QVERIFY(html.endsWith(u8("<h2>Conclusion Générale</h2>\n<p>Ces indicateurs révèlent que la stratégie est "
                             "globalement rentable, mais qu'elle présente aussi des risques notables comme une forte "
                             "volatilité et un important drawdown, lesquels méritent une surveillance continue.</p>\n"
                             "</body></html>")));
    // The headings in the order of the statistics.
    QStringList headings;
    // Captures the text between the tags up to the next "<", so a heading containing markup would
    // be left out of the list.
    static const QRegularExpression h3(u8("<h3>([^<]*)</h3>"));
    for (auto it = h3.globalMatch(html); it.hasNext();) headings << it.next().captured(1);
    QCOMPARE(headings, (QStringList{u8("Total Profit"), u8("Total Trades"), u8("Winning Trades / Losing Trades"),
                                    u8("Win Rate (%)"), u8("Average Profit"),
                                    u8("Average Winning Profit / Average Losing Profit"),
                                    u8("Gain/Loss Ratio et Profit Factor"), u8("Recovery Factor"), u8("Expectancy"),
                                    u8("Volatilité (Std Dev)"), u8("Maximum Drawdown"),
                                    u8("Max Winning Streak / Max Losing Streak"), u8("Sharpe Ratio"),
                                    u8("Sortino Ratio"), u8("CAGR")}));
  }

  // The counted text stops before the closing tag, so it also fits "N/A%" and "N/A et N/A" and is
  // found once in each of the 15 blocks.
  void document_without_statistics() {
    const QString html = AdvancedStatsHelpDialog().documentation_text();
    QCOMPARE(html.count(u8("<p><b>Valeur :</b> N/A")), 15);
    // The percent sign belongs to the template, not to the value, and so remains after "N/A".
    QVERIFY(block(html, u8("Win Rate (%)")).contains(u8("<p><b>Valeur :</b> N/A%</p>")));
    QVERIFY(block(html, u8("CAGR")).contains(u8("<p><b>Valeur :</b> N/A%</p>")));
    QVERIFY(html.contains(u8("<p><b>Valeur :</b> N/A et N/A</p>")));
  }

  void window() {
    Workspace ws;
    // Declared before the dialog so that it is destroyed after it; in the other order the parent
    // would try to delete a child that lives on the stack.
    QWidget parent;
    AdvancedStatsHelpDialog dialog(sample_statistics(ws), &parent);
    QCOMPARE(dialog.windowTitle(), u8("Aide - Statistiques Avancées"));
    QCOMPARE(dialog.size(), QSize(900, 600));
    QCOMPARE(dialog.parentWidget(), &parent);
    QVERIFY(dialog.text_edit->isReadOnly());
    QVERIFY(dialog.text_edit->acceptRichText());
    // The plain text has lost its tags, so label and value stand side by side, which shows that
    // the editor took the document as HTML.
    QVERIFY(dialog.text_edit->toPlainText().contains(u8("Valeur : 83.46%")));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Close);
    // show() returns at once, where exec() would hold the test in the dialog's loop before the
    // button could be clicked.
    dialog.show();
    QVERIFY(dialog.isVisible());
    buttons->button(QDialogButtonBox::Close)->click();
    QVERIFY(!dialog.isVisible());
  }

  // The translation must be installed before the statistics are computed and the dialog is built,
  // as the statistics' keys are translated labels as well. Were the map filled first, the renamed
  // ones would not be found.
  void in_english() {
    Workspace ws;
    reports_test::EnglishScope english;
    const AdvancedStatsHelpDialog dialog(sample_statistics(ws));
    QCOMPARE(dialog.windowTitle(), u8("Help - Advanced Statistics"));
    const QString html = dialog.documentation_text();
    QVERIFY(html.contains(u8("<h2>Documentation: Advanced Statistics</h2>")));
    // The value 29.15 appearing under the English heading shows that the map and the document
    // agree on the translated key.
    QCOMPARE(block(html, u8("Volatility (Std Dev)")),
             u8("<div class=\"stat\">\n<h3>Volatility (Std Dev)</h3>\n<p><b>Value :</b> 29.15</p>\n"
                "<p><b>Definition :</b> Standard deviation measuring the spread of the profits per trade.</p>\n</div>"));
    // The joining texts and the formula line stay as the template has them.
    QVERIFY(block(html, u8("Winning Trades / Losing Trades")).contains(u8("<p><b>Value :</b> 2 et 2</p>")));
    QVERIFY(block(html, u8("Win Rate (%)")).contains(u8("<p><b>Formula :</b> (Winning Trades / Total Trades) × 100</p>")));
    QVERIFY(html.contains(u8("<h2>General Conclusion</h2>")));

    // A map keyed by the French source labels misses only what the
    // translation renames.
    qv::AdvancedStatistics french;
    // Gives each statistic the same 1.5 under its source label, so that a block shows "1.50" where
    // its key was found and "N/A" where it was not.
    for (std::size_t i = 0; i < qv::STAT_COUNT; ++i) french.append(u8(qv::STATISTIC_LABELS[i]), 1.5);
    const AdvancedStatsHelpDialog keyed_by_source(french);
    const QString other = keyed_by_source.documentation_text();
    // The map holds "Volatilité (Std Dev)" while the dialog looks for the English label;
    // "Expectancy" reads the same in both languages and is found.
    QVERIFY(block(other, u8("Volatility (Std Dev)")).contains(u8("<p><b>Value :</b> N/A</p>")));
    QVERIFY(block(other, u8("Expectancy")).contains(u8("<p><b>Value :</b> 1.50</p>")));
  }
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// after it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(AdvancedStatsHelpTest)
#include "test_advanced_stats_help.moc"
