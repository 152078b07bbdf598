// A chart figure on Qt Charts: one chart of a size in inches at a resolution, with one plotting area, shown in a widget or drawn off screen into PNG files, with pointer events in data and display coordinates and a list of what it drew.
#pragma once

#include "chart_display_list.h"
#include "chart_items.h"
#include "chart_style.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtCharts/QChartView>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QValueAxis;

namespace qv::chart {

class AxisItem;
class CanvasItem;
class ChartLine;
class LegendItem;
class TextItem;

// A pointer event over the canvas.
struct PointerEvent {
  QPointF display;               // display pixels (the canvas's coordinates, y downwards)
  bool in_axes = false;          // over the plotting area
  std::optional<QPointF> data;   // data coordinates, only over the plotting area
  Qt::MouseButton button = Qt::NoButton;  // the button pressed or released
  Qt::MouseButtons buttons;               // the buttons held
  bool double_click = false;
};

// How save_png crops: the whole figure, or the drawn content with a margin.
struct SaveOptions {
  bool tight = false;
  double pad_inches = 0.1;
};

// The canvas widget. The figure starts at width x dpi by height x dpi pixels
// (the widget's starting size, also when it is never shown) and follows the
// widget's size afterwards. The figure covers the whole widget, a frame that
// a style sheet gives the widget included: the frame is drawn over the
// figure's edge on screen and never reaches a saved image, so a figure keeps
// its exact size whatever frame shows it. Display pixels are the widget's
// own coordinates. Sizes of texts and lines are in points: a point is
// dpi / 72 pixels. The plotting area keeps its margins as fractions of the
// figure.
class ChartCanvas : public QChartView {
  Q_OBJECT

 public:
  ChartCanvas(QWidget* parent, double width_in, double height_in, double dpi);
  ~ChartCanvas() override;

  double dpi() const { return dpi_; }
  // Points to pixels at the figure's resolution.
  double px(double points) const { return points * dpi_ / POINTS_PER_INCH; }
  // A font of that many points at the figure's resolution.
  QFont font_pt(double points, bool bold = false) const;
  // The figure in pixels: the widget's size.
  QSize figure_size() const;
  // A layout gives the canvas the figure's starting size when it can.
  QSize sizeHint() const override { return start_size_; }
  QSize minimumSizeHint() const override { return QSize(10, 10); }

  // Colours of the figure and of the plotting area.
  void set_figure_background(const QColor& colour);
  void set_axes_background(const QColor& colour);
  void set_axes_edge(const QColor& colour, double width_pt);
  // The three above from the current chart colour defaults (white figure and
  // plotting area, black 1 pt edge where the theme leaves them unset).
  void use_default_colours();
  void set_frame_visible(bool visible);
  QColor figure_background() const { return figure_background_; }
  QColor axes_background() const { return axes_background_; }

  // Margins of the plotting area as fractions of the figure: left, top,
  // right, bottom.
  void set_margins(double left, double top, double right, double bottom);
  // Fits the margins once around what the plotting area shows now (tick
  // labels, axis labels, title), `pad` font sizes of `font_pt` points from the
  // figure's edges; they stay as fractions afterwards.
  void fit_margins(double pad, double font_pt = 10.0);

  // --- the plotting area -----------------------------------------------
  // Clears it: lines, texts, title, axis labels, fixed ticks, grid and
  // legend go; the ranges become automatic; backgrounds and frame stay.
  void clear_axes();
  // A line through the points; a point with a NaN coordinate leaves a gap.
  ChartLine* plot(QList<QPointF> points, const LineStyle& style);
  const QList<ChartLine*>& lines() const { return lines_; }
  // The value axes the line series are mapped through (their own labels,
  // lines and grid are hidden: AxisItem draws them).
  QValueAxis* x_axis() const { return x_axis_; }
  QValueAxis* y_axis() const { return y_axis_; }

  void set_title(const QString& text, const TextStyle& style);
  void set_axis_label(Qt::Orientation axis, const QString& text, const TextStyle& style);
  void set_tick_style(Qt::Orientation axis, const TickStyle& style);
  void set_ticks_visible(bool visible);
  void set_grid(const GridStyle& style);
  // Ticks at whole numbers only (the locator's step is a whole number).
  void set_integer_ticks(Qt::Orientation axis, bool integer);
  // Ticks fixed at these positions with these labels: they no longer follow
  // the view.
  void set_fixed_ticks(Qt::Orientation axis, std::vector<double> positions, QStringList labels);
  // The tick positions the axis shows for its current range (the fixed ones
  // when fixed), before any is dropped for lying outside the view.
  std::vector<double> tick_positions(Qt::Orientation axis) const;

