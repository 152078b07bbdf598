/*
 * Places and paints the chart's own items over Qt Charts, in display pixels. The canvas supplies
 * coordinate conversion, the scale from points to pixels and the fonts. An item's relayout() turns
 * its data positions and point sizes into cached pixel geometry, which boundingRect() and paint()
 * then read, so it has to run again after the view or plotting area changes. AxisItem caches only
 * its bounds and works out its ticks anew for painting and reporting. TextBlock does the measuring
 * and painting for texts, tick labels and the annotation.
 */
#include "chart_items.h"

#include "chart_canvas.h"
#include "chart_defaults.h"
#include "chart_ticks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace qv::chart {

namespace {

// Tick marks point outwards, this long; labels stand this far beyond them.
constexpr double TICK_LENGTH_PT = 3.5;
constexpr double TICK_WIDTH_PT = 0.8;
constexpr double TICK_PAD_PT = 3.5;
// The hover annotation: its text size, inner margin (in font sizes), corner
// radius (in font sizes) and distance from the point it names.
constexpr double CALLOUT_FONT_PT = 9.0;
constexpr double CALLOUT_PAD = 0.5;
constexpr double CALLOUT_RADIUS = 0.3;
constexpr double CALLOUT_OFFSET_PT = 15.0;

double overlap_area(const QRectF& a, const QRectF& b) {
  const QRectF r = a.intersected(b);
  // Boxes that do not meet, or only touch, intersect in a rectangle that is not valid, and count
  // as 0.
  return r.isValid() ? r.width() * r.height() : 0.0;
}

// A box of this size whose point named by `align` stands on `anchor`.
QRectF aligned_box(const QSizeF& size, const QPointF& anchor, Qt::Alignment align) {
  QRectF box(QPointF(0, 0), size);
  // Left is tested before right, and top before bottom. With neither flag the box is centred in
  // that direction: 40 wide on x = 100, it spans 80 to 120.
  if (align & Qt::AlignLeft) {
    box.moveLeft(anchor.x());
  } else if (align & Qt::AlignRight) {
    box.moveRight(anchor.x());
  } else {
    box.moveLeft(anchor.x() - size.width() / 2);
  }
  if (align & Qt::AlignTop) {
    box.moveTop(anchor.y());
  } else if (align & Qt::AlignBottom) {
    box.moveBottom(anchor.y());
  } else {
    box.moveTop(anchor.y() - size.height() / 2);
  }
  return box;
}

QColor with_alpha(QColor c, double alpha) {
  // Scales the colour's own alpha instead of replacing it: 0.8 on a colour already at 0.5 gives
  // 0.4.
  c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
  return c;
}

}  // namespace

// The chart is the parent item, so it owns this item and deletes it along with itself.
CanvasItem::CanvasItem(ChartCanvas* canvas) : QGraphicsObject(canvas->chart()), canvas_(canvas) {
  // Only the base part exists at this point, so the registration must not call the pure virtual
  // relayout(). The text, disc, wedge, legend and callout constructors call it themselves once
  // their members are set.
  canvas->register_item(this);
}

// ---------------------------------------------------------------------------
// The plotting area

PlotAreaItem::PlotAreaItem(ChartCanvas* canvas, Part part) : CanvasItem(canvas), part_(part) {
  // Background and frame are separate items because the grid and the series have to lie between
  // them.
  setZValue(part == Part::Background ? AREA_Z : FRAME_Z);
  belongs_to_axes = false;
}

void PlotAreaItem::set_fill(const QColor& colour) {
  fill_ = colour;
  update();
}

void PlotAreaItem::set_edge(const QColor& colour, double width_px, bool visible) {
  // The edge width is part of boundingRect(), so the scene must be told before the member changes.
  prepareGeometryChange();
  edge_ = colour;
  edge_width_ = width_px;
  edge_visible_ = visible;
  update();
}

void PlotAreaItem::relayout() {
  prepareGeometryChange();
  area_ = canvas()->plot_area();
  update();
}

QRectF PlotAreaItem::boundingRect() const {
  // Half of the pen's width falls outside the rectangle. A full width and one pixel more also
  // leave room for the smoothed edge.
  const double m = edge_width_ + 1;
  return area_.adjusted(-m, -m, m, m);
}

void PlotAreaItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (part_ == Part::Background) {
    painter->fillRect(area_, fill_);
    return;
  }
  if (!edge_visible_) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(edge_, edge_width_);
  // Qt's default bevel join would cut the corners of the frame.
  pen.setJoinStyle(Qt::MiterJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(area_);
}

// ---------------------------------------------------------------------------
// Text blocks

QSizeF TextBlock::size() const {
  const QFontMetricsF fm(font);
  const QStringList lines = text.split(u'\n');
  double width = 0.0;
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  // The last line adds its font height, not a line spacing: three lines with a spacing of 15 and a
  // height of 14 give 44. An empty text still splits into one empty line and so has a height.
  const double height = fm.lineSpacing() * (lines.size() - 1) + fm.height();
  return {width, height};
}

// The alignment applies to the upright box around the turned text, so a slanted label touches its
// anchor with the edge or centre of that box, not with a corner of its letters.
QRectF TextBlock::turned_box_at(const QPointF& anchor) const {
  const QSizeF s = size();
  QTransform turn;
  // A positive rotation in the style turns counter-clockwise on screen, while Qt turns clockwise
  // because y runs downwards, hence the minus sign here and in paint().
  turn.rotate(-style.rotation);
  // Turning about the block's own centre leaves the centre in place. mapRect() gives the upright
  // box around the result: 40 by 10 turned by 90 degrees becomes 10 by 40.
  const QRectF turned = turn.mapRect(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()));
  return aligned_box(turned.size(), anchor, style.align);
}

void TextBlock::paint(QPainter& painter, const QPointF& anchor) const {
  if (text.isEmpty()) return;
  const QRectF box = turned_box_at(anchor);
  const QSizeF s = size();
  const QFontMetricsF fm(font);
  painter.save();
  painter.setFont(font);
  painter.setPen(style.colour);
  // The turned box and the unturned block share their centre, so painting around it fills exactly
  // the box that turned_box_at() reports, at any angle.
  painter.translate(box.center());
  painter.rotate(-style.rotation);
  const QStringList lines = text.split(u'\n');
  double y = -s.height() / 2;
  for (const QString& line : lines) {
    const double w = fm.horizontalAdvance(line);
    double x = -w / 2;
    if (style.align & Qt::AlignLeft) x = -s.width() / 2;
    if (style.align & Qt::AlignRight) x = s.width() / 2 - w;
    // drawText() expects the baseline, while y is the top of the line, so the ascent is added.
    painter.drawText(QPointF(x, y + fm.ascent()), line);
    y += fm.lineSpacing();
  }
  painter.restore();
}

// ---------------------------------------------------------------------------
// Texts

TextItem::TextItem(ChartCanvas* canvas, const QString& text, const Anchor& anchor, const TextStyle& style,
                   const QString& role)
    : CanvasItem(canvas), anchor_(anchor), role_(role) {
  block_.text = text;
  block_.style = style;
  block_.font = canvas->font_pt(style.size_pt, style.bold);
  setZValue(TEXT_Z);
  // Needs the text, style and font set above, since it measures the block.
  relayout();
}

void TextItem::set_text(const QString& text) {
  block_.text = text;
  relayout();
}

void TextItem::set_anchor(const Anchor& anchor) {
  anchor_ = anchor;
  relayout();
}

QRectF TextItem::box() const { return box_; }

DrawnText TextItem::drawn() const {
  return {role_, block_.text, anchor_display_, box_, block_.style.size_pt, block_.style.colour, block_.style.rotation};
}

void TextItem::relayout() {
  const QPointF at = canvas()->to_display(anchor_.coords, anchor_.at);
  // Offsets in points count upwards and display pixels downwards, so the y part is subtracted: an
  // offset of (0, 12) moves the text up.
  anchor_display_ = at + QPointF(canvas()->px(anchor_.offset_pt.x()), -canvas()->px(anchor_.offset_pt.y()));
  prepareGeometryChange();
  box_ = block_.turned_box_at(anchor_display_);
  update();
}

// Glyphs can reach slightly past the advance width measured for them, so the bounds get two spare
// pixels.
QRectF TextItem::boundingRect() const { return box_.adjusted(-2, -2, 2, 2); }

void TextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  block_.paint(*painter, anchor_display_);
}

// ---------------------------------------------------------------------------
// Axes

