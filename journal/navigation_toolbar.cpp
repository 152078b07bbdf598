/*
 * Builds a toolbar of six actions with icons painted in code, and turns mouse drags on one canvas
 * into changes of its view. A press records the start point and the view at that moment, motion
 * computes from that record, and the release adds the resulting view to the history if it differs.
 * Drags and the home, back and forward commands share the history and the position in it: the
 * position is 0 while the list is empty and a valid index otherwise. The canvas is held weakly, so
 * the methods that use it test it first.
 */
#include "navigation_toolbar.h"

#include "chart_canvas.h"
#include "guarded_call.h"
#include "modal_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qv::chart {

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, since a translation is
// looked up by context and source together.
QString text(const char* source) { return QCoreApplication::translate("NavigationToolbar", source); }

// The icons are drawn once at this size; the toolbar shows them smaller.
constexpr int ICON_DRAW_SIZE = 64;
constexpr int ICON_DISPLAY_SIZE = 24;
// A zoom rectangle narrower than this, in pixels, zooms only the other way.
constexpr double MIN_ZOOM_DRAG = 5.0;

// Shapes are laid out on a 24 by 24 grid and scaled to the asked size: at 64 pixels one unit is
// about 2.67 pixels, so the 2 unit pen draws about 5.3 pixels wide.
template <typename Draw>
QIcon drawn_icon(int size, Draw draw) {
  QPixmap pixmap(size, size);
  // A new pixmap holds undefined pixels, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 24.0, size / 24.0);
  p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  draw(p);
  p.end();
  return QIcon(pixmap);
}

// The point of the plotting area nearest `at`: a zoom rectangle ends inside it.
QPointF inside(const QRectF& plot, const QPointF& at) {
  return {std::clamp(at.x(), plot.left(), plot.right()), std::clamp(at.y(), plot.top(), plot.bottom())};
}

// Fills a triangle with its point at `tip` and a base 5 units behind it, 8 wide. For the tip (3,
// 12) and the direction (-1, 0) the base corners are (8, 8) and (8, 16). The direction may have
// any length except zero, because it is divided by its length.
void arrow_head(QPainter& p, QPointF tip, QPointF direction) {
  const double len = std::hypot(direction.x(), direction.y());
  const QPointF d = direction / len;
  const QPointF n(-d.y(), d.x());
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip - 5.0 * d + 4.0 * n);
  head.lineTo(tip - 5.0 * d - 4.0 * n);
  head.closeSubpath();
  // The black brush is undone afterwards, so that shapes the caller draws next stay hollow.
  p.save();
  p.setBrush(Qt::black);
  p.drawPath(head);
  p.restore();
}

}  // namespace

QIcon home_icon(int size) {
  return drawn_icon(size, [](QPainter& p) {
    QPainterPath roof;
    roof.moveTo(3, 12);
    roof.lineTo(12, 3.5);
    roof.lineTo(21, 12);
    p.drawPath(roof);
    p.drawRect(QRectF(6, 11, 12, 10));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(10.5, 15, 3, 6));
  });
}

QIcon back_icon(int size) {
  return drawn_icon(size, [](QPainter& p) {
    // The shaft stops at 7, inside the head that covers 3 to 8, so its round end does not blunt
    // the tip.
    p.drawLine(QPointF(20, 12), QPointF(7, 12));
    arrow_head(p, QPointF(3, 12), QPointF(-1, 0));
  });
}

QIcon forward_icon(int size) {
  return drawn_icon(size, [](QPainter& p) {
    p.drawLine(QPointF(4, 12), QPointF(17, 12));
    arrow_head(p, QPointF(21, 12), QPointF(1, 0));
  });
}

QIcon pan_icon(int size) {
  return drawn_icon(size, [](QPainter& p) {
    p.drawLine(QPointF(12, 6), QPointF(12, 18));
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
    arrow_head(p, QPointF(12, 2), QPointF(0, -1));
    arrow_head(p, QPointF(12, 22), QPointF(0, 1));
    arrow_head(p, QPointF(2, 12), QPointF(-1, 0));
    arrow_head(p, QPointF(22, 12), QPointF(1, 0));
  });
}

QIcon zoom_icon(int size) {
  return drawn_icon(size, [](QPainter& p) {
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    p.drawLine(QPointF(10, 7), QPointF(10, 13));
  });
}

QIcon save_icon(int size) {
  return drawn_icon(size, [](QPainter& p) {
    QPainterPath body;
    body.moveTo(3.5, 3.5);
    body.lineTo(17, 3.5);
    body.lineTo(20.5, 7);
    body.lineTo(20.5, 20.5);
    body.lineTo(3.5, 20.5);
    body.closeSubpath();
    p.drawPath(body);
    p.drawRect(QRectF(7, 3.5, 9, 5.5));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(7, 13, 10, 7.5));
  });
}

