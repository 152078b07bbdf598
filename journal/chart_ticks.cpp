#include "chart_ticks.h"

#include "number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::chart {

namespace {

constexpr std::array<double, 5> NICE_STEPS = {1.0, 2.0, 2.5, 5.0, 10.0};
// How close a quotient must come to a whole number to count as one.
constexpr double EDGE_TOLERANCE = 1e-10;

// The multiple of `step` at or below v (at or above it with `up`), counted in
// steps; a quotient next to a whole number is that number.
double multiple_index(double v, double step, bool up) {
  const double q = v / step;
  const double r = std::round(q);
  if (std::abs(q - r) < EDGE_TOLERANCE * std::max(1.0, std::abs(q))) return r;
  return up ? std::ceil(q) : std::floor(q);
}

// A step written as mantissa x 10^exponent, so that its multiples come out
// as the nearest reals to the exact values (3 x 0.2 gives 0.6, not
// 0.6000000000000001).
struct Step {
  double mantissa;
  int exponent;
  double value() const { return times(1.0); }
  double times(double k) const {
    return exponent >= 0 ? k * mantissa * std::pow(10.0, exponent) : k * mantissa / std::pow(10.0, -exponent);
  }
};

std::vector<double> multiples(double vmin, double vmax, const Step& step) {
  const double s = step.value();
  const double low = multiple_index(vmin, s, false);
  const double high = multiple_index(vmax, s, true);
  std::vector<double> out;
  for (double k = low; k <= high; k += 1.0) out.push_back(step.times(k));
  return out;
}

std::size_t inside_count(const std::vector<double>& ticks, double vmin, double vmax) {
  const double tolerance = (vmax - vmin) * 1e-10;
  return static_cast<std::size_t>(std::count_if(ticks.begin(), ticks.end(), [&](double t) {
    return t >= vmin - tolerance && t <= vmax + tolerance;
  }));
}

}  // namespace

std::vector<double> nice_ticks(double vmin, double vmax, int max_intervals, bool integer) {
  if (!std::isfinite(vmin) || !std::isfinite(vmax) || !(vmin < vmax) || max_intervals < 1) return {};
  const double raw_step = (vmax - vmin) / max_intervals;
  const int exponent = static_cast<int>(std::floor(std::log10(raw_step)));
  // The candidate steps around the raw step, smallest first.
  std::vector<Step> steps;
  for (const int e : {exponent - 1, exponent, exponent + 1}) {
    for (const double m : NICE_STEPS) {
      const Step step{m, e};
      const double v = step.value();
      if (integer && (v < 1.0 || std::abs(v - std::round(v)) > 1e-9)) continue;
      steps.push_back(step);
    }
  }
  std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.value() < b.value(); });
  if (steps.empty()) steps.push_back({1.0, 0});

  // The first step at which the range spans at most max_intervals steps;
  // smaller ones are tried in turn when it leaves fewer than two ticks inside.
  auto first = std::find_if(steps.begin(), steps.end(),
                            [&](const Step& s) { return s.value() >= raw_step * (1.0 - 1e-12); });
  if (first == steps.end()) first = std::prev(steps.end());
  std::vector<double> ticks;
  for (auto it = first;; --it) {
    ticks = multiples(vmin, vmax, *it);
    if (inside_count(ticks, vmin, vmax) >= 2 || it == steps.begin()) break;
  }
  return ticks;
}

std::pair<double, double> nonsingular(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0.0, 1.0};
  if (lo > hi) std::swap(lo, hi);
  if (hi - lo > std::max(std::abs(lo), std::abs(hi)) * 1e-12 && hi > lo) return {lo, hi};
  if (lo == 0.0 && hi == 0.0) return {-0.05, 0.05};
  return {lo - 0.05 * std::abs(lo), hi + 0.05 * std::abs(hi)};
}

std::pair<double, double> auto_range(double lo, double hi, double margin) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0.0, 1.0};
  if (lo == hi) return nonsingular(lo, hi);
  const double span = hi - lo;
  return nonsingular(lo - margin * span, hi + margin * span);
}

int tick_decimals(const std::vector<double>& positions) {
  if (positions.size() < 2) return positions.empty() || positions.front() == std::round(positions.front()) ? 0 : 1;
  double step = std::abs(positions[1] - positions[0]);
  if (!(step > 0.0) || !std::isfinite(step)) return 0;
  for (int d = 0; d <= 10; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
  }
  return 10;
}

QString tick_label(double value, int decimals) {
  if (!std::isfinite(value)) return repr_real(value);
  const double unit = std::pow(10.0, -decimals);
  if (std::abs(value) < unit * 1e-6) value = 0.0;
  QString text = fixed_text(value, decimals);
  if (text.startsWith(u'-') && text.mid(1).remove(u'0').remove(u'.').isEmpty()) text.remove(0, 1);
  return text;
}

long long index_of_position(double position) {
  if (!std::isfinite(position) || std::abs(position) > 1e18) return -1;
  return static_cast<long long>(std::nearbyint(position));
}

QString date_label(NaiveDateTime date) { return date.to_qdatetime().toString(QStringLiteral("dd-MM-yyyy")); }

QStringList index_date_labels(const std::vector<double>& positions, const std::vector<NaiveDateTime>& dates) {
  QStringList labels;
  for (const double p : positions) {
    const long long idx = index_of_position(p);
    const bool inside = std::isfinite(p) && idx >= 0 && idx < static_cast<long long>(dates.size());
    labels << (inside ? date_label(dates[static_cast<std::size_t>(idx)]) : QString());
  }
  return labels;
}

}  // namespace qv::chart
