// The account page on real widgets: header, statistics grid, filters and refreshes, trade table, sorting, evaluation and preview.
#include "account_tab.h"
#include "account_view_fixture.h"
#include "chart_defaults.h"
#include "consistency_widget.h"
#include "db_connection.h"
#include "db_utils.h"
#include "pie_chart_canvas.h"
#include "plot_canvas.h"
#include "shell_test_support.h"
#include "trade_evaluation_dialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

using account_view_test::TradeSpec;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// The expected texts hold accented letters written as UTF-8 in the source, so they are decoded as
// UTF-8 and not as Latin-1.
QString u8(const char* text) { return QString::fromUtf8(text); }

const QString ACCOUNT = QStringLiteral("ACC1");

// Gives the entries in the order the combo shows them, so a comparison checks their order as well
// as their presence.
QStringList combo_items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

// Searches the whole widget tree below the page by object name. The result is null when no label
// has that name, and the callers use it without a check.
QLabel* label_named(const AccountTab& page, const char* name) {
  return page.findChild<QLabel*>(QString::fromLatin1(name));
}

// The three trades the table cases use, each with its own value in every
// column. The store returns them by close time as text: T1, T2, T3 (ids 1, 2, 3).
std::vector<TradeSpec> three_trades() {
  // T1 is the one losing trade and the one with a screenshot. The three profits add up to -12.5 +
  // 10 + 3 = 0.5, which the balance and the capital donut show later.
  TradeSpec t1;
  t1.open = u8("2024-03-01 09:00:00");
  t1.close = u8("2024-03-01 10:00:00");
  t1.symbol = u8("NQ");
  t1.entry = 10.0;
  t1.exit = 9.5;
  t1.profit = -12.5;
  t1.quantity = 2.0;
  t1.fees = 1.0;
  t1.type = u8("SELL");
  t1.remarks = u8("b");
  t1.evaluation = 3.0;
  t1.emotion = u8("Calme");
  // These bytes are not empty, so the table marks the cell "[Image]", yet no picture can be
  // decoded from them. The preview case relies on both.
  t1.screenshot = QByteArray("not an image at all");
  TradeSpec t2;
  t2.open = u8("2024-02-01 09:00:00");
  t2.close = u8("2024-03-10 08:00:00");
  t2.symbol = u8("ES");
  t2.entry = 9.5;
  t2.exit = 10.0;
  t2.profit = 10.0;
  t2.quantity = 1.0;
  t2.fees = 0.5;
  t2.type = u8("BUY");
  t2.remarks = u8("a");
  // Evaluation and screenshot stay without a value here, which gives the sorting cases a missing
  // entry to place.
  t2.emotion = u8("Stressé");
  // Unpadded times: the table still sorts them in time order.
  TradeSpec t3;
  // As text these sort after the padded ones, because '3' comes after '0' in "2024-3" against
  // "2024-0". In time the close on 5 March lies between T1 on 1 March and T2 on 10 March, so text
  // order and time order differ.
  t3.open = u8("2024-3-5 9:00:00");
  t3.close = u8("2024-3-5 9:00:00");
  // Lower case on purpose: "es" and "ES" are two symbols to the filter and to the sorting.
  t3.symbol = u8("es");
  t3.entry = 100.0;
  t3.exit = 99.0;
  t3.profit = 3.0;
  t3.quantity = 10.0;
  t3.fees = 2.0;
  t3.type = u8("BUY");
  t3.remarks = u8("");
  t3.evaluation = 5.0;
  t3.emotion = u8("Confiant");
  return {t1, t2, t3};
}

// A database with the account and these trades, and a page on it.
struct PageOverDb {
  // The page gets the same base capital in its summary as the database holds, so with the non-zero
  // default it opens without asking for one. The database file lies in the workspace, which
  // therefore has to outlive this object.
  explicit PageOverDb(Workspace& ws, const std::vector<TradeSpec>& trades, double base_capital = 1000.0,
                      const QString& name = ACCOUNT)
      : db(ws.path(QStringLiteral("journal.db"))), account(name) {
    // The order matters: the account comes before its trades, and the page last, because it is
    // built from the trades fetched when it opens.
    account_view_test::make_account_db(db, account, base_capital);
    account_view_test::add_trades(db, account, trades);
    page = account_view_test::open_page(db, account, account_view_test::summary(base_capital));
  }
  // db is set up from the workspace before the constructor's body uses it, and cases query it
  // afterwards to see what the page really stored.
  QString db;
  QString account;
  std::unique_ptr<AccountTab> page;
};

