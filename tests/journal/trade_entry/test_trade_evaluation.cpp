// Evaluating a trade: the dialog's start values, suggestions and screenshot, the editor run from it, and the evaluation of a stored trade written back by its id.
#include "customize_suggestions_dialog.h"
#include "db_utils.h"
#include "shell_test_support.h"
#include "sqlite_db.h"
#include "suggestions_file.h"
#include "trade_entry_test_support.h"
#include "trade_evaluation_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <limits>

using shell_test::ModalResponder;
using shell_test::Workspace;
using trade_entry_test::combo_items;
using trade_entry_test::shown;
using trade_entry_test::u8;

namespace {

// These are the texts shown without a translation; the tests that install English compare with
// literal English texts instead.
const QString EMOTION_PLACEHOLDER = u8("Sélectionnez un état émotionnel");
const QString REMARK_PLACEHOLDER = u8("Sélectionnez une remarque...");
const QStringList DEFAULT_REMARKS = {u8("Achat d'un support"), u8("Vente sur résistance"), u8("VWAP"), u8("VAH"),
                                     u8("VAL")};
const QStringList DEFAULT_EMOTIONS = {u8("Calme"),    u8("Stressé"), u8("Confiant"),
                                      u8("Impulsif"), u8("Neutre"),  u8("Ennui")};
constexpr char STORED_IMAGE_BYTES[] = "stored\0image";
// The length is given because the bytes contain a zero, where a plain C string would stop after
// "stored". sizeof counts the closing zero too, so 13 - 1 = 12 bytes, the bytes(12) expected
// later.
const QByteArray STORED_IMAGE(STORED_IMAGE_BYTES, sizeof STORED_IMAGE_BYTES - 1);
const QByteArray NEW_IMAGE("\x89PNG new");

TradeEvaluationDialog& evaluation_dialog(QWidget* w) {
  auto* dialog = qobject_cast<TradeEvaluationDialog*>(w);
  // Turns an unexpected window into a test error, so callers can use the reference without
  // checking it.
  if (dialog == nullptr) throw std::runtime_error("not the evaluation dialog");
  return *dialog;
}

// The trader's new values (an empty emotion keeps the current choice).
struct Evaluation {
  QString remarks;
  int evaluation = 0;
  QString emotion;
};

// What the dialog showed when it opened.
struct Opened {
  QString remarks;
  // -1 lies outside the 0 to 5 range, so an answer that never ran cannot pass for a dialog that
  // showed 0.
  int evaluation = -1;
  QString emotion;
  QString screenshot;
  QWidget* parent = nullptr;
};

// The answer to the evaluation dialog: what it shows is noted, the new values
// typed in (and a file chosen through the "Parcourir" button), then OK.
ModalResponder::Answer evaluate(const Evaluation& e, Opened& opened, bool choose_file = false) {
  // The new values are copied but opened is held by reference, so it must outlive the dialog's
  // run; the tests declare it before the responder.
  return [e, &opened, choose_file](QWidget* w) {
    TradeEvaluationDialog& dialog = evaluation_dialog(w);
    // Noted before the setters below, which would otherwise replace the start values.
    opened = {dialog.remarks_edit->text(), dialog.eval_spin->value(), dialog.emotion_combo->currentText(),
              dialog.screenshot_edit->text(), dialog.parentWidget()};
    dialog.remarks_edit->setText(e.remarks);
    dialog.eval_spin->setValue(e.evaluation);
    // findText gives -1 for a text that is not listed, which would clear the selection, so the
    // emotion has to be one of the offered states.
    if (!e.emotion.isEmpty()) dialog.emotion_combo->setCurrentIndex(dialog.emotion_combo->findText(e.emotion));
    // The click opens the file dialog and returns only once that is closed. The next answer in the
    // responder's list is thus used while this one is still running.
    if (choose_file) dialog.screenshot_button->click();
    trade_entry_test::click(dialog, QDialogButtonBox::Ok);
  };
}

// A database whose account A1 has two trades, the first one evaluated and
// with a screenshot.
struct EvaluatedDb {
  explicit EvaluatedDb(Workspace& ws) : db(ws.path(u8("journal.db"))) {
    shell_test::make_trades_db(db, {{u8("A1")}});
    // The image is bound as a parameter because its zero byte cannot be written inside the SQL
    // text. Trade 2 is left untouched and serves as the control.
    shell_test::exec_sql(db,
                         "UPDATE trades SET remarks = 'Ancienne', evaluation = 2.0, emotion_state = 'Stressé', "
                         "screenshot = ? WHERE id = 1",
                         {qv::Value(STORED_IMAGE)});
  }
  // Reads the database again on each call, so a call after a save shows what was really stored. An
  // unknown id throws instead of giving an empty row.
  qv::TradeRow trade(long long id) const {
    for (const qv::TradeRow& row : qv::fetch_all_trades_for_account(db, u8("A1"))) {
      if (std::get<long long>(row[qv::TRADE_ID]) == id) return row;
    }
    throw std::runtime_error("no such trade");
  }
  // Remarks, evaluation, emotional state and screenshot size of a trade.
  QStringList annotations(long long id) const {
    const qv::TradeRow row = trade(id);
    return {shown(row[qv::TRADE_REMARKS]), shown(row[qv::TRADE_EVALUATION]), shown(row[qv::TRADE_EMOTION_STATE]),
            shown(row[qv::TRADE_SCREENSHOT])};
  }
  QString db;
};

}  // namespace