NavigationToolbar::NavigationToolbar(ChartCanvas* canvas, QWidget* parent) : QToolBar(parent), canvas_(canvas) {
  setIconSize(QSize(ICON_DISPLAY_SIZE, ICON_DISPLAY_SIZE));
  setMovable(false);
  struct Row {
    QAction** action;
    const char* name;
    const char* label;
    const char* tip;
    QIcon (*icon)(int);
    void (NavigationToolbar::*command)();
    bool checkable;
  };
  const Row rows[] = {
      {&action_home, "action_home", QT_TRANSLATE_NOOP("NavigationToolbar", "Accueil"),
       QT_TRANSLATE_NOOP("NavigationToolbar", "Revenir à la vue d'origine"), home_icon, &NavigationToolbar::home, false},
      {&action_back, "action_back", QT_TRANSLATE_NOOP("NavigationToolbar", "Précédente"),
       QT_TRANSLATE_NOOP("NavigationToolbar", "Revenir à la vue précédente"), back_icon, &NavigationToolbar::back,
       false},
      {&action_forward, "action_forward", QT_TRANSLATE_NOOP("NavigationToolbar", "Suivante"),
       QT_TRANSLATE_NOOP("NavigationToolbar", "Aller à la vue suivante"), forward_icon, &NavigationToolbar::forward,
       false},
      {&action_pan, "action_pan", QT_TRANSLATE_NOOP("NavigationToolbar", "Déplacer"),
       QT_TRANSLATE_NOOP("NavigationToolbar",
                         "Bouton gauche : déplacer la vue ; bouton droit : l'agrandir ou la réduire"),
       pan_icon, &NavigationToolbar::pan, true},
      {&action_zoom, "action_zoom", QT_TRANSLATE_NOOP("NavigationToolbar", "Zoom"),
       QT_TRANSLATE_NOOP("NavigationToolbar", "Agrandir le rectangle tracé (bouton droit : réduire)"), zoom_icon,
       &NavigationToolbar::zoom, true},
      {&action_save, "action_save", QT_TRANSLATE_NOOP("NavigationToolbar", "Enregistrer"),
       QT_TRANSLATE_NOOP("NavigationToolbar", "Enregistrer le graphique en image"), save_icon,
       &NavigationToolbar::save_figure, false},
  };
  for (const Row& row : rows) {
    QAction* action = addAction(row.icon(ICON_DRAW_SIZE), text(row.label));
    action->setObjectName(QString::fromLatin1(row.name));
    action->setToolTip(text(row.tip));
    action->setCheckable(row.checkable);
    // The table is gone once the constructor returns, so the lambda takes copies of the command
    // and the name; the name points to a string literal, which lasts as long as the program.
    const auto command = row.command;
    const char* what = row.name;
    // `triggered` comes from a click or trigger(), not from setChecked(), so update_buttons can
    // set the check marks without starting a command again.
    connect(action, &QAction::triggered, this, [this, command, what] { run_guarded(what, [&] { (this->*command)(); }); });
    *row.action = action;
    if (row.action == &action_forward || row.action == &action_zoom) addSeparator();
  }

  if (canvas_) {
    connect(canvas_, &ChartCanvas::pressed, this,
            [this](const PointerEvent& e) { run_guarded("NavigationToolbar::on_press", [&] { on_press(e); }); });
    connect(canvas_, &ChartCanvas::motion, this,
            [this](const PointerEvent& e) { run_guarded("NavigationToolbar::on_motion", [&] { on_motion(e); }); });
    connect(canvas_, &ChartCanvas::released, this,
            [this](const PointerEvent& e) { run_guarded("NavigationToolbar::on_release", [&] { on_release(e); }); });
    connect(canvas_, &ChartCanvas::cleared, this, [this] {
      // The list and the position are reset together to keep the index valid. A drag in progress
      // is dropped too, so its release adds nothing to the emptied history.
      history_.clear();
      position_ = 0;
      end_drag();
      update_buttons();
    });
  }
  // Needs the action pointers that the loop above has filled in.
  update_buttons();
}

// Records the current view as entry 0, the one home returns to. A press calls this before the view
// moves, so home leads to the view from before the first drag.
void NavigationToolbar::ensure_home() {
  if (history_.empty() && canvas_) {
    history_.push_back(canvas_->view_limits());
    position_ = 0;
  }
}

// Adds the view the canvas shows now, so it must run after the view was set. Views ahead of the
// position are dropped: with A, B, C and the position on B, a new view D leaves A, B, D and the
// position on D. An unchanged view adds nothing and keeps the views ahead.
void NavigationToolbar::push_current() {
  if (!canvas_) return;
  ensure_home();
  const ViewLimits now = canvas_->view_limits();
  if (history_[position_] == now) return;
  history_.resize(position_ + 1);
  history_.push_back(now);
  position_ = history_.size() - 1;
  update_buttons();
}

