// The dialog in which the trader types one closed trade by hand; it turns the form into the values of one new row of the trades table.
#pragma once

#include "trade_row.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The trade's direction codes: what is stored, whatever the language shown.
inline constexpr char TRADE_TYPE_BUY[] = "BUY";
inline constexpr char TRADE_TYPE_SELL[] = "SELL";

// The profit or loss of a trade whose field was left blank: (exit − entry) ×
// quantity − fees when the direction code, upper-cased, is "BUY", and
// (entry − exit) × quantity − fees for any other code.
double automatic_profit_loss(const QString& trade_type, double entry_price, double exit_price, double quantity,
                             double fees);

class AddTradeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AddTradeDialog(QWidget* parent = nullptr);

  // Refills the emotional states from the suggestions file, the placeholder
  // first and current.
  void load_emotion_suggestions();
  void on_browse_screenshot();

  // The 14 values of the new row, in the store's insert order. Changes
  // nothing in the dialog; each call reads the screenshot file again.
  qv::TradeData get_trade_data() const;

  QLineEdit* edit_trade_account = nullptr;
  QDateTimeEdit* edit_open_datetime = nullptr;
  QDateTimeEdit* edit_close_datetime = nullptr;
  QLineEdit* edit_symbol = nullptr;
  QLineEdit* edit_entry_price = nullptr;
  QLineEdit* edit_exit_price = nullptr;
  QLineEdit* edit_profit_loss = nullptr;
  QLineEdit* edit_quantity = nullptr;
  QLineEdit* edit_fees = nullptr;
  // Shows the translated direction; each item's data is its code.
  QComboBox* combo_trade_type = nullptr;
  QLineEdit* edit_remarks = nullptr;
  QSpinBox* spin_evaluation = nullptr;
  QComboBox* emotion_combo = nullptr;
  QLineEdit* screenshot_edit = nullptr;
  QPushButton* screenshot_button = nullptr;
};
