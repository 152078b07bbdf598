// The capital tracker window: the plan file it creates and rewrites, its fields, banners and table, and its account commands.
#include "main_window.h"
#include "number_text.h"
#include "plan_summary.h"
#include "shell_test_support.h"
#include "suivi_capital_module.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include <optional>

using capital_test::plan;
using capital_test::summaries;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// An empty literal gives a string that is empty but not null. The add_account rows rely on this to
// tell an accepted empty name from a cancelled dialog.
QString u8(const char* text) { return QString::fromUtf8(text); }

const QString DATA_FILE = QString::fromLatin1(qv::DATA_FILE);

QStringList combo_items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

QPushButton* button(QWidget& window, const QString& text) {
  // The search goes by visible text, so the caller must use the language the window was built in.
  // qFatal ends the program, which is why nothing is returned after the loop.
  for (QPushButton* b : window.findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  qFatal("no button %s", qPrintable(text));
}

// Reading the file again, not the window's own data, shows what was really saved and that it can
// be parsed.
QStringList stored(const Workspace& ws) { return summaries(qv::parse_capital_data(ws.read_file(DATA_FILE))); }

// The forecast of a plan without typed results after `days` days.
QString forecast(double capital, double rate, int days) {
  // This compounds day by day and rounds once at the end, to the two decimals of the banner.
  for (int d = 0; d < days; ++d) capital *= 1 + rate;
  return qv::fixed_text(capital, 2);
}

// A plan file with these accounts, each with its own capital and no result.
void write_accounts(const Workspace& ws, const QStringList& names, int jours = 2) {
  qv::CapitalAccounts accounts;
  // The capitals run 1000, 2000, 3000 in the order of the names, so a plan found under the wrong
  // name is recognised by its capital.
  double capital = 1000.0;
  for (const QString& name : names) {
    accounts.emplace_back(name, qv::CapitalPlanEntry{capital, 0.01, jours, qv::fitted_pnl({}, jours)});
    capital += 1000.0;
  }
  ws.write_file(DATA_FILE, qv::capital_data_text(accounts));
}

void set_fields(CapitalTrackerWindow& window, const QString& capital, const QString& rate, int jours) {
  // Filling the fields applies nothing by itself. The values count once a button is pressed or a
  // typed result triggers a save, and that save takes its parameters from these fields.
  window.cap_init_edit->setText(capital);
  window.taux_edit->setText(rate);
  window.jours_spin->setValue(jours);
}

// Types a result into a cell through the table's own editor.
void type_into_cell(CapitalTrackerWindow& window, int row, const QString& text) {
  QTableView& view = *window.table_view;
  const QModelIndex cell = view.model()->index(row, 2);
  view.setCurrentIndex(cell);
  view.edit(cell);
  // The view creates its editor as a child of the viewport. A failed QVERIFY here leaves this
  // helper only, and the calling test goes on.
  auto* editor = view.viewport()->findChild<QLineEdit*>();
  QVERIFY(editor != nullptr);
  // With the old text selected, the typed characters replace it instead of being added to it.
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor hands its text to the model in a queued call, and is
  // deleted later.
  const QPointer<QLineEdit> open_editor(editor);
  QCoreApplication::processEvents();
  // processEvents does not carry out deferred deletions, so they are sent explicitly. An old
  // editor left alive could be the one found by the next call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!open_editor);
}

}  // namespace

// The window takes no path and uses the plan file in the workspace folder, so each test creates
// its Workspace before the window. The tests then act through fields, buttons and cells and
// compare three things: the widgets, the model and the file read back. Modal dialogs would block a
// click, so a ModalResponder must exist before the action that opens one.
class CapitalTrackerTest : public QObject {
  Q_OBJECT

