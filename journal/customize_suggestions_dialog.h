// The editor of the remark and emotional-state suggestions, one entry per line, and the only writer of "suggestions.json".
#pragma once

#include "suggestions_file.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QTextEdit;

// Fills a drop-down list of suggestions: emptied, then `placeholder` as item
// 0, then the entries in order and unchanged; the placeholder is current.
void fill_suggestion_combo(QComboBox& combo, const QString& placeholder, const QStringList& entries);

// The lists of the boxes' texts: split into lines, each trimmed, blank lines
// dropped, duplicates kept in their order.
QStringList clean_suggestion_lines(const QString& text);

class CustomizeSuggestionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Built with both boxes filled from the file; it does not show itself, and
  // building it writes nothing.
  explicit CustomizeSuggestionsDialog(QWidget* parent = nullptr);

  // Refills both boxes from the file, one entry per line.
  void load_suggestions();

  // The two lists as the boxes hold them now, cleaned. An editor that was
  // never shown gives the lists it loaded: the chart's trade dialog reads
  // them so.
  qv::Suggestions get_suggestions() const;

  // Saves both lists, then closes as accepted. A file that cannot be written
  // stays as it was, and a warning says so.
  void accept() override;

  const QString suggestions_file = QString::fromLatin1(qv::SUGGESTIONS_FILE);
  QTextEdit* remarks_edit = nullptr;
  QTextEdit* emotions_edit = nullptr;
};
