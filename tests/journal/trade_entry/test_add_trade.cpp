// Adding a trade by hand: the dialog's form and values, the automatic profit or loss, the screenshot, and the main window's command that stores the trade.
#include "add_trade_dialog.h"
#include "db_utils.h"
#include "main_window.h"
#include "shell_test_support.h"
#include "suggestions_file.h"
#include "trade_entry_test_support.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QFile>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using shell_test::ModalResponder;
using shell_test::Workspace;
using trade_entry_test::combo_items;
using trade_entry_test::shown;
using trade_entry_test::shown_row;
using trade_entry_test::u8;

namespace {

// The placeholder is an ordinary first item of the emotion list, so its text also comes back from
// get_trade_data() when no state is chosen.
const QString PLACEHOLDER = u8("Sélectionnez un état émotionnel");
const QStringList DEFAULT_EMOTIONS = {u8("Calme"),    u8("Stressé"), u8("Confiant"),
                                      u8("Impulsif"), u8("Neutre"),  u8("Ennui")};
// Not only image bytes: the screenshot is whatever the file holds.
constexpr char SCREENSHOT_BYTES[] = "\x89PNG\r\n\x1a\n\0\xff\0payload";
// The length is given explicitly because the data holds zero bytes, at which a constructor taking
// only the pointer would stop. Subtracting 1 drops the literal's own terminator and leaves 18
// bytes, the size the stored row is checked for later.
const QByteArray SCREENSHOT(SCREENSHOT_BYTES, sizeof SCREENSHOT_BYTES - 1);

// Takes the labels from the form in row order. A row without a QLabel gives an empty string, so
// later labels keep their position, and a dialog without a form layout gives an empty list.
QStringList form_labels(const QDialog& dialog) {
  QStringList labels;
  const auto* form = dialog.findChild<QFormLayout*>();
  for (int row = 0; form != nullptr && row < form->rowCount(); ++row) {
    const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
    const auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    labels << (label != nullptr ? label->text() : QString());
  }
  return labels;
}

// Whether the line edit draws its placeholder whole: over its own width, less
// its right frame, its picture is that of a twin three times as wide, which
// has all the room the text needs (a cut placeholder ends in an ellipsis).
bool placeholder_shown_whole(QLineEdit& edit) {
  // Sharing the parent puts the twin under the same inherited style sheet and font as the real
  // field. It is a local, so it leaves the dialog again when the function returns.
  QLineEdit twin(edit.parentWidget());
  twin.setPlaceholderText(edit.placeholderText());
  twin.resize(edit.width() * 3, edit.height());
  twin.show();
  // The right frame of the edit falls at a place where the twin has only background, so the last 4
  // pixels are left out. Otherwise the pictures would differ even with the text whole.
  const QRect compared(0, 0, edit.width() - 4, edit.height());
  return edit.grab().toImage().copy(compared) == twin.grab().toImage().copy(compared);
}

// The typed trade of the worked example.
struct TypedTrade {
  // The blanks around account, symbol and remarks are deliberate input: the values read back must
  // be trimmed. The profit is left empty, which asks for the computed one: (110 - 100) * 2 - 1.5 =
  // 18.5 for a BUY.
  QString account = u8("  A1 ");
  QString symbol = u8(" ESM5 ");
  QString entry = u8("100");
  QString exit = u8("110");
  QString profit;
  QString quantity = u8("2");
  QString fees = u8("1.5");
  int type_index = 0;
  QString remarks = u8("  Cassure du range ");
  int evaluation = 4;
  QString emotion = u8("Confiant");
};

// Fills every input except the screenshot, which the tests set themselves. The emotion is looked
// up by its displayed text, so it must be in the dialog's current language and list; findText
// gives -1 for an unknown text, and that would clear the selection.
void type_trade(AddTradeDialog& dialog, const TypedTrade& trade) {
  dialog.edit_trade_account->setText(trade.account);
  dialog.edit_open_datetime->setDateTime(QDateTime(QDate(2025, 3, 4), QTime(9, 30, 15)));
  dialog.edit_close_datetime->setDateTime(QDateTime(QDate(2025, 3, 4), QTime(10, 5, 0)));
  dialog.edit_symbol->setText(trade.symbol);
  dialog.edit_entry_price->setText(trade.entry);
  dialog.edit_exit_price->setText(trade.exit);
  dialog.edit_profit_loss->setText(trade.profit);
  dialog.edit_quantity->setText(trade.quantity);
  dialog.edit_fees->setText(trade.fees);
  dialog.combo_trade_type->setCurrentIndex(trade.type_index);
  dialog.edit_remarks->setText(trade.remarks);
  dialog.spin_evaluation->setValue(trade.evaluation);
  dialog.emotion_combo->setCurrentIndex(dialog.emotion_combo->findText(trade.emotion));
}

// An answer to the add-trade dialog: the trade typed in, then OK.
ModalResponder::Answer add_trade(const TypedTrade& trade) {
  // The trade is captured by copy because the answer runs later, when the dialog is open, and the
  // argument may be a temporary that is gone by then.
  return [trade](QWidget* w) {
    auto* dialog = qobject_cast<AddTradeDialog*>(w);
    if (dialog == nullptr) throw std::runtime_error("not the add-trade dialog");
    type_trade(*dialog, trade);
    trade_entry_test::click(*dialog, QDialogButtonBox::Ok);
  };
}

// The stored trade of the worked example, as a row without its id.
const QStringList STORED_EXAMPLE = {
    u8("text(\"A1\")"),   u8("text(\"2025-03-04 09:30:15\")"), u8("text(\"2025-03-04 10:05:00\")"),
    u8("text(\"ESM5\")"), u8("real(100.0)"),                   u8("real(110.0)"),
    u8("real(18.5)"),     u8("real(2.0)"),                     u8("real(1.5)"),
    u8("text(\"BUY\")"),  u8("text(\"Cassure du range\")"),    u8("real(4.0)"),
    u8("text(\"Confiant\")"), u8("none"),
};

// A main window over a database with the accounts A1 (shown) and A2, two
// trades each.
struct WindowOverDb {
  // The window is not handed the database path here, so the database and the JSON file naming it
  // are both written before the window is built. Since db is declared before window, it is also
  // initialised first and destroyed last.
  explicit WindowOverDb(Workspace& ws) : db(ws.path(QStringLiteral("journal.db"))) {
    shell_test::make_trades_db(db, {{u8("A1")}, {u8("A2")}});
    ws.write_file(QStringLiteral("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
    window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(QStringLiteral("program")), {}});
  }
  void add_trade_command() {
    QAction* entry = shell_test::menu_entry(*window, u8("Ajouter un Trade"));
    // A failed QVERIFY returns from this helper only; the calling test goes on with its next
    // statement.
    QVERIFY(entry != nullptr);
    // The command runs inside this call and waits on its modal dialog, so a test must create its
    // ModalResponder before calling the helper. On return the dialog and any message have been
    // answered.
    entry->trigger();
  }
  // Counts in the database file rather than in the window's list, over both accounts: 4 rows
  // before a test adds anything.
  long long trades() const { return shell_test::count_rows(db, "SELECT COUNT(*) FROM trades"); }
  QString db;
  std::unique_ptr<MainWindow> window;
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one of the same name. The tests index the values by position: 0 account, 1 and 2 times, 3
// symbol, 4 and 5 prices, 6 profit, 7 quantity, 8 fees, 9 direction, 10 remarks, 11 evaluation, 12
// emotion, 13 screenshot. A workspace is created before the dialog or window that depends on its
// files.
class AddTradeTest : public QObject {
  Q_OBJECT

