/*
 * Plans and tracks a trading account's capital day by day: a table model computes the plan, a
 * window edits the accounts and a dialog draws the curves. The accounts live in all_data, which is
 * written to the data file; the model holds the plan of the one shown. Typing a daily result runs
 * setData, then recalculate, whose dataChanged makes the window store the plan under the selected
 * name. Choosing an account goes the other way, from all_data through the input fields into the
 * model. The order of these steps matters, because recalculating during a load triggers the same
 * save.
 */
#include "suivi_capital_module.h"

#include "chart_line.h"
#include "guarded_call.h"
#include "modal_dialogs.h"
#include "number_text.h"

#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace {

// ---------------------------------------------------------------------------
// The plan's table: one row per column, in order.

struct ModelColumn {
  const char* header;
  const char* background;  // nullptr: the view's own
};

constexpr std::array<ModelColumn, CapitalModel::COLUMN_COUNT> MODEL_COLUMNS = {{
    {QT_TRANSLATE_NOOP("CapitalModel", "Jour"), nullptr},
    {QT_TRANSLATE_NOOP("CapitalModel", "Capital"), "#FF9900"},
    {QT_TRANSLATE_NOOP("CapitalModel", "PnL du jour"), "#4472C4"},
    {QT_TRANSLATE_NOOP("CapitalModel", "Objectif"), "#F2F5A9"},
    {QT_TRANSLATE_NOOP("CapitalModel", "Écart"), nullptr},
    {QT_TRANSLATE_NOOP("CapitalModel", "Prévision"), "#D0E0E3"},
    {QT_TRANSLATE_NOOP("CapitalModel", "Réel"), "#5499c7"},
    {QT_TRANSLATE_NOOP("CapitalModel", "Prévision VS Réel"), nullptr},
}};

// Positions in MODEL_COLUMNS. They and the numbers in data() must move together with the rows
// above, or values appear under the wrong header.
constexpr int PNL_COLUMN = 2;
constexpr int GAP_COLUMN = 4;
constexpr int DIFF_COLUMN = 7;

// A typed result: a number as it is, anything else read as a number text.
// Only a finite value is a result, so nothing else reaches the plan file.
std::optional<double> typed_result(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      const double x = value.toDouble();
      return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    }
    // The cell editor delivers text, so a day typed by hand comes this way; a text that gives no
    // number makes the day untyped.
    default:
      return qv::parse_finite_real_text(value.toString());
  }
}

// ---------------------------------------------------------------------------
// The tracker's texts share the main window's translations.

struct MainWindowText {
  Q_DECLARE_TR_FUNCTIONS(MainWindow)
};

constexpr char WINDOW_ICON[] = "Datas/pix.dat";

constexpr char BANNER_TITLE_STYLE[] = "background:#75B85B; color:white; padding:4px;";
constexpr char BANNER_VALUE_STYLE[] = "background:#A9DF74; color:black; padding:6px;";

}  // namespace

// ---------------------------------------------------------------------------
// CapitalModel

CapitalModel::CapitalModel(int jours_, double capital_initial_, double taux_journalier_,
                           std::optional<qv::PnlList> pnl_list, QObject* parent)
    : QAbstractTableModel(parent),
      jours(std::max(jours_, 0)),
      capital_initial(capital_initial_),
      taux_journalier(taux_journalier_),
      pnl(pnl_list ? std::move(*pnl_list) : qv::fitted_pnl({}, jours)) {
  // The lists need their full length before recalculate, which reaches them with at(). A
  // `pnl_list` handed in is taken unfitted: if it lacks a planned day, recalculate throws
  // std::out_of_range out of the constructor. Without one, the list is fitted to the member
  // `jours`, already raised to at least 0.
  reset_computed_lists();
  recalculate();
}

// Row 0 is the starting state and rows 1 to jours are the days, so 260 days give 261 values. `pnl`
// is typed, not computed, and stays untouched.
void CapitalModel::reset_computed_lists() {
  const std::size_t n = static_cast<std::size_t>(jours) + 1;
  for (std::vector<double>* list : {&capital, &objectif, &ecart, &prevision_base, &prevision_reel, &diff_prevision}) {
    list->assign(n, 0.0);
  }
}

int CapitalModel::rowCount(const QModelIndex& /*parent*/) const { return jours + 1; }

int CapitalModel::columnCount(const QModelIndex& /*parent*/) const { return COLUMN_COUNT; }

