/*
 * Splits a list of points into unbroken runs, feeds each run to its own chart series, and stamps
 * markers from one prepared pixmap. The constructor scans the points once for gaps and x order,
 * and nothing here changes them later, so both results stay valid. The point lists in the series
 * depend on the view limits and plot width read by update_drawing, so they are stale until it runs
 * again after either changes. Markers instead work from the full data on each paint.
 */
#include "chart_line.h"

#include "chart_canvas.h"
#include "chart_defaults.h"

#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::chart {

namespace {

// More points than this per pixel column are thinned.
constexpr qsizetype POINTS_PER_COLUMN = 4;

}  // namespace

// ---------------------------------------------------------------------------
// Markers

MarkerItem::MarkerItem(ChartCanvas* canvas, ChartLine* line) : CanvasItem(canvas), line_(line) {
  setZValue(MARKER_Z);
  const MarkerStyle& m = line->style().marker;
  const double d = canvas->px(m.size_pt);
  const double e = canvas->px(m.edge_width_pt);
  // The outline is centred on the circle's edge, so the drawn width is d + e; the extra 2 leaves
  // room for antialiasing. With d = 6 and e = 1 the side is 9.
  const int side = static_cast<int>(std::ceil(d + e)) + 2;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is converted to a pixmap.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(e > 0 ? QPen(m.edge, e) : QPen(Qt::NoPen));
    p.setBrush(m.face);
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), d / 2, d / 2);
  }
  marker_ = QPixmap::fromImage(image);
  // Its line owns it.
  belongs_to_axes = false;
  relayout();
}

void MarkerItem::relayout() {
  // The scene must hear of the change while boundingRect() still returns the old box, so this
  // comes before the assignment.
  prepareGeometryChange();
  bounds_ = canvas()->plot_area();
  update();
}

QRectF MarkerItem::boundingRect() const { return bounds_; }

void MarkerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF plot = canvas()->plot_area();
  // Also keeps the division by the plot width below from meeting zero.
  if (plot.isEmpty()) return;
  painter->setClipRect(plot);
  const ViewLimits v = canvas()->view_limits();
  const QList<QPointF>& data = line_->data();
  qsizetype first = 0;
  qsizetype last = data.size();
  const double half = marker_.width() / 2.0;
  if (line_->x_sorted() && v.x1 > v.x0) {
    // Only the points whose marker can reach into the view.
    const double reach = half / plot.width() * (v.x1 - v.x0);
    // The reach is half a marker in data units: 4.5 px on a 900 px plot showing 200 units is 1
    // unit on each side.
    first = first_x_at_least(data.begin(), data.end(), v.x0 - reach) - data.begin();
    last = first_x_above(data.begin(), data.end(), v.x1 + reach) - data.begin();
  }
  // One marker per pixel: a second one at the same pixel would draw the
  // same picture again.
  const QRect area = plot.adjusted(-half - 1, -half - 1, half + 1, half + 1).toAlignedRect();
  std::vector<unsigned char> drawn(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()), 0);
  const int side = marker_.width();
  for (qsizetype i = first; i < last; ++i) {
    const QPointF& p = data[i];
    if (!finite_point(p)) continue;
    const QPointF d = canvas()->data_to_display(p);
    const int x = static_cast<int>(std::lround(d.x()));
    const int y = static_cast<int>(std::lround(d.y()));
    // This test must come before the lookup: it keeps the row-by-row index inside `drawn`.
    if (!area.contains(x, y)) continue;
    unsigned char& seen = drawn[static_cast<std::size_t>(y - area.top()) * static_cast<std::size_t>(area.width()) +
                                static_cast<std::size_t>(x - area.left())];
    if (seen) continue;
    seen = 1;
    // For a side of 9 the offset is 4, which puts the pixmap's middle pixel on (x, y).
    painter->drawPixmap(x - side / 2, y - side / 2, marker_);
  }
}

// ---------------------------------------------------------------------------
// Lines

ChartLine::ChartLine(ChartCanvas* canvas, QList<QPointF> data, const LineStyle& style)
    : QObject(canvas), canvas_(canvas), data_(std::move(data)), style_(style) {
  colour_ = style_.colour.isValid() ? style_.colour : chart_default_colour(ChartColor::Line, "#000000");
  // The marker colours are settled in style_ itself, before the MarkerItem below is built, because
  // its constructor reads them from there.
  if (!style_.marker.face.isValid()) style_.marker.face = chart_default_colour(ChartColor::MarkerFace, "#00aa00");
  if (!style_.marker.edge.isValid()) style_.marker.edge = chart_default_colour(ChartColor::MarkerEdge, "#c7c7c7");
  double previous = -INFINITY;
  // Start of the open run, or -1 between runs. Runs are half-open: finite, finite, NaN, finite
  // gives {0, 2} and {3, 4}.
  qsizetype begin = -1;
  for (qsizetype i = 0; i < data_.size(); ++i) {
    const QPointF& p = data_[i];
    if (std::isfinite(p.x())) {
      // Equal x values still count as sorted; only a step back clears the flag.
      if (p.x() < previous) x_sorted_ = false;
      previous = p.x();
    }
    if (finite_point(p)) {
      if (begin < 0) begin = i;
    } else if (begin >= 0) {
      runs_.push_back({begin, i});
      begin = -1;
    }
  }
  // A run that reaches the last point meets no gap to close it.
  if (begin >= 0) runs_.push_back({begin, data_.size()});

  QPen pen(colour_, canvas_->px(style_.width_pt), style_.pen);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // Series r belongs to run r, which update_drawing relies on. A line without finite points still
  // gets one series, which stays empty.
  for (std::size_t r = 0; r < std::max<std::size_t>(runs_.size(), 1); ++r) {
    auto* series = new QLineSeries();
    series->setName(style_.label);
    // The chart styles a series as it is added: the pen goes on afterwards.
    canvas_->chart()->addSeries(series);
    // Axes can only be attached once the series is in the chart.
    series->attachAxis(canvas_->x_axis());
    series->attachAxis(canvas_->y_axis());
    series->setPen(pen);
    series->setPointsVisible(false);
    series_.push_back(series);
  }
  if (style_.marker.visible) markers_ = new MarkerItem(canvas_, this);
  update_drawing();
}

ChartLine::~ChartLine() {
  for (QLineSeries* series : series_) {
    // Removing a series hands its ownership back from the chart, which is why it is deleted here.
    if (canvas_->chart() != nullptr) canvas_->chart()->removeSeries(series);
    delete series;
  }
  delete markers_;
}

std::optional<QRectF> ChartLine::data_bounds() const {
  bool any = false;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (const QPointF& p : data_) {
    if (!finite_point(p)) continue;
    if (!any) {
      // The first finite point seeds all four limits, so the zeros above never enter the box. A
      // single point gives a box of zero size, not nullopt.
      x0 = x1 = p.x();
      y0 = y1 = p.y();
      any = true;
      continue;
    }
    x0 = std::min(x0, p.x());
    x1 = std::max(x1, p.x());
    y0 = std::min(y0, p.y());
    y1 = std::max(y1, p.y());
  }
  if (!any) return std::nullopt;
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QList<QPointF> ChartLine::thinned(const Run& run, const ViewLimits& view, double width_px) const {
  const auto begin = data_.begin() + run.begin;
  const auto end = data_.begin() + run.end;
  // Binary search and pixel columns both need ordered x, a view of positive width and at least one
  // pixel; otherwise the whole run is returned. A run holds finite points only, so no NaN upsets
  // the search.
  if (!x_sorted_ || !(view.x1 > view.x0) || width_px < 1.0) return QList<QPointF>(begin, end);
  auto first = first_x_at_least(begin, end, view.x0);
  auto last = first_x_above(begin, end, view.x1);
  // One point beyond each edge draws the segments that cross it.
  if (first != begin) --first;
  if (last != end) ++last;
  const qsizetype columns = static_cast<qsizetype>(std::ceil(width_px));
  // A plot 800.5 px wide has 801 columns, so up to 3204 points pass unthinned.
  if (last - first <= POINTS_PER_COLUMN * columns) return QList<QPointF>(first, last);

  QList<QPointF> out;
  out.reserve(POINTS_PER_COLUMN * columns + 2);
  const double scale = width_px / (view.x1 - view.x0);
  auto column_of = [&](const QPointF& p) {
    // With 800 px over 0 to 400 the scale is 2, and x = 100.3 lands in column 200. A point before
    // the left edge gets column -1, so it is not merged with the visible ones.
    return std::clamp(static_cast<qsizetype>(std::floor((p.x() - view.x0) * scale)), qsizetype{-1}, columns);
  };
  auto it = first;
  while (it != last) {
    const qsizetype column = column_of(*it);
    auto stop = it;
    auto low = it;
    auto high = it;
    // Sorted x keeps a column's points together. The first test always succeeds, so `stop` moves
    // at least once, which makes std::prev valid and the outer loop finite.
    while (stop != last && column_of(*stop) == column) {
      if (stop->y() < low->y()) low = stop;
      if (stop->y() > high->y()) high = stop;
      ++stop;
    }
    const auto back = std::prev(stop);
    // The column's first, lowest, highest and last points, in their order.
    std::array<decltype(it), 4> keep = {it, low, high, back};
    // Sorting the iterators restores the data order and puts repeats side by side for the check
    // below. If a column spans positions 10 to 15 with its lowest at 14 and highest at 11, it
    // yields 10, 11, 14, 15; a lone point is written once.
    std::sort(keep.begin(), keep.end());
    for (std::size_t k = 0; k < keep.size(); ++k) {
      if (k > 0 && keep[k] == keep[k - 1]) continue;
      out.push_back(*keep[k]);
    }
    it = stop;
  }
  return out;
}

void ChartLine::update_drawing() {
  const ViewLimits view = canvas_->view_limits();
  const double width = canvas_->plot_area().width();
  drawn_points_ = 0;
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    QList<QPointF> points = thinned(runs_[r], view, width);
    drawn_points_ += points.size();
    // Replaces the whole list in one step instead of adding point by point.
    series_[static_cast<qsizetype>(r)]->replace(points);
  }
  if (markers_ != nullptr) markers_->relayout();
}

// Reports the full data beside the count of points last handed to the series, so the two can
// differ.
DrawnLine ChartLine::drawn() const {
  return {style_.label, data_, drawn_points_, colour_, style_.width_pt, style_.pen, style_.marker};
}

}  // namespace qv::chart