 private slots:
  void dialog_starts_empty() {
    Workspace ws;
    // One second of slack allows for an initial time without milliseconds: 12:00:00.000 taken at
    // 12:00:00.700 is earlier than that moment, but not earlier than 11:59:59.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    AddTradeDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Ajouter un Trade"));
    QCOMPARE(dialog.minimumWidth(), 400);
    QCOMPARE(form_labels(dialog),
             (QStringList{u8("Compte :"), u8("Date/Heure d'ouverture :"), u8("Date/Heure de clôture :"),
                          u8("Symbole :"), u8("Prix d'entrée :"), u8("Prix de sortie :"), u8("Profit/Perte :"),
                          u8("Quantité :"), u8("Frais :"), u8("Type de Trade :"), u8("Remarques :"),
                          u8("Évaluation (0-5) :"), u8("État émotionnel :"), u8("Capture d'écran :")}));
    QCOMPARE(dialog.edit_profit_loss->placeholderText(), u8("Laissez vide pour un calcul automatique."));
    QCOMPARE(dialog.edit_open_datetime->displayFormat(), u8("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(dialog.edit_close_datetime->calendarPopup());
    QVERIFY(dialog.edit_open_datetime->dateTime() >= before);
    QCOMPARE(combo_items(*dialog.combo_trade_type), (QStringList{u8("BUY"), u8("SELL")}));
    QCOMPARE(dialog.combo_trade_type->currentIndex(), 0);
    QVERIFY(!dialog.combo_trade_type->isEditable());
    QCOMPARE(dialog.spin_evaluation->minimum(), 0);
    QCOMPARE(dialog.spin_evaluation->maximum(), 5);
    QCOMPARE(combo_items(*dialog.emotion_combo), QStringList{PLACEHOLDER} + DEFAULT_EMOTIONS);
    QCOMPARE(dialog.emotion_combo->currentIndex(), 0);
    QVERIFY(dialog.screenshot_edit->isReadOnly());
    QCOMPARE(dialog.screenshot_button->text(), u8("Parcourir"));

    // Nothing typed: empty texts, zeros and the placeholder.
    const qv::TradeData data = dialog.get_trade_data();
    QCOMPARE(shown(data[0]), u8("text(\"\")"));
    // The opening time depends on the clock, so only its length is checked: yyyy-MM-dd HH:mm:ss
    // takes 10 + 1 + 8 = 19 characters.
    QCOMPARE(qv::text_of(data[1]).size(), 19);
    // Starts at position 3, past the account and the two times. An untouched emotion list yields
    // the placeholder text, not an empty one, and a missing screenshot yields none, not empty
    // bytes.
    QCOMPARE(shown_row(data, 3),
             (QStringList{u8("text(\"\")"), u8("real(0.0)"), u8("real(0.0)"), u8("real(0.0)"), u8("real(0.0)"),
                          u8("real(0.0)"), u8("text(\"BUY\")"), u8("text(\"\")"), u8("integer(0)"),
                          u8("text(\"") + PLACEHOLDER + u8("\")"), u8("none")}));
  }

  // The profit field's hint is read whole in the open dialog, in French and
  // in English, under the journal's style sheet and without one.
  void the_profit_placeholder_is_shown_whole_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("english");
    QTest::newRow("fr, BlackGold") << u8("BlackGold") << false;
    QTest::newRow("en, BlackGold") << u8("BlackGold") << true;
    QTest::newRow("fr, no style sheet") << QString() << false;
    QTest::newRow("en, no style sheet") << QString() << true;
  }
  void the_profit_placeholder_is_shown_whole() {
    QFETCH(QString, theme);
    QFETCH(bool, english);
    Workspace ws;
    std::optional<shell_test::AppliedTheme> look;
    // Theme and translation are in place before the dialog is built and, as locals are destroyed
    // in reverse order, stay until it is gone.
    if (!theme.isEmpty()) look.emplace(theme);
    const std::unique_ptr<trade_entry_test::English> translation(english ? new trade_entry_test::English : nullptr);
    AddTradeDialog dialog;
    dialog.show();
    // The field gets its final width from the layout when the dialog is shown; measuring before
    // that would compare the pictures at a width no user sees.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(placeholder_shown_whole(*dialog.edit_profit_loss),
             qPrintable(dialog.edit_profit_loss->placeholderText()));
    // The hint must fit without the dialog demanding more than its usual minimum width.
    QCOMPARE(dialog.minimumWidth(), 400);
  }

