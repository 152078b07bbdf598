// What a chart drew, as data: its texts, lines, wedges, legend entries and annotation, so that tests and callers read a chart without its pixels.
#pragma once

#include "chart_style.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv::chart {

// Positions and boxes are in display pixels: the canvas's own coordinates,
// origin at its top left, y downwards.
struct DrawnText {
  QString role;  // "title", "xlabel", "ylabel", "xtick", "ytick" or the caller's own
  QString text;
  QPointF anchor;
  QRectF box;
  double size_pt = 0.0;
  QColor colour;
  double rotation = 0.0;
};

struct DrawnLine {
  QString label;
  QList<QPointF> data;      // every point handed in, gaps included
  qsizetype drawn_points = 0;  // the points given to the line series for the current view
  QColor colour;
  double width_pt = 0.0;
  Qt::PenStyle pen = Qt::SolidLine;
  MarkerStyle marker;
};

// A wedge of a pie: angles in degrees counter-clockwise from three o'clock.
struct DrawnWedge {
  QString label;
  double value = 0.0;
  double start_angle = 0.0;
  double span_angle = 0.0;
  QColor colour;
  QColor edge;
  double edge_width_pt = 0.0;
};

struct DrawnLegendEntry {
  QString text;
  QColor colour;
};

struct DrawnCallout {
  QString text;
  QPointF target;  // data units
  QRectF box;      // display pixels
  QColor face;
  QColor edge;
  QColor text_colour;
  bool arrow_visible = false;
};

struct DrawnGrid {
  Qt::Orientation orientation = Qt::Horizontal;
  GridStyle style;
};

struct DrawnDisc {
  QPointF centre;
  double radius = 0.0;  // pixels
  QColor fill;
};

struct DisplayList {
  QSize figure_size;
  QColor figure_background;
  QColor axes_background;
  QColor axes_edge;
  bool frame_visible = false;
  QRectF plot_area;
  ViewLimits limits;
  QList<DrawnText> texts;
  QList<DrawnLine> lines;
  QList<DrawnGrid> grids;
  QList<DrawnWedge> wedges;
  QList<DrawnDisc> discs;
  QList<DrawnLegendEntry> legend;
  QList<DrawnCallout> callouts;

  // The texts of one role, in drawing order.
  QStringList texts_of(const QString& role) const {
    QStringList out;
    for (const DrawnText& t : texts) {
      if (t.role == role) out << t.text;
    }
    return out;
  }
  const DrawnText* first_text(const QString& role) const {
    for (const DrawnText& t : texts) {
      if (t.role == role) return &t;
    }
    return nullptr;
  }
};

}  // namespace qv::chart