  // A text placed at an anchor; it moves with the view when anchored in data
  // coordinates. The canvas owns it; clear_axes() removes it unless it is
  // anchored to the figure.
  TextItem* add_text(const QString& text, const Anchor& anchor, const TextStyle& style, const QString& role = {});
  void remove_item(CanvasItem* item);

  // A legend of entries (a colour sample and a name each) whose corner given
  // by `align` stands at `at` in figure fractions; its face is the plotting
  // area's background unless the style says otherwise.
  LegendItem* set_legend(const QList<LegendItem::Entry>& entries, const QPointF& at, Qt::Alignment align,
                         LegendItem::Style style);

  // With an equal aspect, the view is widened about its centre so that a data
  // unit has the same length in pixels on both axes.
  void set_aspect_equal(bool equal);

  // The visible ranges. Setting them turns the automatic ranges off until
  // clear_axes() or autoscale().
  ViewLimits view_limits() const { return limits_; }
  void set_view_limits(const ViewLimits& limits);
  void autoscale();

  // The plotting area in display pixels.
  QRectF plot_area() const { return plot_area_; }
  QPointF data_to_display(const QPointF& data) const;
  QPointF display_to_data(const QPointF& display) const;
  // Fractions of the plotting area or of the figure to display pixels.
  QPointF to_display(Coords coords, const QPointF& at) const;

  // The figure drawn anew at its pixel size (the widget's, or the starting
  // size of a canvas never shown).
  QImage render_image(const SaveOptions& options = {});
  // Writes the figure as a PNG file at its resolution (see write_png_file).
  void save_png(const QString& path, const SaveOptions& options = {});

  virtual DisplayList display_list() const;

  // Places every item again for the current plotting area and view.
  void relayout();
  // Items call it when they are built, so that they follow the view.
  void register_item(CanvasItem* item);

 signals:
  void motion(const qv::chart::PointerEvent& event);
  void pressed(const qv::chart::PointerEvent& event);
  void released(const qv::chart::PointerEvent& event);
  // The view ranges changed (pan, zoom, autoscale, new data).
  void limits_changed();
  // The plotting area was cleared; a navigation history no longer applies.
  void cleared();

 protected:
  // Makes the chart and its plotting area follow the widget's size again, and
  // the drawing surface inside the widget's frame show the part of the figure
  // it covers (after a style sheet changed the frame, for one).
  void sync_figure_size();
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  PointerEvent pointer_event(const QMouseEvent& event) const;
  void apply_plot_area();
  void apply_limits();
  ViewLimits automatic_limits() const;
  void settle();

  double dpi_;
  QSize start_size_;
  QColor figure_background_;
  QColor axes_background_;
  QColor axes_edge_;
  double axes_edge_width_pt_ = 1.0;
  bool frame_visible_ = true;
  std::array<double, 4> margins_{0.125, 0.12, 0.1, 0.11};  // left, top, right, bottom
  QRectF plot_area_;
  ViewLimits limits_;
  bool autoscale_ = true;
  bool aspect_equal_ = false;
  // The limits asked for, before an equal aspect widened them.
  ViewLimits asked_limits_;
  QValueAxis* x_axis_ = nullptr;
  QValueAxis* y_axis_ = nullptr;
  PlotAreaItem* area_background_ = nullptr;
  PlotAreaItem* area_frame_ = nullptr;
  AxisItem* x_ticks_ = nullptr;
  AxisItem* y_ticks_ = nullptr;
  QPointer<TextItem> title_;
  QPointer<TextItem> x_label_;
  QPointer<TextItem> y_label_;
  QPointer<LegendItem> legend_;
  QList<ChartLine*> lines_;
  QList<QPointer<CanvasItem>> items_;
  bool in_relayout_ = false;
};

// Writes `image` as the whole PNG file `path`: encoded in memory, then saved
// so that an old file of that name is replaced only by a complete one. Throws
// qv::FileSaveError when the file cannot be written, std::runtime_error when
// the image cannot be encoded.
void write_png_file(const QString& path, const QImage& image);

}  // namespace qv::chart
