// The main window: menus, the database choice, account loading and reloads, and its commands.
#include "account_tab.h"
#include "analyse_compportemental_window.h"
#include "db_utils.h"
#include "main_window.h"
#include "shell_test_support.h"
#include "suivi_capital_module.h"
#include "theme_manager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using shell_test::AccountFixture;
using shell_test::ModalResponder;
using shell_test::Workspace;
using shell_test::menu_entry;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QStringList combo_items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}


// A window over a workspace whose saved database holds these accounts.
struct WindowOverDb {
  // The database and db_path.json must be in place before the window is built, because its
  // constructor already loads the accounts. The "program" folder is not created here, so no client
  // database can take precedence over the saved one. Being declared last, the window is also
  // destroyed first.
  explicit WindowOverDb(Workspace& ws, const std::vector<AccountFixture>& accounts, int trades = 2)
      : db(ws.path(QStringLiteral("journal.db"))) {
    shell_test::make_trades_db(db, accounts, trades);
    ws.write_file(QStringLiteral("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
    window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(QStringLiteral("program")), {}});
  }
  QString db;
  std::unique_ptr<MainWindow> window;
};

// A window with no database: its warning is answered while it is built.
std::unique_ptr<MainWindow> window_without_db(Workspace& ws) {
  // Lives exactly as long as the construction takes, so the caller can set up a responder of its
  // own without this one answering in its place.
  ModalResponder responder;
  return std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
}

// Drops the translators a test installed on the application.
void remove_translators() {
  // findChildren returns a separate list, so deleting the translators inside the loop does not
  // disturb it. It finds those that are children of the application object.
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

// In the format of menu_tree, one text per menu. Separators and order are part of the comparison,
// so moving an entry means changing this list as well.
const QStringList FRENCH_MENUS = {
    u8("Fichier: Choisir la DB | Charger les données | --- | Changer de langue | --- | Quitter"),
    u8("Outils: Rapport | Exporter PDF (Rapide) | Exporter CSV | --- | Snapshot Compte Courant | --- | "
       "Moyennage à la Baisse | Gestion du Risque | --- | Ajouter un Trade | Supprimer un Trade | "
       "Filtrer les Trades par date | Supprimer un compte | --- | Trades Analyse | Analyse Comportementale | --- | "
       "Simulation et Suivi de Capital"),
    u8("Client DTC: Intervalle de rafraîchissement | Démarrage du Client DTC | Arrêt du Client DTC"),
    u8("Thème: Thème Clair | Thème Foncé | Thème Bleu | Thème BlackGold | --- | Personnaliser le Thème..."),
    u8("Aide: Documentation Statistiques Avancées | Documentation | --- | À propos"),
};

}  // namespace

