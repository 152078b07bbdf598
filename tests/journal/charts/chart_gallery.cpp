// Shows the account view's charts for screenshots: chart_gallery [fr|en] [THEME] [plot|empty|pies|dialog].
// "plot" is the equity chart under its toolbar with a hover box and a thumbnail, "empty" the equity chart of an
// account without trades, "pies" the donuts, "dialog" the trade dialog.
#include "capital_evolution.h"
#include "charts_test_support.h"
#include "pie_chart_canvas.h"
#include "plot_canvas.h"
#include "theme_manager.h"
#include "themed_navigation_toolbar.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Trade i closes one day after trade i - 1: i = 27 gives 2025-03-28 17:30 and i = 28 gives
// 2025-04-01 18:30. Days stop at 28, so the month can grow without an invalid date. The sine gives
// a mix of wins and losses between -45 and 75, rounded to cents: i = 0 gives 15.00, i = 1 gives
// 62.00.
std::vector<qv::TradeRow> sample_trades() {
  std::vector<qv::TradeRow> trades;
  const QByteArray shot = charts_test::png_bytes(QColor("#4477aa"), QSize(640, 360));
  for (int i = 0; i < 40; ++i) {
    const double pl = std::round((std::sin(i * 0.9) * 60 + 15) * 100) / 100;
    charts_test::TradeFixture f;
    f.id = 100 + i;
    f.account = QStringLiteral("DEMO-1");
    f.close = QStringLiteral("2025-%1-%2 1%3:30:00")
                  .arg(3 + i / 28, 2, 10, QChar(u'0'))
                  .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                  .arg(i % 10);
    f.symbol = i % 3 == 0 ? QStringLiteral("NQM5") : QStringLiteral("ESM5");
    f.profit_loss = pl;
    // Trade 12 alone carries remarks, rating, mood and picture; main() points at x = 12 to bring
    // them up.
    if (i == 12) {
      f.remarks = QStringLiteral("Achat sur support <VWAP>");
      f.evaluation = 4.0;
      f.emotion_state = QStringLiteral("Calme");
      f.screenshot = shot;
    }
    trades.push_back(charts_test::trade(f));
  }
  return trades;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Arguments are positional: a missing one takes its default, so choosing a theme means giving
  // the language first.
  const QString language = args.value(1, QStringLiteral("fr"));
  const QString theme = args.value(2, QString::fromUtf8(qv::DEFAULT_THEME));
  const QString what = args.value(3, QStringLiteral("plot"));

  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  // apply_theme() takes no argument, so the chosen theme has to be saved before it runs.
  qv::save_theme_config(theme);
  QTranslator translator;
  // Installed before any widget exists, so texts translated during construction come out in
  // English. Any other language, or a failed load, leaves the source texts.
  if (language == QLatin1String("en") && translator.load(QStringLiteral(QV_QM_FILE))) app.installTranslator(&translator);
  QApplication::setStyle(QStringLiteral("Fusion"));
  qv::apply_theme();

  charts_test::HostWindow window(dir.filePath(QStringLiteral("none.db")));
  auto* layout = new QVBoxLayout(&window);
  const std::vector<qv::TradeRow> trades = sample_trades();
  if (what == QLatin1String("pies")) {
    auto* row = new QHBoxLayout();
    // 2.5 inches at 100 dpi is 250 pixels, so three donuts take 750 of the window's 800.
    auto* capital = new PieChartCanvas(&window, 2.5, 2.5, 100);
    capital->plot_account_info(10000, 11250);
    auto* outcomes = new PieChartCanvas(&window, 2.5, 2.5, 100);
    outcomes->plot_trade_outcomes(22, 14, 4);
    auto* empty = new PieChartCanvas(&window, 2.5, 2.5, 100);
    empty->plot_account_info(1000, 1000);
    row->addWidget(capital);
    row->addWidget(outcomes);
    row->addWidget(empty);
    layout->addLayout(row);
    window.resize(800, 280);
    window.show();
    return QApplication::exec();
  }

  auto* page = new charts_test::PageDouble(&window, window.db_file);
  auto* page_layout = new QVBoxLayout(page);
  auto* canvas = new PlotCanvas(page, 8, 4, 100);
  auto* toolbar = new ThemedNavigationToolbar(canvas, page);
  page_layout->addWidget(toolbar);
  page_layout->addWidget(canvas);
  layout->addWidget(page);
  window.resize(860, 480);
  // Returns before the timer is set: without trades there is no point 12 to read.
  if (what == QLatin1String("empty")) {
    canvas->plot_evolution({});
    window.show();
    return QApplication::exec();
  }
  canvas->plot_evolution(qv::compute_account_evolution(trades, 10000.0), qv::trades_in_evolution_order(trades));
  window.show();
  // The position is worked out inside the callback, once the event loop has run and the layout has
  // settled; computed earlier, it could miss the point. With canvas as context, the call is
  // dropped if the canvas is gone.
  QTimer::singleShot(300, canvas, [canvas, what] {
    const QPointF at = canvas->data_to_display(QPointF(12, (*canvas->_capitals)[12]));
    if (what == QLatin1String("dialog")) {
      charts_test::press_at(*canvas, at);
    } else {
      charts_test::move_to(*canvas, at);
    }
  });
  return QApplication::exec();
}
