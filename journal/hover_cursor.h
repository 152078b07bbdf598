// The hover cursor of a chart line: the position on the line nearest the pointer, within a few display pixels, becomes its one persistent selection with an annotation placed beside it.
#pragma once

#include "chart_canvas.h"
#include "chart_items.h"

#include <QObject>
#include <QPointer>
#include <QPointF>

#include <optional>
#include <vector>

namespace qv::chart {

class ChartLine;

struct Selection {
  QPointF target;       // data units, on the line
  qsizetype index = 0;  // the point of the line at or before the target
  QPointer<CalloutItem> annotation;
};

// The nearest position of a polyline to a display point (a vertex or a point
// of a segment), in display pixels, over points already mapped to the display.
struct NearestPosition {
  qsizetype segment = 0;   // index of the segment's first point
  double fraction = 0.0;   // 0 at that point, 1 at the next
  QPointF display;
  double distance = 0.0;
};
std::optional<NearestPosition> nearest_on_polyline(const std::vector<QPointF>& display_points, const QPointF& at);

class HoverCursor : public QObject {
  Q_OBJECT

 public:
  // Watches `line` of `canvas`; positions closer than `max_distance_px`
  // display pixels select.
  HoverCursor(ChartCanvas* canvas, ChartLine* line, double max_distance_px = 5.0);
  ~HoverCursor() override;

  const std::vector<Selection>& selections() const { return selections_; }
  // Removes the selection and its annotation; false when it is not one of
  // this cursor's.
  bool remove_selection(const CalloutItem* annotation);

  // The position the pointer at `display` would select, if any.
  std::optional<QPointF> position_near(const QPointF& display) const;

 signals:
  // A new selection was made: its annotation exists and is placed; handlers
  // may change its text and colours.
  void selection_added(qv::chart::Selection* selection);

 private:
  void on_motion(const PointerEvent& event);

  QPointer<ChartCanvas> canvas_;
  QPointer<ChartLine> line_;
  double max_distance_;
  std::vector<Selection> selections_;
  CalloutItem::Placement last_placement_ = CalloutItem::Placement::UpLeft;
};

}  // namespace qv::chart