// The tests come in two groups: the first builds the dialog directly and looks at its widgets and
// get_values(), the second runs evaluate_trade on a fresh EvaluatedDb and reads the rows back. A
// ModalResponder stands in for the trader wherever a window blocks.
class TradeEvaluationTest : public QObject {
  Q_OBJECT

 private slots:
  void dialog_layout() {
    Workspace ws;
    TradeEvaluationDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Évaluation du Trade"));
    QStringList labels;
    auto* form = dialog.findChild<QFormLayout*>();
    for (int row = 0; row < form->rowCount(); ++row) {
      const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
      const auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
      // Adds one entry for each row even when it has no label, so positions match the form; the
      // last row gives the empty string expected below.
      labels << (label != nullptr ? label->text() : QString());
    }
    QCOMPARE(labels, (QStringList{u8("Remarques/Émotions :"), u8("Suggestion de remarque :"), u8("Évaluation (0-5) :"),
                                  u8("État émotionnel :"), u8("Capture d'écran :"), QString()}));
    // The placeholder takes index 0, so the first suggestion is at index 1; later tests select by
    // these indexes.
    QCOMPARE(combo_items(*dialog.remark_suggestions), QStringList{REMARK_PLACEHOLDER} + DEFAULT_REMARKS);
    QCOMPARE(combo_items(*dialog.emotion_combo), QStringList{EMOTION_PLACEHOLDER} + DEFAULT_EMOTIONS);
    QVERIFY(!dialog.remark_suggestions->isEditable());
    QVERIFY(!dialog.emotion_combo->isEditable());
    QVERIFY(dialog.screenshot_edit->isReadOnly());
    QCOMPARE(dialog.screenshot_button->text(), u8("Parcourir"));
    QCOMPARE(dialog.customize_button->text(), u8("Personnaliser les suggestions"));
    QCOMPARE(dialog.eval_spin->minimum(), 0);
    QCOMPARE(dialog.eval_spin->maximum(), 5);
  }

  // The rule is to drop the fraction and keep the result within 0 to 5: 2.9 gives 2, 7.0 gives 5,
  // -2.0 gives 0.
  void evaluation_start_value_data() {
    QTest::addColumn<bool>("none");
    QTest::addColumn<double>("evaluation");
    QTest::addColumn<int>("shown");
    // The number in this row is ignored, because the flag makes the test pass no value at all.
    QTest::newRow("none") << true << 0.0 << 0;
    QTest::newRow("3.0") << false << 3.0 << 3;
    QTest::newRow("fraction dropped") << false << 2.9 << 2;
    QTest::newRow("stored 0") << false << 0.0 << 0;
    QTest::newRow("above the range") << false << 7.0 << 5;
    QTest::newRow("below the range") << false << -2.0 << 0;
    QTest::newRow("just below 0") << false << -0.5 << 0;
    // Converting NaN, an infinity or 1e300 straight to int is undefined in C++, so these rows
    // require the range to be settled before the conversion. NaN has no nearest end and gives 0.
    QTest::newRow("not a number") << false << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("infinity") << false << HUGE_VAL << 5;
    QTest::newRow("minus infinity") << false << -HUGE_VAL << 0;
    QTest::newRow("huge") << false << 1e300 << 5;
  }
  void evaluation_start_value() {
    QFETCH(bool, none);
    QFETCH(double, evaluation);
    QFETCH(int, shown);
    Workspace ws;
    const std::optional<double> given = none ? std::nullopt : std::optional<double>(evaluation);
    // The same result is checked in the function alone, in the spin box and in the returned
    // values, so the three cannot drift apart.
    QCOMPARE(evaluation_spin_value(given), shown);
    TradeEvaluationDialog dialog(nullptr, QString(), given);
    QCOMPARE(dialog.eval_spin->value(), shown);
    QCOMPARE(dialog.get_values().evaluation, shown);
  }