// Each test creates its Workspace before its window, because the window looks for its saved
// database, theme and translations in the working directory. A slot ending in _data supplies the
// rows for the slot of the same name. A modal dialog blocks the call that opens it, so its
// ModalResponder has to exist before the command runs, with the answers listed in the order the
// dialogs appear.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A failed test must not leave its translation installed for the next ones.
  void cleanup() { remove_translators(); }

  void menus_list_every_entry_in_order() {
    Workspace ws;
    ModalResponder responder;  // the missing database's warning
    MainWindow window(MainWindowSetup{ws.path(), {}});
    QCOMPARE(shell_test::menu_tree(window), FRENCH_MENUS);
    QCOMPARE(window.windowTitle(), u8("Quorvane - Version 4.0"));
    QCOMPARE(window.size(), QSize(1220, 800));
    QStringList status_tips;
    // Every title has a menu at this point: one without would already have failed the comparison
    // with FRENCH_MENUS, so title->menu() is not null.
    for (QAction* title : window.menuBar()->actions()) {
      for (QAction* entry : title->menu()->actions()) {
        if (!entry->statusTip().isEmpty()) status_tips << entry->text() + u8(": ") + entry->statusTip();
        QVERIFY(entry->shortcut().isEmpty());
      }
    }
    // The whole list is compared, so a status tip added to another entry fails here too.
    QCOMPARE(status_tips,
             (QStringList{u8("Snapshot Compte Courant: Copier l’image du compte dans le presse-papier"),
                          u8("Simulation et Suivi de Capital: Ouvrir le module de simulation et suivi de capital")}));
    QVERIFY(window.menuBar()->styleSheet().contains(u8("QMenu::separator {background: gray;height: 1px;margin: 5px 0;}")));
  }

  // The rows go down the order of precedence: the client's file beside the program, then the
  // default file when nothing is saved, then nothing at all.
  void database_choice_data() {
    QTest::addColumn<QStringList>("client_accounts");  // empty: no Client_DTC/trades.db
    QTest::addColumn<QStringList>("saved_accounts");   // empty: no saved database
    QTest::addColumn<QStringList>("default_accounts"); // empty: no trading_journal.db
    QTest::addColumn<QString>("expected_db");          // relative to the workspace; empty: none
    QTest::addColumn<QStringList>("expected_items");
    QTest::addColumn<QStringList>("expected_dialogs");
    QTest::newRow("client database beside the program wins over the saved one")
        << QStringList{u8("A1"), u8("A2")} << QStringList{u8("S1")} << QStringList{}
        << u8("program/Client_DTC/trades.db") << QStringList{u8("A1"), u8("A2")} << QStringList{};
    QTest::newRow("nothing saved: the default file in the working directory")
        << QStringList{} << QStringList{} << QStringList{u8("D1")} << u8("trading_journal.db")
        << QStringList{u8("D1")} << QStringList{};
    QTest::newRow("no database at all")
        << QStringList{} << QStringList{} << QStringList{} << QString() << QStringList{}
        << QStringList{u8("Aucune base de données trouvée.\nLe client DTC doit créer trades.db dans Client_DTC."),
                       u8("Aucune base de données n’a été sélectionnée.")};
  }
  void database_choice() {
    QFETCH(QStringList, client_accounts);
    QFETCH(QStringList, saved_accounts);
    QFETCH(QStringList, default_accounts);
    QFETCH(QString, expected_db);
    Workspace ws;
    // Only the name is given, so the base capital keeps its default of 1000 and loading asks no
    // question about it.
    const auto fixtures = [](const QStringList& names) {
      std::vector<AccountFixture> out;
      for (const QString& n : names) out.push_back({n});
      return out;
    };
    if (!client_accounts.isEmpty()) {
      // SQLite creates a missing file but not a missing folder, so the folder has to come first.
      ws.make_folder(QStringLiteral("program/Client_DTC"));
      shell_test::make_trades_db(ws.path(QStringLiteral("program/Client_DTC/trades.db")), fixtures(client_accounts));
    }
    if (!saved_accounts.isEmpty()) {
      shell_test::make_trades_db(ws.path(QStringLiteral("saved.db")), fixtures(saved_accounts));
      // A relative path, which resolves against the workspace because that is the working
      // directory.
      ws.write_file(QStringLiteral("db_path.json"), "{\"db_path\": \"saved.db\"}");
    }
    if (!default_accounts.isEmpty()) {
      shell_test::make_trades_db(ws.path(QStringLiteral("trading_journal.db")), fixtures(default_accounts));
    }
    ws.make_folder(QStringLiteral("program"));

    // Covers both the constructor and the explicit load, so the expected dialogs are those of the
    // two steps together.
    ModalResponder responder;
    MainWindow window(MainWindowSetup{ws.path(QStringLiteral("program")), {}});
    window.on_load_db();

    // The client database is found through the absolute program folder and is reported as an
    // absolute path. The default file is reported by its bare name, trading_journal.db.
    const QString expected_path = expected_db.startsWith(u8("program"))
                                      ? ws.path(expected_db)
                                      : expected_db;
    QCOMPARE(window.db_file, expected_path);
    QTEST(combo_items(*window.combo_account), "expected_items");
    QTEST(responder.texts(), "expected_dialogs");
    if (expected_db.isEmpty()) {
      QVERIFY(!window.current_tab);
      // When no database is found, no choice may be written down either.
      QVERIFY(!QFile::exists(ws.path(QStringLiteral("db_path.json"))));
    } else {
      QVERIFY(window.current_tab);
      // The first account in the box is the one on show, with the two trades make_trades_db gives
      // each account by default.
      QCOMPARE(window.current_tab->account, combo_items(*window.combo_account).first());
      QCOMPARE(window.current_tab->acct_trades.size(), std::size_t{2});
      QCOMPARE(window.current_tab->table->rowCount(), 2);
      QCOMPARE(window.current_tab->parentWidget(), window.account_container);
      // The database in use is always the saved one.
      QVERIFY(ws.read_file(QStringLiteral("db_path.json")).contains(expected_path.toUtf8()));
    }
  }

  void account_info_of_a_row_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored values") << u8("UPDATE accounts SET base_capital = 2500.5") << u8("A1")
                                   << u8("current_balance=0|base_capital=2500.5|last_update=2025-03-04T05:20:00");
    // A NULL number reads as 0 and an empty date as N/D.
    QTest::newRow("null base capital and no update")
        << u8("UPDATE accounts SET base_capital = NULL, last_update = ''") << u8("A1")
        << u8("current_balance=0|base_capital=0|last_update=N/D");
    // SELECT 1 changes nothing; it is there because the test always runs one statement. A name
    // without a row gives no entries, which join to an empty text.
    QTest::newRow("no row for the name") << u8("SELECT 1") << u8("Other") << u8("");
  }
  void account_info_of_a_row() {
    QFETCH(QString, sql);
    QFETCH(QString, name);
    Workspace ws;
    const QString db = ws.path(QStringLiteral("j.db"));
    shell_test::make_trades_db(db, {{u8("A1")}});
    shell_test::exec_sql(db, sql.toUtf8().constData());
    QStringList parts;
    // The expected texts also fix the order of the entries, which is not alphabetical:
    // current_balance comes before base_capital.
    for (const auto& [key, value] : build_account_info(qv::fetch_all_accounts(db), name)) {
      QString text = qv::text_of(value);
      // Values that are numbers are printed as such, so 2500.5 stays 2500.5 and a zero balance
      // becomes 0. The others keep their plain text.
      if (const auto n = qv::number_of(value)) text = QString::number(*n);
      parts << key + u'=' + text;
    }
    QTEST(parts.join(u'|'), "expected");
  }

  void reload_keeps_the_account_on_screen() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}, {u8("A2")}});
    MainWindow& window = *w.window;
    window.combo_account->setCurrentIndex(1);
    // A QPointer turns null when its page is deleted, so comparing it with the current page tells
    // a kept page from a rebuilt one.
    QPointer<AccountTab> second = window.current_tab;
    QCOMPARE(second->account, u8("A2"));

    window.on_load_db();
    QCOMPARE(window.combo_account->currentText(), u8("A2"));
    QCOMPARE(window.current_tab.data(), second.data());
    // This is the first account of the list at the last load, not the one on screen: A1 is
    // remembered while A2 is shown.
    QCOMPARE(window.last_account_name, std::optional<QString>(u8("A1")));

    // A new first account rebuilds the page for it.
    shell_test::exec_sql(w.db, "DELETE FROM accounts WHERE trade_account = 'A1'");
    // The reinserted row gets a higher rowid than A2 and so moves behind it, which makes A2 the
    // first account. The base capital of 10 keeps the load from asking for one.
    shell_test::exec_sql(w.db, "INSERT INTO accounts VALUES ('A1', 0, 10, '')");
    window.on_load_db();
    QCOMPARE(combo_items(*window.combo_account), (QStringList{u8("A2"), u8("A1")}));
    QCOMPARE(window.combo_account->currentText(), u8("A2"));
    // Holds whether the old page is already gone, and the pointer null, or still waiting for its
    // deletion.
    QVERIFY(window.current_tab.data() != second.data());
    QCOMPARE(window.current_tab->account, u8("A2"));
    QCOMPARE(window.last_account_name, std::optional<QString>(u8("A2")));
  }

  void reload_shows_the_new_trades_of_the_page_on_screen() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}, {u8("A2")}});
    MainWindow& window = *w.window;
    QPointer<AccountTab> page = window.current_tab;
    // This trade belongs to A2 while A1 is on show, so the next load has nothing new for the page.
    shell_test::exec_sql(w.db, "INSERT INTO trades (trade_account, open_datetime, close_datetime, symbol, profit_loss) "
                               "VALUES ('A2', '2025-03-06 09:00:00', '2025-03-06 09:30:00', 'NQM5', 10.0)");
    // Unchanged trades: the page keeps the trader's filter.
    page->combo_symbol->setCurrentText(u8("ESM5"));
    window.on_load_db();
    QCOMPARE(window.current_tab.data(), page.data());
    QCOMPARE(page->combo_symbol->currentText(), u8("ESM5"));
    QCOMPARE(page->table->rowCount(), 2);

    // A trade stored since the last load shows after the next one, in the same page.
    shell_test::exec_sql(w.db, "INSERT INTO trades (trade_account, open_datetime, close_datetime, symbol, profit_loss) "
                               "VALUES ('A1', '2025-03-06 09:00:00', '2025-03-06 09:30:00', 'NQM5', 10.0)");
    window.on_load_db();
    QCOMPARE(window.current_tab.data(), page.data());
    QCOMPARE(page->acct_trades.size(), std::size_t{3});
    // All three rows show, the NQM5 trade among them, so the ESM5 filter no longer applies once
    // the account's trades have changed.
    QCOMPARE(page->table->rowCount(), 3);
    QCOMPARE(page->table->item(2, 2)->text(), u8("NQM5"));
  }

  void closing_the_window_closes_the_windows_opened_from_it() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}});
    MainWindow& window = *w.window;
    // The window has to be visible first, or the final check that no window is left on screen
    // would prove nothing about it.
    window.show();
    // Analysis windows are looked up among the application's top-level widgets. The QPointers show
    // later which of them have been deleted.
    const auto analysis_windows = [] {
      QList<QPointer<GuiAnalyst>> out;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* analysis = qobject_cast<GuiAnalyst*>(top)) out << analysis;
      }
      return out;
    };
    {
      // Has no answers prepared; it is here to record any dialog that opens, and none should.
      ModalResponder nothing_asked;
      window.open_capital_tracker();
      window.on_analyze_behavioral();
      // The second call opens another window instead of raising the first, so two are expected
      // below.
      window.on_analyze_behavioral();
      QCOMPARE(nothing_asked.titles(), QStringList{});
    }
    const QPointer<CapitalTrackerWindow> tracker = window._capital_tracker_win.get();
    QVERIFY(tracker && tracker->isVisible());
    QList<QPointer<GuiAnalyst>> analyses = analysis_windows();
    QCOMPARE(analyses.size(), 2);
    // One the trader closed already.
    analyses[0]->close();
    // A widget deleted later goes only when its deferred-delete event is handled. No event loop
    // runs here, so the event is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!analyses[0]);

    // One analysis window is already deleted by now, so closing must cope with a child that no
    // longer exists.
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The tracker is only hidden and its object stays, whereas the analysis window is deleted on
    // closing.
    QVERIFY(tracker && !tracker->isVisible());
    QVERIFY(!analyses[1]);
    // Collects class names rather than a count, so a failure says which window stayed open.
    QStringList shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible()) shown << QString::fromLatin1(top->metaObject()->className());
    }
    QCOMPARE(shown, QStringList{});
  }

  void refresh_of_another_account_changes_nothing() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}, {u8("A2")}});
    // Deleting A1's trades behind the window's back makes a reload visible: the page holds 2
    // trades until it is read again, then 0.
    shell_test::exec_sql(w.db, "DELETE FROM trades WHERE trade_account = 'A1'");
    w.window->refresh_account_tab(u8("A2"));
    QCOMPARE(w.window->current_tab->acct_trades.size(), std::size_t{2});
    w.window->refresh_all_tabs();
    QCOMPARE(w.window->current_tab->acct_trades.size(), std::size_t{0});
  }

  void choosing_a_database_always_rebuilds_the_page() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}});
    MainWindow& window = *w.window;
    const QString other = ws.path(QStringLiteral("other.db"));
    // The other database has an account of the same name but only one trade. A page kept because
    // the name matches would still show two.
    shell_test::make_trades_db(other, {{u8("A1")}}, 1);
    QPointer<AccountTab> old_page = window.current_tab;
    {
      // Cancelling the file dialog must leave both the database and the page as they were.
      ModalResponder cancel({ModalResponder::reject()});
      window.on_choose_db();
      QCOMPARE(window.db_file, w.db);
      QCOMPARE(window.current_tab.data(), old_page.data());
    }
    // The first answer is for the file dialog, the second for the message that names the chosen
    // database. That message is the one at index 1 below.
    ModalResponder responder({ModalResponder::pick_file(other), ModalResponder::accept()});
    window.on_choose_db();
    QCOMPARE(responder.texts().value(1), u8("Base de données sélectionnée : ") + other);
    QCOMPARE(responder.titles().value(1), u8("Base de données sélectionnée"));
    QCOMPARE(window.db_file, other);
    QVERIFY(window.current_tab);
    QVERIFY(window.current_tab.data() != old_page.data());
    QCOMPARE(window.current_tab->db_file, other);
    QCOMPARE(window.current_tab->acct_trades.size(), std::size_t{1});
  }

  void reload_tick_is_skipped_while_a_dialog_is_open() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}});
    MainWindow& window = *w.window;
    // Created after the window, so the load done by the constructor is not counted.
    QSignalSpy loads(&window, &MainWindow::accounts_loaded);

    window.on_refresh_tick();
    QCOMPARE(loads.count(), 1);

    // A dialog of anyone is open: the tick is skipped.
    {
      // The tick is called from inside the answer, while the message box is still open, and the
      // box is closed only afterwards.
      ModalResponder responder({[&](QWidget* dialog) {
        window.on_refresh_tick();
        ModalResponder::reject()(dialog);
      }});
      QMessageBox::information(&window, u8("x"), u8("y"));
    }
    QCOMPARE(loads.count(), 1);

    // A load is running and asks for a base capital: the tick inside it is skipped.
    shell_test::exec_sql(w.db, "UPDATE accounts SET base_capital = 0");
    {
      ModalResponder responder({[&](QWidget* dialog) {
        window.on_refresh_tick();
        ModalResponder::reject()(dialog);
      }});
      window.on_refresh_tick();
      // A nested load would have asked the same question again, so one dialog means the inner tick
      // did nothing.
      QCOMPARE(responder.seen().size(), std::size_t{1});
    }
    // One load from the first tick and one from the outer tick just above; the two ticks made
    // inside dialogs add none.
    QCOMPARE(loads.count(), 2);
  }

  void start_connects_the_timer_once_at_sixty_seconds() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}});
    MainWindow& window = *w.window;
    QSignalSpy loads(&window, &MainWindow::accounts_loaded);
    // Any value other than 60000 will do, so that the check below shows the start command set the
    // interval itself.
    window.refresh_timer->setInterval(5000);
    {
      // One answer for each of the two failed launches.
      ModalResponder responder({ModalResponder::accept(), ModalResponder::accept()});
      window.on_start_refresh();  // no client beside the program: the launch fails
      window.on_start_refresh();
    }
    QVERIFY(window.refresh_timer->isActive());
    QCOMPARE(window.refresh_timer->interval(), 60000);
    // Raises the timer's signal directly instead of waiting a minute.
    QVERIFY(QMetaObject::invokeMethod(window.refresh_timer, "timeout"));
    // If the second start had connected the timer again, one timeout would load twice. The count
    // also shows that the start commands load nothing themselves.
    QCOMPARE(loads.count(), 1);
  }

  // 5 and 3600 are the limits of the input box, in seconds, and the timer takes milliseconds: 5
  // becomes 5000. A cancelled dialog keeps the 1234 set beforehand.
  void refresh_interval_command_data() {
    QTest::addColumn<int>("answer");  // 0: cancelled
    QTest::addColumn<int>("interval");
    QTest::newRow("five seconds") << 5 << 5000;
    QTest::newRow("one hour") << 3600 << 3600000;
    QTest::newRow("cancelled") << 0 << 1234;
  }
  void refresh_interval_command() {
    QFETCH(int, answer);
    Workspace ws;
    const auto owned = window_without_db(ws);
    MainWindow& window = *owned;
    window.refresh_timer->setInterval(1234);
    // Starts at a value the box cannot return, so the check for 60 fails if the dialog never
    // opened.
    int initial = -1;
    ModalResponder responder({[&](QWidget* w) {
      auto* input = qobject_cast<QInputDialog*>(w);
      initial = input->intValue();
      QCOMPARE(input->intMinimum(), 5);
      QCOMPARE(input->intMaximum(), 3600);
      if (answer == 0) {
        ModalResponder::reject()(w);
      } else {
        ModalResponder::enter_int(answer)(w);
      }
    }});
    window.on_configure_refresh_interval();
    // The box proposes 60 although the timer stands at 1234, so the proposal does not come from
    // the timer's current interval.
    QCOMPARE(initial, 60);
    QCOMPARE(responder.titles(), QStringList{u8("Configurer l'intervalle de rafraîchissement")});
    QCOMPARE(responder.texts(), QStringList{u8("Intervalle (secondes) :")});
    QTEST(window.refresh_timer->interval(), "interval");
  }

  // Two accounts with two trades each make four rows, so 4 means nothing was deleted. Input is
  // read as a whole number: " 3 " and "003" both mean trade 3, while "12.5" is refused.
  void delete_trade_by_id_data() {
    QTest::addColumn<QString>("input");  // null: cancelled
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<long long>("remaining");
    QTest::newRow("letters") << u8("abc") << QStringList{u8("L'ID doit être un nombre entier.")} << 4LL;
    QTest::newRow("fraction") << u8("12.5") << QStringList{u8("L'ID doit être un nombre entier.")} << 4LL;
    QTest::newRow("blanks around") << u8(" 3 ") << QStringList{u8("Trade 3 supprimé.")} << 3LL;
    QTest::newRow("leading zeros") << u8("003") << QStringList{u8("Trade 3 supprimé.")} << 3LL;
    QTest::newRow("unknown id") << u8("999") << QStringList{u8("Aucun trade avec l'ID 999.")} << 4LL;
    QTest::newRow("negative") << u8("-3") << QStringList{u8("Aucun trade avec l'ID -3.")} << 4LL;
    // Too big for a 64-bit integer, yet still a whole number, so it is reported as an unknown id
    // with all its digits instead of as invalid input.
    QTest::newRow("too large for an id") << u8("99999999999999999999")
                                         << QStringList{u8("Aucun trade avec l'ID 99999999999999999999.")} << 4LL;
    // Confirming an empty box ends without a message, just like cancelling. The two rows differ
    // because this text is empty but not null.
    QTest::newRow("empty") << u8("") << QStringList{} << 4LL;
    QTest::newRow("cancelled") << QString() << QStringList{} << 4LL;
  }
  void delete_trade_by_id() {
    QFETCH(QString, input);
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}, {u8("A2")}});
    ModalResponder responder({input.isNull() ? ModalResponder::reject() : ModalResponder::enter_text(input)});
    w.window->on_delete_trade();
    QCOMPARE(responder.texts().value(0), u8("Entrez l'ID du trade à supprimer :"));
    // The first text is the prompt, already checked, so only the messages after it are compared.
    QTEST(responder.texts().mid(1), "messages");
    QTEST(shell_test::count_rows(w.db, "SELECT COUNT(*) FROM trades"), "remaining");
    // Trade 3 belongs to A2, not to the page on show: the page keeps its trades.
    QCOMPARE(w.window->current_tab->acct_trades.size(), std::size_t{2});
  }

  void delete_account_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("break_database");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<long long>("rows_left");
    // Two accounts exist, so rows_left is 2 when A1 stays and 1 when it is deleted.
    QTest::newRow("answered no") << false << false << QStringList{u8("Supprimer le compte 'A1' et tous ses trades ?")}
                                 << 2LL;
    QTest::newRow("answered yes") << true << false
                                  << QStringList{u8("Supprimer le compte 'A1' et tous ses trades ?"),
                                                 u8("Le compte 'A1' a été supprimé.")}
                                  << 1LL;
    // Losing the trades table makes the deletion fail, and the account's own row must survive that
    // failure.
    QTest::newRow("the database fails: nothing deleted")
        << true << true
        << QStringList{u8("Supprimer le compte 'A1' et tous ses trades ?"),
                       u8("Erreur lors de la suppression du compte : no such table: trades")}
        << 2LL;
  }
  void delete_account() {
    QFETCH(bool, confirm);
    QFETCH(bool, break_database);
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}, {u8("A2")}});
    // Renamed only after the window has loaded, so the deletion is the first to meet the missing
    // table.
    if (break_database) shell_test::exec_sql(w.db, "ALTER TABLE trades RENAME TO old_trades");
    // The second answer is for the message that reports the result. It stays unused when the
    // question is answered with no.
    ModalResponder responder(
        {ModalResponder::press(confirm ? QMessageBox::Yes : QMessageBox::No), ModalResponder::accept()});
    w.window->on_delete_account();
    QTEST(responder.texts(), "messages");
    QTEST(shell_test::count_rows(w.db, "SELECT COUNT(*) FROM accounts"), "rows_left");
    // The two remaining trades are A2's, and the box has dropped A1 without an explicit reload.
    // After a failure the trades cannot be counted, as the table has another name.
    if (confirm && !break_database) {
      QCOMPARE(shell_test::count_rows(w.db, "SELECT COUNT(*) FROM trades"), 2LL);
      QCOMPARE(combo_items(*w.window->combo_account), QStringList{u8("A2")});
    }
  }

  void commands_needing_an_account_warn_without_one() {
    Workspace ws;
    // The database exists but lists no account, so the window is built without a warning and has
    // no page.
    WindowOverDb w(ws, {});
    ModalResponder responder;
    w.window->on_delete_account();
    w.window->on_capture_recap();
    w.window->on_export_csv();
    w.window->on_filter_trades();
    // One dialog per command, in the order of the calls. The titles and texts mix French and
    // English and are compared exactly as they are.
    QCOMPARE(responder.titles(), (QStringList{u8("Error"), u8("Récapitulatif"), u8("Erreur"), u8("Error")}));
    QCOMPARE(responder.texts(), (QStringList{u8("No account selected."), u8("Aucun compte sélectionné."),
                                             u8("Aucun compte trouvé."), u8("No account selected.")}));
  }

  // When a date is invalid or a dialog is cancelled, the page keeps its starting range, 2000-01-01
  // to today, and both of its trades.
  void filter_trades_command_data() {
    QTest::addColumn<QString>("start");  // null: cancelled
    QTest::addColumn<QString>("end");    // null: cancelled
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QDate>("page_start");
    QTest::addColumn<QDate>("page_end");
    QTest::addColumn<int>("rows");
    const QString start_label = u8("Date de début (AAAA-MM-JJ) :");
    const QString end_label = u8("Date de fin (AAAA-MM-JJ) :");
    const QString invalid = u8("Format de date invalide. Utilisez AAAA-MM-JJ.");
    const QDate first(2000, 1, 1);
    const QDate today = QDate::currentDate();
    QTest::newRow("two dates, one digit for month and day")
        << u8("2025-3-5") << u8("2025-03-05") << QStringList{start_label, end_label} << QDate(2025, 3, 5)
        << QDate(2025, 3, 5) << 2;
    // The fixture trades open and close on 2025-03-05, one day before this range begins.
    QTest::newRow("a range without trades") << u8("2025-03-06") << u8("2025-03-07")
                                            << QStringList{start_label, end_label} << QDate(2025, 3, 6)
                                            << QDate(2025, 3, 7) << 0;
    // The two dates are not swapped: the page takes 7 March as its start and 1 March as its end,
    // and no trade lies between them.
    QTest::newRow("dates in the wrong order are taken as they are")
        << u8("2025-03-07") << u8("2025-03-01") << QStringList{start_label, end_label} << QDate(2025, 3, 7)
        << QDate(2025, 3, 1) << 0;
    // The start date is checked only after the end has been asked for too, so the error comes as
    // the third dialog.
    QTest::newRow("30 February") << u8("2024-02-30") << u8("2024-03-01")
                                 << QStringList{start_label, end_label, invalid} << first << today << 2;
    QTest::newRow("a date with its time") << u8("2024-03-01") << u8("2024-03-01 10:00:00")
                                          << QStringList{start_label, end_label, invalid} << first << today << 2;
    QTest::newRow("end cancelled") << u8("2024-03-01") << QString() << QStringList{start_label, end_label} << first
                                   << today << 2;
    // Without a start date the end is not asked for, which leaves a single dialog.
    QTest::newRow("start cancelled") << QString() << u8("2024-03-01") << QStringList{start_label} << first << today
                                     << 2;
  }
  void filter_trades_command() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}, {u8("A2")}});
    // A null text stands for pressing cancel, any other text is typed in.
    const auto answer = [](const QString& text) {
      return text.isNull() ? ModalResponder::reject() : ModalResponder::enter_text(text);
    };
    // The third answer is for the invalid-date message. Rows that show fewer dialogs leave answers
    // unused.
    ModalResponder responder({answer(start), answer(end), ModalResponder::accept()});
    // Goes through the menu entry rather than calling the slot, so the connection between them is
    // tested as well.
    menu_entry(*w.window, u8("Filtrer les Trades par date"))->trigger();
    QTEST(responder.texts(), "dialogs");
    // Only the two date prompts carry this title, so the title of a possible error message is left
    // out.
    for (const QString& title : responder.titles().mid(0, 2)) QCOMPARE(title, u8("Filtrer les Trades"));
    QTEST(w.window->current_tab->date_start_edit->date(), "page_start");
    QTEST(w.window->current_tab->date_end_edit->date(), "page_end");
    QTEST(w.window->current_tab->table->rowCount(), "rows");
  }

  void export_csv_data() {
    QTest::addColumn<bool>("break_database");
    QTest::addColumn<QString>("message_start");
    QTest::newRow("written") << false << u8("Trades exportés dans : ");
    QTest::newRow("the database fails") << true << u8("Erreur export CSV : ");
  }
  void export_csv() {
    QFETCH(bool, break_database);
    QFETCH(QString, message_start);
    Workspace ws;
    // The second name holds characters that would split or spoil a file name. Slashes and the
    // colon become underscores and dots stay, so desk/../A:2 is proposed as
    // desk_.._A_2_trades.csv.
    WindowOverDb w(ws, {{u8("A1")}, {u8("desk/../A:2")}});
    if (break_database) shell_test::exec_sql(w.db, "ALTER TABLE trades RENAME TO old_trades");
    const QString target = ws.path(QStringLiteral("out.csv"));
    QString proposed;
    ModalResponder responder({ModalResponder::choose_item(u8("desk/../A:2")),
                              [&](QWidget* dialog) {
                                proposed = qobject_cast<QFileDialog*>(dialog)->selectedFiles().value(0);
                                ModalResponder::pick_file(target)(dialog);
                              },
                              ModalResponder::accept()});
    w.window->on_export_csv();
    QCOMPARE(responder.titles().mid(0, 2), (QStringList{u8("Sélection du compte"), u8("Exporter en CSV")}));
    QCOMPARE(QFileInfo(proposed).fileName(), u8("desk_.._A_2_trades.csv"));
    // Only the beginning is compared, because on failure the database's own error text follows.
    // The full message is checked below for the case that succeeds.
    QVERIFY2(responder.texts().value(2).startsWith(message_start), qPrintable(responder.texts().value(2)));
    // A failed export must not leave a file behind.
    QCOMPARE(QFile::exists(target), !break_database);
    if (!break_database) QCOMPARE(responder.texts().value(2), message_start + target);
  }

  void theme_entries_store_and_apply_the_theme() {
    Workspace ws;
    const auto owned = window_without_db(ws);
    MainWindow& window = *owned;
    ModalResponder responder({ModalResponder::accept()});
    // Checks three results of one click: the message, the theme written to the settings file, and
    // the style sheet now set on the whole application.
    menu_entry(window, u8("Thème BlackGold"))->trigger();
    QCOMPARE(responder.texts(), QStringList{u8("Thème changé : BlackGold\nRedémarrez l'application.")});
    QCOMPARE(qv::load_theme_config(), u8("BlackGold"));
    QCOMPARE(qApp->styleSheet(), qv::application_style_sheet(*qv::COLOR_THEMES.find(u8("BlackGold"))));
  }

  void customised_theme_is_stored_only_when_saved() {
    Workspace ws;
    const auto owned = window_without_db(ws);
    MainWindow& window = *owned;
    {
      ModalResponder cancel({ModalResponder::reject()});
      window.on_customize_theme();
      QCOMPARE(cancel.titles(), QStringList{u8("Personnaliser le Thème")});
    }
    // Cancelling must not even create the settings file, so its absence is checked, not just its
    // content.
    QVERIFY(!QFile::exists(ws.path(QStringLiteral("theme_config.json"))));

    // Presses save without changing a colour, then accepts the message that follows.
    ModalResponder save({[](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("btn_save"))->click(); },
                         ModalResponder::accept()});
    window.on_customize_theme();
    QCOMPARE(save.texts().value(1), u8("Thème personnalisé appliqué.\nRedémarrez l'application."));
    QCOMPARE(qv::load_theme_config(), u8("Thème Personnalisé"));
    // Nothing was edited, so the stored custom theme has to equal BlackGold entry for entry.
    // Comparing the dumped texts makes a difference readable in the failure output.
    QCOMPARE(QString::fromStdString(qv::COLOR_THEMES.find(u8("Thème Personnalisé"))->dump()),
             QString::fromStdString(qv::COLOR_THEMES.find(u8("BlackGold"))->dump()));
  }

  void language_command_data() {
    QTest::addColumn<QString>("answer");  // null: cancelled
    QTest::addColumn<bool>("with_translation");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("French") << u8("Français") << false << u8("fr")
                            << QStringList{u8("Langue définie sur le français. Veuillez redémarrer l'application.")};
    // The choice is stored as "en" even though the translation file is missing; the message only
    // reports the missing file.
    QTest::newRow("English without the file")
        << u8("English") << false << u8("en") << QStringList{u8("Fichier de traduction introuvable :\ntranslations/app_en.qm")};
    // The translation is installed before the box, which therefore speaks English.
    QTest::newRow("English") << u8("English") << true << u8("en")
                             << QStringList{u8("Please restart the application for the change to take effect.")};
    QTest::newRow("cancelled") << QString() << false << QString() << QStringList{};
  }
  void language_command() {
    QFETCH(QString, answer);
    QFETCH(bool, with_translation);
    Workspace ws;
    if (with_translation) {
      // The window looks for translations/app_en.qm relative to the working directory. QFile::copy
      // does not create folders, so this one comes first.
      ws.make_folder(QStringLiteral("translations"));
      QFile::copy(QString::fromUtf8(QV_QM_FILE), ws.path(QStringLiteral("translations/app_en.qm")));
    }
    const auto owned = window_without_db(ws);
    MainWindow& window = *owned;
    // The second answer closes the message that follows a choice. After a cancelled choice it
    // stays unused.
    ModalResponder responder(
        {answer.isNull() ? ModalResponder::reject() : ModalResponder::choose_item(answer), ModalResponder::accept()});
    window.change_language_dialog();
    QCOMPARE(responder.titles().value(0), u8("Sélection de la langue"));
    QTEST(responder.texts().mid(1), "messages");
    QTEST(ws.stored_language(), "stored");
    // Only a translation that was found may be installed on the application. cleanup() removes it
    // again, even if a check above has failed.
    QCOMPARE(qApp->findChildren<QTranslator*>().size(), qsizetype(with_translation ? 1 : 0));
  }

  void about_and_help_boxes() {
    Workspace ws;
    const auto owned = window_without_db(ws);
    MainWindow& window = *owned;
    QList<QMessageBox::Icon> icons;
    QList<Qt::TextFormat> formats;
    // Icon and text format have to be read while the box is open, so they are noted here before it
    // is accepted.
    const auto look = [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      icons << box->icon();
      formats << box->textFormat();
      ModalResponder::accept()(w);
    };
    ModalResponder responder({look, look});
    window.on_about();
    window.on_help();
    QCOMPARE(responder.titles(), (QStringList{u8("À propos"), u8("Documentation")}));
    // The first box is the about text, without an icon; the second is the documentation, shown as
    // information.
    QCOMPARE(icons, (QList<QMessageBox::Icon>{QMessageBox::NoIcon, QMessageBox::Information}));
    QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::RichText, Qt::RichText}));
    QVERIFY(responder.texts()[0].startsWith(u8("<h3>Quorvane version 4.0</h3><p>")));
    QCOMPARE(responder.texts()[0].count(u8(">Cliquez ici</a>")), 2);
    QVERIFY(responder.texts()[1].startsWith(u8("<p>Tutoriels vidéo: <a href=")));
  }

  void snapshot_is_three_times_the_page() {
    Workspace ws;
    // Never shown on screen, so the snapshot must not depend on a visible widget.
    QWidget page;
    page.resize(1000, 700);
    const QPixmap picture = account_snapshot(page, u8("#123456"));
    QCOMPARE(picture.size(), QSize(3000, 2100));

    WindowOverDb w(ws, {{u8("A1")}});
    // A size unlike the first one: 200 by 100 has to reach the clipboard as 600 by 300.
    w.window->current_tab->resize(200, 100);
    ModalResponder responder;
    w.window->on_capture_recap();
    QCOMPARE(responder.texts(), QStringList{u8("Image du compte copiée dans le presse-papier en haute résolution !")});
    QCOMPARE(QGuiApplication::clipboard()->pixmap().size(), QSize(600, 300));
  }

  // An empty file column means no theme file is written. The other rows try the two fallbacks: an
  // unknown theme name gives the light background, and a custom theme that lacks the entry gives
  // #111111.
  void snapshot_background_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("background");
    QTest::newRow("default theme") << QByteArray() << u8("#141414");
    QTest::newRow("unknown theme: the light one") << QByteArray("{\"theme_name\": \"Ocean\"}") << u8("#efefef");
    QTest::newRow("custom theme without background")
        << QByteArray("{\"theme_name\": \"Thème Personnalisé\", \"custom_theme\": {\"foreground\": \"#ffffff\"}}")
        << u8("#111111");
  }
  void snapshot_background() {
    QFETCH(QByteArray, file);
    Workspace ws;
    if (!file.isEmpty()) ws.write_file(QStringLiteral("theme_config.json"), file);
    // The leading colons are needed: inside the class the plain name means this test slot, which
    // hides the free function under test.
    QTEST(::snapshot_background(), "background");
  }

  void failing_command_is_logged_and_the_window_goes_on() {
    Workspace ws;
    WindowOverDb w(ws, {{u8("A1")}});
    // Overwrites the database after the window has loaded it, so the failure strikes during the
    // reload and there is something on show to keep.
    ws.write_file(QStringLiteral("journal.db"), "not a database at all, just text that is long enough to be read");
    // Has to be announced before the command runs. It also makes the test fail if the warning
    // never comes, and the pattern requires the log line to begin with the entry's text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u8("^Charger les données:")));
    menu_entry(*w.window, u8("Charger les données"))->trigger();
    // The accounts from the last good load stay in the box, and the page stays open.
    QCOMPARE(combo_items(*w.window->combo_account), QStringList{u8("A1")});
    QVERIFY(w.window->current_tab);
  }

  // A message is silenced only if it is a warning and starts with the known phrase, in any letter
  // case. Text after the phrase, as in the first row, does not matter; text before it does.
  void collapsed_axes_warning_alone_is_silenced_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("silenced");
    QTest::newRow("the warning") << int(QtWarningMsg)
                                 << u8("constrained_layout not applied because axes sizes collapsed to zero.  Try...")
                                 << true;
    QTest::newRow("any letter case") << int(QtWarningMsg)
                                     << u8("Constrained_Layout not applied because axes sizes collapsed to ZERO") << true;
    QTest::newRow("another warning of the layout") << int(QtWarningMsg)
                                                   << u8("constrained_layout not applied because of something") << false;
    QTest::newRow("not at the start") << int(QtWarningMsg)
                                      << u8("note: constrained_layout not applied because axes sizes collapsed to zero")
                                      << false;
    QTest::newRow("not a warning") << int(QtInfoMsg)
                                   << u8("constrained_layout not applied because axes sizes collapsed to zero") << false;
  }
  void collapsed_axes_warning_alone_is_silenced() {
    QFETCH(int, type);
    QFETCH(QString, message);
    // The type travels through the table as an int and is turned back into the enum here.
    QTEST(is_silenced_warning(static_cast<QtMsgType>(type), message), "silenced");
  }
};

// Creates the QApplication that the widgets and qApp need, then runs the private slots. The
// include after it brings in the meta-object code, which is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
