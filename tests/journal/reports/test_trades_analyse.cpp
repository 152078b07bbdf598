// The trade analysis: its eight figures from trades of every kind of value, the HTML table with its thresholds, and the dialog or boxes it shows.
#include "db_utils.h"
#include "reports_fixture.h"
#include "trades_analyse.h"

#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTextEdit>

#include <array>
#include <cmath>

using qv::Value;
using reports_test::ACCOUNT;
using reports_test::text;
using reports_test::u8;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// A trade with the fields the analysis reads.
qv::TradeRow trade(Value open, Value close, Value entry, Value exit, Value profit, Value quantity, Value type) {
  qv::TradeRow t;
  // Every trade gets the same id, even the two in the row with two trades, so the expected figures
  // must not depend on distinct ids.
  t[qv::TRADE_ID] = 1LL;
  t[qv::TRADE_OPEN_DATETIME] = std::move(open);
  t[qv::TRADE_CLOSE_DATETIME] = std::move(close);
  t[qv::TRADE_ENTRY_PRICE] = std::move(entry);
  t[qv::TRADE_EXIT_PRICE] = std::move(exit);
  t[qv::TRADE_PROFIT_LOSS] = std::move(profit);
  t[qv::TRADE_QUANTITY] = std::move(quantity);
  t[qv::TRADE_TYPE] = std::move(type);
  return t;
}

const Value OPEN = text("2025-03-03 09:00:00");
const Value CLOSE = text("2025-03-03 09:10:00");  // ten minutes later

// The eight figures in the analysis's order.
using Figures = std::array<double, 8>;

// The position in this list ties a label to its figure in Figures. The test expects the analysis
// to return exactly these texts in this order, and indexes 4 and 6 are the two counts.
const QStringList LABELS = {
    u8("Profit/Loss moyen"),      u8("Volatilité du profit/loss"), u8("Durée moyenne (sec)"),
    u8("Profit moyen pour BUY"),  u8("Nombre de trades BUY"),      u8("Profit moyen pour SELL"),
    u8("Nombre de trades SELL"),  u8("Différence moyenne (rapporté - théorique)"),
};

// Builds an analysis by hand, so that the table tests can choose figures without inventing trades
// that lead to them. The counts become integers and the rest reals, the same types that figures()
// demands of the computed analysis.
qv::TradeAnalysis analysis_of(const Figures& f) {
  qv::TradeAnalysis a;
  for (int i = 0; i < 8; ++i) {
    a.emplace_back(LABELS[i], i == 4 || i == 6 ? Value(static_cast<long long>(f[i])) : Value(f[i]));
  }
  return a;
}

// Gives one table row without a line break at its end. The caller adds the break between rows, and
// after the last row it comes with the closing table text.
QString row_html(const char* indicator, const char* value, const QString& observation, const char* recommendation) {
  return u8("<tr><td>") + u8(indicator) + u8("</td><td>") + u8(value) + u8("</td><td>") + observation +
         u8("</td><td>") + u8(recommendation) + u8("</td></tr>");
}

}  // namespace

// QTest stores column values in QVariant, which needs these declarations. They must stand at
// global scope, outside the unnamed namespace, and before the first addColumn or QFETCH of the
// type.
Q_DECLARE_METATYPE(std::vector<qv::TradeRow>)
Q_DECLARE_METATYPE(Figures)

class TradesAnalyseTest : public QObject {
  Q_OBJECT

