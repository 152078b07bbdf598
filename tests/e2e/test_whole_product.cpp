// The whole product as a trader meets it, under a private X server: the test DTC server plays two real accounts and a
// simulated one, Kestrune fills trades.db, Quorvane starts through its real start-up, starts Kestrune from its menu,
// shows the new trades, and its commands evaluate, annotate and add trades, write the reports and open the analysis
// and the capital planner; closing it stops the child, and the database holds every annotation and no duplicate.
#include "add_trade_dialog.h"
#include "analyse_compportemental_window.h"
#include "chart_canvas.h"
#include "db_utils.h"
#include "main_window.h"
#include "number_text.h"
#include "plot_canvas.h"
#include "report_choice_dialog.h"
#include "report_generator.h"
#include "shell_test_support.h"
#include "sqlite_db.h"
#include "startup.h"
#include "suivi_capital_module.h"
#include "trade_evaluation_dialog.h"
#include "untranslated_texts.h"
#include "virtual_display.h"

#include "dtc_server/server.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

using shell_test::ModalResponder;
using shell_test::Workspace;
using Json = dtc_test::Json;
using Rows = std::vector<std::vector<qv::Value>>;

namespace {

// Literals in this file are UTF-8, accents included, so they are decoded explicitly.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A text of the journal as the trader sees it in the language of the run.
QString tr_(const char* context, const char* source) { return QCoreApplication::translate(context, source); }
// The sources are French. translate() returns the source itself when no installed translator knows
// it, so one expectation serves both languages.
QString window_text(const char* source) { return tr_("MainWindow", source); }

// A bound for what happens on its own (a child's cycle, the reload timer):
// it only turns a hang into a failure, so it is generous.
constexpr int WAIT_MS = 60000;

// The server listens here and sync_once passes the same number to Kestrune with -p. The failure
// message in a_trading_day spells it out again.
constexpr std::uint16_t DTC_PORT = 11099;
// History, answers and next cycle, then the quiet time and the longest wait
// of a history answer, in milliseconds: a cycle every second or so.
constexpr char CYCLE_PAUSES[] = "20,500,200,200,20000";

// base_capital recognises this account by its name in the question, and the names of the report
// images contain it.
const QString ACCOUNT_A = u8("Apex-31001");
const QString ACCOUNT_B = u8("TopStep-52002");
const QString SIM_ACCOUNT = u8("Sim1");

// One quantity fills the entry, exit and largest open quantity, so each scripted trade is opened
// and closed whole. Times are Unix seconds: the exit 1741012800 is expected in the database as
// 2025-03-03 14:40:00.
Json trade(const char* symbol, long long entry, long long exit, double entry_price, double exit_price, int side,
           int quantity, double profit, double commission) {
  return {{"Symbol", symbol},        {"EntryDateTime", entry},  {"ExitDateTime", exit},
          {"EntryPrice", entry_price}, {"ExitPrice", exit_price}, {"TradeType", side},
          {"EntryQuantity", quantity}, {"ExitQuantity", quantity}, {"MaxOpenQuantity", quantity},
          {"ClosedProfitLoss", profit}, {"Commission", commission}};
}

// The platform's first day: three trades of A, two of B, one simulated.
dtc_test::Scenario first_scenario() {
  dtc_test::Scenario s;
  s.heartbeat_interval_ms = 1000;
  // The simulated account stands between the two real ones, so leaving it out takes more than
  // cutting the end of the list. The journal is expected to show A and B only.
  s.accounts = {ACCOUNT_A.toStdString(), SIM_ACCOUNT.toStdString(), ACCOUNT_B.toStdString()};
  s.trades[ACCOUNT_A.toStdString()] = {
      trade("ESZ5", 1741012200, 1741012800, 5800.25, 5805.25, 1, 1, 250.0, 4.5),
      trade("NQZ5", 1741101000, 1741101900, 20100.5, 20106.5, 2, 1, -120.0, 4.5),
      trade("ESZ5", 1741167900, 1741168500, 5790.0, 5791.75, 1, 1, 87.5, 4.5),
  };
  s.trades[ACCOUNT_B.toStdString()] = {
      trade("CLJ5", 1741017600, 1741018200, 68.0, 69.4, 1, 1, 140.0, 2.0),
      trade("GCJ5", 1741083600, 1741084200, 2900.0, 2895.0, 2, 1, 500.0, 3.0),
  };
  // Same symbol and times as A's first trade, under another account: the database must hold A's
  // and not this one.
  s.trades[SIM_ACCOUNT.toStdString()] = {trade("ESZ5", 1741012200, 1741012800, 5800.0, 5810.0, 1, 2, 1000.0, 9.0)};
  s.balances[ACCOUNT_A.toStdString()] = {{"CashBalance", 25217.5}, {"AccountCurrency", "USD"}};
  s.balances[ACCOUNT_B.toStdString()] = {{"CashBalance", 10640.0}, {"AccountCurrency", "USD"}};
  return s;
}

// The next day: two more trades of A, one more of B.
dtc_test::Scenario second_scenario() {
  // A scenario replaces the previous one whole, so the next day starts from a copy of the first.
  // The script then holds 5 + 3 = 8 trades of the real accounts, and storing an old one twice
  // would show in the counts.
  dtc_test::Scenario s = first_scenario();
  s.trades[ACCOUNT_A.toStdString()].push_back(trade("ZBM5", 1741266300, 1741266900, 117.25, 117.5, 1, 3, 750.0, 6.0));
  s.trades[ACCOUNT_A.toStdString()].push_back(trade("ESZ5", 1741347600, 1741348200, 5810.0, 5808.0, 2, 1, 100.0, 4.5));
  s.trades[ACCOUNT_B.toStdString()].push_back(trade("CLJ5", 1741275000, 1741275600, 69.0, 68.2, 1, 1, -80.0, 2.0));
  return s;
}

// A's trades in close-time order: the symbols of its table.
const QStringList FIRST_DAY_SYMBOLS_A = {u8("ESZ5"), u8("NQZ5"), u8("ESZ5")};
// The first day's list followed by the two trades that second_scenario adds; both close later, so
// they come last.
const QStringList SECOND_DAY_SYMBOLS_A = {u8("ESZ5"), u8("NQZ5"), u8("ESZ5"), u8("ZBM5"), u8("ESZ5")};

// What the trader types.
const QString TABLE_REMARK = u8("Held to the target, calm exit");
// This remark holds a semicolon and TABLE_REMARK a comma, so the CSV check covers both characters
// inside a field.
const QString CHART_REMARK = u8("Chased the open; wait for the pullback");
const QString HAND_SYMBOL = u8("6EH5");
const QString HAND_REMARK = u8("Phone order, entered by hand");

// Positions in the account page's trade table. They must follow its column order, or the checks
// read the wrong cells.
constexpr int COL_SYMBOL = 2;
constexpr int COL_REMARKS = 9;
constexpr int COL_EVALUATION = 10;
constexpr int COL_EMOTION = 11;
constexpr int COL_SCREENSHOT = 12;

// Opens a connection of its own for the call and copies the values out, so the rows outlive the
// statement. Parameters are bound in the order of the question marks. Errors are thrown to the
// caller.
Rows query(const QString& db, const char* sql, const std::vector<qv::Value>& params = {}) {
  qv::Connection connection = qv::get_connection(db);
  qv::Statement statement = connection.prepare(sql);
  statement.bind_all(params);
  Rows rows;
  while (statement.step()) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < statement.column_count(); ++i) row.push_back(statement.column(i));
  }
  return rows;
}