AxisItem::AxisItem(ChartCanvas* canvas, Qt::Orientation orientation) : CanvasItem(canvas), orientation_(orientation) {
  // Marks and labels are painted by the same item as the grid, so they too lie under the series.
  setZValue(GRID_Z);
  belongs_to_axes = false;
  counts_for_layout = true;
  style_ = with_default_colour(TickStyle());
}

void AxisItem::reset() {
  // Also picks up the tick colour default as it stands now. Once fixed_ is dropped below, the
  // positions come from nice_ticks() again.
  style_ = with_default_colour(TickStyle());
  grid_ = GridStyle();
  integer_ = false;
  fixed_.reset();
  relayout();
}

void AxisItem::set_style(const TickStyle& style) {
  style_ = with_default_colour(style);
  relayout();
}

// The colour is taken when the ticks are styled or cleared, as the chart's
// other colours are when it is drawn: a theme applied later reaches the ticks
// at their next styling.
TickStyle AxisItem::with_default_colour(TickStyle style) const {
  // A colour set by the caller is kept; only an invalid QColor is replaced.
  if (!style.colour.isValid()) {
    style.colour = orientation_ == Qt::Horizontal ? chart_default_colour(ChartColor::XTick, "#000000")
                                                  : chart_default_colour(ChartColor::YTick, "#000000");
  }
  return style;
}

void AxisItem::set_grid(const GridStyle& grid) {
  grid_ = grid;
  // Grid lines stay inside the plotting area, which the bounds already cover, so a repaint is
  // enough.
  update();
}

// Missing labels are filled up with empty texts, because visible_ticks() reads a label for each
// position: three positions with one label get two empty ones. Surplus labels are never read.
void AxisItem::set_fixed(std::vector<double> positions, QStringList labels) {
  while (labels.size() < static_cast<qsizetype>(positions.size())) labels << QString();
  fixed_ = Fixed{std::move(positions), std::move(labels)};
  relayout();
}

void AxisItem::set_ticks_visible(bool visible) {
  visible_ = visible;
  relayout();
}

// The list is not cut to the view: fixed positions may lie outside it, and visible_ticks() drops
// those.
std::vector<double> AxisItem::positions() const {
  if (fixed_) return fixed_->positions;
  const ViewLimits v = canvas()->view_limits();
  return orientation_ == Qt::Horizontal ? nice_ticks(v.x0, v.x1, 5, integer_) : nice_ticks(v.y0, v.y1, 5, integer_);
}

std::vector<AxisItem::Tick> AxisItem::visible_ticks() const {
  std::vector<Tick> ticks;
  const ViewLimits v = canvas()->view_limits();
  // A view may run backwards, so its ends are put in order first: x0 = 10 and x1 = 0 give lo = 0
  // and hi = 10.
  const double lo = orientation_ == Qt::Horizontal ? std::min(v.x0, v.x1) : std::min(v.y0, v.y1);
  const double hi = orientation_ == Qt::Horizontal ? std::max(v.x0, v.x1) : std::max(v.y0, v.y1);
  // Rounding can put a tick meant for the edge just outside the view. The tolerance admits it and
  // grows with the span: 1e-7 for a span of 100.
  const double tolerance = (hi - lo) * 1e-9;
  const std::vector<double> all = positions();
  // Taken from all positions together, so that the labels share one number of decimals. Fixed
  // labels come ready made and do not use it.
  const int decimals = fixed_ ? 0 : tick_decimals(all);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double p = all[i];
    // The negated form also skips a NaN position, for which both comparisons are false.
    if (!(p >= lo - tolerance && p <= hi + tolerance)) continue;
    const QPointF d = canvas()->data_to_display(orientation_ == Qt::Horizontal ? QPointF(p, v.y0) : QPointF(v.x0, p));
    // i counts the dropped positions too, so each label stays with its own position.
    const QString label = fixed_ ? fixed_->labels[static_cast<qsizetype>(i)] : tick_label(p, decimals);
    ticks.push_back({p, orientation_ == Qt::Horizontal ? d.x() : d.y(), label});
  }
  return ticks;
}

