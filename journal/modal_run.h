// Running a dialog modally when its nested event loop may destroy it: a parent deleted during the run takes its children with it.
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

namespace qv {

template <typename Dialog>
struct ModalOutcome {
  // The dialog after its run, owned by the caller; none when it was destroyed
  // during the run (the caller must not touch the parent either then).
  std::unique_ptr<Dialog> dialog;
  bool accepted = false;
};

// Runs `dialog`, built on the heap with a parent, modally and takes it back.
template <typename Dialog>
ModalOutcome<Dialog> run_modal_and_keep(Dialog* dialog) {
  const QPointer<Dialog> alive(dialog);
  const int result = dialog->exec();
  if (!alive) return {};
  return {std::unique_ptr<Dialog>(dialog), result == QDialog::Accepted};
}

}  // namespace qv
