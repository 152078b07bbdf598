// The journal's start-up: language choice, translation, style, theme, splash and loader, then the main window; and the English build.
#include "main_window.h"
#include "shell_test_support.h"
#include "splash_screen.h"
#include "startup.h"
#include "theme_manager.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// What one start-up showed, watched from the event loop it runs.
struct StartupRun {
  QStringList dialogs;  // "title|text" of each dialog, in order
  QList<int> progress;  // the splash's progress bar after each change
  QString splash_text;  // the splash picture label's text when first seen
  bool splash_hidden_when_window_shown = false;
  QStringList menus;
  QString style;
  QString style_sheet;
};

// Starts the journal once and records what it showed. The responder answers the modal dialogs from
// the given list while a timer, ticking inside the event loop that run_journal runs, looks for the
// splash and then the main window. The timer closes the window so that the run can end, and the
// style and the dialogs are read afterwards.
StartupRun run_startup(std::vector<ModalResponder::Answer> answers, const QString& base_dir) {
  StartupRun run;
  ModalResponder responder(std::move(answers));
  // A QPointer turns null when the splash is destroyed, so the timer never touches a dead widget.
  // The splash must therefore still exist, hidden, when the main window is first seen: a deleted
  // one would leave splash_hidden_when_window_shown false.
  QPointer<CustomSplashScreen> watched;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* splash = qobject_cast<CustomSplashScreen*>(w); splash != nullptr && !watched) {
        watched = splash;
        run.splash_text = splash->image_label->text();
        // Values are recorded only from this connection on, so the splash has to be found before
        // its bar first moves. The lambda keeps a reference to run, so the bar must not change
        // after this function has returned.
        QObject::connect(splash->progress_bar, &QProgressBar::valueChanged, [&run](int v) { run.progress << v; });
      }
      // The window's constructor can open the no-database dialog, so a tick may find a window that
      // is not shown yet. Waiting for isVisible() keeps it from being read and closed half built.
      if (auto* window = qobject_cast<MainWindow*>(w); window != nullptr && window->isVisible()) {
        run.splash_hidden_when_window_shown = watched && !watched->isVisible();
        run.menus = shell_test::menu_tree(*window);
        window->close();
      }
    }
  });
  watcher.start(10);
  StartupOptions options;
  // With a tick every 10 ms, about twenty fit into one pause, which gives the watcher time to find
  // the splash between steps.
  options.loader_step_pause = std::chrono::milliseconds(200);
  options.window.base_dir = base_dir;
  const int status = run_journal(*qApp, options);
  // A failed status only warns; the caller's comparisons still run on whatever was recorded.
  if (status != 0) qWarning("start-up ended with %d", status);
  // Under an application style sheet the style in force is a wrapper; without
  // the sheet it is the style that was set.
  const QString sheet = qApp->styleSheet();
  // The application object outlives this run, so clearing the sheet also keeps it out of the next
  // one.
  qApp->setStyleSheet(QString());
  run.style = QApplication::style()->name();
  run.style_sheet = sheet;
  for (const shell_test::SeenDialog& d : responder.seen()) run.dialogs << d.title + u'|' + d.text;
  return run;
}

// These constants have the "title|text" form that run_startup builds for each dialog seen, so they
// can be compared directly.
const QString NO_DATABASE_FR =
    u8("Base de données|Aucune base de données trouvée.\nLe client DTC doit créer trades.db dans Client_DTC.");
const QString NO_DATABASE_EN = u8("Database|No database found.\nThe DTC client must create trades.db in Client_DTC.");
// Expected in English whichever language is then picked, although the untranslated interface is
// French.
const QString QUESTION = u8("Select Language|Please select a language:");

void remove_translators() {
  // findChildren returns a separate list, so deleting inside the loop is fine. It finds only
  // translators that have the application as an ancestor.
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

}  // namespace

