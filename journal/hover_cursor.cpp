/*
 * Follows the pointer over a chart and keeps one callout on the nearest spot of a line. Pointer
 * motion reaches on_motion, which asks position_near for a spot in data units; that maps the
 * points around the pointer to display pixels and lets nearest_on_polyline measure there, because
 * the distance limit is in pixels. A new spot replaces the old selection, and selection_added then
 * lets listeners restyle the callout. Canvas and line are held through QPointer, so either may be
 * destroyed first.
 */
#include "hover_cursor.h"

#include "chart_line.h"
#include "guarded_call.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>

namespace qv::chart {

// Projects `at` onto the segments and keeps the closest foot; a non-finite point breaks the line
// in two. For the segment (0,0)-(10,0) and `at` (4,3), t is 40/100 = 0.4, the foot is (4,0) and
// the distance 3.
std::optional<NearestPosition> nearest_on_polyline(const std::vector<QPointF>& points, const QPointF& at) {
  std::optional<NearestPosition> best;
  auto consider = [&](qsizetype segment, double fraction, const QPointF& p) {
    const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
    if (!best || d < best->distance) best = NearestPosition{segment, fraction, p, d};
  };
  const auto n = static_cast<qsizetype>(points.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QPointF& a = points[static_cast<std::size_t>(i)];
    if (!finite_point(a)) continue;
    const bool has_next = i + 1 < n && finite_point(points[static_cast<std::size_t>(i + 1)]);
    const bool has_previous = i > 0 && finite_point(points[static_cast<std::size_t>(i - 1)]);
    // The last point of a stretch was already reachable as t = 1 of the segment before it, so a
    // lone point is the case left to handle.
    if (!has_next) {
      // The end of a stretch, or a point alone.
      if (!has_previous) consider(i, 0.0, a);
      continue;
    }
    const QPointF& b = points[static_cast<std::size_t>(i + 1)];
    const QPointF ab = b - a;
    const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
    double t = length2 > 0.0 ? ((at.x() - a.x()) * ab.x() + (at.y() - a.y()) * ab.y()) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    consider(i, t, a + t * ab);
  }
  return best;
}

HoverCursor::HoverCursor(ChartCanvas* canvas, ChartLine* line, double max_distance_px)
    : QObject(nullptr), canvas_(canvas), line_(line), max_distance_(max_distance_px) {
  connect(canvas, &ChartCanvas::motion, this,
          [this](const PointerEvent& e) { run_guarded("HoverCursor::on_motion", [&] { on_motion(e); }); });
}

HoverCursor::~HoverCursor() {
  for (Selection& s : selections_) {
    if (s.annotation && canvas_) canvas_->remove_item(s.annotation.data());
  }
}

// A null argument matches an entry whose callout is already gone, which is how the clearing loop
// of on_motion gets rid of such an entry.
bool HoverCursor::remove_selection(const CalloutItem* annotation) {
  const auto it = std::find_if(selections_.begin(), selections_.end(),
                               [&](const Selection& s) { return s.annotation.data() == annotation; });
  if (it == selections_.end()) return false;
  QPointer<CalloutItem> item = it->annotation;
  selections_.erase(it);
  if (item && canvas_) canvas_->remove_item(item.data());
  return true;
}

std::optional<QPointF> HoverCursor::position_near(const QPointF& display) const {
  if (!canvas_ || !line_) return std::nullopt;
  const QList<QPointF>& data = line_->data();
  if (data.isEmpty()) return std::nullopt;
  qsizetype first = 0;
  qsizetype last = data.size();
  if (line_->x_sorted()) {
    // Only the points around the pointer's column can be near it.
    const double lo = canvas_->display_to_data(display - QPointF(max_distance_, 0)).x();
    const double hi = canvas_->display_to_data(display + QPointF(max_distance_, 0)).x();
    first = first_x_at_least(data.begin(), data.end(), std::min(lo, hi)) - data.begin();
    last = first_x_above(data.begin(), data.end(), std::max(lo, hi)) - data.begin();
    // A segment can cross the window with both ends outside it, so one more point is taken on
    // either side: for x = 0, 10, 20 and a window of 12 to 14, the empty range 2..2 becomes 1..3.
    first = std::max<qsizetype>(0, first - 1);
    last = std::min<qsizetype>(data.size(), last + 1);
  }
  std::vector<QPointF> shown;
  shown.reserve(static_cast<std::size_t>(last - first));
  for (qsizetype i = first; i < last; ++i) {
    // The NaN placeholder keeps positions in `shown` aligned with `data`, so first + segment finds
    // the point again.
    shown.push_back(finite_point(data[i]) ? canvas_->data_to_display(data[i]) : QPointF(NAN, NAN));
  }
  const std::optional<NearestPosition> nearest = nearest_on_polyline(shown, display);
  // Negated so that a NaN distance is refused as well.
  if (!nearest || !(nearest->distance < max_distance_)) return std::nullopt;
  const qsizetype i = first + nearest->segment;
  const QPointF a = data[i];
  if (nearest->fraction == 0.0 || i + 1 >= data.size()) return a;
  const QPointF b = data[i + 1];
  if (nearest->fraction == 1.0) return b;
  return a + nearest->fraction * (b - a);
}

// With no spot in reach the last selection stays on screen.
void HoverCursor::on_motion(const PointerEvent& event) {
  if (!canvas_ || !line_) return;
  if (event.buttons != Qt::NoButton || !event.in_axes) return;
  const std::optional<QPointF> target = position_near(event.display);
  if (!target) return;
  if (!selections_.empty() && selections_.back().target == *target) return;

  while (!selections_.empty()) remove_selection(selections_.back().annotation.data());
  auto* annotation = new CalloutItem(canvas_, *target, last_placement_);
  annotation->set_text(QStringLiteral("x: ") + repr_real(target->x()) + QStringLiteral("\ny: ") +
                       repr_real(target->y()));
  const QList<QPointF>& data = line_->data();
  const auto index = line_->x_sorted()
                         ? std::max<qsizetype>(0, first_x_above(data.begin(), data.end(), target->x()) - data.begin() - 1)
                         : qsizetype{0};
  selections_.push_back(Selection{*target, index, annotation});
  // A handler may remove the selection and with it the callout; the guard then turns null instead
  // of dangling. The placement kept here is handed to the next callout.
  QPointer<CalloutItem> guard(annotation);
  emit selection_added(&selections_.back());
  if (guard) last_placement_ = guard->placement();
}

}  // namespace qv::chart