  // Checks the trimming, the computed profit and the order of the values in one comparison,
  // straight from the dialog and without a database.
  void typed_values_in_insert_order() {
    Workspace ws;
    AddTradeDialog dialog;
    type_trade(dialog, TypedTrade{});
    QStringList expected = STORED_EXAMPLE;
    expected[11] = u8("integer(4)");  // the store keeps the column's kind
    QCOMPARE(shown_row(dialog.get_trade_data()), expected);
  }

  void profit_or_loss_data() {
    QTest::addColumn<int>("type_index");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("fees");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<double>("expected_profit");
    QTest::addColumn<double>("expected_entry");
    // A BUY earns exit minus entry: (110 - 100) * 2 - 1.5 = 18.5.
    QTest::newRow("blank, BUY") << 0 << u8("100") << u8("110") << u8("2") << u8("1.5") << u8("") << 18.5 << 100.0;
    // A SELL earns entry minus exit, and the fees are still subtracted: (100 - 110) * 2 - 1.5 =
    // -21.5.
    QTest::newRow("blank, SELL") << 1 << u8("100") << u8("110") << u8("2") << u8("1.5") << u8("") << -21.5 << 100.0;
    QTest::newRow("only blanks") << 0 << u8("100") << u8("110") << u8("2") << u8("1.5") << u8("   ") << 18.5 << 100.0;
    QTest::newRow("empty fields, BUY") << 0 << u8("") << u8("") << u8("") << u8("") << u8("") << 0.0 << 0.0;
    QTest::newRow("empty fields, SELL") << 1 << u8("") << u8("") << u8("") << u8("") << u8("") << 0.0 << 0.0;
    // A typed profit is taken as it is, after trimming; neither the prices nor the fees change it.
    QTest::newRow("typed value kept") << 0 << u8("100") << u8("110") << u8("2") << u8("1.5") << u8(" -3 ") << -3.0
                                      << 100.0;
    // Only a blank field asks for the computation. Text that is present but unreadable counts as
    // 0, so the result is 0 and not 18.5.
    QTest::newRow("not a number: no computation") << 0 << u8("100") << u8("110") << u8("2") << u8("1.5") << u8("abc")
                                                  << 0.0 << 100.0;
    QTest::newRow("decimal comma: no computation") << 0 << u8("100") << u8("110") << u8("2") << u8("1.5")
                                                   << u8("12,5") << 0.0 << 100.0;
    // Underscores between digits are accepted, giving 1000 and 1250.5. Computing instead would
    // give (110 - 1000) * 1 - 0 = -890, so the row also shows that the typed profit wins.
    QTest::newRow("underscores between digits") << 0 << u8("1_000") << u8("110") << u8("1") << u8("0")
                                                << u8("1_250.5") << 1250.5 << 1000.0;
    QTest::newRow("exponent") << 0 << u8("1e2") << u8("110") << u8("1") << u8("0") << u8("2e3") << 2000.0 << 100.0;
    // The unreadable entry price becomes 0 and the computation still goes ahead: (110 - 0) * 1 - 0
    // = 110.
    QTest::newRow("a price with a decimal comma counts 0") << 0 << u8("100,5") << u8("110") << u8("1") << u8("0")
                                                           << u8("") << 110.0 << 0.0;
    // The computed value would be 0 here, so the infinite result can only come from the typed
    // text.
    QTest::newRow("infinity") << 1 << u8("1") << u8("1") << u8("1") << u8("0") << u8("-Infinity")
                              << -HUGE_VAL << 1.0;
  }
  void profit_or_loss() {
    QFETCH(int, type_index);
    QFETCH(QString, entry);
    QFETCH(QString, exit);
    QFETCH(QString, quantity);
    QFETCH(QString, fees);
    QFETCH(QString, profit);
    QFETCH(double, expected_profit);
    QFETCH(double, expected_entry);
    Workspace ws;
    AddTradeDialog dialog;
    TypedTrade trade;
    trade.type_index = type_index;
    trade.entry = entry;
    trade.exit = exit;
    trade.quantity = quantity;
    trade.fees = fees;
    trade.profit = profit;
    type_trade(dialog, trade);
    const qv::TradeData data = dialog.get_trade_data();
    // std::get throws when the variant holds another type, so the kind is checked first. This also
    // pins the profit as a real even when it is 0.
    QVERIFY(qv::is_real(data[6]));
    QCOMPARE(std::get<double>(data[6]), expected_profit);
    QCOMPARE(std::get<double>(data[4]), expected_entry);
  }

