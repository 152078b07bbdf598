// The trade table's cell order: numbers by value, dates and times in time order, other texts by code point, and a sort without circles.
#include "custom_table_widget_item.h"

#include <QTableWidget>
#include <QTest>

#include <random>

namespace {

// The literals hold UTF-8 bytes. Decoding them as such keeps é one character and U+1F600 a
// surrogate pair, which the code point cases below depend on.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A one-column table holding these texts, top to bottom.
std::unique_ptr<QTableWidget> column_of(const QStringList& texts) {
  auto table = std::make_unique<QTableWidget>(static_cast<int>(texts.size()), 1);
  // setItem hands the item over to the table, which deletes it later, so pointers to the items
  // must not outlive the table.
  for (int row = 0; row < texts.size(); ++row) table->setItem(row, 0, new CustomTableWidgetItem(texts[row]));
  return table;
}

QStringList texts_of(const QTableWidget& table) {
  QStringList texts;
  for (int row = 0; row < table.rowCount(); ++row) texts << table.item(row, 0)->text();
  return texts;
}

// Ranks the filled column, sorts it, then reads the texts back by row. prepare_column_sort has to
// come before sortItems: pairs of mixed kinds can form a circle, and only the ranking gives the
// sort an order it can rely on.
QStringList sorted(const QStringList& texts, Qt::SortOrder order) {
  const auto table = column_of(texts);
  CustomTableWidgetItem::prepare_column_sort(*table, 0);
  table->sortItems(0, order);
  return texts_of(*table);
}

// Compares two fresh items that belong to no table and were never ranked, so the answer is the
// bare pairwise rule.
bool less(const QString& a, const QString& b) { return CustomTableWidgetItem(a) < CustomTableWidgetItem(b); }

// Texts of every kind, some of them written in several ways, for the
// property cases below.
const QStringList POOL = {
    u8(""),
    u8("0"),
    u8("7"),
    u8(" 7 "),
    u8("7.0"),
    u8("10.00"),
    u8("9.50"),
    u8("-12.50"),
    u8("1e3"),
    u8("1,234.50"),
    u8("12 %"),
    u8("2024-03-05 09:00:00"),
    u8("2024-3-5 9:00:00"),
    u8("2024-03-05 10:00:00"),
    u8("2024-03-05  10:00:00"),
    u8("2024-03-10 08:00:00"),
    u8("2024-03-05"),
    u8("2024-3-5"),
    u8("2024-03-10"),
    u8("2024-02-30"),
    u8("BUY"),
    u8("SELL"),
    u8("Zebra"),
    u8("apple"),
    u8("étal"),
    u8("[Image]"),
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once for each row that
// the partner adds. The pair cases compare items outside a table; the column cases rank a whole
// column first. The last two slots set the pairwise rule against the ranked order.
class CustomTableWidgetItemTest : public QObject {
  Q_OBJECT

 private slots:
  // A row states the expected answer in both directions: false and false means a tie.
  void pairs_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("a_first");
    QTest::addColumn<bool>("b_first");
    // As texts, 10.00 would come first, since '1' is below '9'.
    QTest::newRow("numbers by value") << u8("9.50") << u8("10.00") << true << false;
    QTest::newRow("a negative number") << u8("-12.50") << u8("3.00") << true << false;
    QTest::newRow("blanks around a number") << u8(" 7 ") << u8("8") << true << false;
    // As texts these would differ at the first character. The tie shows that both are read as the
    // number 7.
    QTest::newRow("equal numbers written apart") << u8(" 7 ") << u8("7.0") << false << false;
    // 1e3 counts as 1000, so 999 goes first; as texts the '1' would win.
    QTest::newRow("an exponent") << u8("1e3") << u8("999") << false << true;
    // The comma makes the left cell a text, and then '1' is below '9' although 1234.50 is the
    // larger amount.
    QTest::newRow("grouping makes a text") << u8("1,234.50") << u8("999") << true << false;
    QTest::newRow("a percent sign makes a text") << u8("12 %") << u8("9") << true << false;
    QTest::newRow("words are no numbers") << u8("inf") << u8("5") << false << true;
    QTest::newRow("date-times in time order") << u8("2024-03-05 09:00:00") << u8("2024-03-10 08:00:00") << true << false;
    // As texts the unpadded cell would go last, its '3' against a '0' in the month. As times,
    // 09:00 is before 10:00.
    QTest::newRow("digits not doubled") << u8("2024-3-5 9:00:00") << u8("2024-03-05 10:00:00") << true << false;
    QTest::newRow("equal times written apart") << u8("2024-03-05 10:00:00") << u8("2024-03-05  10:00:00") << false
                                               << false;
    QTest::newRow("bare dates in time order") << u8("2024-3-9") << u8("2024-03-10") << true << false;
    // Only one side has a time of day, so they compare as texts, and the date goes first as the
    // beginning of the other.
    QTest::newRow("a bare date against a date-time is text") << u8("2024-03-05") << u8("2024-03-05 10:00:00") << true
                                                              << false;
    // February has no day 30, so the texts decide, with '3' below '4'. A date rolled over into
    // March would go last.
    QTest::newRow("no such day: text") << u8("2024-02-30") << u8("2024-02-4") << true << false;
    QTest::newRow("the empty text first") << u8("") << u8("0.00") << true << false;
    QTest::newRow("empty before an image") << u8("") << u8("[Image]") << true << false;
    QTest::newRow("types") << u8("BUY") << u8("SELL") << true << false;
    // Plain code points, without a language's collation: 'Z' is U+005A and 'a' is U+0061.
    QTest::newRow("capitals first") << u8("Zebra") << u8("apple") << true << false;
    QTest::newRow("accents after") << u8("zèbre") << u8("é") << true << false;
    // In UTF-16 the first character starts with the unit D83D, which is below FFFD. Comparing
    // units instead of code points would turn this answer around.
    QTest::newRow("beyond the basic plane after it") << u8("\U0001F600") << u8("\uFFFD") << false << true;
    QTest::newRow("equal texts") << u8("ES") << u8("ES") << false << false;
  }
  void pairs() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(less(a, b), "a_first");
    // The second direction tells a tie from an order, as equal cells must answer false both ways.
    QTEST(less(b, a), "b_first");
  }