 private slots:
  void first_opening_writes_the_default_plan() {
    Workspace ws;
    CapitalTrackerWindow window;
    // No file exists yet: opening the window writes the default plan at once, before the user
    // changes anything.
    QCOMPARE(ws.read_file(DATA_FILE), qv::capital_data_text(qv::default_capital_accounts()));
    QCOMPARE(ws.read_file(DATA_FILE).count('\n') + 1, 270);
    QCOMPARE(window.windowTitle(), u8("Suivi de Capital"));
    QCOMPARE(window.size(), QSize(900, 800));
    QCOMPARE(combo_items(*window.account_selector), QStringList{u8("Compte_1")});
    QCOMPARE(window.cap_init_edit->text(), u8("25000.0"));
    // The rate is shown in percent and stored as a fraction: 0.03 appears as "3.0".
    QCOMPARE(window.taux_edit->text(), u8("3.0"));
    QCOMPARE(window.jours_spin->value(), 260);
    // The field allows the same range, 1 to 1000 days, to which the reader brings the day counts
    // of a file.
    QCOMPARE(window.jours_spin->minimum(), 1);
    QCOMPARE(window.jours_spin->maximum(), 1000);
    QCOMPARE(window.prev_title_lbl->text(), u8("Prévisionnel à 260 jours"));
    QCOMPARE(window.cap_lbl->text(), u8("25000.00"));
    QCOMPARE(window.prev_lbl->text(), forecast(25000.0, 0.03, 260));
    QCOMPARE(window.table_view->model()->rowCount(), 261);
    QCOMPARE(window.cap_lbl->font().family(), u8("Segoe UI"));
    QCOMPARE(window.cap_lbl->font().pointSize(), 24);
    QVERIFY(window.cap_lbl->font().bold());
    QCOMPARE(window.prev_lbl->styleSheet(), u8("background:#A9DF74; color:black; padding:6px;"));
    QCOMPARE(window.prev_title_lbl->styleSheet(), u8("background:#75B85B; color:white; padding:4px;"));
    QStringList buttons;
    for (QPushButton* b : window.findChildren<QPushButton*>()) buttons << b->text();
    QCOMPARE(buttons, (QStringList{u8("Ajouter compte"), u8("Renommer compte"), u8("Supprimer compte"), u8("Appliquer"),
                                   u8("Graphique performances")}));
  }

