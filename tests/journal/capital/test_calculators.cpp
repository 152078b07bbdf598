// The risk-management and averaging-down calculators: their dialogs, their exact result texts on a table of inputs, and the menu commands that open them.
#include "averaging_down_dialog.h"
#include "main_window.h"
#include "risk_management_dialog.h"
#include "shell_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <climits>
#include <memory>

using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Called with a parenthesis, u8 is this function and not the literal prefix. Going through
// fromUtf8 keeps the accents and arrows of the expected texts whole, as long as this source is
// saved as UTF-8.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Expected for more than text that is no number: the tables also want it for a zero tick step and
// for inputs that make the size or quantity infinite.
const QString NUMBERS = u8("Veuillez saisir des valeurs numériques valides.");
// The risk per contract is the distance to the stop in ticks times the tick value, plus the fees.
// It is zero when both parts are zero, and the size would then be a division by zero.
const QString ZERO_RISK = u8("Le risque par contrat ne peut pas être zéro.");
// Both comparisons are strict. With a price of 95.5 and fees of 0.5, the cost of 96 equals a
// target of 96 and this message is due.
const QString BUY_ORDER = u8("Erreur : (Prix d'achat + frais) doit être < Prix moyen cible < Prix moyen actuel.");
// The mirror of the buy rule, with the fees taken off the price: 104.5 less 0.5 gives 104, which
// is not above a target of 104.
const QString SELL_ORDER = u8("Erreur : (Prix de vente - frais) doit être > Prix moyen cible > Prix moyen actuel.");

// The form's rows as "label=placeholder", a combo as "label=item|item".
QStringList form_rows(QDialog& dialog) {
  QStringList rows;
  auto* form = dialog.findChild<QFormLayout*>();
  for (int i = 0; i < form->rowCount(); ++i) {
    // Each row must have both a label and a field. itemAt gives null for an empty role, and a row
    // spanning both columns has nothing under LabelRole, so such a row would crash the test here.
    const QString label = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget())->text();
    QWidget* field = form->itemAt(i, QFormLayout::FieldRole)->widget();
    QString value;
    // A field that is neither a line edit nor a combo keeps an empty value and comes out as
    // "label=", so a change of widget type shows up in the layout tests.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
      value = edit->placeholderText();
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
      for (int j = 0; j < combo->count(); ++j) value += (j ? u8("|") : QString()) + combo->itemText(j);
    }
    rows << label + u'=' + value;
  }
  return rows;
}

void risk_row(const char* name, const QStringList& fields, const QString& expected) {
  // The values must follow the order in which the _data function added its columns, with the same
  // types, since QTest checks each value against its column.
  QTest::newRow(name) << fields << expected;
}

void averaging_row(const char* name, const QString& side, const QStringList& fields, const QString& expected) {
  // The side goes first because averaging_results_data adds that column first. It is the text of a
  // combo entry, not an index.
  QTest::newRow(name) << side << fields << expected;
}

void fill_risk(RiskManagementDialog& dialog, const QStringList& fields) {
  // The list must hold eight texts in this order: balance, share at risk in percent, entry, stop,
  // tick step, tick value, fees, target. An empty text clears its field, so nothing stays from an
  // earlier fill.
  QLineEdit* edits[] = {
      dialog.edit_account_balance, dialog.edit_risk_percentage, dialog.edit_entry_price, dialog.edit_stop_loss,
      dialog.edit_tick_step,       dialog.edit_tick_value,      dialog.edit_fees,        dialog.edit_target_price};
  for (int i = 0; i < 8; ++i) edits[i]->setText(fields[i]);
}

void fill_averaging(AveragingDownDialog& dialog, const QString& side, const QStringList& fields) {
  // In a combo that is not editable, setCurrentText leaves the selection alone when no entry has
  // that text, so a misspelt side would silently go on with the previous one.
  dialog.trade_type_combo->setCurrentText(side);
  // Seven texts in this order: quantity held, its average price, price of the new portion, target
  // average, fee per contract, tick step, tick value.
  QLineEdit* edits[] = {dialog.edit_current_quantity, dialog.edit_current_avg, dialog.edit_purchase_price,
                        dialog.edit_target_avg,       dialog.edit_fee,         dialog.edit_tick_step,
                        dialog.edit_tick_value};
  for (int i = 0; i < 7; ++i) edits[i]->setText(fields[i]);
}

// Installs the English translation for the scope.
struct English {
  English() {
    // qFatal ends the program, because without the translation the English checks would run on
    // French texts.
    if (!translator.load(QString::fromUtf8(QV_QM_FILE))) qFatal("no English translation at %s", QV_QM_FILE);
    // Installing keeps only a pointer, so the translator must live as long as it is installed. The
    // destructor takes it out before the member itself is destroyed.
    QCoreApplication::installTranslator(&translator);
  }
  ~English() { QCoreApplication::removeTranslator(&translator); }
  QTranslator translator;
};