QVariant CapitalModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  const auto row = static_cast<std::size_t>(index.row());
  // The row's value in a column's list; none where the list holds nothing.
  const auto value = [&](int c) -> std::optional<double> {
    const auto at = [row](const std::vector<double>& list) {
      return row < list.size() ? std::optional<double>(list[row]) : std::nullopt;
    };
    switch (c) {
      case 1:
        return at(capital);
      case PNL_COLUMN:
        return row < pnl.size() ? pnl[row] : std::nullopt;
      case 3:
        return at(objectif);
      case GAP_COLUMN:
        return at(ecart);
      case 5:
        return at(prevision_base);
      case 6:
        return at(prevision_reel);
      case DIFF_COLUMN:
        return at(diff_prevision);
      default:
        return std::nullopt;
    }
  };

  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
      if (column == 0) return index.row();
      const std::optional<double> x = value(column);
      // The editor opens on this same text. Returning text and not a double also makes Qt's
      // default delegate use a line edit instead of a spin box, so a day can be emptied.
      return x ? qv::fixed_text(*x, 2) : QString();
    }
    case Qt::BackgroundRole: {
      if (column <= 0 || column >= COLUMN_COUNT) return {};
      if (column == GAP_COLUMN) {
        const std::optional<double> x = value(column);
        if (!x) return {};
        // A gap of exactly 0 counts as objective met and gets the colour of a gain; the forecast
        // difference below treats 0 as a third case, white.
        return QColor(QString::fromLatin1(*x >= 0 ? "#C6EFCE" : "#FFC7CE"));
      }
      if (column == DIFF_COLUMN) {
        const std::optional<double> x = value(column);
        if (!x) return {};
        return QColor(QString::fromLatin1(*x > 0 ? "#28b463" : *x < 0 ? "#FF5733" : "#FFFFFF"));
      }
      // Column 0 and the two columns coloured by sign have returned by now. Those three are the
      // rows with a null background, so the pointer read here is a real text.
      return QColor(QString::fromLatin1(MODEL_COLUMNS[static_cast<std::size_t>(column)].background));
    }
    case Qt::ForegroundRole:
      if (column <= 0 || column >= COLUMN_COUNT) return {};
      return QColor(QStringLiteral("#000000"));
    case Qt::TextAlignmentRole:
      return static_cast<int>(Qt::AlignCenter);
    default:
      return {};
  }
}

QVariant CapitalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    if (section < 0 || section >= COLUMN_COUNT) return {};
    return tr(MODEL_COLUMNS[static_cast<std::size_t>(section)].header);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CapitalModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Row 0 is the start and has no result to type; the other columns are computed.
  if (index.isValid() && index.column() == PNL_COLUMN && index.row() != 0) f |= Qt::ItemIsEditable;
  return f;
}

// The result is stored first; recalculate then announces the whole table, which also starts the
// window's save, so no dataChanged is emitted here. The row is checked against `pnl` itself, whose
// length may differ from the plan's.
bool CapitalModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != PNL_COLUMN) return false;
  const int row = index.row();
  if (row < 0 || static_cast<std::size_t>(row) >= pnl.size()) return false;
  pnl[static_cast<std::size_t>(row)] = typed_result(value);
  try {
    recalculate();
  } catch (const std::out_of_range&) {
    // A list shorter than the plan: the value is kept, nothing is announced.
    return false;
  }
  return true;
}

// Rebuilds the computed lists from the start, each day from the one before, so an edit carries
// through to the later days. With a capital of 25000, a rate of 0.03, day 1 typed as 500 and day 2
// blank, the two days get: capital 25500 and 25500, objective 750 and 765, gap -250 and -765,
// forecast 25750 and 26522.5, real forecast 25500 and 26265, difference -250 and -257.5.
void CapitalModel::recalculate() {
  const double c = capital_initial;
  const double t = taux_journalier;
  capital.at(0) = c;
  objectif.at(0) = 0.0;
  ecart.at(0) = 0.0;
  prevision_base.at(0) = c;
  prevision_reel.at(0) = c;
  diff_prevision.at(0) = 0.0;
  for (std::size_t d = 1; d <= static_cast<std::size_t>(jours); ++d) {
    // Throws when `pnl` is shorter than the plan; the signal at the end is then not sent.
    const std::optional<double>& typed = pnl.at(d);
    const double prev = capital.at(d - 1);
    const double p = typed.value_or(0.0);
    capital.at(d) = prev + p;
    // The objective uses the previous day's capital, so a day's own result does not shift its
    // target.
    objectif.at(d) = prev * t;
    ecart.at(d) = p - objectif.at(d);
    prevision_base.at(d) = prevision_base.at(d - 1) * (1 + t);
    // Typed and blank differ here: a typed 0 keeps the value of the day before, a blank day grows
    // it by the rate.
    prevision_reel.at(d) = typed ? prevision_reel.at(d - 1) + p : prevision_reel.at(d - 1) * (1 + t);
    diff_prevision.at(d) = prevision_reel.at(d) - prevision_base.at(d);
  }
  emit dataChanged(index(0, 0), index(jours, COLUMN_COUNT - 1));
}

