// Where the chart layer puts ticks and how it labels them: the nice-number locator, the automatic view range, number labels and the date labels of an index axis.
#pragma once

#include "trade_time.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qv::chart {

// Tick positions for the range vmin..vmax: the multiples of the smallest step
// of 1, 2, 2.5, 5 or 10 times a power of ten that covers the range in at most
// `max_intervals` steps, from the last multiple at or below vmin to the first
// at or above vmax (so the first and last positions may lie outside the
// range). With `integer` the step is a whole number. An empty or reversed
// range gives no position.
std::vector<double> nice_ticks(double vmin, double vmax, int max_intervals = 5, bool integer = false);

// The automatic view range of data spanning lo..hi: a margin of `margin`
// times the span on each side; a single value is first widened by 5 % of
// itself (to -0.05..0.05 when it is 0).
std::pair<double, double> auto_range(double lo, double hi, double margin = 0.05);

// A range that is not empty: lo..hi as given when lo < hi, else widened as
// auto_range widens a single value.
std::pair<double, double> nonsingular(double lo, double hi);

// The number of decimals that writes every one of these positions exactly
// enough to tell them apart (at most 10).
int tick_decimals(const std::vector<double>& positions);

// A tick's number label with that many decimals, "." as the decimal mark and
// "0" for a value that is zero to within rounding.
QString tick_label(double value, int decimals);

// The whole number a position stands for on an index axis: rounded to the
// nearest, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
long long index_of_position(double position);

// The date of a point written "%d-%m-%Y".
QString date_label(NaiveDateTime date);

// One label per position of an index axis whose point k has dates[k]: the
// date of the point the position stands for, or the empty text when that
// index lies outside the points.
QStringList index_date_labels(const std::vector<double>& positions, const std::vector<NaiveDateTime>& dates);

}  // namespace qv::chart