// The lines of the label's text that it does not show whole at its present
// size (none when every line fits), with the label's and its dialog's sizes.
QStringList cut_lines(const QLabel& label) {
  QStringList cut;
  const QFontMetrics fm = label.fontMetrics();
  const QRect room = label.contentsRect();
  for (const QString& line : label.text().split(u'\n')) {
    // Widths are checked line by line so that a failure names the very line that is too long. A
    // line exactly as wide as the room still fits.
    if (fm.horizontalAdvance(line) > room.width()) cut << line;
  }
  // The lines stacked from the top, as the label lays them out.
  const int flags = int(label.alignment() & Qt::AlignHorizontal_Mask);
  // The rectangle is far larger than the text, so it does not limit the measure. Half of INT_MAX
  // leaves headroom for sums of position and size that would overflow at the full value.
  const QRect text = fm.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), flags, label.text());
  if (text.height() > room.height()) {
    cut << u8("(%1 lines, %2 pixels high, in %3 pixels)")
               .arg(label.text().count(u'\n') + 1)
               .arg(text.height())
               .arg(room.height());
  }
  // geometry() is in the coordinates of the label's parent and rect() in those of the window, so
  // this comparison needs the label to be a direct child of the dialog.
  if (!label.window()->rect().contains(label.geometry())) cut << u8("(the label lies outside its dialog)");
  // The sizes are added only after a real cut, since an empty list is what the caller waits for.
  if (!cut.isEmpty()) {
    cut << u8("(label %1 x %2, dialog %3 x %4)")
               .arg(room.width())
               .arg(room.height())
               .arg(label.window()->width())
               .arg(label.window()->height());
  }
  return cut;
}

}  // namespace

// QTest runs the private slots in turn, and a slot whose name ends in _data fills the table for
// the slot with the rest of that name. The other slot then runs once per row and builds fresh
// dialogs, so no row depends on another's inputs or result.
class CalculatorsTest : public QObject {
  Q_OBJECT