// The row count may change, hence the model reset. `jours` is set before `pnl` is fitted and the
// lists are resized, as both use it, and recalculate comes after both because it expects matching
// lengths.
void CapitalModel::update_parameters(double capital_initial_, double taux_journalier_, int jours_) {
  beginResetModel();
  qv::PnlList old = std::move(pnl);
  jours = std::max(jours_, 0);
  capital_initial = capital_initial_;
  taux_journalier = taux_journalier_;
  pnl = qv::fitted_pnl(std::move(old), jours);
  reset_computed_lists();
  // The lists fit the plan, so this cannot fail; its dataChanged comes
  // inside the reset, which is what a listener that saves relies on.
  recalculate();
  endResetModel();
}

// The last row holds the current capital, because days without a result carry it on: with results
// up to day 10 of 260, row 260 equals row 10.
double CapitalModel::get_current_capital() const { return capital.at(static_cast<std::size_t>(jours)); }

// Here the blank days do count: each grows the value by the rate, so this is the forecast for the
// plan's end.
double CapitalModel::get_current_prevision() const { return prevision_reel.at(static_cast<std::size_t>(jours)); }

// ---------------------------------------------------------------------------
// Chart series

CapitalChartSeries capital_chart_series(const CapitalModel& model) {
  // The chart stops at the last typed day. With results on days 1 and 3 of 260, `last` is 3, the
  // lists are cut to 4 values, and `pnl` becomes 0, the result of day 1, NaN and the result of day
  // 3. With none typed, only day 0 remains.
  CapitalChartSeries s;
  for (std::size_t d = 0; d < model.pnl.size(); ++d) {
    if (model.pnl[d]) s.jours_valides.push_back(static_cast<int>(d));
  }
  // Results stored beyond the plan's last day take no part in the table, so
  // they take none in the chart either.
  std::size_t table_days = model.capital.size();
  for (const std::vector<double>* list : {&model.objectif, &model.prevision_base, &model.prevision_reel}) {
    table_days = std::min(table_days, list->size());
  }
  // Subtracts as int, since an unsigned 0 - 1 would wrap; max then keeps the last day at 0 when a
  // list is empty.
  const int table_last = std::max(static_cast<int>(table_days) - 1, 0);
  s.last = s.jours_valides.empty() ? 0 : std::min(s.jours_valides.back(), table_last);
  const auto n = static_cast<std::size_t>(s.last) + 1;
  const auto head = [n](const std::vector<double>& list) {
    return std::vector<double>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size())));
  };
  for (std::size_t d = 0; d < n; ++d) s.x.push_back(static_cast<double>(d));
  s.cap = head(model.capital);
  s.obj = head(model.objectif);
  s.base = head(model.prevision_base);
  s.reel = head(model.prevision_reel);
  for (std::size_t d = 0; d < n; ++d) {
    const bool typed = d < model.pnl.size() && model.pnl[d];
    // NaN keeps a blank day apart from a result of 0; best_legend_place splits the line there.
    s.pnl.push_back(typed ? *model.pnl[d] : std::numeric_limits<double>::quiet_NaN());
  }
  if (!s.pnl.empty()) s.pnl[0] = 0.0;

  bool any = false;
  for (const std::vector<double>* list : {&s.cap, &s.obj, &s.base, &s.reel}) {
    for (const double y : *list) {
      // `any` makes the first value set both limits, so their starting contents do not matter.
      if (!any || y < s.y_min) s.y_min = y;
      if (!any || y > s.y_max) s.y_max = y;
      any = true;
    }
  }
  // Five percent of the span goes on both sides: values from 0 to 26000 give limits of -1300 and
  // 27300.
  const double marge = (s.y_max - s.y_min) * 0.05;
  s.y_min -= marge;
  s.y_max += marge;
  return s;
}

// ---------------------------------------------------------------------------
// GraphWindow

