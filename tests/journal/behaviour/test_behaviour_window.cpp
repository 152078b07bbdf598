// The analysis window on result files: its tabs, tables, colours and failures; the detail dialogs' texts; the main window's analysis command; the English translation.
#include "analyse_compportemental.h"
#include "analyse_compportemental_window.h"
#include "behaviour_fixture.h"
#include "main_window.h"
#include "shell_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>

#include <functional>
#include <memory>

using behaviour_test::u8;
using shell_test::ModalResponder;
using shell_test::Workspace;

namespace {

// Both helpers below walk this list, so a workspace gets the complete set. GuiAnalyst refuses to
// construct when one of the files is absent, which the "missing file" case relies on.
constexpr const char* JSON_FILES[] = {"analyse_trades_comportementale.json", "resume_journalier.json",
                                      "resume_semaine.json", "resume_mensuel.json", "resume_annuel.json"};

// A workspace holding the result files the batch run writes for its test
// fixture (trades across the turn of 2024 and a week boundary), and the icon.
void put_fixture_files(Workspace& ws) {
  for (const char* name : JSON_FILES) {
    QFile f(QStringLiteral(BEHAVIOUR_EXPECTED_DIR "/") + u8(name));
    // A failing QVERIFY here normally returns from this helper alone. The failure is recorded, but
    // the calling test goes on with an incomplete workspace, so look at the first reported failure
    // before any later one.
    QVERIFY(f.open(QIODevice::ReadOnly));
    ws.write_file(u8(name), f.readAll());
  }
  // The folder has to exist before the copy, because QFile::copy does not create the target's
  // parent directories.
  ws.make_folder(QStringLiteral("Datas"));
  QVERIFY(QFile::copy(QStringLiteral(QV_DATAS_DIR "/pix.dat"), ws.path(QStringLiteral("Datas/pix.dat"))));
}

// Gives a workspace that loads without error and shows no rows. Tests start from it and then
// overwrite or remove one file, so that whatever they observe can come from that file alone.
void put_empty_files(Workspace& ws) {
  for (const char* name : JSON_FILES) ws.write_file(u8(name), "[]");
}

// Finds the page's table by type, at whatever depth it sits in the layout. The tab index must be
// valid, since QTabWidget::widget gives null for others and the result is dereferenced. A second
// table on a page would make the answer ambiguous.
QTableWidget* table_of(GuiAnalyst& window, int tab) { return window.tabs->widget(tab)->findChild<QTableWidget*>(); }

// Relies on the heading being the label that a search of the page reaches first. An extra QLabel
// placed before it would be returned instead.
QString heading_of(GuiAnalyst& window, int tab) { return window.tabs->widget(tab)->findChild<QLabel*>()->text(); }

QStringList headers_of(QTableWidget& table) {
  QStringList out;
  for (int c = 0; c < table.columnCount(); ++c) out << table.horizontalHeaderItem(c)->text();
  return out;
}

QList<int> widths_of(QTableWidget& table) {
  QList<int> out;
  for (int c = 0; c < table.columnCount(); ++c) out << table.columnWidth(c);
  return out;
}

// Joins a row's cells with " | ", so a whole row compares as one string. Line breaks inside a cell
// are kept, which is why the expected trade rows contain "\n". An empty last cell leaves the row
// ending in " | ". Every cell must hold an item.
QStringList rows_of(QTableWidget& table) {
  QStringList out;
  for (int r = 0; r < table.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) cells << table.item(r, c)->text();
    out << cells.join(QStringLiteral(" | "));
  }
  return out;
}

// Per row, the colour name of each score cell, and "-" for a cell that has no
// colour of its own; centred score cells only.
QStringList colours_of(QTableWidget& table, int first_score) {
  QStringList out;
  for (int r = 0; r < table.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
      QTableWidgetItem* item = table.item(r, c);
      // The score columns are five neighbours starting at first_score. With first_score 3 these
      // are columns 3 to 7, and column 8 is the text column.
      const bool score = c >= first_score && c < first_score + 5;
      const QVariant foreground = item->data(Qt::ForegroundRole);
      const QVariant alignment = item->data(Qt::TextAlignmentRole);
      // The comparison works both ways: it catches a score cell without a colour or alignment, and
      // also another cell that carries one. The single-entry list returned here cannot equal an
      // expected colour list, so the caller's QCOMPARE fails and prints the reason.
      if (score != foreground.isValid() || score != alignment.isValid()) return {QStringLiteral("cell formats wrong")};
      if (score && alignment.toInt() != Qt::AlignCenter) return {QStringLiteral("not centred")};
      cells << (score ? item->foreground().color().name() : QStringLiteral("-"));
    }
    out << cells.join(u' ');
  }
  return out;
}

// What a dialog looked like while it ran.
struct SeenDetail {
  // These are copies of the dialog's state, because the test examines them after the dialog has
  // closed and can no longer be asked.
  QString class_name;
  QString title;
  QString text;
  bool read_only = false;
  bool application_modal = false;
  bool active_modal = false;
  // Starts as true, the opposite of what the test expects, so a dialog that was not recorded
  // cannot pass the "no parent" check by default.
  bool has_parent = true;
  // Copies of one QIcon share a cache key. Equal keys therefore show that the dialog carries the
  // window's own icon and not merely one that looks alike.
  qint64 icon_key = 0;
  QSize minimum;
  QStringList buttons;
};

// Builds the answer that the responder runs on the open dialog. The lambda keeps a reference to
// seen, so seen must outlive the responder: declare it first. Everything is read before the dialog
// is closed, and the answer has to end by closing it, or the dialog's exec() would not return.
ModalResponder::Answer record_and_close(SeenDetail& seen) {
  return [&seen](QWidget* w) {
    auto* dialog = qobject_cast<QDialog*>(w);
    seen.class_name = QString::fromLatin1(w->metaObject()->className());
    seen.title = w->windowTitle();
    if (auto* edit = w->findChild<QTextEdit*>()) {
      seen.text = edit->toPlainText();
      seen.read_only = edit->isReadOnly();
    }
    seen.application_modal = w->windowModality() == Qt::ApplicationModal;
    seen.active_modal = QApplication::activeModalWidget() == w;
    seen.has_parent = w->parentWidget() != nullptr;
    seen.icon_key = w->windowIcon().cacheKey();
    seen.minimum = w->minimumSize();
    if (auto* box = w->findChild<QDialogButtonBox*>()) {
      for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
      box->button(QDialogButtonBox::Ok)->click();
    } else if (dialog) {
      // Without a button box there is nothing to click, and rejecting the dialog still lets its
      // modal loop end.
      dialog->reject();
    }
  };
}

