// The dialog in which the trader evaluates one closed trade (remark, evaluation, emotional state, screenshot), and the evaluation of a stored trade through it.
#pragma once

#include "trade_row.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// What the trader accepted.
struct EvaluationValues {
  // As typed, blanks kept.
  QString remarks;
  // 0 to 5.
  int evaluation = 0;
  // The list's current text: the placeholder's text, as shown, when no state
  // was chosen.
  QString emotion_state;
  // The chosen file's bytes; none when no file was chosen or it cannot be read.
  std::optional<QByteArray> screenshot;
};

// The spin box's start value for a stored evaluation: none and not-a-number
// give 0; any other value is held within 0 to 5 and its fraction dropped
// (2.9 gives 2, 7 gives 5, -2 gives 0).
int evaluation_spin_value(std::optional<double> evaluation);

class TradeEvaluationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TradeEvaluationDialog(QWidget* parent = nullptr, const QString& remarks = {},
                                 std::optional<double> evaluation = 0.0,
                                 const std::optional<QString>& emotion_state = std::nullopt,
                                 const QString& screenshot_path = {});

  void load_remark_suggestions();
  void load_emotion_suggestions();
  // Index 1 and on replaces the whole remark with the chosen suggestion.
  void on_remark_suggestion_changed(int index);
  void on_browse_screenshot();
  // Runs the suggestion editor; once it is accepted both lists are refilled.
  void customize_suggestions();

  // Reads the screenshot file, when one is named, at each call.
  EvaluationValues get_values() const;

  // Run by OK with the values, before the dialog closes: false keeps it open
  // with everything the trader typed, for another try.
  using Save = std::function<bool(const EvaluationValues&)>;
  void set_save(Save save) { save_ = std::move(save); }
  void accept() override;

  QLineEdit* remarks_edit = nullptr;
  QComboBox* remark_suggestions = nullptr;
  QSpinBox* eval_spin = nullptr;
  QComboBox* emotion_combo = nullptr;
  QLineEdit* screenshot_edit = nullptr;
  QPushButton* screenshot_button = nullptr;
  QPushButton* customize_button = nullptr;

 private:
  Save save_;
};

// Evaluates one stored trade of the database `db_file`: the dialog opens on
// the trade's remarks (empty when none), evaluation (0 when none) and
// emotional state ("Calme" when none or empty) with `parent` as parent and no
// screenshot path; OK writes the values into the trade's row by its id, and a
// stored screenshot stays when no new file was read. A write that does not
// reach the database (the trade is gone, the store failed) is shown in a box
// over the dialog, which stays open with what the trader typed. True when it
// wrote; false when the dialog was cancelled or went with its parent.
bool evaluate_trade(QWidget* parent, const QString& db_file, const qv::TradeRow& trade);
