// The chart layer's own drawings over Qt Charts: texts at an anchor, axes with their ticks, labels and grid, point markers, the hover annotation, legends and discs.
#pragma once

#include "chart_display_list.h"
#include "chart_style.h"

#include <QFont>
#include <QGraphicsObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv::chart {

class ChartCanvas;

// Stacking order over the chart's own items (background 0, series about 4,
// legend 5): grids lie under the series, everything else over them.
inline constexpr double AREA_Z = 1.0;
inline constexpr double GRID_Z = 2.5;
inline constexpr double FRAME_Z = 6.5;
inline constexpr double SHADOW_Z = 3.5;
inline constexpr double MARKER_Z = 7.0;
inline constexpr double TEXT_Z = 8.0;
inline constexpr double DISC_Z = 7.5;
inline constexpr double LEGEND_Z = 9.0;
inline constexpr double CALLOUT_Z = 10.0;

// An item the canvas places again whenever its plotting area or view changes.
class CanvasItem : public QGraphicsObject {
  Q_OBJECT

 public:
  explicit CanvasItem(ChartCanvas* canvas);
  ChartCanvas* canvas() const { return canvas_; }
  virtual void relayout() = 0;
  // Whether fitting the margins keeps this item inside the figure.
  bool counts_for_layout = false;
  // Whether clear_axes() removes it.
  bool belongs_to_axes = true;

 private:
  ChartCanvas* canvas_;
};

// The plotting area's background, or its frame (drawn over the lines).
class PlotAreaItem : public CanvasItem {
  Q_OBJECT

 public:
  enum class Part { Background, Frame };
  PlotAreaItem(ChartCanvas* canvas, Part part);
  void set_fill(const QColor& colour);
  void set_edge(const QColor& colour, double width_px, bool visible);

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  Part part_;
  QColor fill_ = QColor(Qt::white);
  QColor edge_ = QColor(Qt::black);
  double edge_width_ = 1.0;
  bool edge_visible_ = true;
  QRectF area_;
};

// Lines of text, each aligned alike, turned as a block, its box aligned to a
// point; draws the same as it measures.
struct TextBlock {
  QString text;
  TextStyle style;
  QFont font;
  // The block's box (before turning) centred on the origin, and the box of
  // the turned block.
  QSizeF size() const;
  QRectF turned_box_at(const QPointF& anchor) const;
  void paint(QPainter& painter, const QPointF& anchor) const;
};

class TextItem : public CanvasItem {
  Q_OBJECT

 public:
  TextItem(ChartCanvas* canvas, const QString& text, const Anchor& anchor, const TextStyle& style,
           const QString& role);

  void set_text(const QString& text);
  const QString& text() const { return block_.text; }
  const TextStyle& style() const { return block_.style; }
  const QString& role() const { return role_; }
  const Anchor& anchor() const { return anchor_; }
  void set_anchor(const Anchor& anchor);
  QPointF anchor_display() const { return anchor_display_; }
  // The text's box in display pixels.
  QRectF box() const;
  DrawnText drawn() const;

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  TextBlock block_;
  Anchor anchor_;
  QString role_;
  QPointF anchor_display_;
  QRectF box_;
};

// One axis of the plotting area: its tick marks, tick labels and grid lines,
// at the locator's positions for the current view or at fixed positions.
class AxisItem : public CanvasItem {
  Q_OBJECT

 public:
  AxisItem(ChartCanvas* canvas, Qt::Orientation orientation);

  void reset();
  void set_style(const TickStyle& style);
  const TickStyle& style() const { return style_; }
  void set_grid(const GridStyle& grid);
  const GridStyle& grid() const { return grid_; }
  void set_integer(bool integer) { integer_ = integer; }
  void set_fixed(std::vector<double> positions, QStringList labels);
  bool fixed() const { return fixed_.has_value(); }
  void set_ticks_visible(bool visible);

