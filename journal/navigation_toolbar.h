// The chart layer's navigation toolbar for one canvas: home, back and forward through the views, pan, zoom to a rectangle, and saving the figure as a PNG file.
#pragma once

#include "chart_canvas.h"
#include "chart_style.h"

#include <QAction>
#include <QPointF>
#include <QPointer>
#include <QRubberBand>
#include <QToolBar>

#include <vector>

namespace qv::chart {

// The actions, in the toolbar's order, with separators after "forward" and
// after "zoom": action_home, action_back, action_forward, action_pan,
// action_zoom, action_save. Pan and zoom are modes, one at a time: in pan
// mode the left button drags the view and the right button scales it; in
// zoom mode the left button zooms into the rectangle dragged and the right
// button out of it. Every pan or zoom adds a view to the history that home,
// back and forward walk; clearing the canvas empties it.
class NavigationToolbar : public QToolBar {
  Q_OBJECT

 public:
  enum class Mode { None, Pan, Zoom };

  NavigationToolbar(ChartCanvas* canvas, QWidget* parent);

  ChartCanvas* canvas() const { return canvas_; }
  Mode mode() const { return mode_; }
  QAction* action_home = nullptr;
  QAction* action_back = nullptr;
  QAction* action_forward = nullptr;
  QAction* action_pan = nullptr;
  QAction* action_zoom = nullptr;
  QAction* action_save = nullptr;

  void home();
  void back();
  void forward();
  void pan();
  void zoom();
  // Asks for a file name and saves the figure there.
  void save_figure();
  // Saves the figure as a PNG file; a failure shows an error box.
  void save_figure_to(const QString& path);

  // The views of the history and the one shown.
  const std::vector<ViewLimits>& history() const { return history_; }
  std::size_t history_position() const { return position_; }

 private:
  void on_press(const PointerEvent& event);
  void on_motion(const PointerEvent& event);
  void on_release(const PointerEvent& event);
  void push_current();
  void ensure_home();
  void show_view(std::size_t position);
  void update_buttons();
  void update_cursor();
  void end_drag();

  QPointer<ChartCanvas> canvas_;
  Mode mode_ = Mode::None;
  std::vector<ViewLimits> history_;
  std::size_t position_ = 0;

  enum class Drag { None, Pan, Scale, ZoomIn, ZoomOut };
  Drag drag_ = Drag::None;
  QPointF drag_start_;
  ViewLimits drag_limits_;
  QPointer<QRubberBand> rubber_band_;
};

// The toolbar's icons, drawn in black on a transparent square of `size` pixels.
QIcon home_icon(int size);
QIcon back_icon(int size);
QIcon forward_icon(int size);
QIcon pan_icon(int size);
QIcon zoom_icon(int size);
QIcon save_icon(int size);

}  // namespace qv::chart