namespace {

// The chart layer's resolution, and the first colour of its colour cycle:
// the colour a line takes when nothing about it, not even a theme, chose one.
constexpr double CHART_DPI = 100.0;
constexpr char FIRST_CYCLE_COLOUR[] = "#1f77b4";
constexpr char CHART_INK[] = "gold";

// Describes one drawn line. `values` is a pointer to member, so this constant table can name a
// list of CapitalChartSeries before a series exists; plot applies it to the series at hand.
struct ChartSeriesRow {
  const char* label;
  std::vector<double> CapitalChartSeries::*values;
  Qt::PenStyle pen;
  const char* colour;
};

constexpr std::array<ChartSeriesRow, 4> CHART_SERIES = {{
    {QT_TRANSLATE_NOOP("GraphWindow", "Objectif du Jour"), &CapitalChartSeries::obj, Qt::DashLine, FIRST_CYCLE_COLOUR},
    {QT_TRANSLATE_NOOP("GraphWindow", "PnL du jour"), &CapitalChartSeries::pnl, Qt::DashLine, "#660099"},
    {QT_TRANSLATE_NOOP("GraphWindow", "Prévision"), &CapitalChartSeries::base, Qt::DotLine, "#ccff00"},
    {QT_TRANSLATE_NOOP("GraphWindow", "Réel"), &CapitalChartSeries::reel, Qt::DashDotLine, "#0000cc"},
}};

// Where a legend of this size covers the fewest drawn points and segments
// inside the plotting area, tried in the usual order of places (upper right
// first); returned as the corner to align and its point in figure fractions.
std::pair<QPointF, Qt::Alignment> best_legend_place(const qv::chart::ChartCanvas& canvas, const QSizeF& size,
                                                    double pad_px) {
  // Shrunk by the padding, so that a legend aligned to its edge keeps that distance from the axes.
  const QRectF area = canvas.plot_area().adjusted(pad_px, pad_px, -pad_px, -pad_px);
  const Qt::Alignment places[] = {
      Qt::AlignRight | Qt::AlignTop,      Qt::AlignLeft | Qt::AlignTop,      Qt::AlignLeft | Qt::AlignBottom,
      Qt::AlignRight | Qt::AlignBottom,   Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
      Qt::AlignHCenter | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignTop,   Qt::AlignCenter,
  };
  std::vector<std::vector<QPointF>> runs;
  for (const qv::chart::ChartLine* line : canvas.lines()) {
    runs.emplace_back();
    for (const QPointF& p : line->data()) {
      if (std::isnan(p.x()) || std::isnan(p.y())) {
        // A NaN ends the run, so no segment is counted across a blank day: values on days 0, 1 and
        // 3 give the runs {0, 1} and {3}.
        runs.emplace_back();
        continue;
      }
      runs.back().push_back(canvas.data_to_display(p));
    }
  }
  const auto box_at = [&](Qt::Alignment a) {
    const double x = (a & Qt::AlignLeft)    ? area.left()
                     : (a & Qt::AlignRight) ? area.right() - size.width()
                                            : area.center().x() - size.width() / 2;
    const double y = (a & Qt::AlignTop)      ? area.top()
                     : (a & Qt::AlignBottom) ? area.bottom() - size.height()
                                             : area.center().y() - size.height() / 2;
    return QRectF(QPointF(x, y), size);
  };
  const auto crosses = [](const QRectF& box, const QPointF& a, const QPointF& b) {
    // Either end inside is enough. With both ends outside, a segment can still pass through the
    // box, which shows as a crossing with one of its four edges.
    if (box.contains(a) || box.contains(b)) return true;
    const QLineF segment(a, b);
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& edge : edges) {
      if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
    }
    return false;
  };
  Qt::Alignment best = places[0];
  // -1 means no place tried yet, so the first one is taken whatever its count.
  long best_count = -1;
  for (const Qt::Alignment place : places) {
    const QRectF box = box_at(place);
    long count = 0;
    for (const std::vector<QPointF>& run : runs) {
      for (std::size_t i = 0; i < run.size(); ++i) {
        if (box.contains(run[i])) ++count;
        // Points and segments add up: one point inside the box with both neighbours outside counts
        // 3, itself and the two segments that meet there.
        if (i + 1 < run.size() && crosses(box, run[i], run[i + 1])) ++count;
      }
    }
    // Strictly fewer, so on a tie the earlier place stays; with nothing in the way that is the
    // upper right.
    if (best_count < 0 || count < best_count) {
      best = place;
      best_count = count;
    }
  }
  const QRectF box = box_at(best);
  const QPointF corner((best & Qt::AlignLeft)    ? box.left()
                       : (best & Qt::AlignRight) ? box.right()
                                                 : box.center().x(),
                       (best & Qt::AlignTop)      ? box.top()
                       : (best & Qt::AlignBottom) ? box.bottom()
                                                  : box.center().y());
  const QSize figure = canvas.figure_size();
  // Display y grows downwards and figure fractions upwards, hence the 1 minus: a corner at y = 30
  // in a figure 600 high gives 0.95. An empty figure gives 0 instead of dividing by zero.
  const QPointF fraction(figure.width() > 0 ? corner.x() / figure.width() : 0.0,
                         figure.height() > 0 ? 1.0 - corner.y() / figure.height() : 0.0);
  return {fraction, best};
}

}  // namespace

GraphWindow::GraphWindow(const CapitalModel& model) : QDialog(nullptr) {
  setWindowTitle(tr("Graphique des performances"));
  auto* layout = new QVBoxLayout(this);
  canvas = new qv::chart::ChartCanvas(this, 10.0, 6.0, CHART_DPI);
  canvas->set_figure_background(QColor(QStringLiteral("black")));
  // The canvas asks the layout for the figure's size, which the dialog takes.
  layout->addWidget(canvas);
  plot(model);
}

