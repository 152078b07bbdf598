// The journal's own thin layer over the SQLite C API: connection, statement and transaction guard, each released by its destructor.
#pragma once

#include "value.h"

#include <QString>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// A database failure, carrying the database's own message and result code.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Statement;

// One open connection; closed by the destructor (an open transaction then
// rolls back).
class Connection {
 public:
  // Opens (and creates when missing) the file with the library's default
  // flags: read-write, create.
  static Connection open(const QString& path);

  Connection() = default;
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool is_open() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // Runs fixed statements that take no parameters (pragmas, BEGIN, DDL).
  void exec(const char* sql);
  Statement prepare(std::string_view sql);
  // Rows changed by the last INSERT, UPDATE or DELETE.
  long long changes() const;
  // A statement meeting another connection's lock tries again every
  // millisecond, for at least `milliseconds` in all, before it fails with
  // "database is locked"; 0 fails at once.
  void set_busy_timeout(int milliseconds);
  void close();

  // Throws DbError with the connection's message when `rc` is an error.
  void check(int rc) const;

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// One prepared statement with bound parameters; finalised by the destructor.
class Statement {
 public:
  Statement(Connection& conn, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds `value` to the parameter at `index` (1-based), keeping its kind.
  Statement& bind(int index, const Value& value);
  // Binds the values in order to parameters 1, 2, ...
  Statement& bind_all(std::span<const Value> values);

  // Runs one step: true when a row is ready, false when the statement is done.
  bool step();
  // Runs the statement to its end, ignoring rows.
  void run();
  int column_count() const;
  // The value of column `index` (0-based) of the current row, of the kind the
  // database stores.
  Value column(int index) const;

 private:
  Connection* conn_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless committed.
// IMMEDIATE takes the write lock at once, so a busy database is waited for
// through the busy time-out instead of failing half-way.
class Transaction {
 public:
  explicit Transaction(Connection& conn);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& conn_;
  bool done_ = false;
};

}  // namespace qv
