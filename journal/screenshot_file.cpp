#include "screenshot_file.h"

#include "modal_run.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace qv {

std::optional<QString> choose_screenshot_file(QWidget* parent, const QString& caption, const QString& filter) {
  auto* chooser = new QFileDialog(parent, caption, QString(), filter);
  chooser->setAcceptMode(QFileDialog::AcceptOpen);
  chooser->setFileMode(QFileDialog::ExistingFile);
  const ModalOutcome<QFileDialog> run = run_modal_and_keep(chooser);
  if (!run.accepted) return std::nullopt;
  const QStringList files = run.dialog->selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return files.first();
}

std::optional<QByteArray> read_screenshot_file(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace qv
