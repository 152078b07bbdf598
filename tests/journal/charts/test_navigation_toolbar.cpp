// The chart toolbar: its actions, pan, zoom, the view history, saving the figure, and the icons tinted in the theme's colour.
#include "charts_test_support.h"
#include "plot_canvas.h"
#include "theme_manager.h"
#include "themed_navigation_toolbar.h"

#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Builds n points one day apart, each 10 higher than the last: rising(4) runs from 1000 on 1 March
// to 1030 on 4 March. The day number goes in without padding, and n has to stay at 31 or below for
// the dates to exist.
std::vector<qv::EvolutionPoint> rising(int n) {
  std::vector<qv::EvolutionPoint> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({charts_test::at(QStringLiteral("2025-03-%1 10:00:00").arg(i + 1)), 1000.0 + 10.0 * i});
  }
  return out;
}

// A shown page with the chart under its toolbar.
struct Page {
  // The window owns the toolbar and the canvas as child widgets, so the two raw pointers are valid
  // for as long as the Page lives and must not be deleted by a test.
  QWidget window;
  PlotCanvas* canvas;
  ThemedNavigationToolbar* toolbar;
  Page() {
    auto* layout = new QVBoxLayout(&window);
    canvas = new PlotCanvas(&window, 8, 4, 100);
    toolbar = new ThemedNavigationToolbar(canvas, &window);
    layout->addWidget(toolbar);
    layout->addWidget(canvas);
    canvas->plot_evolution(rising(10));
    window.show();
  }
};

// Counts the pixels that are not fully transparent and returns the colour of the last opaque one
// in row order. With no opaque pixel the result is an invalid QColor, which matches none of the
// expected colours.
QColor only_colour(const QImage& image, int* visible) {
  QColor found;
  *visible = 0;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QColor c = argb.pixelColor(x, y);
      if (c.alpha() == 0) continue;
      ++*visible;
      // Half-transparent edge pixels count as visible but do not decide the colour, since their
      // channels can be rounded by the premultiplied storage of a pixmap.
      if (c.alpha() < 255) continue;
      found = QColor(c.red(), c.green(), c.blue());
    }
  }
  return found;
}

}  // namespace

// QTEST_MAIN runs the private slots one by one; a slot whose name ends in _data fills the table
// for its namesake, which then runs once per row. Each test that touches widgets builds its own
// Workspace first, so that the settings it reads or writes are in place before a canvas or toolbar
// exists.
class NavigationToolbarTest : public QObject {
  Q_OBJECT

 private slots:
  void actions_in_order_with_pan_and_zoom_as_modes() {
    Workspace ws;
    Page page;
    QStringList names;
    // Separators have no object name to compare, so a bar stands for them; the comparison then
    // covers the grouping as well as the order.
    for (QAction* a : page.toolbar->actions()) names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    QCOMPARE(names, QStringList({"action_home", "action_back", "action_forward", "|", "action_pan", "action_zoom", "|",
                                 "action_save"}));
    page.toolbar->action_pan->trigger();
    QVERIFY(page.toolbar->action_pan->isChecked());
    // The two modes exclude each other, but both can be off: triggering the checked zoom action a
    // second time returns to Mode::None instead of keeping zoom on.
    page.toolbar->action_zoom->trigger();
    QVERIFY(!page.toolbar->action_pan->isChecked());
    QVERIFY(page.toolbar->action_zoom->isChecked());
    page.toolbar->action_zoom->trigger();
    QCOMPARE(page.toolbar->mode(), qv::chart::NavigationToolbar::Mode::None);
    QVERIFY(!page.toolbar->action_back->isEnabled());
  }

