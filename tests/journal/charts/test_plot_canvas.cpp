// The equity chart: its points, labels and hover details for fixture trades, the screenshot thumbnail, and the trade dialog a press opens, saving into the right row.
#include "capital_evolution.h"
#include "charts_test_support.h"
#include "db_utils.h"
#include "plot_canvas.h"
#include "theme_manager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

using charts_test::HostWindow;
using charts_test::PageDouble;
using charts_test::TradeFixture;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Made during static initialisation, before QTEST_MAIN creates the application, so png_bytes must
// work without one. At 320 by 240 it has the proportions of the 160 by 120 thumbnail and scales to
// it exactly.
const QByteArray SCREENSHOT = charts_test::png_bytes(QColor("#336699"), QSize(320, 240));

// Three trades, handed in the store's order (close time as text).
std::vector<qv::TradeRow> fixture_trades() {
  // Starting from 1000, these give capitals of 1050, 1030 and 1060.5. The first trade has all its
  // details, with markup characters in the remark; the second has none of the optional ones; the
  // third has values that are present but empty, zero or not in the dialog's list.
  return {
      charts_test::trade({11, "ACC-1", "2025-03-05 10:00:00", "ESM5", 50.0, QStringLiteral("Bon <trade> & sortie"),
                          3.0, QStringLiteral("Calme"), SCREENSHOT}),
      charts_test::trade({12, "ACC-1", "2025-03-06 11:30:00", "NQM5", -20.0, {}, {}, {}, {}}),
      charts_test::trade({13, "ACC-1", "2025-03-07 09:15:00", "ESM5", 30.5, QString(), 0.0,
                          QStringLiteral("Euphorique"), QByteArray()}),
  };
}

QPointF point(const PlotCanvas& canvas, qsizetype k) {
  // Needs a chart that has been plotted and a k below its number of points. The position depends
  // on the current size and view, so tests ask for it again before each mouse action.
  return canvas.data_to_display(QPointF((*canvas._x_vals)[static_cast<std::size_t>(k)],
                                        (*canvas._capitals)[static_cast<std::size_t>(k)]));
}

// The page and main window above a chart, shown.
struct Hosted {
  // The main window is a member and owns the page, which owns the canvas; the raw pointers below
  // must not be deleted. With an empty database path neither the window nor the page names a
  // database.
  HostWindow main;
  PageDouble* page;
  PlotCanvas* canvas;
  explicit Hosted(const QString& db = {}) : main(db) {
    page = new PageDouble(&main, db);
    auto* layout = new QVBoxLayout(&main);
    layout->addWidget(page);
    auto* page_layout = new QVBoxLayout(page);
    canvas = new PlotCanvas(page, 8, 4, 100);
    page_layout->addWidget(canvas);
    main.resize(820, 420);
    main.show();
  }
  void plot(const std::vector<qv::TradeRow>& trades) {
    // Sorts the details into the order of the points before handing them over; the canvas pairs
    // point k with detail k only when the two orders agree. The starting capital is 1000
    // throughout.
    canvas->plot_evolution(qv::compute_account_evolution(trades, 1000.0), qv::trades_in_evolution_order(trades));
  }
};

// What a trade dialog showed.
struct DialogView {
  QString title;
  QString remark;
  QString evaluation;
  QString emotion;
  QStringList emotions;
  QString html;
  // The defaults are the opposite of what the dialog test expects of the first dialog, so a dialog
  // whose widgets could not be read fails the checks instead of slipping through.
  bool links_followed = true;
  bool preview_has_picture = false;
};

DialogView read_dialog(QWidget* dlg) {
  DialogView v;
  v.title = dlg->windowTitle();
  auto* rem = dlg->findChild<QComboBox*>("combo_rem");
  auto* eval = dlg->findChild<QComboBox*>("combo_eval");
  auto* emot = dlg->findChild<QComboBox*>("combo_emot");
  auto* browser = dlg->findChild<QTextBrowser*>("browser");
  auto* preview = dlg->findChild<QLabel*>("preview");
  // Returning early with only the title lets the test fail on its comparisons. Following a null
  // pointer here would crash inside the running dialog.
  if (rem == nullptr || eval == nullptr || emot == nullptr || browser == nullptr || preview == nullptr) return v;
  v.remark = rem->currentText();
  v.evaluation = eval->currentText();
  v.emotion = emot->currentText();
  for (int i = 0; i < emot->count(); ++i) v.emotions << emot->itemText(i);
  v.html = browser->toHtml();
  v.links_followed = browser->openLinks() || browser->openExternalLinks();
  v.preview_has_picture = !preview->pixmap().isNull();
  return v;
}

void click_button(QWidget* dlg, QDialogButtonBox::StandardButton which) {
  // Finds the button by its standard role and not by its caption, so the language of the button
  // texts does not matter.
  dlg->findChild<QDialogButtonBox*>("buttons")->button(which)->click();
}

// Presses the point and waits for its dialog to close, answered by `answers`.
bool press_point_and_wait(PlotCanvas& canvas, const QPointF& at) {
  // The spy is set up before the press so that no signal can be missed. Its wait counts only
  // signals that arrive while it runs, so the dialog must finish from the event loop and not
  // within the press itself.
  QSignalSpy finished(&canvas, &PlotCanvas::trade_dialog_finished);
  charts_test::press_at(canvas, at);
  return finished.wait(20000);
}

}  // namespace

