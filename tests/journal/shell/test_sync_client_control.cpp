// Starting and stopping the synchronisation client from the main window, with a test double in its place.
#include "main_window.h"
#include "shell_test_support.h"
#include "sync_client_process.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>

using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Starts and stops the DTC client through MainWindow's own slots and checks the message shown, the
// lamp's style sheet, the refresh timer and the child process. Setup ties these together: it puts
// a client double in a program folder, builds the window on it, and answers the message box that
// each slot opens. The double records its launches in a workspace file, which launches() reads
// back. Since the child writes that file in its own time, tests poll for the record before they
// rely on it or stop the client.
QString u8(const char* text) { return QString::fromUtf8(text); }

const QString TIMER_LINES = u8("Rafraîchissement automatique démarré.\n"
                               "Si vous fermez l’application sans arrêter le client DTC, il sera automatiquement arrêté.");

QString lamp(const char* colour) {
  return u8("background-color: ") + u8(colour) + u8("; border: 1px solid black; border-radius: 8px;");
}

// A bound for what the child does on its own (start, write its arguments,
// end): it only turns a hang into a failure, so it is generous.
constexpr int CHILD_WAIT_MS = 60000;

// Signal 0 delivers nothing and only asks whether the process exists. The pid > 0 guard matters
// because kill() takes 0 as the caller's own process group, and QProcess::processId() gives 0 when
// nothing runs. A child that has ended but was not waited for still counts as present.
bool process_gone(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH; }

// A window whose program folder holds the client double (unless `with_client` is false).
struct Setup {
  explicit Setup(bool with_client = true, std::chrono::milliseconds stop_wait = std::chrono::milliseconds(5000)) {
    program = ws.make_folder(QStringLiteral("program"));
    if (with_client) shell_test::install_kestrune_double(program);
    ModalResponder no_database;
    window = std::make_unique<MainWindow>(MainWindowSetup{program, stop_wait});
  }
  QList<QStringList> launches() const { return shell_test::recorded_launches(ws.path(QStringLiteral("kestrune_args.txt"))); }
  QString start() {
    // The responder has to exist before the slot runs, since the box is answered while the slot is
    // still executing. If no box appears, value(0) gives an empty string, so the caller's
    // comparison fails without an out-of-range access.
    ModalResponder responder({ModalResponder::accept()});
    window->on_start_refresh();
    return responder.texts().value(0);
  }
  QString stop() {
    ModalResponder responder({ModalResponder::accept()});
    window->on_stop_refresh();
    return responder.texts().value(0);
  }
  QString lamp_style() const { return window->dtc_status_indicator->styleSheet(); }

  // Members are destroyed in reverse order, so the window goes first, while the workspace that
  // holds its program folder still exists.
  Workspace ws;
  QString program;
  std::unique_ptr<MainWindow> window;
};

}  // namespace

class SyncClientControlTest : public QObject {
  Q_OBJECT

 private slots:
  void start_launches_the_client_once_and_stop_ends_it() {
    Setup s;
    QCOMPARE(s.lamp_style(), lamp("red"));
    QCOMPARE(s.start(), u8("DTC client démarré.\n") + TIMER_LINES);
    QCOMPARE(s.lamp_style(), lamp("green"));
    QTRY_COMPARE_WITH_TIMEOUT(s.launches().size(), 1, CHILD_WAIT_MS);
    QCOMPARE(s.launches().first(),
             (QStringList{s.program + u8("/Client_DTC/Kestrune"), u8("-n"), u8("127.0.0.1"), u8("-l"), u8("-p"),
                          u8("11099"), u8("-q"), u8("11098")}));
    QVERIFY(s.window->refresh_timer->isActive());
    QCOMPARE(s.window->refresh_timer->interval(), 60000);

    // The same QProcess pointer after a second start shows that the running client was kept, not
    // replaced.
    QProcess* first = s.window->dtc_process.get();
    QCOMPARE(s.start(), u8("DTC client déjà en cours.\n") + TIMER_LINES);
    QCOMPARE(s.window->dtc_process.get(), first);

    // The pid is read now because stop() releases the QProcess, after which `first` dangles.
    const qint64 pid = first->processId();
    QCOMPARE(s.stop(), u8("Rafraîchissement automatique arrêté.\nClient DTC arrêté."));
    QCOMPARE(s.lamp_style(), lamp("red"));
    QVERIFY(!s.window->dtc_process);
    QVERIFY(!s.window->refresh_timer->isActive());
    // Checked without polling: the child must be gone by the time the stop slot returns.
    QVERIFY(process_gone(pid));

    QCOMPARE(s.start(), u8("DTC client démarré.\n") + TIMER_LINES);
    // The record accumulates over the test: one launch from the first start, none from the
    // repeated one, one from this start.
    QTRY_COMPARE_WITH_TIMEOUT(s.launches().size(), 2, CHILD_WAIT_MS);
    QCOMPARE(s.stop(), u8("Rafraîchissement automatique arrêté.\nClient DTC arrêté."));
  }

