// The number fields of the position calculators: a table of labelled line edits laid out in a form and read back as reals, the first unreadable one ending the reading; the zero without sign their results print; and the result label that is never cut.
#pragma once

#include "number_text.h"

#include <QFormLayout>
#include <QLineEdit>

class QLabel;

#include <array>
#include <cstddef>
#include <optional>

namespace qv {

// One row of a calculator's form: its label, the example shown in the empty
// field, and the dialog's member that holds the field. Both texts are
// translated in the dialog's own context.
template <typename Dialog>
struct NumberField {
  const char* label;
  const char* placeholder;
  QLineEdit* Dialog::*member;
};

// Adds one row per field to `form`, each a new empty line edit of `dialog`
// with no validator, in the table's order.
template <typename Dialog, std::size_t N>
void add_number_fields(Dialog& dialog, QFormLayout& form, const std::array<NumberField<Dialog>, N>& rows) {
  for (const NumberField<Dialog>& row : rows) {
    auto* edit = new QLineEdit(&dialog);
    edit->setPlaceholderText(Dialog::tr(row.placeholder));
    dialog.*row.member = edit;
    form.addRow(Dialog::tr(row.label), edit);
  }
}

// The first `Count` fields read as reals in the table's order (parse_real_text:
// blanks around, a point, an exponent, inf and nan); none as soon as one
// holds no number, the fields after it unread.
template <std::size_t Count, typename Dialog, std::size_t N>
std::optional<std::array<double, Count>> read_number_fields(const Dialog& dialog,
                                                            const std::array<NumberField<Dialog>, N>& rows) {
  static_assert(Count <= N);
  std::array<double, Count> values{};
  for (std::size_t i = 0; i < Count; ++i) {
    const std::optional<double> value = parse_real_text((dialog.*rows[i].member)->text());
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return values;
}

// `x` with the sign dropped from a zero, so that a floor, a ceiling or an
// amount made from them prints as "0" or "0.00", never with a minus.
inline double without_negative_zero(double x) { return x == 0.0 ? 0.0 : x; }

// Shows `text` in a calculator's result label and widens the label's dialog
// when one of its lines would not fit: the dialog's own minimum width keeps
// its layout from growing it, so without this a long line (a long number, a
// longer translation) would be cut. The dialog never shrinks here, and its
// minimum width stays as it was set.
void show_result(QLabel& label, const QString& text);

}  // namespace qv