  // A stored state is selected only on an exact match, upper and lower case included; anything
  // else leaves the placeholder selected.
  void emotional_state_preselection_data() {
    QTest::addColumn<bool>("none");
    QTest::addColumn<QString>("emotion");
    QTest::addColumn<QString>("selected");
    QTest::newRow("in the list") << false << u8("Stressé") << u8("Stressé");
    QTest::newRow("another case") << false << u8("stressé") << EMOTION_PLACEHOLDER;
    QTest::newRow("no longer listed") << false << u8("Euphorique") << EMOTION_PLACEHOLDER;
    QTest::newRow("the placeholder itself") << false << EMOTION_PLACEHOLDER << EMOTION_PLACEHOLDER;
    QTest::newRow("empty") << false << QString() << EMOTION_PLACEHOLDER;
    QTest::newRow("none") << true << QString() << EMOTION_PLACEHOLDER;
  }
  void emotional_state_preselection() {
    QFETCH(bool, none);
    QFETCH(QString, emotion);
    QFETCH(QString, selected);
    Workspace ws;
    TradeEvaluationDialog dialog(nullptr, QString(), 0.0, none ? std::nullopt : std::optional<QString>(emotion));
    QCOMPARE(dialog.emotion_combo->currentText(), selected);
    // Accepted without a new choice, the selection is the state returned.
    QCOMPARE(dialog.get_values().emotion_state, selected);
  }

  void remark_suggestions_replace_the_remark() {
    Workspace ws;
    TradeEvaluationDialog dialog(nullptr, u8("  Mon texte "));
    QCOMPARE(dialog.remarks_edit->text(), u8("  Mon texte "));  // filling the list left it alone
    // Index 2 is the second suggestion, since the placeholder is at 0.
    dialog.remark_suggestions->setCurrentIndex(2);
    QCOMPARE(dialog.remarks_edit->text(), u8("Vente sur résistance"));
    dialog.remarks_edit->setText(u8("Tapé"));
    // QComboBox signals only a real change of index, so choosing the current item again cannot
    // overwrite what was typed.
    dialog.remark_suggestions->setCurrentIndex(2);  // the same item again: no change of index
    QCOMPARE(dialog.remarks_edit->text(), u8("Tapé"));
    dialog.remark_suggestions->setCurrentIndex(0);  // the placeholder
    QCOMPARE(dialog.remarks_edit->text(), u8("Tapé"));
    dialog.remark_suggestions->setCurrentIndex(3);
    QCOMPARE(dialog.get_values().remarks, u8("VWAP"));
    // Blanks around a remark are kept, unlike the lines of the suggestion editor, which are
    // trimmed.
    dialog.remarks_edit->setText(u8("  blancs gardés  "));
    QCOMPARE(dialog.get_values().remarks, u8("  blancs gardés  "));
  }

