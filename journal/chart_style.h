// How the chart layer draws things: text, line, marker, grid and tick styles, sizes in points as a figure in inches counts them.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <Qt>

namespace qv::chart {

inline constexpr double POINTS_PER_INCH = 72.0;

// The coordinates a text or an annotation stands in: data units of the
// plotting area, fractions of the plotting area (0 to 1, y upwards) or
// fractions of the whole figure (0 to 1, y upwards).
enum class Coords { Data, Axes, Figure };

struct Anchor {
  Anchor() = default;
  Anchor(Coords where, const QPointF& point, const QPointF& shift_pt = QPointF())
      : coords(where), at(point), offset_pt(shift_pt) {}
  Coords coords = Coords::Axes;
  QPointF at;
  // A shift on screen in points, x to the right and y upwards.
  QPointF offset_pt;
};

struct TextStyle {
  double size_pt = 10.0;
  QColor colour = QColor(Qt::black);
  // Which point of the text's box stands on the anchor. A text of several
  // lines aligns each line the same way horizontally.
  Qt::Alignment align = Qt::AlignCenter;
  // Degrees, counter-clockwise; the box of the turned text is what aligns.
  double rotation = 0.0;
  bool bold = false;
};

struct MarkerStyle {
  bool visible = false;
  double size_pt = 6.0;  // diameter
  QColor face;
  QColor edge;
  double edge_width_pt = 1.0;
};

struct LineStyle {
  // An invalid colour takes the chart colour default for lines.
  QColor colour;
  double width_pt = 1.5;
  Qt::PenStyle pen = Qt::SolidLine;
  MarkerStyle marker;
  // The text of the line's legend entry; none when empty.
  QString label;
};

struct GridStyle {
  bool visible = false;
  QColor colour = QColor(QStringLiteral("#b0b0b0"));
  double width_pt = 0.8;
  Qt::PenStyle pen = Qt::SolidLine;
  double alpha = 1.0;
};

struct TickStyle {
  double size_pt = 10.0;
  // Ticks and their labels; an invalid colour takes the chart colour default
  // for the axis's ticks.
  QColor colour;
  double rotation = 0.0;
  bool labels_visible = true;
};

// The visible ranges of the plotting area in data units.
struct ViewLimits {
  double x0 = 0.0;
  double x1 = 1.0;
  double y0 = 0.0;
  double y1 = 1.0;
  friend bool operator==(const ViewLimits&, const ViewLimits&) = default;
};

}  // namespace qv::chart
