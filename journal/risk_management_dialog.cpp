/*
 * Sizes a trading position from the numbers typed in the form and shows it as text under the
 * button. The table of rows ties each label and example to the member holding its edit field, and
 * both the constructor and the calculation go through it, so its order matters to both. A click on
 * the button runs the whole calculation afresh; nothing is kept between runs except the text in
 * the result label. Each way out of the calculation writes that label, so a refused input replaces
 * an earlier result.
 */
#include "risk_management_dialog.h"

#include "calculator_fields.h"
#include "number_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The rows of the form; the first seven are required, the target is not.
constexpr std::array<qv::NumberField<RiskManagementDialog>, 8> FIELD_ROWS = {{
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Balance du compte :"),
     QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 10000"), &RiskManagementDialog::edit_account_balance},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Pourcentage de risque (%) :"),
     QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 1 (pour 1%)"), &RiskManagementDialog::edit_risk_percentage},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Prix d'entrée :"),
     QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 100.00"), &RiskManagementDialog::edit_entry_price},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Stop Loss :"), QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 95.00"),
     &RiskManagementDialog::edit_stop_loss},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Pas du tick :"), QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 0.25"),
     &RiskManagementDialog::edit_tick_step},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Valeur du tick :"),
     QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 12.5"), &RiskManagementDialog::edit_tick_value},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Frais (par contrat) :"),
     QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 1.54 (frais/contrat)"), &RiskManagementDialog::edit_fees},
    {QT_TRANSLATE_NOOP("RiskManagementDialog", "Prix cible (facultatif) :"),
     QT_TRANSLATE_NOOP("RiskManagementDialog", "Ex: 110.00"), &RiskManagementDialog::edit_target_price},
}};

}  // namespace

RiskManagementDialog::RiskManagementDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Gestion du Risque"));
  setMinimumWidth(350);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // The edit pointers named in the table start as null and must be set before calculate_risk reads
  // them.
  qv::add_number_fields(*this, *form, FIELD_ROWS);
  layout->addLayout(form);

  button_calculate = new QPushButton(tr("Calculer"), this);
  connect(button_calculate, &QPushButton::clicked, this, &RiskManagementDialog::calculate_risk);
  layout->addWidget(button_calculate);

  result_label = new QLabel(QString(), this);
  result_label->setAlignment(Qt::AlignLeft);
  layout->addWidget(result_label);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // Ok only closes the dialog; calculating leaves it open so that other values can be tried.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

void RiskManagementDialog::calculate_risk() {
  const auto invalid = [this] {
    qv::show_result(*result_label, tr("Veuillez saisir des valeurs numériques valides."));
  };

  const auto values = qv::read_number_fields<7>(*this, FIELD_ROWS);
  if (!values) {
    invalid();
    return;
  }
  // The names take the values by position, in the order of the table's first seven rows. Moving a
  // row there without changing this line would swap two numbers with no error.
  const auto [bal, perc, entry, stop, tick_step, tick_value, fees] = *values;

  // The percentage is typed as a whole figure: 1 on a balance of 10000 gives 100 to risk.
  const double risk_amt = bal * (perc / 100);
  // Without a tick step there is no distance in ticks: the inputs describe
  // no instrument, and an earlier result must not stay on screen.
  if (tick_step == 0.0) {
    invalid();
    return;
  }
  // The absolute value serves long and short trades alike: entry 100 with a stop at 95 or 105 and
  // a step of 0.25 is 20 ticks.
  const double risk_in_ticks = std::abs(entry - stop) / tick_step;
  // Fees count once per contract: 20 ticks at 12.5 plus 1.54 make 251.54.
  const double risk_per_unit = risk_in_ticks * tick_value + fees;
  // Reached for instance when the stop equals the entry and there are no fees; the division below
  // would then give infinity or NaN.
  if (risk_per_unit == 0.0) {
    qv::show_result(*result_label, tr("Le risque par contrat ne peut pas être zéro."));
    return;
  }
  const double pos_size = risk_amt / risk_per_unit;
  // Extreme inputs can still overflow to infinity or end in NaN, which have no whole number of
  // contracts to round to.
  if (!std::isfinite(pos_size)) {
    invalid();
    return;
  }
  // Rounding can yield a negative zero, as ceil does for -0.3, which would otherwise show a minus
  // sign before the 0. With 100 to risk at 251.54 per contract the size is about 0.40, so the
  // floor is 0 and the ceiling 1, using 0.00 and 251.54.
  const double pos_size_floor = qv::without_negative_zero(std::floor(pos_size));
  const double pos_size_ceil = qv::without_negative_zero(std::ceil(pos_size));
  const double risk_used_floor = qv::without_negative_zero(pos_size_floor * risk_per_unit);
  const double risk_used_ceil = qv::without_negative_zero(pos_size_ceil * risk_per_unit);

  // Each key repeats the text between the braces, format suffix included, so a placeholder changed
  // in a message needs the same change in its key.
  QString text = qv::fill_placeholders(tr("Taille de position calculée : {pos_size:.2f} contrats.\n"),
                                       {{"pos_size:.2f", qv::fixed_text(pos_size, 2)}}) +
                 qv::fill_placeholders(
                     tr("→ Arrondi inférieur : {pos_size_floor} contrats (risque utilisé : {risk_used_floor:.2f}).\n"),
                     {{"pos_size_floor", qv::whole_number_text(pos_size_floor)},
                      {"risk_used_floor:.2f", qv::fixed_text(risk_used_floor, 2)}}) +
                 qv::fill_placeholders(
                     tr("→ Arrondi supérieur : {pos_size_ceil} contrats (risque utilisé : {risk_used_ceil:.2f}).\n"),
                     {{"pos_size_ceil", qv::whole_number_text(pos_size_ceil)},
                      {"risk_used_ceil:.2f", qv::fixed_text(risk_used_ceil, 2)}}) +
                 qv::fill_placeholders(tr("Risque en ticks : {risk_in_ticks:.2f} ticks."),
                                       {{"risk_in_ticks:.2f", qv::fixed_text(risk_in_ticks, 2)}});

  const QString tgt = edit_target_price->text().trimmed();
  if (tgt.isEmpty()) {
    qv::show_result(*result_label, text);
    return;
  }
  const std::optional<double> target = qv::parse_real_text(tgt);
  if (!target) {
    // The position size does not depend on the target, so it stays on screen above the message.
    qv::show_result(*result_label, text + u'\n' + tr("Prix cible invalide."));
    return;
  }
  const double reward_in_ticks = std::abs(*target - entry) / tick_step;
  const double reward_per_unit = reward_in_ticks * tick_value;
  // Reward and risk per contract both without fees.
  const double risk_money = risk_in_ticks * tick_value;
  // With a target of 110 the reward is 40 ticks or 500, against 250 at risk: a ratio of 2.00. The
  // risk is zero here when only fees made up the cost per contract; infinity then stands in for a
  // division that could be 0 by 0.
  const double rr = risk_money != 0.0 ? reward_per_unit / risk_money : std::numeric_limits<double>::infinity();
  text += qv::fill_placeholders(tr("\nRatio Risque/Rendement : {rr:.2f}"), {{"rr:.2f", qv::fixed_text(rr, 2)}});
  qv::show_result(*result_label, text);
}
