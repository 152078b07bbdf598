// The remembered database location in db_path.json and the dialog that picks another database.
#include "db_config.h"
#include "modal_responder.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <array>

namespace qv {
namespace {

using test::ModalResponder;
using test::ScopedWorkingDir;
using test::TempFolder;

QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a void function and ends only this helper, not the calling test. The QFile
// closes on return, so the bytes are written out before the code under test reads them.
void write_all(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class DbPathSetting : public ::testing::Test {
 protected:
  TempFolder folder_;
  // JSON_FILE is a relative name, so the working directory decides which file is used. Declared
  // after folder_, this is destroyed first, and the process leaves the folder before it is
  // deleted.
  ScopedWorkingDir cwd_{folder_.path()};
};

struct LoadCase {
  const char* name;
  const char* content;  // nullptr: no settings file
  const char16_t* expected;
  bool reports;  // whether the reading message is printed
};

class LoadDbPath : public DbPathSetting, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadDbPath, returns_the_stored_path_or_the_default) {
  const LoadCase& c = GetParam();
  if (c.content) write_all(QString::fromLatin1(JSON_FILE), QByteArray(c.content));
  ::testing::internal::CaptureStdout();
  const QString got = load_db_path();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(got, QString::fromUtf16(c.expected));
  if (c.reports) {
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(out.rfind("Erreur lors de la lecture de db_path.json : ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  } else {
    EXPECT_EQ(out, "");
  }
  // Loading must not rewrite the file, not even a broken one.
  if (c.content) {
    EXPECT_EQ(read_all(QString::fromLatin1(JSON_FILE)), QByteArray(c.content));
  }
}

// A missing file or key gives the default silently, while content that does not parse to an object
// gives it with a message. A value that is no text gives an empty path, neither default nor
// message. In the invalid UTF-8 row, C3 opens a two-byte sequence that 28 cannot continue.
const std::array LOAD_CASES = {
    LoadCase{"missing_file", nullptr, u"trading_journal.db", false},
    LoadCase{"stored_path", R"({"db_path": "C:\\data\\trades.db"})", u"C:\\data\\trades.db", false},
    LoadCase{"other_keys_ignored", R"({"theme": 1, "db_path": "/x/y.db"})", u"/x/y.db", false},
    LoadCase{"no_key", R"({"path": "/x/y.db"})", u"trading_journal.db", false},
    LoadCase{"invalid_json", "{\"db_path\": ", u"trading_journal.db", true},
    LoadCase{"json_list", R"(["/x/y.db"])", u"trading_journal.db", true},
    LoadCase{"byte_order_mark", "\xEF\xBB\xBF{\"db_path\": \"/x/y.db\"}", u"trading_journal.db", true},
    LoadCase{"invalid_utf8", "{\"db_path\": \"\xC3\x28\"}", u"trading_journal.db", true},
    LoadCase{"value_no_text", R"({"db_path": 12})", u"", false},
};
INSTANTIATE_TEST_SUITE_P(Table, LoadDbPath, ::testing::ValuesIn(LOAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DbPathSetting, saves_one_ascii_line_and_loads_it_back) {
  const QString path = QStringLiteral("/données/Élodie \"x\"\\journal\t𝄞.db");
  save_db_path(path);
  EXPECT_EQ(read_all(QString::fromLatin1(JSON_FILE)),
            QByteArray(R"({"db_path": "/donn\u00e9es/\u00c9lodie \"x\"\\journal\t\ud834\udd1e.db"})"));
  EXPECT_EQ(load_db_path(), path);
}

TEST_F(DbPathSetting, save_replaces_other_keys) {
  write_all(QString::fromLatin1(JSON_FILE), R"({"db_path": "old.db", "extra": true})");
  save_db_path(QStringLiteral("new.db"));
  // The extra key is gone: saving writes a new object and does not merge into the old one.
  EXPECT_EQ(read_all(QString::fromLatin1(JSON_FILE)), QByteArray(R"({"db_path": "new.db"})"));
}

TEST_F(DbPathSetting, unreadable_file_reports_and_gives_the_default) {
  ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(JSON_FILE)));  // a folder where the file should be
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(load_db_path(), QString::fromLatin1(DB_NAME));
  EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Erreur lors de la lecture de db_path.json : ", 0), 0u);
}

TEST_F(DbPathSetting, failed_save_reports_and_raises_nothing) {
  // A folder blocks the write even for root, which permission bits would not.
  ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(JSON_FILE)));
  ::testing::internal::CaptureStdout();
  EXPECT_NO_THROW(save_db_path(QStringLiteral("x.db")));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Erreur lors de la sauvegarde de db_path.json : ", 0), 0u) << out;
}

TEST_F(DbPathSetting, cancelled_dialog_returns_nothing_and_keeps_the_setting) {
  write_all(QString::fromLatin1(JSON_FILE), R"({"db_path": "kept.db"})");
  ModalResponder responder({ModalResponder::reject()});
  EXPECT_EQ(ask_for_db_path(), std::nullopt);
  // One dialog only: cancelling must not ask again.
  EXPECT_EQ(responder.seen().size(), 1u);
  EXPECT_EQ(responder.titles()[0], QStringLiteral("Sélectionnez la base de données"));
  EXPECT_EQ(read_all(QString::fromLatin1(JSON_FILE)), QByteArray(R"({"db_path": "kept.db"})"));
}

TEST_F(DbPathSetting, picked_file_is_saved_and_returned) {
  const QString picked = folder_.path(QStringLiteral("picked.db"));
  write_all(picked, "x");
  QStringList filters;
  // The filters are read while the dialog is open, since it may be gone once ask_for_db_path
  // returns; pick_file then answers it.
  ModalResponder responder({[&](QWidget* w) {
    if (auto* dialog = qobject_cast<QFileDialog*>(w)) filters = dialog->nameFilters();
    ModalResponder::pick_file(picked)(w);
  }});
  EXPECT_EQ(ask_for_db_path(), std::optional<QString>(picked));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Base de données (*.db *.sqlite)")});
  EXPECT_EQ(load_db_path(), picked);
}

}  // namespace
}  // namespace qv