  void screenshot_is_read_when_the_values_are_taken() {
    Workspace ws;
    ws.write_file(u8("given.png"), STORED_IMAGE);
    ws.write_file(u8("chosen.png"), NEW_IMAGE);
    TradeEvaluationDialog empty;
    // Without a path there is no screenshot value, which the save treats as no change rather than
    // as a removal.
    QVERIFY(!empty.get_values().screenshot);

    TradeEvaluationDialog dialog(nullptr, QString(), 0.0, std::nullopt, ws.path(u8("given.png")));
    QCOMPARE(dialog.get_values().screenshot, std::optional<QByteArray>(STORED_IMAGE));
    // The answers are used in order, one per click: the first file dialog is cancelled, the second
    // picks chosen.png.
    ModalResponder responder({ModalResponder::reject(), ModalResponder::pick_file(ws.path(u8("chosen.png")))});
    dialog.screenshot_button->click();  // cancelled: the path stays
    QCOMPARE(dialog.screenshot_edit->text(), ws.path(u8("given.png")));
    dialog.screenshot_button->click();
    QCOMPARE(dialog.screenshot_edit->text(), ws.path(u8("chosen.png")));
    QCOMPARE(dialog.get_values().screenshot, std::optional<QByteArray>(NEW_IMAGE));
    QCOMPARE(responder.titles(), (QStringList{u8("Sélectionner une capture d'écran"), u8("Sélectionner une capture d'écran")}));
    // The same dialog returned the image just before, so losing it now shows that the file is read
    // at each get_values() call and not when it is picked.
    QFile::remove(ws.path(u8("chosen.png")));
    QVERIFY(!dialog.get_values().screenshot);
  }

