// The outcome donuts: wedges, percentages, title and legend of the capital and trade donuts, their colours and font size, and drawing off screen into PNG files.
#include "charts_test_support.h"
#include "pie_chart_canvas.h"
#include "theme_manager.h"

#include <QTest>

#include <cmath>

using shell_test::Workspace;

namespace {

// Keeps the drawing order, so comparing the result with a list also checks the order in which the
// wedges follow each other.
QStringList wedge_names(const qv::chart::DisplayList& list) {
  QStringList out;
  for (const qv::chart::DrawnWedge& w : list.wedges) out << w.label;
  return out;
}

QStringList legend_names(const qv::chart::DisplayList& list) {
  QStringList out;
  for (const qv::chart::DrawnLegendEntry& e : list.legend) out << e.text;
  return out;
}

// A point of the ring, outside its percentage texts, at an angle
// counter-clockwise from three o'clock.
QPointF ring_point(const PieChartCanvas& canvas, double degrees) {
  // The sine and cosine need radians. The factor 0.95 keeps the point near the outer edge of the
  // ring, well clear of the hole: 135 degrees gives about (-0.67, 0.67), the upper left.
  const double a = degrees * M_PI / 180.0;
  return canvas.data_to_display({0.95 * std::cos(a), 0.95 * std::sin(a)});
}

}  // namespace

