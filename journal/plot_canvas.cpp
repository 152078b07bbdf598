/*
 * Draws an account's capital as a line over its dated evolution points and opens the trade behind
 * a point for viewing and editing. A point's x value is its index among the dated points, and
 * hovering and clicking both turn an x position back into that index to find the date, the capital
 * and the trade. plot_evolution prepares this shared data and a new hover cursor. A press near a
 * point queues open_trade_dialog, whose Save button leads to _save_remarks, which writes the
 * annotation and has the main window refresh its tabs. Since such a refresh may destroy the canvas
 * or the dialog, code that runs after a modal window checks a QPointer before using either.
 */
#include "plot_canvas.h"

#include "chart_defaults.h"
#include "chart_host.h"
#include "chart_line.h"
#include "chart_ticks.h"
#include "customize_suggestions_dialog.h"
#include "db_utils.h"
#include "guarded_call.h"
#include "modal_dialogs.h"
#include "number_text.h"
#include "screenshot_file.h"
#include "theme_manager.h"
#include "trade_annotation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>


#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

using qv::TradeField;

constexpr int THUMBNAIL_WIDTH = 160;
constexpr int THUMBNAIL_HEIGHT = 120;
// Used twice: as the distance between hover box and thumbnail, and as the least distance kept from
// the canvas's right and top edges.
constexpr int THUMBNAIL_GAP = 5;
// A press this close to a point, in display pixels, opens its trade.
constexpr double CLICK_DISTANCE = 6.0;
constexpr char IMAGE_FILTER[] = "Images (*.png *.jpg *.bmp)";

// The label is the untranslated source text, marked for extraction under the "PlotCanvas" context.
// It is translated by tr(row.label) when shown, so the context in the tables has to match the
// class whose tr is called.
struct FieldRow {
  const char* label;
  TradeField field;
};

// The hover box's lines for a trade.
constexpr FieldRow HOVER_FIELDS[] = {
    {QT_TRANSLATE_NOOP("PlotCanvas", "ID"), qv::TRADE_ID},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Compte"), qv::TRADE_ACCOUNT},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Symbole"), qv::TRADE_SYMBOL},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Profit/Loss"), qv::TRADE_PROFIT_LOSS},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Remarques"), qv::TRADE_REMARKS},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Évaluation"), qv::TRADE_EVALUATION},
    {QT_TRANSLATE_NOOP("PlotCanvas", "État émotionnel"), qv::TRADE_EMOTION_STATE},
};

// The trade dialog's read-only details (`champs`), in order.
constexpr FieldRow DETAIL_FIELDS[] = {
    {QT_TRANSLATE_NOOP("PlotCanvas", "ID"), qv::TRADE_ID},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Compte"), qv::TRADE_ACCOUNT},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Date d'ouverture"), qv::TRADE_OPEN_DATETIME},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Date de clôture"), qv::TRADE_CLOSE_DATETIME},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Symbole"), qv::TRADE_SYMBOL},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Prix d'entrée"), qv::TRADE_ENTRY_PRICE},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Prix de sortie"), qv::TRADE_EXIT_PRICE},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Profit/Loss"), qv::TRADE_PROFIT_LOSS},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Quantité"), qv::TRADE_QUANTITY},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Frais"), qv::TRADE_FEES},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Type de trade"), qv::TRADE_TYPE},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Remarques"), qv::TRADE_REMARKS},
    {QT_TRANSLATE_NOOP("PlotCanvas", "Évaluation"), qv::TRADE_EVALUATION},
    {QT_TRANSLATE_NOOP("PlotCanvas", "État émotionnel"), qv::TRADE_EMOTION_STATE},
};

// Takes a screenshot stored as bytes unchanged and one stored as text as its UTF-8 bytes; null and
// numbers give nullopt. An empty stored value still gives an optional that holds something, so
// callers test for emptiness as well.
std::optional<QByteArray> screenshot_of(const qv::TradeRow& t) {
  const qv::Value& v = t[qv::TRADE_SCREENSHOT];
  if (const auto* bytes = std::get_if<QByteArray>(&v)) return *bytes;
  if (const auto* text = std::get_if<QString>(&v)) return text->toUtf8();
  return std::nullopt;
}

