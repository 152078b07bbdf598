// The averaging-down calculator: how many contracts to add at a price so that the whole position's average reaches a target.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AveragingDownDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AveragingDownDialog(QWidget* parent = nullptr);

  // Reads the fields and replaces the result text.
  void calculate_averaging_down();

  QComboBox* trade_type_combo = nullptr;
  QLineEdit* edit_current_quantity = nullptr;
  QLineEdit* edit_current_avg = nullptr;
  QLineEdit* edit_purchase_price = nullptr;
  QLineEdit* edit_target_avg = nullptr;
  QLineEdit* edit_fee = nullptr;
  QLineEdit* edit_tick_step = nullptr;
  QLineEdit* edit_tick_value = nullptr;
  QPushButton* button_calculate = nullptr;
  QLabel* result_label = nullptr;
};
