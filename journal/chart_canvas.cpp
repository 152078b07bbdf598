/*
 * Lets Qt Charts draw only the line series, and leaves the axes, frame, plotting area background,
 * texts and legend to scene items of the canvas's own. Changes run down one chain:
 * sync_figure_size() fits the chart to the widget, apply_plot_area() turns the margins into
 * plot_area_, and apply_limits() turns the ranges into limits_, redraws the lines, sets the axis
 * ranges, places the items and emits limits_changed(). Each step ends by calling the next, so a
 * change enters at the step it concerns. Code that writes limits_ must finish with apply_limits(),
 * which takes its value as the ranges newly asked for. Images and the display list are read from
 * the state this chain leaves.
 */
#include "chart_canvas.h"

#include "chart_defaults.h"
#include "chart_items.h"
#include "chart_line.h"
#include "chart_ticks.h"
#include "guarded_call.h"
#include "whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv::chart {

namespace {

// QImage keeps its resolution in dots per metre: 100 dpi becomes 100 / 0.0254, rounded to 3937.
constexpr double METERS_PER_INCH = 0.0254;

// The axis stays attached to the chart, because its range still maps the series; just its visible
// parts are switched off.
void hide_axis(QValueAxis* axis) {
  axis->setLabelsVisible(false);
  axis->setLineVisible(false);
  axis->setGridLineVisible(false);
  axis->setMinorGridLineVisible(false);
  axis->setShadesVisible(false);
  axis->setTitleVisible(false);
}

// The box of the pixels that differ from the background, or an empty box.
QRect content_box(const QImage& image, QRgb background) {
  // The box starts inside out, so the first differing pixel sets all four sides, and `right` stays
  // -1 when there is none.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    // Reading a line as QRgb needs an image of 32 bits per pixel, which is what render_image()
    // passes.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // A QRect built from two corners includes both of them: a single differing pixel gives a box of
  // 1 by 1.
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// The starting size is rounded to whole pixels: 6.4 by 4.8 inches at 100 dpi gives 640 by 480.
ChartCanvas::ChartCanvas(QWidget* parent, double width_in, double height_in, double dpi)
    : QChartView(parent),
      dpi_(dpi),
      start_size_(static_cast<int>(std::lround(width_in * dpi)), static_cast<int>(std::lround(height_in * dpi))),
      figure_background_(Qt::white),
      axes_background_(Qt::white),
      axes_edge_(Qt::black) {
  QChart* c = chart();
  c->legend()->hide();
  c->setBackgroundRoundness(0);
  c->setDropShadowEnabled(false);
  // Both the chart's margins and its layout's are zeroed, so that nothing insets the chart from
  // the figure's pixels.
  c->setMargins(QMargins(0, 0, 0, 0));
  c->layout()->setContentsMargins(0, 0, 0, 0);
  // An animated range change would still be under way when the figure is rendered or measured
  // right after it.
  c->setAnimationOptions(QChart::NoAnimation);
  c->setBackgroundBrush(figure_background_);
  c->setBackgroundPen(Qt::NoPen);
  // The plotting area's background and frame are drawn by items of ours,
  // which follow the plotting area that this canvas fixes.
  c->setPlotAreaBackgroundVisible(false);
  setRenderHint(QPainter::Antialiasing, true);
  setRenderHint(QPainter::TextAntialiasing, true);
  setFrameShape(QFrame::NoFrame);
  // Without tracking, move events come only while a button is held. The viewport is the widget
  // that receives them, so it needs the setting too.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);

  x_axis_ = new QValueAxis(this);
  y_axis_ = new QValueAxis(this);
  // addAxis() makes the chart the owner of the axis, so the canvas must not delete it.
  c->addAxis(x_axis_, Qt::AlignBottom);
  c->addAxis(y_axis_, Qt::AlignLeft);
  hide_axis(x_axis_);
  hide_axis(y_axis_);
  area_background_ = new PlotAreaItem(this, PlotAreaItem::Part::Background);
  area_frame_ = new PlotAreaItem(this, PlotAreaItem::Part::Frame);
  area_background_->set_fill(axes_background_);
  area_frame_->set_edge(axes_edge_, px(axes_edge_width_pt_), frame_visible_);
  x_ticks_ = new AxisItem(this, Qt::Horizontal);
  y_ticks_ = new AxisItem(this, Qt::Vertical);

  // The value axes must exist by now, since the sync reaches apply_limits(). A hidden widget gets
  // its resize event only when it is shown, so the explicit call gives a canvas that is never
  // shown its plotting area.
  resize(start_size_);
  sync_figure_size();
}

ChartCanvas::~ChartCanvas() {
  // The lines take their series out of the chart before the view goes.
  qDeleteAll(lines_);
  lines_.clear();
}

// Sets a pixel size, so that the text follows the figure's resolution and not the screen's: 10
// points at 100 dpi are 13.9, rounded to 14 pixels. The lower bound is 1 because Qt refuses a
// pixel size of 0.
QFont ChartCanvas::font_pt(double points, bool bold) const {
  QFont f = font();
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px(points)))));
  f.setBold(bold);
  return f;
}