// One number read while Kestrune may be writing: -1 until the file has its
// tables or while the read fails.
long long count_while_syncing(const QString& db, const char* sql, const std::vector<qv::Value>& params = {}) {
  // QFileInfo gives size 0 for a missing file as well as for an empty one, so neither is opened.
  if (QFileInfo(db).size() == 0) return -1;
  try {
    return shell_test::count_rows(db, sql, params);
  } catch (const std::exception&) {
    return -1;
  }
}

// Empty when there is no file, no row for the account or the read fails, for instance while the
// child writes. Callers must therefore not take an empty result for a new time.
QString last_sync_of(const QString& db, const QString& account) {
  if (QFileInfo(db).size() == 0) return {};
  try {
    const Rows rows = query(db, "SELECT last_sync FROM sync_status WHERE trade_account = ?", {qv::Value(account)});
    return rows.empty() ? QString() : qv::value_text(rows[0][0]);
  } catch (const std::exception&) {
    return {};
  }
}

// The base capital the trader gives each new account.
void base_capital(QWidget* dialog) {
  // Answers the start-up questions with 25000 for account A and 10000 for the other. A dialog of
  // another kind is rejected, and the checks in start_up then miss the expected question.
  auto* input = qobject_cast<QInputDialog*>(dialog);
  if (input == nullptr) return ModalResponder::reject()(dialog);
  ModalResponder::enter_double(input->labelText().contains(ACCOUNT_A) ? 25000.0 : 10000.0)(dialog);
}

// Rows as text, each value with its kind, for comparing and showing them.
QString rows_text(const Rows& rows) {
  std::ostringstream out;
  for (const auto& row : rows) {
    for (const qv::Value& v : row) {
      qv::PrintTo(v, &out);
      out << ' ';
    }
    out << '\n';
  }
  return QString::fromStdString(out.str());
}

// A macro, so that QCOMPARE reports the line of the check itself and its hidden return leaves the
// calling function.
#define COMPARE_ROWS(actual, expected) QCOMPARE(rows_text(actual), rows_text(expected))

// Signal 0 sends nothing and only asks whether the process exists; ESRCH means that it does not. A
// child that has ended but was not waited for still exists, so this also tells that it was reaped.
// The test for a positive pid matters because kill() gives -1, the initial value of child_pid, a
// meaning of its own.
bool process_gone(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH; }

// Gives the first visible top-level window of the type, or null. Hidden windows do not count, so
// it can be polled until a window appears.
template <typename Window>
Window* shown_window() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<Window*>(w); window != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

// The menu bar's entry whose text is the translation of `source`.
QAction* menu_action(MainWindow& window, const char* source) {
  return shell_test::menu_entry(window, window_text(source));
}

// A cell without an item gives an empty text, so the list has one entry per row and an index in it
// is a row number.
QStringList column_texts(const QTableWidget& table, int column) {
  QStringList texts;
  for (int r = 0; r < table.rowCount(); ++r) texts << (table.item(r, column) ? table.item(r, column)->text() : QString());
  return texts;
}

// The table row of the trade `symbol` closed at `close`.
int row_of(const AccountTab& page, const QString& close) {
  // The close time alone picks the row; A's six trades have six different ones. Asking the page
  // for each row's trade keeps this independent of how the table shows dates. -1 means that no row
  // matches.
  for (int r = 0; r < page.table->rowCount(); ++r) {
    const qv::TradeRow* t = page.trade_at_row(r);
    if (t != nullptr && qv::text_of((*t)[qv::TRADE_CLOSE_DATETIME]) == close) return r;
  }
  return -1;
}