  void an_unusable_file_keeps_the_window_closed_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("a list") << QByteArray("[1, 2]");
    QTest::newRow("not JSON") << QByteArray("capital");
    QTest::newRow("first account without its list")
        << QByteArray(R"({"A": {"capital_initial": 1, "taux_journalier": 0, "jours": 1}})");
  }

  void an_unusable_file_keeps_the_window_closed() {
    QFETCH(QByteArray, file);
    Workspace ws;
    ws.write_file(DATA_FILE, file);
    std::unique_ptr<MainWindow> main;
    {
      // This responder lives just while the main window is built, so dialogs from that step are
      // not recorded by the one checked below.
      ModalResponder no_database;
      main = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
    }
    ModalResponder responder;
    main->open_capital_tracker();
    // A tracker that could not read its file is not kept; a half-built one would otherwise be
    // shown by the next use.
    QVERIFY(!main->_capital_tracker_win);
    QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
    QVERIFY2(
        responder.texts().value(0).startsWith(u8("Impossible d'ouvrir le suivi de capital : ") + DATA_FILE + u8(": ")),
        qPrintable(responder.texts().value(0)));
    // The unusable file stays byte for byte as it was. The default plan is written where no file
    // exists, not over one that cannot be read.
    QCOMPARE(ws.read_file(DATA_FILE), file);

    // The next use reads the file again.
    write_accounts(ws, {u8("A")});
    main->open_capital_tracker();
    QVERIFY(main->_capital_tracker_win);
    QCOMPARE(main->_capital_tracker_win->account_selector->currentText(), u8("A"));
    // Still the one dialog from the first attempt: the second opening reported nothing.
    QCOMPARE(responder.seen().size(), std::size_t(1));
  }

  void the_tracker_is_kept_and_brought_back() {
    Workspace ws;
    std::unique_ptr<MainWindow> main;
    {
      ModalResponder no_database;
      main = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
    }
    QAction* entry = shell_test::menu_entry(*main, u8("Simulation et Suivi de Capital"));
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->statusTip(), u8("Ouvrir le module de simulation et suivi de capital"));
    entry->trigger();
    // The raw pointer is kept to check further down that the second use brings back the same
    // object, not a new window that looks alike.
    CapitalTrackerWindow* tracker = main->_capital_tracker_win.get();
    QVERIFY(tracker != nullptr && tracker->isVisible());
    QVERIFY(tracker->parent() == nullptr);
    // Text that was not applied exists in the widget alone, so finding it again proves that the
    // fields were not filled anew.
    tracker->cap_init_edit->setText(u8("typed, not applied"));
    tracker->close();
    QVERIFY(!tracker->isVisible());
    // Changes made to the file meanwhile are not read.
    write_accounts(ws, {u8("Other")});
    entry->trigger();
    QCOMPARE(main->_capital_tracker_win.get(), tracker);
    QVERIFY(tracker->isVisible());
    QCOMPARE(tracker->cap_init_edit->text(), u8("typed, not applied"));
    QCOMPARE(combo_items(*tracker->account_selector), QStringList{u8("Compte_1")});
  }

  void apply_data() {
    QTest::addColumn<QString>("capital");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("stored");  // empty: nothing changes
    QTest::addColumn<QString>("rate_shown_next_time");
    QTest::newRow("5 % a day") << u8("25000") << u8("5") << u8("25000.0 0.05") << u8("5.0");
    // 0.07 has no exact binary form, and turned back into percent it gives 7.000000000000001. The
    // field shows this in full instead of rounding it away.
    QTest::newRow("7 % a day shows its binary value")
        << u8(" 10000.5 ") << u8("7") << u8("10000.5 0.07") << u8("7.000000000000001");
    QTest::newRow("an exponent") << u8("2.5e4") << u8(".5") << u8("25000.0 0.005") << u8("0.5");
    // Each unreadable text is tried once as the capital and once as the rate, with a valid value
    // in the other field, so one bad field is enough to refuse both.
    for (const char* bad : {"25 000", "25000,5", "", "nan", "inf", "1e999", "abc"}) {
      QTest::newRow(qPrintable(u8("capital '%1'").arg(u8(bad)))) << u8(bad) << u8("5") << QString() << QString();
      QTest::newRow(qPrintable(u8("rate '%1'").arg(u8(bad)))) << u8("100") << u8(bad) << QString() << QString();
    }
  }

  void apply() {
    QFETCH(QString, capital);
    QFETCH(QString, rate);
    // This local name hides the helper function stored, which is why the slots call stored_plans.
    QFETCH(QString, stored);
    QFETCH(QString, rate_shown_next_time);
    Workspace ws;
    CapitalTrackerWindow window;
    // A result on day 1 must survive the new parameters. Setting it saves the plan, so the file
    // text is taken after it.
    QVERIFY(window.model->setData(window.model->index(1, 2), u8("100")));
    const QByteArray before = ws.read_file(DATA_FILE);
    // The day count also changes, from 260 to 50, so a refusal that still applied part of the
    // fields would show in the row count.
    set_fields(window, capital, rate, 50);
    button(window, u8("Appliquer"))->click();
    if (stored.isEmpty()) {
      QCOMPARE(ws.read_file(DATA_FILE), before);
      QCOMPARE(window.model->rowCount(), 261);
      QCOMPARE(window.prev_title_lbl->text(), u8("Prévisionnel à 260 jours"));
      return;
    }
    // The plan helper takes the results from day 1 on, and the days after them are blank.
    QCOMPARE(stored_plans(ws), QStringList{plan(u8("Compte_1"), stored, 50, {u8("100.0")})});
    QCOMPARE(window.model->rowCount(), 51);
    QCOMPARE(window.prev_title_lbl->text(), u8("Prévisionnel à 50 jours"));
    QCOMPARE(window.cap_lbl->text(), qv::fixed_text(*qv::parse_real_text(capital) + 100, 2));
    // A second window reads the file afresh, which shows the stored rate the way the user meets it
    // at the next start.
    CapitalTrackerWindow next;
    QCOMPARE(next.taux_edit->text(), rate_shown_next_time);
    QCOMPARE(next.jours_spin->value(), 50);
  }

  void a_typed_result_saves_the_plan() {
    Workspace ws;
    CapitalTrackerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    type_into_cell(window, 1, u8("500"));
    QCOMPARE(stored_plans(ws), QStringList{plan(u8("Compte_1"), u8("25000.0 0.03"), 260, {u8("500.0")})});
    QCOMPARE(window.cap_lbl->text(), u8("25500.00"));
    // Day 2 takes -20.5, then "nan" clears the 500 of day 1, so the capital is 25000 - 20.5 =
    // 24979.50. The stored list keeps a blank for day 1, and day 2 does not move up.
    type_into_cell(window, 2, u8("-20.5"));
    type_into_cell(window, 1, u8("nan"));
    QCOMPARE(stored_plans(ws), QStringList{plan(u8("Compte_1"), u8("25000.0 0.03"), 260, {u8("-"), u8("-20.5")})});
    QCOMPARE(window.cap_lbl->text(), u8("24979.50"));
    QCOMPARE(window.model->data(window.model->index(1, 2)).toString(), QString());
  }

  void a_save_fits_the_list_to_the_day_count_it_stores() {
    Workspace ws;
    {
      CapitalTrackerWindow window;
      // The changed day count has not been applied, yet the save started by the result below
      // stores it. The list is cut to those 3 days in the file, while the model goes on with its
      // 261 rows.
      window.jours_spin->setValue(3);  // typed, not applied
      QVERIFY(window.model->setData(window.model->index(2, 2), u8("5")));
      QCOMPARE(stored_plans(ws), QStringList{plan(u8("Compte_1"), u8("25000.0 0.03"), 3, {u8("-"), u8("5.0")})});
      QCOMPARE(window.model->rowCount(), 261);
    }
    CapitalTrackerWindow next;
    // 3 days and the start give four rows; the result on day 2 was within the stored days and is
    // still there.
    QCOMPARE(next.model->rowCount(), 4);
    QCOMPARE(next.model->data(next.model->index(2, 2)).toString(), u8("5.00"));
    QCOMPARE(next.cap_lbl->text(), u8("25005.00"));
  }

  void a_field_that_is_no_number_stops_the_save() {
    Workspace ws;
    CapitalTrackerWindow window;
    const QByteArray before = ws.read_file(DATA_FILE);
    // The field is checked when the plan is saved, not when it is typed. The model has taken the 5
    // by then, so the table holds a result that the file lacks.
    window.cap_init_edit->setText(u8("inf"));
    QVERIFY(window.model->setData(window.model->index(1, 2), u8("5")));
    QCOMPARE(ws.read_file(DATA_FILE), before);
    QCOMPARE(window.cap_lbl->text(), u8("25000.00"));  // the banners keep their texts
    QCOMPARE(window.model->pnl[1], std::optional<double>(5.0));
  }

  void choosing_an_account_never_stores_the_results_shown_before() {
    Workspace ws;
    write_accounts(ws, {u8("A"), u8("B")}, 3);
    CapitalTrackerWindow window;
    QVERIFY(window.model->setData(window.model->index(1, 2), u8("100")));
    // Switching replaces the fields and the table together. A save in between would write the 100
    // of account A into B, and the stored plans below rule that out.
    window.account_selector->setCurrentText(u8("B"));
    QCOMPARE(stored_plans(ws),
             (QStringList{plan(u8("A"), u8("1000.0 0.01"), 3, {u8("100.0")}), plan(u8("B"), u8("2000.0 0.01"), 3)}));
    QCOMPARE(window.cap_init_edit->text(), u8("2000.0"));
    QCOMPARE(window.taux_edit->text(), u8("1.0"));
    QCOMPARE(window.cap_lbl->text(), u8("2000.00"));
    QCOMPARE(window.model->data(window.model->index(1, 2)).toString(), QString());
    // A's result comes back on return: 1000 + 100 = 1100.
    window.account_selector->setCurrentText(u8("A"));
    QCOMPARE(window.cap_lbl->text(), u8("1100.00"));
  }

  void add_account_data() {
    QTest::addColumn<QStringList>("fields");  // capital, rate, days
    QTest::addColumn<QString>("answer");      // null: cancelled
    QTest::addColumn<QStringList>("expected_plans");
    QTest::addColumn<QString>("expected_current");
    QTest::addColumn<QStringList>("expected_warnings");
    const QString first = plan(u8("Compte_1"), u8("25000.0 0.03"), 260);
    // The new account takes the capital, rate and days from the fields but none of the results
    // shown.
    QTest::newRow("a new name starts from the fields")
        << QStringList{u8("10000"), u8("2"), u8("100")} << u8("Nouveau")
        << QStringList{first, plan(u8("Nouveau"), u8("10000.0 0.02"), 100)} << u8("Nouveau") << QStringList();
    // Names are neither trimmed nor compared without case: " compte_1" is another account than
    // "Compte_1".
    QTest::newRow("blanks and case make another name")
        << QStringList{u8("1"), u8("0"), u8("1")} << u8(" compte_1")
        << QStringList{first, plan(u8(" compte_1"), u8("1.0 0.0"), 1)} << u8(" compte_1") << QStringList();
    QTest::newRow("a name that exists") << QStringList{u8("1"), u8("0"), u8("1")} << u8("Compte_1")
                                        << QStringList{first} << u8("Compte_1")
                                        << QStringList{u8("Ce compte existe déjà.")};
    // An empty name that was confirmed is dropped without a warning, just as if the dialog had
    // been cancelled.
    QTest::newRow("an empty name") << QStringList{u8("1"), u8("0"), u8("1")} << QString(u8("")) << QStringList{first}
                                   << u8("Compte_1") << QStringList();
    QTest::newRow("cancelled") << QStringList{u8("1"), u8("0"), u8("1")} << QString() << QStringList{first}
                               << u8("Compte_1") << QStringList();
    // The name is good, but "1,5" is no number: no account is added and no message appears.
    QTest::newRow("a field that is no number") << QStringList{u8("1,5"), u8("0"), u8("1")} << u8("Nouveau")
                                               << QStringList{first} << u8("Compte_1") << QStringList();
  }

  void add_account() {
    QFETCH(QStringList, fields);
    QFETCH(QString, answer);
    QFETCH(QStringList, expected_plans);
    QFETCH(QString, expected_current);
    QFETCH(QStringList, expected_warnings);
    Workspace ws;
    CapitalTrackerWindow window;
    set_fields(window, fields[0], fields[1], fields[2].toInt());
    // A null answer closes the dialog by rejecting it; a non-null one, even when empty, is entered
    // and accepted.
    ModalResponder responder({answer.isNull() ? ModalResponder::reject() : ModalResponder::enter_text(answer)});
    button(window, u8("Ajouter compte"))->click();
    QCOMPARE(responder.seen().at(0).title, u8("Ajouter compte"));
    QCOMPARE(responder.seen().at(0).text, u8("Nom du compte :"));
    // The first recorded text is the prompt for the name, so warnings are what follows it.
    QCOMPARE(responder.texts().mid(1), expected_warnings);
    QCOMPARE(stored_plans(ws), expected_plans);
    QCOMPARE(window.account_selector->currentText(), expected_current);
    QCOMPARE(window.account_selector->count(), qsizetype(expected_plans.size()));
  }

  void rename_puts_the_account_last_in_the_file() {
    Workspace ws;
    write_accounts(ws, {u8("A"), u8("B"), u8("C")});
    CapitalTrackerWindow window;
    // The typed result belongs to A, the account about to be renamed, and must move along to the
    // new name.
    QVERIFY(window.model->setData(window.model->index(1, 2), u8("7")));
    {
      ModalResponder responder({ModalResponder::enter_text(u8("D"))});
      button(window, u8("Renommer compte"))->click();
      QCOMPARE(responder.seen().at(0).title, u8("Renommer compte"));
      QCOMPARE(responder.seen().at(0).text, u8("Nouveau nom du compte :"));
    }
    QCOMPARE(stored_plans(ws), (QStringList{plan(u8("B"), u8("2000.0 0.01"), 2), plan(u8("C"), u8("3000.0 0.01"), 2),
                                            plan(u8("D"), u8("1000.0 0.01"), 2, {u8("7.0")})}));
    // The file and the selector differ in order: the renamed account goes to the end of the file
    // but keeps its place in the list, so it stays selected.
    QCOMPARE(combo_items(*window.account_selector), (QStringList{u8("D"), u8("B"), u8("C")}));
    QCOMPARE(window.account_selector->currentText(), u8("D"));
    QCOMPARE(window.cap_lbl->text(), u8("1007.00"));

    const QByteArray before = ws.read_file(DATA_FILE);
    {
      // Entering the present name again is no clash: one dialog, no warning, nothing written.
      ModalResponder same({ModalResponder::enter_text(u8("D"))});
      button(window, u8("Renommer compte"))->click();
      QCOMPARE(same.seen().size(), std::size_t(1));
    }
    {
      // A name held by another account gives the warning and leaves both accounts as they were.
      ModalResponder taken({ModalResponder::enter_text(u8("B"))});
      button(window, u8("Renommer compte"))->click();
      QCOMPARE(taken.texts().mid(1), QStringList{u8("Ce compte existe déjà.")});
    }
    QCOMPARE(ws.read_file(DATA_FILE), before);
  }

  void delete_account_data() {
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected_names");
    QTest::addColumn<QString>("expected_current");
    // After deleting B at place 1 the account that moves up to that place, C, is selected; when
    // the last one goes, the one before it is.
    QTest::newRow("the middle one") << QStringList{u8("A"), u8("B"), u8("C")} << 1 << int(QMessageBox::Yes)
                                    << QStringList{u8("A"), u8("C")} << u8("C");
    QTest::newRow("the last one") << QStringList{u8("A"), u8("B")} << 1 << int(QMessageBox::Yes) << QStringList{u8("A")}
                                  << u8("A");
    // The window is not left without an account. The markup in the name also checks that the
    // question shows it as typed.
    QTest::newRow("the only one, a default takes its place")
        << QStringList{u8("<b>Mine</b>")} << 0 << int(QMessageBox::Yes) << QStringList{u8("Compte_1")}
        << u8("Compte_1");
    // The written account has 1000.0 and 2 days, so finding the 25000.0 of the default proves that
    // it was replaced, although the name is the same.
    QTest::newRow("the only one, even named Compte_1")
        << QStringList{u8("Compte_1")} << 0 << int(QMessageBox::Yes) << QStringList{u8("Compte_1")} << u8("Compte_1");
    QTest::newRow("answered No") << QStringList{u8("A"), u8("B")} << 0 << int(QMessageBox::No)
                                 << QStringList{u8("A"), u8("B")} << u8("A");
  }

  void delete_account() {
    QFETCH(QStringList, accounts);
    QFETCH(int, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, expected_names);
    QFETCH(QString, expected_current);
    Workspace ws;
    write_accounts(ws, accounts);
    CapitalTrackerWindow window;
    window.account_selector->setCurrentIndex(selected);
    Qt::TextFormat format = Qt::AutoText;
    // The responder runs while the question is open; the text format has to be read before the
    // button closes the box.
    ModalResponder responder({[&](QWidget* w) {
      format = qobject_cast<QMessageBox*>(w)->textFormat();
      ModalResponder::press(answer)(w);
    }});
    button(window, u8("Supprimer compte"))->click();
    QCOMPARE(responder.titles(), QStringList{u8("Supprimer compte")});
    QCOMPARE(responder.texts(),
             QStringList{u8("Voulez-vous vraiment supprimer le compte « %1 » ?").arg(accounts[selected])});
    // With rich text a name such as "<b>Mine</b>" would appear in bold without its tags, and the
    // user would not see the real name.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(combo_items(*window.account_selector), expected_names);
    QCOMPARE(window.account_selector->currentText(), expected_current);
    QStringList names;
    for (const auto& [name, entry] : qv::parse_capital_data(ws.read_file(DATA_FILE))) names << name;
    QCOMPARE(names, expected_names);
    // This holds for the rows in which the sole account was deleted. The whole file is then
    // compared, as the names alone could not tell the default plan from the old one.
    if (expected_current == u8("Compte_1") && expected_names.size() == 1) {
      QCOMPARE(ws.read_file(DATA_FILE), qv::capital_data_text(qv::default_capital_accounts()));
      QCOMPARE(window.cap_init_edit->text(), u8("25000.0"));
    }
  }

  void a_failed_write_is_reported_once_per_action() {
    Workspace ws;
    CapitalTrackerWindow window;
    // A folder in the file's place: the plan can no longer be written.
    QVERIFY(QFile::remove(ws.path(DATA_FILE)));
    // A folder of that name makes the write fail on each platform, without relying on file
    // permissions.
    QVERIFY(QDir(ws.path()).mkdir(DATA_FILE));
    QSignalSpy failed(&window, &CapitalTrackerWindow::write_failed);
    ModalResponder responder;
    set_fields(window, u8("1000"), u8("1"), 10);
    button(window, u8("Appliquer"))->click();  // two saves, two failures
    QCOMPARE(failed.size(), 2);
    // The report waits for the event loop, which is how two failures in one click end in a single
    // dialog.
    QCoreApplication::processEvents();
    QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
    QVERIFY2(responder.texts().value(0).startsWith(u8("Impossible d'enregistrer capital_data.json : ")),
             qPrintable(responder.texts().value(0)));
    // What the window shows is still what was last stored.
    QCOMPARE(window.cap_lbl->text(), u8("25000.00"));

    // Another action after the first report gives another dialog, making two in total; the report
    // is not silenced for good. The model accepts the result even though it cannot be saved.
    QVERIFY(window.model->setData(window.model->index(1, 2), u8("5")));
    QCoreApplication::processEvents();
    QCOMPARE(responder.seen().size(), std::size_t(2));
  }

  void destroyed_while_a_cell_is_being_edited() {
    Workspace ws;
    // The window is held by a pointer so that the test can destroy it at a chosen moment, between
    // the key press and the event loop.
    auto window = std::make_unique<CapitalTrackerWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTableView& view = *window->table_view;
    const QModelIndex cell = view.model()->index(1, 2);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, u8("42"));
    QTest::keyClick(editor, Qt::Key_Return);  // its commit is still queued
    window.reset();
    // This delivers what is still queued. Nothing of it may reach the destroyed window, and the 42
    // is lost: the stored plan has no result.
    QCoreApplication::processEvents();
    QCOMPARE(stored_plans(ws), QStringList{plan(u8("Compte_1"), u8("25000.0 0.03"), 260)});
  }

  // Every column header is shown whole at the width the open window gives
  // it ("Prévision VS Réel" is wider than a default column), in French and in
  // English, under the journal's style sheet and without one.
  void every_header_fits_its_column_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("english");
    QTest::newRow("fr, BlackGold") << u8("BlackGold") << false;
    QTest::newRow("en, BlackGold") << u8("BlackGold") << true;
    QTest::newRow(u8("fr, Thème Clair").toUtf8().constData()) << u8("Thème Clair") << false;
    QTest::newRow("fr, no style sheet") << QString() << false;
    QTest::newRow("en, no style sheet") << QString() << true;
  }
  void every_header_fits_its_column() {
    QFETCH(QString, theme);
    QFETCH(bool, english);
    Workspace ws;
    // The theme stays applied as long as this object lives, so it is declared outside the
    // condition and before the window.
    std::optional<shell_test::AppliedTheme> look;
    if (!theme.isEmpty()) look.emplace(theme);
    QTranslator translator;  // its end takes it off again
    if (english) {
      // The translation must be installed before the window is created, because the column widths
      // are judged on the headers of that language.
      QVERIFY(translator.load(QString::fromUtf8(QV_QM_FILE)));
      QCoreApplication::installTranslator(&translator);
    }
    CapitalTrackerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QHeaderView& header = *window.table_view->horizontalHeader();
    QStringList cut;
    for (int section = 0; section < header.count(); ++section) {
      // The size hint is the width the header needs for its text under the current style; a
      // smaller section would cut it.
      if (header.sectionSize(section) < header.sectionSizeHint(section)) {
        // Cut headers are collected with their widths first, so one failure lists them together
        // instead of stopping at the first.
        cut << u8("%1: %2 pixels for %3")
                   .arg(window.model->headerData(section, Qt::Horizontal).toString())
                   .arg(header.sectionSize(section))
                   .arg(header.sectionSizeHint(section));
      }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u8("; "))));
    // The last column keeps a width of its own that the user can drag; it is not stretched to the
    // edge of the window.
    QCOMPARE(header.sectionResizeMode(header.count() - 1), QHeaderView::Interactive);
  }

  void english_texts() {
    Workspace ws;
    QTranslator translator;
    QVERIFY(translator.load(QString::fromUtf8(QV_QM_FILE)));
    QCoreApplication::installTranslator(&translator);
    CapitalTrackerWindow window;
    // The texts set while the window was built stay English after the translator is gone, which
    // the checks up to the column headers rely on.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(window.windowTitle(), u8("Capital Tracker"));
    QStringList buttons;
    for (QPushButton* b : window.findChildren<QPushButton*>()) buttons << b->text();
    QCOMPARE(buttons, (QStringList{u8("Add account"), u8("Rename account"), u8("Delete account"), u8("Apply"),
                                   u8("Performance chart")}));
    QCOMPARE(window.prev_title_lbl->text(), u8("260-day forecast"));
    QStringList labels;
    for (QLabel* label : window.findChildren<QLabel*>()) labels << label->text();
    QVERIFY2(labels.contains(u8("Total capital progress")) && labels.contains(u8("Initial capital:")) &&
                 labels.contains(u8("Rate (%):")) && labels.contains(u8("Days:")) && labels.contains(u8("Account:")),
             qPrintable(labels.join(u8(" | "))));
    // Column headers are translated when they are asked for, not when the model is built, so the
    // translator has to be back in place here.
    QCoreApplication::installTranslator(&translator);
    QStringList headers;
    for (int c = 0; c < 8; ++c) headers << window.model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{u8("Day"), u8("Capital"), u8("Day's PnL"), u8("Target"), u8("Difference"), u8("Forecast"),
                                   u8("Actual"), u8("Forecast vs Actual")}));
    set_fields(window, u8("1000"), u8("1"), 10);
    // The button still carries its English text from the construction. Applying rebuilds the
    // forecast title, this time with the translator installed, hence "10-day forecast".
    button(window, u8("Apply"))->click();
    QCOMPARE(window.prev_title_lbl->text(), u8("10-day forecast"));
    QCoreApplication::removeTranslator(&translator);
  }

 private:
  // In the apply slot a fetched variable named stored hides the helper function; this second name
  // keeps the helper within reach there.
  static QStringList stored_plans(const Workspace& ws) { return stored(ws); }
};

QTEST_MAIN(CapitalTrackerTest)
#include "test_capital_tracker.moc"
