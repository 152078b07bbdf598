// The capital chart dialog: its four lines with their gaps, ranges, colours and texts, drawn from the plan the tracker shows.
#include "number_text.h"
#include "shell_test_support.h"
#include "suivi_capital_module.h"
#include "theme_manager.h"

#include <QLayout>
#include <QPushButton>
#include <QTest>

using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Decodes a literal as UTF-8, so accented text such as "Évolution" compares correctly with the
// dialog's own strings.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A line's points as "x:y" texts, "nan" for a gap.
QString points_text(const QList<QPointF>& points) {
  // Text makes gaps comparable: nan never equals nan as a number, but the word "nan" matches
  // itself. A failed comparison also prints the whole line.
  QStringList out;
  for (const QPointF& p : points) out << qv::repr_real(p.x()) + u':' + qv::repr_real(p.y());
  return out.join(u' ');
}

// Gives the limits in the order x0 x1 y0 y1, the order used by every expected string below.
QString limits_text(const qv::chart::ViewLimits& v) {
  return qv::repr_real(v.x0) + u' ' + qv::repr_real(v.x1) + u' ' + qv::repr_real(v.y0) + u' ' + qv::repr_real(v.y1);
}

// Builds a result list with one slot per day plus slot 0 for day 0, so a day number is directly an
// index. Days not named keep an empty slot, which the chart shows as a gap. A day above jours
// makes at() throw.
qv::PnlList typed(int jours, std::initializer_list<std::pair<int, double>> days) {
  qv::PnlList pnl(static_cast<std::size_t>(jours) + 1);
  for (const auto& [day, value] : days) pnl.at(static_cast<std::size_t>(day)) = value;
  return pnl;
}

}  // namespace

// Each test builds a CapitalModel, or edits the tracker's, opens a GraphWindow on it and reads the
// canvas's display list instead of pixels. Lines are addressed by position: index 0 is the daily
// objective and index 1 the daily result.
class CapitalChartTest : public QObject {
  Q_OBJECT

 private slots:
  void default_plan_draws_day_0_only() {
    Workspace ws;
    const CapitalModel model;
    GraphWindow window(model);
    QCOMPARE(window.windowTitle(), u8("Graphique des performances"));
    QVERIFY(window.parent() == nullptr);
    const qv::chart::DisplayList drawn = window.canvas->display_list();
    QCOMPARE(drawn.figure_size, QSize(1000, 600));
    // No size of its own: the dialog holds the figure at 100 dots per inch.
    const QMargins margins = window.layout()->contentsMargins();
    QCOMPARE(window.sizeHint(), QSize(1000, 600).grownBy(margins));
    QCOMPARE(drawn.figure_background, QColor(u8("black")));
    QCOMPARE(drawn.axes_background, QColor(u8("black")));
    QCOMPARE(drawn.axes_edge, QColor(u8("gold")));
    QStringList lines;
    for (const qv::chart::DrawnLine& line : drawn.lines) {
      // One text per line holds label, colour, pen style and points, so a single comparison covers
      // them all, the drawing order included.
      lines << line.label + u'|' + line.colour.name() + u'|' + QString::number(int(line.pen)) + u'|' +
                   points_text(line.data);
    }
    QCOMPARE(lines, (QStringList{
                        u8("Objectif du Jour|#1f77b4|%1|0.0:0.0").arg(int(Qt::DashLine)),
                        u8("PnL du jour|#660099|%1|0.0:0.0").arg(int(Qt::DashLine)),
                        u8("Prévision|#ccff00|%1|0.0:25000.0").arg(int(Qt::DotLine)),
                        u8("Réel|#0000cc|%1|0.0:25000.0").arg(int(Qt::DashDotLine)),
                    }));
    for (const qv::chart::DrawnLine& line : drawn.lines) QVERIFY(!line.marker.visible);
    // A single day: the layer widens the empty horizontal range by itself.
    QCOMPARE(limits_text(drawn.limits), u8("-0.05 0.05 -1250.0 26250.0"));
    QCOMPARE(drawn.texts_of(u8("title")), QStringList{u8("Évolution du Capital et Objectifs")});
    QCOMPARE(drawn.texts_of(u8("xlabel")), QStringList{u8("Jours de trading")});
    QCOMPARE(drawn.texts_of(u8("ylabel")), QStringList{u8("Capital / Objectifs / Prévisions (USD $)")});
    for (const char* role : {"title", "xlabel", "ylabel", "xtick", "ytick"}) {
      const qv::chart::DrawnText* text = drawn.first_text(u8(role));
      // Must come before the colour check: it ends the test, naming the role, rather than let a
      // null text be dereferenced.
      QVERIFY2(text != nullptr, role);
      QCOMPARE(text->colour, QColor(u8("gold")));
    }
    QStringList legend;
    for (const auto& entry : drawn.legend) legend << entry.text + u'|' + entry.colour.name();
    QCOMPARE(legend, (QStringList{u8("Objectif du Jour|#1f77b4"), u8("PnL du jour|#660099"), u8("Prévision|#ccff00"),
                                  u8("Réel|#0000cc")}));
    // Without this check an empty grid list would pass the loop below unexamined.
    QVERIFY(!drawn.grids.isEmpty());
    for (const qv::chart::DrawnGrid& grid : drawn.grids) {
      QVERIFY(grid.style.visible);
      QCOMPARE(grid.style.colour, QColor(u8("gray")));
      QCOMPARE(grid.style.pen, Qt::DashLine);
      QCOMPARE(grid.style.width_pt, 0.5);
    }
  }

