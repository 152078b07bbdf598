// A thin RAII layer over the SQLite C API of our SQLCipher build: encrypted connection, statement, transaction guard.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace custom_dtc_client {

// A value as the database holds it. Integer, real, text, blob and null stay
// apart: a stored 3 and a stored 3.0 are different values.
using Null = std::monostate;
using Blob = std::vector<unsigned char>;
using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;

// Any failure reported by SQLite. The text is "<what was attempted>: <SQLite's
// message>"; it never carries the passphrase, which is handed over only
// through sqlite3_key and never becomes part of a statement.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const std::string& what);
    int code() const noexcept { return code_; }

private:
    int code_;
};

class Connection;

// One prepared statement; parameters are bound by position, starting at 1.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const Value& value);
    // Binds values[0] to parameter 1, values[1] to parameter 2 and so on.
    void bind_all(const std::vector<Value>& values);
    // Runs one step: true when a result row is ready, false when the statement is done.
    bool step();
    // Steps until the statement is done, ignoring any result rows.
    void run();
    // Makes the statement ready to run again; the bindings stay.
    void reset();

    int column_count() const;
    std::string column_name(int index) const;
    // The column of the current row, with the kind SQLite holds it in.
    Value column(int index) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt);
    [[noreturn]] void fail(int code, std::string_view what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Whether opening may create the file.
enum class OpenMode { create, existing };

// One open connection to an encrypted database file.
class Connection {
public:
    // A statement meeting another connection's lock tries again every
    // millisecond, for at least this long in all, before it fails with
    // "database is locked".
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    // Opens `path`, keys it with `passphrase` through sqlite3_key, issues the
    // cipher settings every connection to the trades database uses, in their
    // order, sets the busy time-out and reads the schema once, so a wrong key
    // or a file that is not an encrypted database fails here.
    static Connection open_encrypted(const std::filesystem::path& path, std::string_view passphrase,
                                     OpenMode mode = OpenMode::create);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs statements that take no parameters (fixed texts of our own only).
    void exec(std::string_view sql);
    // Prepares the first statement of `sql`; `tail`, when given, receives the
    // rest of the text.
    Statement prepare(std::string_view sql, std::string_view* tail = nullptr);
    // True while a transaction is open on this connection.
    bool in_transaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    sqlite3* handle() const noexcept { return db_; }

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

// Opens a transaction and rolls it back on destruction unless commit() ran.
// Declared after the lock that guards the connection, it is destroyed first,
// so a failed operation never leaves its transaction open once the lock is free.
class TransactionGuard {
public:
    enum class Mode { deferred, immediate };

    explicit TransactionGuard(Connection& conn, Mode mode = Mode::immediate);
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    ~TransactionGuard();

    void commit();

private:
    Connection& conn_;
    bool done_ = false;
};

// Rolls back whatever transaction is open on `conn`; never fails.
void rollback_quietly(Connection& conn) noexcept;

}  // namespace custom_dtc_client