  // The positions for the current view (the fixed ones when fixed).
  std::vector<double> positions() const;
  // The ticks drawn now: those inside the view, with their labels.
  QList<DrawnText> drawn_labels() const;

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  struct Tick {
    double position;
    double display;  // pixel along the axis
    QString label;
  };
  std::vector<Tick> visible_ticks() const;
  QPointF label_anchor(double display) const;
  TextStyle label_style() const;
  TickStyle with_default_colour(TickStyle style) const;

  Qt::Orientation orientation_;
  TickStyle style_;
  GridStyle grid_;
  bool integer_ = false;
  bool visible_ = true;
  struct Fixed {
    std::vector<double> positions;
    QStringList labels;
  };
  std::optional<Fixed> fixed_;
  QRectF bounds_;
};

// A disc of one colour, centred and sized in data units (of a plotting area
// with an equal aspect).
class DiscItem : public CanvasItem {
  Q_OBJECT

 public:
  DiscItem(ChartCanvas* canvas, const QPointF& centre, double radius, const QColor& fill);
  DrawnDisc drawn() const { return {centre_display_, radius_px_, fill_}; }

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QPointF centre_;
  double radius_;
  QColor fill_;
  QPointF centre_display_;
  double radius_px_ = 0.0;
};

// Wedges of a pie drawn flat, centred and sized in data units, shifted on
// screen by a few points: the drop shadow under a pie.
class WedgesItem : public CanvasItem {
  Q_OBJECT

 public:
  struct Wedge {
    double start_angle;  // degrees, counter-clockwise from three o'clock
    double span_angle;
    QColor colour;
  };
  WedgesItem(ChartCanvas* canvas, const QPointF& centre, double radius, QList<Wedge> wedges, const QPointF& shift_pt);

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QPointF centre_;
  double radius_;
  QList<Wedge> wedges_;
  QPointF shift_pt_;
  QRectF circle_;
};

// A box of colour samples and names.
class LegendItem : public CanvasItem {
  Q_OBJECT

 public:
  struct Style {
    double font_pt = 10.0;
    QColor text_colour = QColor(Qt::black);
    QColor face;  // none: the plotting area's background
    double face_alpha = 0.8;
    QColor edge = QColor(QStringLiteral("#cccccc"));
    double edge_width_pt = 0.3;
    // In font sizes.
    double border_pad = 0.4;
    double handle_length = 1.5;
    double handle_text_pad = 0.4;
    double label_spacing = 0.3;
  };
  struct Entry {
    QString text;
    QColor colour;
    std::optional<LineStyle> line;  // a line sample; a filled box when none
    QColor sample_edge;
  };

  LegendItem(ChartCanvas* canvas, QList<Entry> entries, const QPointF& at, Qt::Alignment align, const Style& style);
  const QList<Entry>& entries() const { return entries_; }
  QList<DrawnLegendEntry> drawn() const;
  QList<DrawnText> drawn_texts() const;

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QList<Entry> entries_;
  QPointF at_;
  Qt::Alignment align_;
  Style style_;
  QRectF box_;
};

// The hover annotation: a rounded box of text, face and edge at half opacity,
// with an arrow to the point it names, placed on one of the four diagonals
// off that point.
class CalloutItem : public CanvasItem {
  Q_OBJECT

 public:
  enum class Placement { UpLeft, UpRight, DownRight, DownLeft };

  CalloutItem(ChartCanvas* canvas, const QPointF& target, Placement start);

  void set_text(const QString& text);
  const QString& text() const { return text_.text; }
  void set_colours(const QColor& face, const QColor& edge, const QColor& text);
  void set_arrow_visible(bool visible);
  bool arrow_visible() const { return arrow_visible_; }
  QPointF target() const { return target_; }
  Placement placement() const { return placement_; }
  // The box in display pixels, as placed for the current text.
  QRectF box() const { return box_; }
  DrawnCallout drawn() const;

  void relayout() override;
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QRectF box_for(Placement placement, const QPointF& at) const;

  QPointF target_;
  Placement placement_;
  TextBlock text_;
  QColor face_ = QColor(QStringLiteral("#ffffe0"));
  QColor edge_ = QColor(Qt::black);
  bool arrow_visible_ = true;
  QPointF target_display_;
  QRectF box_;
};

}  // namespace qv::chart
