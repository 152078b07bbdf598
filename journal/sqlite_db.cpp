/*
 * Runs SQL against a SQLite file and turns failing result codes into DbError. A Connection owns
 * the database handle and hands out Statements, which keep a pointer back to it for reporting
 * errors, so it must stay alive and unmoved while they are in use. A Statement is bound first,
 * then stepped, and its columns are read after a step that returned true. A Transaction brackets
 * such work with BEGIN and COMMIT on the same connection.
 */
#include "sqlite_db.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include <sqlite3.h>

#include <utility>

namespace qv {

namespace {

[[noreturn]] void raise(int rc, sqlite3* db) {
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw DbError(rc, msg ? msg : "unknown database error");
}

}  // namespace

Connection Connection::open(const QString& path) {
  sqlite3* db = nullptr;
  const QByteArray file = path.toUtf8();
  // SQLite usually hands back a handle even when opening fails; it must be closed, and the message
  // copied first, since closing frees it.
  const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw DbError(rc, msg);
  }
  // Codes stay the primary ones, so a lock reports SQLITE_BUSY and not one of its extended
  // variants.
  sqlite3_extended_result_codes(db, 0);
  return Connection(db);
}

Connection::~Connection() { close(); }

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

void Connection::close() {
  if (db_) {
    // The v2 close tolerates statements not yet finalised: the handle is freed when the last of
    // them goes.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Connection::check(int rc) const {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) raise(rc, db_);
}

void Connection::exec(const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const std::string msg = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw DbError(rc, msg);
  }
}

Statement Connection::prepare(std::string_view sql) { return Statement(*this, sql); }

long long Connection::changes() const { return sqlite3_changes64(db_); }

namespace {

// SQLite's own busy handler sleeps up to 100 ms between tries; the other
// program's write lock is free only for a few milliseconds between its short
// transactions, and such a try would nearly always miss that moment. One try
// per millisecond takes it; the wait still lasts at least the time-out.
constexpr int BUSY_POLL_MS = 1;

// SQLite calls this with the number of tries already made for the same lock; 1 means try again, 0
// gives up. With a time-out of 50, tries 0 to 49 sleep and try 50 ends the wait.
int wait_one_poll(void* timeout_ms, int tries) {
  if (static_cast<long long>(tries) * BUSY_POLL_MS >= reinterpret_cast<std::intptr_t>(timeout_ms)) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(BUSY_POLL_MS));
  return 1;
}

}  // namespace

void Connection::set_busy_timeout(int milliseconds) {
  check(sqlite3_busy_handler(db_, milliseconds > 0 ? wait_one_poll : nullptr,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(milliseconds))));
}

Statement::Statement(Connection& conn, std::string_view sql) : conn_(&conn) {
  // The length is passed, so `sql` needs no terminating zero; only its first statement is
  // compiled.
  conn.check(sqlite3_prepare_v2(conn.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : conn_(other.conn_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::bind(int index, const Value& value) {
  struct Binder {
    sqlite3_stmt* st;
    int i;
    int operator()(std::monostate) const { return sqlite3_bind_null(st, i); }
    int operator()(long long n) const { return sqlite3_bind_int64(st, i, n); }
    int operator()(double d) const { return sqlite3_bind_double(st, i, d); }
    int operator()(const QString& s) const {
      const QByteArray utf8 = s.toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes now, because `utf8` dies on return.
      return sqlite3_bind_text64(st, i, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    int operator()(const QByteArray& b) const {
      // A null pointer would bind NULL; an empty image is still an image.
      if (b.isEmpty()) return sqlite3_bind_zeroblob(st, i, 0);
      return sqlite3_bind_blob64(st, i, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
    }
  };
  conn_->check(std::visit(Binder{stmt_, index}, value));
  return *this;
}

Statement& Statement::bind_all(std::span<const Value> values) {
  int index = 1;
  for (const Value& v : values) bind(index++, v);
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  raise(rc, conn_->handle());
}

void Statement::run() {
  while (step()) {
  }
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

Value Statement::column(int index) const {
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
      return static_cast<long long>(sqlite3_column_int64(stmt_, index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt_, index);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
      // The size is asked after the text, as fetching the text may convert the value and change
      // its length.
      return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, index));
    }
    case SQLITE_BLOB: {
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
      const int size = sqlite3_column_bytes(stmt_, index);
      return size > 0 ? QByteArray(blob, size) : QByteArray("");
    }
    default:
      return std::monostate{};
  }
}

Transaction::Transaction(Connection& conn) : conn_(conn) { conn_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Calls SQLite directly and drops the result: Connection::exec could throw, which a destructor
  // must not.
  if (!done_) sqlite3_exec(conn_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  conn_.exec("COMMIT");
  // Set after COMMIT succeeded, so a failed commit still ends in the destructor's ROLLBACK.
  done_ = true;
}

}  // namespace qv