  void pan_drags_the_view_and_keeps_the_x_ticks() {
    Workspace ws;
    Page page;
    const qv::chart::ViewLimits before = page.canvas->view_limits();
    const QStringList labels = page.canvas->display_list().texts_of("xtick");
    const std::vector<double> ticks = page.canvas->tick_positions(Qt::Horizontal);
    page.toolbar->action_pan->trigger();
    const QPointF from = page.canvas->plot_area().center();
    // Screen y grows downwards. Dragging 100 pixels left moves the view right by 100 pixels' worth
    // of data, and dragging 50 down brings higher values into view, so both x0 and y0 increase.
    charts_test::drag(*page.canvas, from, from + QPointF(-100, 50));
    const qv::chart::ViewLimits after = page.canvas->view_limits();
    const double per_px = (before.x1 - before.x0) / page.canvas->plot_area().width();
    QVERIFY(std::abs((after.x0 - before.x0) - 100 * per_px) < 1e-9);
    QVERIFY(after.y0 > before.y0);
    // The tick positions are fixed when the chart is plotted and do not follow the view. Panning
    // only changes which of them fall inside it, hence the same positions but other drawn labels.
    QCOMPARE(page.canvas->tick_positions(Qt::Horizontal), ticks);
    QVERIFY(page.canvas->display_list().texts_of("xtick") != labels);
    // One drag leaves two entries, the view before it and the view after it, which is what gives
    // the back action somewhere to go.
    QCOMPARE(page.toolbar->history().size(), 2U);
    QVERIFY(page.toolbar->action_back->isEnabled());
  }

  void zoom_to_a_rectangle_then_back_forward_and_home() {
    Workspace ws;
    Page page;
    const qv::chart::ViewLimits home = page.canvas->view_limits();
    page.toolbar->action_zoom->trigger();
    const QRectF plot = page.canvas->plot_area();
    // The corners sit at 25% and 75% of the plotting area, so the zoomed view must be half as wide
    // as the home view and start a quarter of its width in.
    const QPointF a = plot.topLeft() + QPointF(plot.width() * 0.25, plot.height() * 0.25);
    const QPointF b = plot.topLeft() + QPointF(plot.width() * 0.75, plot.height() * 0.75);
    charts_test::drag(*page.canvas, a, b);
    const qv::chart::ViewLimits zoomed = page.canvas->view_limits();
    const QPointF low = page.canvas->display_to_data(QPointF(a.x(), b.y()));
    QVERIFY(std::abs(zoomed.x1 - zoomed.x0 - (home.x1 - home.x0) / 2) < 1e-9);
    QVERIFY(std::abs(zoomed.x0 - (home.x0 + (home.x1 - home.x0) / 4)) < 1e-9);
    Q_UNUSED(low);
    // A drag of a few pixels zooms nothing.
    charts_test::drag(*page.canvas, a, a + QPointF(3, 3));
    QCOMPARE(page.canvas->view_limits(), zoomed);

    // Reaching the home view in a single step also shows that the three-pixel drag added no
    // history entry; otherwise this step would land on the zoomed view again.
    page.toolbar->action_back->trigger();
    QCOMPARE(page.canvas->view_limits(), home);
    QVERIFY(page.toolbar->action_forward->isEnabled());
    page.toolbar->action_forward->trigger();
    QCOMPARE(page.canvas->view_limits(), zoomed);
    page.toolbar->action_home->trigger();
    QCOMPARE(page.canvas->view_limits(), home);
    // A new plotting starts a new history.
    page.canvas->plot_evolution(rising(4));
    QVERIFY(page.toolbar->history().empty());
    QVERIFY(!page.toolbar->action_back->isEnabled());
  }

  void save_writes_the_figure_as_png() {
    Workspace ws;
    Page page;
    const QString file = ws.path("figure.png");
    // The responder has to exist before the trigger, because the file dialog is opened and
    // answered before trigger() returns.
    ModalResponder responder({ModalResponder::pick_file(file)});
    page.toolbar->action_save->trigger();
    // Exactly one dialog: a successful save shows no message after the file has been picked.
    QCOMPARE(responder.seen().size(), 1U);
    QCOMPARE(responder.seen().front().kind, QStringLiteral("file"));
    const QImage saved(file);
    QCOMPARE(saved.size(), page.canvas->figure_size());
    // The whole widget: its frame takes nothing off the figure.
    QCOMPARE(saved.size(), page.canvas->size());
  }

  void a_failed_save_says_why() {
    Workspace ws;
    Page page;
    ModalResponder responder({ModalResponder::accept()});
    // The path lies in a folder this test does not create, so writing fails. Calling
    // save_figure_to directly skips the file dialog and leaves the error box as the one modal
    // window to answer.
    page.toolbar->save_figure_to(ws.path("missing/figure.png"));
    QCOMPARE(responder.titles(), QStringList{"Erreur lors de l'enregistrement du graphique"});
    QVERIFY(responder.texts().front().contains(QStringLiteral("missing/figure.png")));
  }

