/*
 * Builds predictable trades, times and pictures for chart tests and plays the mouse on a canvas.
 * The pointer helpers share one path: a position in canvas pixels is mapped to the drawing surface
 * and delivered synchronously, so the canvas has handled the event when the helper returns. A drag
 * is put together from the same press, move and release helpers, and a pixel is read from a fresh
 * rendering.
 */
#include "charts_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>

#include <stdexcept>

namespace charts_test {

qv::TradeRow trade(const TradeFixture& f) {
  qv::TradeRow t;
  t[qv::TRADE_ID] = f.id;
  t[qv::TRADE_ACCOUNT] = f.account;
  t[qv::TRADE_OPEN_DATETIME] = f.close;
  t[qv::TRADE_CLOSE_DATETIME] = f.close;
  t[qv::TRADE_SYMBOL] = f.symbol;
  // Prices, quantity and fees are constants unrelated to f.profit_loss, so a test can't derive one
  // from the other.
  t[qv::TRADE_ENTRY_PRICE] = 100.0;
  t[qv::TRADE_EXIT_PRICE] = 101.0;
  t[qv::TRADE_PROFIT_LOSS] = f.profit_loss;
  t[qv::TRADE_QUANTITY] = 1.0;
  t[qv::TRADE_FEES] = 2.0;
  t[qv::TRADE_TYPE] = QStringLiteral("BUY");
  t[qv::TRADE_REMARKS] = f.remarks;
  t[qv::TRADE_EVALUATION] = f.evaluation;
  t[qv::TRADE_EMOTION_STATE] = f.emotion_state;
  t[qv::TRADE_SCREENSHOT] = f.screenshot;
  return t;
}

qv::NaiveDateTime at(const QString& time) {
  const std::optional<qv::NaiveDateTime> t = qv::parse_dt(QStringView(time));
  if (!t) throw std::runtime_error("not a trade time: " + time.toStdString());
  return *t;
}

QByteArray png_bytes(const QColor& colour, const QSize& size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

namespace {

void send(qv::chart::ChartCanvas& canvas, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  // The figure is the whole canvas; its drawing surface sits inside the frame.
  QWidget* surface = canvas.viewport();
  // With a frame one pixel wide, canvas position (40, 30) becomes (39, 29) on the surface.
  const QPointF local = surface->mapFromParent(at);
  QMouseEvent event(type, local, surface->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(surface, &event);
}

}  // namespace

void move_to(qv::chart::ChartCanvas& canvas, const QPointF& at, Qt::MouseButtons held) {
  // A move is caused by no button; those held down go in the state argument instead.
  send(canvas, QEvent::MouseMove, at, Qt::NoButton, held);
}

void press_at(qv::chart::ChartCanvas& canvas, const QPointF& at, Qt::MouseButton button) {
  send(canvas, QEvent::MouseButtonPress, at, button, button);
}

void release_at(qv::chart::ChartCanvas& canvas, const QPointF& at, Qt::MouseButton button) {
  // Qt's button state on release leaves out the button just let go.
  send(canvas, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void drag(qv::chart::ChartCanvas& canvas, const QPointF& from, const QPointF& to, Qt::MouseButton button) {
  press_at(canvas, from, button);
  // The halfway stop gives handlers an intermediate move: (0, 0) to (10, 4) passes (5, 2).
  move_to(canvas, (from + to) / 2, button);
  move_to(canvas, to, button);
  release_at(canvas, to, button);
}

QColor pixel(qv::chart::ChartCanvas& canvas, const QPointF& at) {
  const QImage image = canvas.render_image();
  return image.pixelColor(at.toPoint());
}

}  // namespace charts_test
