/*
 * Sets up the conditions the journal tests run under: keyed SQLite files, key files that cannot be
 * read, and environment or working-directory changes that undo themselves. A FixtureDb is opened,
 * keyed and given its cipher settings by the two-argument constructor; the constructor with a
 * layout delegates to it, then sets the journal mode and runs the schema text. exec and query then
 * use that one handle until close gives it up. Errors from opening, keying, preparing, stepping or
 * exec are thrown as std::runtime_error with SQLite's own message.
 */
#include "store_fixture.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <stdexcept>

namespace qv::test {

namespace {

// SQLCipher takes these after the key and before the first page is read, so they run right behind
// sqlite3_key. A file written under other values would not decrypt with these.
constexpr const char* CIPHER_SETTINGS[] = {
    "PRAGMA cipher_page_size = 4096;",
    "PRAGMA kdf_iter = 256000;",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA512;",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA512;",
    "PRAGMA cipher_use_hmac = ON;",
};

// Reads the message from the handle, so it has to run before another call on that handle replaces
// it. The handle can be null when sqlite3_open_v2 could not allocate one.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

}  // namespace

// IF NOT EXISTS lets the text run again on a filled file, but it leaves existing tables as they
// are: running Current over an Old file adds no columns.
std::string kestrune_schema_sql(Layout layout) {
  const bool current = layout == Layout::Current;
  std::string sql;
  sql += "CREATE TABLE IF NOT EXISTS accounts (trade_account TEXT PRIMARY KEY, current_balance REAL DEFAULT 0, ";
  // The column sits before last_update, so last_update is column 4 in Current and column 3 in Old;
  // an INSERT without column names fits one layout only.
  if (current) sql += "base_capital REAL DEFAULT 0, ";
  sql += "last_update TEXT);\n";
  sql +=
      "CREATE TABLE IF NOT EXISTS trades (id INTEGER PRIMARY KEY AUTOINCREMENT, trade_hash TEXT, trade_account TEXT, "
      "open_datetime TEXT, close_datetime TEXT, symbol TEXT, entry_price REAL, exit_price REAL, profit_loss REAL, "
      "quantity REAL, fees REAL, trade_type TEXT, remarks TEXT, evaluation REAL";
  if (current) sql += ", emotion_state TEXT, screenshot BLOB";
  sql += ");\n";
  sql +=
      "CREATE TABLE IF NOT EXISTS trades_temp (id INTEGER PRIMARY KEY AUTOINCREMENT, trade_hash TEXT, "
      "trade_account TEXT, open_datetime TEXT, close_datetime TEXT, symbol TEXT, entry_price REAL, exit_price REAL, "
      "profit_loss REAL, quantity REAL, fees REAL, trade_type TEXT);\n"
      "CREATE TABLE IF NOT EXISTS statistics (trade_account TEXT PRIMARY KEY, closed_trades_profit_loss REAL "
      "DEFAULT 0, total_trades INTEGER DEFAULT 0, total_filled_quantity REAL DEFAULT 0);\n"
      "CREATE TABLE IF NOT EXISTS sync_status (trade_account TEXT PRIMARY KEY, last_sync TEXT, status TEXT);\n"
      "CREATE TABLE IF NOT EXISTS account_balance (trade_account TEXT PRIMARY KEY, request_id INTEGER, "
      "cash_balance REAL, balance_available REAL, account_currency TEXT, securities_value REAL, "
      "margin_requirement REAL, total_number_messages INTEGER, message_number INTEGER, no_account_balances INTEGER, "
      "unsolicited INTEGER, last_update TEXT);\n"
      "CREATE TABLE IF NOT EXISTS positions (id INTEGER PRIMARY KEY AUTOINCREMENT, request_id INTEGER, symbol TEXT, "
      "exchange TEXT, trade_account TEXT, quantity REAL, average_price REAL, position_identifier TEXT, "
      "margin_requirement REAL, entry_datetime TEXT, open_profit_loss REAL, high_price REAL, low_price REAL, "
      "quantity_limit REAL, no_positions INTEGER, unsolicited INTEGER, last_update TEXT);\n"
      "CREATE INDEX IF NOT EXISTS idx_trades_account_close ON trades (trade_account, close_datetime);\n"
      "CREATE INDEX IF NOT EXISTS idx_trades_trade_hash ON trades (trade_hash);\n"
      "CREATE INDEX IF NOT EXISTS idx_trades_temp_trade_hash ON trades_temp (trade_hash);\n"
      "CREATE INDEX IF NOT EXISTS idx_account_balance_trade_account ON account_balance (trade_account);\n";
  return sql;
}

FixtureDb::FixtureDb(const QString& path, const std::string& passphrase) {
  const QByteArray file = path.toUtf8();
  if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    fail(db_, "open");
  }
  sqlite3_busy_timeout(db_, 5000);
  // A wrong passphrase is not noticed here: the call only hands over the key, and the first read
  // of the file fails.
  if (sqlite3_key(db_, passphrase.data(), static_cast<int>(passphrase.size())) != SQLITE_OK) fail(db_, "key");
  for (const char* s : CIPHER_SETTINGS) exec(s);
}

