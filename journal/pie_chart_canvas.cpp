/*
 * Turns amounts into the shares of a ring. Both plot methods wipe the canvas, build a list of
 * named, coloured entries and either draw the donut or, when there is nothing to divide, write the
 * no-data text. draw_donut adds the shadow, the Qt pie series, a disc over the hole, the
 * percentages, the title and the legend, in that order. Qt lays out the ring itself while shadow
 * and percentages use angles computed here, so both must start at twelve o'clock and turn the same
 * way. The entries last drawn stay in entries_, from which display_list works out the same angles
 * again.
 */
#include "pie_chart_canvas.h"

#include "chart_defaults.h"
#include "chart_items.h"
#include "number_text.h"

#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <algorithm>
#include <cmath>

namespace {

// The pie: radius 1 in a view of -1.25 to 1.25 each way, a hole of 0.7 of
// the radius, percentages in the ring's middle.
constexpr double VIEW_HALF = 1.25;
constexpr double HOLE = 0.7;
// Halfway between the hole's edge and the rim, (0.7 + 1) / 2, so it has to move whenever HOLE
// does.
constexpr double LABEL_RADIUS = 0.85;
constexpr double START_ANGLE = 90.0;
// The drop shadow: a darker copy shifted down and left by this many points,
// at half opacity.
constexpr double SHADOW_SHIFT_PT = 2.0;
constexpr double SHADOW_DARKNESS = 0.3;
constexpr double NO_DATA_FONT_PT = 6.0;
// The plotting area fills the figure but for this share of each side.
constexpr double PIE_MARGIN = 0.02;

}  // namespace

PieChartCanvas::PieChartCanvas(QWidget* parent, double width, double height, double dpi)
    : ChartCanvas(parent, width, height, dpi) {
  theme = qv::theme_or(qv::load_theme_config(), qv::LIGHT_THEME);
  use_default_colours();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setStyleSheet(QStringLiteral("border: 1px solid #ccc; border-radius: 4px;"));
  // Applies the style sheet now rather than when the widget is first shown, so that the border is
  // in place before the figure size is synchronised below.
  ensurePolished();
  set_margins(PIE_MARGIN, PIE_MARGIN, PIE_MARGIN, PIE_MARGIN);
  set_ticks_visible(false);
  set_aspect_equal(true);
  set_view_limits({-VIEW_HALF, VIEW_HALF, -VIEW_HALF, VIEW_HALF});
  sync_figure_size();
}

// Falls back both when the theme's value is not a string and when the string is no colour QColor
// can read.
QColor PieChartCanvas::theme_colour(const char* key, const char* fallback) const {
  const qv::ThemeDefinition& value = qv::theme_value(theme, key);
  if (!value.is_string()) return QColor(QString::fromLatin1(fallback));
  // The theme's text is used as it stands; one that names no colour at all
  // draws in the fallback rather than in nothing.
  const QColor colour(QString::fromStdString(value.get<std::string>()));
  return colour.isValid() ? colour : QColor(QString::fromLatin1(fallback));
}

QColor PieChartCanvas::text_colour() const { return theme_colour("pie_text_color", "#000000"); }

std::array<QColor, 4> PieChartCanvas::_get_pie_colors() const {
  // The plot methods pick these by index (0 for the capital, 1 gains, 2 losses, 3 neutral), so the
  // order must stay.
  return {theme_colour("pie_base_color", "#3498db"), theme_colour("pie_positive_color", "#2ecc71"),
          theme_colour("pie_negative_color", "#e74c3c"), theme_colour("pie_neutral_color", "#95a5a6")};
}

// The division is a whole-number one: a 300 by 300 widget gives 4 and so takes the minimum of 8,
// while 700 by 900 gives 10.
int PieChartCanvas::fontsize() const { return std::max(8, std::min(width(), height()) / 70); }

void PieChartCanvas::clear_donut() {
  clear_axes();
  for (QPieSeries** series : {&pie_, &shadow_}) {
    if (*series == nullptr) continue;
    // removeSeries hands the series back to the caller, which is why it is deleted here and its
    // pointer reset before the next drawing.
    chart()->removeSeries(*series);
    delete *series;
    *series = nullptr;
  }
  entries_.clear();
  set_view_limits({-VIEW_HALF, VIEW_HALF, -VIEW_HALF, VIEW_HALF});
}

void PieChartCanvas::show_no_data() {
  set_frame_visible(true);
  qv::chart::TextStyle style;
  style.size_pt = NO_DATA_FONT_PT;
  style.colour = text_colour();
  add_text(tr("Aucune donnée"), {qv::chart::Coords::Axes, QPointF(0.5, 0.5)}, style, QStringLiteral("no_data"));
}

void PieChartCanvas::plot_account_info(double base, double current) {
  clear_donut();
  const auto colours = _get_pie_colors();
  const double profit = current - base;
  if (profit > 0) {
    draw_donut({{tr("Capital"), base, colours[0]}, {tr("Profit"), profit, colours[1]}},
               tr("Répartition\n du Capital"));
  } else if (profit < 0) {
    // The loss is added to the base rather than cut out of it: 1000 fallen to 800 gives entries of
    // 1000 and 200, shown as 83.3% and 16.7% of 1200.
    draw_donut({{tr("Capital"), base, colours[0]}, {tr("Perte"), -profit, colours[2]}},
               tr("Répartition\n du Capital"));
  } else {
    show_no_data();
  }
}

void PieChartCanvas::plot_trade_outcomes(double win, double loss, double neutral) {
  clear_donut();
  const auto colours = _get_pie_colors();
  std::vector<Entry> entries;
  if (win > 0) entries.push_back({tr("Gagnants"), win, colours[1]});
  if (loss > 0) entries.push_back({tr("Perdants"), loss, colours[2]});
  if (neutral > 0) entries.push_back({tr("Neutres"), neutral, colours[3]});
  if (entries.empty()) {
    show_no_data();
    return;
  }
  draw_donut(entries, tr("Répartition\n des Trades"));
}

