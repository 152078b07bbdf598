#include "report_charts.h"

#include "chart_canvas.h"
#include "chart_defaults.h"
#include "chart_ticks.h"
#include "pie_chart_canvas.h"
#include "theme_manager.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>


namespace qv {

namespace {

// The figure cropped to its drawn content, written without an alpha channel:
// the figure is opaque, and the PDF writer would carry an alpha channel as an
// uncompressed mask beside the image.
void save_opaque_png(chart::ChartCanvas& figure, const QString& path, double pad_in) {
  chart::write_png_file(path, figure.render_image({true, pad_in}).convertToFormat(QImage::Format_RGB32));
}

}  // namespace

void save_capital_donut(const QString& path, double base, double current, const DonutImage& image) {
  PieChartCanvas canvas(nullptr, image.size_in, image.size_in, image.dpi);
  canvas.plot_account_info(base, current);
  save_opaque_png(canvas.figure(), path, image.pad_in);
}

void save_outcome_donut(const QString& path, double win, double loss, double neutral, const DonutImage& image) {
  PieChartCanvas canvas(nullptr, image.size_in, image.size_in, image.dpi);
  canvas.plot_trade_outcomes(win, loss, neutral);
  save_opaque_png(canvas.figure(), path, image.pad_in);
}

void save_evolution_chart(const QString& path, const std::vector<EvolutionPoint>& points, const EvolutionChart& chart) {
  chart::ChartCanvas figure(nullptr, chart.width_in, chart.height_in, chart.dpi);
  figure.use_default_colours();

  std::vector<NaiveDateTime> dates;
  QList<QPointF> line;
  dates.reserve(points.size());
  line.reserve(static_cast<qsizetype>(points.size()));
  for (const EvolutionPoint& p : points) {
    if (!p.date) continue;
    line.push_back(QPointF(static_cast<double>(dates.size()), p.capital));
    dates.push_back(*p.date);
  }
  chart::LineStyle style;
  style.colour = chart_default_colour(ChartColor::Line, "#1f77b4");
  style.width_pt = 2.0;
  figure.plot(std::move(line), style);

  chart::TextStyle title;
  title.size_pt = 14.0;
  title.colour = chart_default_colour(ChartColor::Title, "#000000");
  figure.set_title(chart.title, title);
  chart::TextStyle label;
  label.size_pt = 12.0;
  label.colour = chart_default_colour(ChartColor::AxisLabel, "#000000");
  figure.set_axis_label(Qt::Vertical, chart.y_label, label);
  chart::TickStyle y_ticks;
  y_ticks.colour = chart_default_colour(ChartColor::YTick, "#000000");
  figure.set_tick_style(Qt::Vertical, y_ticks);

  // The x ticks stay where the automatic placement puts them over the whole
  // line, each labelled with the date of the point it stands for.
  std::vector<double> positions = figure.tick_positions(Qt::Horizontal);
  QStringList labels = chart::index_date_labels(positions, dates);
  figure.set_fixed_ticks(Qt::Horizontal, std::move(positions), std::move(labels));
  chart::TickStyle x_ticks;
  if (chart.label_size_pt > 0) x_ticks.size_pt = chart.label_size_pt;
  x_ticks.rotation = chart.label_rotation;
  x_ticks.colour = chart_default_colour(ChartColor::XTick, "#000000");
  figure.set_tick_style(Qt::Horizontal, x_ticks);

  figure.fit_margins(1.08);
  save_opaque_png(figure, path, 0.1);
}

}  // namespace qv
