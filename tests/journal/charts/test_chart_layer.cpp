// The chart layer: tick placement and labels, the nearest position on a line, the data-to-display mapping, fixed ticks, thinning long lines and PNG output.
#include "chart_canvas.h"
#include "chart_line.h"
#include "chart_ticks.h"
#include "charts_test_support.h"
#include "hover_cursor.h"
#include "number_text.h"
#include "pie_chart_canvas.h"
#include "plot_canvas.h"

#include <QImageReader>
#include <QtCharts/QLineSeries>
#include <QTest>

#include <cmath>
#include <memory>

using shell_test::Workspace;

namespace {

// An empty list gives an empty string, which is what the rows without ticks expect.
QString joined(const std::vector<double>& values) {
  QStringList out;
  for (const double v : values) out << qv::repr_real(v);
  return out.join(u' ');
}

// Point i falls on March i + 1, so n must not exceed 31. The day is not zero-padded, and at()
// throws if the parser refuses a text.
std::vector<qv::NaiveDateTime> days(int n) {
  std::vector<qv::NaiveDateTime> out;
  for (int i = 0; i < n; ++i) out.push_back(charts_test::at(QStringLiteral("2025-03-%1 10:00:00").arg(i + 1)));
  return out;
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row. Tests that build a canvas declare their Workspace
// first, so it is set up before the canvas and destroyed after it.
class ChartLayerTest : public QObject {
  Q_OBJECT

 private slots:
  // The limit of five applies to the range divided by the step, not to the number of ticks. From
  // -0.1 to 2.1 is 2.2, which is 4.4 steps of 0.5; the ticks then run out to the multiples beyond
  // both ends, -0.5 and 2.5, making seven.
  void nice_ticks_choose_at_most_five_steps_data() {
    QTest::addColumn<double>("vmin");
    QTest::addColumn<double>("vmax");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("ticks");
    QTest::newRow("unit range") << 0.0 << 1.0 << false << "0.0 0.2 0.4 0.6 0.8 1.0";
    QTest::newRow("one point widened") << -0.05 << 0.05 << false << "-0.06 -0.04 -0.02 0.0 0.02 0.04 0.06";
    QTest::newRow("three points with margins") << -0.1 << 2.1 << false << "-0.5 0.0 0.5 1.0 1.5 2.0 2.5";
    QTest::newRow("20000 points with margins") << -999.95 << 20998.95 << false
                                               << "-5000.0 0.0 5000.0 10000.0 15000.0 20000.0 25000.0";
    // A step of 2 would need six steps for 12, so 2.5 is taken (4.8 steps) and the last tick,
    // 12.5, lies past the end.
    QTest::newRow("steps of 2.5") << 0.0 << 12.0 << false << "0.0 2.5 5.0 7.5 10.0 12.5";
    QTest::newRow("whole numbers only") << 0.0 << 3.0 << true << "0.0 1.0 2.0 3.0";
    // Steps of 1 would need seven, and whole-number mode rules out fractional steps, so the step
    // is 2 and the ticks reach 8.
    QTest::newRow("whole days") << 0.0 << 7.0 << true << "0.0 2.0 4.0 6.0 8.0";
    // A range with no width, or one that runs backwards, yields no ticks rather than an error.
    QTest::newRow("empty range") << 1.0 << 1.0 << false << "";
    QTest::newRow("reversed range") << 2.0 << 1.0 << false << "";
  }
  void nice_ticks_choose_at_most_five_steps() {
    QFETCH(double, vmin);
    QFETCH(double, vmax);
    QFETCH(bool, integer);
    QTEST(joined(qv::chart::nice_ticks(vmin, vmax, 5, integer)), "ticks");
  }

  // The margin is 5% of the span on both sides: 0 to 10 gains 0.5. A single value has no span, so
  // 5% of the value itself is used, 50 for 1000, and a plain 0.05 when the value is 0. Without the
  // widening, the data-to-display mapping would divide by zero.
  void auto_range_adds_margins_and_widens_a_single_value() {
    QCOMPARE(qv::chart::auto_range(0.0, 10.0), std::pair(-0.5, 10.5));
    QCOMPARE(qv::chart::auto_range(0.0, 0.0), std::pair(-0.05, 0.05));
    QCOMPARE(qv::chart::auto_range(1000.0, 1000.0), std::pair(950.0, 1050.0));
  }

  // The number of decimals is settled once for the whole axis, so 0 is written 0.0 beside 2.5 but
  // plain 0 beside -200.
  void tick_labels_show_the_decimals_the_step_needs_data() {
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("labels");
    QTest::newRow("tenths") << "0 0.2 0.4" << "0.0 0.2 0.4";
    QTest::newRow("hundreds") << "1000 1200 1400" << "1000 1200 1400";
    QTest::newRow("2.5") << "0 2.5 5" << "0.0 2.5 5.0";
    // Rounding residue in a computed tick must neither add decimals to the axis nor print as -0.0.
    QTest::newRow("a zero that is not quite") << "-0.2 -5.551115123125783e-17 0.2" << "-0.2 0.0 0.2";
    QTest::newRow("negative") << "-400 -200 0" << "-400 -200 0";
  }
  void tick_labels_show_the_decimals_the_step_needs() {
    QFETCH(QString, positions);
    std::vector<double> values;
    for (const QString& p : positions.split(u' ')) values.push_back(p.toDouble());
    const int decimals = qv::chart::tick_decimals(values);
    QStringList labels;
    for (const double v : values) labels << qv::chart::tick_label(v, decimals);
    QTEST(labels.join(u' '), "labels");
  }

  // Exact halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. Rounding halves
  // away from zero would give 3 for the first and -1 for -0.5.
  void index_positions_round_half_to_even_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<long long>("index");
    QTest::newRow("2.5") << 2.5 << 2LL;
    QTest::newRow("3.5") << 3.5 << 4LL;
    QTest::newRow("-0.5") << -0.5 << 0LL;
    QTest::newRow("0.49") << 0.49 << 0LL;
    QTest::newRow("7.51") << 7.51 << 8LL;
    // NaN belongs to no point, and -1 can't be mistaken for a valid index.
    QTest::newRow("nan") << std::nan("") << -1LL;
  }
  void index_positions_round_half_to_even() {
    QFETCH(double, position);
    QTEST(qv::chart::index_of_position(position), "index");
  }

  // A position is first rounded to an index and then looked up among four days, indices 0 to 3. So
  // -0.5 still names the first day and 2.5 the third, while 3.5 rounds to 4, past the end, and
  // gets a blank label like -1 and 4. Blank labels keep the list as long as the positions.
  void date_labels_name_the_point_a_position_stands_for() {
    const QStringList labels = qv::chart::index_date_labels({-1.0, -0.5, 0.0, 2.5, 3.5, 4.0}, days(4));
    QCOMPARE(labels, QStringList({"", "01-03-2025", "01-03-2025", "03-03-2025", "", ""}));
  }

  void nearest_position_is_on_a_segment_or_a_lone_point() {
    const double nan = std::nan("");
    using qv::chart::nearest_on_polyline;
    // Above the middle of the first segment.
    auto n = nearest_on_polyline({{0, 0}, {10, 0}, {20, 10}}, {5, 3});
    QVERIFY(n);
    // The segment is the index of its starting point and the fraction is how far along it the
    // nearest spot lies: x = 5 is halfway from 0 to 10.
    QCOMPARE(n->segment, 0);
    QCOMPARE(n->fraction, 0.5);
    QCOMPARE(n->distance, 3.0);
    // Past the last point: the last point itself.
    n = nearest_on_polyline({{0, 0}, {10, 0}}, {14, 3});
    QCOMPARE(n->display, QPointF(10, 0));
    // Going 4 across and 3 down to (10, 0) makes a distance of 5; the line is not extended beyond
    // its end.
    QCOMPARE(n->distance, 5.0);
    // A gap joins nothing: the point alone after it is a position of its own.
    n = nearest_on_polyline({{0, 0}, {nan, nan}, {10, 10}}, {10, 8});
    // The index counts the NaN entry too, so it still refers to the caller's own list.
    QCOMPARE(n->segment, 2);
    QCOMPARE(n->distance, 2.0);
    // With no points the result is empty, so callers must test it before reading.
    QVERIFY(!nearest_on_polyline({}, {0, 0}));
  }

  // A 4 x 3 inch figure at 100 dpi is 400 x 300 pixels; margins of a tenth leave a plotting area
  // of 320 x 240 starting at (40, 30). Data y grows upwards and display y downwards, so the lowest
  // value, -5, lands at 270.
  void data_and_display_coordinates_map_both_ways() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 4, 3, 100);
    canvas.set_margins(0.1, 0.1, 0.1, 0.1);
    canvas.set_view_limits({0, 10, -5, 5});
    QCOMPARE(canvas.figure_size(), QSize(400, 300));
    QCOMPARE(canvas.plot_area(), QRectF(40, 30, 320, 240));
    QCOMPARE(canvas.data_to_display({0, -5}), QPointF(40, 270));
    QCOMPARE(canvas.data_to_display({10, 5}), QPointF(360, 30));
    // (2.5, 1.25) goes out to display (120, 120): a quarter of 320 plus 40, and 270 minus 0.625 of
    // 240.
    const QPointF back = canvas.display_to_data(canvas.data_to_display({2.5, 1.25}));
    QCOMPARE(back, QPointF(2.5, 1.25));
    // Axes fractions are measured within the plotting area and figure fractions over the whole
    // canvas, both from the bottom left, so figure (1, 1) is the top right corner.
    QCOMPARE(canvas.to_display(qv::chart::Coords::Axes, {0.5, 0.5}), QPointF(200, 150));
    QCOMPARE(canvas.to_display(qv::chart::Coords::Figure, {1.0, 1.0}), QPointF(400, 0));
  }

  void fixed_ticks_stay_when_the_view_moves() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 8, 4, 100);
    canvas.plot({{0, 1}, {1, 2}, {2, 3}}, {});
    const std::vector<double> positions = canvas.tick_positions(Qt::Horizontal);
    canvas.set_fixed_ticks(Qt::Horizontal, positions, qv::chart::index_date_labels(positions, days(3)));
    // Three points at x = 0 to 2 get ticks every 0.5. Half positions round to the even index, 0.5
    // to 0 and 1.5 to 2, which is why the first and third dates appear twice and the second once.
    QCOMPARE(canvas.display_list().texts_of("xtick"),
             QStringList({"01-03-2025", "01-03-2025", "02-03-2025", "03-03-2025", "03-03-2025"}));
    canvas.set_view_limits({0.7, 1.3, 1, 3});
    QCOMPARE(canvas.tick_positions(Qt::Horizontal), positions);
    // Fixed positions are kept in full, but a label is drawn just when its tick lies in the view:
    // 1.0 is the one between 0.7 and 1.3.
    QCOMPARE(canvas.display_list().texts_of("xtick"), QStringList({"02-03-2025"}));
    canvas.set_view_limits({0.6, 0.9, 1, 3});
    // The view from 0.6 to 0.9 falls between the ticks at 0.5 and 1.0, and no new tick is made to
    // fill it.
    QCOMPARE(canvas.display_list().texts_of("xtick"), QStringList());
    // The y ticks follow the view.
    QCOMPARE(canvas.display_list().texts_of("ytick"), QStringList({"1.0", "1.5", "2.0", "2.5", "3.0"}));
  }

  void a_long_line_is_thinned_to_what_the_view_shows() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 8, 4, 100);
    QList<QPointF> points;
    for (int i = 0; i < 20000; ++i) points.push_back(QPointF(i, std::sin(i * 0.37) * 100 + i * 0.1));
    qv::chart::ChartLine* line = canvas.plot(points, {});
    const double width = canvas.plot_area().width();
    // The budget is four points for a pixel column plus one beyond each edge, so drawing cost
    // follows the width of the plot and not the 20000 points.
    QVERIFY(line->drawn_points() <= 4 * static_cast<qsizetype>(std::ceil(width)) + 2);
    // Thinning affects drawing alone; the display list still holds the full data.
    QCOMPARE(canvas.display_list().lines.first().data.size(), 20000);
    // Each pixel column keeps its lowest and highest point.
    QList<QPointF> drawn;
    for (QLineSeries* series : line->series()) drawn += series->points();
    double low = 1e9, high = -1e9;
    for (const QPointF& p : drawn) {
      low = std::min(low, p.y());
      high = std::max(high, p.y());
    }
    const std::optional<QRectF> bounds = line->data_bounds();
    // The bounds are in data coordinates, where a QRectF's top is the smaller y, so top is the
    // lowest value. Dropping an extreme while thinning would hide a peak or a trough.
    QCOMPARE(low, bounds->top());
    QCOMPARE(high, bounds->bottom());
    // Zoomed in, every point inside the view is drawn, with one beyond each edge.
    canvas.set_view_limits({100, 199.5, -200, 200});
    // Points 100 to 199 lie inside, and 99 and 200 are added so that the line runs on to both
    // edges: 102 in total, few enough to need no thinning.
    QCOMPARE(line->drawn_points(), 102);
  }

  // The NaN at x = 2 ends one series and starts another, since a single line series would draw
  // across the gap.
  void a_gap_splits_the_line() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 8, 4, 100);
    qv::chart::ChartLine* line = canvas.plot({{0, 0}, {1, 1}, {2, std::nan("")}, {3, 3}, {4, 4}, {5, 2}}, {});
    QCOMPARE(line->series().size(), 2);
    QCOMPARE(line->series()[0]->points(), QList<QPointF>({{0, 0}, {1, 1}}));
    QCOMPARE(line->series()[1]->points(), QList<QPointF>({{3, 3}, {4, 4}, {5, 2}}));
    // The NaN is left out of the range too: x from 0 to 5 gets a margin of 0.25, and y from 0 to 4
    // a margin of 0.2.
    QCOMPARE(canvas.view_limits().x0, -0.25);
    QCOMPARE(canvas.view_limits().y1, 4.2);
  }

  void png_is_the_figure_or_its_content_with_a_margin() {
    Workspace ws;
    const QString whole = ws.path("whole.png");
    const QString tight = ws.path("tight.png");
    qv::chart::ChartCanvas canvas(nullptr, 1.5, 1.5, 200);
    // With ticks, frame and contrasting background gone, the text is the one thing left for the
    // tight crop to find.
    canvas.set_ticks_visible(false);
    canvas.set_frame_visible(false);
    canvas.set_axes_background(Qt::white);
    qv::chart::TextStyle style;
    style.size_pt = 20;
    qv::chart::TextItem* text =
        canvas.add_text(QStringLiteral("XX"), {qv::chart::Coords::Axes, QPointF(0.5, 0.5)}, style, "mark");
    canvas.save_png(whole);
    canvas.save_png(tight, {true, 0.1});
    const QImage full(whole);
    QCOMPARE(full.size(), QSize(300, 300));
    // PNG stores its resolution in dots per metre: 200 / 0.0254 rounds to 7874.
    QCOMPARE(full.dotsPerMeterX(), static_cast<int>(std::lround(200 / 0.0254)));
    const QImage cropped(tight);
    // The text's box (ink within it) plus 0.1 inch, 20 pixels, each side.
    QVERIFY(cropped.width() <= text->box().width() + 40 + 2);
    // The lower limit asks for at least 10 pixels of ink between the margins, so a crop that lost
    // the text fails.
    QVERIFY(cropped.width() >= 40 + 10);
    QVERIFY(cropped.height() <= text->box().height() + 40 + 2);
  }

  // The donuts and the equity chart show their figure inside a style sheet's
  // frame: the figure, and the PNG the reports place by its pixel size, keep
  // width x dpi by height x dpi pixels all the same.
  void a_framed_figure_saves_at_its_own_size_data() {
    QTest::addColumn<bool>("donut");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("PDF donut, 1.5 in at 200 dpi") << true << 1.5 << 1.5 << 200.0 << QSize(300, 300);
    QTest::newRow("HTML donut, 4 in at 100 dpi") << true << 4.0 << 4.0 << 100.0 << QSize(400, 400);
    QTest::newRow("equity chart, 8 x 4 in at 100 dpi") << false << 8.0 << 4.0 << 100.0 << QSize(800, 400);
    QTest::newRow("equity chart, 8.8 x 4 in at 150 dpi") << false << 8.8 << 4.0 << 150.0 << QSize(1320, 600);
  }
  void a_framed_figure_saves_at_its_own_size() {
    QFETCH(bool, donut);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, dpi);
    QFETCH(QSize, pixels);
    Workspace ws;
    std::unique_ptr<qv::chart::ChartCanvas> canvas;
    // The plotting calls belong to the derived classes, so they are made before ownership moves to
    // the base pointer that the common checks use.
    if (donut) {
      auto pie = std::make_unique<PieChartCanvas>(nullptr, width, height, dpi);
      pie->plot_trade_outcomes(6, 4, 1);
      canvas = std::move(pie);
    } else {
      auto plot = std::make_unique<PlotCanvas>(nullptr, width, height, dpi);
      plot->plot_evolution({{charts_test::at(QStringLiteral("2025-03-05 10:00:00")), 1000.0},
                            {charts_test::at(QStringLiteral("2025-03-06 10:00:00")), 1050.0}});
      canvas = std::move(plot);
    }
    // Without a frame the size checks below would pass trivially.
    QVERIFY(canvas->frameWidth() > 0);
    QCOMPARE(canvas->size(), pixels);
    QCOMPARE(canvas->figure_size(), pixels);
    QCOMPARE(canvas->display_list().figure_size, pixels);
    const QString file = ws.path("figure.png");
    canvas->save_png(file);
    const QImage saved(file);
    QCOMPARE(saved.size(), pixels);
    // At 150 dpi this is 5905.51, stored as 5906, so the expected value must be rounded and not
    // truncated.
    QCOMPARE(saved.dotsPerMeterX(), static_cast<int>(std::lround(dpi / 0.0254)));
    // The frame is the widget's, not the figure's: the image's edges are the
    // figure's background.
    const QColor background = canvas->figure_background();
    // Two opposite corners touch all four edges, so a frame drawn into the image on any side would
    // show up.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(pixels.width() - 1, pixels.height() - 1)}) {
      QCOMPARE(saved.pixelColor(corner), background);
    }
  }

  void png_failure_names_the_file() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 2, 2, 100);
    // The folder does not exist and save_png must not create it; the error it throws starts with
    // the path, so a caller can tell which file failed.
    const QString bad = ws.path("no such folder/out.png");
    try {
      canvas.save_png(bad);
      QFAIL("no error");
    } catch (const std::runtime_error& e) {
      QVERIFY(QString::fromUtf8(e.what()).startsWith(bad + QStringLiteral(": ")));
    }
  }

  // Qt holds back resize events while a widget is hidden, so rendering can't depend on having
  // received one. Reports can therefore draw a canvas that is never put on screen, and a later
  // resize() still counts.
  void a_canvas_never_shown_draws_at_its_starting_size() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 1.5, 1.5, 200);
    QCOMPARE(canvas.size(), QSize(300, 300));
    QCOMPARE(canvas.render_image().size(), QSize(300, 300));
    canvas.resize(500, 200);
    QCOMPARE(canvas.render_image().size(), QSize(500, 200));
  }

  void hover_cursor_selects_within_five_pixels_only() {
    Workspace ws;
    qv::chart::ChartCanvas canvas(nullptr, 8, 4, 100);
    qv::chart::ChartLine* line = canvas.plot({{0, 0}, {1, 1}, {2, 0}}, {});
    qv::chart::HoverCursor cursor(&canvas, line);
    const QPointF p1 = canvas.data_to_display({1, 1});
    // Straight above the peak the nearest spot on the line is the peak itself, so the offset is
    // the distance: 4.9 pixels is within reach and 5.1 is not.
    QVERIFY(cursor.position_near(p1 + QPointF(0, -4.9)));
    QVERIFY(!cursor.position_near(p1 + QPointF(0, -5.1)));
    int added = 0;
    connect(&cursor, &qv::chart::HoverCursor::selection_added, this, [&] { ++added; });
    charts_test::move_to(canvas, p1);
    QCOMPARE(added, 1);
    QCOMPARE(cursor.selections().size(), 1U);
    QCOMPARE(cursor.selections().front().target, QPointF(1, 1));
    // The same position again makes no new selection; a button held makes none.
    charts_test::move_to(canvas, p1);
    // This spot is right on the line, so the held button is the sole reason that nothing is
    // selected.
    charts_test::move_to(canvas, canvas.data_to_display({0.5, 0.5}), Qt::LeftButton);
    QCOMPARE(added, 1);
    // Away from the line the selection stays.
    charts_test::move_to(canvas, p1 + QPointF(0, -40));
    QCOMPARE(cursor.selections().size(), 1U);
    // On a segment: the point of the segment under the pointer.
    charts_test::move_to(canvas, canvas.data_to_display({0.5, 0.5}));
    QCOMPARE(added, 2);
    // The new selection replaces the previous one, and its callout goes with it; otherwise boxes
    // would pile up as the pointer moves.
    QCOMPARE(cursor.selections().size(), 1U);
    QCOMPARE(canvas.display_list().callouts.size(), 1);
  }

  void the_annotation_keeps_inside_the_figure_and_its_last_placement() {
    Workspace ws;
    using Placement = qv::chart::CalloutItem::Placement;
    qv::chart::ChartCanvas canvas(nullptr, 8, 4, 100);
    qv::chart::ChartLine* line = canvas.plot({{0, 10}, {5, 5}, {10, 0}}, {});
    qv::chart::HoverCursor cursor(&canvas, line);
    // The text is set while the selection is being announced, because the size of the box, and so
    // the placement that fits, depends on it. Three lines make the box tall enough to leave the
    // figure near the top.
    connect(&cursor, &qv::chart::HoverCursor::selection_added, this,
            [](qv::chart::Selection* s) { s->annotation->set_text(QStringLiteral("first line\nsecond\nthird")); });
    auto placement_at = [&](const QPointF& data) {
      charts_test::move_to(canvas, canvas.data_to_display(data));
      return cursor.selections().front().annotation->placement();
    };
    // Up and left would leave the figure at the top: down and right keeps
    // the box in the figure and in the plotting area.
    QCOMPARE(placement_at({0, 10}), Placement::DownRight);
    // In the middle every placement fits: the last one stays.
    QCOMPARE(placement_at({5, 5}), Placement::DownRight);
    // Near the bottom right, up and left is the first that fits.
    QCOMPARE(placement_at({10, 0}), Placement::UpLeft);
    const QRectF box = canvas.display_list().callouts.first().box;
    const QPointF target = canvas.data_to_display({10, 0});
    // Display y grows downwards, so taking the offset from both coordinates puts the corner of the
    // box up and left of the target.
    QCOMPARE(box.bottomRight(), target - QPointF(canvas.px(15), canvas.px(15)));
  }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ChartLayerTest)
#include "test_chart_layer.moc"
