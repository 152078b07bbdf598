// The suggestions file and its editor: the reading rule and its fallbacks, the written layout, cleaning, and saves that fail.
#include "customize_suggestions_dialog.h"
#include "shell_test_support.h"
#include "suggestions_file.h"
#include "trade_entry_test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using shell_test::ModalResponder;
using shell_test::Workspace;
using trade_entry_test::u8;

namespace {

// The readers and the editor get no path in these tests, only this shared name is used to place
// and check the file, so a Workspace has to exist before either of them runs.
const QString FILE_NAME = QString::fromLatin1(qv::SUGGESTIONS_FILE);
const QStringList DEFAULT_REMARKS = {u8("Achat d'un support"), u8("Vente sur résistance"), u8("VWAP"), u8("VAH"),
                                     u8("VAL")};
const QStringList DEFAULT_EMOTIONS = {u8("Calme"),    u8("Stressé"), u8("Confiant"),
                                      u8("Impulsif"), u8("Neutre"),  u8("Ennui")};

// The file of the built-in lists, byte for byte.
const QByteArray DEFAULTS_FILE =
    "{\n  \"remark_suggestions\": [\n    \"Achat d'un support\",\n    \"Vente sur r\xC3\xA9sistance\",\n"
    "    \"VWAP\",\n    \"VAH\",\n    \"VAL\"\n  ],\n  \"emotion_states\": [\n    \"Calme\",\n"
    "    \"Stress\xC3\xA9\",\n    \"Confiant\",\n    \"Impulsif\",\n    \"Neutre\",\n    \"Ennui\"\n  ]\n}";

// A marker for the rows: no file at all, or a folder where the file should be.
const QByteArray NO_FILE = "<no file>";
// Both markers are compared by content in put_file, so a row can never use one of these two texts
// as real file content.
const QByteArray FOLDER = "<folder>";

void put_file(Workspace& ws, const QByteArray& content) {
  if (content == NO_FILE) return;
  if (content == FOLDER) {
    ws.make_folder(FILE_NAME);
    return;
  }
  ws.write_file(FILE_NAME, content);
}

// An answer to the editor: both boxes typed over, then a click on OK.
ModalResponder::Answer type_lists(const QString& remarks, const QString& emotions) {
  // The texts are captured by copy because the lambda runs later, once the editor is open, when
  // temporaries passed by the caller are already gone.
  return [remarks, emotions](QWidget* w) {
    auto* editor = qobject_cast<CustomizeSuggestionsDialog*>(w);
    if (editor == nullptr) throw std::runtime_error("not the suggestion editor");
    editor->remarks_edit->setPlainText(remarks);
    editor->emotions_edit->setPlainText(emotions);
    trade_entry_test::click(*editor, QDialogButtonBox::Ok);
  };
}

// Makes a file impossible to replace for the scope, for any user: read-only,
// and for a user who may write anyway (root) also immutable. Knows whether it
// managed.
class UnwritableFile {
 public:
  // The permissions are dropped first and then tested by really opening the file. Only if that
  // open still succeeds is the immutable flag tried, so an ordinary user never reaches the ioctl
  // calls.
  explicit UnwritableFile(const QString& path) : path_(path) {
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!writable()) return;
#ifdef __linux__
    // A read-only descriptor is enough for the flag calls, and it stays open so that the
    // destructor can undo the flag through it.
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
    int flags = 0;
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      // The flags are read before being set, so this adds one bit and keeps whatever other flags
      // the file has.
      flags |= FS_IMMUTABLE_FL;
      // Stays false when the file system or the user's rights refuse the flag, and the destructor
      // then has no flag to clear.
      immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
#endif
  }
  // The order matters: an immutable file refuses permission changes, so the flag has to go before
  // setPermissions can give write access back.
  ~UnwritableFile() {
#ifdef __linux__
    if (immutable_) {
      int flags = 0;
      if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
      }
    }
    // The descriptor can be open even though the flag was never set, so closing it depends on fd_
    // and not on immutable_.
    if (fd_ >= 0) ::close(fd_);
#endif
    // Gives the owner read and write access; the mode the file had before the constructor is not
    // remembered.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // A copy would clear the flag too early and close the same descriptor twice.
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

