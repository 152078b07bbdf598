/*
 * Runs heap-allocated modal dialogs and deletes them afterwards, allowing for a parent that dies
 * while the dialog's nested event loop runs. The file choosers share one runner; messages go
 * through run_modal.
 */
#include "modal_dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

namespace qv {

// Takes ownership: the dialog is gone on return, so callers must not touch it again. None means it
// was destroyed during exec(), which differs from a rejected dialog's 0.
std::optional<int> run_modal(QDialog* dialog) {
  QPointer<QDialog> guard(dialog);
  const int result = dialog->exec();
  if (!guard) return std::nullopt;
  delete guard.data();
  return result;
}

namespace {

// Can't reuse run_modal, which deletes the dialog before its selection could be read. Cancelling,
// an empty selection and destruction all give none.
std::optional<QString> run_file_dialog(QFileDialog* dialog) {
  QPointer<QFileDialog> guard(dialog);
  const int result = dialog->exec();
  if (!guard) return std::nullopt;
  const QStringList files = guard->selectedFiles();
  delete guard.data();
  if (result != QDialog::Accepted || files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace

std::optional<QString> choose_open_file(QWidget* parent, const QString& caption, const QString& directory,
                                        const QString& filter) {
  auto* dialog = new QFileDialog(parent, caption, directory, filter);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  return run_file_dialog(dialog);
}

std::optional<QString> choose_save_file(QWidget* parent, const QString& caption, const QString& proposed,
                                        const QString& filter, const QString& suffix) {
  auto* dialog = new QFileDialog(parent, caption, QString(), filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // Applies only to a name without a suffix: with "pdf", "recap" becomes "recap.pdf".
  dialog->setDefaultSuffix(suffix);
  dialog->selectFile(proposed);
  return run_file_dialog(dialog);
}

void show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
  auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
  run_modal(box);
}

}  // namespace qv
