/*
 * Edits two suggestion lists as plain text, one entry per line, and passes them to the suggestions
 * file. Loading joins each list with line feeds into its box, and reading back splits and cleans
 * the box text, so the boxes hold the working state in between. Accepting saves first and closes
 * afterwards. Filling a combo box and cleaning lines are free functions that need no dialog.
 */
#include "customize_suggestions_dialog.h"

#include "dialog_buttons.h"
#include "modal_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

void fill_suggestion_combo(QComboBox& combo, const QString& placeholder, const QStringList& entries) {
  combo.clear();
  combo.addItem(placeholder);
  combo.addItems(entries);
  combo.setCurrentIndex(0);
}

QStringList clean_suggestion_lines(const QString& text) {
  // Every line break a trader's text can hold, not only the line feed the
  // box itself writes.
  static const QRegularExpression line_break(
      QStringLiteral("\\r\\n|[\\n\\r\\x{0b}\\x{0c}\\x{1c}\\x{1d}\\x{1e}\\x{85}\\x{2028}\\x{2029}]"));
  QStringList lines;
  // For " fear \n\ngreed\n" the split gives four pieces, two of them empty, and the result is
  // "fear" and "greed".
  for (const QString& line : text.split(line_break)) {
    const QString entry = line.trimmed();
    if (!entry.isEmpty()) lines << entry;
  }
  return lines;
}

CustomizeSuggestionsDialog::CustomizeSuggestionsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Customize Suggestions"));
  setMinimumWidth(400);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  remarks_edit = new QTextEdit(this);
  remarks_edit->setAcceptRichText(false);
  emotions_edit = new QTextEdit(this);
  emotions_edit->setAcceptRichText(false);
  form->addRow(tr("Remark Suggestions (one per line):"), remarks_edit);
  form->addRow(tr("Emotion States (one per line):"), emotions_edit);
  layout->addLayout(form);

  qv::add_ok_cancel_buttons(*this, *layout);

  // Must follow the creation of both boxes, since loading writes through their pointers.
  load_suggestions();
}

void CustomizeSuggestionsDialog::load_suggestions() {
  const qv::Suggestions lists = qv::read_suggestions("CustomizeSuggestionsDialog");
  remarks_edit->setPlainText(lists.remark_suggestions.join(u'\n'));
  emotions_edit->setPlainText(lists.emotion_states.join(u'\n'));
}

qv::Suggestions CustomizeSuggestionsDialog::get_suggestions() const {
  return {clean_suggestion_lines(remarks_edit->toPlainText()), clean_suggestion_lines(emotions_edit->toPlainText())};
}

// A failed save does not keep the dialog open: after the warning it still closes as accepted.
void CustomizeSuggestionsDialog::accept() {
  if (const std::optional<QString> error = qv::save_suggestions(get_suggestions())) {
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Erreur"),
                                tr("Impossible d'enregistrer les suggestions : {error}")
                                    .replace(QStringLiteral("{error}"), *error),
                                QMessageBox::Ok, this);
    // The reason comes from outside, so plain text keeps a "<" in it from being shown as markup.
    box->setTextFormat(Qt::PlainText);
    // The message box runs its own event loop, in which this dialog may be destroyed; the guarded
    // pointer then turns null and the base class is not called on a dead object.
    const QPointer<CustomizeSuggestionsDialog> alive(this);
    qv::run_modal_and_keep(box);
    if (!alive) return;
  }
  QDialog::accept();
}