// A size with a negative side becomes 0 by 0. Callers that divide by a side must still test for
// zero.
QSize ChartCanvas::figure_size() const {
  const QSize s = size();
  return s.isValid() ? s : QSize(0, 0);
}

void ChartCanvas::set_figure_background(const QColor& colour) {
  figure_background_ = colour;
  chart()->setBackgroundBrush(colour);
  // This brush fills what the view shows behind the chart. render_image() renders the scene and
  // not the view, so it fills its image with the colour itself.
  setBackgroundBrush(colour);
}

void ChartCanvas::set_axes_background(const QColor& colour) {
  axes_background_ = colour;
  area_background_->set_fill(colour);
}

void ChartCanvas::set_axes_edge(const QColor& colour, double width_pt) {
  axes_edge_ = colour;
  axes_edge_width_pt_ = width_pt;
  // Passing the unchanged flag hands the new colour and width to the frame item; a hidden frame
  // stays hidden.
  set_frame_visible(frame_visible_);
}

// The defaults are read at the time of the call, so a later set_chart_default() reaches this
// canvas only through another call.
void ChartCanvas::use_default_colours() {
  set_figure_background(chart_default_colour(ChartColor::FigureBackground, "#ffffff"));
  set_axes_background(chart_default_colour(ChartColor::AxesBackground, "#ffffff"));
  set_axes_edge(chart_default_colour(ChartColor::AxesEdge, "#000000"), 1.0);
}

void ChartCanvas::set_frame_visible(bool visible) {
  frame_visible_ = visible;
  area_frame_->set_edge(axes_edge_, px(axes_edge_width_pt_), visible);
}

void ChartCanvas::set_margins(double left, double top, double right, double bottom) {
  margins_ = {left, top, right, bottom};
  apply_plot_area();
}

// Each margin becomes the padding plus the distance by which labels stick out of the plotting
// area. With 12 pixels of padding, the area's left at 80 and the tick labels reaching out to 50,
// the left margin is 12 + 30 = 42 pixels, or 0.05 of a figure 840 wide.
void ChartCanvas::fit_margins(double pad, double font_pt_size) {
  const QSize size = figure_size();
  if (size.width() <= 0 || size.height() <= 0) return;
  const double pad_px = pad * px(font_pt_size);
  // New margins change the plotting area, which can change the ticks and the room their labels
  // take, so the fit is repeated on the new state.
  for (int round = 0; round < 3; ++round) {
    QRectF bounds = plot_area_;
    for (const DrawnText& t : x_ticks_->drawn_labels()) bounds = bounds.united(t.box);
    for (const DrawnText& t : y_ticks_->drawn_labels()) bounds = bounds.united(t.box);
    for (const QPointer<CanvasItem>& item : items_) {
      // Null entries are items already deleted. set_title() and set_axis_label() mark their texts
      // with counts_for_layout.
      if (!item || !item->counts_for_layout || !item->isVisible()) continue;
      if (auto* text = qobject_cast<TextItem*>(item.data()); text != nullptr && !text->text().isEmpty()) {
        bounds = bounds.united(text->box());
      }
    }
    const double left = pad_px + (plot_area_.left() - bounds.left());
    const double top = pad_px + (plot_area_.top() - bounds.top());
    const double right = pad_px + (bounds.right() - plot_area_.right());
    const double bottom = pad_px + (bounds.bottom() - plot_area_.bottom());
    const double w = size.width();
    const double h = size.height();
    // Margins that would take nine tenths or more of a side are refused, and those of the round
    // before stay.
    if (left + right >= w * 0.9 || top + bottom >= h * 0.9) return;
    margins_ = {left / w, top / h, right / w, bottom / h};
    apply_plot_area();
  }
}

