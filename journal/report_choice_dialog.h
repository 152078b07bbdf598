// The report choice: the one-page PDF summary or the complete HTML report.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;

class ReportChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog; the caller runs it (OK accepts, Cancel rejects).
  explicit ReportChoiceDialog(QWidget* parent = nullptr);

  // "pdf" while the PDF summary is chosen, otherwise "html".
  QString get_choice() const;

  QLabel* label = nullptr;
  // The PDF summary, then the HTML report; the first is current at start.
  QComboBox* combo = nullptr;
};