 private slots:
  void risk_dialog_layout() {
    RiskManagementDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Gestion du Risque"));
    QCOMPARE(dialog.minimumWidth(), 350);
    // The rows are compared as one list, so a row added, removed, renamed or moved fails here. The
    // button and the result label have to stay outside the form for the same reason.
    QCOMPARE(form_rows(dialog),
             (QStringList{u8("Balance du compte :=Ex: 10000"), u8("Pourcentage de risque (%) :=Ex: 1 (pour 1%)"),
                          u8("Prix d'entrée :=Ex: 100.00"), u8("Stop Loss :=Ex: 95.00"), u8("Pas du tick :=Ex: 0.25"),
                          u8("Valeur du tick :=Ex: 12.5"), u8("Frais (par contrat) :=Ex: 1.54 (frais/contrat)"),
                          u8("Prix cible (facultatif) :=Ex: 110.00")}));
    QCOMPARE(dialog.button_calculate->text(), u8("Calculer"));
    QCOMPARE(dialog.result_label->text(), QString());
    QCOMPARE(dialog.result_label->alignment(), Qt::AlignLeft);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok);
    // The dialog is never shown in this test; the click alone has to accept it and set the result
    // code.
    buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void risk_results_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");
    // The budget is 1% of 10000, so 100. The stop is 5 away, 20 ticks of 0.25, which cost 250 at
    // 12.5 each, and the fees bring one contract to 251.54. 100 / 251.54 is 0.3975, shown as 0.40.
    // The target is 10 away and worth 500. The ratio is 500 / 250, without the fees: 500 / 251.54
    // would show 1.99.
    risk_row("the worked example",
             {u8("10000"), u8("1"), u8("100.00"), u8("95.00"), u8("0.25"), u8("12.5"), u8("1.54"), u8("110.00")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Ratio Risque/Rendement : 2.00"));
    // An empty target drops the ratio line together with the line break before it, so the text
    // ends with the ticks.
    risk_row("without a target: four lines",
             {u8("10000"), u8("1"), u8("100.00"), u8("95.00"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks."));
    // The distance is taken without its sign: 105 is 20 ticks from 100, just as 95 is.
    risk_row("a stop above the entry counts the same distance",
             {u8("10000"), u8("1"), u8("100"), u8("105"), u8("0.25"), u8("12.5"), u8("1.54"), u8("110")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Ratio Risque/Rendement : 2.00"));
    // A budget of 1 over 4 ticks at 2 each gives 0.125, which binary floating point holds exactly.
    // The tie goes to the even digit, so 0.12 is expected where rounding half up would print 0.13.
    risk_row("a size of 0.125 rounds to even",
             {u8("100"), u8("1"), u8("100"), u8("99"), u8("0.25"), u8("2"), u8("0"), u8("")},
             u8("Taille de position calculée : 0.12 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 8.00).\n"
                "Risque en ticks : 4.00 ticks."));
    // 100 / 50 is exactly 2, so rounding down and rounding up agree. Both lines are printed all
    // the same.
    risk_row("a whole size gives two equal lines",
             {u8("10000"), u8("1"), u8("100"), u8("99"), u8("0.25"), u8("12.5"), u8("0"), u8("")},
             u8("Taille de position calculée : 2.00 contrats.\n"
                "→ Arrondi inférieur : 2 contrats (risque utilisé : 100.00).\n"
                "→ Arrondi supérieur : 2 contrats (risque utilisé : 100.00).\n"
                "Risque en ticks : 4.00 ticks."));
    // A budget of -250 over a risk of 100 gives -2.5. Rounding down goes towards minus infinity,
    // to -3, and not towards zero. The risk used keeps the sign: -3 times 100 is -300.
    risk_row("a negative share gives negative sizes",
             {u8("1000"), u8("-25"), u8("100"), u8("98"), u8("1"), u8("50"), u8("0"), u8("")},
             u8("Taille de position calculée : -2.50 contrats.\n"
                "→ Arrondi inférieur : -3 contrats (risque utilisé : -300.00).\n"
                "→ Arrondi supérieur : -2 contrats (risque utilisé : -200.00).\n"
                "Risque en ticks : 2.00 ticks."));
    // With no distance to the stop, the fees of 2 are the whole risk and 100 / 2 gives 50. The
    // ratio divides by the risk without fees, here zero, and has to show inf.
    risk_row("entry at the stop: the fees alone, an infinite ratio",
             {u8("10000"), u8("1"), u8("100"), u8("100"), u8("0.25"), u8("12.5"), u8("2"), u8("110")},
             u8("Taille de position calculée : 50.00 contrats.\n"
                "→ Arrondi inférieur : 50 contrats (risque utilisé : 100.00).\n"
                "→ Arrondi supérieur : 50 contrats (risque utilisé : 100.00).\n"
                "Risque en ticks : 0.00 ticks.\n"
                "Ratio Risque/Rendement : inf"));
    // A bad target does not void the size: the four lines stay and a message takes the place of
    // the ratio. An unreadable value in another field replaces the whole result instead.
    risk_row("a target of letters",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("abc")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Prix cible invalide."));
    // Blanks count as an empty target, whereas blanks in a required field, such as the stop in a
    // row below, give the numbers message.
    risk_row("a target of blanks is no target",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("   ")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks."));
    // A target equal to the entry is still a target, so the ratio line is kept: 0 / 250 gives
    // 0.00.
    risk_row("a target at the entry",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("100")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Ratio Risque/Rendement : 0.00"));
    // The target's distance has no sign either: 90 is 10 away from 100, as 110 is, so the ratio is
    // again 2.00.
    risk_row("a target on the stop's side",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("90")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Ratio Risque/Rendement : 2.00"));
    // One contract counts 250 - 500 = -250, and 100 / -250 is -0.4. Rounded down, -1 times -250
    // gives 250. Rounded up, -0.4 becomes a negative zero in floating point, which must print as 0
    // and 0.00 without a minus.
    risk_row("negative fees: no sign on a zero size or risk",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("-500"), u8("")},
             u8("Taille de position calculée : -0.40 contrats.\n"
                "→ Arrondi inférieur : -1 contrats (risque utilisé : 250.00).\n"
                "→ Arrondi supérieur : 0 contrats (risque utilisé : 0.00).\n"
                "Risque en ticks : 20.00 ticks."));
    // The text inf is accepted as a tick value. The size 100 / inf is a finite 0, so the full
    // result is printed, but 0 times inf is undefined and the risk used shows nan.
    risk_row("an infinite tick value",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("inf"), u8("0"), u8("")},
             u8("Taille de position calculée : 0.00 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : nan).\n"
                "→ Arrondi supérieur : 0 contrats (risque utilisé : nan).\n"
                "Risque en ticks : 20.00 ticks."));
    // Twenty ticks worth nothing leave the fees of 3 as the risk, so 100 / 3 gives 33.33. The
    // reward is zero as well, and a plain 0 / 0 would give nan: a zero risk must yield inf
    // whatever the reward.
    risk_row("a zero tick value with fees: an infinite ratio",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("0"), u8("3"), u8("105")},
             u8("Taille de position calculée : 33.33 contrats.\n"
                "→ Arrondi inférieur : 33 contrats (risque utilisé : 99.00).\n"
                "→ Arrondi supérieur : 34 contrats (risque utilisé : 102.00).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Ratio Risque/Rendement : inf"));
    // These are the numbers of the worked example, so the text must be the same to the letter;
    // blanks around a number change nothing.
    risk_row("blanks around the numbers",
             {u8(" 10000 "), u8("1 "), u8("  100.00"), u8("95.00"), u8("0.25"), u8("12.5"), u8("1.54"), u8(" 110.00 ")},
             u8("Taille de position calculée : 0.40 contrats.\n"
                "→ Arrondi inférieur : 0 contrats (risque utilisé : 0.00).\n"
                "→ Arrondi supérieur : 1 contrats (risque utilisé : 251.54).\n"
                "Risque en ticks : 20.00 ticks.\n"
                "Ratio Risque/Rendement : 2.00"));
    // The comma is refused rather than read as 1 or 15, although the interface is in French here.
    risk_row("a decimal comma",
             {u8("10000"), u8("1,5"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")}, NUMBERS);
    risk_row("a thousands separator",
             {u8("10 000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")}, NUMBERS);
    // Only the target may be left empty; missing fees are not taken as zero.
    risk_row("no fees typed", {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8(""), u8("")},
             NUMBERS);
    risk_row("a field of blanks", {u8("10000"), u8("1"), u8("100"), u8("  "), u8("0.25"), u8("12.5"), u8("1"), u8("")},
             NUMBERS);
    risk_row("a percent sign", {u8("10000"), u8("1%"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1"), u8("")},
             NUMBERS);
    // The distance and the fees are both zero, so the budget would be divided by zero.
    risk_row("entry at the stop without fees",
             {u8("10000"), u8("1"), u8("100"), u8("100"), u8("0.25"), u8("12.5"), u8("0"), u8("")}, ZERO_RISK);
    // The other way to a zero risk: 20 ticks times 0, plus no fees.
    risk_row("a zero tick value without fees",
             {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("0"), u8("0"), u8("")}, ZERO_RISK);
    // The step divides the distance to give the ticks, so zero cannot be used, even though the
    // fees would keep the risk above zero.
    risk_row("a zero tick step", {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0"), u8("12.5"), u8("1.54"), u8("")},
             NUMBERS);
    // The risk would have no value here either, yet the numbers message is expected, so the step
    // must be checked before the zero risk. The text -0 counts as a zero step too.
    risk_row("a zero tick step at the stop",
             {u8("10000"), u8("1"), u8("100"), u8("100"), u8("-0"), u8("12.5"), u8("0"), u8("")}, NUMBERS);
    // Unlike an infinite tick value, an infinite balance makes the size itself infinite, and that
    // cannot be rounded to whole contracts.
    risk_row("an infinite balance",
             {u8("inf"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")}, NUMBERS);
    // The largest double is about 1.8e308. Whether 1e999 is refused as text or read as infinity,
    // the answer must be the same message.
    risk_row("a balance beyond the reals",
             {u8("1e999"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")}, NUMBERS);
    risk_row("an undefined share",
             {u8("10000"), u8("NaN"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")}, NUMBERS);
  }

  void risk_results() {
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);
    RiskManagementDialog dialog;
    // A result already on screen never stands for new inputs.
    fill_risk(dialog, {u8("1"), u8("1"), u8("1"), u8("1"), u8("1"), u8("1"), u8("1"), u8("")});
    dialog.button_calculate->click();
    QVERIFY(dialog.result_label->text().startsWith(u8("Taille de position calculée : 0.01 contrats.")));
    fill_risk(dialog, fields);
    dialog.button_calculate->click();
    QCOMPARE(dialog.result_label->text(), expected);
    // Calculating must leave the target as typed: blanks and letters stay in the field even when
    // they are ignored or refused.
    QCOMPARE(dialog.edit_target_price->text(), fields[7]);
  }

  void averaging_dialog_layout() {
    AveragingDownDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Moyennage à la Baisse"));
    QCOMPARE(dialog.minimumWidth(), 350);
    QCOMPARE(form_rows(dialog),
             (QStringList{u8("Type d'opération :=Buy|Sell"), u8("Quantité actuelle :=Ex: 1"),
                          u8("Prix moyen actuel :=Ex: 5750.00"), u8("Prix de la nouvelle portion :=Ex: 5817.00"),
                          u8("Prix moyen cible :=Ex: 5800.00"), u8("Frais (par contrat) :=Ex: 1.54"),
                          u8("Pas du tick :=Ex: 0.25"), u8("Valeur du tick :=Ex: 12.5")}));
    // Buy has to be selected at the start, before the user touches the combo.
    QCOMPARE(dialog.trade_type_combo->currentText(), u8("Buy"));
    QCOMPARE(dialog.button_calculate->text(), u8("Calculer"));
    QCOMPARE(dialog.result_label->text(), QString());
    QCOMPARE(dialog.result_label->alignment(), Qt::AlignCenter);
    // Unlike the risk dialog, this one has no button box, so an Ok button placed in one would fail
    // here.
    QVERIFY(dialog.findChild<QDialogButtonBox*>() == nullptr);
  }

  void averaging_results_data() {
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");
    // The new contracts cost 90 plus 0.5. Bringing 2 at 100 down to 96 takes 2 x (100 - 96) / (96
    // - 90.5) = 1.4545 of them. With 1, the average is 290.5 / 3 = 96.83 and misses the target by
    // 0.83. Over 3 contracts that is -2.50 points, or 10 ticks lost at 12.5 each. With 2, the
    // average is 381 / 4 = 95.25, which beats the target by 0.75.
    averaging_row("buy: the first example", u8("Buy"),
                  {u8("2"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : 1.45 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 96.83\n"
                     "  - Marge vs cible : -0.83 pts (-3.33 ticks)\n"
                     "  - PnL si le marché atteint 96.00 :\n"
                     "      -2.50 pts | -10.00 ticks | -125.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 2 contrats\n"
                     "  - Nouveau prix moyen : 95.25\n"
                     "  - Marge vs cible : 0.75 pts (3.00 ticks)\n"
                     "  - PnL si le marché atteint 96.00 :\n"
                     "      3.00 pts | 12.00 ticks | 150.00 $"));
    // For a sale the fee lowers the new price to 110, and 1 x (104 - 100) / (110 - 104) gives
    // 0.67. Rounded down, nothing is added and the average stays at 100; rounded up, it is 210 / 2
    // = 105. The margin is now the average less the target, the reverse of a purchase.
    averaging_row("sell: the second example", u8("Sell"),
                  {u8("1"), u8("100"), u8("110.5"), u8("104"), u8("0.5"), u8("0.5"), u8("5")},
                  u8("Quantité additionnelle (calculée) : 0.67 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 0 contrats\n"
                     "  - Nouveau prix moyen : 100.00\n"
                     "  - Marge vs cible : -4.00 pts (-8.00 ticks)\n"
                     "  - PnL si le marché atteint 104.00 :\n"
                     "      -4.00 pts | -8.00 ticks | -40.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 105.00\n"
                     "  - Marge vs cible : 1.00 pts (2.00 ticks)\n"
                     "  - PnL si le marché atteint 104.00 :\n"
                     "      2.00 pts | 4.00 ticks | 20.00 $"));
    // 1 x (100 - 95) / (95 - 90) is exactly 1. Both options are still written out in full, and
    // their zeros carry no sign.
    averaging_row("a whole quantity gives two equal options", u8("Buy"),
                  {u8("1"), u8("100"), u8("90"), u8("95"), u8("0"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : 1.00 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 95.00\n"
                     "  - Marge vs cible : 0.00 pts (0.00 ticks)\n"
                     "  - PnL si le marché atteint 95.00 :\n"
                     "      0.00 pts | 0.00 ticks | 0.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 95.00\n"
                     "  - Marge vs cible : 0.00 pts (0.00 ticks)\n"
                     "  - PnL si le marché atteint 95.00 :\n"
                     "      0.00 pts | 0.00 ticks | 0.00 $"));
    // With nothing held and nothing added, the average would be 0 / 0. The current average is
    // shown instead, so the margin is 95 - 100 = -5, while the result on no contracts is 0.00.
    averaging_row("nothing held", u8("Buy"), {u8("0"), u8("100"), u8("90"), u8("95"), u8("0"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : 0.00 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 0 contrats\n"
                     "  - Nouveau prix moyen : 100.00\n"
                     "  - Marge vs cible : -5.00 pts (-20.00 ticks)\n"
                     "  - PnL si le marché atteint 95.00 :\n"
                     "      0.00 pts | 0.00 ticks | 0.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 0 contrats\n"
                     "  - Nouveau prix moyen : 100.00\n"
                     "  - Marge vs cible : -5.00 pts (-20.00 ticks)\n"
                     "  - PnL si le marché atteint 95.00 :\n"
                     "      0.00 pts | 0.00 ticks | 0.00 $"));
    // -0.5 x 4 / 6 is -0.33, rounded to -1 and 0. In option 1 the total is -1.5 and the average
    // shown stays at 100. The result is summed portion by portion: -0.5 x (96 - 100) plus -1 x (96
    // - 90) is 2 - 6 = -4. Multiplying the margin by the total would give 6.
    averaging_row("a negative quantity between -1 and 0", u8("Buy"),
                  {u8("-0.5"), u8("100"), u8("90"), u8("96"), u8("0"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : -0.33 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : -1 contrats\n"
                     "  - Nouveau prix moyen : 100.00\n"
                     "  - Marge vs cible : -4.00 pts (-16.00 ticks)\n"
                     "  - PnL si le marché atteint 96.00 :\n"
                     "      -4.00 pts | -16.00 ticks | -200.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 0 contrats\n"
                     "  - Nouveau prix moyen : 100.00\n"
                     "  - Marge vs cible : -4.00 pts (-16.00 ticks)\n"
                     "  - PnL si le marché atteint 96.00 :\n"
                     "      2.00 pts | 8.00 ticks | 100.00 $"));
    // 1.125 x 5 / 5 stays exactly 1.125 and shows as 1.12. The points follow the same rule: -5.625
    // + 5 = -0.625 becomes -0.62, and -5.625 + 10 = 4.375 becomes 4.38, each ending in an even
    // digit.
    averaging_row("an exact quantity of 1.125 rounds to even", u8("Buy"),
                  {u8("1.125"), u8("100"), u8("90"), u8("95"), u8("0"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : 1.12 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 95.29\n"
                     "  - Marge vs cible : -0.29 pts (-1.18 ticks)\n"
                     "  - PnL si le marché atteint 95.00 :\n"
                     "      -0.62 pts | -2.50 ticks | -31.25 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 2 contrats\n"
                     "  - Nouveau prix moyen : 93.60\n"
                     "  - Marge vs cible : 1.40 pts (5.60 ticks)\n"
                     "  - PnL si le marché atteint 95.00 :\n"
                     "      4.38 pts | 17.50 ticks | 218.75 $"));
    // Less the fee, the new price is 5815.46, and 3 x 50 / 15.46 gives 9.70. Nine contracts give
    // -150 + 139.14 = -10.86 points, ten give -150 + 154.60 = 4.60.
    averaging_row("sell with the placeholder prices", u8("Sell"),
                  {u8("3"), u8("5750"), u8("5817"), u8("5800"), u8("1.54"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : 9.70 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 9 contrats\n"
                     "  - Nouveau prix moyen : 5799.10\n"
                     "  - Marge vs cible : -0.90 pts (-3.62 ticks)\n"
                     "  - PnL si le marché atteint 5800.00 :\n"
                     "      -10.86 pts | -43.44 ticks | -543.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 10 contrats\n"
                     "  - Nouveau prix moyen : 5800.35\n"
                     "  - Marge vs cible : 0.35 pts (1.42 ticks)\n"
                     "  - PnL si le marché atteint 5800.00 :\n"
                     "      4.60 pts | 18.40 ticks | 230.00 $"));
    // Only the money amount uses the tick value, so the infinity must not spread to the other
    // figures: -6.16 ticks become -inf and 187.68 ticks become inf, while the quantity stays 50 /
    // 48.46 = 1.03.
    averaging_row("an infinite tick value", u8("Buy"),
                  {u8("1"), u8("5850"), u8("5750"), u8("5800"), u8("1.54"), u8("0.25"), u8("inf")},
                  u8("Quantité additionnelle (calculée) : 1.03 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 5800.77\n"
                     "  - Marge vs cible : -0.77 pts (-3.08 ticks)\n"
                     "  - PnL si le marché atteint 5800.00 :\n"
                     "      -1.54 pts | -6.16 ticks | -inf $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 2 contrats\n"
                     "  - Nouveau prix moyen : 5784.36\n"
                     "  - Marge vs cible : 15.64 pts (62.56 ticks)\n"
                     "  - PnL si le marché atteint 5800.00 :\n"
                     "      46.92 pts | 187.68 ticks | inf $"));
    // 95.5 + 0.5 is exactly the target of 96. The quantity divides by the target less this cost,
    // so the strict rule also keeps out a division by zero.
    averaging_row("buy with the new price plus fees at the target", u8("Buy"),
                  {u8("2"), u8("100"), u8("95.5"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")}, BUY_ORDER);
    // With the target already reached the quantity would be zero; the strict rule refuses it
    // instead of printing empty options.
    averaging_row("buy with the target at the average", u8("Buy"),
                  {u8("2"), u8("100"), u8("90"), u8("100"), u8("0.5"), u8("0.25"), u8("12.5")}, BUY_ORDER);
    // The same limit for a sale: 104.5 - 0.5 equals the target of 104 and would leave a zero
    // divisor.
    averaging_row("sell with the new price less fees at the target", u8("Sell"),
                  {u8("1"), u8("100"), u8("104.5"), u8("104"), u8("0.5"), u8("0.5"), u8("5")}, SELL_ORDER);
    averaging_row("sell with the target at the average", u8("Sell"),
                  {u8("1"), u8("100"), u8("110"), u8("100"), u8("0.5"), u8("0.5"), u8("5")}, SELL_ORDER);
    // These are the prices of the second example, valid for a sale. As a purchase the cost is 111,
    // above the target of 104, so the check has to follow the chosen side.
    averaging_row("buy prices in sell order", u8("Buy"),
                  {u8("1"), u8("100"), u8("110.5"), u8("104"), u8("0.5"), u8("0.5"), u8("5")}, BUY_ORDER);
    // Comparisons with nan are false, so the price order fails first and its message is due, not
    // the one about numbers.
    averaging_row("an undefined average", u8("Buy"),
                  {u8("1"), u8("nan"), u8("90"), u8("96"), u8("0"), u8("0.25"), u8("12.5")}, BUY_ORDER);
    averaging_row("a decimal comma", u8("Buy"),
                  {u8("2"), u8("100"), u8("90"), u8("96"), u8("0,5"), u8("0.25"), u8("12.5")}, NUMBERS);
    // An empty fee is an error here as well, not a fee of zero.
    averaging_row("no fee typed", u8("Buy"), {u8("2"), u8("100"), u8("90"), u8("96"), u8(""), u8("0.25"), u8("12.5")},
                  NUMBERS);
    // The tick value serves only the money amounts, yet without it no part of the result is shown.
    averaging_row("no tick value typed", u8("Buy"),
                  {u8("2"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("")}, NUMBERS);
    averaging_row("blanks around the numbers", u8("Buy"),
                  {u8(" 2 "), u8("100 "), u8(" 90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")},
                  u8("Quantité additionnelle (calculée) : 1.45 contrats.\n"
                     "\n"
                     "Option 1 (arrondi inférieur) :\n"
                     "  - Quantité additionnelle : 1 contrats\n"
                     "  - Nouveau prix moyen : 96.83\n"
                     "  - Marge vs cible : -0.83 pts (-3.33 ticks)\n"
                     "  - PnL si le marché atteint 96.00 :\n"
                     "      -2.50 pts | -10.00 ticks | -125.00 $\n"
                     "\n"
                     "Option 2 (arrondi supérieur) :\n"
                     "  - Quantité additionnelle : 2 contrats\n"
                     "  - Nouveau prix moyen : 95.25\n"
                     "  - Marge vs cible : 0.75 pts (3.00 ticks)\n"
                     "  - PnL si le marché atteint 96.00 :\n"
                     "      3.00 pts | 12.00 ticks | 150.00 $"));
    // The prices are in order, so the step alone is at fault: the margin and the result in ticks
    // are divided by it.
    averaging_row("a zero tick step", u8("Buy"),
                  {u8("2"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0"), u8("12.5")}, NUMBERS);
    // Two errors at once: 97 + 0.5 is above 96 and the step is zero. The order message must win,
    // so the prices are checked before the step.
    averaging_row("a zero tick step with prices out of order", u8("Buy"),
                  {u8("2"), u8("100"), u8("97"), u8("96"), u8("0.5"), u8("0"), u8("12.5")}, BUY_ORDER);
    // The prices pass the order check, but the quantity to add is infinite and cannot be rounded
    // to whole contracts.
    averaging_row("an infinite quantity held", u8("Buy"),
                  {u8("inf"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")}, NUMBERS);
    // 90.5 < 96 < infinity holds, so this passes the order check that nan fails, and the infinite
    // quantity then gives the numbers message.
    averaging_row("an infinite average", u8("Buy"),
                  {u8("1"), u8("Infinity"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")}, NUMBERS);
  }

  void averaging_results() {
    QFETCH(QString, side);
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);
    AveragingDownDialog dialog;
    // The first example puts a valid result on the label. If an error in the row's inputs left
    // that text in place, the exact comparison below would catch it.
    fill_averaging(dialog, u8("Buy"), {u8("2"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")});
    dialog.button_calculate->click();
    QVERIFY(dialog.result_label->text().startsWith(u8("Quantité additionnelle (calculée) : 1.45 contrats.")));
    fill_averaging(dialog, side, fields);
    dialog.button_calculate->click();
    QCOMPARE(dialog.result_label->text(), expected);
  }

  void english_texts_and_the_translated_side() {
    // Declared before the dialogs so that they are built with the translation in place and, as
    // locals are destroyed in reverse order, are gone before it is removed.
    const English english;
    RiskManagementDialog risk;
    QCOMPARE(risk.windowTitle(), u8("Risk Management"));
    fill_risk(risk,
              {u8("10000"), u8("1"), u8("100.00"), u8("95.00"), u8("0.25"), u8("12.5"), u8("1.54"), u8("110.00")});
    risk.button_calculate->click();
    QCOMPARE(risk.result_label->text(), u8("Calculated position size: 0.40 contracts.\n"
                                           "→ Rounded down: 0 contracts (risk used: 0.00).\n"
                                           "→ Rounded up: 1 contracts (risk used: 251.54).\n"
                                           "Risk in ticks: 20.00 ticks.\n"
                                           "Risk/Reward ratio: 2.00"));

    AveragingDownDialog averaging;
    QCOMPARE(averaging.windowTitle(), u8("Averaging Down"));
    QCOMPARE(averaging.trade_type_combo->itemText(0), u8("Buy"));
    // The side is read back from the combo, so the fill works with whatever text the entry carries
    // in this language.
    fill_averaging(averaging, averaging.trade_type_combo->itemText(0),
                   {u8("2"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")});
    averaging.button_calculate->click();
    QVERIFY2(averaging.result_label->text().startsWith(u8("Additional quantity (calculated): 1.45 contracts.")),
             qPrintable(averaging.result_label->text()));
    // A decimal comma is refused in English too, and the message must replace the result already
    // shown.
    averaging.edit_fee->setText(u8("1,5"));
    averaging.button_calculate->click();
    QCOMPARE(averaging.result_label->text(), u8("Please enter valid numeric values."));
  }

  // Every kind of result, long numbers and long messages included, is shown
  // whole in the open dialog, in French and in English: the dialog widens to
  // its longest line and keeps its minimum width.
  void every_result_line_fits_its_label_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("calculator");
    // An index rather than a text, so one row serves both languages. The risk rows leave it at 0
    // and the test does not use it for them.
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("fields");
    // The extremes set the widest lines. A target of 1e300 over a stop distance of 5 gives a ratio
    // of about 2e299, 300 digits before the point. A balance of 1e300 gives a size of about 4e295.
    const struct Case {
      const char* name;
      const char* calculator;
      int side;
      QStringList fields;
    } cases[] = {
        {"the worked example", "risk", 0,
         {u8("10000"), u8("1"), u8("100.00"), u8("95.00"), u8("0.25"), u8("12.5"), u8("1.54"), u8("110.00")}},
        {"twelve-digit amounts", "risk", 0,
         {u8("123456789012"), u8("2.5"), u8("4321.75"), u8("4300.25"), u8("0.25"), u8("12.5"), u8("4.56"),
          u8("4400.5")}},
        {"a balance of 1e300", "risk", 0,
         {u8("1e300"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("110")}},
        {"a ratio of 300 digits", "risk", 0,
         {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("1e300")}},
        {"the numbers message", "risk", 0,
         {u8("abc"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("")}},
        {"the zero-risk message", "risk", 0,
         {u8("10000"), u8("1"), u8("100"), u8("100"), u8("0.25"), u8("12.5"), u8("0"), u8("")}},
        {"an invalid target", "risk", 0,
         {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"), u8("abc")}},
        {"buy, the first example", "averaging", 0,
         {u8("2"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")}},
        {"sell, the second example", "averaging", 1,
         {u8("1"), u8("100"), u8("110.5"), u8("104"), u8("0.5"), u8("0.5"), u8("5")}},
        {"seven-digit amounts", "averaging", 0,
         {u8("1234567"), u8("98765.43"), u8("90000.25"), u8("98000"), u8("2.5"), u8("0.01"), u8("10")}},
        {"a position of 1e300", "averaging", 0,
         {u8("1e300"), u8("100"), u8("90"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")}},
        {"the buy order message", "averaging", 0,
         {u8("2"), u8("100"), u8("95.5"), u8("96"), u8("0.5"), u8("0.25"), u8("12.5")}},
        {"the sell order message", "averaging", 1,
         {u8("1"), u8("100"), u8("104.5"), u8("104"), u8("0.5"), u8("0.5"), u8("5")}},
        {"the numbers message", "averaging", 0,
         {u8("2"), u8("100"), u8("90"), u8("96"), u8(""), u8("0.25"), u8("12.5")}},
    };
    for (const bool english : {false, true}) {
      for (const Case& c : cases) {
        // The calculator is part of the row name because "the numbers message" occurs once for
        // each of them; without it two rows would share a name.
        QTest::addRow("%s, %s: %s", english ? "en" : "fr", c.calculator, c.name)
            << english << u8(c.calculator) << c.side << c.fields;
      }
    }
  }

  void every_result_line_fits_its_label() {
    QFETCH(bool, english);
    QFETCH(QString, calculator);
    QFETCH(int, side);
    QFETCH(QStringList, fields);
    // Held by a pointer because it is needed in half of the rows only. It comes before the dialog,
    // which is therefore built after it and destroyed before it.
    std::unique_ptr<English> translation(english ? new English : nullptr);
    std::unique_ptr<QDialog> dialog;
    QLabel* label = nullptr;
    QPushButton* calculate = nullptr;
    if (calculator == u8("risk")) {
      auto risk = std::make_unique<RiskManagementDialog>();
      fill_risk(*risk, fields);
      // The label and button pointers must be taken before the move, which leaves risk empty. They
      // stay valid afterwards, as the move hands over ownership and not the dialog itself.
      label = risk->result_label;
      calculate = risk->button_calculate;
      dialog = std::move(risk);
    } else {
      auto averaging = std::make_unique<AveragingDownDialog>();
      fill_averaging(*averaging, averaging->trade_type_combo->itemText(side), fields);
      label = averaging->result_label;
      calculate = averaging->button_calculate;
      dialog = std::move(averaging);
    }
    dialog->show();
    // The calculation starts only once the dialog is on screen, so the test covers an open dialog
    // that has to grow, not one laid out with its result from the start.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    calculate->click();
    // An empty label would have no cut lines and would pass the next check without showing
    // anything.
    QVERIFY(!label->text().isEmpty());
    // The new size may arrive only when pending layout events are handled, so the check is
    // repeated for up to five seconds. If a cut remains, its lines and sizes become the failure
    // message.
    QTRY_VERIFY2_WITH_TIMEOUT(cut_lines(*label).isEmpty(), qPrintable(cut_lines(*label).join(u'\n')), 5000);
    // Growing for a long line must not raise the minimum.
    QCOMPARE(dialog->minimumWidth(), 350);
  }

  void menu_entries_open_each_calculator_over_the_main_window() {
    Workspace ws;
    std::unique_ptr<MainWindow> main;
    {
      // This responder lives only while the main window is being built; the scope ends it before
      // the second one, whose records are checked below, is created.
      ModalResponder no_database;
      main = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
    }
    QStringList parents;
    // The parent has to be read while the dialog is open, so it is noted inside the handler. The
    // handler then calls the one made by reject() itself, so the dialog is answered as well as
    // observed.
    const auto note_parent = [&](QWidget* w) {
      parents << (w->parentWidget() == main.get() ? u8("main window") : u8("other"));
      ModalResponder::reject()(w);
    };
    // One handler for each of the two menu entries triggered below.
    ModalResponder responder({note_parent, note_parent});
    for (const char* text : {"Gestion du Risque", "Moyennage à la Baisse"}) {
      // The entries are looked up by their French texts, so no translation may be installed at
      // this point.
      QAction* entry = shell_test::menu_entry(*main, u8(text));
      QVERIFY2(entry != nullptr, text);
      entry->trigger();
    }
    QCOMPARE(responder.titles(), (QStringList{u8("Gestion du Risque"), u8("Moyennage à la Baisse")}));
    QCOMPARE(responder.seen().at(0).kind, u8("RiskManagementDialog"));
    QCOMPARE(responder.seen().at(1).kind, u8("AveragingDownDialog"));
    QCOMPARE(parents, (QStringList{u8("main window"), u8("main window")}));
    // While open, each dialog is a child of the main window. None may remain after closing, or
    // every use of the menu would leave one more behind.
    QVERIFY(main->findChildren<QDialog*>().isEmpty());
  }
};

// With widgets in use, QTEST_MAIN creates the QApplication that the dialogs need. The moc file is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same file.
QTEST_MAIN(CalculatorsTest)
#include "test_calculators.moc"
