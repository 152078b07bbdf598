/*
 * Climbs a widget's parent chain, starting with the widget itself, to find the surrounding windows
 * a chart works with.
 */
#include "chart_host.h"

#include <QWidget>

namespace qv {

QString nearest_trade_db_file(const QWidget* start) {
  for (const QWidget* w = start; w != nullptr; w = w->parentWidget()) {
    if (const auto* holder = dynamic_cast<const TradeDatabaseHolder*>(w)) {
      QString path = holder->trade_db_file();
      if (!path.isEmpty()) return path;
    }
  }
  return {};
}

TabsRefresher* outermost_tabs_refresher(QWidget* start) {
  TabsRefresher* found = nullptr;
  for (QWidget* w = start; w != nullptr; w = w->parentWidget()) {
    // The climb continues past a match, so the last one found wins.
    if (auto* refresher = dynamic_cast<TabsRefresher*>(w)) found = refresher;
  }
  return found;
}

}  // namespace qv