  // The rule under test: a pixel with alpha 0 is left untouched, and any other takes the red,
  // green and blue of the colour while keeping its own alpha. The alpha of the colour is ignored,
  // so a pixel of alpha 200 painted with a fully transparent red becomes red at 200.
  void recolour_keeps_each_pixel_s_alpha_data() {
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("result");
    QTest::newRow("opaque") << QColor(10, 20, 30, 255) << QColor("#007ACC") << QColor(0, 0x7a, 0xcc, 255);
    QTest::newRow("half") << QColor(10, 20, 30, 128) << QColor("#007ACC") << QColor(0, 0x7a, 0xcc, 128);
    QTest::newRow("invisible stays") << QColor(10, 20, 30, 0) << QColor("#007ACC") << QColor(10, 20, 30, 0);
    QTest::newRow("a transparent colour still paints") << QColor(1, 2, 3, 200) << QColor(255, 0, 0, 0)
                                                       << QColor(255, 0, 0, 200);
  }
  void recolour_keeps_each_pixel_s_alpha() {
    QFETCH(QColor, pixel);
    QFETCH(QColor, colour);
    // ARGB32 stores colours unpremultiplied, so the channels of the invisible pixel survive and
    // can be compared exactly.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, pixel);
    image.setPixelColor(1, 0, pixel);
    QTEST(recolor_image(image, colour).pixelColor(1, 0), "result");
  }

  void recolour_through_a_pixmap() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 128));
    const QImage out = recolor_pixmap(QPixmap::fromImage(image), QColor("#ff0000")).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor c = out.pixelColor(2, 2);
    QCOMPARE(c.alpha(), 128);
    // A pixmap may hold premultiplied colours; converting 255 at alpha 128 there and back can be
    // off by one, hence the tolerance on red.
    QVERIFY(std::abs(c.red() - 255) <= 1 && c.green() == 0 && c.blue() == 0);
    QVERIFY(recolor_pixmap(QPixmap(), QColor(Qt::red)).isNull());
  }

  // The rows cover where colour and size come from: the chosen theme, the light theme when the
  // name is unknown, and the defaults #007ACC and 24 when a custom theme lacks the key, says
  // "auto", or holds an empty or non-numeric value. A numeric size such as 20 is taken as it is.
  void icons_take_the_theme_colour_and_size_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("size");
    QTest::newRow("BlackGold") << QByteArray("{\"theme_name\": \"BlackGold\"}") << QColor("#baba00") << 16;
    QTest::newRow("no such theme: Thème Clair") << QByteArray("{\"theme_name\": \"Ailleurs\"}") << QColor("#939393")
                                                << 16;
    QTest::newRow("custom theme without the keys")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"background\": \"#000000\"}}")
        << QColor("#007ACC") << 24;
    QTest::newRow("auto colour, odd size")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"toolbar_icon\": \"auto\", \"toolbar_icon_size\": 20}}")
        << QColor("#007ACC") << 20;
    QTest::newRow("empty colour, unusable size")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"toolbar_icon\": \"\", \"toolbar_icon_size\": \"big\"}}")
        << QColor("#007ACC") << 24;
  }
  void icons_take_the_theme_colour_and_size() {
    Workspace ws;
    QFETCH(QByteArray, settings);
    QFETCH(QColor, colour);
    QFETCH(int, size);
    // Written before the canvas and toolbar are built, since nothing later in the test asks them
    // to reload the theme.
    ws.write_file(QString::fromLatin1(qv::THEME_CONFIG_FILE), settings);
    PlotCanvas canvas(nullptr, 8, 4, 100);
    // Declared after the canvas it points to, so it is destroyed first.
    ThemedNavigationToolbar toolbar(&canvas, nullptr);
    int icons = 0;
    for (QAction* action : toolbar.actions()) {
      if (action->isSeparator()) {
        QVERIFY(action->icon().isNull());
        continue;
      }
      ++icons;
      const QList<QSize> sizes = action->icon().availableSizes();
      QCOMPARE(sizes, QList<QSize>{QSize(size, size)});
      int visible = 0;
      const QColor found = only_colour(action->icon().pixmap(QSize(size, size)).toImage(), &visible);
      QVERIFY(visible > 0);
      QCOMPARE(found, colour);
    }
    // Eight actions less two separators. Without this count, a toolbar with no actions would pass
    // the loop unchecked.
    QCOMPARE(icons, 6);
  }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below the
// class for the program to link.
QTEST_MAIN(NavigationToolbarTest)
#include "test_navigation_toolbar.moc"
