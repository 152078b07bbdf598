// The account page's consistency verdict: how far the account's net result rests on its single best day.
#pragma once

#include <QWidget>

#include <vector>

class QLabel;

class ConsistencyWidget : public QWidget {
  Q_OBJECT

 public:
  // `daily_profits`: one result per calendar day with trades, in day order.
  explicit ConsistencyWidget(std::vector<double> daily_profits, QWidget* parent = nullptr);

  void initUI();
  // Computes the verdict from daily_profits and shows it in its colour.
  void updateConsistency();

  std::vector<double> daily_profits;
  QLabel* consistency_label = nullptr;
};