// Most tests plot trades in a Hosted window, send mouse events and read the result from the
// display list or the hover text. Dialogs are answered by a ModalResponder, which has to be
// created before the press; its handlers are used in the order in which the modal windows appear,
// nested ones included.
class PlotCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls init before each test and each data row, ahead of the test's own Workspace. That
  // is why tests that depend on a particular theme apply it again once their Workspace exists.
  void init() { qv::apply_theme(); }

  void a_new_canvas_has_no_points_and_a_hidden_thumbnail() {
    Workspace ws;
    qv::apply_theme();
    PlotCanvas canvas;
    QCOMPARE(canvas.size(), QSize(800, 400));
    QVERIFY(!canvas.cursor);
    // Unset, not merely empty: these stay without a value until a chart has been plotted.
    QVERIFY(!canvas._trade_details && !canvas._x_vals && !canvas._capitals);
    QCOMPARE(canvas.tooltip_image->objectName(), QStringLiteral("tooltip_image"));
    QVERIFY(canvas.tooltip_image->isHidden());
    QCOMPARE(canvas.tooltip_image->size(), QSize(160, 120));
    QCOMPARE(canvas.tooltip_image->styleSheet(), QStringLiteral("border:2px solid white;"));
    // The thumbnail lies over the chart. If it took mouse events itself, moving onto it would
    // interrupt the hover that shows it.
    QVERIFY(canvas.tooltip_image->testAttribute(Qt::WA_TransparentForMouseEvents));
    const qv::chart::DisplayList list = canvas.display_list();
    QCOMPARE(list.figure_background, QColor("#1f1f1f"));
    QCOMPARE(list.texts_of("xtick"), QStringList({"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
  }

  void points_labels_and_colours_of_the_fixture() {
    Workspace ws;
    qv::apply_theme();
    Hosted h;
    h.plot(fixture_trades());
    const qv::chart::DisplayList list = h.canvas->display_list();
    QCOMPARE(list.lines.size(), 1);
    const qv::chart::DrawnLine& line = list.lines.first();
    // The x values are the positions 0, 1, 2 and not times, so points are evenly spaced whatever
    // the gap between the trades. The capitals run 1000 + 50 = 1050, then -20 = 1030, then +30.5 =
    // 1060.5.
    QCOMPARE(line.data, QList<QPointF>({{0, 1050.0}, {1, 1030.0}, {2, 1060.5}}));
    QCOMPARE(line.colour, QColor("#55aa00"));
    QCOMPARE(line.width_pt, 1.0);
    QVERIFY(line.marker.visible);
    QCOMPARE(line.marker.size_pt, 4.0);
    QCOMPARE(line.marker.face, QColor("#00aa00"));
    QCOMPARE(line.marker.edge, QColor("#e74c3c"));
    QCOMPARE(list.texts_of("title"), QStringList{"Évolution du compte"});
    QCOMPARE(list.first_text("title")->size_pt, 12.0);
    QCOMPARE(list.texts_of("ylabel"), QStringList{"Capital"});
    QCOMPARE(list.first_text("ylabel")->colour, QColor("#c3c300"));
    // Ticks at -0.5, 0, ..., 2.5 over the view -0.1 .. 2.1; those inside it drawn.
    QCOMPARE(h.canvas->tick_positions(Qt::Horizontal), std::vector<double>({-0.5, 0, 0.5, 1, 1.5, 2, 2.5}));
    // Five of the seven ticks are in view. A tick between two points takes the date of a
    // neighbour, and the expected texts fit rounding half to even: 0.5 goes to point 0, the 5th,
    // and 1.5 goes to point 2, the 7th.
    QCOMPARE(list.texts_of("xtick"), QStringList({"05-03-2025", "05-03-2025", "06-03-2025", "07-03-2025",
                                                  "07-03-2025"}));
    QCOMPARE(list.first_text("xtick")->rotation, 45.0);
    QCOMPARE(list.texts_of("ytick"), QStringList({"1030", "1040", "1050", "1060"}));
    QCOMPARE(list.grids.size(), 2);
    QCOMPARE(list.grids.first().style.pen, Qt::DashLine);
    QCOMPARE(list.grids.first().style.alpha, 0.3);
    QCOMPARE(list.grids.first().style.colour, QColor("#838383"));
    // The stored x values are what the hover and the press are matched against, so they must agree
    // with the drawn line.
    QCOMPARE(*h.canvas->_x_vals, std::vector<double>({0, 1, 2}));
  }

  void an_empty_evolution_shows_no_data_and_keeps_the_last_points() {
    Workspace ws;
    Hosted h;
    h.plot(fixture_trades());
    // Plotted after a real chart so that both halves can be checked: the drawing is emptied, while
    // the points, details and cursor of the earlier chart remain.
    h.canvas->plot_evolution({});
    const qv::chart::DisplayList list = h.canvas->display_list();
    QVERIFY(list.lines.isEmpty());
    QCOMPARE(list.texts_of("no_data"), QStringList{"Aucune donnée"});
    QCOMPARE(list.first_text("no_data")->colour, QColor("red"));
    QCOMPARE(list.first_text("no_data")->anchor, list.plot_area.center());
    QVERIFY(list.texts_of("title").isEmpty() && list.texts_of("ylabel").isEmpty() && list.grids.isEmpty());
    // Code that reads these members must not take them as proof that points are on screen; after
    // an empty plot they describe the previous chart.
    QCOMPARE(h.canvas->_x_vals->size(), 3U);
    QVERIFY(h.canvas->_trade_details);
    QVERIFY(h.canvas->cursor);
  }

  // An account without trades builds its chart empty; a start date after the
  // end date empties a chart that showed trades: both label the default
  // 0 to 1 ranges in the theme's tick colour, not in black.
  void an_empty_chart_labels_its_ticks_in_the_theme_colour_data() {
    // Each theme is tried with and without an earlier chart, since plotting trades changes the
    // tick style and the empty chart has to undo that.
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("after_trades");
    QTest::addColumn<QColor>("colour");
    const QString black_gold = QString::fromUtf8(qv::DEFAULT_THEME);
    const QString dark = QString::fromUtf8(qv::DARK_THEME);
    QTest::newRow("BlackGold, no trades") << black_gold << false << QColor("#c3c300");
    QTest::newRow("BlackGold, start after end") << black_gold << true << QColor("#c3c300");
    QTest::newRow("Thème Foncé, no trades") << dark << false << QColor("#dedede");
    QTest::newRow("Thème Foncé, start after end") << dark << true << QColor("#dedede");
  }
  void an_empty_chart_labels_its_ticks_in_the_theme_colour() {
    QFETCH(QString, theme);
    QFETCH(bool, after_trades);
    QFETCH(QColor, colour);
    Workspace ws;
    // Saved after the Workspace is made and before the theme is applied and the chart built, as
    // each step uses what the one before it left.
    qv::save_theme_config(theme);
    qv::apply_theme();
    Hosted h;
    if (after_trades) h.plot(fixture_trades());
    h.canvas->plot_evolution({});
    const qv::chart::DisplayList list = h.canvas->display_list();
    const QStringList ranges({"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"});
    QCOMPARE(list.texts_of("xtick"), ranges);
    QCOMPARE(list.texts_of("ytick"), ranges);
    const QImage drawn = h.canvas->render_image();
    for (const qv::chart::DrawnText& t : list.texts) {
      if (t.role != QLatin1String("xtick") && t.role != QLatin1String("ytick")) continue;
      QCOMPARE(t.colour, colour);
      // Back to the chart's default ticks: upright, at the default size.
      QCOMPARE(t.rotation, 0.0);
      QCOMPARE(t.size_pt, 10.0);
      // And painted so: the label's ink is the colour.
      bool inked = false;
      // Widening the box to whole pixels could push it past the picture's edge; the intersection
      // keeps pixelColor inside its valid range.
      const QRect box = t.box.toAlignedRect().intersected(drawn.rect());
      for (int y = box.top(); y <= box.bottom() && !inked; ++y) {
        // One pixel of exactly the right colour is enough. Smoothed edges blend with the
        // background, so asking for more would make the check depend on the font.
        for (int x = box.left(); x <= box.right() && !inked; ++x) inked = drawn.pixelColor(x, y) == colour;
      }
      QVERIFY2(inked, qPrintable(t.text));
    }
  }

  // Laid out in a page, the equity chart's figure is the whole widget: its
  // frame is drawn over the figure's edge, and the drawing surface inside the
  // frame shows the figure's own pixels there, one to one.
  void the_figure_fills_the_widget_under_its_frame() {
    Workspace ws;
    Hosted h;
    h.plot(fixture_trades());
    h.main.resize(1200, 330);
    // The new size reaches the canvas through two layouts, which may need the event loop, so the
    // comparison is retried. Each layout takes its left margin twice: with margins of 9 the canvas
    // would be 1200 - 18 - 18 = 1164 wide.
    QTRY_COMPARE(h.canvas->width(), h.main.width() - 2 * h.main.layout()->contentsMargins().left() -
                                        2 * h.page->layout()->contentsMargins().left());
    const QSize size = h.canvas->size();
    // Without a frame the figure and the drawing surface would coincide, and the comparison of
    // offsets below would prove nothing.
    QVERIFY(h.canvas->frameWidth() > 0);
    QCOMPARE(h.canvas->figure_size(), size);
    QCOMPARE(h.canvas->display_list().figure_size, size);
    const QImage figure = h.canvas->render_image();
    QCOMPARE(figure.size(), size);
    const QRect surface = h.canvas->viewport()->geometry();
    QCOMPARE(surface, h.canvas->rect().adjusted(1, 1, -1, -1));
    // Both pictures are brought to one format first, because QImage equality should rest on the
    // pixels here and not on how each picture stores its alpha.
    QCOMPARE(h.canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
             figure.copy(surface).convertToFormat(QImage::Format_RGB32));
    // The style sheet's black frame still shows around it.
    const QImage shown = h.canvas->grab().toImage();
    // One pixel in the middle of the left edge and one in the middle of the bottom edge, away from
    // the corners.
    QCOMPARE(shown.pixelColor(0, size.height() / 2), QColor("#000000"));
    QCOMPARE(shown.pixelColor(size.width() / 2, size.height() - 1), QColor("#000000"));
  }

  void points_without_a_date_are_left_out() {
    Workspace ws;
    Hosted h;
    // Dropping undated points differs from having no evolution at all: the chart still gets its
    // title and a line, though a line with no points in it, and no "Aucune donnée" text.
    h.canvas->plot_evolution({{std::nullopt, 1000.0}, {std::nullopt, 1100.0}});
    const qv::chart::DisplayList list = h.canvas->display_list();
    QVERIFY(list.lines.first().data.isEmpty());
    QCOMPARE(list.texts_of("title"), QStringList{"Évolution du compte"});
    // The ticks are there, but with no date to name them their labels are empty strings.
    for (const QString& label : list.texts_of("xtick")) QVERIFY(label.isEmpty());
    QVERIFY(h.canvas->_x_vals->empty());
  }

  void one_point_repeats_its_date() {
    Workspace ws;
    Hosted h;
    // A single point still gets several ticks around it. Those beside it have no point of their
    // own, so they must fall back on the only date there is.
    h.canvas->plot_evolution({{qv::parse_dt(QStringView(u"2025-03-05 10:00:00")), 1000.0}});
    const QStringList labels = h.canvas->display_list().texts_of("xtick");
    // Guards the loop below, which would pass without checking anything if no labels were drawn.
    QVERIFY(labels.size() > 1);
    for (const QString& label : labels) QCOMPARE(label, QStringLiteral("05-03-2025"));
  }

  void hover_shows_the_trade_and_its_thumbnail() {
    Workspace ws;
    qv::apply_theme();
    Hosted h;
    h.plot(fixture_trades());
    charts_test::move_to(*h.canvas, point(*h.canvas, 0) + QPointF(1, 1));
    // The values keep their stored types: the real 50.0 is written with its decimal and not as 50.
    // The markup characters stay as they are, since the hover box shows plain text.
    QCOMPARE(h.canvas->hover_text(), QStringLiteral("ID: 11\nCompte: ACC-1\nSymbole: ESM5\nProfit/Loss: 50.0\n"
                                                    "Remarques: Bon <trade> & sortie\nÉvaluation: 3.0\n"
                                                    "État émotionnel: Calme"));
    const qv::chart::DisplayList list = h.canvas->display_list();
    QCOMPARE(list.callouts.size(), 1);
    const qv::chart::DrawnCallout& box = list.callouts.first();
    QCOMPARE(box.face, QColor("#b1b100"));
    QCOMPARE(box.text_colour, QColor("#ffffff"));
    QCOMPARE(box.edge, QColor("#b0b000"));
    QVERIFY(!box.arrow_visible);
    QVERIFY(h.canvas->tooltip_image->isVisible());
    QVERIFY(!h.canvas->tooltip_image->pixmap().isNull());
    QCOMPARE(h.canvas->tooltip_image->pixmap().size(), QSize(160, 120));
    const int width = h.canvas->width();
    // The thumbnail sits 5 pixels to the right of the hover box and 5 above it, 125 being its
    // height of 120 plus the gap. It is held inside the widget: at a width of 800 its left edge
    // stops at 635, and a box whose top is at 100 would give -25 and is raised to 5.
    QCOMPARE(h.canvas->tooltip_image->pos(),
             QPoint(std::min(static_cast<int>(box.box.right()) + 5, width - 165),
                    std::max(static_cast<int>(box.box.top()) - 125, 5)));

    // A trade without a screenshot: None for what it lacks, no thumbnail.
    charts_test::move_to(*h.canvas, point(*h.canvas, 1));
    QCOMPARE(h.canvas->hover_text(), QStringLiteral("ID: 12\nCompte: ACC-1\nSymbole: NQM5\nProfit/Loss: -20.0\n"
                                                    "Remarques: None\nÉvaluation: None\nÉtat émotionnel: None"));
    // The thumbnail of the first point has to be hidden again, or it would appear to belong to
    // this trade.
    QVERIFY(h.canvas->tooltip_image->isHidden());
  }

  void hover_stays_inside_the_plotting_area_and_goes_outside_it() {
    Workspace ws;
    Hosted h;
    h.plot(fixture_trades());
    // Starts on point 0, whose trade has a screenshot, so there is a thumbnail to follow through
    // the next two moves.
    charts_test::move_to(*h.canvas, point(*h.canvas, 0));
    QVERIFY(h.canvas->tooltip_image->isVisible());
    const QRectF plot = h.canvas->plot_area();
    // The middle of the view lies over point 1, whose trade has no screenshot. A thumbnail that is
    // still visible therefore means that the hover of point 0 was kept while the pointer was
    // inside the area but away from the points.
    charts_test::move_to(*h.canvas, QPointF(plot.center().x(), plot.bottom() - 2));
    QVERIFY(!h.canvas->hover_text().isEmpty());
    QVERIFY(h.canvas->tooltip_image->isVisible());
    // Twenty pixels below the plotting area the text, the hover box and the thumbnail must go
    // together.
    charts_test::move_to(*h.canvas, QPointF(plot.center().x(), plot.bottom() + 20));
    QVERIFY(h.canvas->hover_text().isEmpty());
    QVERIFY(h.canvas->display_list().callouts.isEmpty());
    QVERIFY(h.canvas->tooltip_image->isHidden());
  }

  void periodic_views_show_date_and_capital() {
    Workspace ws;
    Hosted h;
    // No trades are passed along, as for a view by week or month, so the hover falls back on the
    // point's date and its capital with two decimals: -20.456 becomes -20.46.
    h.canvas->plot_evolution({{qv::parse_dt(QStringView(u"2025-03-05 10:00:00")), 980.5},
                              {qv::parse_dt(QStringView(u"2025-03-12 10:00:00")), -20.456}});
    charts_test::move_to(*h.canvas, point(*h.canvas, 0));
    QCOMPARE(h.canvas->hover_text(), QStringLiteral("Date: 05-03-2025\nCapital: 980.50"));
    charts_test::move_to(*h.canvas, point(*h.canvas, 1));
    QCOMPARE(h.canvas->hover_text(), QStringLiteral("Date: 12-03-2025\nCapital: -20.46"));
    QVERIFY(h.canvas->tooltip_image->isHidden());
  }

  void details_in_another_order_than_the_points_are_never_paired() {
    Workspace ws;
    Hosted h;
    // The store's order by text puts 10:00 before 9:00; the points follow time.
    std::vector<qv::TradeRow> trades = {
        charts_test::trade({21, "ACC-1", "2025-03-05 10:00:00", "ESM5", 10.0, {}, {}, {}, {}}),
        charts_test::trade({22, "ACC-1", "2025-03-05 9:00:00", "ESM5", 20.0, {}, {}, {}, {}}),
    };
    // The details are passed unsorted on purpose. Trade 22 closed first, so point 0 is 1000 + 20 =
    // 1020, but detail 0 is trade 21. The canvas must notice the mismatch and show no trade at all
    // instead of the wrong one.
    h.canvas->plot_evolution(qv::compute_account_evolution(trades, 1000.0), trades);
    charts_test::move_to(*h.canvas, point(*h.canvas, 0));
    QCOMPARE(h.canvas->hover_text(), QStringLiteral("Date: 05-03-2025\nCapital: 1020.00"));
    QVERIFY(h.canvas->trade_of_point(0) == nullptr);
    // The same trades through the helper, which sorts the details by time: now each point finds
    // its own trade, 22 before 21.
    h.plot(trades);
    QCOMPARE(std::get<long long>((*h.canvas->trade_of_point(0))[qv::TRADE_ID]), 22);
    QCOMPARE(std::get<long long>((*h.canvas->trade_of_point(1))[qv::TRADE_ID]), 21);
  }

  // The limit is inclusive: exactly 6 pixels still opens the dialog and 6.3 no longer does. One
  // offset runs along x and the other along y, so the distance is tried in both directions.
  void a_press_opens_the_point_within_six_pixels_data() {
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("opens");
    QTest::newRow("on the point") << QPointF(0, 0) << true;
    QTest::newRow("six pixels away") << QPointF(6, 0) << true;
    QTest::newRow("a little farther") << QPointF(0, 6.3) << false;
  }
  void a_press_opens_the_point_within_six_pixels() {
    Workspace ws;
    QFETCH(QPointF, offset);
    QFETCH(bool, opens);
    Hosted h;
    h.plot(fixture_trades());
    // Brings up a hover first, as the checks after the press could not otherwise tell a cleared
    // hover from one that never appeared.
    charts_test::move_to(*h.canvas, point(*h.canvas, 0));
    QVERIFY(h.canvas->tooltip_image->isVisible());
    ModalResponder responder({ModalResponder::reject()});
    QSignalSpy finished(h.canvas, &PlotCanvas::trade_dialog_finished);
    // Pressed with the right button, so opening the dialog is not tied to the left one. The point
    // is number 1 while the hover was on number 0, so the trade must come from the place of the
    // press.
    charts_test::press_at(*h.canvas, point(*h.canvas, 1) + offset, Qt::RightButton);
    // Every press clears the hover.
    QVERIFY(h.canvas->tooltip_image->isHidden());
    QVERIFY(h.canvas->hover_text().isEmpty());
    if (opens) {
      QVERIFY(finished.wait(20000));
      // The signal carries the id of the trade, 12 for point 1, and not the index of the point.
      QCOMPARE(finished.first().first().toLongLong(), 12LL);
      QCOMPARE(responder.titles(), QStringList{"Détails du Trade"});
    } else {
      QCOMPARE(finished.size(), 0);
      QVERIFY(responder.seen().empty());
    }
  }

  void the_dialog_shows_the_trade() {
    Workspace ws;
    Hosted h;
    h.plot(fixture_trades());
    DialogView first, third;
    // Two handlers for two presses: the first dialog reads the complete trade and the second the
    // one with empty values.
    ModalResponder responder({[&](QWidget* d) { first = read_dialog(d); click_button(d, QDialogButtonBox::Cancel); },
                              [&](QWidget* d) { third = read_dialog(d); click_button(d, QDialogButtonBox::Cancel); }});
    QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 0)));
    QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 2)));
    QCOMPARE(first.title, QStringLiteral("Détails du Trade"));
    QCOMPARE(first.remark, QStringLiteral("Bon <trade> & sortie"));
    // The stored real 3.0 must match the entry "3" of the list; written as "3.0" it would match
    // none.
    QCOMPARE(first.evaluation, QStringLiteral("3"));
    QCOMPARE(first.emotion, QStringLiteral("Calme"));
    QCOMPARE(first.emotions, QStringList({"Calme", "Stressé", "Confiant", "Impulsif", "Neutre", "Ennui"}));
    QVERIFY(first.preview_has_picture);
    // The remark is typed in freely, so the text browser must not open anything it might contain
    // as a link.
    QVERIFY(!first.links_followed);
    // Values are shown as text, markup and all.
    QVERIFY(first.html.contains(QStringLiteral("Bon &lt;trade&gt; &amp; sortie")));
    QVERIFY(first.html.contains(QStringLiteral("Profit/Loss:")));
    QVERIFY(first.html.contains(QStringLiteral("50.0")));
    // An evaluation of 0 shows "1"; a state not in the list shows the first.
    QCOMPARE(third.evaluation, QStringLiteral("1"));
    QCOMPARE(third.emotion, QStringLiteral("Calme"));
    QCOMPARE(third.remark, QString());
    QVERIFY(!third.preview_has_picture);
    // Closing with the Cancel button counts as well: two cancelled dialogs, two refreshes.
    QCOMPARE(h.main.refreshes, 2);
  }

  void save_writes_the_pressed_trade_into_its_own_row() {
    Workspace ws;
    const QString db = ws.path("trades.db");
    // Creates the account with no trades, so that the two rows inserted next are the only ones.
    shell_test::make_trades_db(db, {{"ACC-1", 1000.0}}, 0);
    // Unpadded hours: the store's order by text differs from the order in time.
    shell_test::exec_sql(db, "INSERT INTO trades (trade_account, close_datetime, profit_loss, remarks) VALUES "
                             "('ACC-1', '2025-03-05 10:00:00', 10.0, 'ten'), "
                             "('ACC-1', '2025-03-05 9:00:00', 20.0, 'nine')");
    const std::vector<qv::TradeRow> trades = qv::fetch_all_trades_for_account(db, "ACC-1");
    // Makes sure the setup does what the test needs: as text "10:00" sorts before "9:00", so the
    // store's first row is the later trade. If row and point indexes were mixed up, the save would
    // land in the wrong row.
    QCOMPARE(qv::text_of(trades[0][qv::TRADE_REMARKS]), QStringLiteral("ten"));
    Hosted h(db);
    h.plot(trades);
    // Point 0 is the 9 o'clock trade.
    DialogView seen;
    // The handler runs while the dialog is open. Save then brings up a message box, which takes
    // the second answer before the click returns.
    ModalResponder responder({[&](QWidget* d) {
                                seen = read_dialog(d);
                                d->findChild<QComboBox*>("combo_rem")->setEditText(QStringLiteral("revu"));
                                d->findChild<QComboBox*>("combo_eval")->setCurrentText(QStringLiteral("4"));
                                d->findChild<QComboBox*>("combo_emot")->setCurrentText(QStringLiteral("Confiant"));
                                click_button(d, QDialogButtonBox::Save);
                              },
                              ModalResponder::accept()});
    QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 0)));
    // Checked before the stored rows, since it tells a dialog opened for the wrong trade from a
    // save that went to the wrong row.
    QCOMPARE(seen.remark, QStringLiteral("nine"));
    QCOMPARE(responder.titles(), QStringList({"Détails du Trade", "Enregistré"}));
    QCOMPARE(responder.texts().last(), QStringLiteral("Détails enregistrés."));
    QCOMPARE(h.main.refreshes, 1);
    const std::vector<qv::TradeRow> after = qv::fetch_all_trades_for_account(db, "ACC-1");
    QCOMPARE(qv::text_of(after[0][qv::TRADE_REMARKS]), QStringLiteral("ten"));
    // The other trade keeps its missing evaluation, so the update touched one row and not the
    // whole account.
    QVERIFY(qv::is_null(after[0][qv::TRADE_EVALUATION]));
    QCOMPARE(qv::text_of(after[1][qv::TRADE_REMARKS]), QStringLiteral("revu"));
    QCOMPARE(std::get<double>(after[1][qv::TRADE_EVALUATION]), 4.0);
    QCOMPARE(qv::text_of(after[1][qv::TRADE_EMOTION_STATE]), QStringLiteral("Confiant"));
    // No picture was chosen, and the column must stay NULL instead of becoming an empty blob.
    QVERIFY(qv::is_null(after[1][qv::TRADE_SCREENSHOT]));
  }

  void save_stores_a_chosen_image_and_cancel_stores_nothing() {
    Workspace ws;
    const QString db = ws.path("trades.db");
    shell_test::make_trades_db(db, {{"ACC-1", 1000.0}}, 1);
    const QString picture = ws.path("shot.png");
    const QByteArray bytes = charts_test::png_bytes(QColor("#00ff00"), QSize(40, 30));
    ws.write_file("shot.png", bytes);
    Hosted h(db);
    h.plot(qv::fetch_all_trades_for_account(db, "ACC-1"));
    // Builds a handler that clicks the image button and then the given one. The first click opens
    // a file dialog and returns only once the responder has answered it. The button is captured by
    // value because the handler outlives this call.
    auto choose_then = [&](QDialogButtonBox::StandardButton button) {
      return [button](QWidget* d) {
        d->findChild<QPushButton*>("btn_img")->click();
        click_button(d, button);
      };
    };
    {
      // The trade dialog opens first and the file dialog inside it, so the answers stand in that
      // order. The braces end this responder before the next one is made.
      ModalResponder responder({choose_then(QDialogButtonBox::Cancel), ModalResponder::pick_file(picture)});
      QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 0)));
      // The picture was picked but not saved, so choosing it must change the dialog alone and not
      // the database.
      QCOMPARE(shell_test::count_rows(db, "SELECT COUNT(*) FROM trades WHERE screenshot IS NOT NULL"), 0);
      QCOMPARE(h.main.refreshes, 1);
    }
    {
      ModalResponder responder(
          {choose_then(QDialogButtonBox::Save), ModalResponder::pick_file(picture), ModalResponder::accept()});
      QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 0)));
      const std::vector<qv::TradeRow> after = qv::fetch_all_trades_for_account(db, "ACC-1");
      // The stored bytes equal those of the file, so the picture is kept as chosen and not encoded
      // anew.
      QCOMPARE(std::get<QByteArray>(after[0][qv::TRADE_SCREENSHOT]), bytes);
      QCOMPARE(h.main.refreshes, 2);
    }
  }

  void save_without_a_main_window_or_database_keeps_the_dialog_open() {
    Workspace ws;
    // A chart under a page that knows no database and no main window.
    QWidget alone;
    auto* canvas = new PlotCanvas(&alone, 8, 4, 100);
    alone.show();
    canvas->plot_evolution(qv::compute_account_evolution(fixture_trades(), 1000.0),
                           qv::trades_in_evolution_order(fixture_trades()));
    bool open_after_save = false;
    ModalResponder responder({[&](QWidget* d) {
                                click_button(d, QDialogButtonBox::Save);
                                // Read after the error box has been answered, since the click on
                                // Save returns only then. The Cancel that follows is needed to end
                                // the dialog, or the wait for its closing would run out.
                                open_after_save = d->isVisible();
                                click_button(d, QDialogButtonBox::Cancel);
                              },
                              ModalResponder::accept()});
    QVERIFY(press_point_and_wait(*canvas, point(*canvas, 0)));
    QVERIFY(open_after_save);
    QCOMPARE(responder.titles(), QStringList({"Détails du Trade", "Erreur"}));
    QCOMPARE(responder.texts().last(), QStringLiteral("Impossible de trouver la DB ou la fenêtre principale."));
  }

  void a_database_error_is_shown_and_nothing_reloads() {
    Workspace ws;
    // The file exists but is not in SQLite's format, so the failure comes from the database
    // library and not from a missing path.
    ws.write_file("broken.db", "this is no database at all, not even close to one");
    Hosted h(ws.path("broken.db"));
    h.plot(fixture_trades());
    bool open_after_save = false;
    ModalResponder responder({[&](QWidget* d) {
                                click_button(d, QDialogButtonBox::Save);
                                open_after_save = d->isVisible();
                                // Closes the dialog directly through reject(). The Cancel button
                                // is avoided here because in the tests above pressing it is
                                // followed by a refresh, and this test expects none.
                                static_cast<QDialog*>(d)->reject();
                              },
                              ModalResponder::accept()});
    QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 0)));
    QVERIFY(open_after_save);
    QCOMPARE(responder.titles(), QStringList({"Détails du Trade", "Erreur"}));
    // Only its presence is checked, as the wording comes from the database library.
    QVERIFY(!responder.texts().last().isEmpty());
    QCOMPARE(h.main.refreshes, 0);
  }

  // A save that does not reach the database (the trade went with a merge, or
  // the synchronisation client holds the write lock for longer than the busy
  // wait) is an error: the dialog stays open with what the trader chose and
  // nothing reloads; once the cause is gone, Save again stores it.
  void a_save_that_does_not_reach_the_database_keeps_the_dialog_open_data() {
    // The cause travels as an int and is cast back in the test, which saves registering the enum
    // as a meta type for the data table.
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("the trade was removed")
        << int(shell_test::SaveBlocker::TradeRemoved)
        << QStringLiteral("Rien n'a été enregistré : ce trade n'est plus dans la base de données (la synchronisation "
                          "l'a retiré ou il a été supprimé).");
    QTest::newRow("the database is locked")
        << int(shell_test::SaveBlocker::DatabaseLocked)
        << QStringLiteral("Rien n'a été enregistré : la base de données est occupée par une autre écriture "
                          "(database is locked). Réessayez dans un instant.");
  }
  void a_save_that_does_not_reach_the_database_keeps_the_dialog_open() {
    QFETCH(int, cause);
    QFETCH(QString, message);
    Workspace ws;
    const QString db = ws.path("trades.db");
    shell_test::make_trades_db(db, {{"ACC-1", 1000.0}}, 2);
    // Sorted by id so that two snapshots can be compared row by row.
    constexpr char ALL_TRADES[] = "SELECT * FROM trades ORDER BY id";
    Hosted h(db);
    h.plot(qv::fetch_all_trades_for_account(db, "ACC-1"));
    std::vector<std::vector<qv::Value>> stored;
    QStringList first_try;
    // Starts at -1, a value no count can have, so a handler that never ran cannot be mistaken for
    // zero refreshes.
    int refreshes_after_first_try = -1;
    bool nothing_written = false;
    ModalResponder responder({[&](QWidget* d) {
                                d->findChild<QComboBox*>("combo_rem")->setEditText(QStringLiteral("revu"));
                                d->findChild<QComboBox*>("combo_eval")->setCurrentText(QStringLiteral("4"));
                                d->findChild<QComboBox*>("combo_emot")->setCurrentText(QStringLiteral("Confiant"));
                                // The obstacle is put up while the dialog is open, after it has
                                // loaded the trade, and aims at trade 1, the one being edited.
                                shell_test::SaveBlocker blocker(db, 1, shell_test::SaveBlocker::Cause(cause));
                                // Taken after the obstacle is in place, so a removed trade is
                                // already missing from it and the later comparison shows only what
                                // the failed save itself changed.
                                stored = shell_test::rows_of(db, ALL_TRADES);
                                click_button(d, QDialogButtonBox::Save);
                                // Reads the dialog again after the failure to show that the three
                                // entries were neither reset nor reloaded.
                                const DialogView v = read_dialog(d);
                                first_try = {d->isVisible() ? "open" : "closed", v.remark, v.evaluation, v.emotion};
                                refreshes_after_first_try = h.main.refreshes;
                                nothing_written = shell_test::rows_of(db, ALL_TRADES) == stored;
                                // Saving again in the same dialog, without entering anything anew,
                                // must now succeed.
                                blocker.clear();
                                click_button(d, QDialogButtonBox::Save);
                              },
                              ModalResponder::accept(), ModalResponder::accept()});
    // Point 0 is trade 1, the earlier one.
    QVERIFY(press_point_and_wait(*h.canvas, point(*h.canvas, 0)));
    // The order tells the story: the dialog, the error of the first Save, the confirmation of the
    // second. The two accept answers above belong to the two message boxes.
    QCOMPARE(responder.titles(), QStringList({"Détails du Trade", "Erreur", "Enregistré"}));
    QCOMPARE(responder.texts().value(1), message);
    QCOMPARE(first_try, QStringList({"open", "revu", "4", "Confiant"}));
    QCOMPARE(refreshes_after_first_try, 0);
    QVERIFY2(nothing_written, "the failed save wrote something");
    // Zero after the failure and one at the end, so only the successful save led to a reload.
    QCOMPARE(h.main.refreshes, 1);
    const std::vector<qv::TradeRow> after = qv::fetch_all_trades_for_account(db, "ACC-1");
    QCOMPARE(std::get<long long>(after[0][qv::TRADE_ID]), 1LL);
    QCOMPARE(qv::text_of(after[0][qv::TRADE_REMARKS]), QStringLiteral("revu"));
    QCOMPARE(std::get<double>(after[0][qv::TRADE_EVALUATION]), 4.0);
    QCOMPARE(qv::text_of(after[0][qv::TRADE_EMOTION_STATE]), QStringLiteral("Confiant"));
  }

  void a_page_deleted_while_its_dialog_runs_leaves_nothing_behind() {
    Workspace ws;
    Hosted h(ws.path("trades.db"));
    h.plot(fixture_trades());
    // The main window replaces the page while the dialog runs (a reload of
    // the account list, for one): the page, the chart and the dialog go.
    QPointer<PageDouble> page(h.page);
    QSignalSpy gone(h.page, &QObject::destroyed);
    // The handler leaves the dialog open. deleteLater postpones the deletion to the event loop, so
    // the page is not destroyed beneath the handler that asked for it.
    ModalResponder responder({[&](QWidget*) { page->deleteLater(); }});
    charts_test::press_at(*h.canvas, point(*h.canvas, 0));
    QVERIFY(gone.wait(20000));
    QVERIFY(!page);
    // Unlike a cancelled dialog, one that goes down with its page must not call for a refresh.
    QCOMPARE(h.main.refreshes, 0);
    QCOMPARE(responder.titles(), QStringList{"Détails du Trade"});
  }

  void the_nearest_database_is_the_page_s() {
    Workspace ws;
    HostWindow main(QStringLiteral("/main.db"));
    PageDouble page(&main, QStringLiteral("/page.db"));
    // The chain of parents is inner, page, main; the lookup climbs it and takes the first database
    // it meets.
    QWidget inner(&page);
    QCOMPARE(qv::nearest_trade_db_file(&inner), QStringLiteral("/page.db"));
    // An empty path does not end the search: the page is passed over and the window's database is
    // found.
    page.db_file.clear();
    QCOMPARE(qv::nearest_trade_db_file(&inner), QStringLiteral("/main.db"));
    // The cast gives both sides the same pointer type, so the comparison holds even if the
    // interface is not the first base of the window class.
    QCOMPARE(qv::outermost_tabs_refresher(&inner), static_cast<qv::TabsRefresher*>(&main));
    QWidget stray;
    QVERIFY(qv::outermost_tabs_refresher(&stray) == nullptr);
    QCOMPARE(qv::nearest_trade_db_file(&stray), QString());
  }

  void plain_value_texts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The kind is an index into the array of values in the test, so rows and array have to be
    // changed together. A whole real keeps its decimal, 3.0, which tells it from an integer such
    // as 7.
    QTest::newRow("none") << 0 << "None";
    QTest::newRow("integer") << 1 << "7";
    QTest::newRow("whole real") << 2 << "3.0";
    QTest::newRow("real") << 3 << "1250.5";
    QTest::newRow("text") << 4 << "ESM5";
  }
  void plain_value_texts() {
    QFETCH(int, kind);
    // The 7LL picks the long long alternative explicitly, the type in which trade ids are read
    // elsewhere in these tests.
    const qv::Value values[] = {qv::Value(), qv::Value(7LL), qv::Value(3.0), qv::Value(1250.5),
                                qv::Value(QStringLiteral("ESM5"))};
    QTEST(plain_value_text(values[kind]), "text");
  }
};

QTEST_MAIN(PlotCanvasTest)
#include "test_plot_canvas.moc"