void PieChartCanvas::draw_donut(const std::vector<Entry>& given, const QString& title) {
  // A wedge cannot be smaller than nothing.
  std::vector<Entry> entries = given;
  double total = 0.0;
  for (Entry& e : entries) {
    // Written as a negated comparison so that NaN becomes 0 along with the negative sizes. The
    // entry itself stays in the list and still gets its percentage and legend line.
    if (!(e.size > 0)) e.size = 0.0;
    total += e.size;
  }
  // Guards the divisions by total below: all sizes at zero, or an infinite one, end in the no-data
  // text, with entries_ still empty from clear_donut.
  if (!(total > 0) || !std::isfinite(total)) {
    show_no_data();
    return;
  }
  entries_ = entries;
  const int fs = fontsize();
  set_frame_visible(false);

  // The shadow first, under the pie.
  QList<qv::chart::WedgesItem::Wedge> shadow;
  double angle = START_ANGLE;
  for (const Entry& e : entries) {
    // Spans are degrees of the full circle: sizes 100 and 50 give 240 and 120, so the first wedge
    // runs from 90 to 330 and the second from 330 to 450.
    const double span = 360.0 * e.size / total;
    QColor dark = QColor::fromRgbF(static_cast<float>(e.colour.redF() * SHADOW_DARKNESS),
                                   static_cast<float>(e.colour.greenF() * SHADOW_DARKNESS),
                                   static_cast<float>(e.colour.blueF() * SHADOW_DARKNESS), 0.5f);
    shadow.push_back({angle, span, dark});
    angle += span;
  }
  const double shift = -SHADOW_SHIFT_PT;
  new qv::chart::WedgesItem(this, QPointF(0, 0), 1.0, shadow, QPointF(shift, shift));

  // The chart styles a series as it is added: slice colours go on afterwards.
  pie_ = new QPieSeries();
  for (const Entry& e : entries) pie_->append(e.name, e.size);
  chart()->addSeries(pie_);
  // Radius 1 of the view's 2.5 across; counter-clockwise from twelve o'clock.
  pie_->setPieSize(1.0 / VIEW_HALF);
  // Qt measures the hole against the plotting area, as it does the pie, not against the pie's own
  // radius: 0.7 / 1.25 = 0.56, beside a pie size of 0.8.
  pie_->setHoleSize(HOLE / VIEW_HALF);
  pie_->setHorizontalPosition(0.5);
  pie_->setVerticalPosition(0.5);
  pie_->setPieStartAngle(0.0);
  // Qt counts pie angles clockwise from the top, so a negative end angle makes the ring turn
  // counter-clockwise like the angles used for shadow and percentages.
  pie_->setPieEndAngle(-360.0);
  const QList<QPieSlice*> slices = pie_->slices();
  for (qsizetype i = 0; i < slices.size(); ++i) {
    QPieSlice* slice = slices[i];
    // Slices come back in the order they were appended, so slice i belongs to entry i.
    slice->setBrush(entries[static_cast<std::size_t>(i)].colour);
    slice->setBorderColor(Qt::white);
    slice->setBorderWidth(px(1.0));
    slice->setLabelVisible(false);
  }

  // The hole, then the percentages and the title over it.
  new qv::chart::DiscItem(this, QPointF(0, 0), HOLE, axes_background());
  qv::chart::TextStyle text_style;
  text_style.size_pt = fs;
  text_style.colour = text_colour();
  angle = START_ANGLE;
  for (const Entry& e : entries) {
    const double span = 360.0 * e.size / total;
    // The label sits at the wedge's middle angle, in radians for cos and sin: a wedge from 90
    // spanning 240 has its middle at 210 degrees, which puts the text near (-0.74, -0.43).
    const double mid = (angle + span / 2) * M_PI / 180.0;
    add_text(qv::fixed_text(100.0 * e.size / total, 1) + QStringLiteral("%"),
             {qv::chart::Coords::Data, QPointF(LABEL_RADIUS * std::cos(mid), LABEL_RADIUS * std::sin(mid))},
             text_style, QStringLiteral("percent"));
    angle += span;
  }
  qv::chart::TextStyle title_style;
  title_style.size_pt = fs;
  title_style.colour = theme_colour("graph_title_color", "#000000");
  add_text(title, {qv::chart::Coords::Data, QPointF(0, 0)}, title_style, QStringLiteral("pie_title"));

  QList<qv::chart::LegendItem::Entry> legend;
  for (const Entry& e : entries) legend.push_back({e.name, e.colour, std::nullopt, QColor(Qt::white)});
  qv::chart::LegendItem::Style legend_style;
  legend_style.font_pt = fs;
  legend_style.text_colour = qv::chart_default_colour(qv::ChartColor::Text, "#000000");
  set_legend(legend, QPointF(0.98, 0.98), Qt::AlignRight | Qt::AlignTop, legend_style);
}

qv::chart::DisplayList PieChartCanvas::display_list() const {
  qv::chart::DisplayList list = ChartCanvas::display_list();
  double total = 0.0;
  // entries_ holds the sizes already clamped by draw_donut, and the start angle and running sum
  // repeat its arithmetic; a change to the wedge layout there has to be made here too.
  for (const Entry& e : entries_) total += e.size;
  double angle = START_ANGLE;
  for (const Entry& e : entries_) {
    const double span = total > 0 ? 360.0 * e.size / total : 0.0;
    list.wedges.push_back({e.name, e.size, angle, span, e.colour, QColor(Qt::white), 1.0});
    angle += span;
  }
  return list;
}
