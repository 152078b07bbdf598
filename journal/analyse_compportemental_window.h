// The behavioural analysis window: the per-trade scores and the daily, weekly, monthly and yearly summaries read from the result files, with a read-only detail dialog for each row.
#pragma once

#include <QColor>
#include <QDialog>
#include <QMainWindow>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>

class QTabWidget;
class QTableWidget;

// The texts of the analysis collected for the translation file. The list
// only marks them: each text is translated, or not, where it is shown.
struct TranslationMarker {
  const char* context;
  const char* text;
};
extern const std::array<TranslationMarker, 42> translations;

// The detail dialogs: each shows one record of a result file as plain text,
// read-only, with an Ok button; no parent, at least 600 x 400. Their own
// texts are French whatever the language. A record that lacks a key the
// dialog needs, or holds a value of the wrong kind, makes the constructor
// throw before anything is shown.

// One trade's result.
class DetailDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DetailDialog(const nlohmann::ordered_json& trade);
};

// The summary of one day.
class JournalDialog : public QDialog {
  Q_OBJECT
 public:
  explicit JournalDialog(const nlohmann::ordered_json& jour);
};

// The summary of one ISO week.
class SemaineDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SemaineDialog(const nlohmann::ordered_json& periode);
};

// The summary of one month.
class MensuelDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MensuelDialog(const nlohmann::ordered_json& periode);
};

// The summary of one year.
class AnnuelDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AnnuelDialog(const nlohmann::ordered_json& periode);
};

// The window: five tabs (trades, days, weeks, months, years), each a table
// of one result file in file order, score cells coloured by level. It reads
// the five JSON result files of the working directory once, when it is
// built; a file that is missing or not a JSON list, or a record that lacks a
// key a table needs, makes the constructor throw. A double-click on a row
// opens that record's dialog, modal; a record the dialog cannot show is
// reported in a critical box.
class GuiAnalyst : public QMainWindow {
  Q_OBJECT

 public:
  GuiAnalyst();

  // The whole content of the file at `path`, UTF-8, parsed as one JSON value.
  static nlohmann::ordered_json _load(const QString& path);
  // "red" from 70 on, "orange" from 40 on, else "green" (the SVG colours);
  // throws for a value that is no number.
  static QColor color_for_score(const nlohmann::ordered_json& score);

  void init_trades_tab();
  void init_jours_tab();
  void init_semaine_tab();
  void init_mensuel_tab();
  void init_annuel_tab();

  // The double-click slots; the column plays no part.
  void show_trade_details(int row, int column);
  void show_jour_details(int row, int column);
  void show_semaine_details(int row, int column);
  void show_mensuel_details(int row, int column);
  void show_annuel_details(int row, int column);

  QTabWidget* tabs = nullptr;
  nlohmann::ordered_json trades_data;
  nlohmann::ordered_json jours_data;
  nlohmann::ordered_json semaine_data;
  nlohmann::ordered_json mensuel_data;
  nlohmann::ordered_json annuel_data;
  QTableWidget* jours_table = nullptr;
  QTableWidget* semaine_table = nullptr;
  QTableWidget* mensuel_table = nullptr;
  QTableWidget* annuel_table = nullptr;

 private:
  template <typename Dialog>
  void open_detail(const nlohmann::ordered_json& list, int row);
};
