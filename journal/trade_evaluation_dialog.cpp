/*
 * Lets the trader edit the evaluation of one trade and writes it to the database before the dialog
 * closes. evaluate_trade turns the stored row into start values, installs a save callback and runs
 * the dialog modally. OK reaches accept(), which collects the widgets' contents through
 * get_values() and hands them to the callback; a false result keeps the dialog open. Nested modal
 * windows can outlive the dialog, so the methods that open one check a QPointer before they touch
 * members again.
 */
#include "trade_evaluation_dialog.h"

#include "customize_suggestions_dialog.h"
#include "db_utils.h"
#include "dialog_buttons.h"
#include "modal_dialogs.h"
#include "number_text.h"
#include "screenshot_file.h"
#include "suggestions_file.h"
#include "trade_annotation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int EVALUATION_MIN = 0;
constexpr int EVALUATION_MAX = 5;

// The emotional state a stored trade without one is opened with. Not
// translated: it is what the journal has always proposed.
constexpr char DEFAULT_TRADE_EMOTION[] = "Calme";

}  // namespace

int evaluation_spin_value(std::optional<double> evaluation) {
  // NaN has to be caught here, since a clamp lets it through and its conversion to int is
  // undefined.
  if (!evaluation || std::isnan(*evaluation)) return 0;
  // Held within the range as a real first: an infinite or huge stored value
  // has no integer form.
  return static_cast<int>(std::trunc(std::clamp(*evaluation, double{EVALUATION_MIN}, double{EVALUATION_MAX})));
}

TradeEvaluationDialog::TradeEvaluationDialog(QWidget* parent, const QString& remarks,
                                             std::optional<double> evaluation,
                                             const std::optional<QString>& emotion_state,
                                             const QString& screenshot_path)
    : QDialog(parent) {
  setWindowTitle(tr("Évaluation du Trade"));

  remarks_edit = new QLineEdit(this);
  remarks_edit->setText(remarks);

  remark_suggestions = new QComboBox(this);
  // Fills the list while no slot is connected to it.
  load_remark_suggestions();
  // Connected after the first filling, which must leave the remark alone.
  connect(remark_suggestions, &QComboBox::currentIndexChanged, this,
          &TradeEvaluationDialog::on_remark_suggestion_changed);

  eval_spin = new QSpinBox(this);
  eval_spin->setRange(EVALUATION_MIN, EVALUATION_MAX);
  eval_spin->setSingleStep(1);
  eval_spin->setValue(evaluation_spin_value(evaluation));

  emotion_combo = new QComboBox(this);
  load_emotion_suggestions();
  // Without a state the combo box stays on the entry the filling left current.
  if (emotion_state && !emotion_state->isEmpty()) {
    // findText gives -1 for a state that is no longer in the list; max turns that into 0, the
    // first entry, instead of an empty selection. The match is exact and case-sensitive, so
    // "calme" does not find "Calme".
    emotion_combo->setCurrentIndex(std::max(0, emotion_combo->findText(*emotion_state, Qt::MatchExactly | Qt::MatchCaseSensitive)));
  }

  screenshot_edit = new QLineEdit(this);
  // Read-only, so a path gets in through the constructor or the file chooser and not by typing.
  screenshot_edit->setReadOnly(true);
  screenshot_edit->setText(screenshot_path);
  screenshot_button = new QPushButton(tr("Parcourir"), this);
  connect(screenshot_button, &QPushButton::clicked, this, &TradeEvaluationDialog::on_browse_screenshot);

  customize_button = new QPushButton(tr("Personnaliser les suggestions"), this);
  connect(customize_button, &QPushButton::clicked, this, &TradeEvaluationDialog::customize_suggestions);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  form->addRow(tr("Remarques/Émotions :"), remarks_edit);
  form->addRow(tr("Suggestion de remarque :"), remark_suggestions);
  form->addRow(tr("Évaluation (0-5) :"), eval_spin);
  form->addRow(tr("État émotionnel :"), emotion_combo);
  auto* screenshot_row = new QHBoxLayout();
  screenshot_row->addWidget(screenshot_edit);
  screenshot_row->addWidget(screenshot_button);
  form->addRow(tr("Capture d'écran :"), screenshot_row);
  form->addRow(QString(), customize_button);
  layout->addLayout(form);

  qv::add_ok_cancel_buttons(*this, *layout);
}

void TradeEvaluationDialog::load_remark_suggestions() {
  fill_suggestion_combo(*remark_suggestions, tr("Sélectionnez une remarque..."),
                        qv::read_suggestion_list(qv::SuggestionList::Remarks, "TradeEvaluationDialog"));
}

