// The risk-management calculator: how many contracts to trade so that a loss at the stop costs a chosen share of the balance.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class RiskManagementDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RiskManagementDialog(QWidget* parent = nullptr);

  // Reads the fields and replaces the result text.
  void calculate_risk();

  QLineEdit* edit_account_balance = nullptr;
  QLineEdit* edit_risk_percentage = nullptr;
  QLineEdit* edit_entry_price = nullptr;
  QLineEdit* edit_stop_loss = nullptr;
  QLineEdit* edit_tick_step = nullptr;
  QLineEdit* edit_tick_value = nullptr;
  QLineEdit* edit_fees = nullptr;
  QLineEdit* edit_target_price = nullptr;
  QPushButton* button_calculate = nullptr;
  QLabel* result_label = nullptr;
};