// The delegated constructor has finished by the time the body runs, so the destructor closes the
// handle even if one of these statements throws.
FixtureDb::FixtureDb(const QString& path, Layout layout, const std::string& passphrase)
    : FixtureDb(path, passphrase) {
  exec("PRAGMA journal_mode = DELETE;");
  exec("PRAGMA synchronous = NORMAL;");
  exec(kestrune_schema_sql(layout));
}

FixtureDb::~FixtureDb() { close(); }

// Nulling db_ makes a second call do nothing, which lets the destructor follow an explicit close.
void FixtureDb::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void FixtureDb::exec(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error("exec: " + msg + " in " + sql);
  }
}

std::vector<std::vector<Value>> FixtureDb::query(const std::string& sql, const std::vector<Value>& params) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(db_, "prepare " + sql);
  // SQLite numbers parameters from 1. A std::monostate binds nothing yet still advances i, so its
  // parameter stays NULL: {5, monostate, "x"} fills ?1 and ?3.
  int i = 1;
  for (const Value& v : params) {
    if (const auto* n = std::get_if<long long>(&v)) sqlite3_bind_int64(st, i, *n);
    else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(st, i, *d);
    else if (const auto* s = std::get_if<QString>(&v)) {
      const QByteArray u = s->toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes; u is gone before the first step.
      sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<QByteArray>(&v)) {
      sqlite3_bind_blob(st, i, b->constData(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    }
    ++i;
  }
  std::vector<std::vector<Value>> rows;
  int rc = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<Value>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: row.emplace_back(static_cast<long long>(sqlite3_column_int64(st, c))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
        case SQLITE_TEXT:
          row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                             sqlite3_column_bytes(st, c)));
          break;
        case SQLITE_BLOB:
          row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                      sqlite3_column_bytes(st, c)));
          break;
        default: row.emplace_back(std::monostate{});
      }
    }
  }
  // Freed before the check so that a failed step does not leak the statement; the handle still
  // holds the error for fail.
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) fail(db_, "step " + sql);
  return rows;
}

void make_unreadable_key_file(const QString& path, UnreadableKeyFile form) {
  const std::filesystem::path key_file(QFile::encodeName(path).toStdString());
  switch (form) {
    case UnreadableKeyFile::Folder:
      std::filesystem::create_directory(key_file);
      break;
    case UnreadableKeyFile::BrokenLink:
      // The link itself exists but its target is not created here, so opening it fails.
      std::filesystem::create_symlink(key_file.string() + ".moved-away", key_file);
      break;
    case UnreadableKeyFile::LinkToItself:
      std::filesystem::create_symlink(key_file, key_file);
      break;
  }
}

TempFolder::TempFolder() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

QString TempFolder::path(const QString& name) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }

// had_ is needed because qgetenv gives an empty array both for an unset variable and for an empty
// one. name_ keeps the pointer, so the string must outlive the object.
ScopedEnv::ScopedEnv(const char* name, const char* value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
  if (value) qputenv(name, value);
  else qunsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_) qputenv(name_, old_);
  else qunsetenv(name_);
}

ScopedWorkingDir::ScopedWorkingDir(const QString& dir) : old_(QDir::currentPath()) {
  if (!QDir::setCurrent(dir)) throw std::runtime_error("cannot enter " + dir.toStdString());
}

ScopedWorkingDir::~ScopedWorkingDir() { QDir::setCurrent(old_); }

}  // namespace qv::test