// Bytes that Qt cannot read as an image leave the pixmap null, which a caller can test with
// isNull.
QPixmap pixmap_from(const QByteArray& bytes) {
  QPixmap pixmap;
  pixmap.loadFromData(bytes);
  return pixmap;
}

// Accepts the characters 0 to 9 alone, unlike QChar::isDigit, which also takes digits of other
// scripts. Empty text, "-1" and "4.5" are all refused.
bool ascii_digits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// Calls `on_press` on every mouse press on the watched widget.
class PressFilter : public QObject {
 public:
  PressFilter(QObject* parent, std::function<void()> on_press) : QObject(parent), on_press_(std::move(on_press)) {}

 protected:
  // Returning true consumes the press, so the watched widget does not handle it as well; other
  // events pass through untouched.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      qv::run_guarded("PlotCanvas::show_full", on_press_);
      return true;
    }
    return false;
  }

 private:
  std::function<void()> on_press_;
};

// The trade that drawn point idx stands for: the element idx of the details,
// provided its close time is the point's date. A list handed in another
// order than the points is never paired with the wrong point.
const qv::TradeRow* paired_trade(const std::optional<std::vector<qv::TradeRow>>& details,
                                 const std::vector<qv::NaiveDateTime>& dates, long long idx) {
  // The pointer returned leads into the details vector and is good only while that vector is left
  // alone. Undated evolution points are dropped before drawing, which can shift the indexes: with
  // the second of three points undated, drawn point 1 carries the third date, details[1] has
  // another close time, and no trade is returned.
  if (!details || details->empty() || idx < 0 || idx >= static_cast<long long>(details->size())) return nullptr;
  const qv::TradeRow& t = (*details)[static_cast<std::size_t>(idx)];
  if (idx < static_cast<long long>(dates.size())) {
    const std::optional<qv::NaiveDateTime> close = qv::parse_dt(t[qv::TRADE_CLOSE_DATETIME]);
    // A close time that cannot be parsed counts as a mismatch, so the point is treated as having
    // no trade.
    if (!close || *close != dates[static_cast<std::size_t>(idx)]) return nullptr;
  }
  return &t;
}

}  // namespace

// Tries the value's possible types in turn, null first, which reads "None". The last line takes
// what is left as bytes in UTF-8, so a type added to the variant needs its own test before it, or
// std::get throws.
QString plain_value_text(const qv::Value& value) {
  if (qv::is_null(value)) return QStringLiteral("None");
  if (const auto* n = std::get_if<long long>(&value)) return qv::integer_text(*n);
  if (const auto* x = std::get_if<double>(&value)) return qv::repr_real(*x);
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  return QString::fromUtf8(std::get<QByteArray>(value));
}