  void editing_the_suggestions_refills_both_lists_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
  }
  void editing_the_suggestions_refills_both_lists() {
    QFETCH(bool, ok);
    Workspace ws;
    TradeEvaluationDialog dialog(nullptr, u8("Ma remarque"), 4.0, u8("Confiant"));
    // Selecting a suggestion overwrites the remark, hence the setText that follows. Index 1 is
    // chosen so that a return to the placeholder can be told apart from no change.
    dialog.remark_suggestions->setCurrentIndex(1);
    dialog.remarks_edit->setText(u8("Ma remarque"));
    QWidget* editor_parent = nullptr;
    ModalResponder responder({[&](QWidget* w) {
      auto* editor = qobject_cast<CustomizeSuggestionsDialog*>(w);
      editor_parent = editor->parentWidget();
      editor->remarks_edit->setPlainText(u8("Cassure\nRetest"));
      editor->emotions_edit->setPlainText(u8("Zen"));
      trade_entry_test::click(*editor, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    }});
    dialog.customize_button->click();
    QCOMPARE(editor_parent, &dialog);
    QCOMPARE(responder.seen().size(), std::size_t{1});
    // Refilling moves the list from index 1 back to 0, and this must not touch the remark.
    QCOMPARE(dialog.remarks_edit->text(), u8("Ma remarque"));
    QCOMPARE(dialog.eval_spin->value(), 4);
    if (ok) {
      QCOMPARE(combo_items(*dialog.remark_suggestions), (QStringList{REMARK_PLACEHOLDER, u8("Cassure"), u8("Retest")}));
      QCOMPARE(combo_items(*dialog.emotion_combo), (QStringList{EMOTION_PLACEHOLDER, u8("Zen")}));
      QCOMPARE(dialog.remark_suggestions->currentIndex(), 0);
      // "Confiant" was selected but is not in the new list, so the selection falls back to the
      // placeholder.
      QCOMPARE(dialog.emotion_combo->currentIndex(), 0);
    } else {
      QCOMPARE(combo_items(*dialog.remark_suggestions), QStringList{REMARK_PLACEHOLDER} + DEFAULT_REMARKS);
      // After Cancel the lists are not reset, so the chosen suggestion and state are still
      // selected.
      QCOMPARE(dialog.remark_suggestions->currentIndex(), 1);
      QCOMPARE(dialog.emotion_combo->currentText(), u8("Confiant"));
      QVERIFY(!QFile::exists(ws.path(QString::fromLatin1(qv::SUGGESTIONS_FILE))));
    }
  }

  void evaluating_a_stored_trade_writes_by_id() {
    Workspace ws;
    const EvaluatedDb store(ws);
    const QStringList other_before = store.annotations(2);
    QWidget page;
    Opened opened;
    ModalResponder responder({evaluate({u8(" Nouvelle "), 4, u8("Confiant")}, opened)});
    // The row is read before the call and identifies the trade by its id; the checks below read
    // the database again and not this copy.
    QVERIFY(evaluate_trade(&page, store.db, store.trade(1)));
    QCOMPARE(opened.parent, &page);
    QCOMPARE(opened.remarks, u8("Ancienne"));
    QCOMPARE(opened.evaluation, 2);
    QCOMPARE(opened.emotion, u8("Stressé"));
    // The stored image does not appear in the field, which holds only the path of a newly chosen
    // file.
    QCOMPARE(opened.screenshot, QString());
    // No file chosen: the stored screenshot stays.
    QCOMPARE(store.annotations(1),
             (QStringList{u8("text(\" Nouvelle \")"), u8("real(4.0)"), u8("text(\"Confiant\")"), u8("bytes(12)")}));
    QCOMPARE(std::get<QByteArray>(store.trade(1)[qv::TRADE_SCREENSHOT]), STORED_IMAGE);
    // Trade 2 belongs to the same account, so an update with too wide a condition would show here.
    QCOMPARE(store.annotations(2), other_before);
  }

  void evaluating_with_a_chosen_file_replaces_the_screenshot() {
    Workspace ws;
    const EvaluatedDb store(ws);
    ws.write_file(u8("new.png"), NEW_IMAGE);
    QWidget page;
    Opened opened;
    // The order is essential: the first answer clicks "Parcourir" and waits there while the second
    // picks the file, then goes on to click OK.
    ModalResponder responder({evaluate({u8("Avec image"), 5, QString()}, opened, true), ModalResponder::pick_file(ws.path(u8("new.png")))});
    QVERIFY(evaluate_trade(&page, store.db, store.trade(1)));
    QCOMPARE(std::get<QByteArray>(store.trade(1)[qv::TRADE_SCREENSHOT]), NEW_IMAGE);
    // The screenshot is left out because its bytes were compared above. The empty emotion in the
    // answer kept "Stressé" selected.
    QCOMPARE(store.annotations(1).mid(0, 3),
             (QStringList{u8("text(\"Avec image\")"), u8("real(5.0)"), u8("text(\"Stressé\")")}));
  }

  void a_trade_without_annotations_opens_on_the_defaults() {
    Workspace ws;
    const EvaluatedDb store(ws);
    Opened opened;
    ModalResponder responder({evaluate({QString(), 0, QString()}, opened)});
    QVERIFY(evaluate_trade(nullptr, store.db, store.trade(2)));
    QCOMPARE(opened.remarks, QString());
    // 0 is what the dialog really showed, as an unopened one would have left -1.
    QCOMPARE(opened.evaluation, 0);
    QCOMPARE(opened.emotion, u8("Calme"));
    // A blank remark with 0 is stored as no evaluation.
    QCOMPARE(store.annotations(2), (QStringList{u8("text(\"\")"), u8("none"), u8("text(\"Calme\")"), u8("none")}));
  }

  void an_unlisted_state_is_replaced_by_the_placeholder_text() {
    Workspace ws;
    const EvaluatedDb store(ws);
    // Binding the infinity as a parameter avoids having to spell it in SQL.
    shell_test::exec_sql(store.db, "UPDATE trades SET emotion_state = 'Euphorique', evaluation = ? WHERE id = 1",
                         {qv::Value(HUGE_VAL)});
    Opened opened;
    // The empty emotion leaves the selection alone, so OK returns the placeholder text and that
    // replaces "Euphorique" in the database.
    ModalResponder responder({evaluate({u8("Ancienne"), 3, QString()}, opened)});
    QVERIFY(evaluate_trade(nullptr, store.db, store.trade(1)));
    QCOMPARE(opened.evaluation, 5);  // an infinite stored value opens at the top of the range
    QCOMPARE(opened.emotion, EMOTION_PLACEHOLDER);
    QCOMPARE(store.annotations(1).value(2), u8("text(\"") + EMOTION_PLACEHOLDER + u8("\")"));
  }

  void cancelling_writes_nothing() {
    Workspace ws;
    const EvaluatedDb store(ws);
    const QStringList before = store.annotations(1);
    ModalResponder responder({[](QWidget* w) {
      // The remark is changed before Cancel, so there is something that a wrong save would write.
      evaluation_dialog(w).remarks_edit->setText(u8("Jamais écrite"));
      trade_entry_test::click(evaluation_dialog(w), QDialogButtonBox::Cancel);
    }});
    QVERIFY(!evaluate_trade(nullptr, store.db, store.trade(1)));
    QCOMPARE(store.annotations(1), before);
  }

  void a_page_deleted_during_the_run_writes_nothing() {
    Workspace ws;
    const EvaluatedDb store(ws);
    const QStringList before = store.annotations(1);
    // QPointer turns null when the widget is destroyed, which lets the test check the deletion
    // without touching freed memory.
    QPointer<QWidget> page = new QWidget;
    ModalResponder responder({[&](QWidget* w) {
      evaluation_dialog(w).remarks_edit->setText(u8("Jamais écrite"));
      // No button is clicked: the dialog is a child of the page and ends with it. deleteLater
      // waits for the event loop, whereas a direct delete would destroy the dialog while its own
      // run is still on the call stack.
      page->deleteLater();
    }});
    QVERIFY(!evaluate_trade(page, store.db, store.trade(1)));
    // Proves that the page really went away, so the false result above comes from the deletion.
    QVERIFY(!page);
    QCOMPARE(store.annotations(1), before);
  }

  // A store error is shown over the dialog, in the trader's language, and the
  // dialog stays open with what was typed; nothing is written.
  void a_store_error_is_shown_over_the_open_dialog_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The part after the colon is SQLite's own message and is the same in both languages.
    QTest::newRow("fr") << false << u8("Erreur") << u8("Rien n'a été enregistré : no such table: trades");
    QTest::newRow("en") << true << u8("Error") << u8("Nothing was saved: no such table: trades");
  }
  void a_store_error_is_shown_over_the_open_dialog() {
    QFETCH(bool, english);
    Workspace ws;
    // The optional installs the translation for the English row only, yet keeps it alive to the
    // end of the test, which an object declared inside the if would not.
    std::optional<trade_entry_test::English> translation;
    if (english) translation.emplace();
    const EvaluatedDb store(ws);
    // The row must be read before the table is dropped, since trade() queries that same table.
    const qv::TradeRow trade = store.trade(1);
    shell_test::exec_sql(store.db, "DROP TABLE trades");
    bool over_the_dialog = false;
    QString kept;
    ModalResponder responder({[&](QWidget* w) {
                                TradeEvaluationDialog& dialog = evaluation_dialog(w);
                                dialog.remarks_edit->setText(u8("tapée"));
                                // This click returns only after the error box has been answered by
                                // the second lambda. The dialog is then examined, and Cancel is
                                // needed to end its run.
                                trade_entry_test::click(dialog, QDialogButtonBox::Ok);
                                // A closed dialog would leave an empty text here and fail the
                                // final comparison, so this checks both that it stayed open and
                                // that it kept the remark.
                                kept = dialog.isVisible() ? dialog.remarks_edit->text() : QString();
                                trade_entry_test::click(dialog, QDialogButtonBox::Cancel);
                              },
                              [&](QWidget* box) {
                                over_the_dialog = qobject_cast<TradeEvaluationDialog*>(box->parentWidget()) != nullptr;
                                ModalResponder::accept()(box);
                              }});
    QVERIFY(!evaluate_trade(nullptr, store.db, trade));
    QCOMPARE(responder.seen().size(), std::size_t{2});
    // QTEST compares with the column of that name in the current row, so no QFETCH is needed for
    // it.
    QTEST(responder.titles().value(1), "title");
    QTEST(responder.texts().value(1), "text");
    QVERIFY(over_the_dialog);
    QCOMPARE(kept, u8("tapée"));
  }

  void english_texts() {
    Workspace ws;
    const trade_entry_test::English english;
    TradeEvaluationDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Trade Evaluation"));
    QCOMPARE(combo_items(*dialog.remark_suggestions).mid(0, 2), (QStringList{u8("Select a remark..."), u8("Buy at support")}));
    QCOMPARE(combo_items(*dialog.emotion_combo).mid(0, 2), (QStringList{u8("Select an emotional state"), u8("Calm")}));
    QCOMPARE(dialog.customize_button->text(), u8("Customise Suggestions"));
    QCOMPARE(dialog.screenshot_button->text(), u8("Browse"));
    // The state returned for no choice is the displayed text, so it changes with the language.
    QCOMPARE(dialog.get_values().emotion_state, u8("Select an emotional state"));
  }
};

// The macro supplies main() with the application object that widgets need. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TradeEvaluationTest)
#include "test_trade_evaluation.moc"