  void lines_and_gaps_data() {
    // The values in each row below follow this column order, and the names and types must match
    // the QFETCH calls in lines_and_gaps.
    QTest::addColumn<int>("jours");
    QTest::addColumn<double>("capital");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QList<int>>("days");  // typed days, each with the result 100 × day
    QTest::addColumn<QString>("pnl_line");
    QTest::addColumn<QString>("limits");
    // The horizontal range has no margin here, while the vertical one gets 5 % on each side. The
    // results add up to 1500, so capital goes from 1000 to 2500; with the zero of day 0 the data
    // spans 0 to 2500, and 125 is added at both ends.
    QTest::newRow("days 1 to 5") << 10 << 1000.0 << 0.1 << QList<int>{1, 2, 3, 4, 5}
                                 << u8("0.0:0.0 1.0:100.0 2.0:200.0 3.0:300.0 4.0:400.0 5.0:500.0")
                                 << u8("0.0 5.0 -125.0 2625.0");
    QTest::newRow("days 3 and 7: gaps between")
        << 10 << 1000.0 << 0.0 << QList<int>{3, 7}
        << u8("0.0:0.0 1.0:nan 2.0:nan 3.0:300.0 4.0:nan 5.0:nan 6.0:nan 7.0:700.0") << u8("0.0 7.0 -100.0 2100.0");
    // Here the forecast sets the top: 25000 × 1.03² = 26522.5, above the real capital of 25200.
    // The margin is 5 % of that, 1326.125.
    QTest::newRow("days after the last result are not drawn")
        << 260 << 25000.0 << 0.03 << QList<int>{2} << u8("0.0:0.0 1.0:nan 2.0:200.0")
        << u8("0.0 2.0 -1326.125 27848.625");
    QTest::newRow("all values alike: the layer widens the range")
        << 5 << 0.0 << 0.0 << QList<int>{} << u8("0.0:0.0") << u8("-0.05 0.05 -0.05 0.05");
  }

