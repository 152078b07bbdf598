// The report choice and the main window's report, export and analysis commands, from the menus as the trader uses them.
#include "main_window.h"
#include "report_choice_dialog.h"
#include "reports_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using reports_test::ACCOUNT;
using reports_test::u8;
using shell_test::ModalResponder;
using shell_test::Workspace;
using shell_test::menu_entry;

namespace {

// A window over a workspace whose saved database holds the sample account.
struct WindowOverDb {
  // The members are initialised in declaration order, so the database exists before its path goes
  // into db_path.json, and that file is in place before the window is built. Nothing hands the
  // window its account afterwards.
  explicit WindowOverDb(Workspace& ws, const QString& account = ACCOUNT)
      : db(reports_test::make_report_db(ws, {{account, 10000.0}}, reports_test::sample_trades())) {
    ws.write_file(u8("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
    window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(u8("program")), {}});
  }
  // The QVERIFY2 returns from this helper only, so after a missing menu entry the calling test
  // runs on and its check of the dialog titles fails as well. The responder has to exist before
  // this call, because the command opens its dialogs inside trigger().
  void trigger(const char* entry) {
    QAction* action = menu_entry(*window, u8(entry));
    QVERIFY2(action != nullptr, entry);
    action->trigger();
  }
  QString db;
  std::unique_ptr<MainWindow> window;
};

// A window without a database: no account, no page.
std::unique_ptr<MainWindow> window_without_db(Workspace& ws) {
  // This responder has no answers to give and lives only while the window is built. It is gone
  // before the test sets up its own.
  ModalResponder responder;
  return std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
}

// Answers the report choice the way a click would, through the combo, so that get_choice() returns
// the matching word: index 0 gives "pdf", index 1 "html". A widget of another type means the
// dialogs came in an order the test did not expect, and that raises an error.
ModalResponder::Answer choose_report(int index) {
  return [index](QWidget* w) {
    auto* dialog = qobject_cast<ReportChoiceDialog*>(w);
    if (dialog == nullptr) throw std::runtime_error("not the report choice");
    dialog->combo->setCurrentIndex(index);
    dialog->accept();
  };
}

// What a save dialog proposed, then the file picked.
struct SaveDialogSeen {
  QString proposed;
  QStringList filters;
};
// The path is copied into the answer but the record is held by reference, so the SaveDialogSeen
// must be declared before the responder that holds this answer and outlive it.
ModalResponder::Answer pick_and_record(const QString& path, SaveDialogSeen& seen) {
  return [path, &seen](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (dialog == nullptr) throw std::runtime_error("not a file dialog");
    // Both values are read before pick_file() runs, since picking replaces the dialog's own
    // selection. Only the file name is kept; a slash left in the proposal would therefore cut it
    // short and show up in the comparison.
    seen.proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    seen.filters = dialog->nameFilters();
    ModalResponder::pick_file(path)(w);
  };
}

}  // namespace

