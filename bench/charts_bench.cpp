// Speed of the equity chart at 20,000 points: a new hover selection, and drawing the chart, each against the bare Qt work it stands on.
#include "capital_evolution.h"
#include "chart_line.h"
#include "journal_bench_main.h"
#include "plot_canvas.h"
#include "theme_manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

constexpr int POINTS = 20000;

std::vector<qv::TradeRow> bench_trades(int n) {
  std::vector<qv::TradeRow> trades;
  trades.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    qv::TradeRow t;
    t[qv::TRADE_ID] = static_cast<long long>(i + 1);
    t[qv::TRADE_ACCOUNT] = QStringLiteral("BENCH");
    t[qv::TRADE_CLOSE_DATETIME] =
        QDateTime::fromSecsSinceEpoch(1700000000LL + i * 600LL, Qt::UTC).toString(u"yyyy-MM-dd HH:mm:ss");
    t[qv::TRADE_SYMBOL] = QStringLiteral("ESH5");
    t[qv::TRADE_PROFIT_LOSS] = std::round((std::sin(i * 0.37) * 40.0 + ((i * 7919) % 13 - 6)) * 100) / 100;
    t[qv::TRADE_REMARKS] = i % 10 == 0 ? qv::Value(QStringLiteral("Remarque n°%1").arg(i)) : qv::Value();
    t[qv::TRADE_EVALUATION] = i % 10 == 0 ? qv::Value(3.0) : qv::Value();
    trades.push_back(std::move(t));
  }
  return trades;
}

QByteArray full_hd_png() {
  QImage image(1920, 1080, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 1920, 1080);
  g.setColorAt(0, Qt::darkBlue);
  g.setColorAt(1, Qt::yellow);
  p.fillRect(image.rect(), g);
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

struct Chart {
  std::vector<qv::TradeRow> trades = bench_trades(POINTS);
  std::vector<qv::EvolutionPoint> evolution = qv::compute_account_evolution(trades, 100000.0);
  std::vector<qv::TradeRow> details = qv::trades_in_evolution_order(trades);
  PlotCanvas canvas;
  Chart() { canvas.plot_evolution(evolution, details); }
  QPointF point(std::size_t k) const { return canvas.data_to_display(QPointF(double(k), evolution[k].capital)); }
};

void move(PlotCanvas& canvas, const QPointF& at) {
  QMouseEvent event(QEvent::MouseMove, at, canvas.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(canvas.viewport(), &event);
}

// A pointer motion that makes a new selection: the nearest-position search
// over the line, the annotation, the hover handler and the thumbnail.
void BM_HoverNewSelection(benchmark::State& state) {
  Chart chart;
  if (state.range(0) != 0) {
    const QByteArray shot = full_hd_png();
    for (qv::TradeRow& t : chart.details) t[qv::TRADE_SCREENSHOT] = shot;
    chart.canvas.plot_evolution(chart.evolution, chart.details);
  }
  std::size_t k = 0;
  std::size_t selections = 0;
  for (auto _ : state) {
    k = (k + 97) % POINTS;
    const QString before = chart.canvas.hover_text();
    move(chart.canvas, chart.point(k));
    if (chart.canvas.hover_text() != before) ++selections;
  }
  state.counters["new_selections"] = benchmark::Counter(double(selections) / double(state.iterations()));
}
BENCHMARK(BM_HoverNewSelection)->Arg(0)->ArgName("screenshot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverNewSelection)->Arg(1)->ArgName("screenshot")->Unit(benchmark::kMillisecond);

// What the thumbnail needs at the least: decoding and scaling the picture.
void BM_BareDecodeAndScale(benchmark::State& state) {
  const QByteArray shot = full_hd_png();
  for (auto _ : state) {
    QImage image;
    image.loadFromData(shot);
    benchmark::DoNotOptimize(image.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
}
BENCHMARK(BM_BareDecodeAndScale)->Unit(benchmark::kMillisecond);

// Plotting the evolution and drawing the whole figure.
void BM_PlotEvolution(benchmark::State& state) {
  Chart chart;
  for (auto _ : state) {
    chart.canvas.plot_evolution(chart.evolution, chart.details);
    benchmark::DoNotOptimize(chart.canvas.render_image());
  }
}
BENCHMARK(BM_PlotEvolution)->Unit(benchmark::kMillisecond);

// Drawing the figure again after a pan of the view.
void BM_RedrawAfterPan(benchmark::State& state) {
  Chart chart;
  qv::chart::ViewLimits v = chart.canvas.view_limits();
  double shift = 1.0;
  for (auto _ : state) {
    shift = -shift;
    chart.canvas.set_view_limits({v.x0 + shift, v.x1 + shift, v.y0, v.y1});
    benchmark::DoNotOptimize(chart.canvas.render_image());
  }
}
BENCHMARK(BM_RedrawAfterPan)->Unit(benchmark::kMillisecond);

// A bare QPainter polyline through the same points, mapped to the same
// plotting area, into an image of the figure's size; range(0) is the pen
// width in hundredths of a pixel (0: a cosmetic pen of one pixel; 139: the
// chart's line of 1 point at 100 dots per inch).
void BM_BarePolyline(benchmark::State& state) {
  Chart chart;
  QPolygonF polygon;
  for (std::size_t k = 0; k < chart.evolution.size(); ++k) polygon << chart.point(k);
  const QSize size = chart.canvas.figure_size();
  const double width = double(state.range(0)) / 100.0;
  for (auto _ : state) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, width));
    p.drawPolyline(polygon);
    p.end();
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_BarePolyline)->Arg(0)->ArgName("pen")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePolyline)->Arg(139)->ArgName("pen")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return run_journal_benchmarks(argc, argv, BenchApp::widgets, [] { qv::apply_theme(); });
}