  // The direction code is matched without regard to case, as "buy" shows. A code that is not BUY,
  // such as "Achat", gets the SELL formula, so a translated label must not be passed here.
  void automatic_profit_follows_the_code() {
    QCOMPARE(automatic_profit_loss(u8("buy"), 100, 110, 2, 1.5), 18.5);
    QCOMPARE(automatic_profit_loss(u8("SELL"), 100, 110, 2, 1.5), -21.5);
    QCOMPARE(automatic_profit_loss(u8("Achat"), 100, 110, 2, 1.5), -21.5);
  }

  void emotional_states_data() {
    QTest::addColumn<QByteArray>("file");  // empty: no file
    QTest::addColumn<QStringList>("items");
    QTest::newRow("no file") << QByteArray() << QStringList{PLACEHOLDER} + DEFAULT_EMOTIONS;
    // Entries are neither trimmed nor merged: " Zen" and "Zen" remain two items, in the file's
    // order after the placeholder.
    QTest::newRow("the file's list as stored")
        << QByteArray("{\"emotion_states\": [\" Zen\", \"Zen\", \"Tendu\"]}")
        << QStringList{PLACEHOLDER, u8(" Zen"), u8("Zen"), u8("Tendu")};
    // An empty list is a valid choice and leaves only the placeholder; the defaults return only
    // when no usable list can be read, as in the rows below.
    QTest::newRow("an empty list") << QByteArray("{\"emotion_states\": []}") << QStringList{PLACEHOLDER};
    QTest::newRow("no member") << QByteArray("{\"remark_suggestions\": [\"A\"]}")
                               << QStringList{PLACEHOLDER} + DEFAULT_EMOTIONS;
    QTest::newRow("not JSON") << QByteArray("{\"emotion_states\": [") << QStringList{PLACEHOLDER} + DEFAULT_EMOTIONS;
    QTest::newRow("an array") << QByteArray("[\"Zen\"]") << QStringList{PLACEHOLDER} + DEFAULT_EMOTIONS;
  }
  void emotional_states() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, items);
    Workspace ws;
    // The file has to exist before the dialog is constructed, as the list is already filled when
    // the constructor returns.
    if (!file.isEmpty()) ws.write_file(QString::fromLatin1(qv::SUGGESTIONS_FILE), file);
    AddTradeDialog dialog;
    QCOMPARE(combo_items(*dialog.emotion_combo), items);
    QCOMPARE(dialog.emotion_combo->currentIndex(), 0);
    QVERIFY(!dialog.emotion_combo->isEditable());
  }