// Clicks a column's header as the trader does (the table has rows).
void click_header(AccountTab& page, int column) {
  // At the default widths the first twelve columns take 11 × 120 + 300 = 1620 pixels, more than
  // the 1200 the shown page is wide. Without scrolling, a click on the last header would land
  // outside the visible part.
  page.table->scrollToItem(page.table->item(0, column));
  QHeaderView* header = page.table->horizontalHeader();
  // sectionViewportPosition() already takes the scrolling into account, so it has to be read after
  // the scroll. The middle of the section keeps the click off the edges, where a press starts a
  // column resize.
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Sends real mouse events, so a case covers the way from the table's double-click signal to the
// dialog. A case that expects a dialog sets up its ModalResponder first, because the dialog opens
// within this call.
void double_click_cell(AccountTab& page, int row, int column) {
  page.table->scrollToItem(page.table->item(row, column));
  // The cell's rectangle is in viewport coordinates and moves with scrolling, so it is taken only
  // after scrollToItem().
  const QPoint at = page.table->visualItemRect(page.table->item(row, column)).center();
  // What a mouse sends: a click, then the second press as a double-click.
  QWidget* viewport = page.table->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Mouse events need a window that is laid out and exposed. Cases that only call the page's methods
// leave this out.
void show_page(AccountTab& page) {
  page.resize(1200, 900);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
}

// Adds up both ways a keyed database can be opened, so the count does not depend on which one a
// call took. It is a running total for the whole process: only the difference between two readings
// says anything.
long long opens() { return qv::keyed_open_counts().raw_key_opens + qv::keyed_open_counts().passphrase_opens; }

}  // namespace

// Qt Test runs each private slot as one test, and a slot whose name ends in _data supplies the
// rows for the slot without that ending. The class has no fields, so cases share nothing through
// it; what is global to the process, such as the chart colours and the translator, is put back by
// scope guards, which also run when a check leaves the slot early.
class AccountTabTest : public QObject {
  Q_OBJECT

 private slots:
  // The balance is the base capital plus the trades' results: 1234.50 - 250 + 50 = 1034.50, and
  // 10000 - 200 = 9800.00 in the second row.
  void header_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<double>("base_capital");
    QTest::addColumn<bool>("with_last_update");
    QTest::addColumn<QString>("account_text");
    QTest::addColumn<QString>("last_update_text");
    QTest::newRow("a loss below the base capital")
        << u8("ACC1") << 1234.5 << true
        << u8("<span style='font-size:14px;'>Compte : ACC1<br>Balance : 1034.50<br>Capital de Base : 1234.50</span>")
        << u8("<span style='color: yellow; font-size:10px;'>Dernière mise à jour : 2025-03-04 05:20:00</span>");
    QTest::newRow("markup in the name is shown as text")
        << u8("<b>A&B</b>") << 10000.0 << false
        << u8("<span style='font-size:14px;'>Compte : &lt;b&gt;A&amp;B&lt;/b&gt;<br>Balance : 9800.00<br>"
              "Capital de Base : 10000.00</span>")
        << u8("<span style='color: yellow; font-size:10px;'>Dernière mise à jour : N/A</span>");
  }
  void header() {
    QFETCH(QString, account);
    QFETCH(double, base_capital);
    QFETCH(bool, with_last_update);
    Workspace ws;
    const QString db = ws.path(QStringLiteral("journal.db"));
    account_view_test::make_account_db(db, account, base_capital);
    // A trade left at its defaults closes on 2025-03-05, so moving the gain to the 6th gives two
    // trading days.
    TradeSpec loss;
    loss.profit = -250.0;
    TradeSpec gain;
    gain.profit = 50.0;
    gain.close = u8("2025-03-06 10:00:00");
    account_view_test::add_trades(db, account, {loss, gain});
    // The summary carries a current_balance of 0, while the label is expected to show the balance
    // worked out from the trades. A page that took the summary's figure would show 0.00.
    AccountInfo info = account_view_test::summary(base_capital);
    // Removes last_update, the last pair of the summary, which makes the label fall back to "N/A".
    if (!with_last_update) info.pop_back();
    const auto page = account_view_test::open_page(db, account, info);

    QCOMPARE(page->account, account);
    QCOMPARE(page->base_capital, base_capital);
    QLabel* account_label = label_named(*page, "account_label");
    QTEST(account_label->text(), "account_text");
    // The label is rich text because it holds <br> and a span, which is why the account name has
    // to be escaped before it goes in.
    QCOMPARE(account_label->textFormat(), Qt::RichText);
    QVERIFY(account_label->wordWrap());
    QTEST(label_named(*page, "last_update_label")->text(), "last_update_text");
    QStringList titles;
    // The section titles are picked out by their exact style sheet, so a change to that style
    // empties this list even if the texts are right.
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (label->styleSheet() == u8("font-weight: bold;")) titles << label->text();
    }
    QCOMPARE(titles, (QStringList{u8("Informations du Compte"), u8("Statistiques Avancées")}));
    // Two days only: too few for a verdict.
    QLabel* verdict = label_named(*page, "consistency_label");
    QCOMPARE(verdict->text(), u8("Pas assez de données pour calculer la cohérence."));
    QCOMPARE(verdict->styleSheet(), u8("color: gray;"));

    // The header is fixed for the page's life: a reload leaves it.
    const QString before = account_label->text();
    // Reloading with no trades at all is the strongest case: a header worked out again would show
    // the bare base capital as its balance.
    page->reload_data({}, {});
    QCOMPARE(account_label->text(), before);
  }

  // Both ways to an empty chart label its default ranges in the tick colours
  // the theme set, not in black.
  void an_empty_chart_labels_its_ticks_in_the_tick_colours_data() {
    QTest::addColumn<bool>("with_trades");
    QTest::newRow("an account without trades") << false;
    QTest::newRow("a start date after the end date") << true;
  }
  void an_empty_chart_labels_its_ticks_in_the_tick_colours() {
    QFETCH(bool, with_trades);
    Workspace ws;
    // The colours are set before the page exists, so its charts are built with them. Two different
    // colours for the axes also show up a mix-up of the two.
    qv::set_chart_default(qv::ChartColor::XTick, u8("#c3c300"));
    qv::set_chart_default(qv::ChartColor::YTick, u8("#dedede"));
    // The chart defaults are shared by the whole process, so they are reset on each way out of the
    // slot, or later cases would draw with these colours.
    const auto reset = qScopeGuard([] { qv::reset_chart_defaults(); });
    PageOverDb p(ws, with_trades ? three_trades() : std::vector<TradeSpec>{});
    // A start one day after the end lets no trade through, although the account has three.
    if (with_trades) p.page->date_start_edit->setDate(p.page->date_end_edit->date().addDays(1));
    const qv::chart::DisplayList list = p.page->evolution_canvas->display_list();
    // The "no_data" text proves that the chart took its empty path; without it, the default ranges
    // could come from somewhere else.
    QCOMPARE(list.texts_of("no_data").size(), 1);
    const QStringList ranges({u8("0.0"), u8("0.2"), u8("0.4"), u8("0.6"), u8("0.8"), u8("1.0")});
    QCOMPARE(list.texts_of("xtick"), ranges);
    QCOMPARE(list.texts_of("ytick"), ranges);
    for (const qv::chart::DrawnText& t : list.texts) {
      if (t.role == u8("xtick")) QCOMPARE(t.colour, QColor(u8("#c3c300")));
      if (t.role == u8("ytick")) QCOMPARE(t.colour, QColor(u8("#dedede")));
    }
  }

  // Other code and the cases here find these widgets by object name, so the names are part of what
  // the page has to keep.
  void widgets_carry_their_names() {
    Workspace ws;
    PageOverDb p(ws, three_trades());
    for (const char* name : {"combo_period", "combo_symbol", "date_start_edit", "date_end_edit", "table",
                             "evolution_canvas", "evolution_toolbar", "pie_capital", "pie_trades", "info_container",
                             "stats_container", "consistency_label", "top_widget", "bottom_widget", "toolbar_widget"}) {
      QVERIFY2(p.page->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
    }
    // A name alone could sit on the wrong widget, so for three of them the widget found is
    // compared with the page's own member.
    QCOMPARE(p.page->findChild<QWidget*>(u8("combo_period")), p.page->combo_period);
    QCOMPARE(p.page->findChild<QWidget*>(u8("table")), p.page->table);
    QCOMPARE(p.page->findChild<QWidget*>(u8("evolution_canvas")), p.page->evolution_canvas);
    auto* splitter = p.page->findChild<QSplitter*>();
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->count(), 2);
    QCOMPARE(p.page->evolution_canvas->minimumHeight(), 300);
  }

  void base_capital_request_data() {
    QTest::addColumn<bool>("in_summary");  // the summary holds 2500
    QTest::addColumn<int>("answer");       // -1: cancelled
    QTest::addColumn<double>("page_base");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("questions");
    // The stored value stays 0 in this row: a base capital that comes with the summary is used by
    // the page but not written to the accounts table.
    QTest::newRow("given: no question") << true << 0 << 2500.0 << 0.0 << 0;
    QTest::newRow("asked and answered") << false << 750 << 750.0 << 750.0 << 1;
    // Cancelling leaves both the page and the database at 0, and the question is not put a second
    // time.
    QTest::newRow("asked and cancelled") << false << -1 << 0.0 << 0.0 << 1;
  }
  void base_capital_request() {
    QFETCH(bool, in_summary);
    QFETCH(int, answer);
    Workspace ws;
    const QString db = ws.path(QStringLiteral("journal.db"));
    // The account is stored with a base capital of 0, so a later 750 in the database can only come
    // from the answer.
    account_view_test::make_account_db(db, ACCOUNT, 0.0);
    account_view_test::add_trades(db, ACCOUNT, {TradeSpec{}});
    AccountInfo info = in_summary ? account_view_test::summary(2500.0) : AccountInfo{};
    // Starting values of -1 differ from each expected limit, so a handler that never ran or saw
    // another dialog cannot pass by chance.
    double minimum = -1;
    double maximum = -1;
    int decimals = -1;
    // The responder has to exist before the page is opened, because the page asks while it is
    // being built and open_page() returns only once the question is answered.
    ModalResponder responder({[&](QWidget* w) {
      auto* input = qobject_cast<QInputDialog*>(w);
      minimum = input->doubleMinimum();
      maximum = input->doubleMaximum();
      decimals = input->doubleDecimals();
      if (answer < 0) {
        input->reject();
      } else {
        input->setDoubleValue(answer);
        input->accept();
      }
    }});
    const auto page = account_view_test::open_page(db, ACCOUNT, info);
    QTEST(page->base_capital, "page_base");
    QTEST(static_cast<int>(responder.seen().size()), "questions");
    if (!responder.seen().empty()) {
      QCOMPARE(responder.titles(), QStringList{u8("Capital de Base")});
      QCOMPARE(responder.texts(), QStringList{u8("Capital de base pour ACC1 :")});
      QCOMPARE(minimum, 0.0);
      QCOMPARE(maximum, 1000000000.0);
      QCOMPARE(decimals, 2);
    }
    const qv::Value stored =
        account_view_test::query_value(db, "SELECT base_capital FROM accounts WHERE trade_account = ?", {ACCOUNT});
    // A value that is no number reads as -1, which keeps it apart from a stored 0.
    QTEST(qv::number_of(stored).value_or(-1), "stored");
  }

  void statistics_grid() {
    Workspace ws;
    // The three trades close an hour apart, so their order is 100, -50, 25. The capital peaks at
    // +100 and falls to +50, a drawdown of 50, and the two wins are split by the loss, so the
    // longest winning streak is 1.
    TradeSpec a;
    a.profit = 100.0;
    TradeSpec b;
    b.profit = -50.0;
    b.close = u8("2025-03-05 11:00:00");
    TradeSpec c;
    c.profit = 25.0;
    c.close = u8("2025-03-05 12:00:00");
    PageOverDb p(ws, {a, b, c});
    auto* grid = qobject_cast<QGridLayout*>(p.page->findChild<QWidget*>(u8("container"))->layout());
    // The 19 statistics fill the first column with ten and the second with nine, which leaves the
    // last cell of the second column empty.
    QCOMPARE(p.page->stats_labels.size(), std::size_t{19});
    QCOMPARE(grid->rowCount(), 10);
    // Gives "<empty>" for a position without an item, so the free last cell can be checked like
    // the others.
    const auto cell = [&](int row, int column) {
      QLayoutItem* item = grid->itemAtPosition(row, column);
      return item ? qobject_cast<QLabel*>(item->widget())->text() : u8("<empty>");
    };
    // The wins add up to 125 and the loss to 50: total 75, win rate 2 / 3 = 66.67 %, profit factor
    // 125 / 50 = 2.50, recovery factor 75 / 50 = 1.50.
    QCOMPARE(cell(0, 0), u8("Total Profit : 75.00"));
    QCOMPARE(cell(1, 0), u8("Total Trades : 3"));
    QCOMPARE(cell(2, 0), u8("Winning Trades : 2"));
    QCOMPARE(cell(4, 0), u8("Win Rate (%) : 66.67"));
    QCOMPARE(cell(9, 0), u8("Profit Factor : 2.50"));
    QCOMPARE(cell(0, 1), u8("Recovery Factor : 1.50"));
    QCOMPARE(cell(3, 1), u8("Maximum Drawdown : 50.00"));
    QCOMPARE(cell(4, 1), u8("Max Winning Streak : 1"));
    QCOMPARE(cell(8, 1), u8("CAGR : N/A"));
    QCOMPARE(cell(9, 1), u8("<empty>"));
    // Each label keeps its statistic's name next to it, and the text has to begin with that name,
    // so a value cannot end up under another heading.
    for (const auto& [name, label] : p.page->stats_labels) {
      QVERIFY(label->styleSheet().isEmpty());
      QVERIFY(label->text().startsWith(name + u8(" : ")));
    }

    // No trade passes: the statistics of an empty list.
    p.page->date_end_edit->setDate(QDate(2001, 1, 1));
    // An empty list gives "0" and not "0.00", and "N/A" where there is nothing to divide by.
    QCOMPARE(cell(0, 0), u8("Total Profit : 0"));
    QCOMPARE(cell(1, 0), u8("Total Trades : 0"));
    QCOMPARE(cell(0, 1), u8("Recovery Factor : N/A"));
    QCOMPARE(p.page->table->rowCount(), 0);
  }

  // The start date is a fixed early day and the end date is today, so the trades used in these
  // cases pass without a change to the filters.
  void filters_start_as_the_defaults() {
    Workspace ws;
    PageOverDb p(ws, three_trades());
    QCOMPARE(combo_items(*p.page->combo_period), (QStringList{u8("Global"), u8("Journalier"), u8("Mensuelle"),
                                                             u8("Hebdomadaire")}));
    QCOMPARE(p.page->combo_period->currentText(), u8("Global"));
    QCOMPARE(p.page->date_start_edit->text(), u8("2000-01-01"));
    QCOMPARE(p.page->date_end_edit->date(), QDate::currentDate());
    QCOMPARE(p.page->date_end_edit->displayFormat(), u8("yyyy-MM-dd"));
    QVERIFY(p.page->date_start_edit->calendarPopup());
    // "Tous" comes first and the symbols follow by code point, which puts capitals before small
    // letters: "es" comes after "NQ".
    QCOMPARE(combo_items(*p.page->combo_symbol), (QStringList{u8("Tous"), u8("ES"), u8("NQ"), u8("es")}));
  }

  void symbol_filter_lists_each_symbol_once() {
    Workspace ws;
    // Two trades share ES, one has an empty symbol and one has none at all. The last two add no
    // entry, so an account with them can still show all its trades through "Tous".
    std::vector<TradeSpec> trades(5);
    trades[0].symbol = u8("NQ");
    trades[1].symbol = u8("ES");
    trades[2].symbol = u8("ES");
    trades[3].symbol = u8("");
    trades[4].symbol = qv::Value();
    PageOverDb p(ws, trades);
    QCOMPARE(combo_items(*p.page->combo_symbol), (QStringList{u8("Tous"), u8("ES"), u8("NQ")}));
  }

  // Ids follow the order of insertion: 1 is ES at the last second of 1 March, 2 is NQ at midnight
  // that starts 2 March, 3 is ES with the bare date 1 March, 4 is YM without a close time, and 5
  // is NQ on 15 February. By close text that gives 5, 3, 1, 2, with 4 left out.
  void filters_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QList<long long>>("shown");
    const QDate today = QDate::currentDate();
    const QDate first = QDate(2000, 1, 1);
    QTest::newRow("defaults: every trade with a close time") << u8("Global") << u8("Tous") << first << today
                                                             << QList<long long>{5, 3, 1, 2};
    // Trade 1 at 23:59:59 is still in and trade 2, one second later, is out. A limit set at the
    // start of the end day would lose trade 1.
    QTest::newRow("the end day is included up to its last second")
        << u8("Global") << u8("Tous") << first << QDate(2024, 3, 1) << QList<long long>{5, 3, 1};
    QTest::newRow("one day, a bare date included")
        << u8("Global") << u8("Tous") << QDate(2024, 3, 1) << QDate(2024, 3, 1) << QList<long long>{3, 1};
    QTest::newRow("start after end: nothing") << u8("Global") << u8("Tous") << QDate(2024, 3, 2) << QDate(2024, 3, 1)
                                              << QList<long long>{};
    QTest::newRow("one symbol") << u8("Global") << u8("NQ") << first << today << QList<long long>{5, 2};
    // The symbol list is built from all trades and the table only from those with a close time, so
    // YM can be chosen but shows no row.
    QTest::newRow("the symbol of a trade without close time shows nothing")
        << u8("Global") << u8("YM") << first << today << QList<long long>{};
    // The period changes how the chart groups the trades; the table still lists single trades.
    QTest::newRow("a periodic view narrows the table alike")
        << u8("Journalier") << u8("ES") << first << today << QList<long long>{3, 1};
  }
  void filters() {
    QFETCH(QString, period);
    QFETCH(QString, symbol);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    Workspace ws;
    std::vector<TradeSpec> trades(5);
    trades[0].close = u8("2024-03-01 23:59:59");
    trades[1].close = u8("2024-03-02 00:00:00");
    trades[1].symbol = u8("NQ");
    trades[2].close = u8("2024-03-01");
    trades[3].close = qv::Value();
    trades[3].symbol = u8("YM");
    trades[4].close = u8("2024-02-15 10:00:00");
    trades[4].symbol = u8("NQ");
    PageOverDb p(ws, trades);
    QCOMPARE(combo_items(*p.page->combo_symbol), (QStringList{u8("Tous"), u8("ES"), u8("NQ"), u8("YM")}));
    // Each setter makes the page filter again with whatever the other fields hold then, so only
    // the state after the last one is compared.
    p.page->combo_period->setCurrentText(period);
    p.page->combo_symbol->setCurrentText(symbol);
    p.page->date_start_edit->setDate(start);
    p.page->date_end_edit->setDate(end);
    QTEST(account_view_test::row_ids(*p.page), "shown");
    QFETCH(QList<long long>, shown);
    // The list the page works on, the table and the statistics have to agree on the number of
    // trades; a refresh that missed one of them would show here.
    QCOMPARE(p.page->filtered_trades.size(), static_cast<std::size_t>(shown.size()));
    QCOMPARE(p.page->stats_labels[1].second->text(), u8("Total Trades : ") + QString::number(shown.size()));
  }

  void reload_resets_the_symbol_and_keeps_period_and_dates() {
    Workspace ws;
    PageOverDb p(ws, three_trades());
    p.page->combo_period->setCurrentText(u8("Mensuelle"));
    p.page->combo_symbol->setCurrentText(u8("NQ"));
    p.page->date_start_edit->setDate(QDate(2024, 1, 1));
    // Of the three trades only T1 has the symbol NQ. This shows that the filter was in force
    // before the reload.
    QCOMPARE(account_view_test::row_ids(*p.page), (QList<long long>{1}));
    p.page->reload_data(qv::fetch_all_trades_for_account(p.db, ACCOUNT), {});
    QCOMPARE(p.page->combo_symbol->currentText(), u8("Tous"));
    QCOMPARE(p.page->combo_period->currentText(), u8("Mensuelle"));
    QCOMPARE(p.page->date_start_edit->date(), QDate(2024, 1, 1));
    // All three trades close after the kept start date of 1 January 2024, so their return shows
    // that the symbol filter was dropped, not merely its text.
    QCOMPARE(account_view_test::row_ids(*p.page), (QList<long long>{1, 2, 3}));
  }

  // Each refresh reads the account's statistics row once: the page's store
  // calls count its refreshes.
  void a_reload_refreshes_three_times() {
    Workspace ws;
    const QString db = ws.path(QStringLiteral("journal.db"));
    account_view_test::make_account_db(db, ACCOUNT);
    account_view_test::add_trades(db, ACCOUNT, three_trades());
    // The trades are fetched before the counter is read, so this fetch is not among the counted
    // opens.
    std::vector<qv::TradeRow> trades = qv::fetch_all_trades_for_account(db, ACCOUNT);
    long long before = opens();
    AccountTab page(ACCOUNT, trades, account_view_test::summary(1000.0), db);
    // The header's statistics, then the reload's three refreshes.
    QCOMPARE(opens() - before, 4LL);
    before = opens();
    page.reload_data(trades, {});
    QCOMPARE(opens() - before, 3LL);
    before = opens();
    // Two changes of a filter make one refresh each, which gives the two opens expected below.
    page.combo_period->setCurrentIndex(2);
    page.date_end_edit->setDate(QDate(2030, 1, 1));
    QCOMPARE(opens() - before, 2LL);
    // Setting a date a field already shows changes nothing.
    before = opens();
    // Qt's date field sends its change signal only for a new date, so the page is not told and the
    // database is not opened.
    page.date_end_edit->setDate(QDate(2030, 1, 1));
    QCOMPARE(opens() - before, 0LL);
  }

  // The column "which" is both the trade's place in the list and its table row. The two agree
  // because the close times rise in the same order: 2024-03-01, 2025-03-05, 2025-03-06.
  void table_cells_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("every value given")
        << 0
        << QStringList{u8("2024-03-01 09:00:00"), u8("2024-03-01 10:00:00"), u8("NQ"), u8("10.00"), u8("9.50"),
                       u8("-12.50"), u8("2.0"), u8("1.00"), u8("SELL"), u8("b"), u8("3.0"), u8("Calme"), u8("[Image]")};
    // Missing prices, profit and fees show as "0.00" and a missing quantity as "0", while missing
    // texts and a missing evaluation stay empty.
    QTest::newRow("values missing")
        << 1
        << QStringList{u8(""), u8("2025-03-05 10:00:00"), u8(""), u8("0.00"), u8("0.00"), u8("0.00"), u8("0"),
                       u8("0.00"), u8(""), u8(""), u8(""), u8(""), u8("")};
    // An evaluation of 0 shows as empty, just like a missing one, and a quantity of 0 shows as "0"
    // although 2 shows as "2.0". A screenshot of no bytes does not get the "[Image]" mark.
    QTest::newRow("zeros and an empty screenshot")
        << 2
        << QStringList{u8("2025-03-05 09:00:00"), u8("2025-03-06 10:00:00"), u8("ES"), u8("0.00"), u8("1234.50"),
                       u8("0.00"), u8("0"), u8("0.00"), u8("BUY"), u8(""), u8(""), u8(""), u8("")};
  }
  void table_cells() {
    QFETCH(int, which);
    Workspace ws;
    // The close time keeps its default, because a trade without one is left out of the table and
    // there would be no row to check.
    TradeSpec missing;
    missing.open = qv::Value();
    missing.symbol = qv::Value();
    missing.entry = qv::Value();
    missing.exit = qv::Value();
    missing.profit = qv::Value();
    missing.quantity = qv::Value();
    missing.fees = qv::Value();
    missing.type = qv::Value();
    TradeSpec zeros;
    zeros.close = u8("2025-03-06 10:00:00");
    zeros.entry = 0.0;
    zeros.exit = 1234.5;
    zeros.profit = 0.0;
    zeros.quantity = 0.0;
    zeros.evaluation = 0.0;
    zeros.screenshot = QByteArray("");
    std::vector<TradeSpec> trades{three_trades()[0], missing, zeros};
    PageOverDb p(ws, trades);
    QCOMPARE(p.page->table->rowCount(), 3);
    QCOMPARE(p.page->table->columnCount(), 13);
    QStringList cells;
    for (int c = 0; c < 13; ++c) cells << p.page->table->item(which, c)->text();
    QTEST(cells, "cells");
    // The screenshot cell carries the raw bytes under its user role, apart from the shown text.
    // For the two trades without a picture the array is empty.
    const QVariant bytes = p.page->table->item(which, 12)->data(Qt::UserRole);
    QCOMPARE(bytes.toByteArray(), which == 0 ? QByteArray("not an image at all") : QByteArray());
  }

  void table_headers_and_widths() {
    Workspace ws;
    PageOverDb p(ws, {});
    QStringList headers;
    for (int c = 0; c < 13; ++c) headers << p.page->table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{u8("Date d'ouverture"), u8("Date de clôture"), u8("Symbole"), u8("Prix d'entrée"),
                                   u8("Prix de sortie"), u8("Profit/Perte"), u8("Quantité"), u8("Frais"),
                                   u8("Type de trade"), u8("Remarques"), u8("Évaluation"), u8("État émotionnel"),
                                   u8("Capture d'écran")}));
    QHeaderView* header = p.page->table->horizontalHeader();
    QCOMPARE(header->defaultSectionSize(), 120);
    // Column 9 holds the remarks, the one free text, and is wider than the default 120.
    QCOMPARE(header->sectionSize(9), 300);
    QCOMPARE(header->sectionSize(3), 120);
    QVERIFY(header->stretchLastSection());
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    // Qt's own sorting stays off and the page sorts by itself on a header click. With it on, the
    // table would move rows while they are being filled and compare the cells in its own way.
    QVERIFY(!p.page->table->isSortingEnabled());
    QCOMPARE(p.page->table->rowCount(), 0);
  }

  // The values are chosen so that a wrong way of comparing gives another order. Entry prices 9.5,
  // 10 and 100 give 2, 1, 3 as numbers, while as texts "10.00", "100.00", "9.50" they would give
  // 1, 3, 2.
  void sorting_every_column_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<long long>>("ascending");
    QTest::addColumn<QList<long long>>("descending");
    QTest::newRow("open time") << 0 << QList<long long>{2, 1, 3} << QList<long long>{3, 1, 2};
    // Comparing the texts would put T3 last, because its month is written "3" and not "03". Time
    // order puts it in the middle.
    QTest::newRow("close time, in time order") << 1 << QList<long long>{1, 3, 2} << QList<long long>{2, 3, 1};
    QTest::newRow("symbol by code point") << 2 << QList<long long>{2, 1, 3} << QList<long long>{3, 1, 2};
    QTest::newRow("entry price") << 3 << QList<long long>{2, 1, 3} << QList<long long>{3, 1, 2};
    QTest::newRow("exit price") << 4 << QList<long long>{1, 2, 3} << QList<long long>{3, 2, 1};
    QTest::newRow("profit or loss") << 5 << QList<long long>{1, 3, 2} << QList<long long>{2, 3, 1};
    QTest::newRow("quantity") << 6 << QList<long long>{2, 1, 3} << QList<long long>{3, 1, 2};
    QTest::newRow("fees") << 7 << QList<long long>{2, 1, 3} << QList<long long>{3, 1, 2};
    // T2 and T3 are both BUY. Going down, they stay in the order 2, 3 behind the SELL of T1;
    // simply turning the ascending list 2, 3, 1 round would give 1, 3, 2.
    QTest::newRow("type: equal types keep their rows") << 8 << QList<long long>{2, 3, 1} << QList<long long>{1, 2, 3};
    QTest::newRow("remarks") << 9 << QList<long long>{3, 2, 1} << QList<long long>{1, 2, 3};
    // T2 has no evaluation and comes before the 3 of T1 and the 5 of T3.
    QTest::newRow("evaluation: none first") << 10 << QList<long long>{2, 1, 3} << QList<long long>{3, 1, 2};
    QTest::newRow("emotional state") << 11 << QList<long long>{1, 3, 2} << QList<long long>{2, 3, 1};
    // Only T1 has a screenshot, so T2 and T3 count as equal and keep their order both ways.
    QTest::newRow("screenshot") << 12 << QList<long long>{2, 3, 1} << QList<long long>{1, 2, 3};
  }
  void sorting_every_column() {
    QFETCH(int, column);
    Workspace ws;
    PageOverDb p(ws, three_trades());
    show_page(*p.page);
    // The starting order is by close time as text, so T3 is last here. The clicks below start from
    // this order.
    QCOMPARE(account_view_test::row_ids(*p.page), (QList<long long>{1, 2, 3}));
    click_header(*p.page, column);
    QTEST(account_view_test::row_ids(*p.page), "ascending");
    QCOMPARE(p.page->table->horizontalHeader()->sortIndicatorSection(), column);
    QCOMPARE(p.page->table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The second click on the same column turns the order round, and the header's arrow has to
    // follow.
    click_header(*p.page, column);
    QTEST(account_view_test::row_ids(*p.page), "descending");
    QCOMPARE(p.page->table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void clicks_flip_the_order_and_a_refresh_restores_list_order() {
    Workspace ws;
    PageOverDb p(ws, three_trades());
    AccountTab& page = *p.page;
    // A column sorted for the first time starts ascending; each further call on the same column
    // flips the order.
    page.sort_table(5);
    QCOMPARE(account_view_test::column_texts(page, 5), (QStringList{u8("-12.50"), u8("3.00"), u8("10.00")}));
    page.sort_table(5);
    QCOMPARE(account_view_test::column_texts(page, 5), (QStringList{u8("10.00"), u8("3.00"), u8("-12.50")}));
    page.sort_table(5);
    QCOMPARE(account_view_test::column_texts(page, 5), (QStringList{u8("-12.50"), u8("3.00"), u8("10.00")}));
    // Changing the column starts again with ascending, whatever order the column before had.
    page.sort_table(2);
    QCOMPARE(account_view_test::column_texts(page, 2), (QStringList{u8("ES"), u8("NQ"), u8("es")}));
    QCOMPARE(page.last_sorted_column, 2);
    QCOMPARE(page.last_sort_order, Qt::AscendingOrder);

    // A filter change refills in list order; the indicator and the
    // remembered order stay, so the next click reverses them.
    page.combo_period->setCurrentText(u8("Hebdomadaire"));
    QCOMPARE(account_view_test::row_ids(page), (QList<long long>{1, 2, 3}));
    QCOMPARE(page.table->horizontalHeader()->sortIndicatorSection(), 2);
    page.sort_table(2);
    QCOMPARE(account_view_test::column_texts(page, 2), (QStringList{u8("es"), u8("NQ"), u8("ES")}));
  }

  void rows_stay_tied_to_their_trades() {
    // The cases from here on reach the trades through the row, so a sort has to move the tie
    // between row and trade along with the texts.
    Workspace ws;
    PageOverDb p(ws, three_trades());
    AccountTab& page = *p.page;
    // Two calls give descending profit: 10, 3, -12.5, which are the trades 2, 3, 1.
    page.sort_table(5);
    page.sort_table(5);
    QCOMPARE(account_view_test::row_ids(page), (QList<long long>{2, 3, 1}));
    // Row 0 now shows T2, so its trade has to hold T2's remark "a". A lookup by the row's place in
    // the unsorted list would give T1's "b".
    QCOMPARE(qv::text_of((*page.trade_at_row(0))[qv::TRADE_REMARKS]), u8("a"));
    page.combo_symbol->setCurrentText(u8("es"));
    QCOMPARE(account_view_test::row_ids(page), (QList<long long>{3}));
    // The filter leaves one row. A row past the end gives null, even though row 1 had a trade
    // before the filter.
    QVERIFY(page.trade_at_row(1) == nullptr);
  }

  // Both rows double-click the screenshot column 12: T1 in row 0 has bytes, T2 in row 1 has none.
  void screenshot_preview_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("bytes that are no image: an empty preview")
        << 0 << 12 << QStringList{u8("Aperçu de la capture d'écran")};
    QTest::newRow("no screenshot: nothing") << 1 << 12 << QStringList{};
  }
  void screenshot_preview() {
    QFETCH(int, row);
    QFETCH(int, column);
    Workspace ws;
    PageOverDb p(ws, three_trades());
    show_page(*p.page);
    QSize size;
    // Starts as false, so the check below passes only if the handler has looked at the dialog's
    // label.
    bool empty_picture = false;
    ModalResponder responder({[&](QWidget* dialog) {
      size = dialog->size();
      auto* picture = dialog->findChild<QLabel*>();
      // A null pixmap on a label with scaled contents means that the bytes could not be decoded,
      // and the preview opened all the same.
      empty_picture = picture->pixmap().isNull() && picture->hasScaledContents();
      ModalResponder::reject()(dialog);
    }});
    double_click_cell(*p.page, row, column);
    QTEST(responder.titles(), "dialogs");
    // Without a screenshot no dialog comes up and the handler does not run, so its results are
    // checked only if one was seen.
    if (!responder.seen().empty()) {
      QCOMPARE(size, QSize(600, 400));
      QVERIFY(empty_picture);
    }
    // Nothing was written.
    QCOMPARE(qv::text_of(account_view_test::query_value(p.db, "SELECT remarks FROM trades WHERE id = 1")), u8("b"));
  }

  // Sorted so that the last row shows trade 1: the dialog opens on that
  // trade's values, and what is accepted goes into its row alone, keeping its
  // stored screenshot since no new image is chosen.
  void double_click_evaluates_the_trade_of_its_row_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
  }
  void double_click_evaluates_the_trade_of_its_row() {
    QFETCH(bool, accept);
    Workspace ws;
    PageOverDb p(ws, three_trades());
    show_page(*p.page);
    // Descending profit puts trade 1 in row 2 while the unsorted list has trade 3 there, so taking
    // the row number as a place in the list would open the wrong trade.
    p.page->sort_table(5);
    p.page->sort_table(5);
    QCOMPARE(account_view_test::row_ids(*p.page), (QList<long long>{2, 3, 1}));
    QString opened_with;
    ModalResponder responder({[&](QWidget* w) {
      auto* dialog = qobject_cast<TradeEvaluationDialog*>(w);
      // The fields are read before they are changed, which shows what the dialog was opened with.
      // They are joined into one text so that a single check covers all three.
      opened_with = dialog->remarks_edit->text() + u'|' + QString::number(dialog->eval_spin->value()) + u'|' +
                    dialog->emotion_combo->currentText();
      dialog->remarks_edit->setText(u8("relu"));
      dialog->eval_spin->setValue(4);
      accept ? dialog->accept() : dialog->reject();
    }});
    // Column 3 is the entry price; a double-click outside the screenshot column opens the
    // evaluation and not the preview.
    double_click_cell(*p.page, 2, 3);
    QCOMPARE(responder.titles(), QStringList{u8("Évaluation du Trade")});
    QCOMPARE(opened_with, u8("b|3|Calme"));
    // Reads from the database and not from the page, so the check shows what was stored and not
    // what the page still holds in memory.
    const auto remarks = [&](int id) {
      return qv::text_of(account_view_test::query_value(
          p.db, QStringLiteral("SELECT remarks FROM trades WHERE id = %1").arg(id).toUtf8().constData()));
    };
    // Only trade 1 may change. The other two are checked because an update aimed at the wrong id
    // would leave trade 1 alone and alter one of them.
    QCOMPARE(remarks(1), accept ? u8("relu") : u8("b"));
    QCOMPARE(remarks(2), u8("a"));
    QCOMPARE(remarks(3), u8(""));
    QCOMPARE(account_view_test::query_value(p.db, "SELECT screenshot FROM trades WHERE id = 1"),
             qv::Value(QByteArray("not an image at all")));
    // Accepting reloads the page, in list order; cancelling leaves the rows.
    QCOMPARE(account_view_test::row_ids(*p.page), accept ? (QList<long long>{1, 2, 3}) : (QList<long long>{2, 3, 1}));
    // After the reload trade 1 is back in row 0, and column 10 shows the new evaluation with one
    // decimal.
    if (accept) QCOMPARE(p.page->table->item(0, 10)->text(), u8("4.0"));
  }

  // A save that does not reach the database (the trade went with a merge, or
  // the synchronisation client holds the write lock for longer than the busy
  // wait) is an error over the dialog, which keeps what the trader typed; once
  // the cause is gone, OK again saves and the page reloads.
  void a_save_that_does_not_reach_the_database_keeps_the_dialog_open_data() {
    // The cause travels as an int, a type the test table knows without registration, and is turned
    // back into the enum where the blocker is made.
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("message");
    QTest::newRow("the trade was removed")
        << int(shell_test::SaveBlocker::TradeRemoved)
        << u8("Rien n'a été enregistré : ce trade n'est plus dans la base de données (la synchronisation l'a "
              "retiré ou il a été supprimé).");
    QTest::newRow("the database is locked")
        << int(shell_test::SaveBlocker::DatabaseLocked)
        << u8("Rien n'a été enregistré : la base de données est occupée par une autre écriture (database is "
              "locked). Réessayez dans un instant.");
  }
  void a_save_that_does_not_reach_the_database_keeps_the_dialog_open() {
    QFETCH(int, cause);
    QFETCH(QString, message);
    Workspace ws;
    PageOverDb p(ws, three_trades());
    show_page(*p.page);
    // Whole rows are compared, so a write to a column or trade the case does not name is noticed
    // too.
    constexpr char ALL_TRADES[] = "SELECT * FROM trades ORDER BY id";
    std::vector<std::vector<qv::Value>> stored;
    QStringList first_try;
    bool nothing_written = false;
    // The first handler answers the evaluation dialog, the second the error message that opens on
    // top of it during the first accept(). The handlers run one inside the other, so their order
    // in the list is the order in which the dialogs appear.
    ModalResponder responder({[&](QWidget* w) {
                                auto* dialog = qobject_cast<TradeEvaluationDialog*>(w);
                                dialog->remarks_edit->setText(u8("gardée"));
                                dialog->eval_spin->setValue(4);
                                dialog->emotion_combo->setCurrentText(u8("Confiant"));
                                shell_test::SaveBlocker blocker(p.db, 1, shell_test::SaveBlocker::Cause(cause));
                                // The rows are read after the blocker is in place, because one of
                                // the causes takes the trade out of the table. Read earlier, they
                                // would differ without any write by the dialog.
                                stored = shell_test::rows_of(p.db, ALL_TRADES);
                                // This call returns after the error message has been closed by the
                                // second handler, so the next lines see the dialog as the trader
                                // would find it.
                                dialog->accept();
                                first_try = {dialog->isVisible() ? u8("open") : u8("closed"),
                                             dialog->remarks_edit->text(), QString::number(dialog->eval_spin->value()),
                                             dialog->emotion_combo->currentText()};
                                nothing_written = shell_test::rows_of(p.db, ALL_TRADES) == stored;
                                // The cause has to be gone before the second accept(). If that one
                                // failed too, a third dialog would appear, and only two are
                                // expected.
                                blocker.clear();
                                dialog->accept();
                              },
                              ModalResponder::accept()});
    double_click_cell(*p.page, 0, 3);
    QCOMPARE(responder.titles(), (QStringList{u8("Évaluation du Trade"), u8("Erreur")}));
    // value(1) gives an empty text when no second dialog came, so the comparison fails instead of
    // reading past the end.
    QCOMPARE(responder.texts().value(1), message);
    QCOMPARE(responder.seen().at(1).kind, u8("message"));
    QCOMPARE(first_try, (QStringList{u8("open"), u8("gardée"), u8("4"), u8("Confiant")}));
    QVERIFY2(nothing_written, "the failed save wrote something");
    // The second try wrote the typed values, and the page shows them.
    QCOMPARE(account_view_test::query_value(p.db, "SELECT remarks FROM trades WHERE id = 1"), qv::Value(u8("gardée")));
    QCOMPARE(account_view_test::query_value(p.db, "SELECT evaluation FROM trades WHERE id = 1"), qv::Value(4.0));
    // Trade 1 is first in list order, so row 0 has to show the saved remark after the reload.
    QCOMPARE(account_view_test::column_texts(*p.page, 9).value(0), u8("gardée"));
    QCOMPARE(account_view_test::column_texts(*p.page, 10).value(0), u8("4.0"));
  }

  void a_real_screenshot_is_shown_stretched() {
    Workspace ws;
    std::vector<TradeSpec> trades = three_trades();
    // A width and a height that differ, and are both smaller than the preview, show whether the
    // picture itself was resized.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    // The buffer writes into png while the image is encoded, so the bytes are complete before they
    // are copied into the trade.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    trades[0].screenshot = png;
    PageOverDb p(ws, trades);
    QSize picture_size;
    ModalResponder responder({[&](QWidget* dialog) {
      picture_size = dialog->findChild<QLabel*>()->pixmap().size();
      ModalResponder::accept()(dialog);
    }});
    // Calls the slot directly for row 0 and the screenshot column, so the page need not be shown.
    p.page->edit_trade_evaluation(0, 12);
    // The pixmap keeps its 40 × 20 pixels; the stretching is done by the label when it paints.
    QCOMPARE(picture_size, QSize(40, 20));
    // The preview went with its run.
    QVERIFY(p.page->findChildren<QDialog*>().isEmpty());
  }

  // Each row gives closes and profits of the same length, paired by position. "-" leaves the field
  // without a value, and other texts that are no number are stored as they are.
  void daily_profits_data() {
    QTest::addColumn<QStringList>("closes");  // "-": none
    QTest::addColumn<QStringList>("profits"); // "-": none; other texts stored as texts
    QTest::addColumn<QList<double>>("days");
    // The first two trades share a date and give 10 + 5 = 15; the third gives its own day with -3.
    QTest::newRow("two trades of one date are one day")
        << QStringList{u8("2024-03-01 09:00:00"), u8("2024-03-01 17:30:00"), u8("2024-03-02 10:00:00")}
        << QStringList{u8("10"), u8("5"), u8("-3")} << QList<double>{15, -3};
    // The trade with no close time and the one with an unreadable close time drop out with their
    // 100 each, so only the 7 remains.
    QTest::newRow("a bare date counts, a trade without close time does not")
        << QStringList{u8("2024-03-01"), u8("-"), u8("not a time")} << QStringList{u8("7"), u8("100"), u8("100")}
        << QList<double>{7};
    // The day still counts when its amount cannot be read: two days of 0, and not an empty list.
    // That matters because the number of days decides whether there is a verdict.
    QTest::newRow("an unreadable amount counts 0 on its day")
        << QStringList{u8("2024-03-01 09:00:00"), u8("2024-03-02 09:00:00")} << QStringList{u8("abc"), u8("-")}
        << QList<double>{0, 0};
    // 2 March is written without padding and would come after "2024-03-10" as text. Sorted as
    // dates it is first, so the result is 2, 1.
    QTest::newRow("days in day order") << QStringList{u8("2024-03-10 09:00:00"), u8("2024-3-2 9:00:00")}
                                       << QStringList{u8("1"), u8("2")} << QList<double>{2, 1};
  }
  void daily_profits() {
    QFETCH(QStringList, closes);
    QFETCH(QStringList, profits);
    std::vector<qv::TradeRow> trades;
    for (int i = 0; i < closes.size(); ++i) {
      qv::TradeRow t;
      t[qv::TRADE_ID] = static_cast<long long>(i + 1);
      if (closes[i] != u8("-")) t[qv::TRADE_CLOSE_DATETIME] = closes[i];
      bool number = false;
      const double amount = profits[i].toDouble(&number);
      if (number) {
        t[qv::TRADE_PROFIT_LOSS] = amount;
      } else if (profits[i] != u8("-")) {
        t[qv::TRADE_PROFIT_LOSS] = profits[i];
      }
      trades.push_back(t);
    }
    const std::vector<double> days = AccountTab::compute_daily_profits(trades);
    QTEST(QList<double>(days.begin(), days.end()), "days");
  }

  // The percentage is the best day divided by the total of all days. Three days are too few and
  // four are enough, so the rows with a verdict have four days.
  void consistency_verdict_data() {
    QTest::addColumn<QList<double>>("days");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::newRow("three days: too few") << QList<double>{50, 20, 10} << u8("Pas assez de données pour calculer la cohérence.")
                                         << u8("color: gray;");
    QTest::newRow("no day") << QList<double>{} << u8("Pas assez de données pour calculer la cohérence.")
                            << u8("color: gray;");
    // 30 of 100 is exactly the limit, and the limit itself still counts as good.
    QTest::newRow("a best day of exactly 30 %") << QList<double>{30, 30, 30, 10}
                                                << u8("Cohérence: Bonne (30.00% ≤ 30%)") << u8("color: green;");
    // The total is 100.01, and 30.01 / 100.01 = 30.007 %, which is shown rounded up as 30.01 %.
    QTest::newRow("just above 30 %") << QList<double>{30.01, 30, 30, 10}
                                     << u8("Cohérence: Mauvaise (30.01% > 30%)") << u8("color: red;");
    QTest::newRow("40 %") << QList<double>{40, 30, 20, 10} << u8("Cohérence: Mauvaise (40.00% > 30%)")
                          << u8("color: red;");
    QTest::newRow("a third, two decimals") << QList<double>{100, 100, 100, 0}
                                           << u8("Cohérence: Mauvaise (33.33% > 30%)") << u8("color: red;");
    // The total is 100 - 50 - 30 + 10 = 30, so the best day is 100 / 30 = 333.33 % of it. The
    // share is not capped at 100 %.
    QTest::newRow("losing days pull the total below the best day")
        << QList<double>{100, -50, -30, 10} << u8("Cohérence: Mauvaise (333.33% > 30%)") << u8("color: red;");
    // The days cancel out exactly, so there is nothing to divide by and the widget gives a text of
    // its own.
    QTest::newRow("a total of exactly zero") << QList<double>{100, -100, 50, -50} << u8("Aucun profit réalisé.")
                                             << u8("color: gray;");
    // The total is -140. Dividing 20 by it would give a negative share, which lies below 30 % and
    // would read as good.
    QTest::newRow("a losing account is never praised") << QList<double>{-100, -50, 20, -10}
                                                       << u8("Aucun profit réalisé.") << u8("color: gray;");
    // In binary floating point 0.1 + 0.2 - 0.3 leaves about 5.55e-17 and not 0. The total counts
    // as positive, and 0.2 divided by it gives the huge percentage.
    QTest::newRow("a total that only rounding keeps off zero")
        << QList<double>{0.1, 0.2, -0.3, 0.0} << u8("Cohérence: Mauvaise (360287970189639680.00% > 30%)")
        << u8("color: red;");
  }
  void consistency_verdict() {
    QFETCH(QList<double>, days);
    ConsistencyWidget widget(std::vector<double>(days.begin(), days.end()));
    QTEST(widget.consistency_label->text(), "text");
    QTEST(widget.consistency_label->styleSheet(), "style");
    QCOMPARE(widget.consistency_label->alignment(), Qt::AlignCenter);
    // The verdict is the widget's one label, so a search for labels on the page finds no others
    // from here.
    QCOMPARE(widget.findChildren<QLabel*>().size(), qsizetype(1));
  }

  // The chart pairs its k-th drawn point with the k-th trade it was handed:
  // the page hands them in the order of the points, whatever the close-time
  // texts look like, and without the trades that get no point.
  void chart_points_stand_for_their_trades() {
    Workspace ws;
    std::vector<TradeSpec> trades(4);
    // The profits 1, 2, 4 and 8 add up to a different sum for each choice of trades, so a capital
    // value tells exactly which trades are in it.
    trades[0].close = u8("2024-03-10 08:00:00");
    trades[0].profit = 1.0;
    trades[1].close = u8("2024-3-5 9:00:00");  // orders last as text, second in time
    trades[1].profit = 2.0;
    trades[2].close = u8("2024-03-01");  // shown in the table, but no point on the chart
    trades[2].profit = 4.0;
    trades[3].close = u8("2024-03-01 10:00:00");
    trades[3].profit = 8.0;
    PageOverDb p(ws, trades);
    PlotCanvas& chart = *p.page->evolution_canvas;
    QCOMPARE(p.page->table->rowCount(), 4);
    // Asks for point after point until there is no trade for one, so the list also shows that no
    // surplus trade is tied behind the last point.
    const auto drawn = [&] {
      QList<long long> ids;
      for (qsizetype k = 0; const qv::TradeRow* t = chart.trade_of_point(k); ++k) ids << std::get<long long>((*t)[qv::TRADE_ID]);
      return ids;
    };
    QCOMPARE(drawn(), (QList<long long>{4, 2, 1}));
    // The trade with the bare date has no point, but its 4 still counts: 1000 + 4 + 8 = 1012, then
    // + 2 = 1014 and + 1 = 1015.
    QCOMPARE(*chart._capitals, (std::vector<double>{1012.0, 1014.0, 1015.0}));

    // A filter re-pairs the points; a periodic view has no trade per point.
    p.page->date_start_edit->setDate(QDate(2024, 3, 2));
    // From 2 March on, the trades 3 and 4 are gone and point 0 has to stand for trade 2. A pairing
    // kept from before would still give trade 4.
    QCOMPARE(drawn(), (QList<long long>{2, 1}));
    p.page->combo_period->setCurrentText(u8("Journalier"));
    // The two remaining trades close on different days, which gives two daily points. Each stands
    // for a day, so none of them leads to a trade.
    QCOMPARE(chart._capitals->size(), std::size_t{2});
    QVERIFY(chart.trade_of_point(0) == nullptr);
  }

  void the_charts_write_where_the_page_reads() {
    Workspace ws;
    PageOverDb p(ws, three_trades());
    // The file is looked up starting from the chart, which sits inside the page, and has to be the
    // one the page was opened on.
    QCOMPARE(qv::nearest_trade_db_file(p.page->evolution_canvas), p.db);
  }

  void the_donuts_follow_the_account_and_the_filters() {
    Workspace ws;
    PageOverDb p(ws, three_trades(), 1000.0);
    // Puts label and value of each wedge into one text, in drawing order, so a missing or extra
    // wedge shows as well.
    const auto wedges = [](const PieChartCanvas& donut) {
      QStringList out;
      for (const auto& wedge : donut.display_list().wedges) out << wedge.label + u8("=") + QString::number(wedge.value);
      return out;
    };
    auto* capital = p.page->findChild<PieChartCanvas*>(u8("pie_capital"));
    // The profit wedge is the sum of all three trades: -12.5 + 10 + 3 = 0.5.
    QCOMPARE(wedges(*capital), (QStringList{u8("Capital=1000"), u8("Profit=0.5")}));
    QCOMPARE(wedges(*p.page->pie_trades), (QStringList{u8("Gagnants=2"), u8("Perdants=1")}));
    p.page->combo_symbol->setCurrentText(u8("NQ"));
    // The one NQ trade is the loss. With no winner left, the winners' wedge is missing altogether
    // and not drawn with 0.
    QCOMPARE(wedges(*p.page->pie_trades), (QStringList{u8("Perdants=1")}));
    // The capital donut is the header's: filters leave it.
    QCOMPARE(wedges(*capital), (QStringList{u8("Capital=1000"), u8("Profit=0.5")}));
  }

  void the_page_in_english() {
    Workspace ws;
    QTranslator translator;
    QVERIFY(translator.load(QString::fromUtf8(QV_QM_FILE)));
    // Installed before the page is built, because the texts are translated while the page sets up
    // its widgets and fills the combos.
    QCoreApplication::installTranslator(&translator);
    // The guard is declared after the translator and before the page, so on the way out the page
    // goes first, then the translator is taken out of the application, and only then is it
    // destroyed.
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    PageOverDb p(ws, three_trades());
    AccountTab& page = *p.page;

    QCOMPARE(label_named(page, "account_label")->text(),
             u8("<span style='font-size:14px;'>Account : ACC1<br>Balance : 1000.50<br>Base Capital : 1000.00</span>"));
    QCOMPARE(label_named(page, "consistency_label")->text(), u8("Not enough data to assess consistency."));
    QCOMPARE(combo_items(*page.combo_period), (QStringList{u8("Overall"), u8("Daily"), u8("Monthly"), u8("Weekly")}));
    QCOMPARE(combo_items(*page.combo_symbol), (QStringList{u8("All"), u8("ES"), u8("NQ"), u8("es")}));
    QCOMPARE(page.table->horizontalHeaderItem(1)->text(), u8("Close date"));
    QCOMPARE(page.table->horizontalHeaderItem(12)->text(), u8("Screenshot"));
    QStringList labels;
    // Collects every label's text so that the headings and filter captions can be looked up
    // without object names.
    for (QLabel* label : page.findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"Account Information", "Advanced Statistics", "Analysis period:", "Symbol:",
                             "Start date:", "End date:"}) {
      QVERIFY2(labels.contains(u8(text)), text);
    }
    // The filters compare with the texts they were filled with: "All" shows
    // every symbol, and the English period names still choose their periods.
    QCOMPARE(page.table->rowCount(), 3);
    // Choosing a symbol and going back to "All" shows that the translated entry is recognised as
    // the one that lifts the filter and is not taken for a symbol.
    page.combo_symbol->setCurrentText(u8("NQ"));
    QCOMPARE(account_view_test::row_ids(page), (QList<long long>{1}));
    page.combo_symbol->setCurrentText(u8("All"));
    QCOMPARE(page.table->rowCount(), 3);
  }

  void the_header_verdict_covers_every_trade() {
    Workspace ws;
    std::vector<TradeSpec> trades(4);
    const double profits[] = {40, 30, 20, 10};
    for (int i = 0; i < 4; ++i) {
      // Puts the trades on 1 to 4 March, one a day, so the four daily profits are 40, 30, 20 and
      // 10 and the best day is 40 of 100.
      trades[i].close = QStringLiteral("2024-03-0%1 10:00:00").arg(i + 1);
      trades[i].profit = profits[i];
    }
    PageOverDb p(ws, trades);
    QLabel* verdict = label_named(*p.page, "consistency_label");
    QCOMPARE(verdict->text(), u8("Cohérence: Mauvaise (40.00% > 30%)"));
    // Filters leave the verdict alone.
    p.page->date_end_edit->setDate(QDate(2024, 3, 1));
    // Only the first day passes the filter now. A verdict taken from the filtered trades would
    // have one day and read "Pas assez de données pour calculer la cohérence.".
    QCOMPARE(verdict->text(), u8("Cohérence: Mauvaise (40.00% > 30%)"));
  }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file,
// so the moc output has to be included after it.
QTEST_MAIN(AccountTabTest)
#include "test_account_tab.moc"
