#include "modal_responder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace qv::test {

namespace {

// How many times a dialog has been shown: an answer's bound holds for the
// showing it answered, not for a later one of the same dialog.
constexpr char SHOWING_PROPERTY[] = "qv_test_showing";

QAbstractButton* button_with_role(QMessageBox* box, std::initializer_list<QMessageBox::ButtonRole> roles) {
  for (QAbstractButton* button : box->buttons()) {
    for (const auto role : roles) {
      if (box->buttonRole(button) == role) return button;
    }
  }
  return nullptr;
}

// Fails the test that is running, in whichever of the two frameworks runs it.
void fail_running_test(const QString& message) {
  qWarning().noquote() << message;
  if (QTest::currentTestFunction() != nullptr) {
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
  } else {
    ADD_FAILURE() << message.toStdString();
  }
}

}  // namespace

ModalResponder::ModalResponder(std::vector<Answer> answers) : answers_(std::move(answers)) {
  qApp->installEventFilter(this);
}

ModalResponder::~ModalResponder() { qApp->removeEventFilter(this); }

QStringList ModalResponder::texts() const {
  QStringList out;
  for (const SeenDialog& d : seen_) out << d.text;
  return out;
}

QStringList ModalResponder::titles() const {
  QStringList out;
  for (const SeenDialog& d : seen_) out << d.title;
  return out;
}

bool ModalResponder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog != nullptr && dialog->isWindow() && dialog->isModal()) {
      dialog->setProperty(SHOWING_PROPERTY, dialog->property(SHOWING_PROPERTY).toInt() + 1);
      answer_when_running({QPointer<QWidget>(dialog), QThread::currentThread()->loopLevel()});
    }
  }
  return false;
}

// exec() shows the dialog and then enters its loop, one level deeper than
// where it was shown; a queued call can run in between (in an event loop
// that show() spins), so it posts itself again until the dialog's loop runs.
void ModalResponder::answer_when_running(const Pending& pending) {
  QMetaObject::invokeMethod(
      this,
      [this, pending] {
        if (!pending.dialog) return;
        if (QThread::currentThread()->loopLevel() <= pending.loop_level) {
          answer_when_running(pending);
          return;
        }
        answer(pending.dialog);
      },
      Qt::QueuedConnection);
}

void ModalResponder::answer(QWidget* dialog) {
  SeenDialog seen{QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(), QString()};
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    seen.kind = QStringLiteral("message");
    seen.text = box->text();
  } else if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
    seen.kind = QStringLiteral("input");
    seen.text = input->labelText();
  } else if (qobject_cast<QFileDialog*>(dialog) != nullptr) {
    seen.kind = QStringLiteral("file");
  } else if (qobject_cast<QColorDialog*>(dialog) != nullptr) {
    seen.kind = QStringLiteral("colour");
  }
  seen_.push_back(seen);

  const QPointer<QWidget> alive(dialog);
  const Answer chosen = next_ < answers_.size() ? answers_[next_++] : reject();
  chosen(dialog);
  if (alive) expect_closed(alive);
}

void ModalResponder::expect_closed(QWidget* dialog) {
  const int showing = dialog->property(SHOWING_PROPERTY).toInt();
  const SeenDialog seen = seen_.back();
  QTimer::singleShot(STILL_OPEN_BOUND, Qt::PreciseTimer, this, [guard = QPointer<QWidget>(dialog), showing, seen] {
    if (!guard || !guard->isVisible() || guard->property(SHOWING_PROPERTY).toInt() != showing) return;
    fail_running_test(QStringLiteral("The %1 dialog \"%2\" (%3) was still open %4 s after its answer; it is closed now.")
                          .arg(seen.kind, seen.title, seen.text)
                          .arg(STILL_OPEN_BOUND.count()));
    if (auto* open = qobject_cast<QDialog*>(guard.data())) {
      open->done(QDialog::Rejected);
    } else {
      guard->close();
    }
  });
}

ModalResponder::Answer ModalResponder::accept() {
  return [](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      if (QAbstractButton* b = button_with_role(box, {QMessageBox::AcceptRole, QMessageBox::YesRole})) {
        b->click();
        return;
      }
    }
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->accept();
  };
}

ModalResponder::Answer ModalResponder::reject() {
  return [](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      if (QAbstractButton* b = button_with_role(box, {QMessageBox::RejectRole, QMessageBox::NoRole})) {
        b->click();
        return;
      }
      if (QAbstractButton* b = button_with_role(box, {QMessageBox::AcceptRole})) {
        b->click();
        return;
      }
    }
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
      dialog->reject();
    } else {
      w->close();
    }
  };
}

namespace {

// An input dialog's answer: `fill` sets its value, then it is accepted.
template <typename Fill>
ModalResponder::Answer input_answer(Fill fill) {
  return [fill](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    if (input == nullptr) throw std::runtime_error("not an input dialog");
    fill(*input);
    input->accept();
  };
}

// Types `text` into a file dialog's name field and accepts, as a user would.
// selectFile() leaves the name field alone while it has the keyboard focus,
// and selects nothing while the dialog's file model is still loading, when
// accepting then does nothing; and a selected row of the list (the typed
// name's completion may select one) wins over the typed name, so it is dropped.
void type_and_accept(QWidget* w, const QString& text) {
  auto* dialog = qobject_cast<QFileDialog*>(w);
  if (dialog == nullptr) throw std::runtime_error("not a file dialog");
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name == nullptr) throw std::runtime_error("the file dialog has no name field");
  name->setText(text);
  if (auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"))) list->selectionModel()->clear();
  static_cast<QDialog*>(dialog)->accept();  // public in QDialog, runs the file dialog's own accept
}

}  // namespace

ModalResponder::Answer ModalResponder::choose_item(const QString& item) {
  return input_answer([item](QInputDialog& input) { input.setTextValue(item); });
}

ModalResponder::Answer ModalResponder::enter_text(const QString& text) { return choose_item(text); }

ModalResponder::Answer ModalResponder::enter_int(int value) {
  return input_answer([value](QInputDialog& input) { input.setIntValue(value); });
}

ModalResponder::Answer ModalResponder::enter_double(double value) {
  return input_answer([value](QInputDialog& input) { input.setDoubleValue(value); });
}

ModalResponder::Answer ModalResponder::pick_file(const QString& path) {
  return [path](QWidget* w) {
    const QFileInfo file(path);
    if (auto* dialog = qobject_cast<QFileDialog*>(w)) dialog->setDirectory(file.absolutePath());
    type_and_accept(w, file.fileName());
  };
}

ModalResponder::Answer ModalResponder::type_file_name(const QString& text) {
  return [text](QWidget* w) { type_and_accept(w, text); };
}

ModalResponder::Answer ModalResponder::pick_colour(const QColor& colour) {
  return [colour](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    if (dialog == nullptr) throw std::runtime_error("not a colour dialog");
    dialog->setCurrentColor(colour);
    dialog->accept();
  };
}

ModalResponder::Answer ModalResponder::press(int standard_button) {
  return [standard_button](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) throw std::runtime_error("not a message box");
    box->button(static_cast<QMessageBox::StandardButton>(standard_button))->click();
  };
}

}  // namespace qv::test
