// The documentation of the advanced statistics: what each of the 19 statistics means, beside the account's own value.
#pragma once

#include "trade_stats.h"

#include <QDialog>
#include <QString>

#include <optional>

class QTextEdit;

class AdvancedStatsHelpDialog : public QDialog {
  Q_OBJECT

 public:
  // How format_value writes a number: two decimals with groups of three
  // digits ("{:,.2f}"), or a whole number ("{:d}").
  enum class Format { Default, Integer };

  // Builds the whole window, document included, from `stats` (none: every
  // value shows "N/A"). The caller runs it modally.
  explicit AdvancedStatsHelpDialog(std::optional<qv::AdvancedStatistics> stats = std::nullopt,
                                   QWidget* parent = nullptr);

  void setup_ui();

  // The value stored under the translated label `key`: "N/A" when there is
  // none; a whole number (an integer, or a real within a relative 1e-9 of
  // one) without decimals whatever the format; otherwise the value in `fmt`,
  // or its plain text when it cannot be written so.
  QString format_value(const QString& key, Format fmt = Format::Default) const;

  // The document as HTML, the values filled in.
  QString documentation_text() const;

  std::optional<qv::AdvancedStatistics> stats;
  QTextEdit* text_edit = nullptr;
};
