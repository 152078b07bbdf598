/*
 * Works out how many contracts to add to a held position so that its average price lands on a
 * chosen target, and shows the answer rounded down and rounded up. The constructor builds the form
 * from FIELD_ROWS, and a click on the button runs calculate_averaging_down, which reads the same
 * table back by position. Prices are checked for the chosen side before the quantity is solved,
 * and the tick step is checked before anything is divided by it. Each way out replaces the result
 * label's text, so a refused input never leaves an older result visible.
 */
#include "averaging_down_dialog.h"

#include "calculator_fields.h"
#include "number_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>

namespace {

// The seven numeric rows, below the side row, in the order they are read.
constexpr std::array<qv::NumberField<AveragingDownDialog>, 7> FIELD_ROWS = {{
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Quantité actuelle :"), QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 1"),
     &AveragingDownDialog::edit_current_quantity},
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Prix moyen actuel :"),
     QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 5750.00"), &AveragingDownDialog::edit_current_avg},
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Prix de la nouvelle portion :"),
     QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 5817.00"), &AveragingDownDialog::edit_purchase_price},
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Prix moyen cible :"),
     QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 5800.00"), &AveragingDownDialog::edit_target_avg},
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Frais (par contrat) :"),
     QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 1.54"), &AveragingDownDialog::edit_fee},
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Pas du tick :"), QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 0.25"),
     &AveragingDownDialog::edit_tick_step},
    {QT_TRANSLATE_NOOP("AveragingDownDialog", "Valeur du tick :"), QT_TRANSLATE_NOOP("AveragingDownDialog", "Ex: 12.5"),
     &AveragingDownDialog::edit_tick_value},
}};

// The average price after adding `Q_new` contracts at `price_new` to
// `Q_init` contracts held at `A_init`; `A_init` when nothing would be held.
double new_avg_price(double Q_init, double A_init, double Q_new, double price_new) {
  // With zero held and zero added the division below would be 0/0; the old average is returned
  // instead.
  if (Q_init + Q_new <= 0) return A_init;
  // Example: 2 held at 100 and 2 added at 91 give (200 + 182) / 4 = 95.5.
  return (Q_init * A_init + Q_new * price_new) / (Q_init + Q_new);
}

// One result in three units, each derived from the one before: points are price differences times
// contracts, ticks are points divided by the tick step, and currency is ticks times the tick
// value.
struct TargetPnl {
  double pnl_points;
  double pnl_ticks;
  double pnl_currency;
};

// The whole position's result if the market reaches `T_price`: each added
// contract carries its fee once, inside `eff_price`.
TargetPnl compute_pnl_if_target(double Q_init, double A_init, double Q_new, double eff_price, double T_price,
                                bool is_buy, double tick_step, double tick_value) {
  // The old and the added contracts are valued apart, each against its own entry price. Buy, 2 at
  // 100 plus 3 at 91, market at 95: (95 - 100) * 2 + (95 - 91) * 3 = 2 points. A sale gains as the
  // price falls, so both differences are reversed.
  const double pnl_points = is_buy ? (T_price - A_init) * Q_init + (T_price - eff_price) * Q_new
                                   : (A_init - T_price) * Q_init + (eff_price - T_price) * Q_new;
  // The step must not be zero here; calculate_averaging_down has already returned in that case.
  // With a step of 0.25 and a tick value of 12.5, 2 points are 8 ticks and 100 in currency.
  const double pnl_ticks = pnl_points / tick_step;
  return {pnl_points, pnl_ticks, pnl_ticks * tick_value};
}

}  // namespace