// Clears the axes and lays the chart out anew: lines first, then limits and texts, and the legend
// last, since its best place depends on where the lines end up on screen.
void GraphWindow::plot(const CapitalModel& model) {
  const CapitalChartSeries series = capital_chart_series(model);
  const QColor ink(QString::fromLatin1(CHART_INK));

  canvas->clear_axes();
  canvas->set_axes_background(QColor(QStringLiteral("black")));
  QList<qv::chart::LegendItem::Entry> legend;
  for (const ChartSeriesRow& row : CHART_SERIES) {
    const std::vector<double>& values = series.*row.values;
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(series.x.size()));
    for (std::size_t i = 0; i < series.x.size() && i < values.size(); ++i) points.push_back({series.x[i], values[i]});
    qv::chart::LineStyle style;
    style.colour = QColor(QString::fromLatin1(row.colour));
    style.pen = row.pen;
    style.label = tr(row.label);
    canvas->plot(std::move(points), style);
    legend.push_back({style.label, style.colour, style, QColor()});
  }

  qv::chart::GridStyle grid;
  grid.visible = true;
  grid.colour = QColor(QStringLiteral("gray"));
  grid.pen = Qt::DashLine;
  grid.width_pt = 0.5;
  canvas->set_grid(grid);
  canvas->set_view_limits({0.0, static_cast<double>(series.last), series.y_min, series.y_max});

  qv::chart::TextStyle label;
  label.colour = ink;
  canvas->set_axis_label(Qt::Horizontal, tr("Jours de trading"), label);
  canvas->set_axis_label(Qt::Vertical, tr("Capital / Objectifs / Prévisions (USD $)"), label);
  canvas->set_integer_ticks(Qt::Horizontal, true);
  qv::chart::TextStyle title;
  title.size_pt = 12.0;
  title.colour = ink;
  canvas->set_title(tr("Évolution du Capital et Objectifs"), title);
  qv::chart::TickStyle ticks;
  ticks.colour = ink;
  canvas->set_tick_style(Qt::Horizontal, ticks);
  canvas->set_tick_style(Qt::Vertical, ticks);
  canvas->set_axes_edge(ink, 0.8);

  qv::chart::LegendItem::Style legend_style;
  legend_style.text_colour = ink;
  legend_style.face = QColor(QStringLiteral("black"));
  legend_style.edge = ink;
  legend_style.edge_width_pt = 0.8;
  // Placed once at a corner to learn its size, then where it hides least.
  qv::chart::LegendItem* item =
      canvas->set_legend(legend, QPointF(1.0, 1.0), Qt::AlignRight | Qt::AlignTop, legend_style);
  const QSizeF size = item->boundingRect().adjusted(2, 2, -2, -2).size();
  // The search compares positions in display coordinates, so the lines and view limits must be set
  // by now. The padding is half the legend's font size.
  const auto [at, align] = best_legend_place(*canvas, size, canvas->px(0.5 * legend_style.font_pt));
  canvas->set_legend(legend, at, align, legend_style);
  canvas->viewport()->update();
}

// ---------------------------------------------------------------------------
// CapitalTrackerWindow