  void client_that_ended_by_itself_turns_the_lamp_red_and_is_started_again() {
    Setup s;
    s.ws.write_file(QStringLiteral("kestrune_exit_now"), "");
    QCOMPARE(s.start(), u8("DTC client démarré.\n") + TIMER_LINES);
    // Polling runs the event loop, which the window needs to learn that the child has ended.
    QTRY_COMPARE_WITH_TIMEOUT(s.lamp_style(), lamp("red"), CHILD_WAIT_MS);
    QVERIFY(s.window->dtc_process);  // still held until a start or a stop
    QCOMPARE(s.start(), u8("DTC client démarré.\n") + TIMER_LINES);
    QTRY_COMPARE_WITH_TIMEOUT(s.launches().size(), 2, CHILD_WAIT_MS);
  }

  void missing_client_is_reported_and_the_timer_runs_all_the_same() {
    Setup s(false);
    const QString text = s.start();
    QVERIFY2(text.startsWith(u8("Erreur DTC : ")) && text.size() > u8("Erreur DTC : ").size(), qPrintable(text));
    QVERIFY(text.endsWith(u8("\n") + TIMER_LINES));
    // One line break follows the error and one lies inside TIMER_LINES, so the error itself must
    // fit on one line.
    QCOMPARE(text.count(u'\n'), 2);
    QCOMPARE(s.lamp_style(), lamp("red"));
    QVERIFY(!s.window->dtc_process);
    QVERIFY(s.window->refresh_timer->isActive());
  }

  void stop_without_a_client() {
    Setup s;
    ModalResponder responder({ModalResponder::accept()});
    s.window->on_stop_refresh();
    QCOMPARE(responder.titles(), QStringList{u8("Arrêt du service DTC")});
    QCOMPARE(responder.texts(), QStringList{u8("Rafraîchissement automatique arrêté.\nPas de client DTC en cours.")});
    QCOMPARE(s.lamp_style(), lamp("red"));
  }

  void stop_kills_a_client_that_ignores_the_request() {
    // A wait of 300 ms instead of the default 5000 keeps the test short, as this client will use
    // up all of it.
    Setup s(true, std::chrono::milliseconds(300));
    s.ws.write_file(QStringLiteral("kestrune_ignore_term"), "");
    s.start();
    QTRY_COMPARE_WITH_TIMEOUT(s.launches().size(), 1, CHILD_WAIT_MS);
    const qint64 pid = s.window->dtc_process->processId();
    QCOMPARE(s.stop(), u8("Rafraîchissement automatique arrêté.\nClient DTC arrêté."));
    QVERIFY(process_gone(pid));
  }

  void closing_the_window_stops_the_client() {
    Setup s;
    s.start();
    QTRY_COMPARE_WITH_TIMEOUT(s.launches().size(), 1, CHILD_WAIT_MS);
    const qint64 pid = s.window->dtc_process->processId();
    // Quit is found by position, the last entry of the first menu, so the text check below catches
    // a reordered menu.
    QAction* quit = s.window->menuBar()->actions().first()->menu()->actions().last();
    QCOMPARE(quit->text(), u8("Quitter"));
    ModalResponder nothing_asked;
    quit->trigger();
    QVERIFY(nothing_asked.seen().empty());
    QVERIFY(!s.window->isVisible());
    QVERIFY(!s.window->dtc_process);
    QCOMPARE(s.lamp_style(), lamp("red"));
    QVERIFY(process_gone(pid));
  }

  void closing_without_a_client_leaves_the_lamp() {
    Setup s;
    // The lamp is set green by hand with no process behind it, which shows that closing resets it
    // only when there is a client to stop.
    s.window->update_dtc_indicator(true);
    s.window->close();
    QCOMPARE(s.lamp_style(), lamp("green"));
  }

  void client_program_beside_the_journal() {
    QCOMPARE(sync_client_program(u8("/opt/q")), u8("/opt/q/Client_DTC/Kestrune"));
    QCOMPARE(sync_client_arguments(),
             (QStringList{u8("-n"), u8("127.0.0.1"), u8("-l"), u8("-p"), u8("11099"), u8("-q"), u8("11098")}));
  }
};

QTEST_MAIN(SyncClientControlTest)
#include "test_sync_client_control.moc"
