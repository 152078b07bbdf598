// Every window and dialog of the journal, opened as a trader would, with every text it shows read back: in the English build no French text of ours outside the untranslated table, in the French build no English translation in place of its French text.
#include "account_tab.h"
#include "analyse_compportemental_window.h"
#include "charts_test_support.h"
#include "main_window.h"
#include "navigation_toolbar.h"
#include "plot_canvas.h"
#include "reports_fixture.h"
#include "shell_test_support.h"
#include "splash_screen.h"
#include "suivi_capital_module.h"
#include "text_survey.h"
#include "theme_manager.h"
#include "themed_navigation_toolbar.h"
#include "trade_evaluation_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTranslator>

#include <functional>
#include <memory>

using english_test::Survey;
using qv::Value;
using shell_test::ModalResponder;
using shell_test::Workspace;
using Answer = ModalResponder::Answer;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
// Looks the source up at the time of the call, so the same French source names a menu entry in
// both runs: its translation while the English translator is installed, the French itself
// otherwise.
QString main_text(const char* source) { return QCoreApplication::translate("MainWindow", source); }

// Parsed on the first call and kept for the rest of the program, so both language runs compare
// against one catalogue.
const english_test::Catalogue& catalogue() {
  static const english_test::Catalogue file(QString::fromUtf8(QV_TS_FILE));
  return file;
}

const QString ACCOUNT = QStringLiteral("ACC-1");
const QString OTHER = QStringLiteral("ACC-2");

// Trades whose own texts read the same in both languages: a scalp, a long
// hold and a loss give the behaviour rules something to say.
std::vector<reports_test::TradeSpec> journal_trades() {
  const auto t = [](const char* text) { return Value(QString::fromUtf8(text)); };
  // Later tests lean on these rows. The behavioural test expects exactly eight records, and the
  // date filter's valid range, 2025-03-01 to 2025-03-31, takes in these dates, which run from 3 to
  // 10 March. A row added or moved to another month means revisiting both.
  return {
      {t("2025-03-03 09:00:00"), t("2025-03-03 09:30:00"), t("ESM5"), 5000.25, 5010.25, 50.0, 1.0, 2.5, t("BUY"),
       t("Breakout"), 3.0},
      {t("2025-03-04 09:00:00"), t("2025-03-04 10:00:00"), t("NQM5"), 18000.0, 18010.0, -20.0, 2.0, 0.0, t("SELL"),
       Value(), 0.0},
      // Back in at once after a loss, bigger, the same way again, then late.
      {t("2025-03-04 10:02:00"), t("2025-03-04 10:20:00"), t("NQM5"), 18010.0, 18018.0, -40.0, 5.0, 0.0, t("SELL"),
       Value(), 1.0},
      {t("2025-03-04 10:20:10"), t("2025-03-04 10:40:00"), t("NQM5"), 18018.0, 18024.0, -30.0, 5.0, 0.0, t("SELL"),
       Value(), 1.0},
      {t("2025-03-04 15:00:00"), t("2025-03-04 15:30:00"), t("ESM5"), 5000.0, 5010.0, 10.0, 1.0, 0.0, t("BUY"),
       Value(), 2.0},
      {t("2025-03-05 14:00:00"), t("2025-03-05 14:00:30"), t("ESM5"), 5020.0, 5030.0, 30.0, 1.0, 1.0, t("BUY"),
       t("VWAP"), 4.0},
      {t("2025-03-06 14:00:00"), t("2025-03-06 16:30:00"), t("ESM5"), 5000.0, 5000.0, 0.0, 1.0, 0.0, t("BUY"),
       Value(), 5.0},
      {t("2025-03-10 10:00:00"), t("2025-03-10 10:05:00"), t("ESM5"), 5000.0, 5002.0, -10.0, 1.0, 0.0, t("SELL"),
       Value(), Value()},
  };
}