CapitalTrackerWindow::CapitalTrackerWindow() : QMainWindow(nullptr) {
  setWindowTitle(MainWindowText::tr("Suivi de Capital"));
  const QPixmap icon(QString::fromLatin1(WINDOW_ICON));
  if (!icon.isNull()) setWindowIcon(QIcon(icon));
  resize(900, 800);

  _load_accounts();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  auto* account_row = new QHBoxLayout();
  account_row->addWidget(new QLabel(MainWindowText::tr("Compte :"), central));
  account_selector = new QComboBox(central);
  for (const auto& [name, entry] : all_data) account_selector->addItem(name);
  account_row->addWidget(account_selector);
  auto* add_button = new QPushButton(MainWindowText::tr("Ajouter compte"), central);
  auto* rename_button = new QPushButton(MainWindowText::tr("Renommer compte"), central);
  auto* delete_button = new QPushButton(MainWindowText::tr("Supprimer compte"), central);
  account_row->addWidget(add_button);
  account_row->addWidget(rename_button);
  account_row->addWidget(delete_button);
  layout->addLayout(account_row);

  QFont value_font(QStringLiteral("Segoe UI"), 24);
  value_font.setBold(true);
  cap_lbl = new QLabel(QStringLiteral("0,00"), central);
  prev_lbl = new QLabel(QStringLiteral("0,00"), central);
  for (QLabel* lbl : {cap_lbl, prev_lbl}) {
    lbl->setFont(value_font);
    lbl->setAlignment(Qt::AlignCenter);
  }
  auto* banner_row = new QHBoxLayout();
  banner_row->addWidget(_make_banner(MainWindowText::tr("Progression du capital Total"), cap_lbl));
  banner_row->addWidget(
      _make_banner(MainWindowText::tr("Prévisionnel à %1 jours").replace(QStringLiteral("%1"), QStringLiteral("0")),
                   prev_lbl, &prev_title_lbl));
  layout->addLayout(banner_row);

  auto* parameter_row = new QHBoxLayout();
  parameter_row->addWidget(new QLabel(MainWindowText::tr("Capital initial :"), central));
  cap_init_edit = new QLineEdit(central);
  parameter_row->addWidget(cap_init_edit);
  parameter_row->addWidget(new QLabel(MainWindowText::tr("Taux (%) :"), central));
  taux_edit = new QLineEdit(central);
  parameter_row->addWidget(taux_edit);
  parameter_row->addWidget(new QLabel(MainWindowText::tr("Jours :"), central));
  jours_spin = new QSpinBox(central);
  jours_spin->setRange(qv::MIN_PLAN_DAYS, qv::MAX_PLAN_DAYS);
  parameter_row->addWidget(jours_spin);
  auto* apply_button = new QPushButton(MainWindowText::tr("Appliquer"), central);
  auto* graph_button = new QPushButton(MainWindowText::tr("Graphique performances"), central);
  parameter_row->addWidget(apply_button);
  parameter_row->addWidget(graph_button);
  layout->addLayout(parameter_row);

  // These are starting values: load_account at the end of the constructor puts the selected
  // account's plan in their place.
  model = new CapitalModel(260, 25000.0, 0.03, std::nullopt, this);
  table_view = new QTableView(central);
  table_view->setModel(model);
  // A column whose header is wider than the default section (the last one,
  // "Prévision VS Réel") gets the room its header asks for, so that no header
  // is cut; the others keep the default width, and all stay resizable.
  table_view->ensurePolished();
  QHeaderView* header = table_view->horizontalHeader();
  for (int section = 0; section < header->count(); ++section) {
    header->resizeSection(section, std::max(header->sectionSize(section), header->sectionSizeHint(section)));
  }
  layout->addWidget(table_view);
  setCentralWidget(central);

  // Each slot is the top of a command: an error that escapes it ends that
  // command, never the program.
  connect(account_selector, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { qv::run_guarded("load_account", [&] { load_account(name); }); });
  const auto on_click = [this](QPushButton* button, const char* what, void (CapitalTrackerWindow::*command)()) {
    connect(button, &QPushButton::clicked, this,
            [this, what, command] { qv::run_guarded(what, [&] { (this->*command)(); }); });
  };
  on_click(add_button, "add_account", &CapitalTrackerWindow::add_account);
  on_click(rename_button, "rename_account", &CapitalTrackerWindow::rename_account);
  on_click(delete_button, "delete_account", &CapitalTrackerWindow::delete_account);
  on_click(apply_button, "on_apply", &CapitalTrackerWindow::on_apply);
  on_click(graph_button, "open_graph", &CapitalTrackerWindow::open_graph);
  // Cell edits, loads and applied parameters all end in recalculate, so this one connection
  // catches them.
  connect(model, &QAbstractItemModel::dataChanged, this,
          [this] { qv::run_guarded("_save_current_account", [this] { _save_current_account(); }); });

  // The selector was filled before its slot was connected, so the first account is loaded by hand.
  // This comes after the connections, because loading also stores the plan through dataChanged.
  load_account(account_selector->currentText());
}

CapitalTrackerWindow::~CapitalTrackerWindow() {
  // While the window's children go, the table closes an open cell editor,
  // which hands its text to the model: by then the fields a save reads are
  // gone, so the model must no longer reach the window.
  model->disconnect(this);
}

void CapitalTrackerWindow::_load_accounts() {
  const QString file = QString::fromLatin1(qv::DATA_FILE);
  if (QFileInfo::exists(file)) {
    all_data = qv::read_capital_data(file);
    return;
  }
  all_data = qv::default_capital_accounts();
  qv::write_capital_data(file, all_data);
}

// Stacks the title over `lbl`, which moves from its former parent into the banner. `title_lbl` may
// be null; the forecast banner passes it, because load_account and on_apply rewrite that heading
// with the day count.
QWidget* CapitalTrackerWindow::_make_banner(const QString& title, QLabel* lbl, QLabel** title_lbl) {
  auto* banner = new QWidget();
  auto* layout = new QVBoxLayout(banner);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QLabel(title, banner);
  QFont font(QString(), 10);
  font.setBold(true);
  heading->setFont(font);
  heading->setAlignment(Qt::AlignCenter);
  heading->setStyleSheet(QLatin1String(BANNER_TITLE_STYLE));
  lbl->setStyleSheet(QLatin1String(BANNER_VALUE_STYLE));
  layout->addWidget(heading);
  layout->addWidget(lbl);
  if (title_lbl != nullptr) *title_lbl = heading;
  return banner;
}