// The cell is scrolled into view first, because a click outside the visible part would reach
// nothing. Item views take mouse events on their viewport, and visualItemRect uses the viewport's
// coordinates.
void double_click_cell(QTableWidget& table, int row, int column) {
  table.scrollToItem(table.item(row, column));
  const QPoint at = table.visualItemRect(table.item(row, column)).center();
  QWidget* viewport = table.viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// Presses the OK button as a trader would, so the dialog's own handling of the button runs.
// accept() is the way out for a dialog without such a button.
void click_ok(QWidget* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  if (buttons != nullptr && buttons->button(QDialogButtonBox::Ok) != nullptr) {
    buttons->button(QDialogButtonBox::Ok)->click();
  } else if (auto* d = qobject_cast<QDialog*>(dialog)) {
    d->accept();
  }
}

// Returns the bytes of the file as written, not the pixels, because check_the_database compares
// the stored screenshot with them. Empty when the file cannot be read back.
QByteArray png_file(const QString& path, const QColor& colour) {
  QImage image(QSize(64, 48), QImage::Format_RGB32);
  image.fill(colour);
  image.save(path, "PNG");
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "-" sends the text to standard output, and -layout keeps the arrangement of the page. If
// pdftotext cannot start or finish the result is empty, and the caller's search for the report's
// title fails.
QString pdf_text(const QString& path) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!pdftotext.waitForFinished(WAIT_MS)) return {};
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// One run of the real Kestrune from the program folder, until `done` holds.
bool sync_once(const QString& program, const std::function<bool()>& done) {
  QProcess kestrune;
  kestrune.setStandardOutputFile(QProcess::nullDevice());
  kestrune.setStandardErrorFile(QProcess::nullDevice());
  kestrune.start(QDir(program).filePath(u8("Client_DTC/Kestrune")),
                 {u8("-n"), u8("127.0.0.1"), u8("-l"), u8("-p"), QString::number(DTC_PORT), u8("-q"), u8("11098")});
  if (!kestrune.waitForStarted(WAIT_MS)) return false;
  // The wait also ends when the process dies, so done() is asked once more to tell the two cases
  // apart.
  const bool finished = QTest::qWaitFor([&] { return done() || kestrune.state() == QProcess::NotRunning; }, WAIT_MS) &&
                        done();
  kestrune.terminate();
  kestrune.waitForFinished(WAIT_MS);
  // terminate() sends SIGTERM. A process killed by it would count as crashed, so Kestrune must
  // catch the signal and leave with code 0.
  return finished && kestrune.exitStatus() == QProcess::NormalExit && kestrune.exitCode() == 0;
}

// The texts a trader reads in a window: its title, its widgets' texts, its
// menus and what its charts drew. The trade table's cells are the trader's
// own data and stay out.
QStringList shown_texts(QWidget& root) {
  QStringList texts{root.windowTitle()};
  for (QWidget* w : root.findChildren<QWidget*>()) {
    // Asks whether the widget would show if `root` did, which leaves out children hidden on
    // purpose and the pages of tabs that are not in front.
    if (!w->isVisibleTo(&root)) continue;
    texts << w->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      texts << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      texts << button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      texts << group->title();
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // The entries of a closed list count too, since the trader meets them on opening it.
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
      if (header->model() != nullptr) {
        for (int i = 0; i < header->count(); ++i) {
          texts << header->model()->headerData(i, header->orientation()).toString();
        }
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      texts << edit->placeholderText();
    } else if (auto* chart = qobject_cast<qv::chart::ChartCanvas*>(w)) {
      // A chart paints its texts, so no child widget holds them; they are read from what it drew.
      // The copy keeps the lists alive during both loops.
      const qv::chart::DisplayList drawn = chart->display_list();
      for (const auto& text : drawn.texts) texts << text.text;
      for (const auto& entry : drawn.legend) texts << entry.text;
    }
  }
  // Actions are read from the object tree, so menus that were never opened are covered.
  for (QAction* action : root.findChildren<QAction*>()) texts << action->text() << action->statusTip();
  texts.removeAll(QString());
  return texts;
}

// A text with a letter that English does not use, or a French word on its own.
bool looks_french(const QString& text) {
  // Built once and kept. "Compte de base" matches through "de", while "desk" does not, because the
  // short words must stand alone. The Unicode option makes \b treat accented letters as part of a
  // word. A word such as "Rapport", with no accent and not in the list, goes unnoticed.
  static const QRegularExpression french(
      u8("[éèêëàâîïôûùçœÉÈÊÀÂÎÔÛÇ]|\\b(?:le|la|les|des|du|de|un|une|et|ou|pour|avec|sans|aucun|aucune|est)\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return french.match(text).hasMatch();
}

// With QV_E2E_VIEWS set to a folder, the run leaves there what a trader
// saw: pictures of the windows and a copy of the reports, named after the
// run's language. Nothing is kept otherwise.
QString views_folder() { return qEnvironmentVariable("QV_E2E_VIEWS"); }

// Does nothing without the folder. A failed QVERIFY leaves this function only; the STEP that
// called it notices the failure afterwards.
void keep_view(QWidget& window, const QString& language, const QString& name) {
  const QString folder = views_folder();
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QVERIFY(window.grab().save(folder + u8("/") + language + u8("-") + name + u8(".png")));
}

void keep_report(const QString& path, const QString& language) {
  const QString folder = views_folder();
  if (folder.isEmpty()) return;
  const QFileInfo report(path);
  // The suffix names the subfolder: a.pdf in the French run goes to "fr-pdf", the HTML page to
  // "fr-html".
  const QString target = folder + u8("/") + language + u8("-") + report.completeSuffix();
  QDir().mkpath(target);
  // The report and every file written beside it (the HTML page's images).
  for (const QFileInfo& file : report.dir().entryInfoList(QDir::Files)) {
    // QFile::copy refuses to overwrite, so a file left by an earlier run would make the next copy
    // fail.
    QFile::remove(target + u8("/") + file.fileName());
    QVERIFY(QFile::copy(file.filePath(), target + u8("/") + file.fileName()));
  }
}

}  // namespace

// Everything one trading day shares between its steps.
struct Day {
  // "fr" or "en", from the data row. It is stored for the journal, switches the search for French
  // texts on and prefixes the kept views.
  QString language;
  Workspace ws;
  QString program;
  // The file lies beside Kestrune in the program folder. It does not exist until the first
  // synchronisation creates it.
  QString db;
  QString screenshot_path;
  QByteArray screenshot;
  // Created with the first day's script but not listening until a_trading_day calls start(), where
  // a failure can be reported.
  dtc_test::Server server{first_scenario(), DTC_PORT};
  // Answers the base-capital questions. It belongs to the day and not to a step because those
  // questions come before the main window; start_up checks what it recorded and then drops it.
  std::unique_ptr<ModalResponder> startup;
  // Turns null by itself when the window is destroyed, which is checked after the journal has
  // returned.
  QPointer<MainWindow> window;
  // Kept apart from the window's process object, which is gone by the time the end of the child is
  // checked.
  qint64 child_pid = -1;
  // The three emotions are read from the dialogs' own lists as they are chosen. The expected table
  // cells and database values thus follow the language of the run.
  QString evaluated_emotion;
  QString annotated_emotion;
  QString hand_emotion;
  // Filled by the opener that a_trading_day installs, so that a report is noted here instead of
  // being opened.
  std::vector<QUrl> opened;
  // The texts shown in a language other than the run's, with where.
  QStringList foreign;
  // In the English run, notes the texts of `root` that look French, apart
  // from those that stay untranslated in a window of `root`'s class.
  void look_for_french(QWidget& root, const QString& where);
  // The same for texts shown in a window of class `scope` (any window when empty).
  void look_for_french(const QStringList& texts, const QString& where, const QString& scope = {});
};

// Each line is judged alone, so one permitted line does not excuse its neighbours. Findings are
// collected and not failed at once: the run goes through to its end, and a_trading_day then
// reports them together. The French run records nothing.
void Day::look_for_french(const QStringList& texts, const QString& where, const QString& scope) {
  if (language != QLatin1String("en")) return;
  for (const QString& text : texts) {
    for (const QString& line : text.split(u'\n')) {
      if (looks_french(line) && !english_test::is_untranslated_in(scope, line.trimmed())) {
        foreign << where + u8(": ") + line;
      }
    }
  }
}

// The scope is the name of the window's actual class, so an exception granted to one kind of
// window does not hold in another.
void Day::look_for_french(QWidget& root, const QString& where) {
  look_for_french(shown_texts(root), where, QString::fromLatin1(root.metaObject()->className()));
}

// One Qt test run once per data row. Only the private slots are picked up by Qt Test; the plain
// private methods are the steps of the day, called in a fixed order by drive(), with the set-up
// before it and the database check after it.
class WholeProductTest : public QObject {
  Q_OBJECT

 private slots:
  void a_trading_day_data();
  void a_trading_day();

 private:
  void lay_out(Day& day);
  void drive_once_running(Day& day);
  void drive(Day& day);
  void start_up(Day& day);
  void sync_from_the_menu(Day& day);
  void evaluate_from_the_table(Day& day);
  void annotate_on_the_chart(Day& day);
  void add_a_trade_by_hand(Day& day);
  void write_the_reports(Day& day);
  void open_the_analysis_and_the_planner(Day& day);
  void annotations_survive_a_cycle(Day& day);
  void quit(Day& day);
  void check_the_database(Day& day);
};

// Qt Test pairs this with a_trading_day by its name. The File menu's text is spelled out per row
// on purpose: the other expected texts go through translate() and would also agree if no
// translation had been loaded, so this one proves that the language took effect.
void WholeProductTest::a_trading_day_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("file_menu");
  QTest::newRow("French") << u8("fr") << u8("Fichier");
  QTest::newRow("English") << u8("en") << u8("File");
}

// The working folder holds what the journal reads beside it; the program
// folder holds the real Kestrune in Client_DTC.
void WholeProductTest::lay_out(Day& day) {
  // Folders are made before files are copied into them, because QFile::copy creates none. A
  // failing check returns from this method only, so the caller has to ask currentTestFailed().
  Workspace& ws = day.ws;
  ws.store_language(day.language);
  ws.make_folder(u8("translations"));
  QVERIFY(QFile::copy(u8(QV_QM_FILE), ws.path(u8("translations/app_en.qm"))));
  ws.make_folder(u8("Datas"));
  for (const char* picture : {"starter.dat", "pix.dat"}) {
    QVERIFY(QFile::copy(u8(QV_BIN_DIR "/Datas/") + u8(picture), ws.path(u8("Datas/") + u8(picture))));
  }
  ws.make_folder(u8("images"));
  QVERIFY(QFile::copy(u8(QV_BIN_DIR "/images/banner.png"), ws.path(u8("images/banner.png"))));
  ws.make_folder(u8("reports"));
  ws.make_folder(u8("shots"));

  day.program = ws.make_folder(u8("program"));
  ws.make_folder(u8("program/Client_DTC"));
  const QString kestrune = ws.path(u8("program/Client_DTC/Kestrune"));
  QVERIFY(QFile::copy(u8(KESTRUNE_PROGRAM), kestrune));
  // The copy must be executable for the journal and sync_once to start it, whatever rights the
  // source file had.
  QVERIFY(QFile::setPermissions(kestrune, QFile::permissions(kestrune) | QFileDevice::ExeOwner));
  day.db = ws.path(u8("program/Client_DTC/trades.db"));
  day.screenshot_path = ws.path(u8("shots/entry.png"));
  // The same bytes serve twice: as the file picked in the evaluation dialog and as the value
  // expected in the database.
  day.screenshot = png_file(day.screenshot_path, QColor(u8("#2e8b57")));
  QVERIFY(!day.screenshot.isEmpty());

  // The child inherits the environment: short cycles, and a warning box
  // that records itself and closes should it ever find no server.
  qputenv("KESTRUNE_TEST_CYCLE_PAUSES_MS", CYCLE_PAUSES);
  // Should the warning ever be shown, this file appears; check_the_database requires that it does
  // not exist.
  qputenv("KESTRUNE_TEST_DISMISS_WARNING", ws.path(u8("kestrune-warning.txt")).toLocal8Bit());
  // A passphrase set in the surrounding environment would otherwise be inherited by the journal
  // and the child.
  qunsetenv("TRADES_DB_PASSPHRASE");
}

// Lays out the folders, starts the server, lets Kestrune fill the database once and then runs the
// journal in this very process. run_journal blocks until the journal ends, so the steps are queued
// before it. What has to hold after the end is checked last: exit status, window, child, database
// and language.
void WholeProductTest::a_trading_day() {
  QFETCH(QString, language);
  Day day;
  day.language = language;
  lay_out(day);
  if (QTest::currentTestFailed()) return;
  try {
    day.server.start();
  } catch (const std::exception& e) {
    QFAIL(qPrintable(u8("the test DTC server cannot listen on 127.0.0.1:11099 (") + u8(e.what()) + u8(")")));
  }

  // trades.db exists before the journal starts: one first synchronisation.
  QVERIFY2(sync_once(day.program,
                     [&] { return count_while_syncing(day.db, "SELECT COUNT(*) FROM sync_status") == 2; }),
           "Kestrune's first synchronisation did not finish");
  // Six trades are scripted, 3 + 2 + 1; the simulated one must not be stored, which leaves five.
  QCOMPARE(count_while_syncing(day.db, "SELECT COUNT(*) FROM trades"), 5LL);

  // The opener refers to `day`, so the previous one is put back as soon as run_journal returns,
  // before an early return can end the life of `day`.
  const qv::UrlOpener previous_opener = qv::set_url_opener([&](const QUrl& url) { day.opened.push_back(url); });
  // The accounts are new: the journal asks for each one's base capital.
  day.startup = std::make_unique<ModalResponder>(std::vector<ModalResponder::Answer>{base_capital, base_capital});
  // Must come before run_journal, which does not return while the journal lives.
  drive_once_running(day);
  StartupOptions options;
  // Shortens the pauses of the loading steps; they are not what is tested.
  options.loader_step_pause = std::chrono::milliseconds(20);
  // The program folder, not the working folder: Client_DTC with Kestrune and its database lies
  // below it.
  options.window.base_dir = day.program;
  const int status = run_journal(*qApp, options);
  qv::set_url_opener(previous_opener);
  day.startup.reset();
  if (QTest::currentTestFailed()) return;
  QCOMPARE(status, 0);
  QVERIFY(!day.window);
  QVERIFY(process_gone(day.child_pid));
  // By now the journal has ended and the child is gone, so neither can change the rows while they
  // are compared.
  check_the_database(day);
  QVERIFY2(day.foreign.isEmpty(), qPrintable(u8("French texts in the English run:\n") + day.foreign.join(u'\n')));
}

// The start-up spins events before its event loop runs: the day starts
// inside that loop, so that the journal's end ends it.
void WholeProductTest::drive_once_running(Day& day) {
  QMetaObject::invokeMethod(
      this,
      [this, &day] {
        // Level 0 means that events are being handled without a running loop. Starting there would
        // hold up the start-up, and a quit would have no loop to end, so the call queues itself
        // again and returns.
        if (QThread::currentThread()->loopLevel() < 1) return drive_once_running(day);
        drive(day);
      },
      Qt::QueuedConnection);
}

// A failed QVERIFY inside a step returns from that step alone. The macro looks at the result after
// each one and leaves drive() through end(), so that no later step works on a broken state.
#define STEP(name)                              \
  do {                                          \
    name(day);                                  \
    if (QTest::currentTestFailed()) return end(); \
  } while (false)

// The trader's day, run from inside the journal's own event loop. Whatever
// fails, the journal ends, so that its start-up returns.
void WholeProductTest::drive(Day& day) {
  // After a good run the quit step has already closed the journal and nothing is left to do. After
  // a failure the windows are closed and the loop is told to quit; otherwise run_journal would
  // never return and the test would hang.
  const auto end = [&] {
    if (!QTest::currentTestFailed()) return;  // the journal ended by itself
    QApplication::closeAllWindows();
    QCoreApplication::quit();
  };
  // The order matters. The menu's synchronisation brings in the ZBM5 trade that is evaluated next,
  // the reports and the analysis expect the six trades that exist once one was added by hand, and
  // the later cycle must follow the annotations it is meant to preserve.
  STEP(start_up);
  STEP(sync_from_the_menu);
  STEP(evaluate_from_the_table);
  STEP(annotate_on_the_chart);
  STEP(add_a_trade_by_hand);
  STEP(write_the_reports);
  STEP(open_the_analysis_and_the_planner);
  STEP(annotations_survive_a_cycle);
  STEP(quit);
  end();
}

// Waits for the main window and checks what the start-up made of the first synchronisation:
// language, questions asked, accounts, capital and trades. The window it finds is the one the
// later steps use.
void WholeProductTest::start_up(Day& day) {
  QTRY_VERIFY_WITH_TIMEOUT(shown_window<MainWindow>() != nullptr, WAIT_MS);
  day.window = shown_window<MainWindow>();
  MainWindow& w = *day.window;
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QFETCH(QString, file_menu);
  QCOMPARE(w.menuBar()->actions().value(0)->text(), file_menu);
  QCOMPARE(w.windowTitle(), window_text("Quorvane - Version 4.0"));

  // The French text is the lookup key. The placeholder is replaced after translation, since the
  // translated sentence carries it too; one question per account is expected, A before B.
  QString question = tr_("db_utils", "Veuillez renseigner le capital de base pour le compte {account} :");
  QCOMPARE(day.startup->texts(), (QStringList{QString(question).replace(u8("{account}"), ACCOUNT_A),
                                              QString(question).replace(u8("{account}"), ACCOUNT_B)}));
  // Ends this responder before the steps set up their own.
  day.startup.reset();

  QCOMPARE(w.db_file, day.db);
  QStringList accounts;
  for (int i = 0; i < w.combo_account->count(); ++i) accounts << w.combo_account->itemText(i);
  // The simulated account must be missing, although the server announces it.
  QCOMPARE(accounts, (QStringList{ACCOUNT_A, ACCOUNT_B}));
  QVERIFY(w.current_tab);
  QCOMPARE(w.current_tab->account, ACCOUNT_A);
  // The amount that base_capital typed for A, so the answer has reached the page.
  QCOMPARE(w.current_tab->base_capital, 25000.0);
  QCOMPARE(column_texts(*w.current_tab->table, COL_SYMBOL), FIRST_DAY_SYMBOLS_A);
  day.look_for_french(w, u8("main window"));
  keep_view(w, day.language, u8("main-window"));
  day.look_for_french(day.startup ? QStringList() : QStringList{question}, u8("base-capital question"));
}

void WholeProductTest::sync_from_the_menu(Day& day) {
  MainWindow& w = *day.window;
  QAction* start = menu_action(w, "Démarrage du Client DTC");
  QVERIFY(start != nullptr);
  {
    // The responder has to exist before trigger(): the box is modal, and trigger() returns only
    // once it was answered.
    ModalResponder responder({ModalResponder::accept()});
    start->trigger();
    day.look_for_french(responder.titles() + responder.texts(), u8("start box"));
    QCOMPARE(responder.titles(), QStringList{window_text("État du service DTC")});
    const QStringList lines = {window_text("DTC client démarré."), window_text("Rafraîchissement automatique démarré."),
                               window_text("Si vous fermez l’application sans arrêter le client DTC, il sera "
                                           "automatiquement arrêté.")};
    // One box with three lines, not three boxes; the third warns that closing the application
    // stops the client.
    QCOMPARE(responder.texts(), QStringList{lines.join(u'\n')});
  }
  QVERIFY(w.dtc_process);
  QCOMPARE(w.dtc_process->state(), QProcess::Running);
  // Noted now because the process object no longer exists when quit() asks whether the child has
  // gone.
  day.child_pid = w.dtc_process->processId();
  QVERIFY(w.dtc_status_indicator->styleSheet().contains(u8("background-color: green")));

  {
    ModalResponder responder({ModalResponder::enter_int(5)});
    QAction* interval = menu_action(w, "Intervalle de rafraîchissement");
    QVERIFY(interval != nullptr);
    interval->trigger();
    day.look_for_french(responder.titles() + responder.texts(), u8("interval question"));
    QCOMPARE(responder.texts(), QStringList{window_text("Intervalle (secondes) :")});
    // The answer 5 is in seconds and the timer counts milliseconds, hence 5000.
    QCOMPARE(w.refresh_timer->interval(), 5000);
    QVERIFY(w.refresh_timer->isActive());
  }

  // The platform closes more trades; the child stores them.
  day.server.set_scenario(second_scenario());
  // The script changes under the running child, whose next cycle fetches the new trades: 5 + 3 =
  // 8. While a read fails the count is -1, so the wait simply goes on.
  QTRY_COMPARE_WITH_TIMEOUT(count_while_syncing(day.db, "SELECT COUNT(*) FROM trades"), 8LL, WAIT_MS);

  // The next reload shows them.
  QSignalSpy loads(&w, &MainWindow::accounts_loaded);
  // The spy was set up after the eight trades were stored, so a reload announced earlier cannot
  // satisfy this wait.
  QVERIFY(loads.wait(WAIT_MS));
  // Asked again because the reload has intervened; the page seen before it is not relied on.
  QVERIFY(w.current_tab);
  QCOMPARE(w.current_tab->account, ACCOUNT_A);
  QCOMPARE(column_texts(*w.current_tab->table, COL_SYMBOL), SECOND_DAY_SYMBOLS_A);
  day.look_for_french(w, u8("main window after the reload"));
}

// Double-clicks the ZBM5 trade, fills in the dialog that opens and reads the result back from the
// table. Two dialogs are nested: the file choice opens while the first answer is still running,
// and the responder's second answer serves it.
void WholeProductTest::evaluate_from_the_table(Day& day) {
  AccountTab& page = *day.window->current_tab;
  const int row = row_of(page, u8("2025-03-06 13:15:00"));  // the ZBM5 trade of the second day
  QVERIFY(row >= 0);
  // Stays false if no dialog opens, if it is of another kind or if it does not take over the
  // chosen path, so the check after the double-click covers all three.
  bool filled = false;
  ModalResponder responder({[&](QWidget* d) {
                              auto* dialog = qobject_cast<TradeEvaluationDialog*>(d);
                              if (dialog == nullptr) return ModalResponder::reject()(d);
                              day.look_for_french(*dialog, u8("evaluation dialog"));
                              dialog->remarks_edit->setText(TABLE_REMARK);
                              dialog->eval_spin->setValue(4);
                              // Picks an entry other than the first; with a short list it falls
                              // back to index 1. The chart step prefers index 2, so the two trades
                              // normally carry different emotions and a mix-up would show.
                              dialog->emotion_combo->setCurrentIndex(dialog->emotion_combo->count() > 3 ? 3 : 1);
                              day.evaluated_emotion = dialog->emotion_combo->currentText();
                              // The click returns after the file dialog has been answered, so the
                              // path can be read on the next line.
                              dialog->screenshot_button->click();  // the file dialog, answered next
                              filled = dialog->screenshot_edit->text() == day.screenshot_path;
                              click_ok(dialog);
                            },
                            ModalResponder::pick_file(day.screenshot_path)});
  double_click_cell(*page.table, row, COL_SYMBOL);
  QVERIFY(filled);
  QCOMPARE(responder.titles(), (QStringList{tr_("TradeEvaluationDialog", "Évaluation du Trade"),
                                            tr_("TradeEvaluationDialog", "Sélectionner une capture d'écran")}));
  QVERIFY(day.window->current_tab);
  // Looked up afresh through current_tab, with the row searched again, so the checks do not depend
  // on the old page or row still being in place.
  const AccountTab& shown = *day.window->current_tab;
  const int after = row_of(shown, u8("2025-03-06 13:15:00"));
  QVERIFY(after >= 0);
  QCOMPARE(shown.table->item(after, COL_REMARKS)->text(), TABLE_REMARK);
  // The spin box was set to 4; the table shows evaluations with one decimal.
  QCOMPARE(shown.table->item(after, COL_EVALUATION)->text(), u8("4.0"));
  QCOMPARE(shown.table->item(after, COL_EMOTION)->text(), day.evaluated_emotion);
  QCOMPARE(shown.table->item(after, COL_SCREENSHOT)->text(), u8("[Image]"));
}

// Finds the point of one trade on the capital curve, clicks it and fills in the dialog that
// appears. The result is then looked for in the table, which shows that the chart and the table
// work on the same trade.
void WholeProductTest::annotate_on_the_chart(Day& day) {
  AccountTab& page = *day.window->current_tab;
  PlotCanvas& canvas = *page.evolution_canvas;
  QVERIFY(canvas._x_vals && canvas._capitals);
  // The point of A's NQZ5 trade of the first day.
  qsizetype point = -1;
  // A point may have no trade, so null is skipped. A has a single NQZ5 trade, so at most one point
  // matches.
  for (qsizetype k = 0; k < static_cast<qsizetype>(canvas._x_vals->size()); ++k) {
    const qv::TradeRow* t = canvas.trade_of_point(k);
    if (t != nullptr && qv::text_of((*t)[qv::TRADE_SYMBOL]) == u8("NQZ5")) point = k;
  }
  QVERIFY(point >= 0);
  const auto k = static_cast<std::size_t>(point);
  const QPoint at = canvas.data_to_display(QPointF((*canvas._x_vals)[k], (*canvas._capitals)[k])).toPoint();
  // The figure is the whole canvas; its drawing surface sits inside the frame.
  const QPoint on_surface = canvas.viewport()->mapFromParent(at);
  // Fails clearly here when the point lies outside the surface; the click would otherwise hit
  // nothing and the wait below would run its full time.
  QVERIFY(canvas.viewport()->rect().contains(on_surface));

  ModalResponder responder({[&](QWidget* d) {
                              auto* remark = d->findChild<QComboBox*>(u8("combo_rem"));
                              auto* evaluation = d->findChild<QComboBox*>(u8("combo_eval"));
                              auto* emotion = d->findChild<QComboBox*>(u8("combo_emot"));
                              auto* buttons = d->findChild<QDialogButtonBox*>(u8("buttons"));
                              // The fields are found by object name. If one is missing the dialog
                              // is rejected, so the test fails on its checks instead of using a
                              // null pointer.
                              if (!remark || !evaluation || !emotion || !buttons) return ModalResponder::reject()(d);
                              day.look_for_french(*d, u8("chart's trade dialog"));
                              remark->setEditText(CHART_REMARK);
                              evaluation->setCurrentText(u8("2"));
                              emotion->setCurrentIndex(emotion->count() > 2 ? 2 : 0);
                              day.annotated_emotion = emotion->currentText();
                              // This dialog is confirmed by Save, not OK. A message box follows
                              // it, which the second answer accepts.
                              buttons->button(QDialogButtonBox::Save)->click();
                            },
                            ModalResponder::accept()});
  QSignalSpy finished(&canvas, &PlotCanvas::trade_dialog_finished);
  QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, on_surface);
  // QSignalSpy::wait counts only signals that arrive while it waits, so the dialog has to finish
  // after mouseClick has returned, not inside it.
  QVERIFY(finished.wait(WAIT_MS));
  QCOMPARE(responder.titles(), (QStringList{tr_("PlotCanvas", "Détails du Trade"), tr_("PlotCanvas", "Enregistré")}));
  QCOMPARE(responder.texts().value(1), tr_("PlotCanvas", "Détails enregistrés."));
  day.look_for_french(responder.titles() + responder.texts(), u8("chart's save"));

  QVERIFY(day.window->current_tab);
  const AccountTab& shown = *day.window->current_tab;
  // The close time of the NQZ5 trade: its exit 1741101900 in the script.
  const int row = row_of(shown, u8("2025-03-04 15:25:00"));
  QVERIFY(row >= 0);
  QCOMPARE(shown.table->item(row, COL_REMARKS)->text(), CHART_REMARK);
  QCOMPARE(shown.table->item(row, COL_EVALUATION)->text(), u8("2.0"));
  QCOMPARE(shown.table->item(row, COL_EMOTION)->text(), day.annotated_emotion);
}