// The journal on a database of two accounts, the first one on show; its
// first trade carries an emotional state and a screenshot.
struct Journal {
  Journal() {
    // Only ACCOUNT gets the full list; OTHER receives a single copy of the first trade on the next
    // line, enough for its page to have something to show.
    db = reports_test::make_report_db(ws, {{ACCOUNT, 10000.0}, {OTHER, 5000.0}}, journal_trades());
    reports_test::add_trade(db, OTHER, journal_trades().front());
    // The emotional state is stored in the language of the run. Left as the French word, it would
    // come back as data in the English build and be read as one of our untranslated texts. The
    // lookup therefore needs the translator that init() installs beforehand.
    shell_test::exec_sql(db, "UPDATE trades SET emotion_state = ?, screenshot = ? WHERE id = 1",
                         {Value(QCoreApplication::translate("TradeEvaluationDialog", "Calme")),
                          Value(charts_test::png_bytes(Qt::darkCyan, QSize(64, 48)))});
    reports_test::install_banner(ws);
    shell_test::install_kestrune_double(ws.path(QStringLiteral("program")));
    // The database path has to be on disk before the window is built: a window started without
    // this file opens a dialog from its constructor, as the test on missing accounts shows, and no
    // responder is waiting for one here.
    ws.write_file(QStringLiteral("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
    window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(QStringLiteral("program")), {}});
    window->show();
  }
  // Follows current_tab at each call, so after a change of account it gives the new page. A
  // reference kept from before the change still means the old one.
  AccountTab& page() const { return *window->current_tab; }

  // Members are destroyed in reverse order, so the window goes before the workspace that holds its
  // database and settings. Keep `ws` declared first.
  Workspace ws;
  QString db;
  std::unique_ptr<MainWindow> window;
};

// Answers that read the dialog first.
Answer seen_then(Survey& survey, Answer then) {
  // The survey is held by reference and must outlive the responder that runs the answer; `then` is
  // copied in. Reading comes first because `then` may close the dialog.
  return [&survey, then](QWidget* dialog) {
    survey.collect(*dialog);
    then(dialog);
  };
}
Answer seen(Survey& survey) { return seen_then(survey, ModalResponder::accept()); }
Answer seen_closed(Survey& survey) { return seen_then(survey, ModalResponder::reject()); }

// Searches the whole tree below the parent and returns the first widget whose text matches
// exactly. Where several buttons share a caption, only the first is reached.
template <typename Widget>
Widget* child_with_text(QWidget& parent, const QString& text) {
  for (Widget* w : parent.findChildren<Widget*>()) {
    if (w->text() == text) return w;
  }
  return nullptr;
}

void click(QWidget& parent, const QString& text) {
  QPushButton* button = child_with_text<QPushButton>(parent, text);
  // A caption that is not found stops the flow here, so a wrong or untranslated button text cannot
  // pass for a click that did nothing.
  if (button == nullptr) throw std::runtime_error("no button " + text.toStdString());
  button->click();
}

// Runs the main window's menu entry and answers the dialogs it opens; the
// number of dialogs that opened.
qsizetype run_entry(MainWindow& window, const char* source, std::vector<Answer> answers) {
  // The responder must exist before the entry is triggered: a modal dialog holds trigger() until
  // it is answered. It lives for this call only, so each entry starts with its own list of
  // answers, given in the order the dialogs open.
  ModalResponder responder(std::move(answers));
  const QString text = main_text(source);
  QAction* entry = shell_test::menu_entry(window, text);
  if (entry == nullptr) throw std::runtime_error("no menu entry " + text.toStdString());
  entry->trigger();
  // Callers compare this with the number they expect. An entry that should ask three things but
  // stops after two gives 2 and fails, even if the two texts it showed were right.
  return static_cast<qsizetype>(responder.seen().size());
}

// Fills a calculator's fields, computes once with a bad value and once with
// good ones, reading the dialog after each.
Answer calculator(Survey& survey, const QStringList& values) {
  // The values are copied into the closure, since the caller's list is a temporary; the survey
  // stays a reference so that what is read reaches the test.
  return [&survey, values](QWidget* dialog) {
    // Values are matched to fields by position, in the order findChildren returns them. Reordering
    // the fields of a calculator means reordering the values passed in.
    QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    if (fields.size() < values.size()) throw std::runtime_error("calculator fields missing");
    // The class name serves as translation context, which lets one helper find the button of
    // either calculator.
    const QString calculate = QCoreApplication::translate(dialog->metaObject()->className(), "Calculer");
    // One field that is not a number is enough to bring out the error text. The loop further down
    // starts again at field 0, so the bad value is overwritten before the second computation.
    fields.first()->setText(QStringLiteral("x"));
    click(*dialog, calculate);
    survey.collect(*dialog);
    for (qsizetype i = 0; i < values.size(); ++i) fields[i]->setText(values[i]);
    click(*dialog, calculate);
    survey.collect(*dialog);
    // Closing is part of the answer: the menu entry is still waiting on this dialog.
    static_cast<QDialog*>(dialog)->reject();
  };
}

