// The journal's main window: account selector, synchronisation lamp, menus, the account page on show, the synchronisation client's control and the window's commands.
#pragma once

#include "account_tab.h"
#include "chart_host.h"
#include "trade_row.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class CapitalTrackerWindow;
class QCloseEvent;
class QComboBox;
class QLabel;
class QPixmap;
class QProcess;
class QTimer;
class QVBoxLayout;

// What loading the main window's module does, once per process and before the
// application object exists: it silences the chart layout's collapsed-axes
// warning and sets the two high-resolution attributes.
void set_up_main_window_module();

// True for the one warning the module silences: a warning whose text starts
// with "constrained_layout not applied because axes sizes collapsed to zero",
// in any letter case.
bool is_silenced_warning(QtMsgType type, const QString& message);

// The account summary handed to a new page, from the row whose account name
// is exactly `account_name`; empty when there is none.
AccountInfo build_account_info(const std::vector<qv::AccountRow>& accounts, const QString& account_name);

// The account snapshot's picture: the page drawn at three times its size on
// the background colour.
QPixmap account_snapshot(QWidget& page, const QString& background);

// The snapshot's background: the chosen theme's "background" ("Thème Clair"
// for a name that is no theme), "#111111" when the theme has none.
QString snapshot_background();

// Where the window finds its files, and how long it waits for the child.
struct MainWindowSetup {
  // The folder that holds the program; empty for the running program's own.
  QString base_dir;
  // How long stopping waits for the child after asking it to end (and again
  // after killing it).
  std::chrono::milliseconds stop_wait{5000};
};

class MainWindow : public QMainWindow, public qv::TabsRefresher, public qv::TradeDatabaseHolder {
  Q_OBJECT

 public:
  explicit MainWindow(const MainWindowSetup& setup = {});
  ~MainWindow() override;

  void refresh_all_tabs() override;
  QString trade_db_file() const override { return db_file; }
  void update_dtc_indicator(bool running);
  void create_menus();
  void change_language_dialog();
  void on_configure_refresh_interval();
  void on_start_refresh();
  void on_stop_refresh();
  // The selector's current text, or none after a warning when it is empty.
  std::optional<QString> choose_account();
  void on_choose_db();
  // Refills the selector from the database; opens the first account's page
  // when that account changed, else reloads the shown page's trades when the
  // database holds others.
  void on_load_db();
  void on_account_changed(const QString& account_name);
  // Stores a trade typed into the add-trade dialog and reloads the page when
  // it shows the trade's account; an empty account is refused.
  void on_add_trade();
  void on_delete_trade();
  // Narrows the page on show to two typed dates.
  void on_filter_trades();
  // The one-page PDF summary of the selector's account.
  void on_export_pdf();
  void on_export_csv();
  // The report of the trader's choice for the selector's account: the PDF
  // summary, or the HTML report, opened in the browser once it is written.
  void on_report();
  // The documentation of the statistics, filled with the shown account's.
  void on_show_advanced_stats_help();
  // The trade analysis of the shown account.
  void on_trades_analyse();
  void refresh_account_tab(const QString& account_name);
  void on_delete_account();
  // True when the account's trades and its row were deleted and committed.
  bool delete_account(const QString& account);
  void set_theme(const QString& theme_name);
  void on_customize_theme();
  void on_about();
  void on_help();
  void on_capture_recap();
  void on_averaging_down();
  void on_risk_management();
  // Shows the one capital tracker, built at the first use and kept; it
  // closes with this window.
  void open_capital_tracker();
  // Scores the shown account's trades into the result files, then opens a
  // new analysis window on them; it closes with this window.
  void on_analyze_behavioral();

  // The reload timer's tick: a reload, unless one is running or a modal
  // dialog is open; the next tick tries again.
  void on_refresh_tick();

  // The running synchronisation client, or none. The handle stays held when
  // the child ends by itself, until a start replaces it or a stop drops it.
  std::unique_ptr<QProcess> dtc_process;
  // The database in use; empty until one is found or chosen.
  QString db_file;
  // The account page that account_layout holds, or none.
  QPointer<AccountTab> current_tab;
  QTimer* refresh_timer = nullptr;
  QComboBox* combo_account = nullptr;
  QLabel* dtc_status_indicator = nullptr;
  QWidget* account_container = nullptr;
  QVBoxLayout* account_layout = nullptr;
  // The folder that holds the program.
  QString base_dir;
  // The first account name seen by the last load that found accounts.
  std::optional<QString> last_account_name;
  // The capital tracker, from its first use on.
  std::unique_ptr<CapitalTrackerWindow> _capital_tracker_win;

 signals:
  // A load read the account list and refilled the selector.
  void accounts_loaded();

 protected:
  // Stops the child and closes the capital tracker and the analysis windows.
  void closeEvent(QCloseEvent* event) override;

 private:
  void remove_account_page();
  void drop_dtc_process();

  std::chrono::milliseconds stop_wait_;
  bool loading_ = false;
  // The analysis windows opened from this one, until each is closed.
  std::vector<QPointer<QWidget>> analysis_windows_;
};
