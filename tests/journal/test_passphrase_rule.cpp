// The passphrase setting as each program reads it: the journal and Kestrune come to the same passphrase, or to the same error, for every form of the setting.
#include "db_passphrase.h"
#include "sqlite_db.h"
#include "store_fixture.h"

#include "CustomDTCClient/db_passphrase.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <filesystem>
#include <string>

namespace qv {
namespace {

using test::ScopedEnv;
using test::TempFolder;

// What is under the key file's name beside the database.
enum class KeyFile { None, Text, Folder, BrokenLink, LinkToItself };

struct RuleCase {
  const char* name;
  const char* env;  // nullptr: unset
  KeyFile key_file;
  const char* text;      // the key file's content, for KeyFile::Text
  const char* expected;  // "passphrase <value>", "default" or "error"
};

void make_key_file(const std::filesystem::path& path, KeyFile form, const char* text) {
  switch (form) {
    case KeyFile::None:
      break;
    case KeyFile::Text: {
      QFile f(QString::fromStdString(path.string()));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
      break;
    }
    case KeyFile::Folder:
      std::filesystem::create_directory(path);
      break;
    case KeyFile::BrokenLink:
      std::filesystem::create_symlink(path.string() + ".moved-away", path);
      break;
    case KeyFile::LinkToItself:
      std::filesystem::create_symlink(path, path);
      break;
  }
}

std::string journal_reading(const std::filesystem::path& db) {
  try {
    return "passphrase " + database_passphrase(QString::fromStdString(db.string()));
  } catch (const DbError& e) {
    return std::string("error ") + e.what();
  }
}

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
  const std::filesystem::path key_file = db.parent_path() / "trades.db.key";
  make_key_file(key_file, c.key_file, c.text);
  ScopedEnv env(PASSPHRASE_ENV, c.env);

  const std::string journal = journal_reading(db);
  EXPECT_EQ(journal, kestrune_reading(db));
  const std::string expected = std::string(c.expected) == "default" ? "passphrase " + std::string(DB_KEY)
                               : std::string(c.expected) == "error"
                                   ? "error cannot read the passphrase file " + key_file.string()
                                   : std::string(c.expected);
  EXPECT_EQ(journal, expected);
}

const std::array RULE_CASES = {
    RuleCase{"nothing_set", nullptr, KeyFile::None, nullptr, "default"},
    RuleCase{"environment", "from-env", KeyFile::Text, "from-file\n", "passphrase from-env"},
    RuleCase{"empty_environment_is_unset", "", KeyFile::Text, "from-file\n", "passphrase from-file"},
    RuleCase{"first_line_without_crlf", nullptr, KeyFile::Text, "from-file\r\nsecond\n", "passphrase from-file"},
    RuleCase{"no_line_end", nullptr, KeyFile::Text, "from-file", "passphrase from-file"},
    RuleCase{"inner_blanks_kept", nullptr, KeyFile::Text, " a b \n", "passphrase  a b "},
    RuleCase{"empty_key_file", nullptr, KeyFile::Text, "", "default"},
    RuleCase{"empty_first_line", nullptr, KeyFile::Text, "\r\nsecond\n", "default"},
    RuleCase{"a_folder", nullptr, KeyFile::Folder, nullptr, "error"},
    RuleCase{"a_broken_link", nullptr, KeyFile::BrokenLink, nullptr, "error"},
    RuleCase{"a_link_to_itself", nullptr, KeyFile::LinkToItself, nullptr, "error"},
    RuleCase{"environment_before_an_unreadable_file", "from-env", KeyFile::Folder, nullptr, "passphrase from-env"},
};
INSTANTIATE_TEST_SUITE_P(Table, PassphraseRule, ::testing::ValuesIn(RULE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv
