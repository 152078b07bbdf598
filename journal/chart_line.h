// A line of the chart layer: Qt Charts line series through the points (one per stretch without a gap), thinned to what the view can show, with markers drawn at every point.
#pragma once

#include "chart_display_list.h"
#include "chart_items.h"
#include "chart_style.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

class QLineSeries;

namespace qv::chart {

class ChartCanvas;
class ChartLine;

// A point a line draws: both coordinates finite (any other leaves a gap).
inline bool finite_point(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Over points whose x never decreases: the first point whose x is at least
// `x`, and the first whose x is above it.
template <typename It>
It first_x_at_least(It begin, It end, double x) {
  return std::lower_bound(begin, end, x, [](const QPointF& p, double v) { return p.x() < v; });
}
template <typename It>
It first_x_above(It begin, It end, double x) {
  return std::upper_bound(begin, end, x, [](double v, const QPointF& p) { return v < p.x(); });
}

// The markers of one line, every point drawn once per display pixel it
// covers (a marker hidden under an identical one at the same pixel is left
// out), clipped to the plotting area.
class MarkerItem : public CanvasItem {
  Q_OBJECT

 public:
  MarkerItem(ChartCanvas* canvas, ChartLine* line);
  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  ChartLine* line_;
  QPixmap marker_;
  QRectF bounds_;
};

class ChartLine : public QObject {
  Q_OBJECT

 public:
  ChartLine(ChartCanvas* canvas, QList<QPointF> data, const LineStyle& style);
  ~ChartLine() override;

  const QList<QPointF>& data() const { return data_; }
  const LineStyle& style() const { return style_; }
  // The line's colour after defaults.
  QColor colour() const { return colour_; }
  // True when the x values never decrease (the nearest-point search and the
  // thinning use it).
  bool x_sorted() const { return x_sorted_; }
  // The box of the finite points, or none.
  std::optional<QRectF> data_bounds() const;
  // Gives the series the points the current view needs: those inside it and
  // one beyond each edge, thinned to the first, lowest, highest and last
  // point of each pixel column when there are more than four per column.
  void update_drawing();
  qsizetype drawn_points() const { return drawn_points_; }
  const QList<QLineSeries*>& series() const { return series_; }
  DrawnLine drawn() const;

 private:
  struct Run {
    qsizetype begin;
    qsizetype end;
  };
  QList<QPointF> thinned(const Run& run, const ViewLimits& view, double width_px) const;

  ChartCanvas* canvas_;
  QList<QPointF> data_;
  LineStyle style_;
  QColor colour_;
  bool x_sorted_ = true;
  std::vector<Run> runs_;
  QList<QLineSeries*> series_;
  MarkerItem* markers_ = nullptr;
  qsizetype drawn_points_ = 0;
};

}  // namespace qv::chart