  void screenshot_is_the_chosen_file_bytes() {
    Workspace ws;
    ws.write_file(u8("first.png"), SCREENSHOT);
    ws.write_file(u8("second.bmp"), "BM");
    AddTradeDialog dialog;
    // The answers are used in order, one for each file dialog: pick, cancel, pick again.
    ModalResponder responder({ModalResponder::pick_file(ws.path(u8("first.png"))), ModalResponder::reject(),
                              ModalResponder::pick_file(ws.path(u8("second.bmp")))});
    dialog.screenshot_button->click();
    QCOMPARE(dialog.screenshot_edit->text(), ws.path(u8("first.png")));
    // Comparing the whole array proves that the zero bytes survive and that nothing converts the
    // file as an image.
    QCOMPARE(std::get<QByteArray>(dialog.get_trade_data()[13]), SCREENSHOT);
    QCOMPARE(responder.seen()[0].kind, u8("file"));
    QCOMPARE(responder.seen()[0].title, u8("Sélectionner une capture d'écran"));

    dialog.screenshot_button->click();  // cancelled: the first choice stays
    QCOMPARE(dialog.screenshot_edit->text(), ws.path(u8("first.png")));
    dialog.screenshot_button->click();
    QCOMPARE(std::get<QByteArray>(dialog.get_trade_data()[13]), QByteArray("BM"));

    // Read when the values are taken: a file gone by then gives none.
    QFile::remove(ws.path(u8("second.bmp")));
    QCOMPARE(shown(dialog.get_trade_data()[13]), u8("none"));
    // Three windows for three clicks: reading the values after the file was removed opened no
    // message.
    QCOMPARE(responder.seen().size(), std::size_t{3});
  }