TextStyle AxisItem::label_style() const {
  TextStyle s;
  s.size_pt = style_.size_pt;
  s.colour = style_.colour;
  s.rotation = style_.rotation;
  // Labels hang from their top centre below a horizontal axis and end with their right edge beside
  // a vertical one, so they grow away from the plotting area.
  s.align = orientation_ == Qt::Horizontal ? (Qt::AlignTop | Qt::AlignHCenter) : (Qt::AlignRight | Qt::AlignVCenter);
  return s;
}

QPointF AxisItem::label_anchor(double display) const {
  const QRectF plot = canvas()->plot_area();
  // Mark and padding together: 3.5 + 3.5 = 7 points from the edge of the plotting area.
  const double gap = canvas()->px(TICK_LENGTH_PT + TICK_PAD_PT);
  return orientation_ == Qt::Horizontal ? QPointF(display, plot.bottom() + gap) : QPointF(plot.left() - gap, display);
}

QList<DrawnText> AxisItem::drawn_labels() const {
  QList<DrawnText> out;
  if (!visible_ || !style_.labels_visible) return out;
  const QString role = orientation_ == Qt::Horizontal ? QStringLiteral("xtick") : QStringLiteral("ytick");
  // Style, font and anchor are the same as in paint(), so the reported boxes match the painted
  // labels. Change both places together.
  TextBlock block{QString(), label_style(), canvas()->font_pt(style_.size_pt)};
  for (const Tick& t : visible_ticks()) {
    block.text = t.label;
    const QPointF at = label_anchor(t.display);
    out.push_back({role, t.label, at, block.turned_box_at(at), style_.size_pt, style_.colour, style_.rotation});
  }
  return out;
}

void AxisItem::relayout() {
  prepareGeometryChange();
  // Room for the marks on every side; the labels' boxes are then added. A change to label size,
  // text or rotation therefore has to come through here, or painting would leave the bounds.
  QRectF bounds = canvas()->plot_area().adjusted(-canvas()->px(TICK_LENGTH_PT), -canvas()->px(TICK_LENGTH_PT),
                                                 canvas()->px(TICK_LENGTH_PT), canvas()->px(TICK_LENGTH_PT));
  for (const DrawnText& t : drawn_labels()) bounds = bounds.united(t.box);
  bounds_ = bounds.adjusted(-2, -2, 2, 2);
  update();
}

QRectF AxisItem::boundingRect() const { return bounds_; }

void AxisItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF plot = canvas()->plot_area();
  const std::vector<Tick> ticks = visible_ticks();
  painter->setRenderHint(QPainter::Antialiasing, true);
  if (grid_.visible) {
    QPen pen(with_alpha(grid_.colour, grid_.alpha), canvas()->px(grid_.width_pt), grid_.pen);
    // Qt's default square cap would lengthen each dash and carry the line past its end by half the
    // pen's width.
    pen.setCapStyle(Qt::FlatCap);
    painter->save();
    // Keeps half the width of a line on the very edge from spilling out. The clip must be lifted
    // by restore() before the marks and labels, which lie outside the plotting area.
    painter->setClipRect(plot);
    painter->setPen(pen);
    for (const Tick& t : ticks) {
      if (orientation_ == Qt::Horizontal) {
        painter->drawLine(QPointF(t.display, plot.top()), QPointF(t.display, plot.bottom()));
      } else {
        painter->drawLine(QPointF(plot.left(), t.display), QPointF(plot.right(), t.display));
      }
    }
    painter->restore();
  }
  // Hiding the ticks leaves the grid drawn above in place.
  if (!visible_) return;
  QPen tick_pen(style_.colour, canvas()->px(TICK_WIDTH_PT));
  tick_pen.setCapStyle(Qt::FlatCap);
  painter->setPen(tick_pen);
  const double length = canvas()->px(TICK_LENGTH_PT);
  for (const Tick& t : ticks) {
    if (orientation_ == Qt::Horizontal) {
      painter->drawLine(QPointF(t.display, plot.bottom()), QPointF(t.display, plot.bottom() + length));
    } else {
      painter->drawLine(QPointF(plot.left() - length, t.display), QPointF(plot.left(), t.display));
    }
  }
  if (!style_.labels_visible) return;
  TextBlock block{QString(), label_style(), canvas()->font_pt(style_.size_pt)};
  for (const Tick& t : ticks) {
    block.text = t.label;
    block.paint(*painter, label_anchor(t.display));
  }
}

