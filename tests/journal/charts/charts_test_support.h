// Test support for the charts: fixture trades, stand-ins for the page and the main window above a chart, and pointer events sent to a canvas as the mouse would.
#pragma once

#include "chart_canvas.h"
#include "chart_host.h"
#include "shell_test_support.h"
#include "trade_row.h"
#include "trade_time.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace charts_test {

// A trade with the values the charts read; the rest none.
struct TradeFixture {
  long long id = 1;
  QString account = QStringLiteral("ACC-1");
  QString close;
  QString symbol = QStringLiteral("ESM5");
  double profit_loss = 0.0;
  qv::Value remarks;
  qv::Value evaluation;
  qv::Value emotion_state;
  qv::Value screenshot;
};
qv::TradeRow trade(const TradeFixture& f);

// A trade time "%Y-%m-%d %H:%M:%S" read; the test fails loudly on a bad one.
qv::NaiveDateTime at(const QString& time);

// A PNG file's bytes: one colour, this size.
QByteArray png_bytes(const QColor& colour, const QSize& size);

// The main window above a page: it reloads pages and knows a database.
class HostWindow : public QWidget, public qv::TabsRefresher, public qv::TradeDatabaseHolder {
 public:
  explicit HostWindow(QString db = {}) : db_file(std::move(db)) {}
  void refresh_all_tabs() override {
    ++refreshes;
    if (on_refresh) on_refresh();
  }
  QString trade_db_file() const override { return db_file; }

  QString db_file;
  int refreshes = 0;
  std::function<void()> on_refresh;
};

// The account page: it knows the database its trades came from.
class PageDouble : public QWidget, public qv::TradeDatabaseHolder {
 public:
  PageDouble(QWidget* parent, QString db) : QWidget(parent), db_file(std::move(db)) {}
  QString trade_db_file() const override { return db_file; }
  QString db_file;
};

// Pointer events delivered to the canvas's drawing surface, at display
// pixels, as the mouse delivers them.
void move_to(qv::chart::ChartCanvas& canvas, const QPointF& at, Qt::MouseButtons held = Qt::NoButton);
void press_at(qv::chart::ChartCanvas& canvas, const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
void release_at(qv::chart::ChartCanvas& canvas, const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
void drag(qv::chart::ChartCanvas& canvas, const QPointF& from, const QPointF& to,
          Qt::MouseButton button = Qt::LeftButton);

// The colour of the rendered figure at a display pixel.
QColor pixel(qv::chart::ChartCanvas& canvas, const QPointF& at);

}  // namespace charts_test