// Enters a trade that the platform never reported. It is the one trade without a hash, which is
// how check_the_database tells it from the synchronised ones.
void WholeProductTest::add_a_trade_by_hand(Day& day) {
  MainWindow& w = *day.window;
  QAction* add = menu_action(w, "Ajouter un Trade");
  QVERIFY(add != nullptr);
  ModalResponder responder({[&](QWidget* d) {
    auto* dialog = qobject_cast<AddTradeDialog*>(d);
    if (dialog == nullptr) return ModalResponder::reject()(d);
    day.look_for_french(*dialog, u8("add-trade dialog"));
    dialog->edit_trade_account->setText(ACCOUNT_A);
    dialog->edit_open_datetime->setDateTime(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
    dialog->edit_close_datetime->setDateTime(QDateTime(QDate(2025, 3, 10), QTime(10, 15)));
    dialog->edit_symbol->setText(HAND_SYMBOL);
    dialog->edit_entry_price->setText(u8("1.0825"));
    dialog->edit_exit_price->setText(u8("1.085"));
    dialog->edit_profit_loss->setText(u8("312.5"));
    dialog->edit_quantity->setText(u8("1"));
    dialog->edit_fees->setText(u8("5"));
    // Chosen by the stored value and not by the shown text, which may depend on the language.
    dialog->combo_trade_type->setCurrentIndex(dialog->combo_trade_type->findData(u8("BUY")));
    dialog->edit_remarks->setText(HAND_REMARK);
    dialog->spin_evaluation->setValue(3);
    dialog->emotion_combo->setCurrentIndex(1);
    day.hand_emotion = dialog->emotion_combo->currentText();
    click_ok(dialog);
  }});
  add->trigger();
  QCOMPARE(responder.titles(), QStringList{tr_("AddTradeDialog", "Ajouter un Trade")});
  QVERIFY(w.current_tab);
  const AccountTab& shown = *w.current_tab;
  // It closes on 10 March, after A's last synchronised trade of 7 March, so it must be the last
  // row.
  QCOMPARE(column_texts(*shown.table, COL_SYMBOL), SECOND_DAY_SYMBOLS_A + QStringList{HAND_SYMBOL});
  const int row = row_of(shown, u8("2025-03-10 10:15:00"));
  QVERIFY(row >= 0);
  QCOMPARE(shown.table->item(row, COL_REMARKS)->text(), HAND_REMARK);
  QCOMPARE(shown.table->item(row, COL_EVALUATION)->text(), u8("3.0"));
  keep_view(w, day.language, u8("account-page"));
}

// Writes the three kinds of report for account A from the menu and reads each file back. The
// annotations and the trade added by hand must already exist, as the CSV check looks for them.
void WholeProductTest::write_the_reports(Day& day) {
  MainWindow& w = *day.window;
  const QString csv = day.ws.path(u8("reports/a.csv"));
  const QString pdf = day.ws.path(u8("reports/a.pdf"));
  const QString html = day.ws.path(u8("reports/html/a.html"));
  // The page gets a folder of its own because its images are written beside it, apart from the CSV
  // and PDF files.
  day.ws.make_folder(u8("reports/html"));

  {
    // The answers are used in the order of the dialogs: the account, the file, then the closing
    // message.
    ModalResponder responder({ModalResponder::choose_item(ACCOUNT_A), ModalResponder::pick_file(csv),
                              ModalResponder::accept()});
    menu_action(w, "Exporter CSV")->trigger();
    QCOMPARE(responder.titles(), (QStringList{window_text("Sélection du compte"), window_text("Exporter en CSV"),
                                              window_text("Export CSV")}));
    QCOMPARE(responder.texts().value(2), window_text("Trades exportés dans : {file}").replace(u8("{file}"), csv));
    day.look_for_french(responder.titles() + responder.texts(), u8("CSV export"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 8);  // the header, six trades and the empty rest after the last line break
    // The single empty entry is the rest after the last line break, so no blank line stands
    // between the rows.
    QCOMPARE(lines.count(QByteArray()), 1);
    const QByteArray all = lines.join('\n');
    // Neither remark contains a quotation mark, so the search works whether or not a field is
    // quoted.
    for (const QString& text : {TABLE_REMARK, CHART_REMARK, HAND_REMARK, HAND_SYMBOL}) {
      QVERIFY2(all.contains(text.toUtf8()), qPrintable(text));
    }
  }
  {
    // Two answers only: this export asks for no account, and the title found in the PDF shows that
    // it took A, the one on screen.
    ModalResponder responder({ModalResponder::pick_file(pdf), ModalResponder::accept()});
    menu_action(w, "Exporter PDF (Rapide)")->trigger();
    QCOMPARE(responder.titles(), (QStringList{window_text("Exporter en PDF"), tr_("report_generator", "Génération PDF")}));
    day.look_for_french(responder.titles() + responder.texts(), u8("PDF export"));
    const QString text = pdf_text(pdf);
    day.look_for_french(text.split(u'\n'), u8("PDF report"));
    keep_report(pdf, day.language);
    QVERIFY2(text.contains(tr_("report_generator", "Rapport de Trading - Compte {account}").replace(u8("{account}"), ACCOUNT_A)),
             qPrintable(text));
  }
  {
    ModalResponder responder({[&](QWidget* d) {
                                auto* choice = qobject_cast<ReportChoiceDialog*>(d);
                                if (choice == nullptr) return ModalResponder::reject()(d);
                                day.look_for_french(*choice, u8("report choice"));
                                // The entry at index 1 must lead to the HTML export, which the
                                // title of the next dialog confirms.
                                choice->combo->setCurrentIndex(1);
                                click_ok(choice);
                              },
                              ModalResponder::pick_file(html), ModalResponder::accept()});
    // Cleared so that the comparison below sees the addresses opened by this report alone: exactly
    // one, the page itself.
    day.opened.clear();
    menu_action(w, "Rapport")->trigger();
    QCOMPARE(responder.titles().value(1), window_text("Exporter en HTML"));
    QCOMPARE(responder.titles().value(2), tr_("report_generator", "Génération HTML"));
    // The canonical path resolves symbolic links and is empty for a missing file, so this also
    // fails if the page was not written.
    QCOMPARE(day.opened, std::vector<QUrl>{QUrl::fromLocalFile(QFileInfo(html).canonicalFilePath())});
    QFile file(html);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    day.look_for_french(responder.titles() + responder.texts(), u8("HTML report's boxes"));
    // Tags are removed from a copy, so that element names and attributes are not taken for French
    // words.
    day.look_for_french(QString(page).remove(QRegularExpression(u8("<[^>]*>"))).split(u'\n'), u8("HTML report"));
    QVERIFY(page.contains(tr_("report_generator", "Rapport Complet - Compte {account}").replace(u8("{account}"), ACCOUNT_A)));
    QVERIFY(page.contains(HAND_SYMBOL));
    keep_report(html, day.language);
    for (const QString& image : {u8("banner.png"), u8("repartition_capital_") + ACCOUNT_A + u8(".png"),
                                 u8("repartition_trades_") + ACCOUNT_A + u8(".png"), u8("evolution_") + ACCOUNT_A + u8(".png")}) {
      // A missing image has size 0 too, so one check covers both cases.
      QVERIFY2(QFileInfo(day.ws.path(u8("reports/html/") + image)).size() > 0, qPrintable(image));
    }
  }
}

void WholeProductTest::open_the_analysis_and_the_planner(Day& day) {
  MainWindow& w = *day.window;
  {
    // Set up without answers, it only shows whether a dialog came up; none should.
    ModalResponder nothing_asked;
    menu_action(w, "Analyse Comportementale")->trigger();
    QCOMPARE(nothing_asked.titles(), QStringList{});
    GuiAnalyst* analysis = shown_window<GuiAnalyst>();
    QVERIFY(analysis != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(analysis));
    QCOMPARE(analysis->tabs->count(), 5);
    keep_view(*analysis, day.language, u8("analysis"));
    day.look_for_french(*analysis, u8("analysis window"));
    // Its cells are the analysis's own texts, in every tab.
    for (int tab = 0; tab < analysis->tabs->count(); ++tab) {
      // shown_texts leaves table cells out as the trader's data. In this window they are wording
      // of the analysis, so each tab's cells are checked here, with the exceptions of GuiAnalyst.
      auto* table = analysis->tabs->widget(tab)->findChild<QTableWidget*>();
      QVERIFY(table != nullptr);
      for (int column = 0; column < table->columnCount(); ++column) {
        day.look_for_french(column_texts(*table, column), analysis->tabs->tabText(tab), u8("GuiAnalyst"));
      }
    }
    // Account A's trades: three of the first day, two of the second and the one added by hand.
    QCOMPARE(analysis->trades_data.size(), std::size_t{6});
    auto* trades = analysis->tabs->widget(0)->findChild<QTableWidget*>();
    QVERIFY(trades != nullptr);
    QCOMPARE(trades->rowCount(), 6);
    QVERIFY(QFileInfo(day.ws.path(u8("analyse_trades_comportementale.json"))).size() > 0);
    // Only the analysis is closed here. The planner stays open, so the check in quit() that no
    // window is left also covers it.
    analysis->close();
  }
  {
    ModalResponder nothing_asked;
    menu_action(w, "Simulation et Suivi de Capital")->trigger();
    QCOMPARE(nothing_asked.titles(), QStringList{});
    CapitalTrackerWindow* planner = shown_window<CapitalTrackerWindow>();
    QVERIFY(planner != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(planner));
    QVERIFY(planner->account_selector->count() >= 1);
    QVERIFY(planner->model != nullptr);
    day.look_for_french(*planner, u8("capital planner"));
    keep_view(*planner, day.language, u8("capital-planner"));
  }
}

void WholeProductTest::annotations_survive_a_cycle(Day& day) {
  // A merge after every annotation: the child keeps them.
  const QString before = last_sync_of(day.db, ACCOUNT_A);
  QVERIFY(!before.isEmpty());
  // The emptiness test is needed: a failed read gives an empty text, which differs from `before`
  // and would otherwise pass for a new synchronisation.
  QTRY_VERIFY_WITH_TIMEOUT(last_sync_of(day.db, ACCOUNT_A) != before && !last_sync_of(day.db, ACCOUNT_A).isEmpty(),
                           WAIT_MS);
  QVERIFY(day.window->dtc_process);
  QCOMPARE(day.window->dtc_process->state(), QProcess::Running);
}

void WholeProductTest::quit(Day& day) {
  // The window is hidden, not yet destroyed, when the menu entry returns, so it can still be read
  // below. Its destruction is checked after run_journal.
  MainWindow& w = *day.window;
  ModalResponder nothing_asked;
  menu_action(w, "Quitter")->trigger();
  QCOMPARE(nothing_asked.titles(), QStringList{});
  QVERIFY(!w.isVisible());
  QVERIFY(!w.dtc_process);
  // The journal must have ended the child and waited for it before the menu entry returns; there
  // is no further waiting here.
  QVERIFY(process_gone(day.child_pid));
  QVERIFY(w.dtc_status_indicator->styleSheet().contains(u8("background-color: red")));
  // The program ends once no window is left on screen.
  QStringList left;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Class and title are collected so that a failure names the window that stayed open.
    if (window->isVisible()) left << QString::fromLatin1(window->metaObject()->className()) + u8(" ") + window->windowTitle();
  }
  QCOMPARE(left, QStringList{});
}

// Reads the final state in one go. It compares values together with their kind, so a number stored
// as text would fail, and the screenshot byte for byte.
void WholeProductTest::check_the_database(Day& day) {
  const QString& db = day.db;
  QVERIFY2(!QFile::exists(day.ws.path(u8("kestrune-warning.txt"))), "Kestrune showed its no-server warning");
  COMPARE_ROWS(query(db, "SELECT trade_account, base_capital FROM accounts ORDER BY trade_account"),
           (Rows{{ACCOUNT_A, 25000.0}, {ACCOUNT_B, 10000.0}}));
  // A has 3 + 2 + 1 by hand = 6, B has 2 + 1 = 3; an extra group would be a simulated account.
  COMPARE_ROWS(query(db, "SELECT trade_account, COUNT(*) FROM trades GROUP BY trade_account ORDER BY trade_account"),
           (Rows{{ACCOUNT_A, 6LL}, {ACCOUNT_B, 3LL}}));
  // No trade twice: by its hash, by its id, or by what it is.
  COMPARE_ROWS(query(db, "SELECT trade_hash FROM trades WHERE trade_hash IS NOT NULL GROUP BY trade_hash "
                     "HAVING COUNT(*) > 1"),
           Rows{});
  // COUNT(DISTINCT id) skips NULL, so a missing id fails this as well as a repeated one.
  COMPARE_ROWS(query(db, "SELECT COUNT(*) = COUNT(DISTINCT id) FROM trades"), (Rows{{1LL}}));
  COMPARE_ROWS(query(db, "SELECT trade_account, open_datetime, close_datetime, symbol FROM trades GROUP BY "
                     "trade_account, open_datetime, close_datetime, symbol HAVING COUNT(*) > 1"),
           Rows{});
  // Exactly one trade has no hash: the one entered by hand.
  COMPARE_ROWS(query(db, "SELECT COUNT(*) FROM trades WHERE trade_hash IS NULL"), (Rows{{1LL}}));
  COMPARE_ROWS(query(db, "SELECT COUNT(*) FROM trades WHERE trade_account LIKE 'Sim%'"), (Rows{{0LL}}));

  // The new trades, with the annotations of the day.
  COMPARE_ROWS(query(db, "SELECT symbol, close_datetime, remarks, evaluation, emotion_state, screenshot FROM trades "
                     "WHERE trade_account = ? ORDER BY close_datetime",
                 {qv::Value(ACCOUNT_A)}),
           (Rows{
               {u8("ESZ5"), u8("2025-03-03 14:40:00"), qv::Value(), qv::Value(), qv::Value(), qv::Value()},
               {u8("NQZ5"), u8("2025-03-04 15:25:00"), CHART_REMARK, 2.0, day.annotated_emotion, qv::Value()},
               {u8("ESZ5"), u8("2025-03-05 09:55:00"), qv::Value(), qv::Value(), qv::Value(), qv::Value()},
               {u8("ZBM5"), u8("2025-03-06 13:15:00"), TABLE_REMARK, 4.0, day.evaluated_emotion, day.screenshot},
               {u8("ESZ5"), u8("2025-03-07 11:50:00"), qv::Value(), qv::Value(), qv::Value(), qv::Value()},
               {HAND_SYMBOL, u8("2025-03-10 10:15:00"), HAND_REMARK, 3.0, day.hand_emotion, qv::Value()},
           }));
  // The missing hash selects the trade entered by hand. Its quantity and fees were typed as "1"
  // and "5" and are expected as real numbers, and the type is the stored "BUY" in both languages.
  COMPARE_ROWS(query(db, "SELECT open_datetime, entry_price, exit_price, profit_loss, quantity, fees, trade_type FROM "
                     "trades WHERE trade_hash IS NULL"),
           (Rows{{u8("2025-03-10 09:30:00"), 1.0825, 1.085, 312.5, 1.0, 5.0, u8("BUY")}}));
  // B was never annotated or edited; its three trades must simply be there, with the times of the
  // script.
  COMPARE_ROWS(query(db, "SELECT symbol, close_datetime FROM trades WHERE trade_account = ? ORDER BY close_datetime",
                 {qv::Value(ACCOUNT_B)}),
           (Rows{{u8("CLJ5"), u8("2025-03-03 16:10:00")},
                 {u8("GCJ5"), u8("2025-03-04 10:30:00")},
                 {u8("CLJ5"), u8("2025-03-06 15:40:00")}}));
}

int main(int argc, char** argv) {
  // The journal's windows are real X11 windows on a private server.
  e2e::VirtualDisplay display(1600, 1000);
  // Without a display no window can open, so the program reports why and fails before Qt starts.
  if (!display.ok()) {
    std::fprintf(stderr, "FAIL: %s\n", display.error().c_str());
    return 1;
  }
  // Qt reads both variables while QApplication is being built, so they must be set before it. The
  // display was created earlier still and is therefore destroyed after the application that uses
  // it.
  qputenv("DISPLAY", QByteArray::fromStdString(display.name()));
  qputenv("QT_QPA_PLATFORM", "xcb");
  set_up_main_window_module();
  QApplication app(argc, argv);
  WholeProductTest test;
  // qExec returns the number of failed checks, so 0 means success to the caller.
  return QTest::qExec(&test, argc, argv);
}

#include "test_whole_product.moc"