// ---------------------------------------------------------------------------
// Discs and wedges

DiscItem::DiscItem(ChartCanvas* canvas, const QPointF& centre, double radius, const QColor& fill)
    : CanvasItem(canvas), centre_(centre), radius_(radius), fill_(fill) {
  setZValue(DISC_Z);
  relayout();
}

void DiscItem::relayout() {
  prepareGeometryChange();
  centre_display_ = canvas()->data_to_display(centre_);
  // The radius is measured along x only, between the centre and a point one radius beside it. At
  // 50 pixels per data unit a radius of 2 gives 100; abs() covers a view that runs backwards.
  radius_px_ = std::abs(canvas()->data_to_display(centre_ + QPointF(radius_, 0)).x() - centre_display_.x());
  update();
}

QRectF DiscItem::boundingRect() const {
  return QRectF(centre_display_.x() - radius_px_ - 1, centre_display_.y() - radius_px_ - 1, 2 * radius_px_ + 2,
                2 * radius_px_ + 2);
}

void DiscItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill_);
  painter->drawEllipse(centre_display_, radius_px_, radius_px_);
}

WedgesItem::WedgesItem(ChartCanvas* canvas, const QPointF& centre, double radius, QList<Wedge> wedges,
                       const QPointF& shift_pt)
    : CanvasItem(canvas), centre_(centre), radius_(radius), wedges_(std::move(wedges)), shift_pt_(shift_pt) {
  setZValue(SHADOW_Z);
  relayout();
}

void WedgesItem::relayout() {
  prepareGeometryChange();
  // The shift is in points with y upwards, so (2, -2) moves the circle right and down at any zoom.
  const QPointF c = canvas()->data_to_display(centre_) +
                    QPointF(canvas()->px(shift_pt_.x()), -canvas()->px(shift_pt_.y()));
  // Both ends are taken without the shift, which would otherwise count as part of the radius.
  const double r = std::abs(canvas()->data_to_display(centre_ + QPointF(radius_, 0)).x() -
                            canvas()->data_to_display(centre_).x());
  circle_ = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
  update();
}

QRectF WedgesItem::boundingRect() const { return circle_.adjusted(-1, -1, 1, 1); }

void WedgesItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  for (const Wedge& w : wedges_) {
    painter->setBrush(w.colour);
    // QPainter counts sixteenths of a degree, counter-clockwise from three o'clock.
    painter->drawPie(circle_, static_cast<int>(std::lround(w.start_angle * 16)),
                     static_cast<int>(std::lround(w.span_angle * 16)));
  }
}

// ---------------------------------------------------------------------------
// Legends

LegendItem::LegendItem(ChartCanvas* canvas, QList<Entry> entries, const QPointF& at, Qt::Alignment align,
                       const Style& style)
    : CanvasItem(canvas), entries_(std::move(entries)), at_(at), align_(align), style_(style) {
  setZValue(LEGEND_Z);
  relayout();
}

QList<DrawnLegendEntry> LegendItem::drawn() const {
  QList<DrawnLegendEntry> out;
  for (const Entry& e : entries_) out.push_back({e.text, e.colour});
  return out;
}

void LegendItem::relayout() {
  const QFont font = canvas()->font_pt(style_.font_pt);
  const QFontMetricsF fm(font);
  // The style gives its paddings and lengths in font sizes; fs is one font size in pixels.
  const double fs = canvas()->px(style_.font_pt);
  double text_width = 0.0;
  for (const Entry& e : entries_) text_width = std::max(text_width, fm.horizontalAdvance(e.text));
  // A row holds the taller of the text and the filled sample box, which is 0.7 font sizes high.
  const double row = std::max(fm.height(), 0.7 * fs);
  const double n = static_cast<double>(entries_.size());
  // With the default style, fs = 10 and a widest text of 60, this is 8 + 15 + 4 + 60 = 87.
  const double width = 2 * style_.border_pad * fs + style_.handle_length * fs + style_.handle_text_pad * fs + text_width;
  // Spacing lies only between rows: three rows of 12 with the default style and fs = 10 give 8 +
  // 36 + 6 = 50. The max() keeps a legend without entries from getting a negative gap.
  const double height = 2 * style_.border_pad * fs + n * row + std::max(0.0, n - 1) * style_.label_spacing * fs;
  const QRectF box = aligned_box(QSizeF(width, height), canvas()->to_display(Coords::Figure, at_), align_);
  prepareGeometryChange();
  box_ = box;
  update();
}

