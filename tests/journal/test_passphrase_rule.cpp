// The passphrase setting as each program reads it: the journal and Kestrune come to the same passphrase, or to the same error, for every form of the setting.
#include "db_passphrase.h"
#include "sqlite_db.h"
#include "store_fixture.h"

#include "CustomDTCClient/db_passphrase.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {
namespace {

using test::ScopedEnv;
using test::TempFolder;
using test::UnreadableKeyFile;

// Runs the journal's and Kestrune's own passphrase functions on the same database path and
// requires the same outcome from both. Each case sets up the environment variable and the key
// file, then turns each program's result or exception into one line of text. The two lines are
// compared with each other first and then with the expected one, since two equal readings could
// still both be wrong.
struct RuleCase {
  const char* name;
  const char* env;                              // nullptr: unset
  const char* text;                             // the key file's content; nullptr: no file
  std::optional<UnreadableKeyFile> unreadable;  // a key file nobody can read instead
  const char* expected;                         // "passphrase <value>", "default" or "error"
};

// The leading word keeps a passphrase from passing for an error message with the same text.
std::string journal_reading(const std::filesystem::path& db) {
  try {
    return "passphrase " + database_passphrase(QString::fromStdString(db.string()));
  } catch (const DbError& e) {
    return std::string("error ") + e.what();
  }
}

// Catches std::exception rather than DbError, so that whatever standard exception Kestrune's
// function throws is compared by its message.
std::string kestrune_reading(const std::filesystem::path& db) {
  try {
    return "passphrase " + custom_dtc_client::database_passphrase(db);
  } catch (const std::exception& e) {
    return std::string("error ") + e.what();
  }
}

class PassphraseRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PassphraseRule, the_journal_reads_the_setting_as_kestrune_does) {
  const RuleCase& c = GetParam();
  TempFolder folder;
  const std::filesystem::path db = folder.path(QStringLiteral("trades.db")).toStdString();
  // The key file sits beside the database and is named after it with ".key" added.
  const std::filesystem::path key_file = db.parent_path() / "trades.db.key";
  const QString key_path = QString::fromStdString(key_file.string());
  // An unreadable file takes precedence over a text; with neither, no key file is created.
  if (c.unreadable) {
    test::make_unreadable_key_file(key_path, *c.unreadable);
  } else if (c.text) {
    QFile f(key_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.text);
  }
  // Also applied when the case has no value, so a variable set outside the test cannot decide the
  // result.
  ScopedEnv env(PASSPHRASE_ENV, c.env);

  const std::string journal = journal_reading(db);
  EXPECT_EQ(journal, kestrune_reading(db));
  // "default" stands for the built-in DB_KEY and "error" for the full message with this folder's
  // key path, which is known only at run time. Other expectations are taken literally.
  const std::string expected = std::string(c.expected) == "default" ? "passphrase " + std::string(DB_KEY)
                               : std::string(c.expected) == "error"
                                   ? "error cannot read the passphrase file " + key_file.string()
                                   : std::string(c.expected);
  EXPECT_EQ(journal, expected);
}

// Only the first line counts, without its line end; later lines are never used instead. In
// inner_blanks_kept, the first of the two spaces after "passphrase" is the separator and the
// second belongs to the passphrase. A set variable wins before the file is read, so even an
// unreadable file raises no error then.
const std::array RULE_CASES = {
    RuleCase{"nothing_set", nullptr, nullptr, {}, "default"},
    RuleCase{"environment", "from-env", "from-file\n", {}, "passphrase from-env"},
    RuleCase{"empty_environment_is_unset", "", "from-file\n", {}, "passphrase from-file"},
    RuleCase{"first_line_without_crlf", nullptr, "from-file\r\nsecond\n", {}, "passphrase from-file"},
    RuleCase{"no_line_end", nullptr, "from-file", {}, "passphrase from-file"},
    RuleCase{"inner_blanks_kept", nullptr, " a b \n", {}, "passphrase  a b "},
    RuleCase{"empty_key_file", nullptr, "", {}, "default"},
    RuleCase{"empty_first_line", nullptr, "\r\nsecond\n", {}, "default"},
    RuleCase{"a_folder", nullptr, nullptr, UnreadableKeyFile::Folder, "error"},
    RuleCase{"a_broken_link", nullptr, nullptr, UnreadableKeyFile::BrokenLink, "error"},
    RuleCase{"a_link_to_itself", nullptr, nullptr, UnreadableKeyFile::LinkToItself, "error"},
    RuleCase{"environment_before_an_unreadable_file", "from-env", nullptr, UnreadableKeyFile::Folder,
             "passphrase from-env"},
};
INSTANTIATE_TEST_SUITE_P(Table, PassphraseRule, ::testing::ValuesIn(RULE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