  void english_shows_translated_directions_and_stores_codes() {
    Workspace ws;
    const trade_entry_test::English english;
    AddTradeDialog dialog;
    QCOMPARE(dialog.windowTitle(), u8("Add a Trade"));
    QCOMPARE(form_labels(dialog).mid(0, 3), (QStringList{u8("Account:"), u8("Open date/time:"), u8("Close date/time:")}));
    QCOMPARE(combo_items(*dialog.combo_trade_type), (QStringList{u8("BUY"), u8("SELL")}));
    QCOMPARE(combo_items(*dialog.emotion_combo).mid(0, 2), (QStringList{u8("Select an emotional state"), u8("Calm")}));
    TypedTrade trade;
    // The emotion is returned as the displayed text, unlike the direction's fixed code, so the
    // English placeholder has to be selected and expected here.
    trade.emotion = u8("Select an emotional state");
    type_trade(dialog, trade);
    qv::TradeData data = dialog.get_trade_data();
    QCOMPARE(shown(data[9]), u8("text(\"BUY\")"));
    QCOMPARE(shown(data[6]), u8("real(18.5)"));
    QCOMPARE(shown(data[12]), u8("text(\"Select an emotional state\")"));
    // Only the direction changes. The profit field is still blank, so the next reading computes it
    // afresh: (100 - 110) * 2 - 1.5 = -21.5.
    dialog.combo_trade_type->setCurrentIndex(1);
    data = dialog.get_trade_data();
    QCOMPARE(shown(data[9]), u8("text(\"SELL\")"));
    QCOMPARE(shown(data[6]), u8("real(-21.5)"));
  }

  void main_window_stores_the_trade_and_reloads_the_page() {
    Workspace ws;
    ws.write_file(u8("shot.png"), SCREENSHOT);
    WindowOverDb w(ws);
    QCOMPARE(w.window->current_tab->account, u8("A1"));
    QWidget* parent = nullptr;
    ModalResponder responder({[&](QWidget* dialog) {
      parent = dialog->parentWidget();
      auto* add = qobject_cast<AddTradeDialog*>(dialog);
      // Read-only stops typing but not setText, so the path can be set without going through the
      // file dialog. The file is read from this path when the values are taken.
      add->screenshot_edit->setText(ws.path(u8("shot.png")));
      add_trade(TypedTrade{})(dialog);
    }});
    w.add_trade_command();
    QCOMPARE(parent, w.window.get());
    QCOMPARE(responder.seen().size(), std::size_t{1});  // no message after a stored trade

    // Reads the database again rather than asking the window, so storing is checked apart from the
    // page's reload.
    const std::vector<qv::TradeRow> trades = qv::fetch_all_trades_for_account(w.db, u8("A1"));
    QCOMPARE(trades.size(), std::size_t{3});
    const qv::TradeRow& added = trades.front();  // the earliest close time
    QStringList expected = STORED_EXAMPLE;
    // The screenshot is displayed as its byte count, so its content is compared separately below.
    expected[13] = u8("bytes(18)");
    QCOMPARE(shown_row(added, 1), expected);
    QCOMPARE(std::get<QByteArray>(added[qv::TRADE_SCREENSHOT]), SCREENSHOT);
    // Two seeded trades for each of two accounts plus the new one make 5; the page shows only the
    // 3 of A1.
    QCOMPARE(w.trades(), 5LL);
    QCOMPARE(w.window->current_tab->acct_trades.size(), std::size_t{3});
  }