// Starts from box_, so relayout() must have run. The row height and spacing repeat those of
// relayout() and paint(), and the three have to change together.
QList<DrawnText> LegendItem::drawn_texts() const {
  QList<DrawnText> out;
  const QFontMetricsF fm(canvas()->font_pt(style_.font_pt));
  const double fs = canvas()->px(style_.font_pt);
  const double row = std::max(fm.height(), 0.7 * fs);
  double y = box_.top() + style_.border_pad * fs;
  const double x = box_.left() + style_.border_pad * fs + style_.handle_length * fs + style_.handle_text_pad * fs;
  for (const Entry& e : entries_) {
    // The text is centred in its row: in a row of 14 a text 12 high starts one pixel down.
    const QRectF text_box(x, y + (row - fm.height()) / 2, fm.horizontalAdvance(e.text), fm.height());
    out.push_back({QStringLiteral("legend"), e.text, QPointF(x, text_box.center().y()), text_box, style_.font_pt,
                   style_.text_colour, 0.0});
    y += row + style_.label_spacing * fs;
  }
  return out;
}

QRectF LegendItem::boundingRect() const { return box_.adjusted(-2, -2, 2, 2); }

void LegendItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  const double fs = canvas()->px(style_.font_pt);
  painter->setPen(QPen(style_.edge, canvas()->px(style_.edge_width_pt)));
  painter->setBrush(with_alpha(style_.face, style_.face_alpha));
  painter->drawRoundedRect(box_, 0.2 * fs, 0.2 * fs);

  const QFont font = canvas()->font_pt(style_.font_pt);
  const QFontMetricsF fm(font);
  const double row = std::max(fm.height(), 0.7 * fs);
  double y = box_.top() + style_.border_pad * fs;
  const double handle_x = box_.left() + style_.border_pad * fs;
  const double handle_w = style_.handle_length * fs;
  const QList<DrawnText> texts = drawn_texts();
  // drawn_texts() returns one text per entry in the same order, so i serves both lists.
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const double mid = y + row / 2;
    if (e.line) {
      QPen pen(e.colour, canvas()->px(e.line->width_pt), e.line->pen);
      painter->setPen(pen);
      painter->drawLine(QPointF(handle_x, mid), QPointF(handle_x + handle_w, mid));
    } else {
      // The pen is set even when there is no outline, because the row before left the text's pen
      // in the painter.
      painter->setPen(e.sample_edge.isValid() ? QPen(e.sample_edge, canvas()->px(1.0)) : QPen(Qt::NoPen));
      painter->setBrush(e.colour);
      painter->drawRect(QRectF(handle_x, mid - 0.35 * fs, handle_w, 0.7 * fs));
    }
    painter->setFont(font);
    painter->setPen(style_.text_colour);
    painter->drawText(QPointF(texts[i].box.left(), texts[i].box.top() + fm.ascent()), e.text);
    y += row + style_.label_spacing * fs;
  }
}

// ---------------------------------------------------------------------------
// The hover annotation

CalloutItem::CalloutItem(ChartCanvas* canvas, const QPointF& target, Placement start)
    : CanvasItem(canvas), target_(target), placement_(start) {
  text_.style.size_pt = CALLOUT_FONT_PT;
  text_.style.align = Qt::AlignLeft | Qt::AlignVCenter;
  text_.font = canvas->font_pt(CALLOUT_FONT_PT);
  setZValue(CALLOUT_Z);
  // Already scores the placements, with a text still empty, so the starting placement is a
  // preference and may be replaced at once.
  relayout();
}

void CalloutItem::set_text(const QString& text) {
  text_.text = text;
  // The text sets the size of the box, so a new one can also move the box to another diagonal.
  relayout();
}

void CalloutItem::set_colours(const QColor& face, const QColor& edge, const QColor& text) {
  face_ = face;
  edge_ = edge;
  text_.style.colour = text;
  update();
}

void CalloutItem::set_arrow_visible(bool visible) {
  arrow_visible_ = visible;
  // boundingRect() takes in the target whether or not the arrow shows, so the geometry stays as it
  // is.
  update();
}