 private slots:
  // Expected figures follow the order of LABELS: mean, deviation, mean seconds, BUY mean, BUY
  // count, SELL mean, SELL count, mean difference. A single trade has a deviation of 0, and the
  // difference is an absolute amount, so it is positive whichever side is larger.
  void figures_data() {
    QTest::addColumn<std::vector<qv::TradeRow>>("trades");
    QTest::addColumn<Figures>("expected");
    // With nothing to divide by, every mean is expected to be 0 rather than NaN.
    QTest::newRow("no trade") << std::vector<qv::TradeRow>{} << Figures{0, 0, 0, 0, 0, 0, 0, 0};
    // 1 price unit is 4 ticks of 1.25 for 2 contracts: 10, as reported.
    QTest::newRow("BUY matching its prices")
        << std::vector{trade(OPEN, CLOSE, 100.0, 101.0, 10.0, 2.0, text("BUY"))} << Figures{10, 0, 600, 10, 1, 0, 0, 0};
    // 2 ticks: 2.5 in theory against 2 reported.
    QTest::newRow("SELL of two ticks")
        << std::vector{trade(OPEN, CLOSE, 100.0, 99.5, 2.0, 1.0, text("SELL"))} << Figures{2, 0, 600, 0, 0, 2, 1, 0.5};
    // The prices give 1 x 4 ticks x 1.25 x 2 contracts = 10 in theory. Against 5.8 reported, the
    // difference is 4.2.
    QTest::newRow("fees are not deducted in theory")
        << std::vector{trade(OPEN, CLOSE, 100.0, 101.0, 5.8, 2.0, text("BUY"))} << Figures{5.8, 0, 600, 5.8, 1, 0, 0, 4.2};
    // The fall from 100 to 99 is a gain of 4 x 1.25 = 5 for a SELL. The difference of 0 and the
    // SELL count of 1 show that blanks and case in the type are ignored.
    QTest::newRow("a type in lower case with blanks")
        << std::vector{trade(OPEN, CLOSE, 100.0, 99.0, 5.0, 1.0, text(" sell "))} << Figures{5, 0, 600, 0, 0, 5, 1, 0};
    // Without a type the theoretical profit is 0, so the difference is |-7 - 0| = 7. The trade
    // still enters the overall mean and duration, but neither the BUY nor the SELL figures.
    QTest::newRow("no type: the whole reported amount differs")
        << std::vector{trade(OPEN, CLOSE, 100.0, 101.0, -7.0, 1.0, Value())} << Figures{-7, 0, 600, 0, 0, 0, 0, 7};
    QTest::newRow("another type") << std::vector{trade(OPEN, CLOSE, 100.0, 101.0, 3.0, 1.0, text("SHORT"))}
                                  << Figures{3, 0, 600, 0, 0, 0, 0, 3};
    // An unusable price only sets the theoretical profit to 0, which makes the difference 10. The
    // trade stays in the BUY count and the BUY mean.
    QTest::newRow("an entry price that is no number drops the prices")
        << std::vector{trade(OPEN, CLOSE, text("abc"), 101.0, 10.0, 2.0, text("BUY"))} << Figures{10, 0, 600, 10, 1, 0, 0, 10};
    // The text is read as 12.5 despite its blanks. The missing quantity makes the theoretical
    // profit 0, so the whole 12.5 is the difference.
    QTest::newRow("a profit written as text, a quantity missing")
        << std::vector{trade(OPEN, CLOSE, 100.0, 101.0, text(" 12.5 "), Value(), text("BUY"))}
        << Figures{12.5, 0, 600, 12.5, 1, 0, 0, 12.5};
    // The trade is not dropped: it still counts as one BUY, with a profit of 0.
    QTest::newRow("no profit counts 0") << std::vector{trade(OPEN, CLOSE, 100.0, 100.0, Value(), 1.0, text("BUY"))}
                                        << Figures{0, 0, 600, 0, 1, 0, 0, 0};
    // The prices give 4 x 1.25 = 5, equal to the reported profit, so only the duration suffers
    // from the missing time.
    QTest::newRow("no close time: no duration")
        << std::vector{trade(OPEN, Value(), 100.0, 101.0, 5.0, 1.0, text("BUY"))} << Figures{5, 0, 0, 5, 1, 0, 0, 0};
    // The duration is neither clamped to 0 nor made positive: ten minutes the wrong way round give
    // -600.
    QTest::newRow("closed before it opened: a negative duration")
        << std::vector{trade(CLOSE, OPEN, 100.0, 101.0, 5.0, 1.0, text("BUY"))} << Figures{5, 0, -600, 5, 1, 0, 0, 0};
    // The open time lacks its seconds, so it is treated like a missing one and the duration is 0,
    // not 600.
    QTest::newRow("a time without seconds is no time")
        << std::vector{trade(text("2025-03-03 09:00"), CLOSE, 100.0, 101.0, 5.0, 1.0, text("BUY"))}
        << Figures{5, 0, 0, 5, 1, 0, 0, 0};
    // 10 and -4: mean 3, sample deviation sqrt(98); the SELL trade moved 4
    // ticks against it, -5 in theory against -4 reported.
    QTest::newRow("two trades")
        << std::vector{trade(OPEN, CLOSE, 100.0, 101.0, 10.0, 2.0, text("BUY")),
                       trade(OPEN, text("2025-03-03 09:30:00"), 100.0, 101.0, -4.0, 1.0, text("SELL"))}
        << Figures{3, std::sqrt(98.0), 1200, 10, 1, -4, 1, 0.5};
  }
  void figures() {
    QFETCH(std::vector<qv::TradeRow>, trades);
    QFETCH(Figures, expected);
    const qv::TradeAnalysis analysis = qv::compute_trade_analysis(trades);
    // Checked before the loop, which indexes all eight entries.
    QCOMPARE(analysis.size(), std::size_t{8});
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(analysis[i].first, LABELS[i]);
      const Value& v = analysis[i].second;
      // The type is checked before std::get, which would throw on a value of the other kind.
      if (i == 4 || i == 6) {
        QVERIFY2(qv::is_integer(v), qPrintable(LABELS[i]));
        QCOMPARE(std::get<long long>(v), static_cast<long long>(expected[i]));
      } else {
        QVERIFY2(qv::is_real(v), qPrintable(LABELS[i]));
        // Amounts such as 5.8 - 10 have no exact binary form, so the reals get a small margin
        // instead of an exact match.
        QVERIFY2(std::fabs(std::get<double>(v) - expected[i]) < 1e-9,
                 qPrintable(LABELS[i] + u8(": ") + QString::number(std::get<double>(v), 'g', 17)));
      }
    }
    // The order of the trades changes nothing.
    std::vector<qv::TradeRow> reversed(trades.rbegin(), trades.rend());
    // This comparison adds no margin of its own. It suits rows of at most two trades, since
    // swapping two addends leaves their floating-point sum unchanged; a row with more trades could
    // differ in the last digit.
    QCOMPARE(qv::compute_trade_analysis(reversed), analysis);
  }

  void table_document() {
    // Eight figures become six rows, because the two counts move into the observation of the BUY
    // and SELL rows. The first value shows the thousands separators and two decimals, and the last
    // sits exactly on the threshold of 0.01, which still counts as coherent.
    const QString html = qv::generate_report_table(analysis_of({1500000.5, 2.25, 45.0, -0.5, 3, 0.0, 0, 0.01}));
    // The document is compared as a whole, so a change to a single blank, line break or style in
    // the generated table needs the same change here.
    const QString expected =
        u8("<html><head><style>\n"
           "body { font-family: Arial, sans-serif; font-size: 14px; margin: 20px; }\n"
           "table { border-collapse: collapse; width: 100%; }\n"
           "th, td { border: 1px solid #dddddd; padding: 8px; text-align: left; }\n"
           "th { background-color: #2A6EBB; color: white; }\n"
           "tr:nth-child(even) { background-color: #f2f2f2; }\n"
           "</style></head><body>\n<h2>Synthèse et Recommandations</h2>\n<table>\n"
           "<tr><th>Indicateur</th><th>Valeur</th><th>Observation</th><th>Recommandation</th></tr>\n") +
        row_html("Profit/Loss moyen", "1,500,000.50", u8("Performance globale par transaction"),
                 "Performance positive. Continuer à renforcer les stratégies gagnantes.") + u8("\n") +
        row_html("Volatilité du profit/loss", "2.25", u8("Écart-type des résultats par transaction"),
                 "La volatilité élevée suggère une prise de risque importante.") + u8("\n") +
        row_html("Durée moyenne (sec)", "45.00", u8("Temps moyen de détention"),
                 "Le trading rapide pourrait bénéficier d'une optimisation du timing.") + u8("\n") +
        row_html("Profit moyen pour BUY", "-0.50", u8("Nombre de trades BUY : 3"), "Revoir l'approche BUY.") + u8("\n") +
        row_html("Profit moyen pour SELL", "0.00", u8("Nombre de trades SELL : 0"), "Revoir l'approche SELL.") + u8("\n") +
        row_html("Différence moyenne (rapporté - théorique)*", "0.01", u8("Écart entre le profit déclaré et théorique."),
                 "Données cohérentes.") +
        u8("\n</table>\n<p style=\"font-size:12px; margin-top:20px;\">* La « Différence moyenne (rapporté - théorique) » "
           "représente l'écart moyen par trade entre le profit net déclaré par le broker et le profit théorique calculé "
           "à partir des prix d'entrée et de sortie, en tenant compte du pas de tick et de sa valeur. Un écart existe "
           "en raison d'arrondis, de différences dans le traitement des trades partiellement fermés ou d'autres "
           "ajustements internes réalisés par le broker. Ce résultat ne signifie pas que le broker vous « vole » de "
           "l'argent, mais qu'il existe des divergences normales dans la méthode de calcul du profit lorsque l'on "
           "compare une valeur déclarée et un calcul théorique simplifié.</p>\n</body></html>");
    QCOMPARE(html, expected);
  }

  void table_thresholds_data() {
    QTest::addColumn<Figures>("figures");
    QTest::addColumn<QStringList>("expected");  // parts the table holds
    // Zero is on the unfavourable side for the average: only a value above it earns the positive
    // advice. A difference of 0 is coherent.
    QTest::newRow("an average of exactly 0") << Figures{0, 0, 0, 0, 0, 0, 0, 0}
                                             << QStringList{u8("Revoyez la stratégie globale."), u8("Données cohérentes.")};
    // The difference is printed as 0.01 yet gets the warning, so the threshold must be applied to
    // the raw value, not the rounded one. A mean of 0.01 is enough for BUY and SELL to be called
    // effective.
    QTest::newRow("a difference just above 0.01")
        << Figures{-1, 0, 0, 0.01, 1, 0.01, 1, 0.0100001}
        << QStringList{u8("<td>0.01</td><td>Écart entre le profit déclaré et théorique.</td><td>Des écarts notables "
                          "détectés : vérifiez le calcul du profit et l'enregistrement.</td>"),
                       u8("Stratégie BUY efficace."), u8("Stratégie SELL efficace."), u8("<td>-1.00</td>")};
    QTest::newRow("row 2 and 3 recommend the same whatever their value")
        << Figures{0, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{u8("<td>0.00</td><td>Écart-type des résultats par transaction</td><td>La volatilité élevée"),
                       u8("<td>0.00</td><td>Temps moyen de détention</td><td>Le trading rapide")};
  }
  void table_thresholds() {
    QFETCH(Figures, figures);
    QFETCH(QStringList, expected);
    const QString html = qv::generate_report_table(analysis_of(figures));
    for (const QString& part : expected) QVERIFY2(html.contains(part), qPrintable(part));
  }

  // Figures absent from the analysis are read as 0, so an empty one still yields a full table.
  void table_of_an_empty_map_counts_zero() {
    const QString html = qv::generate_report_table({});
    QVERIFY(html.contains(u8("<td>Profit moyen pour BUY</td><td>0.00</td><td>Nombre de trades BUY : 0</td>")));
    QVERIFY(html.contains(u8("<td>Profit moyen pour SELL</td><td>0.00</td><td>Nombre de trades SELL : 0</td>")));
  }

  void failed_read_shows_the_error() {
    Workspace ws;
    // The file exists but its content is not a database, so the error comes from reading it and
    // not from a missing path.
    ws.write_file(u8("journal.db"), QByteArray(4096, 'x'));  // no database
    QWidget parent;
    // The responder has to be in place before the call, because a modal box blocks until something
    // answers it.
    ModalResponder responder({ModalResponder::accept()});
    qv::display_analysis_report(ws.path(u8("journal.db")), ACCOUNT, &parent);
    QCOMPARE(responder.seen().size(), std::size_t{1});
    QCOMPARE(responder.seen()[0].kind, u8("message"));
    QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
    // The fixed prefix is 50 characters long, so a size above 52 requires at least three
    // characters of actual error detail after it.
    QVERIFY2(responder.texts()[0].startsWith(u8("Erreur lors de la récupération des transactions : ")) &&
                 responder.texts()[0].size() > 52,
             qPrintable(responder.texts()[0]));
  }

  void account_without_trades_shows_a_notice() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 100.0}}, {});
    ModalResponder responder({ModalResponder::accept()});
    // The account name contains markup on purpose: the notice is expected to repeat it character
    // for character, without escaping. The null parent covers a call without an owner window.
    qv::display_analysis_report(db, u8("<b>ACC</b>"), nullptr);
    QCOMPARE(responder.titles(), QStringList{u8("Information")});
    QCOMPARE(responder.texts(), QStringList{u8("Aucune transaction trouvée pour le compte <b>ACC</b>.")});
  }

  void dialog_shows_the_table() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 100.0}}, reports_test::sample_trades());
    QWidget parent;
    QString title, shown;
    QSize size;
    bool read_only = false;
    QWidget* owner = nullptr;
    // The lambda runs while the dialog is open and copies what it needs into the locals, since the
    // dialog may be gone once the call below returns. Without a text field, read_only stays false
    // and the check on it fails.
    ModalResponder responder({[&](QWidget* w) {
      title = w->windowTitle();
      size = w->size();
      owner = w->parentWidget();
      if (auto* edit = w->findChild<QTextEdit*>()) {
        read_only = edit->isReadOnly();
        shown = edit->toPlainText();
      }
      // Closing the dialog lets display_analysis_report return; otherwise the test would hang in
      // it.
      static_cast<QDialog*>(w)->reject();
    }});
    qv::display_analysis_report(db, ACCOUNT, &parent);
    QCOMPARE(responder.seen().size(), std::size_t{1});
    QCOMPARE(title, u8("Rapport d'analyse du Quorvane"));
    QCOMPARE(size, QSize(900, 500));
    QCOMPARE(owner, &parent);
    QVERIFY(read_only);
    // 50, -20, 30, 0, -10: a mean of 10; three BUY trades, two SELL.
    QVERIFY2(shown.contains(u8("Synthèse et Recommandations")), qPrintable(shown));
    // In plain text each table cell stands on its own line, hence the line breaks between label,
    // value and observation.
    QVERIFY2(shown.contains(u8("Profit/Loss moyen\n10.00\nPerformance globale par transaction")), qPrintable(shown));
    QVERIFY(shown.contains(u8("Nombre de trades BUY : 3")));
    QVERIFY(shown.contains(u8("Nombre de trades SELL : 2")));
  }

  void in_english() {
    Workspace ws;
    const QString db = reports_test::make_report_db(ws, {{ACCOUNT, 100.0}}, reports_test::sample_trades());
    // The labels are already English in the computed analysis, so the scope has to begin before
    // that call. It lasts to the end of the test and so covers the table and the notice too.
    reports_test::EnglishScope english;
    const qv::TradeAnalysis analysis = qv::compute_trade_analysis(qv::fetch_all_trades_for_account(db, ACCOUNT));
    QCOMPARE(analysis[0].first, u8("Average Profit/Loss"));
    const QString html = qv::generate_report_table(analysis);
    for (const char* part : {"<h2>Summary and Recommendations</h2>",
                             "<tr><th>Indicator</th><th>Value</th><th>Observation</th><th>Recommendation</th></tr>",
                             "<tr><td>Average Profit/Loss</td><td>10.00</td><td>Overall performance per trade</td>"
                             "<td>Positive performance. Keep strengthening the winning strategies.</td></tr>",
                             "<td>Number of BUY trades: 3</td>", "<td>Average difference (reported - theoretical)*</td>",
                             "* The \"Average difference (reported - theoretical)\""}) {
      QVERIFY2(html.contains(u8(part)), part);
    }
    ModalResponder responder({ModalResponder::accept()});
    // No trades were stored under this name, so the call takes the notice path instead of opening
    // the dialog.
    qv::display_analysis_report(db, u8("EMPTY"), nullptr);
    QCOMPARE(responder.titles(), QStringList{u8("Information")});
    QCOMPARE(responder.texts(), QStringList{u8("No trade found for the account EMPTY.")});
  }
};

QTEST_MAIN(TradesAnalyseTest)
#include "test_trades_analyse.moc"
