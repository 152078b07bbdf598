// Test support for the trade-entry dialogs: the English translation, list contents and the dialogs' buttons.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include "value.h"

#include <sstream>

#include <memory>
#include <stdexcept>

namespace trade_entry_test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }

inline QStringList combo_items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

// A value with its kind, e.g. real(18.5) or text("A1"), so rows compare as texts.
inline QString shown(const qv::Value& value) {
  std::ostringstream out;
  qv::PrintTo(value, &out);
  return QString::fromStdString(out.str());
}

template <typename Row>
QStringList shown_row(const Row& row, std::size_t first = 0) {
  QStringList out;
  for (std::size_t i = first; i < row.size(); ++i) out << shown(row[i]);
  return out;
}

// The compiled English translation, installed for the object's life.
class English {
 public:
  English() {
    if (!translator_.load(QString::fromUtf8(QV_QM_FILE))) throw std::runtime_error("no compiled English translation");
    QCoreApplication::installTranslator(&translator_);
  }
  ~English() { QCoreApplication::removeTranslator(&translator_); }
  English(const English&) = delete;
  English& operator=(const English&) = delete;

 private:
  QTranslator translator_;
};

// Clicks the dialog's OK or Cancel button, as the trader would.
inline void click(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  if (box == nullptr || box->button(which) == nullptr) throw std::runtime_error("the dialog has no such button");
  box->button(which)->click();
}

}  // namespace trade_entry_test
