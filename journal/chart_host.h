// What the chart's trade dialog asks of the windows above it: the trades database a window shows, and the main window's reload of the shown account page.
#pragma once

#include <QString>

class QWidget;

namespace qv {

// A window that shows trades from one database (the account page, the main
// window). The chart's trade dialog writes to the database of the nearest one.
class TradeDatabaseHolder {
 public:
  virtual ~TradeDatabaseHolder() = default;
  // The database's path; empty when none is in use.
  virtual QString trade_db_file() const = 0;
};

// The main window: it reloads the shown account page.
class TabsRefresher {
 public:
  virtual ~TabsRefresher() = default;
  virtual void refresh_all_tabs() = 0;
};

// From `start` up through its parents: the path of the nearest widget that
// holds a non-empty database path, or the empty text.
QString nearest_trade_db_file(const QWidget* start);

// From `start` up through its parents: the outermost widget that reloads the
// pages, or none.
TabsRefresher* outermost_tabs_refresher(QWidget* start);

}  // namespace qv