// Moves along the history without altering it, so that forward still works after back or home.
void NavigationToolbar::show_view(std::size_t position) {
  if (!canvas_ || position >= history_.size()) return;
  position_ = position;
  canvas_->set_view_limits(history_[position]);
  update_buttons();
}

void NavigationToolbar::home() {
  if (!history_.empty()) show_view(0);
}

void NavigationToolbar::back() {
  if (position_ > 0) show_view(position_ - 1);
}

void NavigationToolbar::forward() {
  // Written as a sum because the size is unsigned: on an empty history, size() - 1 would wrap to a
  // huge number.
  if (position_ + 1 < history_.size()) show_view(position_ + 1);
}

// Choosing the active mode again turns it off; choosing pan while zoom is on switches directly.
// zoom() mirrors this.
void NavigationToolbar::pan() {
  mode_ = mode_ == Mode::Pan ? Mode::None : Mode::Pan;
  update_buttons();
  update_cursor();
}

void NavigationToolbar::zoom() {
  mode_ = mode_ == Mode::Zoom ? Mode::None : Mode::Zoom;
  update_buttons();
  update_cursor();
}

void NavigationToolbar::update_buttons() {
  // Qt has already toggled the clicked action itself; setting both from `mode_` also unchecks the
  // other mode's button.
  action_pan->setChecked(mode_ == Mode::Pan);
  action_zoom->setChecked(mode_ == Mode::Zoom);
  action_back->setEnabled(position_ > 0);
  action_forward->setEnabled(position_ + 1 < history_.size());
}

void NavigationToolbar::update_cursor() {
  if (!canvas_) return;
  switch (mode_) {
    case Mode::Pan:
      canvas_->viewport()->setCursor(Qt::SizeAllCursor);
      break;
    case Mode::Zoom:
      canvas_->viewport()->setCursor(Qt::CrossCursor);
      break;
    case Mode::None:
      canvas_->viewport()->unsetCursor();
      break;
  }
}

void NavigationToolbar::on_press(const PointerEvent& event) {
  if (!canvas_ || mode_ == Mode::None || !event.in_axes || event.double_click) return;
  const bool left = event.button == Qt::LeftButton;
  const bool right = event.button == Qt::RightButton;
  if (!left && !right) return;
  ensure_home();
  drag_start_ = event.display;
  // Motion works from this snapshot and not from the view last shown, so rounding does not add up
  // over many small moves.
  drag_limits_ = canvas_->view_limits();
  if (mode_ == Mode::Pan) {
    drag_ = left ? Drag::Pan : Drag::Scale;
  } else {
    drag_ = left ? Drag::ZoomIn : Drag::ZoomOut;
    // Made at the first zoom and reused afterwards. The canvas owns it, and the QPointer turns
    // null if it is deleted along with the canvas.
    if (!rubber_band_) rubber_band_ = new QRubberBand(QRubberBand::Rectangle, canvas_);
    rubber_band_->setGeometry(QRect(drag_start_.toPoint(), QSize()));
    rubber_band_->show();
  }
}

void NavigationToolbar::on_motion(const PointerEvent& event) {
  if (!canvas_ || drag_ == Drag::None) return;
  // The button was let go where this toolbar could not see it (a dialog
  // opened by the press, for one): the drag is over.
  if (event.buttons == Qt::NoButton) {
    end_drag();
    return;
  }
  const QRectF plot = canvas_->plot_area();
  const double dx = event.display.x() - drag_start_.x();
  const double dy = event.display.y() - drag_start_.y();
  const ViewLimits v = drag_limits_;
  switch (drag_) {
    case Drag::Pan: {
      const double sx = (v.x1 - v.x0) / plot.width();
      const double sy = (v.y1 - v.y0) / plot.height();
      // The data follows the pointer: with x from 0 to 10 on a plot 500 pixels wide, a move of 50
      // pixels right shifts the view to -1 to 9. The y shift has the other sign because screen y
      // grows downwards.
      canvas_->set_view_limits({v.x0 - dx * sx, v.x1 - dx * sx, v.y0 + dy * sy, v.y1 + dy * sy});
      break;
    }
    case Drag::Scale: {
      // Dragging right or up widens the view around the pressed point.
      const QPointF centre(v.x0 + (drag_start_.x() - plot.left()) / plot.width() * (v.x1 - v.x0),
                           v.y0 + (plot.bottom() - drag_start_.y()) / plot.height() * (v.y1 - v.y0));
      // A drag right by the full plot width gives a factor of 0.1. Pressed at 4 in a view from 0
      // to 10, that leaves 3.6 to 4.6, with the pressed point at the same place on screen.
      // Vertically, a drag up has a negative `dy` and likewise gives a factor below 1.
      const double fx = std::pow(10.0, -dx / plot.width());
      const double fy = std::pow(10.0, dy / plot.height());
      canvas_->set_view_limits({centre.x() - (centre.x() - v.x0) * fx, centre.x() + (v.x1 - centre.x()) * fx,
                                centre.y() - (centre.y() - v.y0) * fy, centre.y() + (v.y1 - centre.y()) * fy});
      break;
    }
    case Drag::ZoomIn:
    case Drag::ZoomOut:
      // The view stays as it is until the release; only the band follows. Normalizing lets the
      // drag run in any direction.
      if (rubber_band_) {
        rubber_band_->setGeometry(QRectF(drag_start_, inside(plot, event.display)).normalized().toRect());
      }
      break;
    case Drag::None:
      break;
  }
}