// Scrolls first because visualItemRect gives viewport coordinates for the current scroll position,
// and a click outside the visible area would miss the cell. The events go to the viewport, which
// is the widget that receives a table's mouse input.
void double_click(QTableWidget& table, int row, int column) {
  table.scrollToItem(table.item(row, column));
  const QPoint centre = table.visualItemRect(table.item(row, column)).center();
  // A double-click is a press and release, then a second press that the
  // platform marks as a double-click.
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, centre);
}

// Finds translators as children of the application, which is where install_english puts them.
// findChildren returns a separate list, so deleting while looping does not disturb the iteration.
void remove_translators() {
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

// Making the application the parent is what lets remove_translators find the object later, even
// when load() fails and the QVERIFY returns early. Call this before building a window or running
// the batch, since both fetch their texts as they work.
void install_english() {
  auto* translator = new QTranslator(qApp);
  QVERIFY(translator->load(QStringLiteral(QV_QM_FILE)));
  QCoreApplication::installTranslator(translator);
}

// Collects hidden windows and windows on a test's stack as well as visible ones. Qt does not
// promise an order for top-level widgets, so do not rely on positions once there are several.
QList<GuiAnalyst*> analysis_windows() {
  QList<GuiAnalyst*> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<GuiAnalyst*>(w)) out << window;
  }
  return out;
}

// Closing a window that has WA_DeleteOnClose merely schedules its deletion. Sending the
// DeferredDelete events explicitly destroys it at once, so that a following call to
// analysis_windows() no longer lists it.
void close_analysis_windows() {
  for (GuiAnalyst* w : analysis_windows()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The expected text for the second fixture trade. It includes the global discipline score, 16,
// which the trades tab has no column for. The match is exact, including the leading line break,
// the typographic apostrophe and dash, and the absence of a final line break.
QString detail_of_trade_2() {
  return u8(
      "\n"
      "🧾 Trade ID : 2\n"
      "👤 Compte : ACC-1\n"
      "📅 Date : 2024-12-30\n"
      "\n"
      "🎯 Scores comportementaux :\n"
      "  - Impulsivité : 0\n"
      "  - Revenge : 60\n"
      "  - Exposition : 50\n"
      "  - Obsession du setup : 0\n"
      "  - Fatigue : 0\n"
      "  - Discipline globale : 16\n"
      "\n"
      "🧠 Analyse :\n"
      "- Trade très court conforme au style scalping — pas d’inquiétude.\n"
      "- Reprise de position rapide après une perte, signe typique de revenge trading.\n"
      "- Augmentation anormale de taille de position détectée.\n"
      "- Performance du trade très différente de la moyenne.\n"
      "\n"
      "💡 Recommandations :\n"
      "- Faire une pause après une perte pour éviter une réaction émotionnelle.\n"
      "- Standardiser le sizing sauf cas très spécifique.\n"
      "- Vérifier la cohérence du trade par rapport aux autres trades.");
}

// The biases of 30 December 2024, which are also all those of 2024.
QString december_30_biases() {
  // The counts follow from trades 2 and 3. Both have the size increase and the unusual
  // performance, hence 2 each; the revenge entry comes from trade 2 and the last three from trade
  // 3. The "very short trade" remark on trade 2 is not counted as a bias.
  return u8(
      "\n📌 Biais fréquents :\n"
      "  - Augmentation de taille anormale : 2 fois\n"
      "  - Performance atypique : 2 fois\n"
      "  - Revenge Trading : 1 fois\n"
      "  - Répétition du même setup : 1 fois\n"
      "  - Horaire inhabituel : 1 fois\n"
      "  - Durée anormale : 1 fois\n");
}

// A main window over a saved database holding these accounts.
struct WindowOverDb {
  WindowOverDb(Workspace& ws, const std::vector<shell_test::AccountFixture>& accounts)
      : db(ws.path(QStringLiteral("journal.db"))) {
    // The database and db_path.json are both written before the main window is constructed, so the
    // window starts with them in place. With 2 as the last argument, the command test below finds
    // 2 trades for its account.
    shell_test::make_trades_db(db, accounts, 2);
    // The path is pasted into the JSON text unescaped, so it must contain no quote or backslash.
    // Qt's forward-slash paths meet this.
    ws.write_file(QStringLiteral("db_path.json"), "{\"db_path\": \"" + db.toUtf8() + "\"}");
    window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(QStringLiteral("program")), {}});
  }
  QString db;
  std::unique_ptr<MainWindow> window;
};