// Each test lists one answer per expected dialog, in order, and then compares the titles the
// responder saw. That comparison proves both which dialogs appeared and that no others did.
// Recorders and responders are created before the command is triggered, as everything they watch
// happens inside it.
class ReportCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void choice_dialog() {
    QWidget parent;
    ReportChoiceDialog dialog(&parent);
    QCOMPARE(dialog.windowTitle(), u8("Choix du rapport"));
    QCOMPARE(dialog.label->text(), u8("Sélectionnez le type de rapport :"));
    QCOMPARE(dialog.combo->count(), 2);
    QCOMPARE(dialog.combo->itemText(0), u8("Résumé (PDF)"));
    QCOMPARE(dialog.combo->itemText(1), u8("Complet (HTML)"));
    // The PDF is preselected; tests that merely accept this dialog rely on it to get a PDF report.
    QCOMPARE(dialog.combo->currentIndex(), 0);
    QCOMPARE(dialog.minimumWidth(), 300);
    QCOMPARE(dialog.get_choice(), u8("pdf"));
    dialog.combo->setCurrentIndex(1);
    QCOMPARE(dialog.get_choice(), u8("html"));
    // The label beside the combo, the buttons below.
    auto* form = dialog.findChild<QFormLayout*>();
    // The row count is read only once the form is known to exist, because && stops at a null
    // pointer.
    QVERIFY(form != nullptr && form->rowCount() == 1);
    QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), dialog.label);
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), dialog.combo);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    dialog.show();
    buttons->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  void choice_dialog_in_english() {
    // The scope comes before the dialog, so the dialog is built with the translation in force. The
    // words from get_choice() are the same in both languages, which lets callers compare them
    // without translating.
    reports_test::EnglishScope english;
    ReportChoiceDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Report choice"));
    QCOMPARE(dialog.label->text(), u8("Select the type of report:"));
    QCOMPARE(dialog.combo->itemText(0), u8("Summary (PDF)"));
    QCOMPARE(dialog.combo->itemText(1), u8("Complete (HTML)"));
    QCOMPARE(dialog.get_choice(), u8("pdf"));
    dialog.combo->setCurrentIndex(1);
    QCOMPARE(dialog.get_choice(), u8("html"));
  }

  void html_report_opens_in_the_browser_once_written() {
    Workspace ws;
    WindowOverDb w(ws);
    // The blank and the # matter: pasted unencoded into an address, the # would start a fragment
    // and cut the file name at "mon rapport ".
    const QString html = ws.make_folder(u8("out")) + u8("/mon rapport #1.html");
    reports_test::BrowserRecorder browser;
    SaveDialogSeen save;
    ModalResponder responder({choose_report(1), pick_and_record(html, save), ModalResponder::accept()});
    w.trigger("Rapport");
    QCOMPARE(responder.titles(), (QStringList{u8("Choix du rapport"), u8("Exporter en HTML"), u8("Génération HTML")}));
    QCOMPARE(save.proposed, u8("ACC-1_rapport.html"));
    QCOMPARE(save.filters, QStringList{u8("Fichiers HTML (*.html)")});
    QVERIFY(QFileInfo::exists(html));
    // canonicalFilePath() returns an empty string for a file that does not exist, so the existence
    // check just above has to come first.
    QCOMPARE(browser.urls(), QList<QUrl>{QUrl::fromLocalFile(QFileInfo(html).canonicalFilePath())});
  }

  void pdf_report_opens_no_browser() {
    Workspace ws;
    WindowOverDb w(ws);
    const QString pdf = ws.path(u8("choisi.pdf"));
    reports_test::BrowserRecorder browser;
    SaveDialogSeen save;
    // The first accept() leaves the combo at index 0, which is the PDF.
    ModalResponder responder({ModalResponder::accept(), pick_and_record(pdf, save), ModalResponder::accept()});
    w.trigger("Rapport");
    QCOMPARE(responder.titles(), (QStringList{u8("Choix du rapport"), u8("Exporter en PDF"), u8("Génération PDF")}));
    QCOMPARE(save.proposed, u8("ACC-1_rapport.pdf"));
    QCOMPARE(save.filters, QStringList{u8("Fichiers PDF (*.pdf)")});
    // The size is only a rough sign that a real page was written.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(browser.urls().isEmpty());
  }

  void cancelling_stops_the_report() {
    Workspace ws;
    WindowOverDb w(ws);
    reports_test::BrowserRecorder browser;
    {
      // Each responder has a block of its own, so the titles of the first cancelled command do not
      // mix with those of the second. Rejecting the choice must also keep the save dialog from
      // opening.
      ModalResponder responder({ModalResponder::reject()});
      w.trigger("Rapport");
      QCOMPARE(responder.titles(), QStringList{u8("Choix du rapport")});
    }
    {
      ModalResponder responder({choose_report(1), ModalResponder::reject()});
      w.trigger("Rapport");
      QCOMPARE(responder.titles(), (QStringList{u8("Choix du rapport"), u8("Exporter en HTML")}));
    }
    QVERIFY(browser.urls().isEmpty());
    // A report puts its images beside the page, so leftover PNG files would betray a report begun
    // before the save dialog was answered.
    QCOMPARE(QDir(ws.path()).entryList({u8("*.html"), u8("*.png")}), QStringList());
  }

  // The document cannot be written (its name is a link into a folder that
  // does not exist): the error is shown and the browser is not asked to show
  // anything of that name.
  void failed_html_report_opens_no_browser() {
    Workspace ws;
    WindowOverDb w(ws);
    const QString html = ws.path(u8("r.html"));
    // The link's own folder exists, so the images can be written and only the document itself
    // fails. This is why the message speaks of saving the report, not of generating it.
    QVERIFY(QFile::link(ws.path(u8("gone/r.html")), html));
    reports_test::BrowserRecorder browser;
    ModalResponder responder({choose_report(1), ModalResponder::pick_file(html), ModalResponder::accept()});
    w.trigger("Rapport");
    QCOMPARE(responder.titles(), (QStringList{u8("Choix du rapport"), u8("Exporter en HTML"), u8("Erreur")}));
    QVERIFY(responder.texts().value(2).startsWith(u8("Erreur lors de l'enregistrement du rapport HTML : ")));
    QVERIFY(browser.urls().isEmpty());
  }

  void report_without_account_warns_after_the_choice() {
    Workspace ws;
    auto window = window_without_db(ws);
    // The choice is accepted as it stands, and the account is looked at only after that; the
    // second answer closes the warning.
    ModalResponder responder({ModalResponder::accept(), ModalResponder::accept()});
    menu_entry(*window, u8("Rapport"))->trigger();
    QCOMPARE(responder.titles(), (QStringList{u8("Choix du rapport"), u8("Error")}));
    QCOMPARE(responder.texts().value(1), u8("No account selected."));
  }

  void quick_pdf_export() {
    Workspace ws;
    // The slash and the colon are both unfit for a file name. Each becomes an underscore in the
    // proposal: "Desk/1:A" gives "Desk_1_A_rapport.pdf".
    WindowOverDb w(ws, u8("Desk/1:A"));
    const QString pdf = ws.path(u8("rapide.pdf"));
    SaveDialogSeen save;
    // Two answers are enough, because the quick export goes straight to the save dialog without
    // asking for the kind of report.
    ModalResponder responder({pick_and_record(pdf, save), ModalResponder::accept()});
    w.trigger("Exporter PDF (Rapide)");
    QCOMPARE(responder.titles(), (QStringList{u8("Exporter en PDF"), u8("Génération PDF")}));
    QCOMPARE(responder.texts().value(1), u8("Le rapport PDF a été généré et enregistré ici :\n") + pdf);
    // The proposal stays in the working directory whatever the account's name.
    QCOMPARE(save.proposed, u8("Desk_1_A_rapport.pdf"));
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }

  void quick_pdf_export_cancelled_or_failing() {
    Workspace ws;
    WindowOverDb w(ws);
    {
      ModalResponder responder({ModalResponder::reject()});
      w.trigger("Exporter PDF (Rapide)");
      QCOMPARE(responder.titles(), QStringList{u8("Exporter en PDF")});
    }
    // A failing report says why, and nothing is written.
    ws.make_folder(u8("images"));
    // A banner file that exists but holds no image makes the page fail while it is being
    // generated.
    ws.write_file(u8("images/banner.png"), "not a picture");
    ModalResponder responder({ModalResponder::pick_file(ws.path(u8("r.pdf"))), ModalResponder::accept()});
    w.trigger("Exporter PDF (Rapide)");
    QCOMPARE(responder.titles(), (QStringList{u8("Exporter en PDF"), u8("Erreur")}));
    QVERIFY2(responder.texts().value(1).startsWith(u8("Erreur lors de la génération du rapport : ")) &&
                 responder.texts().value(1).size() > 45,
             qPrintable(responder.texts().value(1)));
    QVERIFY(!QFileInfo::exists(ws.path(u8("r.pdf"))));
  }

  // A path into a folder that does not exist: the images cannot be written
  // beside the page, and the trader is told so.
  void report_into_a_missing_folder_says_why_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("save_title");
    // The number is the combo index passed to choose_report(), so 1 stands for HTML and 0 for PDF.
    QTest::newRow("HTML") << 1 << u8("gone/r.html") << u8("Exporter en HTML");
    QTest::newRow("PDF") << 0 << u8("gone/r.pdf") << u8("Exporter en PDF");
  }
  void report_into_a_missing_folder_says_why() {
    QFETCH(int, choice);
    QFETCH(QString, file);
    QFETCH(QString, save_title);
    Workspace ws;
    WindowOverDb w(ws);
    reports_test::BrowserRecorder browser;
    // The whole path typed into the name field, as the trader may.
    ModalResponder responder(
        {choose_report(choice), ModalResponder::type_file_name(ws.path(file)), ModalResponder::accept()});
    w.trigger("Rapport");
    QCOMPARE(responder.titles(), (QStringList{u8("Choix du rapport"), save_title, u8("Erreur")}));
    QVERIFY2(responder.texts().value(2).startsWith(u8("Erreur lors de la génération du rapport : ")),
             qPrintable(responder.texts().value(2)));
    QVERIFY(browser.urls().isEmpty());
    // The missing folder must not be created on the trader's behalf.
    QVERIFY(!QFileInfo::exists(ws.path(u8("gone"))));
  }

  void analyses_need_an_account_page() {
    Workspace ws;
    auto window = window_without_db(ws);
    // A fresh responder for each entry keeps the titles apart, so each command is shown to warn
    // exactly once.
    for (const char* entry : {"Documentation Statistiques Avancées", "Trades Analyse"}) {
      ModalResponder responder({ModalResponder::accept()});
      menu_entry(*window, u8(entry))->trigger();
      QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
      QCOMPARE(responder.texts(), QStringList{u8("Aucun compte sélectionné.")});
    }
  }

  void statistics_documentation_of_the_shown_account() {
    Workspace ws;
    WindowOverDb w(ws);
    QString text;
    QWidget* parent = nullptr;
    // The text and the parent are copied out while the dialog is open, before the answer closes
    // it. The parent shows that the dialog belongs to the main window.
    ModalResponder responder({[&](QWidget* dialog) {
      parent = dialog->parentWidget();
      text = dialog->findChild<QTextEdit*>()->toPlainText();
      dialog->close();
    }});
    w.trigger("Documentation Statistiques Avancées");
    QCOMPARE(responder.titles(), QStringList{u8("Aide - Statistiques Avancées")});
    QCOMPARE(parent, w.window.get());
    QVERIFY2(text.contains(u8("Total Profit\nValeur : 50\n")), qPrintable(text));
    QVERIFY(text.contains(u8("CAGR\nValeur : 83.46%\n")));
  }

  void trade_analysis_of_the_shown_account() {
    Workspace ws;
    WindowOverDb w(ws);
    QString text;
    ModalResponder responder({[&](QWidget* dialog) {
      text = dialog->findChild<QTextEdit*>()->toPlainText();
      static_cast<QDialog*>(dialog)->reject();
    }});
    w.trigger("Trades Analyse");
    QCOMPARE(responder.titles(), QStringList{u8("Rapport d'analyse du Quorvane")});
    // In the sample account the second and the fifth trade are sales.
    QVERIFY2(text.contains(u8("Nombre de trades SELL : 2")), qPrintable(text));
  }

  void commands_in_english() {
    Workspace ws;
    // The stored language and the English scope both come before the window, whose menu entries
    // are then found under their English names.
    ws.store_language(u8("en"));
    reports_test::EnglishScope english;
    WindowOverDb w(ws);
    const QString html = ws.path(u8("en.html"));
    reports_test::BrowserRecorder browser;
    ModalResponder responder({choose_report(1), ModalResponder::pick_file(html), ModalResponder::accept()});
    w.trigger("Report");
    QCOMPARE(responder.titles(), (QStringList{u8("Report choice"), u8("Export as HTML"), u8("HTML report")}));
    QCOMPARE(browser.urls().size(), 1);
    // The first responder has used its three answers by now. This one takes the next two dialogs
    // and lists only their titles.
    ModalResponder more({[](QWidget* d) { static_cast<QDialog*>(d)->reject(); },
                         [](QWidget* d) { d->close(); }});
    w.trigger("Trade Analysis");
    w.trigger("Advanced Statistics Documentation");
    QCOMPARE(more.titles(), (QStringList{u8("Quorvane Analysis Report"), u8("Help - Advanced Statistics")}));
  }
};

QTEST_MAIN(ReportCommandsTest)
#include "test_report_commands.moc"