void TradeEvaluationDialog::load_emotion_suggestions() {
  fill_suggestion_combo(*emotion_combo, tr("Sélectionnez un état émotionnel"),
                        qv::read_suggestion_list(qv::SuggestionList::EmotionStates, "TradeEvaluationDialog"));
}

void TradeEvaluationDialog::on_remark_suggestion_changed(int index) {
  // Index 0 is the prompt and -1 is Qt's value for no selection; neither may overwrite what the
  // trader typed, also when the list is refilled later.
  if (index > 0) remarks_edit->setText(remark_suggestions->itemText(index));
}

void TradeEvaluationDialog::on_browse_screenshot() {
  // The file chooser runs its own event loop, in which the parent can destroy this dialog; the
  // pointer then reads null and the widgets are left alone.
  const QPointer<TradeEvaluationDialog> alive(this);
  const std::optional<QString> path = qv::choose_open_file(
      this, tr("Sélectionner une capture d'écran"), QString(), tr("Fichiers image (*.png *.jpg *.bmp)"));
  if (alive && path) screenshot_edit->setText(*path);
}

void TradeEvaluationDialog::customize_suggestions() {
  const QPointer<TradeEvaluationDialog> alive(this);
  const qv::ModalOutcome<CustomizeSuggestionsDialog> run = qv::run_modal_and_keep(new CustomizeSuggestionsDialog(this));
  // The order matters: once the dialog is gone, the two loads would work on destroyed combo boxes.
  if (!alive || !run.accepted) return;
  load_remark_suggestions();
  load_emotion_suggestions();
}

EvaluationValues TradeEvaluationDialog::get_values() const {
  EvaluationValues values{remarks_edit->text(), eval_spin->value(), emotion_combo->currentText(), std::nullopt};
  // The file is read here and not when it is chosen, so a retry after a failed save reads it
  // again. An unreadable file leaves the screenshot empty, just as no path does.
  if (const QString path = screenshot_edit->text(); !path.isEmpty()) values.screenshot = qv::read_screenshot_file(path);
  return values;
}

void TradeEvaluationDialog::accept() {
  // With no callback set, OK simply closes the dialog and the caller can fetch get_values()
  // itself.
  if (save_) {
    const QPointer<TradeEvaluationDialog> alive(this);
    // A copy: the dialog may go, with its parent, while a message box runs.
    const Save save = save_;
    // alive is tested after the save has returned, because the callback may show a message box
    // during which the dialog is destroyed. Reaching QDialog::accept() then would use a dead
    // object.
    if (!save(get_values()) || !alive) return;
  }
  QDialog::accept();
}

bool evaluate_trade(QWidget* parent, const QString& db_file, const qv::TradeRow& trade) {
  const qv::Value& id = trade[qv::TRADE_ID];
  // Without an integer id there is no row to write to, so no dialog opens; the check also keeps
  // the std::get below from throwing.
  if (!qv::is_integer(id)) return false;
  const QString remarks = qv::value_text(trade[qv::TRADE_REMARKS]);
  const std::optional<double> evaluation = qv::read_real(trade[qv::TRADE_EVALUATION]);
  QString emotion_state = qv::value_text(trade[qv::TRADE_EMOTION_STATE]);
  if (emotion_state.isEmpty()) emotion_state = QString::fromLatin1(DEFAULT_TRADE_EMOTION);

  auto* dialog = new TradeEvaluationDialog(parent, remarks, evaluation.value_or(0.0), emotion_state, QString());
  const long long trade_id = std::get<long long>(id);
  // The path and the id are captured by value, while the dialog is a plain pointer: accept() runs
  // the callback, so the dialog exists when it starts.
  dialog->set_save([dialog, db_file, trade_id](const EvaluationValues& values) {
    try {
      // No screenshot read: the store keeps the trade's own, so an
      // evaluation never removes an image.
      qv::save_trade_annotation(db_file, trade_id, values.remarks, values.evaluation, values.emotion_state,
                                values.screenshot);
      return true;
    } catch (const std::exception& e) {
      // The dialog may be destroyed while this box is open, so nothing after it may use the
      // pointer.
      qv::show_message(dialog, QMessageBox::Critical, TradeEvaluationDialog::tr("Erreur"), QString::fromUtf8(e.what()));
      return false;
    }
  });
  // With the callback set, the dialog is accepted only after a save returned true, so accepted
  // here means written.
  return qv::run_modal_and_keep(dialog).accepted;
}
