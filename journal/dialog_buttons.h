// The standard OK and Cancel buttons at the foot of a dialog.
#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>

namespace qv {

// OK runs the dialog's accept (an override included), Cancel its reject.
inline void add_ok_cancel_buttons(QDialog& dialog, QBoxLayout& layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout.addWidget(buttons);
}

}  // namespace qv
