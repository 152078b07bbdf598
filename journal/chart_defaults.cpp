/*
 * Keeps the current default chart colours as text in one array indexed by ChartColor, which starts
 * from the initial table and is changed entry by entry or put back whole. Lookup by name can find
 * nothing, while lookup by ChartColor indexes directly and needs a value below CHART_COLOR_COUNT.
 */
#include "chart_defaults.h"

#include "theme_manager.h"

namespace qv {

namespace {

// What a chart uses before any theme is applied.
constexpr std::array<const char*, CHART_COLOR_COUNT> INITIAL_COLOURS = {
    "#000000", "#ffffff", "#ffffff", "#000000", "#000000", "#000000",
    "#000000", "#cccccc", "#000000", "#000000", "#00aa00", "#c7c7c7",
};

std::array<QString, CHART_COLOR_COUNT> initial_values() {
  std::array<QString, CHART_COLOR_COUNT> values;
  for (std::size_t i = 0; i < CHART_COLOR_COUNT; ++i) values[i] = QString::fromLatin1(INITIAL_COLOURS[i]);
  return values;
}

// Only the event-loop thread reads and writes the defaults.
std::array<QString, CHART_COLOR_COUNT>& values() {
  // Built on the first call; later calls return the same array by reference, which is how the
  // setters change it.
  static std::array<QString, CHART_COLOR_COUNT> current = initial_values();
  return current;
}

}  // namespace

QString chart_default(ChartColor which) { return values()[static_cast<std::size_t>(which)]; }

std::optional<QString> chart_default(QStringView name) {
  for (std::size_t i = 0; i < CHART_COLOR_COUNT; ++i) {
    if (name == QLatin1String(CHART_COLOR_NAMES[i])) return values()[i];
  }
  return std::nullopt;
}

QColor chart_default_colour(ChartColor which, const char* fallback) {
  return QColor(fix_color(chart_default(which), QString::fromLatin1(fallback)));
}

void set_chart_default(ChartColor which, const QString& colour) { values()[static_cast<std::size_t>(which)] = colour; }

void reset_chart_defaults() { values() = initial_values(); }

}  // namespace qv
