// The capital plan model: its table for the default and a custom plan, typed results, new parameters and its one signal per change.
#include "number_text.h"
#include "suivi_capital_module.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The eight display texts of a row.
QStringList row_texts(const CapitalModel& model, int row) {
  QStringList texts;
  // A cell without a value turns into an empty string, which is how a day without a result differs
  // from a typed 0, shown as "0.00".
  for (int column = 0; column < model.columnCount(); ++column) {
    texts << model.data(model.index(row, column)).toString();
  }
  return texts;
}

// The background names of the gap and the forecast difference of a row.
QStringList signal_colours(const CapitalModel& model, int row) {
  // A cell without a background would come out as "#000000", the name of an invalid colour, and so
  // cannot pass for white.
  return {model.data(model.index(row, 4), Qt::BackgroundRole).value<QColor>().name(QColor::HexRgb),
          model.data(model.index(row, 7), Qt::BackgroundRole).value<QColor>().name(QColor::HexRgb)};
}

// Empty parts are kept, so "||" stands for an empty cell and a row of eight cells needs seven
// bars.
QStringList split(const char* cells) { return u8(cells).split(u'|'); }

}  // namespace

// The expected rows follow one set of rules. Capital adds the day's result to the day before, the
// target is the rate times the previous capital, and the gap is the result, or 0 without one,
// minus the target. The plain forecast grows by the rate daily. The real one adds a typed result,
// or grows by the rate on a day without one, and the last column is the real forecast minus the
// plain one.
class CapitalModelTest : public QObject {
  Q_OBJECT

 private slots:
  void default_plan_shows_the_start_and_the_target_path() {
    const CapitalModel model;
    // 260 days give 261 rows because row 0 is the start, before any trading day.
    QCOMPARE(model.rowCount(), 261);
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(row_texts(model, 0), split("0|25000.00||0.00|0.00|25000.00|25000.00|0.00"));
    QCOMPARE(row_texts(model, 1), split("1|25000.00||750.00|-750.00|25750.00|25750.00|0.00"));
    // The target stays at 750.00 because no result has moved the capital, while the forecasts
    // compound: 25000 * 1.03 * 1.03 = 26522.50.
    QCOMPARE(row_texts(model, 2), split("2|25000.00||750.00|-750.00|26522.50|26522.50|0.00"));
    // A gap of exactly 0 counts as reached and is green, as on the start row; a difference of 0
    // between the forecasts is white.
    QCOMPARE(signal_colours(model, 0), split("#c6efce|#ffffff"));
    QCOMPARE(signal_colours(model, 1), split("#ffc7ce|#ffffff"));
    QCOMPARE(model.get_current_capital(), 25000.0);
    // With no result typed the real and the plain forecast compound alike, so both must end on the
    // figure built here day by day.
    double forecast = 25000.0;
    for (int day = 0; day < 260; ++day) forecast *= 1.03;
    QCOMPARE(model.get_current_prevision(), forecast);
    QCOMPARE(model.prevision_base.back(), forecast);
  }

  void headers_colours_and_alignment() {
    const CapitalModel model;
    QStringList headers;
    for (int c = 0; c < 8; ++c) headers << model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, split("Jour|Capital|PnL du jour|Objectif|Écart|Prévision|Réel|Prévision VS Réel"));
    // The rows are numbered from 1 while the day column counts from 0.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(model.headerData(260, Qt::Vertical).toInt(), 261);
    QCOMPARE(model.data(model.index(260, 0)).toInt(), 260);