// ---------------------------------------------------------------------------
// The plotting area

void ChartCanvas::clear_axes() {
  qDeleteAll(lines_);
  lines_.clear();
  // Deleting an item turns its QPointer null, so the list itself is left alone during the walk and
  // the null entries are dropped afterwards.
  for (const QPointer<CanvasItem>& item : std::as_const(items_)) {
    if (item && item->belongs_to_axes) delete item.data();
  }
  items_.removeAll(QPointer<CanvasItem>());
  x_ticks_->reset();
  y_ticks_->reset();
  autoscale_ = true;
  limits_ = ViewLimits();
  apply_limits();
  // apply_limits() has already emitted limits_changed(), so a receiver of cleared() finds the
  // lines gone and the default ranges applied. An equal aspect asked for earlier stays on.
  emit cleared();
}

ChartLine* ChartCanvas::plot(QList<QPointF> points, const LineStyle& style) {
  auto* line = new ChartLine(this, std::move(points), style);
  lines_.push_back(line);
  if (autoscale_) {
    limits_ = automatic_limits();
  }
  // Needed with fixed ranges as well, since this is where update_drawing() is called on the lines,
  // the new one included.
  apply_limits();
  return line;
}

// Replaces any earlier title and overrides the caller's alignment. Axes fractions count upwards,
// so (0.5, 1.0) is the middle of the plotting area's top edge.
void ChartCanvas::set_title(const QString& text, const TextStyle& style) {
  delete title_.data();
  TextStyle s = style;
  s.align = Qt::AlignHCenter | Qt::AlignBottom;
  title_ = add_text(text, Anchor{Coords::Axes, QPointF(0.5, 1.0), QPointF(0.0, 6.0)}, s, QStringLiteral("title"));
  title_->counts_for_layout = true;
}

void ChartCanvas::set_axis_label(Qt::Orientation axis, const QString& text, const TextStyle& style) {
  // A reference, so that the assignments below fill the member itself; deleting the old label
  // first keeps one label per axis.
  QPointer<TextItem>& slot = axis == Qt::Horizontal ? x_label_ : y_label_;
  delete slot.data();
  TextStyle s = style;
  // Beside the tick labels: found from their boxes when the label is placed.
  if (axis == Qt::Horizontal) {
    s.align = Qt::AlignHCenter | Qt::AlignTop;
    slot = add_text(text, Anchor{Coords::Axes, QPointF(0.5, 0.0)}, s, QStringLiteral("xlabel"));
  } else {
    s.rotation = 90.0;
    s.align = Qt::AlignRight | Qt::AlignVCenter;
    slot = add_text(text, Anchor{Coords::Axes, QPointF(0.0, 0.5)}, s, QStringLiteral("ylabel"));
  }
  slot->counts_for_layout = true;
  // The anchors given above are provisional: relayout() replaces them with figure positions beyond
  // the tick labels.
  relayout();
}

void ChartCanvas::set_tick_style(Qt::Orientation axis, const TickStyle& style) {
  (axis == Qt::Horizontal ? x_ticks_ : y_ticks_)->set_style(style);
  // Tick labels of another size or text move the edge the axis labels stand against, so they are
  // placed again; the other setters that change labels do the same.
  relayout();
}

void ChartCanvas::set_ticks_visible(bool visible) {
  x_ticks_->set_ticks_visible(visible);
  y_ticks_->set_ticks_visible(visible);
}

void ChartCanvas::set_grid(const GridStyle& style) {
  x_ticks_->set_grid(style);
  y_ticks_->set_grid(style);
}

