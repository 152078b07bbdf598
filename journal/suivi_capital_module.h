// The capital-growth planner: the day-by-day plan model of one simulation account, its chart dialog and the tracker window that keeps the named plans.
#pragma once

#include "capital_data.h"
#include "chart_canvas.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QMainWindow>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QWidget;

// The day-by-day plan of one simulation account: the capital reached with
// the typed results, each day's target gain and the gap to it, a forecast at
// the target rate and one that takes the typed results. Row 0 is the start
// and row d is day d. Every change ends in one dataChanged over the whole
// table.
class CapitalModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int COLUMN_COUNT = 8;

  // Builds and computes the plan. `pnl_list` becomes the model's own list as
  // it is (neither padded nor cut); none gives `jours` + 1 empty entries.
  explicit CapitalModel(int jours = 260, double capital_initial = 25000.0, double taux_journalier = 0.03,
                        std::optional<qv::PnlList> pnl_list = std::nullopt, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Stores a typed daily result read from the value's text; a text that is
  // no finite number clears the day. True when stored.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Recomputes every day from the parameters and `pnl`, then emits
  // dataChanged for the whole table. Throws std::out_of_range, before the
  // signal, when `pnl` holds fewer than `jours` + 1 entries; the days
  // computed before the missing entry keep their new values.
  void recalculate();
  // New plan parameters (capital and rate first, days last); the results of
  // the days that remain survive, new days start empty.
  void update_parameters(double capital_initial, double taux_journalier, int jours);
  // The capital after the last day: the initial capital plus every typed result.
  double get_current_capital() const;
  // The forecast that takes the typed results, for the last day.
  double get_current_prevision() const;

  int jours;
  double capital_initial;
  double taux_journalier;
  qv::PnlList pnl;
  std::vector<double> capital;
  std::vector<double> objectif;
  std::vector<double> ecart;
  std::vector<double> prevision_base;
  std::vector<double> prevision_reel;
  std::vector<double> diff_prevision;

 private:
  void reset_computed_lists();
};

// The series the chart draws, from day 0 to the last day with a typed
// result (never beyond the plan's last day).
struct CapitalChartSeries {
  std::vector<int> jours_valides;
  int last = 0;
  std::vector<double> x, cap, obj, pnl, base, reel;
  // The vertical range: the extremes of cap, obj, base and reel, 5 % wider.
  double y_min = 0.0;
  double y_max = 0.0;
};
CapitalChartSeries capital_chart_series(const CapitalModel& model);

// The plan's chart: the day's target gain, the typed results (with gaps on
// days without one) and the two forecasts, in gold on black. Built and drawn
// once; it has no parent and runs modally.
class GraphWindow : public QDialog {
  Q_OBJECT

 public:
  explicit GraphWindow(const CapitalModel& model);

  void plot(const CapitalModel& model);

  qv::chart::ChartCanvas* canvas = nullptr;
};

// The capital-growth planner's window: any number of named simulation
// accounts kept in the plan file, the selected one in a table, two banners
// and the chart. Closing it only hides it.
class CapitalTrackerWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Reads the plan file (writing the default one when there is none) and
  // shows its first account. Throws qv::CapitalDataError when the file
  // cannot be read, used or created; a file that exists is left as it was.
  CapitalTrackerWindow();
  ~CapitalTrackerWindow() override;

  void load_account(const QString& name);
  void on_apply();
  void add_account();
  void rename_account();
  void delete_account();
  void open_graph();

  qv::CapitalAccounts all_data;
  QComboBox* account_selector = nullptr;
  QLineEdit* cap_init_edit = nullptr;
  QLineEdit* taux_edit = nullptr;
  QSpinBox* jours_spin = nullptr;
  QLabel* cap_lbl = nullptr;
  QLabel* prev_lbl = nullptr;
  // The forecast banner's title, which names the plan's day count.
  QLabel* prev_title_lbl = nullptr;
  QTableView* table_view = nullptr;
  CapitalModel* model = nullptr;

 signals:
  // A write of the plan file failed; the warning is about to show.
  void write_failed(const QString& error);

 private:
  void _load_accounts();
  QWidget* _make_banner(const QString& title, QLabel* lbl, QLabel** title_lbl = nullptr);
  void _save_current_account();
  // The plan the parameter fields hold (the rate as a fraction, no results);
  // none while the capital or the rate is no finite number.
  std::optional<qv::CapitalPlanEntry> _typed_plan() const;
  void _update_summary();
  // Writes all_data; on failure a warning follows once the current action
  // has returned, and false is returned.
  bool _write_file();
  void _warn_later(const QString& error);

  // Set while load_account hands the model the new parameters, whose
  // recalculation must not store the previous account's results.
  bool loading_parameters_ = false;
  bool warning_pending_ = false;
  QString pending_error_;
};
