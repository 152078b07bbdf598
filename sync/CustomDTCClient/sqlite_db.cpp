#include "CustomDTCClient/sqlite_db.h"

#include <chrono>
#include <limits>
#include <thread>
#include <utility>

namespace custom_dtc_client {

namespace {

// Issued right after the key, in this order, by every connection to the
// trades database: both programs must derive the same page key.
constexpr std::string_view CIPHER_SETTINGS[] = {
    "PRAGMA cipher_page_size = 4096;",
    "PRAGMA kdf_iter = 256000;",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA512;",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA512;",
    "PRAGMA cipher_use_hmac = ON;",
};

std::string message_of(sqlite3* db) {
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    return msg ? msg : "unknown database error";
}

// A short form of a statement for error texts: enough to tell which one failed.
std::string abbreviated(const char* sql) {
    constexpr std::size_t LIMIT = 60;
    std::string text = sql ? sql : "";
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() > LIMIT) text = text.substr(0, LIMIT) + "...";
    return text;
}

// SQLite's own busy handler sleeps up to 100 ms between tries; the journal's
// lock is free only for moments between its store calls, and such a try
// would nearly always miss them. One try per millisecond, for at least
// BUSY_TIMEOUT_MS in all.
constexpr int BUSY_POLL_MS = 1;

int wait_one_poll(void*, int tries) {
    if (tries * BUSY_POLL_MS >= Connection::BUSY_TIMEOUT_MS) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(BUSY_POLL_MS));
    return 1;
}

int checked_size(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw DatabaseError(SQLITE_TOOBIG, "cannot bind value: it is too large");
    return static_cast<int>(size);
}

}  // namespace

DatabaseError::DatabaseError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::fail(int code, std::string_view what) const {
    throw DatabaseError(code, std::string(what) + " [" + abbreviated(sqlite3_sql(stmt_)) + "]: " + message_of(db_));
}

void Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<Null>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        rc = sqlite3_bind_text(stmt_, index, s->c_str(), checked_size(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<Blob>(&value)) {
        // A null data pointer would bind NULL, not an empty blob.
        rc = b->empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                        : sqlite3_bind_blob(stmt_, index, b->data(), checked_size(b->size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(rc, "cannot bind parameter " + std::to_string(index));
}

void Statement::bind_all(const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i + 1), values[i]);
}

bool Statement::step() {
    // Text holding only blanks or a comment prepares to no statement.
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc, "statement failed");
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

std::string Statement::column_name(int index) const {
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? name : "";
}

Value Statement::column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return std::int64_t{sqlite3_column_int64(stmt_, index)};
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, index);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        const int size = sqlite3_column_bytes(stmt_, index);
        return std::string(text ? text : "", static_cast<std::size_t>(size));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, index));
        const int size = sqlite3_column_bytes(stmt_, index);
        return data ? Blob(data, data + size) : Blob{};
    }
    default:
        return Null{};
    }
}

// --------------------------------------------------------------- Connection

Connection Connection::open_encrypted(const std::filesystem::path& path, std::string_view passphrase,
                                      OpenMode mode) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == OpenMode::create) flags |= SQLITE_OPEN_CREATE;
    const std::u8string utf8_path = path.u8string();
    const std::string name(utf8_path.begin(), utf8_path.end());

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // The handle exists even when opening failed and must be closed either way.
    Connection conn(raw);
    if (rc != SQLITE_OK) throw DatabaseError(rc, "cannot open database " + name + ": " + message_of(raw));

    sqlite3_busy_handler(raw, wait_one_poll, nullptr);
    const int key_rc = sqlite3_key(raw, passphrase.data(), checked_size(passphrase.size()));
    if (key_rc != SQLITE_OK) throw DatabaseError(key_rc, "cannot key database " + name + ": " + message_of(raw));
    for (std::string_view pragma : CIPHER_SETTINGS) conn.exec(pragma);

    // SQLCipher checks the key only when it first reads a page.
    try {
        conn.exec("SELECT count(*) FROM sqlite_master;");
    } catch (const DatabaseError& e) {
        throw DatabaseError(e.code(), "cannot read database " + name +
                                          " (wrong passphrase or not an encrypted database): " + message_of(raw));
    }
    return conn;
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

// Closing with a transaction open rolls it back.
Connection::~Connection() { sqlite3_close_v2(db_); }

void Connection::exec(std::string_view sql) {
    const std::string text(sql);
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : message_of(db_);
        sqlite3_free(err);
        throw DatabaseError(rc, "statement failed [" + abbreviated(text.c_str()) + "]: " + msg);
    }
}

Statement Connection::prepare(std::string_view sql, std::string_view* tail) {
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), checked_size(sql.size()), &stmt, &rest);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw DatabaseError(rc, "cannot prepare statement [" + abbreviated(std::string(sql).c_str()) +
                                    "]: " + message_of(db_));
    }
    if (tail) *tail = rest ? sql.substr(static_cast<std::size_t>(rest - sql.data())) : std::string_view{};
    return Statement(db_, stmt);
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t Connection::changes() const { return sqlite3_changes64(db_); }

// --------------------------------------------------------- TransactionGuard

TransactionGuard::TransactionGuard(Connection& conn, Mode mode) : conn_(conn) {
    // IMMEDIATE takes the write lock up front, where the busy time-out can
    // wait for it, instead of failing midway when a read lock cannot be upgraded.
    conn_.exec(mode == Mode::immediate ? "BEGIN IMMEDIATE TRANSACTION;" : "BEGIN TRANSACTION;");
}

TransactionGuard::~TransactionGuard() {
    if (!done_) rollback_quietly(conn_);
}

void TransactionGuard::commit() {
    conn_.exec("COMMIT;");
    done_ = true;
}

void rollback_quietly(Connection& conn) noexcept {
    // Some errors (a full disk, an I/O error) have rolled back already.
    if (conn.handle() && conn.in_transaction()) sqlite3_exec(conn.handle(), "ROLLBACK;", nullptr, nullptr, nullptr);
}

}  // namespace custom_dtc_client
