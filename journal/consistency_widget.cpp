/*
 * Sums the daily results, takes the best day's share of that sum and shows a coloured verdict in
 * one label. initUI must run before updateConsistency, which writes to the label it creates; the
 * latter can run again whenever daily_profits changes.
 */
#include "consistency_widget.h"

#include "number_text.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

ConsistencyWidget::ConsistencyWidget(std::vector<double> daily_profits_in, QWidget* parent)
    : QWidget(parent), daily_profits(std::move(daily_profits_in)) {
  initUI();
}

void ConsistencyWidget::initUI() {
  auto* layout = new QVBoxLayout(this);
  consistency_label = new QLabel(this);
  consistency_label->setObjectName(QStringLiteral("consistency_label"));
  consistency_label->setAlignment(Qt::AlignCenter);
  layout->addWidget(consistency_label);
  updateConsistency();
}

void ConsistencyWidget::updateConsistency() {
  const auto show = [this](const QString& text, const char* colour) {
    consistency_label->setText(text);
    consistency_label->setStyleSheet(QStringLiteral("color: ") + QLatin1String(colour) + u';');
  };
  if (daily_profits.size() < 4) {
    show(tr("Pas assez de données pour calculer la cohérence."), "gray");
    return;
  }
  double total = 0.0;
  for (const double day : daily_profits) total += day;
  // A losing account has no best-day share to praise: a negative total would
  // give a negative share and a green verdict.
  if (!(total > 0.0)) {
    show(tr("Aucun profit réalisé."), "gray");
    return;
  }
  const double best_day = *std::max_element(daily_profits.begin(), daily_profits.end());
  // Losing days shrink the total, so the share can pass 100: results of 300, -100, -50 and -50
  // total 100 and give 300 %. The total is above zero here, so the division is sound.
  const double share = (best_day / total) * 100.0;
  const QString percent = qv::fixed_text(share, 2);
  // Exactly 30 still counts as good.
  if (share > 30.0) {
    show(tr("Cohérence: Mauvaise ({percent:.2f}% > 30%)").replace(QStringLiteral("{percent:.2f}"), percent), "red");
  } else {
    show(tr("Cohérence: Bonne ({percent:.2f}% ≤ 30%)").replace(QStringLiteral("{percent:.2f}"), percent), "green");
  }
}
