#include "custom_table_widget_item.h"

#include "number_text.h"
#include "text_order.h"
#include "trade_time.h"

#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

enum Kind : std::size_t { NUMBER, DATE_TIME, DATE, TEXT, KIND_COUNT };

// What a cell's text reads as, tried in the order of the comparison.
struct CellValue {
  Kind kind = TEXT;
  double number = 0.0;  // NUMBER
  qint64 time = 0;      // DATE_TIME and DATE
};

CellValue read_cell(QStringView text) {
  if (const auto n = qv::parse_plain_decimal(text)) return {NUMBER, *n, 0};
  if (const auto t = qv::parse_dt(text)) return {DATE_TIME, 0.0, t->seconds};
  if (const auto d = qv::parse_date(text)) return {DATE, 0.0, d->seconds};
  return {};
}

// Negative, zero or positive: the order of two values of the same kind.
int compare_same_kind(const CellValue& a, QStringView a_text, const CellValue& b, QStringView b_text) {
  switch (a.kind) {
    case NUMBER:
      return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case DATE_TIME:
    case DATE:
      return a.time < b.time ? -1 : (b.time < a.time ? 1 : 0);
    case TEXT:
    case KIND_COUNT:
      break;
  }
  return qv::compare_code_points(a_text, b_text);
}

bool pair_less(QStringView a, QStringView b) {
  const CellValue va = read_cell(a);
  const CellValue vb = read_cell(b);
  if (va.kind != vb.kind) return qv::code_point_less(a, b);
  return compare_same_kind(va, a, vb, b) < 0;
}

}  // namespace

bool CustomTableWidgetItem::operator<(const QTableWidgetItem& other) const {
  const auto* ranked = dynamic_cast<const CustomTableWidgetItem*>(&other);
  if (ranked != nullptr && sort_rank_ >= 0 && ranked->sort_rank_ >= 0) return sort_rank_ < ranked->sort_rank_;
  return pair_less(text(), other.text());
}

// Each kind is ordered by its own values; the places of the kinds come from
// the order of all texts: the k-th place that the text order gives to a kind
// takes that kind's k-th value. When an order agreeing with every pair exists,
// this is it: a cell of another kind that lies, by text, between two values
// of a kind would otherwise contradict that kind's own order.
void CustomTableWidgetItem::prepare_column_sort(QTableWidget& table, int column) {
  struct Cell {
    CustomTableWidgetItem* item;
    QString text;
    CellValue value;
  };
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(table.rowCount()));
  for (int row = 0; row < table.rowCount(); ++row) {
    auto* item = dynamic_cast<CustomTableWidgetItem*>(table.item(row, column));
    if (item == nullptr) continue;
    QString text = item->text();
    const CellValue value = read_cell(text);
    cells.push_back({item, std::move(text), value});
  }
  const auto same_kind_less = [&](std::uint32_t a, std::uint32_t b) {
    const int c = compare_same_kind(cells[a].value, cells[a].text, cells[b].value, cells[b].text);
    return c != 0 ? c < 0 : qv::code_point_less(cells[a].text, cells[b].text);
  };

  std::array<std::vector<std::uint32_t>, KIND_COUNT> by_kind;
  for (std::uint32_t i = 0; i < cells.size(); ++i) by_kind[cells[i].value.kind].push_back(i);
  std::size_t kinds_present = 0;
  for (auto& members : by_kind) {
    std::stable_sort(members.begin(), members.end(), same_kind_less);
    if (!members.empty()) ++kinds_present;
  }

  std::vector<std::uint32_t> order;
  if (kinds_present <= 1) {
    for (const auto& members : by_kind) order.insert(order.end(), members.begin(), members.end());
  } else {
    std::vector<std::uint32_t> by_text(cells.size());
    std::iota(by_text.begin(), by_text.end(), 0U);
    std::stable_sort(by_text.begin(), by_text.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return qv::code_point_less(cells[a].text, cells[b].text); });
    std::array<std::size_t, KIND_COUNT> taken{};
    order.reserve(cells.size());
    for (const std::uint32_t i : by_text) {
      const Kind kind = cells[i].value.kind;
      order.push_back(by_kind[kind][taken[kind]++]);
    }
  }

  // Equal values of one kind that stand side by side share a rank, so the
  // sort keeps their rows in place.
  long long rank = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Cell& cell = cells[order[k]];
    if (k > 0) {
      const Cell& before = cells[order[k - 1]];
      const bool equal = before.value.kind == cell.value.kind &&
                         compare_same_kind(before.value, before.text, cell.value, cell.text) == 0;
      if (!equal) ++rank;
    }
    cell.item->sort_rank_ = rank;
  }
}