PlotCanvas::PlotCanvas(QWidget* parent, double width, double height, double dpi)
    : ChartCanvas(parent, width, height, dpi) {
  use_default_colours();
  setStyleSheet(QStringLiteral("border:1px solid black;"));
  ensurePolished();
  sync_figure_size();
  // The margins are fitted once, around the empty plotting area.
  fit_margins(3.0);

  // A child of the canvas itself: it is placed in the figure's pixels.
  tooltip_image = new QLabel(this);
  tooltip_image->setObjectName(QStringLiteral("tooltip_image"));
  tooltip_image->hide();
  tooltip_image->setFixedSize(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
  tooltip_image->setStyleSheet(QStringLiteral("border:2px solid white;"));
  // Moves and presses over the thumbnail reach the canvas underneath, so the picture does not
  // block hovering or clicking on points it covers.
  tooltip_image->setAttribute(Qt::WA_TransparentForMouseEvents);

  connect(this, &ChartCanvas::motion, this, [this](const qv::chart::PointerEvent& e) {
    qv::run_guarded("PlotCanvas::on_motion", [&] { on_motion(e); });
  });
  connect(this, &ChartCanvas::pressed, this, [this](const qv::chart::PointerEvent& e) {
    qv::run_guarded("PlotCanvas::on_click", [&] { on_click(e); });
  });
}

PlotCanvas::~PlotCanvas() = default;

void PlotCanvas::plot_evolution(const std::vector<qv::EvolutionPoint>& evolution,
                                std::optional<std::vector<qv::TradeRow>> trade_details) {
  clear_axes();
  if (evolution.empty()) {
    qv::chart::TextStyle style;
    style.colour = QColor(QStringLiteral("red"));
    add_text(tr("Aucune donnée"), {qv::chart::Coords::Axes, QPointF(0.5, 0.5)}, style, QStringLiteral("no_data"));
    viewport()->update();
    return;
  }
  _trade_details = std::move(trade_details);

  // Held by a shared pointer because the hover callback below captures it: the callback keeps the
  // dates, capitals and details that belong to its own line.
  auto data = std::make_shared<HoverData>();
  data->details = _trade_details;
  for (const qv::EvolutionPoint& p : evolution) {
    // Undated points are left out before numbering, which keeps dates and capitals parallel and
    // the x values without gaps: three points with the second undated are drawn at 0 and 1.
    if (!p.date) continue;
    data->dates.push_back(*p.date);
    data->capitals.push_back(p.capital);
  }
  const std::size_t n = data->dates.size();
  std::vector<double> x_vals(n);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(n));
  for (std::size_t k = 0; k < n; ++k) {
    // Points are spaced evenly by index, whatever time lies between them; the real dates appear
    // only in the tick labels and the hover box.
    x_vals[k] = static_cast<double>(k);
    points.push_back(QPointF(static_cast<double>(k), data->capitals[k]));
  }
  // on_click needs both this and _capitals to place a point on screen, and ignores presses while
  // either is unset.
  _x_vals = std::move(x_vals);
  _capitals = data->capitals;

  qv::chart::LineStyle line;
  line.colour = qv::chart_default_colour(qv::ChartColor::Line, "#000000");
  line.width_pt = 1.0;
  line.marker.visible = true;
  line.marker.size_pt = 4.0;
  line.marker.face = qv::chart_default_colour(qv::ChartColor::MarkerFace, "#00aa00");
  line.marker.edge = qv::chart_default_colour(qv::ChartColor::MarkerEdge, "#c7c7c7");
  qv::chart::ChartLine* drawn = plot(std::move(points), line);

  qv::chart::TextStyle title;
  title.size_pt = 12.0;
  title.colour = qv::chart_default_colour(qv::ChartColor::Title, "#000000");
  set_title(tr("Évolution du compte"), title);
  qv::chart::TextStyle label;
  label.size_pt = 8.0;
  label.colour = qv::chart_default_colour(qv::ChartColor::AxisLabel, "#000000");
  set_axis_label(Qt::Vertical, tr("Capital"), label);
  qv::chart::TickStyle y_ticks;
  y_ticks.size_pt = 8.0;
  y_ticks.colour = qv::chart_default_colour(qv::ChartColor::YTick, "#000000");
  set_tick_style(Qt::Vertical, y_ticks);
  qv::chart::GridStyle grid;
  grid.visible = true;
  grid.pen = Qt::DashLine;
  grid.width_pt = 0.5;
  grid.colour = qv::chart_default_colour(qv::ChartColor::Grid, "#cccccc");
  grid.alpha = 0.3;
  set_grid(grid);

  // The x ticks stay where the automatic placement puts them now, labelled
  // with the dates of the points they stand for.
  std::vector<double> positions = tick_positions(Qt::Horizontal);
  // The positions were read after the line was plotted, so that they fit its range, and the labels
  // are made before positions is moved into set_fixed_ticks.
  QStringList labels = qv::chart::index_date_labels(positions, data->dates);
  set_fixed_ticks(Qt::Horizontal, std::move(positions), std::move(labels));
  qv::chart::TickStyle x_ticks;
  x_ticks.size_pt = 8.0;
  x_ticks.rotation = 45.0;
  x_ticks.colour = qv::chart_default_colour(qv::ChartColor::XTick, "#000000");
  set_tick_style(Qt::Horizontal, x_ticks);

  // The hover colours are fixed at plot time; a later change of defaults reaches the hover box
  // with the next plot_evolution.
  data->bg = qv::fix_color(qv::THEME_TOOLTIP.background, QStringLiteral("#ffffe0"));
  data->fg = qv::fix_color(qv::THEME_TOOLTIP.foreground, QStringLiteral("#000000"));
  data->bd = qv::fix_color(qv::chart_default(qv::ChartColor::AxesEdge), "#a0a0a0");
  hover_data_ = data;

  // Replacing the cursor destroys the previous one together with its connection to the earlier
  // data, so a single callback serves the line just drawn.
  cursor = std::make_unique<qv::chart::HoverCursor>(this, drawn);
  connect(cursor.get(), &qv::chart::HoverCursor::selection_added, this, [this, data](qv::chart::Selection* sel) {
    qv::run_guarded("PlotCanvas::_on_hover", [&] { _on_hover(*sel, *data); });
  });
  viewport()->update();
}