  bool writable() const {
    QFile file(path_);
    // Append keeps the probe harmless: WriteOnly alone would truncate the file, and the test would
    // then destroy the content it wants to see preserved.
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
  }

 private:
  QString path_;
  int fd_ = -1;
  bool immutable_ = false;
};

}  // namespace

// Qt Test runs the private slots in order and pairs each one with the slot of the same name ending
// in _data, calling it once per row. Each test that touches the file builds its own Workspace, so
// no test relies on a file left by another.
class SuggestionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Two levels of fallback are covered: a file that cannot be read as a JSON object gives both
  // default lists, while a bad or absent member inside a valid object gives the defaults for that
  // list alone.
  void reading_rule_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("remarks");
    QTest::addColumn<QStringList>("emotions");
    QTest::newRow("no file") << NO_FILE << DEFAULT_REMARKS << DEFAULT_EMOTIONS;
    QTest::newRow("a folder in its place") << FOLDER << DEFAULT_REMARKS << DEFAULT_EMOTIONS;
    QTest::newRow("only the emotional states")
        << QByteArray("{\"emotion_states\": [\"Zen\", \"Tendu\"]}") << DEFAULT_REMARKS << QStringList{u8("Zen"), u8("Tendu")};
    QTest::newRow("both lists, other members ignored")
        << QByteArray("{\"x\": 1, \"remark_suggestions\": [\"Cassure\"], \"emotion_states\": [\"Zen\"]}")
        << QStringList{u8("Cassure")} << QStringList{u8("Zen")};
    // An empty list is a valid choice and differs from an absent member, so the defaults must not
    // come back here.
    QTest::newRow("empty lists stay empty")
        << QByteArray("{\"remark_suggestions\": [], \"emotion_states\": []}") << QStringList{} << QStringList{};
    QTest::newRow("hand-edited entries as stored")
        << QByteArray("{\"remark_suggestions\": [\"  VWAP \", \"\", \"VWAP\", \"Sortie \\\"vite\\\" \\\\ \\u00e9\"]}")
        << QStringList{u8("  VWAP "), u8(""), u8("VWAP"), u8("Sortie \"vite\" \\ é")} << DEFAULT_EMOTIONS;
    QTest::newRow("not JSON") << QByteArray("{\"remark_suggestions\": [\"A\"") << DEFAULT_REMARKS << DEFAULT_EMOTIONS;
    // The JSON after the three mark bytes is valid, yet the whole file is refused and even "B" is
    // not used.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF{\"remark_suggestions\": [\"A\"], \"emotion_states\": [\"B\"]}") << DEFAULT_REMARKS
        << DEFAULT_EMOTIONS;
    QTest::newRow("an array, not an object") << QByteArray("[\"A\", \"B\"]") << DEFAULT_REMARKS << DEFAULT_EMOTIONS;
    // A lone E9 byte is invalid UTF-8. It sits in the remarks only, but the emotional states fall
    // back as well because the document as a whole is refused.
    QTest::newRow("not UTF-8") << QByteArray("{\"remark_suggestions\": [\"\xE9\"], \"emotion_states\": [\"B\"]}")
                               << DEFAULT_REMARKS << DEFAULT_EMOTIONS;
    QTest::newRow("a member that is no list of texts gives its defaults only")
        << QByteArray("{\"remark_suggestions\": \"VWAP\", \"emotion_states\": [\"Zen\"]}") << DEFAULT_REMARKS
        << QStringList{u8("Zen")};
    // One number spoils its whole list: "A" is not kept on its own. A null member counts as
    // unusable, not as an empty list.
    QTest::newRow("a list holding a number, a null member")
        << QByteArray("{\"remark_suggestions\": [\"A\", 3], \"emotion_states\": null}") << DEFAULT_REMARKS
        << DEFAULT_EMOTIONS;
  }
  void reading_rule() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, remarks);
    QFETCH(QStringList, emotions);
    Workspace ws;
    put_file(ws, file);

    // The string argument is the translation context of the caller. With no translation installed,
    // the three contexts used here must give the same lists.
    const qv::Suggestions read = qv::read_suggestions("CustomizeSuggestionsDialog");
    QCOMPARE(read.remark_suggestions, remarks);
    QCOMPARE(read.emotion_states, emotions);
    QCOMPARE(qv::read_suggestion_list(qv::SuggestionList::Remarks, "TradeEvaluationDialog"), remarks);
    QCOMPARE(qv::read_suggestion_list(qv::SuggestionList::EmotionStates, "AddTradeDialog"), emotions);

    // The editor shows them one per line and writes nothing by being built.
    const QByteArray before = ws.read_file(FILE_NAME);
    CustomizeSuggestionsDialog editor;
    // An empty entry becomes an empty line, so the hand-edited row shows four lines with the
    // second one blank.
    QCOMPARE(editor.remarks_edit->toPlainText(), remarks.join(u'\n'));
    QCOMPARE(editor.emotions_edit->toPlainText(), emotions.join(u'\n'));
    QCOMPARE(ws.read_file(FILE_NAME), before);
    // Only this row can ask for absence, since the others have put a file or a folder under that
    // name.
    if (file == NO_FILE) QVERIFY(!QFileInfo::exists(ws.path(FILE_NAME)));
  }

  // Fixes the exact bytes: two-space indentation, é as raw UTF-8, quote, backslash and tab
  // escaped, an empty list closed on its own line as [], and no line break at the end.
  void written_layout() {
    const qv::Suggestions lists{{u8("VWAP"), u8("Sortie \"vite\" \\ é\tfin")}, {}};
    const QByteArray text = qv::suggestions_text(lists);
    QCOMPARE(text, QByteArray("{\n  \"remark_suggestions\": [\n    \"VWAP\",\n    \"Sortie \\\"vite\\\" \\\\ \xC3\xA9\\tfin\"\n"
                              "  ],\n  \"emotion_states\": []\n}"));
    const qv::StoredSuggestions back = qv::parse_suggestions(text);
    QCOMPARE(back.remark_suggestions, std::optional<QStringList>(lists.remark_suggestions));
    // The optional must hold an empty list. An optional without a value would mean that the member
    // was unusable, and readers would offer the defaults again.
    QCOMPARE(back.emotion_states, std::optional<QStringList>(QStringList{}));
  }

  void editor_saves_the_built_in_lists_or_nothing_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK writes the lists") << true;
    QTest::newRow("Cancel writes nothing") << false;
  }
  void editor_saves_the_built_in_lists_or_nothing() {
    QFETCH(bool, ok);
    Workspace ws;
    CustomizeSuggestionsDialog editor;
    QCOMPARE(editor.windowTitle(), u8("Customize Suggestions"));
    QCOMPARE(editor.minimumWidth(), 400);
    // The responder has to exist before exec(), which blocks until something closes the dialog;
    // the click made here is what ends it.
    ModalResponder responder({[ok](QWidget* w) {
      trade_entry_test::click(*qobject_cast<QDialog*>(w), ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    }});
    QCOMPARE(editor.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // One window seen means that only the editor opened and no error message followed.
    QCOMPARE(responder.seen().size(), std::size_t{1});
    if (ok) {
      // Nothing was typed and no file existed, so the editor held the built-in lists and OK writes
      // them out in full.
      QCOMPARE(ws.read_file(FILE_NAME), DEFAULTS_FILE);
    } else {
      QVERIFY(!QFileInfo::exists(ws.path(FILE_NAME)));
    }
  }

  void editor_cleans_the_lines_it_saves_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("saved");
    // Four lines are typed: "  VWAP  ", an empty one, one of three blanks, and "VAH". Trimming
    // first and dropping the empty results leaves two entries.
    QTest::newRow("blanks around, empty and blank lines")
        << u8("  VWAP  \n\n   \nVAH") << QStringList{u8("VWAP"), u8("VAH")};
    QTest::newRow("every line blank") << u8("  \n\t\n") << QStringList{};
    QTest::newRow("duplicates kept in order") << u8("B\nA\nB") << QStringList{u8("B"), u8("A"), u8("B")};
    // The text edit treats CR LF, U+2028 and a lone CR as line ends, so four entries come out and
    // the CR LF pair adds no empty one.
    QTest::newRow("other line breaks") << u8("A\r\nB\u2028C\rD") << QStringList{u8("A"), u8("B"), u8("C"), u8("D")};
  }
  void editor_cleans_the_lines_it_saves() {
    QFETCH(QString, typed);
    QFETCH(QStringList, saved);
    Workspace ws;
    CustomizeSuggestionsDialog editor;
    ModalResponder responder({type_lists(typed, u8(" Zen "))});
    QCOMPARE(editor.exec(), int(QDialog::Accepted));

    const qv::StoredSuggestions stored = qv::parse_suggestions(ws.read_file(FILE_NAME));
    QCOMPARE(stored.remark_suggestions, std::optional<QStringList>(saved));
    QCOMPARE(stored.emotion_states, std::optional<QStringList>(QStringList{u8("Zen")}));
    // A saved empty list is what every reader offers from then on.
    QCOMPARE(qv::read_suggestion_list(qv::SuggestionList::Remarks, "TradeEvaluationDialog"), saved);
  }

  void hand_edited_entries_are_cleaned_by_the_next_save() {
    Workspace ws;
    // The doubled backslash puts a JSON \n escape in the file, so the first entry is a single text
    // containing a line break. The editor shows it as two lines, and saving therefore splits it
    // into "Deux" and "lignes".
    ws.write_file(FILE_NAME, "{\"remark_suggestions\": [\" Deux\\nlignes \", \"\", \"  VAH\"]}");
    CustomizeSuggestionsDialog editor;
    QCOMPARE(editor.remarks_edit->toPlainText(), u8(" Deux\nlignes \n\n  VAH"));
    // An editor never shown gives its lists cleaned.
    QCOMPARE(editor.get_suggestions(), (qv::Suggestions{{u8("Deux"), u8("lignes"), u8("VAH")}, DEFAULT_EMOTIONS}));

    // This answer is only a safeguard: the editor is clicked without exec(), so a window could
    // appear only if the save failed. The last check wants the answer unused.
    ModalResponder responder({ModalResponder::accept()});
    trade_entry_test::click(editor, QDialogButtonBox::Ok);
    const qv::StoredSuggestions stored = qv::parse_suggestions(ws.read_file(FILE_NAME));
    QCOMPARE(stored.remark_suggestions, std::optional<QStringList>({u8("Deux"), u8("lignes"), u8("VAH")}));
    QCOMPARE(stored.emotion_states, std::optional<QStringList>(DEFAULT_EMOTIONS));
    QVERIFY(responder.seen().empty());
  }

  void a_folder_in_place_of_the_file_is_reported() {
    Workspace ws;
    ws.make_folder(FILE_NAME);
    CustomizeSuggestionsDialog editor;
    ModalResponder responder({type_lists(u8("Cassure"), u8("Zen"))});
    // The editor closes as accepted even though the save failed; the failure shows up only as the
    // second window.
    QCOMPARE(editor.exec(), int(QDialog::Accepted));
    QCOMPARE(responder.seen().size(), std::size_t{2});
    QCOMPARE(responder.seen()[1].kind, u8("message"));
    QCOMPARE(responder.seen()[1].title, u8("Erreur"));
    QVERIFY2(responder.seen()[1].text.startsWith(u8("Impossible d'enregistrer les suggestions : ")),
             qPrintable(responder.seen()[1].text));
    // Longer than the fixed prefix means that a reason follows it, whose wording depends on the
    // system and is not compared.
    QVERIFY(responder.seen()[1].text.size() > u8("Impossible d'enregistrer les suggestions : ").size());
    QVERIFY(QFileInfo(ws.path(FILE_NAME)).isDir());
    QCOMPARE(qv::read_suggestions("CustomizeSuggestionsDialog"), (qv::Suggestions{DEFAULT_REMARKS, DEFAULT_EMOTIONS}));
  }

  void a_file_that_cannot_be_replaced_stays_whole() {
    Workspace ws;
    const QByteArray old_file = "{\"remark_suggestions\": [\"Ancienne\"], \"emotion_states\": [\"Zen\"]}";
    ws.write_file(FILE_NAME, old_file);
    // Has to come after write_file, which needs write access. Being declared after the workspace,
    // it is also destroyed first, so the file is writable again before the workspace goes away.
    const UnwritableFile locked(ws.path(FILE_NAME));
    // Where neither the permissions nor the flag stop this user, the save would succeed and the
    // test would prove nothing.
    if (locked.writable()) QSKIP("this user can write any file here");

    CustomizeSuggestionsDialog editor;
    ModalResponder responder({type_lists(u8("Nouvelle"), u8("Calme"))});
    QCOMPARE(editor.exec(), int(QDialog::Accepted));
    QCOMPARE(responder.titles(), (QStringList{u8("Customize Suggestions"), u8("Erreur")}));
    QVERIFY(responder.texts()[1].startsWith(u8("Impossible d'enregistrer les suggestions : ")));
    // Compares every byte, so a save that had truncated or partly written the old file would be
    // caught.
    QCOMPARE(ws.read_file(FILE_NAME), old_file);
    QCOMPARE(qv::read_suggestion_list(qv::SuggestionList::Remarks, "TradeEvaluationDialog"), QStringList{u8("Ancienne")});
  }

  void english_texts_and_built_in_lists() {
    Workspace ws;
    // Must come before the editor, whose title and boxes are already filled when its constructor
    // returns.
    const trade_entry_test::English english;
    CustomizeSuggestionsDialog editor;
    QCOMPARE(editor.windowTitle(), u8("Customise Suggestions"));
    QCOMPARE(editor.remarks_edit->toPlainText(), u8("Buy at support\nSell at resistance\nVWAP\nVAH\nVAL"));
    QCOMPARE(editor.emotions_edit->toPlainText(), u8("Calm\nStressed\nConfident\nImpulsive\nNeutral\nBored"));
    // Every reader translates the built-in lists in its own context.
    QCOMPARE(qv::default_suggestions(qv::SuggestionList::Remarks, "TradeEvaluationDialog").first(), u8("Buy at support"));
    QCOMPARE(qv::default_suggestions(qv::SuggestionList::EmotionStates, "TradeEvaluationDialog").last(), u8("Bored"));
    QCOMPARE(qv::default_suggestions(qv::SuggestionList::EmotionStates, "AddTradeDialog").first(), u8("Calm"));
    // The file's entries are never translated.
    ws.write_file(FILE_NAME, "{\"emotion_states\": [\"Calme\"]}");
    QCOMPARE(qv::read_suggestion_list(qv::SuggestionList::EmotionStates, "AddTradeDialog"), QStringList{u8("Calme")});

    // The file must go first, because a folder cannot be created under a name that is taken.
    QFile::remove(ws.path(FILE_NAME));
    ws.make_folder(FILE_NAME);
    ModalResponder responder({type_lists(u8("A"), u8("B"))});
    QCOMPARE(editor.exec(), int(QDialog::Accepted));
    // Index 0 is the editor and 1 the message. value() gives an empty string when no message came,
    // so the comparison fails cleanly instead of reading out of range.
    QCOMPARE(responder.titles().value(1), u8("Error"));
    QVERIFY(responder.texts().value(1).startsWith(u8("Could not save the suggestions: ")));
  }
};

QTEST_MAIN(SuggestionsTest)
#include "test_suggestions.moc"