// QTEST_MAIN makes one application object for all the tests, so an installed translator or a style
// sheet would carry over from one test to the next. Each test sets up its own Workspace and puts
// its files there before building any window.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and each data row, even a failed one. Without it,
  // the translator of the "English stored" row would still be active in the next row, which
  // expects French.
  void cleanup() { remove_translators(); }

  void start_up_sequence_data() {
    QTest::addColumn<QString>("stored");       // null: nothing stored
    QTest::addColumn<QString>("translation");  // "valid", "bad" or "missing"
    QTest::addColumn<QString>("answer");       // to the language question: an item, or "cancel"
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QString>("stored_after");
    QTest::addColumn<QString>("first_menu");
    QTest::newRow("French stored") << u8("fr") << u8("valid") << QString() << QStringList{NO_DATABASE_FR} << u8("fr")
                                   << u8("Fichier");
    QTest::newRow("English stored") << u8("en") << u8("valid") << QString() << QStringList{NO_DATABASE_EN} << u8("en")
                                    << u8("File");
    // A translation that cannot be loaded adds an error dialog and falls back to French, yet the
    // stored choice stays "en".
    QTest::newRow("English stored, no translations folder")
        << u8("en") << u8("missing") << QString()
        << QStringList{u8("Error|Translation file not found:\ntranslations/app_en.qm"), NO_DATABASE_FR} << u8("en")
        << u8("Fichier");
    QTest::newRow("English stored, not a translation file")
        << u8("en") << u8("bad") << QString()
        << QStringList{u8("Error|Unable to load translation:\ntranslations/app_en.qm"), NO_DATABASE_FR} << u8("en")
        << u8("Fichier");
    // An unknown value counts as an answer already given: no question, French texts, and "de" is
    // left as it was.
    QTest::newRow("another value stored") << u8("de") << u8("valid") << QString() << QStringList{NO_DATABASE_FR}
                                          << u8("de") << u8("Fichier");
    QTest::newRow("nothing stored, English chosen") << QString() << u8("valid") << u8("English")
                                                    << QStringList{QUESTION, NO_DATABASE_EN} << u8("en") << u8("File");
    QTest::newRow("nothing stored, French chosen") << QString() << u8("valid") << u8("Français")
                                                   << QStringList{QUESTION, NO_DATABASE_FR} << u8("fr") << u8("Fichier");
    // Cancelling gives French for this run but stores nothing, so the value afterwards is still
    // null.
    QTest::newRow("nothing stored, question cancelled") << QString() << u8("valid") << u8("cancel")
                                                        << QStringList{QUESTION, NO_DATABASE_FR} << QString()
                                                        << u8("Fichier");
  }
  void start_up_sequence() {
    QFETCH(QString, stored);
    QFETCH(QString, translation);
    QFETCH(QString, answer);
    QFETCH(QString, first_menu);
    Workspace ws;
    // Null, not empty, is what marks a column as unused here and for the answer below.
    if (!stored.isNull()) ws.store_language(stored);
    if (translation != u8("missing")) ws.make_folder(QStringLiteral("translations"));
    if (translation == u8("valid")) QFile::copy(QString::fromUtf8(QV_QM_FILE), ws.path(QStringLiteral("translations/app_en.qm")));
    if (translation == u8("bad")) ws.write_file(QStringLiteral("translations/app_en.qm"), "not a translation file");

    std::vector<ModalResponder::Answer> answers;
    if (!answer.isNull()) {
      answers.push_back(answer == u8("cancel") ? ModalResponder::reject() : ModalResponder::choose_item(answer));
    }
    // The question, if asked, comes first, so its answer is queued ahead of this one. The two
    // translation error rows show two dialogs with this single answer, and so rely on what
    // ModalResponder does once its list is used up.
    answers.push_back(ModalResponder::accept());
    const StartupRun run = run_startup(std::move(answers), ws.make_folder(QStringLiteral("program")));

    QTEST(run.dialogs, "dialogs");
    QTEST(ws.stored_language(), "stored_after");
    // If no window was seen, value(0) is an empty string and the check fails without an
    // out-of-range access. The added ": " makes the whole menu title match, not just its
    // beginning.
    QVERIFY2(run.menus.value(0).startsWith(first_menu + u8(": ")), qPrintable(run.menus.join(u'\n')));
    QCOMPARE(run.progress, (QList<int>{20, 50, 80, 100}));
    QVERIFY(run.splash_hidden_when_window_shown);
    // The splash follows the same language as the menus, so the translator has to be installed
    // before the splash text is set.
    QCOMPARE(run.splash_text, first_menu == u8("File") ? u8("Loading the program...") : u8("Chargement du programme..."));
    QCOMPARE(run.style, u8("fusion"));
    QCOMPARE(run.style_sheet, qv::application_style_sheet(*qv::COLOR_THEMES.find(u8("BlackGold"))));
  }

  void splash_picture_and_window_icon_are_read_from_the_working_directory() {
    Workspace ws;
    ws.make_folder(QStringLiteral("Datas"));
    for (const char* name : {"starter.dat", "pix.dat"}) {
      QVERIFY(QFile::copy(QString::fromUtf8(QV_DATAS_DIR) + u'/' + u8(name), ws.path(u8("Datas/") + u8(name))));
    }
    CustomSplashScreen splash;
    QCOMPARE(splash.size(), QSize(480, 720));
    QCOMPARE(splash.image_label->pixmap().size(), QSize(480, 700));
    // The label is centred across the splash: (480 - 330) / 2 = 75. It ends at 625 + 30 = 655,
    // inside the 700 pixels of the picture.
    QCOMPARE(splash.copyright_label->geometry(), QRect(75, 625, 330, 30));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    splash.close();

    // Must exist before the window, whose constructor opens the no-database dialog and would
    // otherwise wait for a user.
    ModalResponder no_database;
    MainWindow window(MainWindowSetup{ws.path(), {}});
    QVERIFY(!window.windowIcon().isNull());
  }

  void english_build_shows_english_texts() {
    Workspace ws;
    // Owned by the application so that cleanup() finds it even when a check below returns early.
    auto* translator = new QTranslator(qApp);
    QVERIFY(translator->load(QString::fromUtf8(QV_QM_FILE)));
    // Has to come before the window is built for its texts to come out in English.
    QCoreApplication::installTranslator(translator);

    // Held outside the block so that the window outlives the first responder, which is gone before
    // theme_box starts collecting its own dialogs.
    std::unique_ptr<MainWindow> owned;
    {
      ModalResponder responder({ModalResponder::accept()});
      owned = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
      QCOMPARE(responder.texts(), QStringList{u8("No database found.\nThe DTC client must create trades.db in Client_DTC.")});
    }
    MainWindow& window = *owned;
    QCOMPARE(window.windowTitle(), u8("Quorvane - Version 4.0"));
    QCOMPARE(shell_test::menu_tree(window),
             (QStringList{u8("File: Choose Database | Load Data | --- | Change Language | --- | Quit"),
                          u8("Tools: Report | Export PDF (Quick) | Export CSV | --- | Current Account Snapshot | --- | "
                             "Averaging Down | Risk Management | --- | Add a Trade | Delete a Trade | "
                             "Filter Trades by Date | Delete an Account | --- | Trade Analysis | Behavioural Analysis | "
                             "--- | Capital Simulation and Tracking"),
                          u8("DTC Client: Refresh Interval | Start DTC Client | Stop DTC Client"),
                          u8("Theme: Light Theme | Dark Theme | Blue Theme | BlackGold Theme | --- | Customise Theme..."),
                          u8("Help: Advanced Statistics Documentation | Documentation | --- | About")}));
    QStringList labels;
    for (QLabel* label : window.centralWidget()->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) labels << label->text();
    }
    QCOMPARE(labels, (QStringList{u8("Account:"), u8("DTC Client status:")}));

    // The theme entries still pass the themes' own names.
    ModalResponder theme_box({ModalResponder::accept()});
    QAction* light = shell_test::menu_entry(window, u8("Light Theme"));
    QVERIFY(light != nullptr);
    light->trigger();
    // The menu shows the English name but the French one is stored, so the saved theme does not
    // depend on the interface language. The message below mixes both for the same reason.
    QCOMPARE(qv::load_theme_config(), u8("Thème Clair"));
    QCOMPARE(theme_box.texts(), QStringList{u8("Theme changed: Thème Clair\nRestart the application.")});

    CustomThemeDialog editor;
    QCOMPARE(editor.windowTitle(), u8("Customise Theme"));
    QCOMPARE(editor.save_button()->text(), u8("Save"));
    QStringList rows;
    for (QLabel* label : editor.findChildren<QLabel*>()) rows << label->text();
    // Rows are checked by position: index 30 is the 31st label, directly followed by the icon
    // size. Adding or moving a row in the dialog shifts these indexes, and value() gives an empty
    // string past the end.
    QCOMPARE(rows.value(0), u8("General background"));
    QCOMPARE(rows.value(30), u8("Chart title colour"));
    QCOMPARE(rows.value(31), u8("Toolbar icon size"));
  }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