// Shows the named account; a name that is not found, such as the empty text of an emptied
// selector, changes nothing.
void CapitalTrackerWindow::load_account(const QString& name) {
  const qv::CapitalPlanEntry* found = qv::find_plan(all_data, name);
  if (found == nullptr) return;
  // A copy, because the recalculation below starts a save that assigns into all_data, where
  // `found` points.
  const qv::CapitalPlanEntry entry = *found;
  // The fields are filled before the model changes: the save takes the parameters from them, and
  // those of the previous account would be stored under this name.
  cap_init_edit->setText(qv::repr_real(entry.capital_initial));
  // The rate is stored as a fraction and shown in percent: 0.03 appears as 3, and _typed_plan
  // divides by 100 again.
  taux_edit->setText(qv::repr_real(entry.taux_journalier * 100));
  jours_spin->setValue(entry.jours);

  // The recalculation of update_parameters still sees the results of the
  // account shown before: it must not be stored under this name.
  {
    // The flag makes _save_current_account return at once. It is reset at the end of this block,
    // also on an exception, so the second recalculation does save.
    const QScopedValueRollback<bool> loading(loading_parameters_, true);
    model->update_parameters(entry.capital_initial, entry.taux_journalier, entry.jours);
  }
  model->pnl = qv::fitted_pnl(entry.pnl, entry.jours);
  model->recalculate();

  prev_title_lbl->setText(
      MainWindowText::tr("Prévisionnel à %1 jours").replace(QStringLiteral("%1"), qv::integer_text(entry.jours)));
  // The save refreshes the banners only after a successful write; this call covers the case where
  // it returned early.
  _update_summary();
}

// Stores the shown plan: the parameters from the input fields, the results from the model, the
// name from the selector. It does nothing while update_parameters runs for a load, or when a field
// holds no finite number.
void CapitalTrackerWindow::_save_current_account() {
  if (loading_parameters_) return;
  const QString name = account_selector->currentText();
  std::optional<qv::CapitalPlanEntry> entry = _typed_plan();
  if (!entry) return;

  // The stored list always fits the stored day count, so the next load of
  // this account finds the plan it expects.
  entry->pnl = qv::fitted_pnl(model->pnl, entry->jours);
  if (qv::CapitalPlanEntry* existing = qv::find_plan(all_data, name)) {
    *existing = std::move(*entry);
  } else {
    all_data.emplace_back(name, std::move(*entry));
  }
  if (!_write_file()) return;
  _update_summary();
}

void CapitalTrackerWindow::on_apply() {
  const std::optional<qv::CapitalPlanEntry> typed = _typed_plan();
  if (!typed) return;
  model->update_parameters(typed->capital_initial, typed->taux_journalier, typed->jours);
  _save_current_account();
  prev_title_lbl->setText(MainWindowText::tr("Prévisionnel à {jours} jours")
                              .replace(QStringLiteral("{jours}"), qv::integer_text(typed->jours)));
}

// Reads the fields into a plan without results; the callers that store it add a fitted `pnl`. None
// when the capital or the rate is not a finite number, and the callers then leave everything
// unchanged.
std::optional<qv::CapitalPlanEntry> CapitalTrackerWindow::_typed_plan() const {
  const std::optional<double> capital = qv::parse_finite_real_text(cap_init_edit->text());
  const std::optional<double> rate = qv::parse_finite_real_text(taux_edit->text());
  if (!capital || !rate) return std::nullopt;
  qv::CapitalPlanEntry entry;
  entry.capital_initial = *capital;
  entry.taux_journalier = *rate / 100.0;
  entry.jours = jours_spin->value();
  return entry;
}

void CapitalTrackerWindow::_update_summary() {
  cap_lbl->setText(qv::fixed_text(model->get_current_capital(), 2));
  prev_lbl->setText(qv::fixed_text(model->get_current_prevision(), 2));
}

void CapitalTrackerWindow::add_account() {
  const QPointer<CapitalTrackerWindow> self(this);
  bool ok = false;
  const QString name = QInputDialog::getText(this, MainWindowText::tr("Ajouter compte"),
                                             MainWindowText::tr("Nom du compte :"), QLineEdit::Normal, QString(), &ok);
  // The dialog runs its own event loop, in which this window can be destroyed; `self` is tested
  // first, before a member is touched.
  if (!self || !ok || name.isEmpty()) return;
  if (qv::find_plan(all_data, name) != nullptr) {
    QMessageBox::warning(this, MainWindowText::tr("Erreur"), MainWindowText::tr("Ce compte existe déjà."));
    return;
  }
  // The new account takes the parameters now in the fields and starts without results.
  std::optional<qv::CapitalPlanEntry> entry = _typed_plan();
  if (!entry) return;
  entry->pnl = qv::fitted_pnl({}, entry->jours);
  // Must be in all_data before the selector shows the name, as load_account ignores a name it
  // cannot find.
  all_data.emplace_back(name, std::move(*entry));
  if (!_write_file()) return;
  account_selector->addItem(name);
  account_selector->setCurrentText(name);
}