AveragingDownDialog::AveragingDownDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Moyennage à la Baisse"));
  setMinimumWidth(350);

  auto* layout = new QVBoxLayout(this);
  // The form has no parent yet; addLayout below hands it to the dialog's layout, which then owns
  // it.
  auto* form = new QFormLayout();
  trade_type_combo = new QComboBox(this);
  trade_type_combo->addItems({tr("Buy"), tr("Sell")});
  form->addRow(tr("Type d'opération :"), trade_type_combo);
  // This also fills the seven edit_ pointers of the dialog through the table's member pointers, so
  // it has to run before calculate_averaging_down can read them.
  qv::add_number_fields(*this, *form, FIELD_ROWS);
  layout->addLayout(form);

  // Being a push button inside a QDialog it is auto-default, so Enter in a field starts the
  // calculation as well as a click.
  button_calculate = new QPushButton(tr("Calculer"), this);
  connect(button_calculate, &QPushButton::clicked, this, &AveragingDownDialog::calculate_averaging_down);
  layout->addWidget(button_calculate);

  result_label = new QLabel(QString(), this);
  result_label->setAlignment(Qt::AlignCenter);
  layout->addWidget(result_label);
}

void AveragingDownDialog::calculate_averaging_down() {
  // Shared by three exits: a field that holds no number, a quantity that is not finite, and a tick
  // step of zero.
  const auto invalid = [this] {
    qv::show_result(*result_label, tr("Veuillez saisir des valeurs numériques valides."));
  };

  const auto values = qv::read_number_fields<FIELD_ROWS.size()>(*this, FIELD_ROWS);
  if (!values) {
    invalid();
    return;
  }
  // The names are bound by position, in the order of FIELD_ROWS. Reordering the table without this
  // line would still compile and would silently swap the values.
  const auto [Q, A, N, T, fee, tick_step, tick_value] = *values;

  // The side follows the translated item, so a translation still picks Buy.
  const bool is_buy = trade_type_combo->currentText() == tr("Buy");
  double effective_price = 0.0;
  double additional_qty_float = 0.0;
  if (is_buy) {
    // The fee worsens the entry price: a purchase costs more, a sale below brings in less. It is
    // added straight to the price, so it counts in the price's own unit.
    effective_price = N + fee;
    // The strict order keeps the divisor below above zero and the quantity's sign that of Q.
    // Written as a negated condition, it also refuses nan, for which each comparison is false.
    if (!(effective_price < T && T < A)) {
      qv::show_result(*result_label,
                      tr("Erreur : (Prix d'achat + frais) doit être < Prix moyen cible < Prix moyen actuel."));
      return;
    }
    // Solves (Q * A + x * effective_price) / (Q + x) = T for x. With Q = 2, A = 100, T = 95 and an
    // effective price of 91, x = 2 * 5 / 4 = 2.5 contracts.
    additional_qty_float = Q * (A - T) / (T - effective_price);
  } else {
    effective_price = N - fee;
    if (!(effective_price > T && T > A)) {
      qv::show_result(*result_label,
                      tr("Erreur : (Prix de vente - frais) doit être > Prix moyen cible > Prix moyen actuel."));
      return;
    }
    // The same equation with both differences turned round, so that they stay positive for a sale:
    // Q = 2, A = 100, T = 105 and an effective price of 110 give 2 * 5 / 5 = 2.
    additional_qty_float = Q * (T - A) / (effective_price - T);
  }
  // An infinite or undefined quantity has no whole number of contracts.
  if (!std::isfinite(additional_qty_float)) {
    invalid();
    return;
  }
  // 2.5 contracts become the options 2 and 3; a quantity that is already whole makes both options
  // equal. A ceiling can yield a negative zero, for instance from -0.3, which would print with a
  // minus.
  const double add_qty_floor = qv::without_negative_zero(std::floor(additional_qty_float));
  const double add_qty_ceil = qv::without_negative_zero(std::ceil(additional_qty_float));

  const double new_avg_floor = new_avg_price(Q, A, add_qty_floor, effective_price);
  const double new_avg_ceil = new_avg_price(Q, A, add_qty_ceil, effective_price);
  // A positive margin means the new average is better than the target for the chosen side. In the
  // example above, adding 2 gives an average of 95.5 and a margin of -0.5, adding 3 gives 94.6 and
  // 0.4: for a positive Q, rounding down misses the target and rounding up passes it.
  const double margin_floor_pts = is_buy ? T - new_avg_floor : new_avg_floor - T;
  const double margin_ceil_pts = is_buy ? T - new_avg_ceil : new_avg_ceil - T;
  // Without a tick step nothing can be counted in ticks, and an earlier
  // result must not stay on screen.
  if (tick_step == 0.0) {
    invalid();
    return;
  }
  const double margin_floor_ticks = margin_floor_pts / tick_step;
  const double margin_ceil_ticks = margin_ceil_pts / tick_step;
  // Valued at T itself, the result is the margin times all contracts held: -0.5 * 4 = -2 points
  // for the lower option, 0.4 * 5 = 2 for the upper one.
  const TargetPnl at_floor =
      compute_pnl_if_target(Q, A, add_qty_floor, effective_price, T, is_buy, tick_step, tick_value);
  const TargetPnl at_ceil =
      compute_pnl_if_target(Q, A, add_qty_ceil, effective_price, T, is_buy, tick_step, tick_value);

  const auto two = [](double x) { return qv::fixed_text(x, 2); };
  // The keys in the list repeat the text between the braces, with any ":.2f" included, so a
  // translation has to keep the braces' content unchanged. The decimals are already fixed by `two`
  // before the values are put in.
  const QString text_result = qv::fill_placeholders(
      tr("Quantité additionnelle (calculée) : {additional_qty_float:.2f} contrats.\n"
         "\n"
         "Option 1 (arrondi inférieur) :\n"
         "  - Quantité additionnelle : {add_qty_floor} contrats\n"
         "  - Nouveau prix moyen : {new_avg_floor:.2f}\n"
         "  - Marge vs cible : {margin_floor_pts:.2f} pts ({margin_floor_ticks:.2f} ticks)\n"
         "  - PnL si le marché atteint {T:.2f} :\n"
         "      {pnl_floor_points:.2f} pts | {pnl_floor_ticks:.2f} ticks | {pnl_floor_currency:.2f} $\n"
         "\n"
         "Option 2 (arrondi supérieur) :\n"
         "  - Quantité additionnelle : {add_qty_ceil} contrats\n"
         "  - Nouveau prix moyen : {new_avg_ceil:.2f}\n"
         "  - Marge vs cible : {margin_ceil_pts:.2f} pts ({margin_ceil_ticks:.2f} ticks)\n"
         "  - PnL si le marché atteint {T:.2f} :\n"
         "      {pnl_ceil_points:.2f} pts | {pnl_ceil_ticks:.2f} ticks | {pnl_ceil_currency:.2f} $"),
      {
          {"additional_qty_float:.2f", two(additional_qty_float)},
          {"add_qty_floor", qv::whole_number_text(add_qty_floor)},
          {"new_avg_floor:.2f", two(new_avg_floor)},
          {"margin_floor_pts:.2f", two(margin_floor_pts)},
          {"margin_floor_ticks:.2f", two(margin_floor_ticks)},
          {"T:.2f", two(T)},
          {"pnl_floor_points:.2f", two(at_floor.pnl_points)},
          {"pnl_floor_ticks:.2f", two(at_floor.pnl_ticks)},
          {"pnl_floor_currency:.2f", two(at_floor.pnl_currency)},
          {"add_qty_ceil", qv::whole_number_text(add_qty_ceil)},
          {"new_avg_ceil:.2f", two(new_avg_ceil)},
          {"margin_ceil_pts:.2f", two(margin_ceil_pts)},
          {"margin_ceil_ticks:.2f", two(margin_ceil_ticks)},
          {"pnl_ceil_points:.2f", two(at_ceil.pnl_points)},
          {"pnl_ceil_ticks:.2f", two(at_ceil.pnl_ticks)},
          {"pnl_ceil_currency:.2f", two(at_ceil.pnl_currency)},
      });
  qv::show_result(*result_label, text_result);
}