void ChartCanvas::set_integer_ticks(Qt::Orientation axis, bool integer) {
  (axis == Qt::Horizontal ? x_ticks_ : y_ticks_)->set_integer(integer);
  relayout();
}

void ChartCanvas::set_fixed_ticks(Qt::Orientation axis, std::vector<double> positions, QStringList labels) {
  (axis == Qt::Horizontal ? x_ticks_ : y_ticks_)->set_fixed(std::move(positions), std::move(labels));
  relayout();
}

std::vector<double> ChartCanvas::tick_positions(Qt::Orientation axis) const {
  return (axis == Qt::Horizontal ? x_ticks_ : y_ticks_)->positions();
}

TextItem* ChartCanvas::add_text(const QString& text, const Anchor& anchor, const TextStyle& style,
                                const QString& role) {
  auto* item = new TextItem(this, text, anchor, style, role);
  // Decided from the anchor given here. relayout() later moves the axis labels to figure
  // coordinates, yet clear_axes() must still remove them.
  item->belongs_to_axes = anchor.coords != Coords::Figure;
  return item;
}

void ChartCanvas::remove_item(CanvasItem* item) {
  // The entry goes first, while it still compares equal to `item`; after the delete it would be
  // null and no longer match.
  items_.removeAll(QPointer<CanvasItem>(item));
  delete item;
}

void ChartCanvas::register_item(CanvasItem* item) { items_.push_back(QPointer<CanvasItem>(item)); }

LegendItem* ChartCanvas::set_legend(const QList<LegendItem::Entry>& entries, const QPointF& at, Qt::Alignment align,
                                    LegendItem::Style style) {
  delete legend_.data();
  // The face is settled now: set_axes_background() does not update a legend that already stands.
  if (!style.face.isValid()) style.face = axes_background_;
  legend_ = new LegendItem(this, entries, at, align, style);
  return legend_;
}

void ChartCanvas::set_aspect_equal(bool equal) {
  aspect_equal_ = equal;
  // Starts from the ranges asked for and not from the widened ones, so switching the equal aspect
  // off brings the former view back.
  limits_ = asked_limits_;
  apply_limits();
}

void ChartCanvas::set_view_limits(const ViewLimits& limits) {
  autoscale_ = false;
  // data_to_display() divides by the length of each range, so a range of zero length must not
  // reach limits_.
  const auto [x0, x1] = nonsingular(limits.x0, limits.x1);
  const auto [y0, y1] = nonsingular(limits.y0, limits.y1);
  limits_ = {x0, x1, y0, y1};
  apply_limits();
}

void ChartCanvas::autoscale() {
  autoscale_ = true;
  limits_ = automatic_limits();
  apply_limits();
}

ViewLimits ChartCanvas::automatic_limits() const {
  std::optional<QRectF> bounds;
  for (const ChartLine* line : lines_) {
    const std::optional<QRectF> b = line->data_bounds();
    if (!b) continue;
    bounds = bounds ? bounds->united(*b) : *b;
    // united() drops a box of no width or height: keep the corners.
    if (bounds->width() == 0 || bounds->height() == 0) {
      bounds = QRectF(QPointF(std::min(bounds->left(), b->left()), std::min(bounds->top(), b->top())),
                      QPointF(std::max(bounds->right(), b->right()), std::max(bounds->bottom(), b->bottom())));
    }
  }
  if (!bounds) return ViewLimits();
  const auto [x0, x1] = auto_range(bounds->left(), bounds->right());
  // The box holds data values, so top() is the smallest y and bottom() the largest, whatever their
  // names suggest.
  const auto [y0, y1] = auto_range(bounds->top(), bounds->bottom());
  return {x0, x1, y0, y1};
}

// With an area 400 wide starting at 80 and x from 0 to 10, x = 2.5 lands at 80 + 0.25 * 400 = 180.
// The y term is subtracted from the bottom edge because display y grows downwards.
QPointF ChartCanvas::data_to_display(const QPointF& data) const {
  const QRectF& p = plot_area_;
  return {p.left() + (data.x() - limits_.x0) / (limits_.x1 - limits_.x0) * p.width(),
          p.bottom() - (data.y() - limits_.y0) / (limits_.y1 - limits_.y0) * p.height()};
}