void CapitalTrackerWindow::rename_account() {
  const QPointer<CapitalTrackerWindow> self(this);
  const QString old_name = account_selector->currentText();
  bool ok = false;
  const QString new_name =
      QInputDialog::getText(this, MainWindowText::tr("Renommer compte"), MainWindowText::tr("Nouveau nom du compte :"),
                            QLineEdit::Normal, old_name, &ok);
  if (!self || !ok || new_name.isEmpty() || new_name == old_name) return;
  if (qv::find_plan(all_data, new_name) != nullptr) {
    QMessageBox::warning(this, MainWindowText::tr("Erreur"), MainWindowText::tr("Ce compte existe déjà."));
    return;
  }
  const auto it =
      std::find_if(all_data.begin(), all_data.end(), [&](const auto& row) { return row.first == old_name; });
  if (it == all_data.end()) return;
  qv::CapitalPlanEntry entry = std::move(it->second);
  all_data.erase(it);
  // The renamed account goes to the end of all_data. It must be there before the selector's text
  // changes, since the load that follows looks it up by the new name.
  all_data.emplace_back(new_name, std::move(entry));
  // The selector keeps the account in its place; its change of text loads
  // the account under the new name.
  account_selector->setItemText(account_selector->currentIndex(), new_name);
  account_selector->setCurrentText(new_name);
  _write_file();
}

void CapitalTrackerWindow::delete_account() {
  const QString name = account_selector->currentText();
  const QPointer<CapitalTrackerWindow> self(this);
  auto* box = new QMessageBox(
      QMessageBox::Question, MainWindowText::tr("Supprimer compte"),
      MainWindowText::tr("Voulez-vous vraiment supprimer le compte « {acc} » ?").replace(QStringLiteral("{acc}"), name),
      QMessageBox::Yes | QMessageBox::No, this);
  // An account name is shown as typed, never read as markup.
  box->setTextFormat(Qt::PlainText);
  const std::optional<int> answer = qv::run_modal(box);
  // A missing answer counts as no: an empty optional differs from Yes as well.
  if (!self || answer != QMessageBox::Yes) return;

  const auto it = std::find_if(all_data.begin(), all_data.end(), [&](const auto& row) { return row.first == name; });
  if (it != all_data.end()) all_data.erase(it);
  if (!_write_file()) return;
  // Removing the item selects a neighbour if there is one, and loading that account writes
  // all_data again, by now without the deleted entry.
  account_selector->removeItem(account_selector->currentIndex());
  if (account_selector->count() == 0) {
    all_data = qv::default_capital_accounts();
    if (!_write_file()) return;
    // Inserting into an empty selector makes the item current and so starts a load; the default
    // accounts must already be in all_data.
    account_selector->addItem(QString::fromLatin1(qv::DEFAULT_ACCOUNT_NAME));
  }
  load_account(account_selector->currentText());
}

void CapitalTrackerWindow::open_graph() {
  // No parent: the chart opens as a window of its own over the tracker.
  qv::run_modal(new GraphWindow(*model));
}

// Reports a failure through its result and a queued warning, so callers can stop without handling
// exceptions. all_data keeps the change, and the next successful write includes it.
bool CapitalTrackerWindow::_write_file() {
  try {
    qv::write_capital_data(QString::fromLatin1(qv::DATA_FILE), all_data);
    return true;
  } catch (const std::exception& e) {
    _warn_later(QString::fromUtf8(e.what()));
  }
  return false;
}

void CapitalTrackerWindow::_warn_later(const QString& error) {
  // The signal goes out at once for each failure, but the box is shared: three failures in one
  // action give three signals and a single box with the third text.
  emit write_failed(error);
  pending_error_ = error;
  if (warning_pending_) return;
  warning_pending_ = true;
  // Shown after the current action has returned: a box opened from inside a
  // cell edit would run its own event loop while the editor is still open.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the box opens, so that a failure while it is shown queues another one.
        // The error text is inserted last, which leaves a placeholder inside it as it is.
        warning_pending_ = false;
        QMessageBox::warning(this, MainWindowText::tr("Erreur"),
                             MainWindowText::tr("Impossible d'enregistrer {file} : {error}")
                                 .replace(QStringLiteral("{file}"), QString::fromLatin1(qv::DATA_FILE))
                                 .replace(QStringLiteral("{error}"), pending_error_));
      },
      Qt::QueuedConnection);
}
