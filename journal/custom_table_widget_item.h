// The cell of the account page's trade table: numbers sort by value, dates and times in time order, everything else as text.
#pragma once

#include <QTableWidgetItem>

class QTableWidget;

// Two cells compare by the first kind of value both texts hold: numbers
// (plain decimals), then date-times "%Y-%m-%d %H:%M:%S", then dates
// "%Y-%m-%d", and otherwise as texts by code point (the empty text first). The
// kind is chosen per pair, so a number against a text, or a date against a
// date-time, compares as text.
//
// Per pair that rule can go round in circles when a column mixes kinds (an
// unpadded date-time before a padded one by time, that one before a bare date
// as text, the bare date before the first as text), and a sort needs an order
// without circles. So a sort first ranks the whole column with
// prepare_column_sort: each kind keeps its own order in the places that the
// text order gives that kind, which is exactly the pairwise rule whenever the
// column has an order that agrees with every pair, and an order without
// circles otherwise. Two ranked cells compare by rank; a cell that was never
// ranked compares by the pairwise rule.
class CustomTableWidgetItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;

  bool operator<(const QTableWidgetItem& other) const override;

  // Ranks the cells of `column` for the next sortItems, from their texts as
  // they stand: rank again before each sort (a cell edited since its ranking
  // would keep its old place).
  static void prepare_column_sort(QTableWidget& table, int column);

 private:
  // The cell's place in the last ranking of its column; -1 before any.
  long long sort_rank_ = -1;
};