// The inverse of data_to_display(). Points outside the plotting area are extrapolated, and the
// divisions rely on apply_plot_area() keeping both sides at one pixel or more.
QPointF ChartCanvas::display_to_data(const QPointF& display) const {
  const QRectF& p = plot_area_;
  return {limits_.x0 + (display.x() - p.left()) / p.width() * (limits_.x1 - limits_.x0),
          limits_.y0 + (p.bottom() - display.y()) / p.height() * (limits_.y1 - limits_.y0)};
}

QPointF ChartCanvas::to_display(Coords coords, const QPointF& at) const {
  switch (coords) {
    case Coords::Data:
      return data_to_display(at);
    case Coords::Axes:
      return {plot_area_.left() + at.x() * plot_area_.width(), plot_area_.bottom() - at.y() * plot_area_.height()};
    case Coords::Figure: {
      // Figure fractions count upwards from the bottom left corner, so y = 1.0 is the top edge.
      const QSize s = figure_size();
      return {at.x() * s.width(), s.height() - at.y() * s.height()};
    }
  }
  return at;
}

// ---------------------------------------------------------------------------
// Layout

void ChartCanvas::sync_figure_size() {
  const QSize s = figure_size();
  // The tests here spare the chart and scene needless updates, but apply_plot_area() runs on each
  // call, so limits_changed() is emitted even when the size is the same.
  if (chart()->size().toSize() != s) chart()->resize(s);
  const QRectF whole(QPointF(0, 0), QSizeF(s));
  if (scene()->sceneRect() != whole) scene()->setSceneRect(whole);
  // The drawing surface sits inside the frame: it shows the figure's pixels
  // under it, one to one, and the frame hides the figure's edge.
  const QRectF shown(viewport()->geometry());
  // With a frame of 2 pixels the viewport starts at (2, 2) in the widget and shows the scene from
  // (2, 2), so widget and scene coordinates agree.
  if (sceneRect() != shown) setSceneRect(shown);
  apply_plot_area();
}

void ChartCanvas::apply_plot_area() {
  const QSize s = figure_size();
  const double w = s.width();
  const double h = s.height();
  // The margins are in the order left, top, right, bottom. At 640 by 480 the initial ones give
  // left 80, top 57.6, width 640 * 0.775 = 496 and height 480 * 0.77 = 369.6.
  QRectF area(margins_[0] * w, margins_[1] * h, w * (1.0 - margins_[0] - margins_[2]),
              h * (1.0 - margins_[1] - margins_[3]));
  // A tiny widget, or margins that add up to 1 or more, would otherwise leave a zero or negative
  // side.
  if (area.width() < 1.0) area.setWidth(1.0);
  if (area.height() < 1.0) area.setHeight(1.0);
  plot_area_ = area;
  chart()->setPlotArea(area);
  // The widening for an equal aspect depends on the area's shape. Starting from limits_ would
  // widen an already widened view, and it would grow with repeated resizing.
  limits_ = asked_limits_;
  apply_limits();
}

void ChartCanvas::apply_limits() {
  asked_limits_ = limits_;
  if (aspect_equal_ && plot_area_.width() > 0 && plot_area_.height() > 0) {
    // Takes the coarser of the two scales, so neither range asked for is cut. For 0 to 10 on both
    // axes in an area of 400 by 200, the scales are 0.025 and 0.05; at 0.05, x becomes -5 to 15
    // and y stays as it is.
    const double per_px = std::max((limits_.x1 - limits_.x0) / plot_area_.width(),
                                   (limits_.y1 - limits_.y0) / plot_area_.height());
    const double cx = (limits_.x0 + limits_.x1) / 2;
    const double cy = (limits_.y0 + limits_.y1) / 2;
    limits_ = {cx - per_px * plot_area_.width() / 2, cx + per_px * plot_area_.width() / 2,
               cy - per_px * plot_area_.height() / 2, cy + per_px * plot_area_.height() / 2};
  }
  // The series first get the few points the new view needs, then the new
  // ranges: mapping every point of a long line to the old view is wasted.
  for (ChartLine* line : std::as_const(lines_)) line->update_drawing();
  x_axis_->setRange(limits_.x0, limits_.x1);
  y_axis_->setRange(limits_.y0, limits_.y1);
  relayout();
  settle();
  // Emitted last, so that receivers measure the new state. A receiver must not call render_image()
  // directly: that syncs the figure, emits this signal again and would recurse without end.
  emit limits_changed();
}

