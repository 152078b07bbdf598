// The responder to modal dialogs: a dialog that its answer leaves open fails the test and is closed, so the test ends.
#include "modal_responder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QMessageBox>

namespace qv::test {
namespace {

// A box whose answer does nothing; what its exec() gives once it is closed.
int box_left_open_by_its_answer() {
  ModalResponder responder({[](QWidget*) {}});
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Erreur"), QStringLiteral("Rien ne se passe."), QMessageBox::Ok);
  return box.exec();
}

TEST(ModalResponder, a_dialog_its_answer_leaves_open_fails_the_test_and_is_closed) {
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(box_left_open_by_its_answer(), QDialog::Rejected),
                          "The message dialog \"Erreur\" (Rien ne se passe.) was still open 5 s after its answer");
}

}  // namespace
}  // namespace qv::test