  void lines_and_gaps() {
    QFETCH(int, jours);
    QFETCH(double, capital);
    QFETCH(double, rate);
    QFETCH(QList<int>, days);
    QFETCH(QString, pnl_line);
    QFETCH(QString, limits);
    qv::PnlList pnl(static_cast<std::size_t>(jours) + 1);
    for (int day : days) pnl[static_cast<std::size_t>(day)] = 100.0 * day;
    const CapitalModel model(jours, capital, rate, pnl);
    GraphWindow window(model);
    const qv::chart::DisplayList drawn = window.canvas->display_list();
    QCOMPARE(points_text(drawn.lines[1].data), pnl_line);
    QCOMPARE(limits_text(drawn.limits), limits);
    // Relies on the days being listed in ascending order. With no result typed, only day 0 is
    // drawn.
    const int last = days.isEmpty() ? 0 : days.back();
    // All four lines stop at the same day, so each has last + 1 points, gaps counted.
    for (const qv::chart::DrawnLine& line : drawn.lines) QCOMPARE(line.data.size(), qsizetype(last + 1));
    // Ticks must fall on whole days, even when the range is only -0.05 to 0.05.
    for (const double tick : window.canvas->tick_positions(Qt::Horizontal)) QCOMPARE(tick, std::round(tick));
  }

  void daily_results_do_not_widen_the_range() {
    const CapitalModel model(2, 1000.0, 0.0, typed(2, {{1, 100.0}, {2, -5000.0}}));
    GraphWindow window(model);
    // Capital runs 1000, 1100, -3900: the range covers it, not the -5000.
    QCOMPARE(limits_text(window.canvas->display_list().limits), u8("0.0 2.0 -4150.0 1350.0"));
  }

  void results_beyond_the_last_day_are_left_out() {
    qv::PnlList pnl = typed(3, {{2, 50.0}});
    pnl.push_back(70.0);  // day 4 of a 3-day plan
    const CapitalModel model(3, 1000.0, 0.0, pnl);
    GraphWindow window(model);
    const qv::chart::DisplayList drawn = window.canvas->display_list();
    // The entry for day 4 still carries the lines to the plan's end: day 3 appears as a gap,
    // whereas a last result on day 2 would end them there.
    QCOMPARE(points_text(drawn.lines[1].data), u8("0.0:0.0 1.0:nan 2.0:50.0 3.0:nan"));
    QCOMPARE(drawn.limits.x1, 3.0);
  }

  void a_theme_leaves_the_colours_alone() {
    Workspace ws;
    qv::save_theme_config(u8("Thème Bleu"));
    // The theme is applied before the window is built, so the dialog is created with it already in
    // force.
    qv::apply_theme();
    const CapitalModel model;
    GraphWindow window(model);
    const qv::chart::DisplayList drawn = window.canvas->display_list();
    QCOMPARE(drawn.lines[0].colour, QColor(u8("#1f77b4")));
    QCOMPARE(drawn.figure_background, QColor(u8("black")));
    QCOMPARE(drawn.first_text(u8("title"))->colour, QColor(u8("gold")));
  }

  void the_tracker_opens_the_chart_of_its_plan() {
    Workspace ws;
    CapitalTrackerWindow tracker;
    // Row 4 is day 4 and column 2 takes the day's result, as the point 4.0:250.0 expected below
    // shows.
    QVERIFY(tracker.model->setData(tracker.model->index(4, 2), u8("250")));
    QString pnl_line;
    // Starts as a non-null pointer so that the final null check can pass only if the responder ran
    // and found a dialog without a parent.
    const QWidget* parent = &tracker;
    // Has to exist before the click, since the dialog is modal. The chart is read inside the
    // callback, while the dialog is still open, and then rejected so that the click can return.
    ModalResponder responder({[&](QWidget* w) {
      auto* graph = qobject_cast<GraphWindow*>(w);
      parent = graph->parentWidget();
      pnl_line = points_text(graph->canvas->display_list().lines[1].data);
      ModalResponder::reject()(w);
    }});
    for (QPushButton* b : tracker.findChildren<QPushButton*>()) {
      if (b->text() == u8("Graphique performances")) b->click();
    }
    QCOMPARE(responder.titles(), QStringList{u8("Graphique des performances")});
    QVERIFY(parent == nullptr);
    QCOMPARE(pnl_line, u8("0.0:0.0 1.0:nan 2.0:nan 3.0:nan 4.0:250.0"));
  }
};

QTEST_MAIN(CapitalChartTest)
#include "test_capital_chart.moc"