// Fills the hover box for the point under the pointer. With a matching trade it lists the trade's
// fields and may show its screenshot; without one it gives the point's date and capital alone. An
// index outside the drawn points leaves the text empty and the thumbnail hidden.
void PlotCanvas::_on_hover(qv::chart::Selection& sel, const HoverData& data) {
  qv::chart::CalloutItem* annotation = sel.annotation.data();
  if (annotation == nullptr) return;
  annotation->set_arrow_visible(false);
  const long long idx = qv::chart::index_of_position(sel.target.x());
  std::optional<QByteArray> thumbnail;
  QStringList lines;
  if (const qv::TradeRow* t = paired_trade(data.details, data.dates, idx)) {
    for (const FieldRow& row : HOVER_FIELDS) lines << tr(row.label) + QStringLiteral(": ") + plain_value_text((*t)[row.field]);
    thumbnail = screenshot_of(*t);
  } else if (idx >= 0 && idx < static_cast<long long>(data.dates.size())) {
    const auto k = static_cast<std::size_t>(idx);
    lines << tr("Date") + QStringLiteral(": ") + qv::chart::date_label(data.dates[k]);
    lines << tr("Capital") + QStringLiteral(": ") + qv::fixed_text(data.capitals[k], 2);
  }
  // Text comes before the thumbnail is placed, because the placement below asks for the box, whose
  // extent depends on its text.
  annotation->set_text(lines.join(u'\n'));
  annotation->set_colours(QColor(data.bg), QColor(data.bd), QColor(data.fg));
  if (thumbnail && !thumbnail->isEmpty()) {
    const QPixmap picture = pixmap_from(*thumbnail);
    // An unreadable image sets an empty pixmap so that the previous trade's picture does not
    // remain. A readable one keeps its proportions: 1920 by 1080 becomes 160 by 90 inside the 160
    // by 120 label.
    tooltip_image->setPixmap(picture.isNull() ? QPixmap()
                                              : picture.scaled(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
    place_thumbnail(annotation->box());
    tooltip_image->show();
    tooltip_image->raise();
  } else {
    tooltip_image->hide();
  }
}

// Puts the thumbnail above and to the right of the hover box, pushed back in at the right and top
// edges. On a canvas 600 wide, a box ending at x 500 with its top at 200 gives left = min(505,
// 435) = 435 and y = max(75, 5) = 75; with its top at 60, y would be -65 and becomes 5.
void PlotCanvas::place_thumbnail(const QRectF& box) {
  const int right = static_cast<int>(box.right());
  const int top = static_cast<int>(box.top());
  const int left = std::min(right + THUMBNAIL_GAP, width() - THUMBNAIL_WIDTH - THUMBNAIL_GAP);
  tooltip_image->move(left, std::max(top - THUMBNAIL_HEIGHT - THUMBNAIL_GAP, THUMBNAIL_GAP));
}

void PlotCanvas::clear_hover() {
  if (cursor) {
    // Works on a copy of the selections, since removing one changes the cursor's own list during
    // the loop.
    const std::vector<qv::chart::Selection> selections = cursor->selections();
    for (const qv::chart::Selection& s : selections) {
      qv::run_guarded("PlotCanvas::remove_selection", [&] { cursor->remove_selection(s.annotation.data()); });
    }
  }
  if (tooltip_image != nullptr && tooltip_image->isVisible()) tooltip_image->hide();
}

void PlotCanvas::on_motion(const qv::chart::PointerEvent& event) {
  // Inside the plotting area the hover box is left to the cursor; it is cleared here once the
  // pointer moves outside.
  if (event.in_axes) return;
  clear_hover();
}

// Gives the text of the first selection whose annotation still exists, or an empty string when
// there is no cursor or no such selection.
QString PlotCanvas::hover_text() const {
  if (!cursor) return {};
  for (const qv::chart::Selection& s : cursor->selections()) {
    if (s.annotation) return s.annotation->text();
  }
  return {};
}

// The result points into _trade_details, so it must be copied if it has to outlive the next
// plot_evolution. It is null before the first plot with data and when no trade matches the point.
const qv::TradeRow* PlotCanvas::trade_of_point(qsizetype k) const {
  return hover_data_ ? paired_trade(_trade_details, hover_data_->dates, k) : nullptr;
}

void PlotCanvas::on_click(const qv::chart::PointerEvent& event) {
  // Runs before the tests below, so a press anywhere on the canvas dismisses the hover box, even
  // one that opens nothing.
  clear_hover();
  if (!event.in_axes || !_x_vals || !_capitals || !event.data) return;
  // The point is chosen by x alone; the distance test further down then rejects presses too far
  // above or below it.
  const long long idx = qv::chart::index_of_position(event.data->x());
  if (idx < 0 || idx >= static_cast<long long>(_x_vals->size())) return;
  const auto k = static_cast<std::size_t>(idx);
  const QPointF point = data_to_display(QPointF((*_x_vals)[k], (*_capitals)[k]));
  const double dx = point.x() - event.display.x();
  const double dy = point.y() - event.display.y();
  // Compares squares to avoid a root: offsets of 4 and 4 give 32 against 36 and open the trade, 5
  // and 4 give 41 and do not.
  if (dx * dx + dy * dy > CLICK_DISTANCE * CLICK_DISTANCE) return;
  const qv::TradeRow* t = trade_of_point(static_cast<qsizetype>(idx));
  // dialog_open_ is set before the call is queued, so further presses are ignored both while it
  // waits and while the dialog is up.
  if (t == nullptr || dialog_open_) return;

  // The dialog runs from the event loop, once this press is handled: its
  // modal run may reload (or even rebuild) the page that holds this canvas.
  dialog_open_ = true;
  QPointer<PlotCanvas> self(this);
  // The call is bound to qApp and not to the canvas, so self decides whether there is still
  // anything to do. The trade is captured by value because a reload can replace _trade_details
  // while the dialog is open.
  QMetaObject::invokeMethod(
      qApp,
      [self, trade = *t] {
        if (!self) return;
        qv::run_guarded("PlotCanvas::on_click", [&] { self->open_trade_dialog(trade); });
        // Checked again because the canvas may have been destroyed during the dialog's run.
        if (!self) return;
        self->dialog_open_ = false;
        const qv::Value& id = trade[qv::TRADE_ID];
        // Listeners receive -1 when the trade's id is not an integer.
        emit self->trade_dialog_finished(qv::is_integer(id) ? std::get<long long>(id) : -1);
      },
      Qt::QueuedConnection);
}

// Builds the dialog with the screenshot preview, the three editable annotations and the read-only
// details, then runs it modally. Nothing is written here; the Save button passes the widgets'
// current values to _save_remarks.
void PlotCanvas::open_trade_dialog(const qv::TradeRow& t) {
  QWidget* owner = parentWidget();
  // This dialog is a temporary made just to read the suggestion lists; it is not shown.
  const qv::Suggestions lists = CustomizeSuggestionsDialog(owner).get_suggestions();
  // Shared by the enlarged view, the image button and Save, so a newly chosen picture is at once
  // the one enlarged and the one saved. If none is chosen, Save passes on the stored one.
  auto screenshot = std::make_shared<std::optional<QByteArray>>(screenshot_of(t));

  auto* dlg = new QDialog(owner);
  QPointer<QDialog> guard(dlg);
  dlg->setObjectName(QStringLiteral("dlg"));
  dlg->setWindowTitle(tr("Détails du Trade"));
  auto* layout = new QVBoxLayout(dlg);

  auto* preview = new QLabel(dlg);
  preview->setObjectName(QStringLiteral("preview"));
  preview->setFixedSize(320, 240);
  preview->setAlignment(Qt::AlignCenter);
  preview->setScaledContents(true);
  preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  if (*screenshot && !(*screenshot)->isEmpty()) preview->setPixmap(pixmap_from(**screenshot));
  auto* preview_row = new QHBoxLayout();
  preview_row->addStretch(1);
  preview_row->addWidget(preview);
  preview_row->addStretch(1);
  layout->addLayout(preview_row);

  QPointer<PlotCanvas> self(this);
  const auto show_full = [self, screenshot, owner_guard = QPointer<QWidget>(owner)] {
    // A press on an empty preview does nothing.
    if (!self || !*screenshot || (*screenshot)->isEmpty()) return;
    const QPixmap picture = pixmap_from(**screenshot);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    auto* view = new QDialog(owner_guard.data());
    view->setWindowTitle(PlotCanvas::tr("Capture d'écran"));
    auto* view_layout = new QVBoxLayout(view);
    auto* scroll = new QScrollArea(view);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidgetResizable(true);
    auto* full = new QLabel();
    full->setPixmap(picture);
    full->setAlignment(Qt::AlignCenter);
    full->setScaledContents(true);
    scroll->setWidget(full);
    view_layout->addWidget(scroll);
    // Opens at the picture's size but no larger than the free screen area: a 3000 by 500 picture
    // on a 1920 by 1040 area gives a 1920 by 500 window.
    view->resize(std::min(picture.width(), available.width()), std::min(picture.height(), available.height()));
    qv::run_modal(view);
  };
  // The preview is the filter's parent, so the filter is deleted along with it.
  preview->installEventFilter(new PressFilter(preview, show_full));

  auto* btn_img = new QPushButton(tr("Ajouter/Remplacer image"), dlg);
  btn_img->setObjectName(QStringLiteral("btn_img"));
  layout->addWidget(btn_img);
  connect(btn_img, &QPushButton::clicked, dlg, [guard, preview, screenshot] {
    qv::run_guarded("PlotCanvas::choose_img", [&] {
      const std::optional<QString> path = qv::choose_open_file(guard.data(), PlotCanvas::tr("Sélectionner une image"),
                                                               QString(), QString::fromLatin1(IMAGE_FILTER));
      // Covers a cancelled choice as well as a dialog destroyed while the file chooser was open;
      // preview belongs to that dialog and would be gone too.
      if (!path || !guard) return;
      const std::optional<QByteArray> bytes = qv::read_screenshot_file(*path);
      // A file that yields no bytes leaves both the held screenshot and the preview as they were.
      if (!bytes) return;
      *screenshot = *bytes;
      preview->setPixmap(QPixmap(*path));
    });
  });

  layout->addWidget(new QLabel(tr("Remarques") + QStringLiteral(":"), dlg));
  auto* combo_rem = new QComboBox(dlg);
  combo_rem->setObjectName(QStringLiteral("combo_rem"));
  combo_rem->setEditable(true);
  combo_rem->addItems(lists.remark_suggestions);
  // Comes after addItems, because the first item added to an empty editable combo box becomes its
  // text. The stored remark need not be among the suggestions.
  combo_rem->setEditText(qv::text_of(t[qv::TRADE_REMARKS]));
  layout->addWidget(combo_rem);

  layout->addWidget(new QLabel(tr("Évaluation") + QStringLiteral(":"), dlg));
  auto* combo_eval = new QComboBox(dlg);
  combo_eval->setObjectName(QStringLiteral("combo_eval"));
  for (int i = 1; i <= 5; ++i) combo_eval->addItem(QString::number(i));
  // The range is tested before the cast to int, since converting a double that does not fit is
  // undefined. A stored 4.7 is cut to 4 and selects index 3; a missing value or one outside 1 to 5
  // leaves the first item selected.
  if (const std::optional<double> stored = qv::read_real(t[qv::TRADE_EVALUATION]);
      stored && std::isfinite(*stored) && std::abs(*stored) < 1e9) {
    const int whole = static_cast<int>(std::trunc(*stored));
    if (whole >= 1 && whole <= 5) combo_eval->setCurrentIndex(whole - 1);
  }
  layout->addWidget(combo_eval);

  layout->addWidget(new QLabel(tr("État émotionnel") + QStringLiteral(":"), dlg));
  auto* combo_emot = new QComboBox(dlg);
  combo_emot->setObjectName(QStringLiteral("combo_emot"));
  combo_emot->addItems(lists.emotion_states);
  if (const auto* state = std::get_if<QString>(&t[qv::TRADE_EMOTION_STATE])) {
    // The box is not editable, so a stored state that is missing from the list (indexOf gives -1)
    // leaves the first entry selected.
    const int at = static_cast<int>(lists.emotion_states.indexOf(*state));
    if (at >= 0) combo_emot->setCurrentIndex(at);
  }
  layout->addWidget(combo_emot);

  auto* browser = new QTextBrowser(dlg);
  browser->setObjectName(QStringLiteral("browser"));
  // Trade texts come from the platform and the trader: shown, never followed.
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  QString html = QStringLiteral("<html><body>");
  for (const FieldRow& row : DETAIL_FIELDS) {
    // Labels and values are escaped because the browser takes HTML: a remark such as "a<b" is
    // shown as typed instead of being read as a tag.
    html += QStringLiteral("<b>") + tr(row.label).toHtmlEscaped() + QStringLiteral(":</b> ") +
            plain_value_text(t[row.field]).toHtmlEscaped() + QStringLiteral("<br/>");
  }
  html += QStringLiteral("</body></html>");
  browser->setHtml(html);
  layout->addWidget(browser);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, dlg);
  buttons->setObjectName(QStringLiteral("buttons"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, dlg, [self, guard, owner_guard = QPointer<QWidget>(owner)] {
    qv::run_guarded("PlotCanvas::do_cancel", [&] {
      // Cancelling refreshes the tabs too. The refresh may take the dialog with it, hence the test
      // of guard afterwards.
      if (qv::TabsRefresher* main = qv::outermost_tabs_refresher(owner_guard.data())) main->refresh_all_tabs();
      if (guard) guard->reject();
    });
  });
  // Copied so that the save handler does not depend on the reference t.
  const qv::Value trade_id = t[qv::TRADE_ID];
  connect(buttons, &QDialogButtonBox::accepted, dlg,
          [self, guard, trade_id, combo_rem, combo_eval, combo_emot, screenshot] {
            qv::run_guarded("PlotCanvas::do_save", [&] {
              if (!self || !guard) return;
              // The combo boxes are read when Save is pressed, so the latest choices are the ones
              // passed on.
              self->_save_remarks(guard.data(), trade_id, combo_rem->currentText(), combo_eval->currentText(),
                                  combo_emot->currentText(), *screenshot);
            });
          });

  dlg->resize(520, 800);
  qv::run_modal(dlg);
}

// Stores the edited annotation, confirms it, refreshes the tabs and closes the dialog, in that
// order. On failure it returns before accept, so the dialog stays open with what was entered.
void PlotCanvas::_save_remarks(QDialog* dlg, const qv::Value& trade_id, const QString& new_remarks,
                               const QString& new_evaluation, const QString& new_emotion,
                               const std::optional<QByteArray>& new_screenshot) {
  QPointer<QDialog> guard(dlg);
  QPointer<PlotCanvas> self(this);
  // The database its trade came from: the nearest holder (the page); the
  // main window reloads.
  const QString db_file = qv::nearest_trade_db_file(parentWidget());
  // Both are looked up before anything is written, so no annotation is saved when there is no main
  // window to reload it.
  if (db_file.isEmpty() || qv::outermost_tabs_refresher(parentWidget()) == nullptr) {
    qv::show_message(this, QMessageBox::Warning, tr("Erreur"),
                     tr("Impossible de trouver la DB ou la fenêtre principale."));
    return;
  }
  // The evaluation items are whole numbers; anything else would store none.
  const double evaluation = ascii_digits(new_evaluation) ? new_evaluation.toDouble() : 0.0;
  try {
    // Thrown inside the try block so that a missing id is reported in the same error box as a
    // failed save.
    if (!qv::is_integer(trade_id)) throw std::runtime_error("the trade has no id");
    qv::save_trade_annotation(db_file, std::get<long long>(trade_id), new_remarks, evaluation, new_emotion,
                              new_screenshot);
    qv::show_message(this, QMessageBox::Information, tr("Enregistré"), tr("Détails enregistrés."));
  } catch (const std::exception& e) {
    if (self) qv::show_message(self.data(), QMessageBox::Critical, tr("Erreur"), QString::fromUtf8(e.what()));
    return;
  }
  // The confirmation box may have let the canvas be destroyed; parentWidget() below would then be
  // called on a dead object.
  if (!self) return;
  if (qv::TabsRefresher* main = qv::outermost_tabs_refresher(parentWidget())) main->refresh_all_tabs();
  // Accepted last and only if the refresh has left the dialog alive.
  if (guard) guard->accept();
}
