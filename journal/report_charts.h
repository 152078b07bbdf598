// The chart images of the account reports: the capital and trade-outcome donuts and the capital evolution line, drawn off screen by the chart layer into PNG files.
#pragma once

#include "capital_evolution.h"

#include <QString>

#include <vector>

namespace qv {

// A square donut image: `size_in` inches at `dpi`, cropped to its drawn
// content plus `pad_in` inches on every side.
struct DonutImage {
  double size_in = 1.5;
  double dpi = 200.0;
  double pad_in = 0.1;
};

// The capital donut of PieChartCanvas::plot_account_info.
void save_capital_donut(const QString& path, double base, double current, const DonutImage& image);
// The outcome donut of PieChartCanvas::plot_trade_outcomes.
void save_outcome_donut(const QString& path, double win, double loss, double neutral, const DonutImage& image);

// The evolution line chart: the capital after each trade against the trade's
// index, in the theme's chart colours.
struct EvolutionChart {
  double width_in = 8.0;
  double height_in = 4.0;
  double dpi = 150.0;
  QString title;    // at 14 points
  QString y_label;  // at 12 points
  // The date labels of the x ticks: turned by this many degrees, at this
  // size in points (0: the chart's default size).
  double label_rotation = 0.0;
  double label_size_pt = 0.0;
};

// Draws the points (none without a date) and writes the PNG cropped to the
// drawn content, as a whole file. Throws FileSaveError (a std::runtime_error)
// when the file cannot be written; an old file of that name then stays.
void save_evolution_chart(const QString& path, const std::vector<EvolutionPoint>& points, const EvolutionChart& chart);

}  // namespace qv