// The tests mostly plot, take the display list and compare what it says was drawn; pixels are read
// only where the list cannot tell, as for the direction of the wedges. The canvases are never
// shown, so drawing has to work without a visible window.
class PieChartCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void capital_donut_data() {
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("current");
    QTest::addColumn<QStringList>("wedges");
    QTest::addColumn<QStringList>("percents");
    // The second wedge is the size of the change and the total is base plus change: 1000 and 200
    // give 1000/1200 = 83.3% and 200/1200 = 16.7%.
    QTest::newRow("profit") << 1000.0 << 1200.0 << QStringList{"Capital", "Profit"}
                            << QStringList{"83.3%", "16.7%"};
    // A loss is added to the base in the same way instead of being cut out of it, so losing 200
    // gives the same percentages as gaining 200; only the label and the colour differ.
    QTest::newRow("loss") << 1000.0 << 800.0 << QStringList{"Capital", "Perte"} << QStringList{"83.3%", "16.7%"};
    // From 1000 to -500 the loss is 1500, so the total is 2500 and the shares are 40% and 60%. A
    // negative current capital needs no special case.
    QTest::newRow("loss beyond the base") << 1000.0 << -500.0 << QStringList{"Capital", "Perte"}
                                          << QStringList{"40.0%", "60.0%"};
    // A base of zero keeps its wedge and its 0.0% text, unlike the trade donut, which leaves zero
    // counts out.
    QTest::newRow("no base") << 0.0 << 500.0 << QStringList{"Capital", "Profit"} << QStringList{"0.0%", "100.0%"};
  }
  void capital_donut() {
    Workspace ws;
    QFETCH(double, base);
    QFETCH(double, current);
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    canvas.plot_account_info(base, current);
    const qv::chart::DisplayList list = canvas.display_list();
    QTEST(wedge_names(list), "wedges");
    QTEST(legend_names(list), "wedges");
    QTEST(list.texts_of("percent"), "percents");
    QCOMPARE(list.texts_of("pie_title"), QStringList{"Répartition\n du Capital"});
    // Ninety degrees counter-clockwise from three o'clock is twelve o'clock, where the first wedge
    // begins.
    QCOMPARE(list.wedges.first().start_angle, 90.0);
    QCOMPARE(list.discs.size(), 1);
    // The single disc is the hole. Its radius is 28% of the width of the plotting area, so 200
    // pixels would give 56; half a pixel is allowed for rounding.
    QVERIFY(std::abs(list.discs.first().radius - 0.7 * 0.4 * list.plot_area.width()) < 0.5);
    // The loss wedge takes the negative colour.
    const auto colours = canvas._get_pie_colors();
    // Index 1 is the positive colour and index 2 the negative one, the order that the theme test
    // further down pins.
    QCOMPARE(list.wedges[1].colour, current > base ? colours[1] : colours[2]);
  }

  void trade_donut_data() {
    QTest::addColumn<double>("win");
    QTest::addColumn<double>("loss");
    QTest::addColumn<double>("neutral");
    QTest::addColumn<QStringList>("wedges");
    QTest::addColumn<QStringList>("percents");
    // 5 of 8 and 3 of 8. The neutral count of zero yields no wedge, no legend entry and no
    // percentage.
    QTest::newRow("wins and losses") << 5.0 << 3.0 << 0.0 << QStringList{"Gagnants", "Perdants"}
                                     << QStringList{"62.5%", "37.5%"};
    QTest::newRow("neutral only") << 0.0 << 0.0 << 4.0 << QStringList{"Neutres"} << QStringList{"100.0%"};
    // Each share is rounded by itself, so the three texts add up to 99.9, not 100.
    QTest::newRow("all three") << 1.0 << 1.0 << 1.0 << QStringList{"Gagnants", "Perdants", "Neutres"}
                               << QStringList{"33.3%", "33.3%", "33.3%"};
    // The negative count is taken as zero before the total is formed: 2 of 4 gives 50%, where a
    // total of 3 would give 66.7%.
    QTest::newRow("a negative neutral count counts as none") << 2.0 << 2.0 << -1.0
                                                             << QStringList{"Gagnants", "Perdants"}
                                                             << QStringList{"50.0%", "50.0%"};
  }
  void trade_donut() {
    Workspace ws;
    QFETCH(double, win);
    QFETCH(double, loss);
    QFETCH(double, neutral);
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    canvas.plot_trade_outcomes(win, loss, neutral);
    const qv::chart::DisplayList list = canvas.display_list();
    QTEST(wedge_names(list), "wedges");
    QTEST(legend_names(list), "wedges");
    QTEST(list.texts_of("percent"), "percents");
    QCOMPARE(list.texts_of("pie_title"), QStringList{"Répartition\n des Trades"});
    QCOMPARE(list.texts_of("no_data"), QStringList());
  }

  // Kind 0 plots the capital donut from a and b and leaves c unused; kind 1 plots the trade donut
  // from all three. An unchanged capital counts as no data even with a base of 1000, because there
  // is no change to show.
  void no_data_draws_only_its_text_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::newRow("capital unchanged") << 0 << 1000.0 << 1000.0 << 0.0;
    QTest::newRow("capital all zero") << 0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("no trades") << 1 << 0.0 << 0.0 << 0.0;
    QTest::newRow("negative counts") << 1 << -1.0 << -2.0 << -3.0;
  }
  void no_data_draws_only_its_text() {
    Workspace ws;
    QFETCH(int, kind);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    // A full donut is drawn first, so the empty lists below prove that it was cleared away and not
    // merely that nothing had been drawn yet.
    canvas.plot_trade_outcomes(3, 1, 0);
    if (kind == 0) {
      canvas.plot_account_info(a, b);
    } else {
      canvas.plot_trade_outcomes(a, b, c);
    }
    const qv::chart::DisplayList list = canvas.display_list();
    QVERIFY(list.wedges.isEmpty());
    QVERIFY(list.legend.isEmpty());
    QVERIFY(list.discs.isEmpty());
    // One text in all means that the title is gone too.
    QCOMPARE(list.texts.size(), 1);
    const qv::chart::DrawnText& text = list.texts.first();
    QCOMPARE(text.text, QStringLiteral("Aucune donnée"));
    QCOMPARE(text.size_pt, 6.0);
    // The expected colour follows the same choice the canvas has to make: the theme's
    // pie_text_color if it has that key, otherwise black.
    QCOMPARE(text.colour, canvas.theme.contains("pie_text_color")
                              ? QColor(QString::fromStdString(canvas.theme["pie_text_color"].get<std::string>()))
                              : QColor(Qt::black));
    QCOMPARE(text.anchor, list.plot_area.center());
  }

  void a_second_drawing_replaces_the_first() {
    Workspace ws;
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    canvas.plot_account_info(1000, 1200);
    canvas.plot_trade_outcomes(5, 3, 2);
    const qv::chart::DisplayList list = canvas.display_list();
    QCOMPARE(legend_names(list), QStringList({"Gagnants", "Perdants", "Neutres"}));
    QCOMPARE(list.texts_of("pie_title"), QStringList{"Répartition\n des Trades"});
    // Three percentages and one disc are those of the second donut alone; leftovers of the capital
    // donut would raise the counts to five and two.
    QCOMPARE(list.texts_of("percent").size(), 3);
    QCOMPARE(list.discs.size(), 1);
  }

  void wedges_run_counter_clockwise_from_twelve() {
    Workspace ws;
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    // A quarter of winners first: from twelve o'clock to nine o'clock.
    canvas.plot_trade_outcomes(1, 3, 0);
    const auto colours = canvas._get_pie_colors();
    const QImage image = canvas.render_image();
    // The winners cover 90 to 180 degrees, so 135 is the middle of their wedge. The losers cover
    // the rest, from 180 round to 450, which takes in both 270 and 45, the latter as 405.
    QCOMPARE(image.pixelColor(ring_point(canvas, 135).toPoint()), colours[1]);
    QCOMPARE(image.pixelColor(ring_point(canvas, 45).toPoint()), colours[2]);
    QCOMPARE(image.pixelColor(ring_point(canvas, 270).toPoint()), colours[2]);
    // The hole shows the plotting area's background.
    QCOMPARE(image.pixelColor(canvas.data_to_display({0.0, -0.5}).toPoint()), canvas.axes_background());
  }

  // An empty byte array stands for a missing settings file. The expected themes differ by case: no
  // file gives the default theme, while a file naming an unknown theme gives the light one.
  void colours_come_from_the_chosen_theme_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("theme");
    QTest::newRow("no settings file: BlackGold") << QByteArray() << QString::fromUtf8(qv::DEFAULT_THEME);
    QTest::newRow("a name that is no theme: Thème Clair")
        << QByteArray("{\"theme_name\": \"Nulle part\"}") << QString::fromUtf8(qv::LIGHT_THEME);
    QTest::newRow("Thème Bleu") << QByteArray("{\"theme_name\": \"Thème Bleu\"}")
                                << QString::fromUtf8(qv::BLUE_THEME);
  }
  void colours_come_from_the_chosen_theme() {
    Workspace ws;
    QFETCH(QByteArray, settings);
    QFETCH(QString, theme);
    if (!settings.isEmpty()) ws.write_file(QString::fromLatin1(qv::THEME_CONFIG_FILE), settings);
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    // The expected colours are read from the theme table itself, so changing a theme's colours
    // needs no change here. The name in each row must be a key of that table, as the iterator is
    // dereferenced directly.
    const qv::ThemeDefinition& expected = *qv::COLOR_THEMES.find(theme);
    auto colour = [&](const char* key) { return QColor(QString::fromStdString(expected[key].get<std::string>())); };
    const auto colours = canvas._get_pie_colors();
    QCOMPARE(colours[0], colour("pie_base_color"));
    QCOMPARE(colours[1], colour("pie_positive_color"));
    QCOMPARE(colours[2], colour("pie_negative_color"));
    QCOMPARE(colours[3], colour("pie_neutral_color"));
    // The texts exist only once something has been plotted, whereas the pie colours above are
    // ready as soon as the canvas is built.
    canvas.plot_account_info(1000, 1200);
    const qv::chart::DisplayList list = canvas.display_list();
    QCOMPARE(list.first_text("percent")->colour, colour("pie_text_color"));
    QCOMPARE(list.first_text("pie_title")->colour, colour("graph_title_color"));
  }

  // The order is base, positive, negative, neutral. The settings hold a background and none of the
  // pie keys, so all four colours must come from the defaults.
  void a_custom_theme_without_pie_keys_takes_the_fallbacks() {
    Workspace ws;
    ws.write_file(QString::fromLatin1(qv::THEME_CONFIG_FILE),
                  "{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"background\": \"#101010\"}}");
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    const auto colours = canvas._get_pie_colors();
    QCOMPARE(colours[0], QColor("#3498db"));
    QCOMPARE(colours[1], QColor("#2ecc71"));
    QCOMPARE(colours[2], QColor("#e74c3c"));
    QCOMPARE(colours[3], QColor("#95a5a6"));
  }

  // The rows fit one point per 70 pixels of the shorter side, rounded down, with 8 as the floor:
  // 629/70 gives 8, 630/70 gives 9, 700/70 gives 10, and 250/70 would give 3 but is held at 8.
  void font_size_follows_the_widget_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontsize");
    QTest::newRow("250 x 250") << QSize(250, 250) << 8;
    QTest::newRow("629 x 900") << QSize(629, 900) << 8;
    QTest::newRow("630 x 630") << QSize(630, 630) << 9;
    QTest::newRow("700 x 800") << QSize(700, 800) << 10;
  }
  void font_size_follows_the_widget() {
    Workspace ws;
    QFETCH(QSize, size);
    PieChartCanvas canvas(nullptr, 2.5, 2.5, 100);
    // Resized before plotting, so that the texts drawn afterwards have the new size to go by.
    canvas.resize(size);
    canvas.plot_trade_outcomes(1, 1, 0);
    QTEST(canvas.fontsize(), "fontsize");
    QCOMPARE(canvas.display_list().first_text("percent")->size_pt, double(canvas.fontsize()));
  }

  void drawn_off_screen_into_a_cropped_png() {
    Workspace ws;
    const QString file = ws.path("donut.png");
    PieChartCanvas canvas(nullptr, 1.5, 1.5, 200);
    canvas.plot_trade_outcomes(6, 4, 0);
    canvas.figure().save_png(file, {true, 0.1});
    const QImage image(file);
    QVERIFY(!image.isNull());
    // 1.5 at 200 dots makes a figure of 300 pixels a side. The padding of 0.1 comes to 20 pixels
    // at that resolution, on both sides 40, so a cropped image may be smaller than 340 but not
    // larger.
    QVERIFY(image.width() <= 300 + 40 && image.height() <= 300 + 40);
    QCOMPARE(canvas.display_list().texts_of("percent"), QStringList({"60.0%", "40.0%"}));
  }
};

QTEST_MAIN(PieChartCanvasTest)
#include "test_pie_chart_canvas.moc"
