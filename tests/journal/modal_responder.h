// Answers the modal dialogs that the journal's real windows open under test, and fails the test rather than hang on one that an answer leaves open.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace qv::test {

// One dialog the code under test opened: its kind ("message", "input",
// "file", "colour" or another class name), title and text (a message box's
// text, an input's label).
struct SeenDialog {
  QString kind;
  QString title;
  QString text;
};

// Answers the modal dialogs that open, one answer per dialog, in the order
// they are shown. A dialog beyond the answers is closed (rejected) and
// recorded all the same. A dialog is answered from inside its own event
// loop, never before it runs: answering a dialog whose exec() has not yet
// entered its loop would leave that loop running for ever.
//
// A dialog still open STILL_OPEN_BOUND after its answer has run (an answer
// the dialog did not take) fails the running test, GoogleTest's or Qt
// Test's, and is closed (rejected), so that the test goes on and ends.
class ModalResponder : public QObject {
 public:
  using Answer = std::function<void(QWidget*)>;
  static constexpr std::chrono::seconds STILL_OPEN_BOUND{5};

  explicit ModalResponder(std::vector<Answer> answers = {});
  ~ModalResponder() override;

  const std::vector<SeenDialog>& seen() const { return seen_; }
  QStringList texts() const;
  QStringList titles() const;

  // Ready-made answers.
  static Answer accept();                              // OK, Yes or the default button
  static Answer reject();                              // Cancel, No or close
  static Answer choose_item(const QString& item);      // an item question
  static Answer enter_text(const QString& text);       // a text question
  static Answer enter_int(int value);                  // a number question
  static Answer enter_double(double value);            // a decimal number question
  static Answer pick_file(const QString& path);        // a file dialog: the file, in its folder
  static Answer type_file_name(const QString& text);   // a file dialog: `text` typed as it is
  static Answer pick_colour(const QColor& colour);     // the colour chooser
  static Answer press(int standard_button);            // a message box button

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pending {
    QPointer<QWidget> dialog;
    int loop_level;  // the thread's event-loop depth when the dialog was shown
  };
  void answer_when_running(const Pending& pending);
  void answer(QWidget* dialog);
  // Fails the test and closes the dialog when this showing of it is still
  // open STILL_OPEN_BOUND from now.
  void expect_closed(QWidget* dialog);

  std::vector<Answer> answers_;
  std::vector<SeenDialog> seen_;
  std::size_t next_ = 0;
};

}  // namespace qv::test
