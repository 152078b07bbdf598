/*
 * Puts a two-entry combo box above OK and Cancel, and turns the current entry into a short format
 * code.
 */
#include "report_choice_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

ReportChoiceDialog::ReportChoiceDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Choix du rapport"));
  setMinimumWidth(300);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  label = new QLabel(tr("Sélectionnez le type de rapport :"), this);
  combo = new QComboBox(this);
  combo->addItems({tr("Résumé (PDF)"), tr("Complet (HTML)")});
  form->addRow(label, combo);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString ReportChoiceDialog::get_choice() const {
  // Translates the same source text as the first entry added in the constructor, so the two
  // literals must stay identical; any other current text gives "html".
  return combo->currentText() == tr("Résumé (PDF)") ? QStringLiteral("pdf") : QStringLiteral("html");
}
