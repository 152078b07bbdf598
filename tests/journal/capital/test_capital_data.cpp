// The plan file "capital_data.json": its exact text, reading it back, and what a hand-edited or broken file gives.
#include "capital_data.h"
#include "number_text.h"
#include "plan_summary.h"
#include "shell_test_support.h"

#include <QTest>

#include <cmath>

using capital_test::summaries;
using qv::CapitalAccounts;
using qv::CapitalPlanEntry;
using qv::PnlList;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Each slot is one Qt test and a slot ending in _data feeds its table to the slot of the same
// name. Plans are compared as summary texts, "name: capital rate days [results]" with "-" for a
// day without a result, so one string comparison covers an account's values and its place in the
// order.
class CapitalDataTest : public QObject {
  Q_OBJECT

 private slots:
  void default_file_has_270_lines() {
    // The 270 lines are 6 up to the opening of the list, 261 nulls for days 0 to 260, and 3
    // closing brackets. The text ends without a newline, so the count of newlines is one short of
    // the count of lines.
    const QByteArray text = qv::capital_data_text(qv::default_capital_accounts());
    QByteArray expected =
        "{\n  \"Compte_1\": {\n    \"capital_initial\": 25000.0,\n    \"taux_journalier\": 0.03,\n"
        "    \"jours\": 260,\n    \"pnl\": [\n";
    // 260 entries carry a comma and the last one, added below, does not: JSON allows no comma
    // before a closing bracket.
    for (int i = 0; i < 260; ++i) expected += "      null,\n";
    expected += "      null\n    ]\n  }\n}";
    QCOMPARE(text, expected);
    QCOMPARE(text.count('\n') + 1, 270);
  }

  void a_plan_is_written_and_read_back() {
    const CapitalAccounts accounts = {
        {u8("Équipe \"A\"\\ 日本"), CapitalPlanEntry{10000.0, 0.1 + 0.2, 3, PnlList{std::nullopt, 500.0, -12.25, 0.0}}},
        {u8("tiny and huge"), CapitalPlanEntry{1e16, 1e-05, 1, PnlList{std::nullopt, 1e15}}},
    };
    const QByteArray text = qv::capital_data_text(accounts);
    QCOMPARE(text, QByteArray("{\n"
                              "  \"\\u00c9quipe \\\"A\\\"\\\\ \\u65e5\\u672c\": {\n"
                              "    \"capital_initial\": 10000.0,\n"
                              "    \"taux_journalier\": 0.30000000000000004,\n"
                              "    \"jours\": 3,\n"
                              "    \"pnl\": [\n"
                              "      null,\n"
                              "      500.0,\n"
                              "      -12.25,\n"
                              "      0.0\n"
                              "    ]\n"
                              "  },\n"
                              "  \"tiny and huge\": {\n"
                              "    \"capital_initial\": 1e+16,\n"
                              "    \"taux_journalier\": 1e-05,\n"
                              "    \"jours\": 1,\n"
                              "    \"pnl\": [\n"
                              "      null,\n"
                              "      1000000000000000.0\n"
                              "    ]\n"
                              "  }\n"
                              "}"));
    QCOMPARE(summaries(qv::parse_capital_data(text)), summaries(accounts));

    shell_test::Workspace ws;
    // The file must hold the very bytes of capital_data_text, so the later tests may compare a
    // file with that text directly.
    qv::write_capital_data(ws.path(u8(qv::DATA_FILE)), accounts);
    QCOMPARE(ws.read_file(u8(qv::DATA_FILE)), text);
    QCOMPARE(summaries(qv::read_capital_data(ws.path(u8(qv::DATA_FILE)))), summaries(accounts));
  }