    // An empty part marks a column without a fixed colour: the day column has none, and those of
    // the gap and the difference depend on their values.
    const QStringList fixed = split("|#ff9900|#4472c4|#f2f5a9||#d0e0e3|#5499c7|");
    for (int c = 0; c < 8; ++c) {
      const QModelIndex cell = model.index(1, c);
      QCOMPARE(model.data(cell, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
      const QVariant background = model.data(cell, Qt::BackgroundRole);
      if (!fixed[c].isEmpty()) QCOMPARE(background.value<QColor>().name(), fixed[c]);
      QCOMPARE(model.data(cell, Qt::ForegroundRole).isValid(), c != 0);
    }
    QVERIFY(!model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
    QCOMPARE(model.data(model.index(1, 3), Qt::ForegroundRole).value<QColor>().name(), u8("#000000"));
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.data(model.index(1, 1), Qt::ToolTipRole).isValid());
  }

  void only_the_results_of_days_can_be_edited() {
    CapitalModel model(3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // An invalid index still answers with the flags of a plain cell, and the result of row 0 is
    // read-only like the other columns, as the start has no trading result.
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(0, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(1, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    QCOMPARE(model.flags(model.index(1, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The cell itself is editable; it is the role that is refused. A refusal must leave the plan
    // alone and send no signal, because the window saves when the model changes.
    QVERIFY(!model.setData(model.index(1, 2), u8("500"), Qt::DisplayRole));
    QVERIFY(!model.setData(model.index(1, 1), u8("500")));
    QCOMPARE(changed.size(), 0);
    QVERIFY(!model.pnl[1].has_value());
  }

  void typed_result_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("row1");
    QTest::addColumn<QStringList>("row2");
    QTest::addColumn<QStringList>("row3");
    // These are the rows of a plan without results. A typed text that clears the day has to bring
    // back exactly these.
    const QStringList empty1 = split("1|25000.00||750.00|-750.00|25750.00|25750.00|0.00");
    const QStringList empty2 = split("2|25000.00||750.00|-750.00|26522.50|26522.50|0.00");
    const QStringList empty3 = split("3|25000.00||750.00|-750.00|27318.17|27318.17|0.00");
    // Day 1 ends at 25500, so the next target is 25500 * 0.03 = 765 and the next real forecast
    // 25500 * 1.03 = 26265, which is 257.50 below the plain 26522.50.
    QTest::newRow("500: the real forecast follows the capital reached")
        << u8("500") << split("1|25500.00|500.00|750.00|-250.00|25750.00|25500.00|-250.00")
        << split("2|25500.00||765.00|-765.00|26522.50|26265.00|-257.50")
        << split("3|25500.00||765.00|-765.00|27318.17|27052.95|-265.22");
    QTest::newRow("blanks around the number")
        << u8("  500 ") << split("1|25500.00|500.00|750.00|-250.00|25750.00|25500.00|-250.00")
        << split("2|25500.00||765.00|-765.00|26522.50|26265.00|-257.50")
        << split("3|25500.00||765.00|-765.00|27318.17|27052.95|-265.22");
    // A typed 0 is a result, not a blank: the real forecast stays at 25000 on day 1 and grows
    // again from there, to 25750 on day 2.
    QTest::newRow("0 keeps the real forecast flat that day")
        << u8("0") << split("1|25000.00|0.00|750.00|-750.00|25750.00|25000.00|-750.00")
        << split("2|25000.00||750.00|-750.00|26522.50|25750.00|-772.50")
        << split("3|25000.00||750.00|-750.00|27318.17|26522.50|-795.67");
    QTest::newRow("an exponent") << u8("2.5e2") << split("1|25250.00|250.00|750.00|-500.00|25750.00|25250.00|-500.00")
                                 << split("2|25250.00||757.50|-757.50|26522.50|26007.50|-515.00")
                                 << split("3|25250.00||757.50|-757.50|27318.17|26787.73|-530.45");
    // The decimal comma is not read as a number, and neither infinities nor an overflowing
    // exponent are taken. Such text clears the day instead of being refused, so setData still
    // returns true.
    for (const char* cleared : {"", "1,5", "abc", "nan", "inf", "-Infinity", "1e999"}) {
      QTest::newRow(qPrintable(u8("'%1' clears the day").arg(u8(cleared))))
          << u8(cleared) << empty1 << empty2 << empty3;
    }
  }

  void typed_result() {
    QFETCH(QString, typed);
    QFETCH(QStringList, row1);
    QFETCH(QStringList, row2);
    QFETCH(QStringList, row3);
    CapitalModel model;
    // An earlier result makes clearing a visible change; on a blank day a text that was merely
    // ignored would give the same rows.
    QVERIFY(model.setData(model.index(1, 2), u8("123")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(1, 2), typed));
    QCOMPARE(row_texts(model, 1), row1);
    QCOMPARE(row_texts(model, 2), row2);
    QCOMPARE(row_texts(model, 3), row3);
    // One signal over the whole table, without roles.
    QCOMPARE(changed.size(), 1);
    // The signal spans the table because one result moves the later rows as well. An empty role
    // list tells Qt views that every role may have changed, which includes the background colours.
    QCOMPARE(changed[0][0].toModelIndex(), model.index(0, 0));
    QCOMPARE(changed[0][1].toModelIndex(), model.index(260, 7));
    QVERIFY(changed[0][2].value<QList<int>>().isEmpty());
    // The rows of this table have a difference of zero or below, so white and the negative colour
    // are enough here.
    QCOMPARE(signal_colours(model, 1)[1], u8(row1[7] == u8("0.00") ? "#ffffff" : "#ff5733"));
  }

  void custom_plan() {
    // Five days need six entries, the first for the start. The list mixes a gain, a loss, a typed
    // 0 and blank days.
    const CapitalModel model(5, 1000.0, 0.1, qv::PnlList{std::nullopt, 200.0, std::nullopt, -50.0, 0.0, std::nullopt});
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(row_texts(model, 0), split("0|1000.00||0.00|0.00|1000.00|1000.00|0.00"));
    QCOMPARE(row_texts(model, 1), split("1|1200.00|200.00|100.00|100.00|1100.00|1200.00|100.00"));
    // The real forecast runs 1000 + 200 = 1200, blank day 1200 * 1.1 = 1320, loss 1320 - 50 =
    // 1270, typed 0 stays at 1270, blank day 1270 * 1.1 = 1397. The targets follow the capital
    // instead: 120 after 1200, 115 after 1150.
    QCOMPARE(row_texts(model, 2), split("2|1200.00||120.00|-120.00|1210.00|1320.00|110.00"));
    QCOMPARE(row_texts(model, 3), split("3|1150.00|-50.00|120.00|-170.00|1331.00|1270.00|-61.00"));
    QCOMPARE(row_texts(model, 4), split("4|1150.00|0.00|115.00|-115.00|1464.10|1270.00|-194.10"));
    QCOMPARE(row_texts(model, 5), split("5|1150.00||115.00|-115.00|1610.51|1397.00|-213.51"));
    QCOMPARE(signal_colours(model, 1), split("#c6efce|#28b463"));
    QCOMPARE(signal_colours(model, 2), split("#ffc7ce|#28b463"));
    QCOMPARE(signal_colours(model, 3), split("#ffc7ce|#ff5733"));
    QCOMPARE(model.get_current_capital(), 1150.0);
    QCOMPARE(qv::fixed_text(model.get_current_prevision(), 2), u8("1397.00"));
  }

  void new_parameters_keep_the_days_that_remain() {
    CapitalModel model;
    QVERIFY(model.setData(model.index(1, 2), u8("10")));
    QVERIFY(model.setData(model.index(100, 2), u8("20")));
    QVERIFY(model.setData(model.index(200, 2), u8("30")));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Cutting the plan to 100 days keeps results up to day 100 and drops the 30 of day 200, so the
    // capital is 1000 + 10 + 20 = 1030. The row count changes, hence a model reset besides the
    // usual change signal.
    model.update_parameters(1000.0, 0.01, 100);
    QCOMPARE(model.rowCount(), 101);
    QCOMPARE(model.pnl.size(), std::size_t(101));
    QCOMPARE(model.capital.size(), std::size_t(101));
    QCOMPARE(model.get_current_capital(), 1030.0);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][1].toModelIndex().row(), 100);

    // Going back to 260 days adds blank days; the dropped 30 does not return.
    model.update_parameters(1000.0, 0.01, 260);
    QCOMPARE(model.rowCount(), 261);
    QCOMPARE(model.pnl[100], std::optional<double>(20.0));
    for (std::size_t d = 101; d <= 260; ++d) QVERIFY(!model.pnl[d].has_value());
    QCOMPARE(model.get_current_capital(), 1030.0);
  }

  void a_short_list_stops_the_recalculation_without_a_signal() {
    CapitalModel model(3);
    // The list is a public member and can be set to a length that does not match the rows: here
    // two entries for the four rows of a 3-day plan.
    model.pnl = qv::PnlList{std::nullopt, 100.0};
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.recalculate());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.capital[1], 25100.0);  // computed before the missing day
    QCOMPARE(model.data(model.index(3, 2)).toString(), QString());
    // An edit of a day for which the list has no entry is refused; it does not lengthen the list.
    QVERIFY(!model.setData(model.index(3, 2), u8("5")));
    // A list of the right length brings the plan back.
    model.pnl = qv::PnlList(4);
    model.recalculate();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.get_current_capital(), 25000.0);
  }

  void a_longer_list_takes_no_part_until_new_parameters() {
    // The fourth entry lies beyond the 2 days: the capital is 100 + 1 + 2 = 103, and the 3.0 stays
    // in the list without being counted.
    CapitalModel model(2, 100.0, 0.0, qv::PnlList{std::nullopt, 1.0, 2.0, 3.0});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.get_current_capital(), 103.0);
    QCOMPARE(model.pnl.size(), std::size_t(4));
    // New parameters fit the list to the day count even when the values are the same as before.
    model.update_parameters(100.0, 0.0, 2);
    QCOMPARE(model.pnl.size(), std::size_t(3));
  }
};

QTEST_MAIN(CapitalModelTest)
#include "test_capital_model.moc"