void NavigationToolbar::on_release(const PointerEvent& event) {
  if (!canvas_ || drag_ == Drag::None) return;
  // end_drag resets `drag_`, so the kind is copied first; the start point and the recorded limits
  // remain usable after it.
  const Drag drag = drag_;
  end_drag();
  if (drag == Drag::Pan || drag == Drag::Scale) {
    // Motion has already moved the view, so only the history is left to update.
    push_current();
    return;
  }
  const QRectF plot = canvas_->plot_area();
  QRectF rect = QRectF(drag_start_, inside(plot, event.display)).normalized();
  const bool wide = rect.width() >= MIN_ZOOM_DRAG;
  const bool tall = rect.height() >= MIN_ZOOM_DRAG;
  // Too small in both directions counts as a plain click: neither the view nor the history
  // changes.
  if (!wide && !tall) return;
  // A thin rectangle zooms along its long side only.
  if (!wide) rect = QRectF(plot.left(), rect.top(), plot.width(), rect.height());
  // A drag 200 pixels wide and 3 high takes the full plot height here, so it changes only the x
  // range.
  if (!tall) rect = QRectF(rect.left(), plot.top(), rect.width(), plot.height());
  const ViewLimits v = drag_limits_;
  // Screen y grows downwards, so the bottom left corner supplies the lower limits and the top
  // right corner the upper ones.
  const QPointF a = canvas_->display_to_data(rect.bottomLeft());
  const QPointF b = canvas_->display_to_data(rect.topRight());
  if (drag == Drag::ZoomIn) {
    canvas_->set_view_limits({a.x(), b.x(), a.y(), b.y()});
  } else {
    // Out: the current view shrinks into the rectangle.
    const double fx = (v.x1 - v.x0) / (b.x() - a.x());
    const double fy = (v.y1 - v.y0) / (b.y() - a.y());
    // With a view from 0 to 10 and a rectangle from 2 to 7 the factor is 2, and the new view runs
    // from -4 to 16. The old range then fills 20 % to 70 % of the width, just where the rectangle
    // was.
    const double x0 = v.x0 - (a.x() - v.x0) * fx;
    const double y0 = v.y0 - (a.y() - v.y0) * fy;
    canvas_->set_view_limits({x0, x0 + (v.x1 - v.x0) * fx, y0, y0 + (v.y1 - v.y0) * fy});
  }
  push_current();
}

// Can be called with no drag running, as the handler for a cleared canvas does.
void NavigationToolbar::end_drag() {
  drag_ = Drag::None;
  if (rubber_band_) rubber_band_->hide();
}

void NavigationToolbar::save_figure() {
  if (!canvas_) return;
  // The file dialog runs its own event loop, in which this toolbar may be deleted; the guard tells
  // afterwards.
  QPointer<NavigationToolbar> self(this);
  const std::optional<QString> path =
      choose_save_file(this, text(QT_TRANSLATE_NOOP("NavigationToolbar", "Enregistrer le graphique")),
                       QDir::current().filePath(QStringLiteral("image.png")),
                       text(QT_TRANSLATE_NOOP("NavigationToolbar", "Images PNG (*.png)")), QStringLiteral("png"));
  // No member may be touched before `self` is tested. The canvas can vanish during the dialog as
  // well, which is why save_figure_to tests it again.
  if (!self || !path) return;
  save_figure_to(*path);
}

void NavigationToolbar::save_figure_to(const QString& path) {
  if (!canvas_) return;
  try {
    canvas_->save_png(path);
  } catch (const std::exception& e) {
    // The box runs an event loop too, so nothing of the toolbar is used after it.
    show_message(this, QMessageBox::Critical,
                 text(QT_TRANSLATE_NOOP("NavigationToolbar", "Erreur lors de l'enregistrement du graphique")),
                 QString::fromUtf8(e.what()));
  }
}

}  // namespace qv::chart