// Puts the lines of a written file into the same survey as the widgets' texts, so check() judges
// reports and windows by the same rules. The path is kept with each line to tell which file it
// came from.
void add_file_lines(Survey& survey, const QString& scope, const QString& file, const QStringList& lines) {
  for (const QString& line : lines) survey.add(scope, QStringLiteral("report"), file, line);
}

// The texts of a written HTML page: its title, image captions and text.
QStringList html_texts(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no report at " + path.toStdString());
  QString html = QString::fromUtf8(file.readAll());
  QStringList out;
  // Title and captions are captured from the raw page because the plain text made at the end holds
  // neither: one belongs to the page head, the other is an attribute.
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"));
  static const QRegularExpression alt(QStringLiteral("alt='([^']*)'"));
  // A style sheet runs over several lines, and without this option the dot stops at a line end, so
  // the block would not match and would stay in the page.
  static const QRegularExpression style(QStringLiteral("<style>.*?</style>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  for (const auto& m : title.globalMatch(html)) out << m.captured(1);
  for (const auto& m : alt.globalMatch(html)) out << m.captured(1);
  html.remove(style);
  out << QTextDocumentFragment::fromHtml(html).toPlainText().split(u'\n');
  return out;
}

QStringList pdf_texts(const QString& path) {
  // The final dash sends the text to standard output, which run_tool hands back. The encoding is
  // set explicitly because the result is decoded as UTF-8, and accented letters are what the
  // French checks depend on.
  const QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")};
  return QString::fromUtf8(reports_test::run_tool(QStringLiteral("pdftotext"), arguments)).split(u'\n');
}

}  // namespace

// Runs each test once per language. init() empties the survey and installs the translator, the
// test opens windows and collects their texts, and check(), called last, compares them with the
// catalogue. cleanup() then removes the translator, so a run starts without the language of the
// one before.
class EveryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase_data() {
    // A global data table: QFETCH_GLOBAL reads the current row by this column name in init(),
    // cleanup() and check().
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << u8("en");
    QTest::newRow("French") << u8("fr");
  }

  // Stops at the start if the catalogue came out empty or cut short, since the later comparisons
  // rest on it.
  void initTestCase() { QVERIFY(catalogue().size() > 400); }

  void init() {
    QFETCH_GLOBAL(QString, language);
    // The test object is shared by all the runs, so without this the texts of an earlier test or
    // language would be judged again here.
    survey = Survey();
    // The French build has no translator: the recorder then only listens.
    std::unique_ptr<QTranslator> english;
    if (language == QLatin1String("en")) {
      // The English run loads the compiled file, while the checks read the source catalogue. Both
      // have to come from the same state of the translations.
      english = std::make_unique<QTranslator>();
      QVERIFY(english->load(QString::fromUtf8(QV_QM_FILE)));
    }
    recorder = new english_test::LookupRecorder(std::move(english));
    // Parenting to the application is what lets cleanup() find the recorder and delete it.
    // Installing comes before any window is built, because widgets look up many of their texts
    // while they are constructed.
    recorder->setParent(qApp);
    QCoreApplication::installTranslator(recorder);
  }

  void cleanup() {
    QFETCH_GLOBAL(QString, language);
    // Gathered in the French run only, and into a set, so a caption met in several tests is listed
    // once.
    if (language == QLatin1String("fr")) {
      for (const QString& text : survey.toolkit_texts()) toolkit_in_french.insert(text);
    }
    // Takes down all translators parented to the application, not just the recorder, so nothing
    // carries over into the next language.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    recorder = nullptr;
    // The analysis window is a top-level window of its own. One left open would still be found by
    // the next run's search for a GuiAnalyst, which could then read texts of the wrong language.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (qobject_cast<GuiAnalyst*>(window) != nullptr) delete window;
    }
  }

  // The toolkit's own captions are the toolkit's: the French build shows
  // them as the toolkit has them, which this lists.
  void cleanupTestCase() {
    // A set has no fixed order; sorting makes the printed list comparable from one run to the
    // next.
    QStringList texts(toolkit_in_french.begin(), toolkit_in_french.end());
    texts.sort();
    qInfo("The toolkit's standard buttons in the French build: %s", qPrintable(texts.join(QStringLiteral(", "))));
  }

  void translation_file_is_whole() {
    QFETCH_GLOBAL(QString, language);
    if (language != QLatin1String("en")) QSKIP("the file is the same for both runs");
    const QStringList faults = english_test::translation_file_faults(QString::fromUtf8(QV_TS_FILE));
    QVERIFY2(faults.isEmpty(), qPrintable(u8("\n") + faults.join(u'\n')));
  }

  void main_window_and_account_page() {
    Journal journal;
    survey.collect(*journal.window);
    PlotCanvas& chart = *journal.page().evolution_canvas;
    const auto hover_first_point = [&chart] {
      // With no series, or an empty one, this returns from the lambda before front() is reached;
      // the failure is recorded and the test goes on after the call.
      QVERIFY(chart._x_vals && chart._capitals && !chart._x_vals->empty());
      // The point is read from the chart at each call and converted to pixels, so the same lambda
      // still aims at the curve after the period has changed.
      charts_test::move_to(chart, chart.data_to_display({chart._x_vals->front(), chart._capitals->front()}));
      QVERIFY(!chart.hover_text().isEmpty());
    };
    hover_first_point();
    survey.collect(*journal.window);
    // The periodic views of the chart.
    for (int period = 1; period < journal.page().combo_period->count(); ++period) {
      journal.page().combo_period->setCurrentIndex(period);
      // Hovering again before the survey brings the hover text of this period on screen, so it is
      // read along with the rest of the window.
      hover_first_point();
      survey.collect(*journal.window);
    }
    journal.window->combo_account->setCurrentText(OTHER);
    // Makes sure the page really changed; otherwise the survey below would read the first account
    // again and still pass.
    QCOMPARE(journal.page().account, OTHER);
    survey.collect(*journal.window);
    check();
  }

  void menu_commands() {
    Journal journal;
    MainWindow& w = *journal.window;
    Survey& s = survey;
    using R = ModalResponder;
    QCOMPARE(run_entry(w, "Choisir la DB", {seen_then(s, R::pick_file(journal.db)), seen(s)}), 2);
    // No dialog is expected because an account is loaded. The same entry shows one box when there
    // is none, as tested further down.
    QCOMPARE(run_entry(w, "Charger les données", {}), 0);
    QCOMPARE(run_entry(w, "Changer de langue", {seen_then(s, R::choose_item(u8("English"))), seen(s)}), 2);
    // Goes back to French after the English choice, so both messages are read and the later
    // entries run with French as the last choice made.
    QCOMPARE(run_entry(w, "Changer de langue", {seen_then(s, R::choose_item(u8("Français"))), seen(s)}), 2);
    QCOMPARE(run_entry(w, "Snapshot Compte Courant", {seen(s)}), 1);
    QCOMPARE(run_entry(w, "Moyennage à la Baisse",
                       {calculator(s, {u8("1"), u8("5750"), u8("5700"), u8("5740"), u8("1.54"), u8("0.25"), u8("12.5")})}),
             1);
    QCOMPARE(run_entry(w, "Gestion du Risque",
                       {calculator(s, {u8("10000"), u8("1"), u8("100"), u8("95"), u8("0.25"), u8("12.5"), u8("1.54"),
                                       u8("110")})}),
             1);
    const Answer add_trade = [&s](QWidget* dialog) {
      s.collect(*dialog);
      // This click opens the second dialog while the first is still being answered, which is why
      // the answer that closes it comes second in the list, ahead of the box that follows
      // accept().
      click(*dialog, QCoreApplication::translate("AddTradeDialog", "Parcourir"));
      static_cast<QDialog*>(dialog)->accept();
    };
    QCOMPARE(run_entry(w, "Ajouter un Trade", {add_trade, seen_closed(s), seen(s)}), 3);
    // Two refusals with different causes: "abc" is not a number, and 999 is one that no trade of
    // this small journal carries. Each takes the prompt and then a box.
    QCOMPARE(run_entry(w, "Supprimer un Trade", {seen_then(s, R::enter_text(u8("abc"))), seen(s)}), 2);
    QCOMPARE(run_entry(w, "Supprimer un Trade", {seen_then(s, R::enter_text(u8("999"))), seen(s)}), 2);
    // The first date is good and the second is not, so the box comes third. The valid range that
    // follows ends after its two prompts.
    QCOMPARE(run_entry(w, "Filtrer les Trades par date",
                       {seen_then(s, R::enter_text(u8("2025-03-01"))), seen_then(s, R::enter_text(u8("bad"))), seen(s)}),
             3);
    QCOMPARE(run_entry(w, "Filtrer les Trades par date",
                       {seen_then(s, R::enter_text(u8("2025-03-01"))), seen_then(s, R::enter_text(u8("2025-03-31")))}),
             2);
    // Answering No keeps the account, which the analysis entries below still need.
    QCOMPARE(run_entry(w, "Supprimer un compte", {seen_then(s, R::press(QMessageBox::No))}), 1);
    QCOMPARE(run_entry(w, "Trades Analyse", {seen_closed(s)}), 1);
    QCOMPARE(run_entry(w, "Documentation Statistiques Avancées", {seen_closed(s)}), 1);
    QCOMPARE(run_entry(w, "Documentation", {seen(s)}), 1);
    QCOMPARE(run_entry(w, "À propos", {seen(s)}), 1);
    QCOMPARE(run_entry(w, "Intervalle de rafraîchissement", {seen_closed(s)}), 1);
    QCOMPARE(run_entry(w, "Démarrage du Client DTC", {seen(s)}), 1);
    QCOMPARE(run_entry(w, "Arrêt du Client DTC", {seen(s)}), 1);
    QCOMPARE(run_entry(w, "Thème Clair", {seen(s)}), 1);
    QCOMPARE(run_entry(w, "Thème BlackGold", {seen(s)}), 1);
    const Answer theme_editor = [&s](QWidget* dialog) {
      s.collect(*dialog);
      // Opens a further dialog from inside the editor, closed by the second answer in the list.
      // The editor is then rejected, so no custom theme is applied.
      click(*dialog, QCoreApplication::translate("CustomThemeDialog", "Choisir"));
      static_cast<QDialog*>(dialog)->reject();
    };
    QCOMPARE(run_entry(w, "Personnaliser le Thème...", {theme_editor, seen_closed(s)}), 2);
    // A folder where the theme settings file goes: the choice cannot be stored and says why.
    const QString theme_file = journal.ws.path(QString::fromLatin1(qv::THEME_CONFIG_FILE));
    // remove() succeeds only on an existing file, so this step belongs after the theme entries
    // above.
    QVERIFY(QFile::remove(theme_file) && QDir().mkdir(theme_file));
    QCOMPARE(run_entry(w, "Thème Bleu", {seen(s)}), 1);
    QVERIFY(QDir().rmdir(theme_file));
    // The deletion that goes through comes last, so the entries before it work on the full
    // journal.
    QCOMPARE(run_entry(w, "Supprimer un Trade", {seen_then(s, R::enter_text(u8("5"))), seen(s)}), 2);
    survey.collect(w);
    check();
  }

  void reports_and_exports() {
    Journal journal;
    // Set up before the exports so that it records the page the HTML report opens.
    reports_test::BrowserRecorder browser;
    MainWindow& w = *journal.window;
    Survey& s = survey;
    using R = ModalResponder;
    const QString pdf = journal.ws.path(u8("report.pdf"));
    // Three dialogs: the choice of format, accepted as it stands for PDF, then the file to write,
    // then the closing box.
    QCOMPARE(run_entry(w, "Rapport", {seen(s), seen_then(s, R::pick_file(pdf)), seen(s)}), 3);
    add_file_lines(s, u8("pdf"), pdf, pdf_texts(pdf));

    const QString html = journal.ws.path(u8("report.html"));
    const Answer html_choice = [&s](QWidget* dialog) {
      s.collect(*dialog);
      auto* combo = dialog->findChild<QComboBox*>();
      if (combo == nullptr) throw std::runtime_error("the report choice has no list");
      // The second item of the list is the HTML report; the PDF run above left the first one
      // selected.
      combo->setCurrentIndex(1);
      static_cast<QDialog*>(dialog)->accept();
    };
    QCOMPARE(run_entry(w, "Rapport", {html_choice, seen_then(s, R::pick_file(html)), seen(s)}), 3);
    // The count covers both reports, so the total of one also means that the PDF report opened
    // nothing in the browser.
    QCOMPARE(browser.urls().size(), 1);
    add_file_lines(s, u8("html"), html, html_texts(html));

    const QString quick = journal.ws.path(u8("quick.pdf"));
    QCOMPARE(run_entry(w, "Exporter PDF (Rapide)", {seen_then(s, R::pick_file(quick)), seen(s)}), 2);
    add_file_lines(s, u8("pdf"), quick, pdf_texts(quick));

    const QString csv = journal.ws.path(u8("trades.csv"));
    QCOMPARE(run_entry(w, "Exporter CSV", {seen_then(s, R::choose_item(ACCOUNT)), seen_then(s, R::pick_file(csv)), seen(s)}),
             3);
    const QStringList csv_lines = reports_test::file_lines(csv);
    QVERIFY(!csv_lines.isEmpty());
    // Only the header line holds texts of ours; the rows below it are the journal's own data. It
    // is cut at the semicolons so each column name is judged alone.
    add_file_lines(s, u8("csv"), csv, csv_lines.first().split(u';'));
    check();
  }

  void chart_trade_dialog_and_toolbar() {
    Journal journal;
    PlotCanvas& chart = *journal.page().evolution_canvas;
    Survey& s = survey;
    const Answer trade_dialog = [&s](QWidget* dialog) {
      s.collect(*dialog);
      auto* preview = dialog->findChild<QLabel*>(u8("preview"));
      if (preview == nullptr) throw std::runtime_error("the trade dialog has no preview");
      // The preview and the image button each open a dialog on top of this one, closed in turn by
      // the second and third answers. Save then brings the fourth, which is accepted.
      QTest::mouseClick(preview, Qt::LeftButton);
      dialog->findChild<QPushButton*>(u8("btn_img"))->click();
      dialog->findChild<QDialogButtonBox*>(u8("buttons"))->button(QDialogButtonBox::Save)->click();
    };
    {
      ModalResponder responder({trade_dialog, seen_closed(s), seen_closed(s), seen(s)});
      QSignalSpy finished(&chart, &PlotCanvas::trade_dialog_finished);
      QVERIFY(chart._x_vals && chart._capitals);
      charts_test::press_at(chart, chart.data_to_display({chart._x_vals->front(), chart._capitals->front()}));
      // wait() reacts to a signal emitted after it starts, so the trade dialog has to open from
      // the event loop and not inside the press itself. The limit of 60000 ms covers the whole
      // exchange of four dialogs; the wait ends as soon as the signal comes.
      QVERIFY(finished.wait(60000));
      QCOMPARE(responder.seen().size(), std::size_t{4});
    }
    {
      ModalResponder responder({seen_closed(s)});
      journal.page().evolution_toolbar->action_save->trigger();
      QCOMPARE(responder.seen().size(), std::size_t{1});
    }
    check();
  }

  void trade_table_dialogs() {
    Journal journal;
    Survey& s = survey;
    AccountTab& page = journal.page();
    const Answer evaluation = [&s](QWidget* dialog) {
      s.collect(*dialog);
      // The cast checks that the expected dialog opened before its two buttons are used; each of
      // them opens one more dialog, which makes three in all.
      auto* evaluation_dialog = qobject_cast<TradeEvaluationDialog*>(dialog);
      if (evaluation_dialog == nullptr) throw std::runtime_error("not the evaluation dialog");
      evaluation_dialog->customize_button->click();
      evaluation_dialog->screenshot_button->click();
      evaluation_dialog->reject();
    };
    {
      ModalResponder responder({evaluation, seen_closed(s), seen_closed(s)});
      page.edit_trade_evaluation(0, 0);
      QCOMPARE(responder.seen().size(), std::size_t{3});
    }
    {
      ModalResponder responder({seen_closed(s)});
      // The column decides what opens: column 0 gave the evaluation dialog, while the last one
      // gives a single dialog. Its index is computed, so columns added before it do not disturb
      // the test.
      page.edit_trade_evaluation(0, page.table->columnCount() - 1);
      QCOMPARE(responder.seen().size(), std::size_t{1});
    }
    check();
  }

  void boxes_without_an_account_or_a_base_capital() {
    Survey& s = survey;
    {
      Workspace ws;
      std::unique_ptr<MainWindow> window;
      {
        // The box opens while the window is being constructed, so the responder comes first. The
        // inner scope ends it before run_entry() sets up its own, and the window, declared
        // outside, lives on.
        ModalResponder responder({seen(s)});
        window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
        QCOMPARE(responder.seen().size(), std::size_t{1});
      }
      MainWindow& w = *window;
      for (const char* entry : {"Charger les données", "Exporter PDF (Rapide)", "Snapshot Compte Courant",
                                "Filtrer les Trades par date", "Supprimer un compte", "Trades Analyse",
                                "Analyse Comportementale", "Documentation Statistiques Avancées"}) {
        QCOMPARE(run_entry(w, entry, {seen(s)}), 1);
      }
      // With an account this entry takes three dialogs; here it ends at the second, before any
      // file is asked for.
      QCOMPARE(run_entry(w, "Rapport", {seen(s), seen(s)}), 2);
    }
    {
      // An account without trades has nothing to analyse.
      Workspace ws;
      const QString db = ws.path(u8("journal.db"));
      shell_test::make_trades_db(db, {{ACCOUNT, 1000.0}}, 0);
      ws.write_file(u8("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
      MainWindow window(MainWindowSetup{ws.path(), {}});
      survey.collect(window);
      QCOMPARE(run_entry(window, "Trades Analyse", {seen(s)}), 1);
    }
    {
      // The store asks at each listing, then the page asks once more.
      Workspace ws;
      const QString db = ws.path(u8("journal.db"));
      shell_test::make_trades_db(db, {{ACCOUNT, 0.0}});
      ws.write_file(u8("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
      // Closing the question leaves the capital at zero, so it is asked again: twice from the
      // store's listings and once from the page, three in all.
      ModalResponder responder({seen_closed(s), seen_closed(s), seen_closed(s)});
      MainWindow window(MainWindowSetup{ws.path(), {}});
      QCOMPARE(responder.seen().size(), std::size_t{3});
    }
    check();
  }

  void behavioural_analysis_and_its_dialogs() {
    Journal journal;
    // The analysis opens as a window and not as a modal dialog, hence a count of 0; it has to be
    // looked for among the top-level widgets.
    QCOMPARE(run_entry(*journal.window, "Analyse Comportementale", {}), 0);
    GuiAnalyst* analyst = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<GuiAnalyst*>(window)) analyst = found;
    }
    QVERIFY(analyst != nullptr);
    survey.collect(*analyst);
    // Every record's dialog.
    const std::vector<std::pair<void (GuiAnalyst::*)(int, int), std::size_t>> tabs = {
        {&GuiAnalyst::show_trade_details, analyst->trades_data.size()},
        {&GuiAnalyst::show_jour_details, analyst->jours_data.size()},
        {&GuiAnalyst::show_semaine_details, analyst->semaine_data.size()},
        {&GuiAnalyst::show_mensuel_details, analyst->mensuel_data.size()},
        {&GuiAnalyst::show_annuel_details, analyst->annuel_data.size()},
    };
    // Eight is the length of journal_trades(): the one trade of OTHER must not be counted in.
    QCOMPARE(analyst->trades_data.size(), std::size_t{8});
    for (const auto& [show, records] : tabs) {
      QVERIFY(records > 0);
      // One answer per record, since each call opens one dialog. Requiring at least one record
      // beforehand keeps an empty tab from passing as 0 dialogs out of 0.
      ModalResponder responder(std::vector<Answer>(records, seen(survey)));
      for (std::size_t r = 0; r < records; ++r) (analyst->*show)(static_cast<int>(r), 0);
      QCOMPARE(responder.seen().size(), records);
    }
    check();
  }

  void capital_tracker_and_its_chart() {
    Journal journal;
    Survey& s = survey;
    using R = ModalResponder;
    QCOMPARE(run_entry(*journal.window, "Simulation et Suivi de Capital", {}), 0);
    QVERIFY(journal.window->_capital_tracker_win);
    CapitalTrackerWindow& tracker = *journal.window->_capital_tracker_win;
    survey.collect(tracker);
    // Does for the tracker's buttons what run_entry() does for the menu. The captions are looked
    // up under the MainWindow context, although the buttons sit in another window.
    const auto press = [&tracker](const char* source, std::vector<Answer> answers) {
      ModalResponder responder(std::move(answers));
      click(tracker, main_text(source));
      return responder.seen().size();
    };
    QCOMPARE(press("Graphique performances", {seen_closed(s)}), std::size_t{1});
    // The next four presses build on each other: "Plan B" is accepted with one prompt, the same
    // name again brings an extra box, the rename takes one prompt, and No to the deletion leaves
    // the account in place.
    QCOMPARE(press("Ajouter compte", {seen_then(s, R::enter_text(u8("Plan B")))}), std::size_t{1});
    QCOMPARE(press("Ajouter compte", {seen_then(s, R::enter_text(u8("Plan B"))), seen(s)}), std::size_t{2});
    QCOMPARE(press("Renommer compte", {seen_then(s, R::enter_text(u8("Plan C")))}), std::size_t{1});
    QCOMPARE(press("Supprimer compte", {seen_then(s, R::press(QMessageBox::No))}), std::size_t{1});
    QCOMPARE(press("Appliquer", {}), std::size_t{0});
    survey.collect(tracker);
    check();
  }

  void splash_screen() {
    Workspace ws;  // no picture: the splash says it is loading instead
    CustomSplashScreen splash;
    splash.update_progress(50);
    survey.collect(splash);
    // The splash shows only a few texts, so the usual minimum of ten is lowered to two.
    check(2);
  }

 private:
  // `least` guards against a flow that silently showed nothing.
  void check(std::size_t least = 10) {
    QFETCH_GLOBAL(QString, language);
    // Tests call check() as their last step: a failed QVERIFY returns from this function only, and
    // nothing after the call then runs on a failed survey.
    QVERIFY(survey.texts().size() >= least);
    // QV_SURVEY_DUMP=FILE appends every text seen, for reading them over.
    if (const QString dump = qEnvironmentVariable("QV_SURVEY_DUMP"); !dump.isEmpty()) {
      // Opened for appending, so the tests and both languages gather in one file; it is not
      // emptied between runs of the program.
      QFile out(dump);
      if (out.open(QIODevice::Append)) {
        for (const auto& seen : survey.texts()) {
          // One line per text, as language|scope|origin|where|text. Line breaks inside a text are
          // written as \n to keep it on its line, and the text comes last, so a bar within it does
          // not shift the other fields.
          out.write((language + u'|' + seen.scope + u'|' + seen.origin + u'|' + seen.where + u'|' +
                     QString(seen.text).replace(u'\n', QStringLiteral("\\n")) + u'\n').toUtf8());
        }
      }
    }
    const QStringList faults = language == QLatin1String("en") ? english_test::french_in_english(survey, catalogue())
                                                               : english_test::english_in_french(survey, catalogue());
    QVERIFY2(faults.isEmpty(), qPrintable(u8("\n") + faults.join(u'\n')));
    // Every French text of ours that was looked up has its English entry
    // under the context it was looked up in.
    if (language != QLatin1String("en")) return;
    const QStringList missing = recorder->missing(catalogue());
    QVERIFY2(missing.isEmpty(), qPrintable(u8("\n") + missing.join(u'\n')));
  }

  Survey survey;
  // Not owned here: the application is its parent, and cleanup() deletes it and resets this
  // pointer.
  english_test::LookupRecorder* recorder = nullptr;
  // Kept across the tests, unlike the survey, and printed once at the very end.
  QSet<QString> toolkit_in_french;
};

// Creates the QApplication that widgets need and runs the slots. The include after it is required
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(EveryWindowTest)
#include "test_every_window.moc"