void ChartCanvas::relayout() {
  // Placing an item can lead back here; the flag makes such a nested call return at once.
  if (in_relayout_) return;
  in_relayout_ = true;
  items_.removeAll(QPointer<CanvasItem>());
  for (const QPointer<CanvasItem>& item : std::as_const(items_)) {
    if (item) item->relayout();
  }
  // The axis labels stand beyond the tick labels.
  const QSize s = figure_size();
  // Turns display pixels into a figure anchor with y upwards: y = 120 in a figure 480 high becomes
  // 0.75. The offset is cleared because the position already includes the gap.
  const auto place_at = [&](TextItem& label, double x, double y) {
    Anchor a = label.anchor();
    a.coords = Coords::Figure;
    a.at = QPointF(s.width() > 0 ? x / s.width() : 0.0, s.height() > 0 ? 1.0 - y / s.height() : 0.0);
    a.offset_pt = QPointF();
    label.set_anchor(a);
  };
  if (y_label_) {
    // The label clears both a strip of 7 points beside the area and the tick label that reaches
    // furthest out, then leaves 4 points more. At 72 dpi, with the area at 80 and labels reaching
    // 60, it is min(73, 60) - 4 = 56.
    double left = plot_area_.left() - px(7.0);
    for (const DrawnText& t : y_ticks_->drawn_labels()) left = std::min(left, t.box.left());
    place_at(*y_label_, left - px(4.0), plot_area_.center().y());
  }
  if (x_label_) {
    double bottom = plot_area_.bottom() + px(7.0);
    for (const DrawnText& t : x_ticks_->drawn_labels()) bottom = std::max(bottom, t.box.bottom());
    place_at(*x_label_, plot_area_.center().x(), bottom + px(4.0));
  }
  in_relayout_ = false;
}

void ChartCanvas::settle() {
  // Qt Charts places its series when its layout runs; run it now so that
  // what is drawn and measured next is the new state.
  if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
}

// ---------------------------------------------------------------------------
// Output

QImage ChartCanvas::render_image(const SaveOptions& options) {
  // A resize of a hidden widget may not have reached the chart yet, so the figure is brought up to
  // date first.
  sync_figure_size();
  const QSize s = figure_size();
  QImage image(s, QImage::Format_ARGB32_Premultiplied);
  image.fill(figure_background_);
  {
    // The block ends this painter before the pixels are read and the image is replaced below.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Source and target are the same rectangle, so one scene unit is one pixel and nothing is
    // scaled.
    scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(s)), QRectF(QPointF(0, 0), QSizeF(s)));
  }
  if (options.tight) {
    // content_box() compares raw pixels; for an opaque background the premultiplied value equals
    // rgba(). A figure with nothing but background keeps its full size.
    const QRect content = content_box(image, QColor(figure_background_).rgba());
    if (!content.isEmpty()) {
      const int pad = static_cast<int>(std::lround(options.pad_inches * dpi_));
      // The crop may reach beyond the image. With 10 pixels of padding and content starting at x =
      // 4, it starts at -6, so the image is drawn at x = 6 and the strip beside it keeps the
      // background fill.
      const QRect crop = content.adjusted(-pad, -pad, pad, pad);
      QImage cropped(crop.size(), QImage::Format_ARGB32_Premultiplied);
      cropped.fill(figure_background_);
      QPainter painter(&cropped);
      painter.drawImage(QPoint(-crop.left(), -crop.top()), image);
      painter.end();
      image = cropped;
    }
  }
  // Set after the crop, because the cropped image is a new one without the resolution.
  const int dots_per_meter = static_cast<int>(std::lround(dpi_ / METERS_PER_INCH));
  image.setDotsPerMeterX(dots_per_meter);
  image.setDotsPerMeterY(dots_per_meter);
  return image;
}

