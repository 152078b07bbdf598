// The chart colour defaults: twelve process-wide colours that every chart starts from where it sets none of its own.
#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace qv {

// The twelve defaults, in the order the theme sets them.
enum class ChartColor : std::size_t {
  Title,             // chart titles
  FigureBackground,  // the whole figure behind the plotting area
  AxesBackground,    // the plotting area
  AxesEdge,          // the frame of the plotting area
  AxisLabel,         // axis titles
  XTick,             // x ticks and their labels
  YTick,             // y ticks and their labels
  Grid,
  Text,              // free texts placed on a chart
  Line,              // a line drawn without a colour of its own
  MarkerFace,
  MarkerEdge,
};
inline constexpr std::size_t CHART_COLOR_COUNT = 12;

// The name of each default, by which a chart can read it back.
inline constexpr std::array<const char*, CHART_COLOR_COUNT> CHART_COLOR_NAMES = {
    "title_color",  "figure_background", "axes_background", "axes_edge_color",
    "axis_label_color", "xtick_color",   "ytick_color",     "grid_color",
    "text_color",   "line_color",        "marker_facecolor", "marker_edgecolor",
};

// The current value of a default: a colour text as the theme gave it.
QString chart_default(ChartColor which);
// The current value of the default with this name; nothing for an unknown name.
std::optional<QString> chart_default(QStringView name);

// The current value of a default as a colour; `fallback` when the theme left
// it empty or "auto".
QColor chart_default_colour(ChartColor which, const char* fallback);

void set_chart_default(ChartColor which, const QString& colour);

// Back to the values a process starts with.
void reset_chart_defaults();

}  // namespace qv
