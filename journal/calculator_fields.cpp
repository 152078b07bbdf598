#include "calculator_fields.h"

#include <QLabel>

namespace qv {

void show_result(QLabel& label, const QString& text) {
  label.setText(text);
  QWidget* dialog = label.window();
  // The layout's minimum holds the label's unwrapped text whole.
  const int needed = dialog->minimumSizeHint().width();
  if (needed > dialog->width()) dialog->resize(needed, dialog->height());
}

}  // namespace qv