DrawnCallout CalloutItem::drawn() const {
  return {text_.text, target_, box_, face_, edge_, text_.style.colour, arrow_visible_};
}

// The corner facing the target stands off by the same distance in x and y. With a target at (100,
// 100), an offset of 20 and a box of 60 by 30, UpLeft starts at (20, 50) and DownRight at (120,
// 120).
QRectF CalloutItem::box_for(Placement placement, const QPointF& at) const {
  const QSizeF s = text_.size();
  const double pad = CALLOUT_PAD * canvas()->px(CALLOUT_FONT_PT);
  const double w = s.width() + 2 * pad;
  const double h = s.height() + 2 * pad;
  const double off = canvas()->px(CALLOUT_OFFSET_PT);
  switch (placement) {
    case Placement::UpLeft:
      return QRectF(at.x() - off - w, at.y() - off - h, w, h);
    case Placement::UpRight:
      return QRectF(at.x() + off, at.y() - off - h, w, h);
    case Placement::DownRight:
      return QRectF(at.x() + off, at.y() + off, w, h);
    case Placement::DownLeft:
      return QRectF(at.x() - off - w, at.y() + off, w, h);
  }
  return {};
}

void CalloutItem::relayout() {
  target_display_ = canvas()->data_to_display(target_);
  const QRectF figure(QPointF(0, 0), QSizeF(canvas()->figure_size()));
  const QRectF plot = canvas()->plot_area();
  // The placement used last stays unless another keeps more of the box
  // inside the figure, then inside the plotting area.
  auto score = [&](Placement p) {
    const QRectF b = box_for(p, target_display_);
    return std::pair(overlap_area(b, figure), overlap_area(b, plot));
  };
  // Areas that differ by less than a pixel are equal: rounding must not
  // move the box.
  auto better = [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
    // In square pixels. Overlaps with the figure of 1800.2 and 1800.0 are a tie, and the plotting
    // area decides; there too the new box must win by more than this.
    constexpr double same = 0.5;
    if (std::abs(a.first - b.first) > same) return a.first > b.first;
    return a.second > b.second + same;
  };
  Placement best = placement_;
  auto best_score = score(best);
  // A tie keeps the placement found so far, so the current one wins over its equals, and after it
  // the earlier in this list.
  for (const Placement p : {Placement::UpLeft, Placement::UpRight, Placement::DownRight, Placement::DownLeft}) {
    const auto s = score(p);
    if (better(s, best_score)) {
      best = p;
      best_score = s;
    }
  }
  // Kept as the starting point of the next relayout(), which stops the box from jumping between
  // equally good diagonals.
  placement_ = best;
  prepareGeometryChange();
  box_ = box_for(placement_, target_display_);
  // An annotation whose point left the view is not drawn.
  setVisible(plot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(target_display_));
  update();
}

QRectF CalloutItem::boundingRect() const {
  // The arrow runs outside the box, so the target is included. It needs a size of its own, because
  // united() ignores a null rectangle.
  return box_.united(QRectF(target_display_, QSizeF(1, 1))).adjusted(-4, -4, 4, 4);
}

void CalloutItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  const double fs = canvas()->px(CALLOUT_FONT_PT);
  if (arrow_visible_) {
    // Clamping the target to the box gives the nearest point of the box: for a target at (100,
    // 100) and a box from (20, 50) to (80, 80) the line starts at the corner (80, 80).
    const QPointF from(std::clamp(target_display_.x(), box_.left(), box_.right()),
                       std::clamp(target_display_.y(), box_.top(), box_.bottom()));
    painter->setPen(QPen(text_.style.colour, canvas()->px(1.0)));
    painter->drawLine(from, target_display_);
  }
  painter->setPen(QPen(with_alpha(edge_, 0.5), canvas()->px(1.0)));
  painter->setBrush(with_alpha(face_, 0.5));
  painter->drawRoundedRect(box_, CALLOUT_RADIUS * fs, CALLOUT_RADIUS * fs);
  const double pad = CALLOUT_PAD * fs;
  // The left middle of the padded area, which fits the alignment set in the constructor. box_for()
  // added the same padding on all sides, so the text fills what remains.
  text_.paint(*painter, QPointF(box_.left() + pad, box_.center().y()));
}

}  // namespace qv::chart