  void main_window_adding_without_storing_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("texts");
    // An account of blanks is empty once trimmed. The second window is the error message, and the
    // row count checked afterwards shows that nothing was stored.
    QTest::newRow("empty account refused") << u8("   ") << true << QStringList{u8("Ajouter un Trade"), u8("Erreur")}
                                           << QStringList{QString(), u8("Le champ 'Compte' est obligatoire.")};
    QTest::newRow("cancelled") << u8("A1") << false << QStringList{u8("Ajouter un Trade")} << QStringList{QString()};
  }
  void main_window_adding_without_storing() {
    QFETCH(QString, account);
    QFETCH(bool, ok);
    Workspace ws;
    WindowOverDb w(ws);
    TypedTrade trade;
    trade.account = account;
    ModalResponder responder({[&](QWidget* dialog) {
      type_trade(*qobject_cast<AddTradeDialog*>(dialog), trade);
      // The cancelled case has a complete, valid trade typed in, so only the Cancel button can be
      // what prevents the storing.
      trade_entry_test::click(*qobject_cast<QDialog*>(dialog), ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    }});
    w.add_trade_command();
    QTEST(responder.titles(), "titles");
    QTEST(responder.texts(), "texts");
    QCOMPARE(w.trades(), 4LL);
  }

  void main_window_another_account_leaves_the_page() {
    Workspace ws;
    WindowOverDb w(ws);
    TypedTrade trade;
    trade.account = u8("A2");
    ModalResponder responder({add_trade(trade)});
    w.add_trade_command();
    // A2 had two trades, so the third is the new one, while the page keeps showing A1 with its own
    // two.
    QCOMPARE(qv::fetch_all_trades_for_account(w.db, u8("A2")).size(), std::size_t{3});
    QCOMPARE(w.window->current_tab->account, u8("A1"));
    QCOMPARE(w.window->current_tab->acct_trades.size(), std::size_t{2});
  }

  void main_window_reports_a_failed_store() {
    Workspace ws;
    WindowOverDb w(ws);
    // The table is dropped after the window has loaded its page, so the window starts normally and
    // only the insert fails.
    shell_test::exec_sql(w.db, "DROP TABLE trades");
    ModalResponder responder({add_trade(TypedTrade{})});
    w.add_trade_command();
    QCOMPARE(responder.titles(), (QStringList{u8("Ajouter un Trade"), u8("Erreur")}));
    // Only the fixed French beginning is compared, since the rest is the database's own wording;
    // the next check merely requires it to mention the table.
    QVERIFY2(responder.texts()[1].startsWith(u8("Erreur lors de l'ajout du trade : ")), qPrintable(responder.texts()[1]));
    QVERIFY(responder.texts()[1].contains(u8("trades")));
    // The failed store leaves the page with the two trades loaded before the drop.
    QCOMPARE(w.window->current_tab->acct_trades.size(), std::size_t{2});
  }
};

// The test class is declared in a .cpp file, so the moc output has to be included at the end,
// after the class definition it refers to.
QTEST_MAIN(AddTradeTest)
#include "test_add_trade.moc"