// The score block shared by the day, week, month and year dialogs. Impulsivity is fixed at 0
// because no record used with it has another value. Unlike the trade dialog, this block has no
// fatigue line and says "Obsession setup", not "Obsession du setup".
QString summary_scores(int discipline, int revenge, int exposition, int obsession) {
  return u8("🎯 Scores moyens :\n") + u8("  - Discipline globale : ") + QString::number(discipline) +
         u8("\n  - Impulsivité : 0\n  - Revenge : ") + QString::number(revenge) + u8("\n  - Exposition : ") +
         QString::number(exposition) + u8("\n  - Obsession setup : ") + QString::number(obsession) + u8("\n");
}

}  // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data fills a table first, and
// the slot without that ending then runs once per row. Every test builds its own Workspace and
// fills it before constructing a window, because GuiAnalyst takes no path and reads its files
// during construction.
class BehaviourWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test and each data row, even when a check has failed and returned early, so
  // neither windows nor the English texts leak into the next one. Windows go first, so that none
  // is left to react to the language change that removing a translator announces.
  void cleanup() {
    close_analysis_windows();
    remove_translators();
  }

  void window_shows_the_five_result_files() {
    Workspace ws;
    put_fixture_files(ws);
    GuiAnalyst window;
    QCOMPARE(window.windowTitle(), u8("Analyse Comportementale - Quorvane"));
    QCOMPARE(window.size(), QSize(1200, 700));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.centralWidget(), window.tabs);
    QCOMPARE(window.parentWidget(), nullptr);
    QStringList titles;
    for (int i = 0; i < window.tabs->count(); ++i) titles << window.tabs->tabText(i);
    QCOMPARE(titles, QStringList({u8("Trades"), u8("Journées"), u8("Semaines"), u8("Mois"), u8("Année")}));
    // Ten trades with the numbers 1 to 8, 11 and 12. The gap shows that a trade's number is not
    // its position in the list.
    QCOMPARE(window.trades_data.size(), std::size_t(10));
    // The window also exposes its summary tables as members. These checks tie each member to its
    // tab position, which the other tests use through table_of.
    QCOMPARE(window.jours_table, table_of(window, 1));
    QCOMPARE(window.semaine_table, table_of(window, 2));
    QCOMPARE(window.mensuel_table, table_of(window, 3));
    QCOMPARE(window.annuel_table, table_of(window, 4));
  }

  // One row per tab. The number after the widths is the first score column: 3 where three columns
  // precede the scores, and 4 for weeks and months, which need a column for the year and another
  // for the period.
  void tab_tables_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("first_score");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("colours");

    const QString g = QStringLiteral("#008000");
    const QString o = QStringLiteral("#ffa500");
    const auto colours = [](const QString& line) { return line; };
    // The pattern of a row whose five scores are all below 40: "-" for each leading column, five
    // greens, and "-" for the text column.
    const QString quiet_trade = u8("- - - ") + QStringList(5, g).join(u' ') + u8(" -");
    const QString quiet_summary = u8("- - - ") + QStringList(5, g).join(u' ') + u8(" -");
    // One more leading "-" than the two patterns above, since week and month rows have ten columns
    // instead of nine.
    const QString quiet_period = u8("- - - - ") + QStringList(5, g).join(u' ') + u8(" -");

    // Trades 2, 3 and 6 are the ones with orange cells. Trade 3 covers the limit: its exposure of
    // 50 and setup score of 40 are orange while its fatigue of 20 stays green. The analysis text
    // appears in full with its line breaks.
    QTest::newRow("trades")
        << 0 << u8("📋 Analyse comportementale par trade")
        << QStringList({u8("ID"), u8("Compte"), u8("Date"), u8("Impulsivité"), u8("Revenge"), u8("Exposition"),
                        u8("Obs. Setup"), u8("Fatigue"), u8("Texte d'analyse")})
        << QList<int>({60, 80, 100, 90, 90, 90, 90, 90, 400}) << 3
        << QStringList({
               u8("1 | ACC-1 | 2024-12-30 | 0 | 0 | 0 | 0 | 0 | - Aucun comportement risqué détecté."),
               u8("2 | ACC-1 | 2024-12-30 | 0 | 60 | 50 | 0 | 0 | - Trade très court conforme au style scalping — "
                  "pas d’inquiétude.\n- Reprise de position rapide après une perte, signe typique de revenge "
                  "trading.\n- Augmentation anormale de taille de position détectée.\n- Performance du trade très "
                  "différente de la moyenne."),
               u8("3 | ACC-1 | 2024-12-30 | 0 | 0 | 50 | 40 | 20 | - Augmentation anormale de taille de position "
                  "détectée.\n- Répétition du même setup identifiée.\n- Trade réalisé à une heure inhabituelle.\n- "
                  "Durée du trade significativement différente de la moyenne.\n- Performance du trade très "
                  "différente de la moyenne."),
               u8("4 | ACC-1 | 2024-12-31 | 0 | 0 | 0 | 0 | 0 | - Aucun comportement risqué détecté."),
               u8("5 | ACC-1 | 2025-01-01 | 0 | 0 | 0 | 0 | 0 | - Trade très court conforme au style scalping — "
                  "pas d’inquiétude."),
               u8("6 | ACC-1 | 2025-01-01 | 0 | 60 | 0 | 0 | 0 | - Reprise de position rapide après une perte, "
                  "signe typique de revenge trading.\n- Durée du trade significativement différente de la "
                  "moyenne.\n- Intervalle entre trades très court.\n- Performance du trade très différente de la "
                  "moyenne."),
               u8("7 | ACC-1 | 2025-01-05 | 0 | 0 | 0 | 0 | 0 | - Aucun comportement risqué détecté."),
               u8("8 | ACC-1 | 2025-01-06 | 0 | 0 | 0 | 0 | 0 | - Aucun comportement risqué détecté."),
               u8("11 | ACC-1 | 2025-01-06 | 0 | 0 | 0 | 0 | 0 | - Durée du trade significativement différente de "
                  "la moyenne."),
               u8("12 | ACC-1 | 2025-01-06 | 0 | 0 | 0 | 0 | 0 | - Trade très court conforme au style scalping — "
                  "pas d’inquiétude."),
           })
        << QStringList({quiet_trade,
                        colours(u8("- - - ") + g + u8(" ") + o + u8(" ") + o + u8(" ") + g + u8(" ") + g + u8(" -")),
                        colours(u8("- - - ") + g + u8(" ") + g + u8(" ") + o + u8(" ") + o + u8(" ") + g + u8(" -")),
                        quiet_trade, quiet_trade,
                        colours(u8("- - - ") + g + u8(" ") + o + u8(" ") + g + u8(" ") + g + u8(" ") + g + u8(" -")),
                        quiet_trade, quiet_trade, quiet_trade, quiet_trade});
    // The scores are averages over the day's trades, shown as whole numbers. On 30 December the
    // revenge scores 0, 60 and 0 give 20, exposure 0, 50 and 50 gives 33, and setup 0, 0 and 40
    // gives 13. Averaging pulls all of them below 40, so these rows are green although single
    // trades were orange.
    QTest::newRow("days") << 1 << u8("📊 Résumé comportemental journalier")
                          << QStringList({u8("Compte"), u8("Date"), u8("# Trades"), u8("Disc. Globale"),
                                          u8("Impulsivité"), u8("Revenge"), u8("Exposition"), u8("Obs. Setup"),
                                          u8("Synthèse")})
                          << QList<int>({80, 100, 80, 100, 90, 90, 90, 90, 400}) << 3
                          << QStringList(
                                 {u8("ACC-1 | 2024-12-30 00:00:00 | 3 | 11 | 0 | 20 | 33 | 13 | Trading discipliné."),
                                  u8("ACC-1 | 2024-12-31 00:00:00 | 1 | 0 | 0 | 0 | 0 | 0 | Trading discipliné."),
                                  u8("ACC-1 | 2025-01-01 00:00:00 | 2 | 8 | 0 | 30 | 0 | 0 | Trading discipliné."),
                                  u8("ACC-1 | 2025-01-05 00:00:00 | 1 | 0 | 0 | 0 | 0 | 0 | Trading discipliné."),
                                  u8("ACC-1 | 2025-01-06 00:00:00 | 3 | 1 | 0 | 0 | 0 | 0 | Trading discipliné.")})
                          << QStringList(5, quiet_summary);
    // Weeks follow the ISO calendar, in which 30 December 2024 already belongs to week 1 of 2025.
    // That row therefore holds trades 1 to 7, up to Sunday 5 January, and there is no row for
    // 2024. Its revenge average is 120 / 7, shown as 17, and its setup average 40 / 7, shown as 6.
    QTest::newRow("weeks") << 2 << u8("📊 Résumé hebdomadaire")
                           << QStringList({u8("Compte"), u8("Année"), u8("Semaine"), u8("# Trades"),
                                           u8("Disc. Globale"), u8("Impulsivité"), u8("Revenge"), u8("Exposition"),
                                           u8("Obs. Setup"), u8("Synthèse")})
                           << QList<int>({80, 80, 80, 80, 100, 90, 90, 90, 90, 400}) << 4
                           << QStringList({u8("ACC-1 | 2025 | 1 | 7 | 7 | 0 | 17 | 14 | 6 | Trading discipliné."),
                                           u8("ACC-1 | 2025 | 2 | 3 | 1 | 0 | 0 | 0 | 0 | Trading discipliné.")})
                           << QStringList(2, quiet_period);
    // Months split the same ten trades at the calendar boundary, 4 in December and 6 in January,
    // where the weeks split them 7 and 3. December's exposure is 100 / 4 = 25 and January's
    // revenge 60 / 6 = 10.
    QTest::newRow("months") << 3 << u8("📊 Résumé mensuel")
                            << QStringList({u8("Compte"), u8("Année"), u8("Mois"), u8("# Trades"), u8("Disc. Globale"),
                                            u8("Impulsivité"), u8("Revenge"), u8("Exposition"), u8("Obs. Setup"),
                                            u8("Synthèse")})
                            << QList<int>({80, 80, 80, 80, 100, 90, 90, 90, 90, 400}) << 4
                            << QStringList({u8("ACC-1 | 2024 | 12 | 4 | 8 | 0 | 15 | 25 | 10 | Trading discipliné."),
                                            u8("ACC-1 | 2025 | 1 | 6 | 3 | 0 | 10 | 0 | 0 | Trading discipliné.")})
                            << QStringList(2, quiet_period);
    // The trades of each year all fall in one month, so the numbers repeat those of the months
    // tab, without the month column.
    QTest::newRow("years") << 4 << u8("📊 Résumé annuel")
                           << QStringList({u8("Compte"), u8("Année"), u8("# Trades"), u8("Disc. Globale"),
                                           u8("Impulsivité"), u8("Revenge"), u8("Exposition"), u8("Obs. Setup"),
                                           u8("Synthèse")})
                           << QList<int>({80, 80, 80, 100, 90, 90, 90, 90, 400}) << 3
                           << QStringList({u8("ACC-1 | 2024 | 4 | 8 | 0 | 15 | 25 | 10 | Trading discipliné."),
                                           u8("ACC-1 | 2025 | 6 | 3 | 0 | 10 | 0 | 0 | Trading discipliné.")})
                           << QStringList(2, quiet_summary);
  }

  void tab_tables() {
    QFETCH(int, tab);
    QFETCH(QString, heading);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    QFETCH(int, first_score);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, colours);
    Workspace ws;
    put_fixture_files(ws);
    GuiAnalyst window;
    QTableWidget* table = table_of(window, tab);
    QCOMPARE(heading_of(window, tab), heading);
    QCOMPARE(headers_of(*table), headers);
    QCOMPARE(widths_of(*table), widths);
    for (int c = 0; c < table->columnCount(); ++c) {
      // Interactive columns keep the widths set by the program and can still be dragged by the
      // user. A stretching or content-sized mode would break the exact width comparison above.
      QCOMPARE(table->horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive);
    }
    QCOMPARE(rows_of(*table), rows);
    QCOMPARE(colours_of(*table, first_score), colours);
    // Rows must stay in file order: row 1 of the trades tab is trades_data[1], trade 2, and
    // double-clicking it opens that trade. Sorting would move the rows away from their records.
    QVERIFY(!table->isSortingEnabled());
    // Tests one flag of the set, so the other edit triggers are left open. It means that a
    // double-click may start editing a cell as well as open the dialog.
    QVERIFY(table->editTriggers() & QAbstractItemView::DoubleClicked);
  }

  // The bands are red from 70, orange from 40 up to just below 70, and green below 40. The case
  // 69.5 shows that a score is not rounded before the comparison, as it would otherwise turn red.
  // A negative score is accepted and is green.
  void score_colours_data() {
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QString>("colour");
    QTest::newRow("100") << QByteArray("100") << u8("#ff0000");
    QTest::newRow("70") << QByteArray("70") << u8("#ff0000");
    QTest::newRow("69.5") << QByteArray("69.5") << u8("#ffa500");
    QTest::newRow("69") << QByteArray("69") << u8("#ffa500");
    QTest::newRow("40") << QByteArray("40") << u8("#ffa500");
    QTest::newRow("39") << QByteArray("39") << u8("#008000");
    QTest::newRow("0") << QByteArray("0") << u8("#008000");
    QTest::newRow("-5") << QByteArray("-5") << u8("#008000");
  }

  void score_colours() {
    QFETCH(QByteArray, score);
    QFETCH(QString, colour);
    // Parsing the bytes as JSON hands the function a real integer or floating-point value, just as
    // a result file would.
    QCOMPARE(GuiAnalyst::color_for_score(nlohmann::ordered_json::parse(score.constData())).name(), colour);
  }

  void a_score_that_is_no_number_is_an_error() {
    // The argument becomes a JSON string. It is refused although its text reads as a number, so
    // there is no silent conversion.
    QVERIFY_THROWS_EXCEPTION(std::exception, GuiAnalyst::color_for_score("70"));
  }

  void empty_lists_give_empty_tabs() {
    Workspace ws;
    put_empty_files(ws);
    GuiAnalyst window;
    QCOMPARE(window.tabs->count(), 5);
    for (int tab = 0; tab < 5; ++tab) {
      QCOMPARE(table_of(window, tab)->rowCount(), 0);
      // Nine is the smallest column count among the tabs; weeks and months have ten. The columns
      // and the headings must be there without any record.
      QVERIFY(table_of(window, tab)->columnCount() >= 9);
      QVERIFY(!heading_of(window, tab).isEmpty());
    }
  }

  void absent_scores_and_texts_show_their_defaults() {
    Workspace ws;
    put_empty_files(ws);
    // This trade leaves out "fatigue", and its other scores sit on the limits: 100 and 70 are red,
    // 69 and 40 orange. The absent score is shown as 0, with the same green and centring as a
    // score that was given.
    ws.write_file(QStringLiteral("analyse_trades_comportementale.json"),
                  R"([{"id": 5, "trade_account": "A", "date": "2024-01-15", "analyse_textuelle": "- x\n- <b>y</b>",)"
                  R"( "scores": {"impulsivite": 100, "revenge": 70, "exposition": 69, "obsession": 40}}])");
    // Neither average scores nor a synthesis are given. The five scores become 0 and the text is
    // empty, which is why the expected row ends in a separator.
    ws.write_file(QStringLiteral("resume_annuel.json"), R"([{"trade_account": "A", "year": "2024", "nb_trades": 2}])");
    GuiAnalyst window;
    QCOMPARE(rows_of(*table_of(window, 0)),
             QStringList{u8("5 | A | 2024-01-15 | 100 | 70 | 69 | 40 | 0 | - x\n- <b>y</b>")});
    QCOMPARE(colours_of(*table_of(window, 0), 3), QStringList{u8("- - - #ff0000 #ff0000 #ffa500 #ffa500 #008000 -")});
    QCOMPARE(rows_of(*table_of(window, 4)), QStringList{u8("A | 2024 | 2 | 0 | 0 | 0 | 0 | 0 | ")});
    QCOMPARE(colours_of(*table_of(window, 4), 3), QStringList{u8("- - - #008000 #008000 #008000 #008000 #008000 -")});
  }

  // Each row spoils one file and names the start of the message expected from the constructor.
  // Element numbers in these messages count from 1. The rows also show which keys are compulsory:
  // the account, the date or period and the trade count, and for a trade its id, text and scores
  // map.
  void construction_fails_on_an_unusable_file_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");  // empty: the file is missing
    QTest::addColumn<QString>("error");
    const QByteArray trade = R"({"id": 1, "trade_account": "A", "date": "2024-01-15", "analyse_textuelle": "- x", )"
                             R"("scores": {}})";
    QTest::newRow("missing file") << u8("resume_mensuel.json") << QByteArray()
                                  << u8("resume_mensuel.json : No such file or directory");
    // The content is a single space because an empty byte array is the marker for a missing file.
    QTest::newRow("empty file") << u8("resume_annuel.json") << QByteArray(" ")
                                << u8("resume_annuel.json : JSON invalide");
    QTest::newRow("not json") << u8("resume_semaine.json") << QByteArray("[{]")
                              << u8("resume_semaine.json : JSON invalide");
    QTest::newRow("byte-order mark") << u8("resume_semaine.json") << QByteArray("\xEF\xBB\xBF[]")
                                     << u8("resume_semaine.json : marque d'ordre des octets inattendue");
    QTest::newRow("not a list") << u8("resume_journalier.json") << QByteArray("{}")
                                << u8("resume_journalier.json : une liste JSON est attendue");
    QTest::newRow("record not an object") << u8("resume_journalier.json") << QByteArray("[1]")
                                          << u8("resume_journalier.json, élément 1 : un objet JSON est attendu");
    // The list holds two copies of a valid trade, and the key is erased from the second one. The
    // message must therefore say element 2, which shows that the position is really counted and
    // that a good first record does not end the checking.
    for (const char* key : {"id", "trade_account", "date", "analyse_textuelle", "scores"}) {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      list.push_back(nlohmann::ordered_json::parse(trade.constData()));
      list.push_back(list[0]);
      list[1].erase(key);
      QTest::addRow("trade without %s", key)
          << u8("analyse_trades_comportementale.json") << QByteArray::fromStdString(list.dump())
          << u8("analyse_trades_comportementale.json, élément 2 : clé « %1 » absente").arg(u8(key));
    }
    QTest::newRow("trade scores not a map")
        << u8("analyse_trades_comportementale.json")
        << QByteArray(R"([{"id": 1, "trade_account": "A", "date": "d", "analyse_textuelle": "x", "scores": [1]}])")
        << u8("analyse_trades_comportementale.json, élément 1 : « scores » n'est pas un objet");
    QTest::newRow("account not a text")
        << u8("analyse_trades_comportementale.json")
        << QByteArray(R"([{"id": 1, "trade_account": 7, "date": "d", "analyse_textuelle": "x", "scores": {}}])")
        << u8("analyse_trades_comportementale.json, élément 1 : « trade_account » n'est pas un texte");
    // Here the message gives the offending value without a file name or an element number, unlike
    // the structural errors around it.
    QTest::newRow("score not a number")
        << u8("resume_mensuel.json")
        << QByteArray(R"([{"trade_account": "A", "year": "2024", "month": "1", "nb_trades": 1,)"
                      R"( "scores_moyens": {"revenge": "high"}}])")
        << u8("score non numérique : high");
    QTest::newRow("week without week") << u8("resume_semaine.json")
                                       << QByteArray(R"([{"trade_account": "A", "year": "2024", "nb_trades": 1}])")
                                       << u8("resume_semaine.json, élément 1 : clé « week » absente");
    QTest::newRow("day without nb_trades")
        << u8("resume_journalier.json") << QByteArray(R"([{"trade_account": "A", "date": "2024-01-15"}])")
        << u8("resume_journalier.json, élément 1 : clé « nb_trades » absente");
    QTest::newRow("year without account")
        << u8("resume_annuel.json") << QByteArray(R"([{"year": "2024", "nb_trades": 1}])")
        << u8("resume_annuel.json, élément 1 : clé « trade_account » absente");
  }

  void construction_fails_on_an_unusable_file() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    Workspace ws;
    put_empty_files(ws);
    // The other four files stay valid, so an exception can be traced to the one altered here.
    if (content.isEmpty()) {
      QVERIFY(QFile::remove(ws.path(file)));
    } else {
      ws.write_file(file, content);
    }
    // Construction itself has to throw, so the window is declared inside the block. If it
    // succeeds, QFAIL ends the test.
    try {
      GuiAnalyst window;
      QFAIL("no error");
    } catch (const std::exception& e) {
      // Compares the beginning only, which leaves room for further detail after the fixed part of
      // a message. The complete text is printed when the check fails.
      QVERIFY2(u8(e.what()).startsWith(error), e.what());
    }
  }

  // Row and column count from 0, so row 1 of the trades tab is trade 2. The columns vary from the
  // first to the last on purpose: a double-click on any of these cells must open the dialog for
  // its row.
  void double_click_opens_the_rows_dialog_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("class_name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("trade 2") << 0 << 1 << 8 << u8("DetailDialog") << u8("Détails du trade #2") << detail_of_trade_2();
    QTest::newRow("day 30 December 2024")
        << 1 << 0 << 0 << u8("JournalDialog") << u8("Résumé de la journée du 2024-12-30 00:00:00")
        << u8("\n📆 Date : 2024-12-30 00:00:00\n👤 Compte : ACC-1\n🔢 Nombre de trades : 3\n\n") +
               summary_scores(11, 20, 33, 13) + december_30_biases() +
               u8("\n\n🧠 Synthèse :\nTrading discipliné.\n");
    // A day without biases still shows the heading, with nothing under it. The day dialog also
    // ends after the synthesis, where the week, month and year dialogs add a level line.
    QTest::newRow("day without bias")
        << 1 << 1 << 4 << u8("JournalDialog") << u8("Résumé de la journée du 2024-12-31 00:00:00")
        << u8("\n📆 Date : 2024-12-31 00:00:00\n👤 Compte : ACC-1\n🔢 Nombre de trades : 1\n\n") +
               summary_scores(0, 0, 0, 0) +
               u8("\n📌 Biais fréquents :\n\n\n🧠 Synthèse :\nTrading discipliné.\n");
    // Week 2 holds trades 8, 11 and 12, and the single bias comes from the abnormal duration of
    // trade 11.
    QTest::newRow("week 2 of 2025")
        << 2 << 1 << 9 << u8("SemaineDialog") << u8("Résumé - Semaine 2 de 2025")
        << u8("\n👤 Compte : ACC-1\n📆 Année : 2025\n🗓 Semaine : 2\n🔢 Nombre de trades : 3\n\n") +
               summary_scores(1, 0, 0, 0) +
               u8("\n📌 Biais fréquents :\n  - Durée anormale : 1 fois\n\n🧠 Synthèse :\nTrading discipliné.\n"
                  "Niveau : Élevé");
    QTest::newRow("December 2024")
        << 3 << 0 << 2 << u8("MensuelDialog") << u8("Résumé - Mois 12 de 2024")
        << u8("\n👤 Compte : ACC-1\n📆 Année : 2024\n🗓 Mois : 12\n🔢 Nombre de trades : 4\n\n") +
               summary_scores(8, 15, 25, 10) + december_30_biases() +
               u8("\n🧠 Synthèse :\nTrading discipliné.\nNiveau : Élevé");
    // The two abnormal durations belong to trades 6 and 11; the other three biases all come from
    // trade 6.
    QTest::newRow("year 2025") << 4 << 1 << 0 << u8("AnnuelDialog") << u8("Résumé - Année 2025")
                               << u8("\n👤 Compte : ACC-1\n📆 Année : 2025\n🔢 Nombre de trades : 6\n\n") +
                                      summary_scores(3, 10, 0, 0) +
                                      u8("\n📌 Biais fréquents :\n"
                                         "  - Durée anormale : 2 fois\n"
                                         "  - Revenge Trading : 1 fois\n"
                                         "  - Intervalle trop court : 1 fois\n"
                                         "  - Performance atypique : 1 fois\n"
                                         "\n🧠 Synthèse :\nTrading discipliné.\nNiveau : Élevé");
  }

  void double_click_opens_the_rows_dialog() {
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, class_name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Workspace ws;
    put_fixture_files(ws);
    GuiAnalyst window;
    // The window has to be on screen with the wanted tab in front before mouse events are sent, as
    // the click position is computed from the laid-out table.
    window.show();
    window.tabs->setCurrentIndex(tab);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SeenDetail seen;
    // The responder must be in place before the double-click, because the modal dialog holds up
    // the test until something closes it.
    ModalResponder responder({record_and_close(seen)});
    double_click(*table_of(window, tab), row, column);
    // Exactly one dialog: the plain click that comes before the double-click must not open one by
    // itself.
    QCOMPARE(responder.seen().size(), std::size_t(1));
    QCOMPARE(seen.class_name, class_name);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QVERIFY(seen.read_only);
    QVERIFY(seen.application_modal);
    QVERIFY(seen.active_modal);
    QVERIFY(!seen.has_parent);
    QCOMPARE(seen.icon_key, window.windowIcon().cacheKey());
    QCOMPARE(seen.minimum, QSize(600, 400));
    QCOMPARE(seen.buttons, QStringList{u8("OK")});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void dialog_edge_cases_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The revenge score of 60 is given but the global discipline is not, and the latter shows 0:
    // the dialog reads it from the record and does not work it out. Missing recommendations leave
    // a lone "- ", and the tags appear literally, as the text is not treated as markup.
    QTest::newRow("trade without recommendations or fatigue, markup kept")
        << u8("trade")
        << QByteArray(R"({"id": 9, "trade_account": "A", "date": "2024-01-15", "analyse_textuelle": "- <b>x</b>",)"
                      R"( "scores": {"revenge": 60}})")
        << u8("Détails du trade #9")
        << u8("\n🧾 Trade ID : 9\n👤 Compte : A\n📅 Date : 2024-01-15\n\n🎯 Scores comportementaux :\n"
              "  - Impulsivité : 0\n  - Revenge : 60\n  - Exposition : 0\n  - Obsession du setup : 0\n"
              "  - Fatigue : 0\n  - Discipline globale : 0\n\n🧠 Analyse :\n- <b>x</b>\n\n💡 Recommandations "
              ":\n- ");
    // An empty list gives the same lone "- " as an absent one.
    QTest::newRow("trade with an empty recommendation list")
        << u8("trade")
        << QByteArray(R"({"id": 9, "trade_account": "A", "date": "d", "analyse_textuelle": "- y", "scores": {},)"
                      R"( "recommandations": []})")
        << u8("Détails du trade #9")
        << u8("\n🧾 Trade ID : 9\n👤 Compte : A\n📅 Date : d\n\n🎯 Scores comportementaux :\n"
              "  - Impulsivité : 0\n  - Revenge : 0\n  - Exposition : 0\n  - Obsession du setup : 0\n"
              "  - Fatigue : 0\n  - Discipline globale : 0\n\n🧠 Analyse :\n- y\n\n💡 Recommandations :\n- ");
    QTest::newRow("day with a level it never shows")
        << u8("day")
        << QByteArray(R"({"trade_account": "A", "date": "2024-01-15 00:00:00", "nb_trades": 1,)"
                      R"( "niveau_disciple": "Faible"})")
        << u8("Résumé de la journée du 2024-01-15 00:00:00")
        << u8("\n📆 Date : 2024-01-15 00:00:00\n👤 Compte : A\n🔢 Nombre de trades : 1\n\n") + summary_scores(0, 0, 0, 0) +
               u8("\n📌 Biais fréquents :\n\n\n🧠 Synthèse :\n\n");
    // With no level in the record the line is kept, so the text ends in "Niveau : " with its
    // trailing space.
    QTest::newRow("week without level or synthesis")
        << u8("week") << QByteArray(R"({"trade_account": "A", "year": "2024", "week": "53", "nb_trades": 2})")
        << u8("Résumé - Semaine 53 de 2024")
        << u8("\n👤 Compte : A\n📆 Année : 2024\n🗓 Semaine : 53\n🔢 Nombre de trades : 2\n\n") +
               summary_scores(0, 0, 0, 0) + u8("\n📌 Biais fréquents :\n\n🧠 Synthèse :\n\nNiveau : ");
    // "Zeta" with 1 comes before "Alpha" with 3, so the dialog sorts neither by name nor by count.
    // This depends on ordered_json; the plain nlohmann::json type would sort the keys by name.
    QTest::newRow("month with biases in file order")
        << u8("month")
        << QByteArray(R"({"trade_account": "A", "year": "2024", "month": "3", "nb_trades": 2,)"
                      R"( "biais_frequents": {"Zeta": 1, "Alpha": 3}, "synthese": "s", "niveau_disciple": "n"})")
        << u8("Résumé - Mois 3 de 2024")
        << u8("\n👤 Compte : A\n📆 Année : 2024\n🗓 Mois : 3\n🔢 Nombre de trades : 2\n\n") +
               summary_scores(0, 0, 0, 0) +
               u8("\n📌 Biais fréquents :\n  - Zeta : 1 fois\n  - Alpha : 3 fois\n\n🧠 Synthèse :\ns\nNiveau : "
                  "n");
  }

  void dialog_edge_cases() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, record);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(record.constData());
    std::unique_ptr<QDialog> dialog;
    // The kind must be one of these four, otherwise the pointer stays null and the next check
    // dereferences it. The dialogs are built but not run, so no responder is needed to close them.
    if (kind == u8("trade")) dialog = std::make_unique<DetailDialog>(json);
    if (kind == u8("day")) dialog = std::make_unique<JournalDialog>(json);
    if (kind == u8("week")) dialog = std::make_unique<SemaineDialog>(json);
    if (kind == u8("month")) dialog = std::make_unique<MensuelDialog>(json);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->findChild<QTextEdit*>()->toPlainText(), text);
    QCOMPARE(dialog->parentWidget(), nullptr);
  }

  void escape_closes_a_dialog() {
    DetailDialog dialog(nlohmann::ordered_json::parse(
        R"({"id": 9, "trade_account": "A", "date": "d", "analyse_textuelle": "- y", "scores": {}})"));
    {
      // The inner scope ends this responder before the next one is created, so that the second run
      // of the same dialog is answered by the OK click and not by Escape.
      ModalResponder responder({[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }});
      QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    ModalResponder ok({[](QWidget* w) { w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }});
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
  }

  void a_record_a_dialog_cannot_show_is_reported() {
    Workspace ws;
    put_empty_files(ws);
    // Both records pass construction, because the recommendations and the frequent biases are not
    // checked while the tables are filled. The fault shows up when a dialog needs them.
    ws.write_file(QStringLiteral("analyse_trades_comportementale.json"),
                  R"([{"id": 1, "trade_account": "A", "date": "d", "analyse_textuelle": "x", "scores": {},)"
                  R"( "recommandations": [1]}])");
    ws.write_file(QStringLiteral("resume_mensuel.json"),
                  R"([{"trade_account": "A", "year": "2024", "month": "1", "nb_trades": 1, "biais_frequents": []}])");
    GuiAnalyst window;
    ModalResponder responder;
    // Calls the handlers directly with row and column, without the mouse. Each must turn the
    // exception into an error box, as an exception must not escape through Qt's event handling.
    window.show_trade_details(0, 3);
    window.show_mensuel_details(0, 0);
    QCOMPARE(responder.titles(), QStringList({u8("Erreur"), u8("Erreur")}));
    QCOMPARE(responder.texts(),
             QStringList({u8("« recommandations » n'est pas un texte"), u8("« biais_frequents » n'est pas un objet")}));
  }

  // -------------------------------------------------------------------------
  // The main window's command

  void command_needs_a_database_and_an_account() {
    Workspace ws;
    std::unique_ptr<MainWindow> window;
    {
      // Answers whatever dialogs the main window raises while it starts without a database. Its
      // scope ends before the command is called, so the responder below records the command's
      // message alone.
      ModalResponder answers;
      window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
    }
    ModalResponder responder;
    window->on_analyze_behavioral();
    QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
    QCOMPARE(responder.texts(), QStringList{u8("Aucun compte ou DB sélectionné.")});
    QVERIFY(analysis_windows().isEmpty());
  }

  void command_runs_the_batch_then_opens_a_window_each_time() {
    Workspace ws;
    // Two accounts are stored, but the yearly table below must have a single row: the run covers
    // the selected account and not the whole database. The accented name also checks the encoding
    // on the way from the database to the files and the table.
    WindowOverDb journal(ws, {{u8("Compte Été")}, {u8("OTHER")}});
    QAction* entry = nullptr;
    for (QAction* title : journal.window->menuBar()->actions()) {
      for (QAction* action : title->menu()->actions()) {
        if (action->text() == u8("Analyse Comportementale")) entry = action;
      }
    }
    QVERIFY(entry != nullptr);
    // Triggering the action runs the batch and opens the window before returning, so the result
    // can be examined without waiting.
    entry->trigger();
    QList<GuiAnalyst*> windows = analysis_windows();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows[0]->isVisible());
    QVERIFY(!windows[0]->isModal());
    QCOMPARE(windows[0]->parentWidget(), nullptr);
    QVERIFY(windows[0]->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(rows_of(*table_of(*windows[0], 4)),
             QStringList{u8("Compte Été | 2025 | 2 | 0 | 0 | 0 | 0 | 0 | Trading discipliné.")});
    // The escaped bytes are the UTF-8 form of the accented letters in the account name.
    QVERIFY(ws.read_file(QStringLiteral("resume_scores.csv")).contains("Compte \xC3\x89t\xC3\xA9"));

    // A second run opens another window beside the first and does not reuse it. Closing the first
    // must then leave the second alive. After that windows[0] points to a deleted object, so the
    // list is fetched again.
    entry->trigger();
    QCOMPARE(analysis_windows().size(), 2);
    windows[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(analysis_windows().size(), 1);
  }

  void a_failed_run_shows_its_error_and_opens_no_window() {
    Workspace ws;
    WindowOverDb journal(ws, {{u8("ACC")}});
    // A folder bearing the name of the CSV file prevents the batch from writing it, which provokes
    // a failure without touching file permissions.
    ws.make_folder(QStringLiteral("resume_scores.csv"));
    ModalResponder responder;
    journal.window->on_analyze_behavioral();
    QCOMPARE(responder.seen().size(), std::size_t(1));
    QCOMPARE(responder.seen()[0].kind, u8("message"));
    QCOMPARE(responder.titles(), QStringList{u8("Erreur")});
    // The part after the file name comes from the system and can differ between platforms, so only
    // the prefix is compared.
    QVERIFY2(responder.texts()[0].startsWith(u8("resume_scores.csv : ")), qPrintable(responder.texts()[0]));
    QVERIFY(analysis_windows().isEmpty());
  }

  // -------------------------------------------------------------------------
  // English

  void english_translates_the_window_and_the_run_not_the_dialogs() {
    Workspace ws;
    const QString db = ws.path(QStringLiteral("journal.db"));
    shell_test::make_trades_db(db, {{u8("ACC")}}, 0);
    // The second trade opens at 09:22, two minutes after the first closed with a loss, and doubles
    // the quantity from 1 to 2. That yields the revenge score of 60 and the size-increase bias
    // looked for below.
    shell_test::exec_sql(db,
                         "INSERT INTO trades (trade_account, open_datetime, close_datetime, profit_loss, quantity, "
                         "trade_type) VALUES ('ACC', '2025-01-06 09:00:00', '2025-01-06 09:20:00', -10, 1, 'BUY'), "
                         "('ACC', '2025-01-06 09:22:00', '2025-01-06 09:24:00', -15, 2, 'BUY')");
    // Installed before the batch runs, because the translated remarks are stored in the result
    // files at that moment. Loading the translator later would leave French remarks on disk.
    install_english();
    qv::BatchProcessor({.db_file = db, .account = u8("ACC")}).process_trades();
    const QByteArray per_trade = ws.read_file(QStringLiteral("analyse_trades_comportementale.json"));
    QVERIFY2(per_trade.contains("\"Abnormal size increase\""), per_trade.constData());
    QVERIFY(per_trade.contains("Very short trade in line with a scalping style \xE2\x80\x94 no concern."));
    const QByteArray daily = ws.read_file(QStringLiteral("resume_journalier.json"));
    // The synthesis and the level are stored in French even in an English run.
    QVERIFY(daily.contains("\"synthese\": \"Trading disciplin\xC3\xA9.\""));
    QVERIFY(daily.contains("\"niveau_disciple\": \"\xC3\x89lev\xC3\xA9\""));

    GuiAnalyst window;
    QCOMPARE(window.windowTitle(), u8("Behavioural Analysis - Quorvane"));
    QStringList titles;
    for (int i = 0; i < window.tabs->count(); ++i) titles << window.tabs->tabText(i);
    QCOMPARE(titles, QStringList({u8("Trades"), u8("Days"), u8("Weeks"), u8("Months"), u8("Years")}));
    QCOMPARE(heading_of(window, 0), u8("📋 Behavioural analysis per trade"));
    QCOMPARE(heading_of(window, 1), u8("📊 Daily behavioural summary"));
    // Column headers are among the texts that stay in French, although the tab titles and headings
    // around them are translated.
    QCOMPARE(headers_of(*table_of(window, 2))[4], u8("Disc. Globale"));
    QCOMPARE(headers_of(*table_of(window, 0))[8], u8("Texte d'analyse"));

    // Mixed languages are expected here: the dialog's title and labels are fixed French, while the
    // recommendation comes from the record and so is in the language of the run.
    const DetailDialog dialog(window.trades_data[1]);
    QCOMPARE(dialog.windowTitle(), u8("Détails du trade #2"));
    const QString text = dialog.findChild<QTextEdit*>()->toPlainText();
    QVERIFY(text.contains(u8("🎯 Scores comportementaux :\n  - Impulsivité : 0\n  - Revenge : 60")));
    QVERIFY(text.contains(u8("💡 Recommandations :\n- Take a break after a loss to avoid an emotional reaction.")));
  }

  void english_menu_entry_and_warning() {
    Workspace ws;
    // The translator precedes the main window, so that the menus are created with English texts.
    install_english();
    std::unique_ptr<MainWindow> window;
    {
      ModalResponder answers;
      window = std::make_unique<MainWindow>(MainWindowSetup{ws.path(), {}});
    }
    QVERIFY(shell_test::menu_tree(*window)[1].contains(u8(" | Trade Analysis | Behavioural Analysis | --- | ")));
    ModalResponder responder;
    window->on_analyze_behavioral();
    QCOMPARE(responder.titles(), QStringList{u8("Error")});
    QCOMPARE(responder.texts(), QStringList{u8("No account or database selected.")});
  }
};

// Supplies the main function and the QApplication, which must exist before any widget is created
// and which owns the translators.
QTEST_MAIN(BehaviourWindowTest)
#include "test_behaviour_window.moc"
