// Modal dialogs that survive the deletion of their parent during their own event loop: each is built on the heap, held by a guard and checked after it ran.
#pragma once

#include <QMessageBox>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace qv {

// Runs `dialog` modally and deletes it afterwards; its result, or none when
// it was deleted while it ran (with its parent, for example).
std::optional<int> run_modal(QDialog* dialog);

// A file to open, chosen in the toolkit's file dialog; none when the choice
// was cancelled or the dialog went away.
std::optional<QString> choose_open_file(QWidget* parent, const QString& caption, const QString& directory,
                                        const QString& filter);
// A file name to save to; `proposed` is the starting name, `suffix` is added
// to a name typed without one.
std::optional<QString> choose_save_file(QWidget* parent, const QString& caption, const QString& proposed,
                                        const QString& filter, const QString& suffix);

// A message box with one OK button, run modally.
void show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace qv