void ChartCanvas::save_png(const QString& path, const SaveOptions& options) {
  write_png_file(path, render_image(options));
}

void write_png_file(const QString& path, const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // A failed encoding throws before anything is written to `path`.
  if (!writer.write(image)) {
    throw std::runtime_error(path.toStdString() + ": " + writer.errorString().toStdString());
  }
  buffer.close();
  write_whole_file(path, bytes);
}

DisplayList ChartCanvas::display_list() const {
  DisplayList out;
  out.figure_size = figure_size();
  out.figure_background = figure_background_;
  out.axes_background = axes_background_;
  out.axes_edge = axes_edge_;
  out.frame_visible = frame_visible_;
  out.plot_area = plot_area_;
  // These are the ranges as shown, after any widening for an equal aspect.
  out.limits = limits_;
  for (const ChartLine* line : lines_) out.lines.push_back(line->drawn());
  out.texts += x_ticks_->drawn_labels();
  out.texts += y_ticks_->drawn_labels();
  if (x_ticks_->grid().visible) out.grids.push_back({Qt::Horizontal, x_ticks_->grid()});
  if (y_ticks_->grid().visible) out.grids.push_back({Qt::Vertical, y_ticks_->grid()});
  for (const QPointer<CanvasItem>& item : items_) {
    if (!item) continue;
    // Items are told apart by class, and one that matches no branch is left out, so a new kind of
    // item needs a branch of its own.
    if (auto* text = qobject_cast<TextItem*>(item.data())) {
      if (text->isVisible()) out.texts.push_back(text->drawn());
    } else if (auto* disc = qobject_cast<DiscItem*>(item.data())) {
      out.discs.push_back(disc->drawn());
    } else if (auto* legend = qobject_cast<LegendItem*>(item.data())) {
      out.legend += legend->drawn();
      out.texts += legend->drawn_texts();
    } else if (auto* callout = qobject_cast<CalloutItem*>(item.data())) {
      if (callout->isVisible()) out.callouts.push_back(callout->drawn());
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Events

PointerEvent ChartCanvas::pointer_event(const QMouseEvent& event) const {
  PointerEvent e;
  // The drawing surface receives the events; the figure is the whole widget.
  e.display = viewport()->mapToParent(event.position());
  e.in_axes = plot_area_.contains(e.display);
  // Outside the plotting area `data` stays empty, so receivers must test it or `in_axes` before
  // use.
  if (e.in_axes) e.data = display_to_data(e.display);
  e.button = event.button();
  e.buttons = event.buttons();
  return e;
}

void ChartCanvas::resizeEvent(QResizeEvent* event) {
  // The base class fits the chart to the view in its own way, so it must run first and leave the
  // last word to sync_figure_size().
  QChartView::resizeEvent(event);
  run_guarded("ChartCanvas::resizeEvent", [this] { sync_figure_size(); });
}

// The event is not handed to QChartView, so its rubber band and the scene's items do not see it;
// accepting it keeps it from the parent widget.
void ChartCanvas::mousePressEvent(QMouseEvent* event) {
  const PointerEvent e = pointer_event(*event);
  event->accept();
  run_guarded("ChartCanvas::mousePressEvent", [&] { emit pressed(e); });
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  PointerEvent e = pointer_event(*event);
  // Qt sends this event in place of the second press, so a double click emits pressed() twice, the
  // second time with the flag set.
  e.double_click = true;
  event->accept();
  run_guarded("ChartCanvas::mouseDoubleClickEvent", [&] { emit pressed(e); });
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
  const PointerEvent e = pointer_event(*event);
  event->accept();
  run_guarded("ChartCanvas::mouseMoveEvent", [&] { emit motion(e); });
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const PointerEvent e = pointer_event(*event);
  event->accept();
  run_guarded("ChartCanvas::mouseReleaseEvent", [&] { emit released(e); });
}

// Ignoring the event lets it go on to the parent widget, so a scroll area around the canvas can
// still scroll.
void ChartCanvas::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace qv::chart