  void hand_edited_files_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("accounts");
    // Whole numbers are accepted where reals are expected: 1 reads as 1.0. The rows below reuse
    // this account as a known good one.
    const QByteArray first = R"("A": {"capital_initial": 1, "taux_journalier": 0.5, "jours": 2, "pnl": [null, 1, 2]})";
    const QString first_summary = u8("A: 1.0 0.5 2 [- 1.0 2.0]");
    QTest::newRow("order of the accounts is the file's")
        << QByteArray(
               "{\"Z\": {\"capital_initial\": 1, \"taux_journalier\": 0, \"jours\": 1, \"pnl\": [null, null]}, " +
               first + "}")
        << QStringList{u8("Z: 1.0 0.0 1 [- -]"), first_summary};
    // A plan of n days holds n + 1 entries, because entry 0 stands for the start. With 3 days
    // [null, 5] grows to four entries; with 1 day [null, 1, 2, 3] keeps its first two.
    QTest::newRow("a short list is filled up, a long one cut")
        << QByteArray(R"({"A": {"capital_initial": 1, "taux_journalier": 0, "jours": 3, "pnl": [null, 5]},
                         "B": {"capital_initial": 1, "taux_journalier": 0, "jours": 1, "pnl": [null, 1, 2, 3]}})")
        << QStringList{u8("A: 1.0 0.0 3 [- 5.0 - -]"), u8("B: 1.0 0.0 1 [- 1.0]")};
    // 0 and -5 both become 1 day, which gives two entries. A list that is null counts as one
    // without results.
    QTest::newRow("day counts outside 1 to 1000 are brought in")
        << QByteArray(R"({"A": {"capital_initial": 1, "taux_journalier": 0, "jours": 0, "pnl": []},
                         "B": {"capital_initial": 1, "taux_journalier": 0, "jours": -5, "pnl": null}})")
        << QStringList{u8("A: 1.0 0.0 1 [- -]"), u8("B: 1.0 0.0 1 [- -]")};
    // A sound account has to come first, since the first one is refused when a member is absent,
    // while C and D further down simply take the defaults. In B, 2.5 is no day count and becomes
    // 260; the 4 stays at day 3, and 4 + 257 entries make the 261.
    QTest::newRow("members of other kinds take the defaults")
        << QByteArray("{" + first + R"(, "B": {"capital_initial": "abc", "taux_journalier": true, "jours": 2.5,
                         "pnl": ["x", [], {}, 4]}, "C": 7, "D": {}})")
        << QStringList{first_summary, u8("B: 25000.0 0.03 260 [- - - 4.0") + QString(" -").repeated(257) + u8("]"),
                       u8("C: 25000.0 0.03 260 [-") + QString(" -").repeated(260) + u8("]"),
                       u8("D: 25000.0 0.03 260 [-") + QString(" -").repeated(260) + u8("]")};
    // 2.0 counts as the day number 2 although it is written as a real, unlike 2.5 above. 1e300
    // fits no integer type and still has to end at the upper limit of 1000 days, thus 1001
    // entries.
    QTest::newRow("a whole real is a day count, a huge one is 1000")
        << QByteArray(R"({"A": {"capital_initial": 1, "taux_journalier": 0, "jours": 2.0, "pnl": [null, 1, 2]},
                         "B": {"capital_initial": 1, "taux_journalier": 0, "jours": 1e300, "pnl": []}})")
        << QStringList{u8("A: 1.0 0.0 2 [- 1.0 2.0]"),
                       u8("B: 1.0 0.0 1000 [-") + QString(" -").repeated(1000) + u8("]")};
    // The second "A" replaces the capital, the rate, the days and the list of the first one, yet
    // stays ahead of "B".
    QTest::newRow("a name given twice keeps its first place and its last value")
        << QByteArray(
               "{" + first +
               R"(, "B": 1, "A": {"capital_initial": 2, "taux_journalier": 0, "jours": 1, "pnl": [null, null]}})")
        << QStringList{u8("A: 2.0 0.0 1 [- -]"), u8("B: 25000.0 0.03 260 [-") + QString(" -").repeated(260) + u8("]")};
    QTest::newRow("non-ASCII names read from escapes and from UTF-8")
        << QByteArray(
               R"({"\u00c9t\u00e9": {"capital_initial": 1, "taux_journalier": 0, "jours": 1, "pnl": [null, null]},
                         "Été2": {"capital_initial": 1, "taux_journalier": 0, "jours": 1, "pnl": [null, null]}})")
        << QStringList{u8("Été: 1.0 0.0 1 [- -]"), u8("Été2: 1.0 0.0 1 [- -]")};
  }

  void hand_edited_files() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, accounts);
    QCOMPARE(summaries(qv::parse_capital_data(file)), accounts);
  }

  // The error column holds a fragment that the message must contain, so the wording around it may
  // change without breaking a row.
  void unusable_files_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty object") << QByteArray("{}") << u8("the file holds no account");
    QTest::newRow("a list") << QByteArray("[]") << u8("expected an object of accounts, found array");
    QTest::newRow("a number") << QByteArray("42") << u8("expected an object of accounts, found number");
    // The members are demanded of the first account; an empty object in a later place is read as a
    // default plan.
    QTest::newRow("first account lacks its list")
        << QByteArray(R"({"A": {"capital_initial": 1, "taux_journalier": 0, "jours": 1}})")
        << u8("the first account \"A\" has no member \"pnl\"");
    QTest::newRow("first account is no object")
        << QByteArray(R"({"A": 3, "B": {}})") << u8("the first account \"A\" has no member \"capital_initial\"");
    QTest::newRow("truncated") << QByteArray(R"({"A": {"capital_initial": 1,)") << u8("parse_error");
    QTest::newRow("empty") << QByteArray() << u8("parse_error");
    // The largest double is about 1.8e308, so 1e999 has no finite value. The whole file is refused
    // rather than the one member replaced by its default.
    QTest::newRow("a number beyond the reals")
        << QByteArray(R"({"A": {"capital_initial": 1e999, "taux_journalier": 0, "jours": 1, "pnl": [null, null]}})")
        << u8("number overflow");
    // The byte 0xFF cannot occur in UTF-8, so this text is refused before the accounts are looked
    // at.
    QTest::newRow("not UTF-8") << QByteArray("{\"\xff\": 1}") << u8("parse_error");
  }

  void unusable_files() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    try {
      qv::parse_capital_data(file);
      // Without this line a file that is accepted by mistake would pass the test, as the check of
      // the message runs in the handler alone.
      QFAIL("read without an error");
    } catch (const qv::CapitalDataError& e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
    }
  }

  void errors_name_the_file() {
    shell_test::Workspace ws;
    const QString missing = ws.path(u8("no/such/folder/capital_data.json"));
    // A file that is not there is an error for the reader itself; it does not fall back on the
    // default plan.
    QVERIFY_THROWS_EXCEPTION(qv::CapitalDataError, qv::read_capital_data(missing));
    try {
      qv::write_capital_data(missing, qv::default_capital_accounts());
      QFAIL("written into a missing folder");
    } catch (const qv::CapitalDataError& e) {
      // The path must open the message. The reason after it is left unchecked.
      QVERIFY2(QString::fromUtf8(e.what()).startsWith(missing), e.what());
    }
    // The same empty object gives the bare message from parse_capital_data, which knows no path;
    // read_capital_data puts the path and a colon in front.
    ws.write_file(u8(qv::DATA_FILE), "{}");
    try {
      qv::read_capital_data(ws.path(u8(qv::DATA_FILE)));
      QFAIL("read an empty object");
    } catch (const qv::CapitalDataError& e) {
      QCOMPARE(QString::fromUtf8(e.what()), ws.path(u8(qv::DATA_FILE)) + u8(": the file holds no account"));
    }
  }
};

// The class with Q_OBJECT is declared in a source file, so the .moc file has to be included after
// it; without that its meta-object is undefined when linking.
QTEST_MAIN(CapitalDataTest)
#include "test_capital_data.moc"