  void columns_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("profit or loss")
        << QStringList{u8("10.00"), u8("3.00"), u8("-12.50"), u8("9.50")}
        << QStringList{u8("-12.50"), u8("3.00"), u8("9.50"), u8("10.00")};
    QTest::newRow("evaluations: empty cells first")
        << QStringList{u8("3.0"), u8(""), u8("5.0"), u8("")}
        << QStringList{u8(""), u8(""), u8("3.0"), u8("5.0")};
    // The bare date meets the date-times as text: "2024-03-04 23:00:00" is below it at the day,
    // and "2024-03-05 10:00:00" is above it as the longer text.
    QTest::newRow("close times with a bare date and an empty cell")
        << QStringList{u8("2024-03-05 10:00:00"), u8("2024-03-05"), u8(""), u8("2024-03-04 23:00:00")}
        << QStringList{u8(""), u8("2024-03-04 23:00:00"), u8("2024-03-05"), u8("2024-03-05 10:00:00")};
    QTest::newRow("unpadded close times among padded ones")
        << QStringList{u8("2024-03-05 10:00:00"), u8("2024-3-5 9:00:00"), u8("2024-03-04 08:00:00")}
        << QStringList{u8("2024-03-04 08:00:00"), u8("2024-3-5 9:00:00"), u8("2024-03-05 10:00:00")};
    QTest::newRow("screenshots") << QStringList{u8("[Image]"), u8(""), u8("[Image]")}
                                 << QStringList{u8(""), u8("[Image]"), u8("[Image]")};
    // The pairs agree on one order here: the grouped amount goes first as text by its '1', and 25
    // is below 999 by value.
    QTest::newRow("remarks mixing numbers and texts")
        << QStringList{u8("999"), u8("Support"), u8("1,234.50"), u8("25")}
        << QStringList{u8("1,234.50"), u8("25"), u8("999"), u8("Support")};
    QTest::newRow("symbols") << QStringList{u8("NQ"), u8("es"), u8("ES")} << QStringList{u8("ES"), u8("NQ"), u8("es")};
  }
  void columns() {
    QFETCH(QStringList, cells);
    QFETCH(QStringList, ascending);
    QCOMPARE(sorted(cells, Qt::AscendingOrder), ascending);
    QStringList descending = ascending;
    // Cells that tie in these columns have the same text, so the exact reverse is the one right
    // answer.
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(sorted(cells, Qt::DescendingOrder), descending);
  }

  // An unpadded date-time orders before a padded one by time, that one
  // before a bare date as text, and the bare date before the first as text:
  // the sort still has an order, each kind keeps its own, and it does not
  // depend on where the rows started.
  void circular_pairs_still_sort() {
    const QString early = u8("2024-3-5 9:00:00");
    const QString late = u8("2024-03-05 10:00:00");
    const QString day = u8("2024-03-10");
    // The circle, step by step: 9:00 is before 10:00 by time; "2024-03-05" is below "2024-03-10"
    // at the day; "2024-0" is below "2024-3" at the month.
    QVERIFY(less(early, late) && less(late, day) && less(day, early));

    QStringList cells{early, late, day};
    const QStringList first = sorted(cells, Qt::AscendingOrder);
    do {
      QCOMPARE(sorted(cells, Qt::AscendingOrder), first);
    } while (std::next_permutation(cells.begin(), cells.end()));
    // Two date-times are of one kind, so the ranking must keep their time order even inside a
    // circle.
    QVERIFY(first.indexOf(early) < first.indexOf(late));
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(sorted(first, Qt::DescendingOrder), reversed);
  }

  // Over random columns of mixed cells: once ranked, the order is a strict
  // weak ordering; and whenever the pairwise rule alone already is one, every
  // pair keeps the rule's answer.
  void ranked_order_is_strict_weak_and_keeps_every_consistent_pair() {
    // A fixed seed and plain remainders, without a library distribution, give the same columns on
    // every run, so a failure can be repeated.
    std::mt19937 random(20240305);
    int consistent_columns = 0;
    int circular_columns = 0;
    for (int round = 0; round < 400; ++round) {
      // Between 2 and 8 cells; the check below tries each triple, at most 512 for a column.
      const int size = 2 + static_cast<int>(random() % 7);
      QStringList cells;
      for (int i = 0; i < size; ++i) cells << POOL[static_cast<int>(random() % POOL.size())];
      const auto table = column_of(cells);
      // Ranked but not sorted: row i must still hold cells[i], because both comparators below
      // share that index.
      CustomTableWidgetItem::prepare_column_sort(*table, 0);
      std::vector<const QTableWidgetItem*> items;
      for (int i = 0; i < size; ++i) items.push_back(table->item(i, 0));
      const auto ranked = [&](int a, int b) { return *items[a] < *items[b]; };
      const auto pairwise = [&](int a, int b) { return less(cells[a], cells[b]); };
      const auto strict_weak = [&](const auto& lt) {
        for (int a = 0; a < size; ++a) {
          if (lt(a, a)) return false;
          for (int b = 0; b < size; ++b) {
            for (int c = 0; c < size; ++c) {
              // With c equal to a, this also catches a pair that is less in both directions, since
              // lt(a, a) was already found false.
              if (lt(a, b) && lt(b, c) && !lt(a, c)) return false;
              const bool ab = !lt(a, b) && !lt(b, a);
              const bool bc = !lt(b, c) && !lt(c, b);
              // Ties must carry over: if " 7 " ties with 7 and 7 ties with 7.0, then " 7 " and 7.0
              // must tie as well.
              if (ab && bc && (lt(a, c) || lt(c, a))) return false;
            }
          }
        }
        return true;
      };
      QVERIFY2(strict_weak(ranked), qPrintable(cells.join(u8(" | "))));
      // In such a column the pairwise rule contradicts itself, so there is no answer the ranking
      // could be held to.
      if (!strict_weak(pairwise)) {
        ++circular_columns;
        continue;
      }
      ++consistent_columns;
      for (int a = 0; a < size; ++a) {
        for (int b = 0; b < size; ++b) {
          // Ties count too: the ranking must not separate two cells that the rule calls equal.
          QVERIFY2(ranked(a, b) == pairwise(a, b), qPrintable(cells[a] + u8(" / ") + cells[b]));
        }
      }
    }
    // Both kinds of columns came up.
    QVERIFY(consistent_columns > 100);
    // Without this floor, a change to POOL could leave the ranking tried only on columns that the
    // pairwise rule orders by itself.
    QVERIFY(circular_columns > 20);
  }
};

// Table widgets need an application object, which QTEST_MAIN creates before it runs the slots. The
// moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(CustomTableWidgetItemTest)
#include "test_custom_table_widget_item.moc"
