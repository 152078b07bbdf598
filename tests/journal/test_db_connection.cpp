// Keyed connections: the passphrase setting, the cipher settings, the derived-key reuse and its fallbacks.
#include "db_connection.h"
#include "db_passphrase.h"
#include "db_utils.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>
#include <thread>

namespace qv {
namespace {

using test::FixtureDb;
using test::Layout;
using test::ScopedEnv;
using test::TempFolder;

Value single(Connection& conn, const char* sql) {
  Statement st = conn.prepare(sql);
  EXPECT_TRUE(st.step()) << sql;
  return st.column(0);
}

void write_file(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class KeyedConnection : public ::testing::Test {
 protected:
  // Derived keys are kept across connections, so without this a key from an earlier test could
  // change the counts.
  void SetUp() override { forget_derived_keys(); }
  QString db() const { return folder_.path(QStringLiteral("trades.db")); }
  TempFolder folder_;
};

TEST_F(KeyedConnection, opens_a_client_file_with_sqlcipher_4_settings) {
  // The temporary closes its connection at the end of this statement, before the store opens the
  // file.
  FixtureDb(db(), Layout::Current, DB_KEY).exec("INSERT INTO accounts (trade_account) VALUES ('ACC');");
  Connection conn = get_connection(db());
  EXPECT_TRUE(text_of(single(conn, "PRAGMA cipher_version;")).startsWith(QStringLiteral("4.5.5")));
  EXPECT_EQ(single(conn, "PRAGMA kdf_iter;"), Value(QStringLiteral("256000")));
  EXPECT_EQ(single(conn, "PRAGMA cipher_page_size;"), Value(QStringLiteral("4096")));
  EXPECT_EQ(single(conn, "PRAGMA cipher_hmac_algorithm;"), Value(QStringLiteral("HMAC_SHA512")));
  EXPECT_EQ(single(conn, "PRAGMA cipher_kdf_algorithm;"), Value(QStringLiteral("PBKDF2_HMAC_SHA512")));
  EXPECT_EQ(single(conn, "SELECT trade_account FROM accounts;"), Value(QStringLiteral("ACC")));
}

TEST_F(KeyedConnection, derives_the_key_once_per_file) {
  FixtureDb(db(), Layout::Current, DB_KEY);
  // Counts are compared as differences, so opens made earlier in the process do not matter.
  const KeyedOpenCounts before = keyed_open_counts();
  get_connection(db());
  get_connection(db());
  get_connection(db());
  const KeyedOpenCounts after = keyed_open_counts();
  // The first open derives the key and already uses it raw, so three opens count as three raw ones
  // and no passphrase open.
  EXPECT_EQ(after.derivations - before.derivations, 1);
  EXPECT_EQ(after.raw_key_opens - before.raw_key_opens, 3);
  EXPECT_EQ(after.passphrase_opens - before.passphrase_opens, 0);
}

TEST_F(KeyedConnection, derives_again_for_a_re_created_file) {
  FixtureDb(db(), Layout::Current, DB_KEY);
  get_connection(db());
  ASSERT_TRUE(QFile::remove(db()));
  // The new file gets a new random salt, and a derived key belongs to one salt, so the kept key no
  // longer fits although path and passphrase are the same.
  FixtureDb(db(), Layout::Current, DB_KEY).exec("INSERT INTO accounts (trade_account) VALUES ('NEW');");
  const KeyedOpenCounts before = keyed_open_counts();
  Connection conn = get_connection(db());
  EXPECT_EQ(single(conn, "SELECT trade_account FROM accounts;"), Value(QStringLiteral("NEW")));
  EXPECT_EQ(keyed_open_counts().derivations - before.derivations, 1);
}

TEST_F(KeyedConnection, derives_again_when_the_passphrase_setting_changes) {
  FixtureDb(db(), Layout::Current, "other-passphrase");
  // The default passphrase fails first. File and salt then stay the same, so the second open works
  // only if a changed setting is not answered with the earlier key.
  EXPECT_THROW(get_connection(db()), DbError);
  ScopedEnv env(PASSPHRASE_ENV, "other-passphrase");
  EXPECT_NO_THROW(get_connection(db()));
}

TEST_F(KeyedConnection, falls_back_to_the_passphrase_when_the_derived_key_is_refused) {
  FixtureDb(db(), Layout::Current, DB_KEY);
  get_connection(db());  // the derived key is now kept
  // Rekeying encrypts the pages under a new passphrase but keeps the salt, so the salt does not
  // show that the kept key is out of date.
  FixtureDb(db(), DB_KEY).exec("PRAGMA rekey = 'rekeyed';");
  const KeyedOpenCounts before = keyed_open_counts();
  try {
    // The kept key fails, then the configured passphrase is tried once and fails too, because it
    // is still DB_KEY.
    get_connection(db());
    FAIL() << "a file under another passphrase must not open";
  } catch (const DbError& e) {
    EXPECT_STREQ(e.what(), "file is not a database");
  }
  const KeyedOpenCounts after = keyed_open_counts();
  EXPECT_EQ(after.derivations - before.derivations, 0);  // same salt: the kept key was tried
  EXPECT_EQ(after.passphrase_opens - before.passphrase_opens, 1);
  ScopedEnv env(PASSPHRASE_ENV, "rekeyed");
  EXPECT_NO_THROW(get_connection(db()));
}

TEST_F(KeyedConnection, refuses_a_wrong_passphrase_without_naming_it) {
  FixtureDb(db(), Layout::Current, "the-right-one");
  ScopedEnv env(PASSPHRASE_ENV, "the-wrong-one");
  try {
    get_connection(db());
    FAIL() << "expected a database error";
  } catch (const DbError& e) {
    // The word occurs in the configured passphrase, so its absence shows that the message does not
    // quote the setting.
    EXPECT_EQ(std::string(e.what()).find("wrong"), std::string::npos);
    EXPECT_STREQ(e.what(), "file is not a database");
  }
}

TEST_F(KeyedConnection, refuses_a_file_that_is_no_database) {
  // Longer than the 16 bytes SQLCipher reads as the salt, so the refusal comes from the content
  // and not from a file that is too short.
  write_file(db(), QByteArray("this is a plain text file, long enough to hold a salt"));
  EXPECT_THROW(get_connection(db()), DbError);
}

TEST_F(KeyedConnection, opens_a_missing_file_as_an_empty_database) {
  Connection conn = get_connection(folder_.path(QStringLiteral("none.db")));
  EXPECT_EQ(single(conn, "SELECT count(*) FROM sqlite_master;"), Value(0LL));
}

TEST_F(KeyedConnection, waits_for_a_lock_held_by_the_other_program) {
  FixtureDb(db(), Layout::Current, DB_KEY).exec("INSERT INTO accounts (trade_account) VALUES ('ACC');");
  std::promise<void> locked;
  std::thread holder([&] {
    FixtureDb other(db(), DB_KEY);
    // The file uses a rollback journal, so this lock keeps out readers as well as writers.
    other.exec("BEGIN EXCLUSIVE; UPDATE accounts SET current_balance = 1;");
    // Signalled only after the lock is taken; otherwise the update could slip in first and the
    // test would prove nothing.
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("COMMIT;");
  });
  locked.get_future().wait();
  EXPECT_NO_THROW(update_base_capital(db(), QStringLiteral("ACC"), 10.0));
  holder.join();
  FixtureDb check(db(), DB_KEY);
  // Both values must be there, 1 from the holder and 10 from the store: the waiting update neither
  // got lost nor overwrote the other column.
  EXPECT_EQ(check.query("SELECT current_balance, base_capital FROM accounts")[0],
            (std::vector<Value>{1.0, 10.0}));
}

struct PassphraseCase {
  const char* name;
  const char* env;       // nullptr: unset
  const char* key_file;  // nullptr: no key file
  std::string expected;
};

class PassphraseSetting : public ::testing::TestWithParam<PassphraseCase> {};

TEST_P(PassphraseSetting, prefers_environment_then_key_file_then_default) {
  const PassphraseCase& c = GetParam();
  TempFolder folder;
  if (c.key_file) write_file(folder.path(QString::fromLatin1(PASSPHRASE_FILE)), QByteArray(c.key_file));
  ScopedEnv env(PASSPHRASE_ENV, c.env);
  EXPECT_EQ(database_passphrase(folder.path(QStringLiteral("trades.db"))), c.expected);
}

// An empty variable counts as unset. Only the first line of the key file matters, without its CR
// or LF, and if that line is empty the default applies; the second line is not tried.
const std::array PASSPHRASE_CASES = {
    PassphraseCase{"default", nullptr, nullptr, DB_KEY},
    PassphraseCase{"environment", "from-env", "from-file\n", "from-env"},
    PassphraseCase{"empty_environment_is_unset", "", "from-file\n", "from-file"},
    PassphraseCase{"key_file_first_line", nullptr, "from-file\r\nsecond line\n", "from-file"},
    PassphraseCase{"key_file_without_line_end", nullptr, "from-file", "from-file"},
    PassphraseCase{"empty_key_file", nullptr, "", DB_KEY},
    PassphraseCase{"key_file_with_empty_first_line", nullptr, "\nsecond\n", DB_KEY},
};
INSTANTIATE_TEST_SUITE_P(Table, PassphraseSetting, ::testing::ValuesIn(PASSPHRASE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreadableCase {
  const char* name;
  test::UnreadableKeyFile form;
};

// Takes SetUp, folder_ and db from KeyedConnection, so derived keys are forgotten before each
// form.
class UnreadableKeyFileOpen : public KeyedConnection, public ::testing::WithParamInterface<UnreadableCase> {};

// Keyed with the built-in default, the file would open if the default stood
// in for the key file: the error must name the key file instead.
TEST_P(UnreadableKeyFileOpen, is_an_open_failure_never_the_default) {
  FixtureDb(db(), Layout::Current, DB_KEY).exec("INSERT INTO accounts (trade_account, base_capital) VALUES ('ACC', 1);");
  const QString key_file = folder_.path(QString::fromLatin1(PASSPHRASE_FILE));
  test::make_unreadable_key_file(key_file, GetParam().form);
  const std::string expected =
      "cannot read the passphrase file " + QFileInfo(db()).absolutePath().toStdString() + "/trades.db.key";
  try {
    get_connection(db());
    FAIL() << "opened with the default in place of an unreadable key file";
  } catch (const DbError& e) {
    EXPECT_EQ(e.what(), expected);
  }
  // The store functions must pass the error on; an empty list would look like a database without
  // accounts.
  EXPECT_THROW(fetch_all_accounts(db()), DbError);
  // The environment variable comes before the key file, which is not read then.
  ScopedEnv env(PASSPHRASE_ENV, DB_KEY);
  // One account shows that the real file was read although the unreadable key file is still in
  // place.
  EXPECT_EQ(fetch_all_accounts(db()).size(), 1u);
}

const std::array UNREADABLE_CASES = {
    UnreadableCase{"a_folder", test::UnreadableKeyFile::Folder},
    UnreadableCase{"a_broken_link", test::UnreadableKeyFile::BrokenLink},
    UnreadableCase{"a_link_to_itself", test::UnreadableKeyFile::LinkToItself},
};
INSTANTIATE_TEST_SUITE_P(Table, UnreadableKeyFileOpen, ::testing::ValuesIn(UNREADABLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyedConnection, reads_the_key_file_beside_the_database) {
  FixtureDb(db(), Layout::Current, "kept-in-a-file");
  write_file(folder_.path(QString::fromLatin1(PASSPHRASE_FILE)), "kept-in-a-file\n");
  // The final line break in the key file is not part of the passphrase; taken along, it would
  // derive another key.
  EXPECT_NO_THROW(get_connection(db()));
}

}  // namespace
}  // namespace qv
