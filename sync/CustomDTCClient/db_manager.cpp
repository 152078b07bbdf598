#include "CustomDTCClient/db_manager.h"

#include "CustomDTCClient/db_passphrase.h"
#include "CustomDTCClient/db_values.h"
#include "CustomDTCClient/decimal_text.h"
#include "CustomDTCClient/dtc_dates.h"
#include "CustomDTCClient/trade_hash.h"
#include "CustomDTCClient/write_steps.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace custom_dtc_client {

namespace {

// A column as declared in the file, and the message key it is filled from
// (empty for columns no message fills).
struct Column {
    std::string_view name;
    std::string_view declaration;
    std::string_view key = {};
};

struct Table {
    std::string_view name;
    std::span<const Column> columns;
};

struct Index {
    std::string_view name;
    std::string_view table;
    std::string_view columns;
};

constexpr Column ACCOUNTS[] = {
    {"trade_account", "TEXT PRIMARY KEY"},
    {"current_balance", "REAL DEFAULT 0"},
    {"base_capital", "REAL DEFAULT 0"},
    {"last_update", "TEXT"},
};

// trades_temp holds the first twelve columns of trades.
constexpr std::size_t TRADES_TEMP_COLUMNS = 12;
constexpr Column TRADES[] = {
    {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"trade_hash", "TEXT"},
    {"trade_account", "TEXT"},
    {"open_datetime", "TEXT"},
    {"close_datetime", "TEXT"},
    {"symbol", "TEXT"},
    {"entry_price", "REAL"},
    {"exit_price", "REAL"},
    {"profit_loss", "REAL"},
    {"quantity", "REAL"},
    {"fees", "REAL"},
    {"trade_type", "TEXT"},
    {"remarks", "TEXT"},
    {"evaluation", "REAL"},
    {"emotion_state", "TEXT"},
    {"screenshot", "BLOB"},
};

constexpr Column STATISTICS[] = {
    {"trade_account", "TEXT PRIMARY KEY"},
    {"closed_trades_profit_loss", "REAL DEFAULT 0"},
    {"total_trades", "INTEGER DEFAULT 0"},
    {"total_filled_quantity", "REAL DEFAULT 0"},
};

constexpr Column SYNC_STATUS[] = {
    {"trade_account", "TEXT PRIMARY KEY"},
    {"last_sync", "TEXT"},
    {"status", "TEXT"},
};

constexpr Column ACCOUNT_BALANCE[] = {
    {"trade_account", "TEXT PRIMARY KEY", "TradeAccount"},
    {"request_id", "INTEGER", "RequestID"},
    {"cash_balance", "REAL", "CashBalance"},
    {"balance_available", "REAL", "BalanceAvailableForNewPositions"},
    {"account_currency", "TEXT", "AccountCurrency"},
    {"securities_value", "REAL", "SecuritiesValue"},
    {"margin_requirement", "REAL", "MarginRequirement"},
    {"total_number_messages", "INTEGER", "TotalNumberMessages"},
    {"message_number", "INTEGER", "MessageNumber"},
    {"no_account_balances", "INTEGER", "NoAccountBalances"},
    {"unsolicited", "INTEGER", "Unsolicited"},
    {"last_update", "TEXT"},
};

constexpr Column POSITIONS[] = {
    {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"request_id", "INTEGER", "RequestID"},
    {"symbol", "TEXT", "Symbol"},
    {"exchange", "TEXT", "Exchange"},
    {"trade_account", "TEXT", "TradeAccount"},
    {"quantity", "REAL", "Quantity"},
    {"average_price", "REAL", "AveragePrice"},
    {"position_identifier", "TEXT", "PositionIdentifier"},
    {"margin_requirement", "REAL", "MarginRequirement"},
    // The server's value, unconverted: the column's affinity makes it a text.
    {"entry_datetime", "TEXT", "EntryDateTime"},
    {"open_profit_loss", "REAL", "OpenProfitLoss"},
    {"high_price", "REAL", "HighPriceDuringPosition"},
    {"low_price", "REAL", "LowPriceDuringPosition"},
    {"quantity_limit", "REAL", "QuantityLimit"},
    {"no_positions", "INTEGER", "NoPositions"},
    {"unsolicited", "INTEGER", "Unsolicited"},
    {"last_update", "TEXT"},
};

// In creation order.
const Table TABLES[] = {
    {"accounts", ACCOUNTS},
    {"trades", TRADES},
    {"trades_temp", std::span<const Column>(TRADES).first(TRADES_TEMP_COLUMNS)},
    {"statistics", STATISTICS},
    {"sync_status", SYNC_STATUS},
    {"account_balance", ACCOUNT_BALANCE},
    {"positions", POSITIONS},
};

constexpr Index INDEXES[] = {
    {"idx_trades_account_close", "trades", "trade_account, close_datetime"},
    {"idx_trades_trade_hash", "trades", "trade_hash"},
    {"idx_trades_temp_trade_hash", "trades_temp", "trade_hash"},
    {"idx_account_balance_trade_account", "account_balance", "trade_account"},
};

// The columns a merge copies from trades_temp into trades: trade_hash is the
// identity and is not updated, but is inserted.
constexpr std::string_view MERGED_COLUMNS[] = {
    "trade_account", "open_datetime", "close_datetime", "symbol", "entry_price",
    "exit_price",    "profit_loss",   "quantity",       "fees",   "trade_type",
};

// The journal's annotations; a database the journal never opened may lack
// the last two.
constexpr std::string_view ANNOTATION_COLUMNS[] = {"remarks", "evaluation", "emotion_state", "screenshot"};

// The page cache of the client's connection, in KiB: a 100,000-trade history
// with its staged copy and indexes fits in it.
constexpr int CACHE_KIB = 128 * 1024;

// Staged rows removed per step when a cycle empties trades_temp.
constexpr std::size_t CLEAR_STEP_ROWS = 4000;

constexpr int PRICE_DECIMALS = 4;
constexpr int MONEY_DECIMALS = 2;

std::string create_table_sql(const Table& table) {
    std::string sql = "CREATE TABLE IF NOT EXISTS ";
    sql += table.name;
    sql += " (";
    bool first = true;
    for (const Column& c : table.columns) {
        if (!first) sql += ", ";
        first = false;
        sql += c.name;
        sql += ' ';
        sql += c.declaration;
    }
    sql += ");";
    return sql;
}

std::string create_index_sql(const Index& index) {
    return "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON " + std::string(index.table) + " (" +
           std::string(index.columns) + ");";
}

std::string joined(std::span<const std::string_view> names, std::string_view prefix = {}) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += prefix;
        out += n;
    }
    return out;
}

// "INSERT OR REPLACE INTO table (all columns but id) VALUES (?1, ...)".
std::string insert_all_sql(std::string_view table, std::span<const Column> columns) {
    std::string names;
    std::string params;
    int n = 0;
    for (const Column& c : columns) {
        if (c.name == "id") continue;
        if (n) {
            names += ", ";
            params += ", ";
        }
        names += c.name;
        params += '?';
        params += std::to_string(++n);
    }
    return "INSERT OR REPLACE INTO " + std::string(table) + " (" + names + ") VALUES (" + params + ");";
}

// The received values of `columns` from `map`, then the stamp for last_update.
std::vector<Value> received_values(std::span<const Column> columns, const lib::Json& map) {
    std::vector<Value> values;
    for (const Column& c : columns) {
        if (c.key.empty()) continue;
        const auto it = map.find(c.key);
        values.push_back(it == map.end() ? Value{Null{}} : value_from_json(*it));
    }
    values.emplace_back(utc_stamp_now());
    return values;
}

void require_map(const lib::Json& map, std::string_view what) {
    if (!map.is_object()) throw std::invalid_argument(std::string(what) + " must be a keyed map");
}

// A key that is absent or null reads as null.
const lib::Json& field(const lib::Json& map, std::string_view key) {
    static const lib::Json NONE;
    const auto it = map.find(key);
    return it == map.end() ? NONE : *it;
}

bool is_zero(const lib::Json& v) { return v.is_number() && v.get<double>() == 0.0; }

// The traded quantity, stored as received.
Value trade_quantity(const lib::Json& trade) {
    for (std::string_view key : {"EntryQuantity", "ExitQuantity"}) {
        const lib::Json& v = field(trade, key);
        if (!v.is_null() && !is_zero(v)) return value_from_json(v);
    }
    return value_from_json(field(trade, "MaxOpenQuantity"));
}

// A price or money value: absent counts as 0, integers stay as received,
// reals are rounded; anything else is refused.
Value rounded_amount(const lib::Json& trade, std::string_view key, int decimals) {
    const lib::Json& v = field(trade, key);
    if (v.is_null()) return std::int64_t{0};
    if (v.is_number_float()) return round_decimals(v.get<double>(), decimals);
    if (v.is_number_integer()) return value_from_json(v);
    throw std::invalid_argument(std::string(key) + " is not a number: " + v.dump());
}

std::string_view trade_type_text(const lib::Json& v) {
    if (v.is_number()) {
        const double type = v.get<double>();
        if (type == 1.0) return "BUY";
        if (type == 2.0) return "SELL";
    }
    return "UNKNOWN";
}

Value text_or_null(const std::optional<std::string>& text) {
    return text ? Value{*text} : Value{Null{}};
}

std::set<std::string> column_names(Connection& conn, std::string_view table) {
    Statement st = conn.prepare("SELECT name FROM pragma_table_info(?1);");
    st.bind(1, std::string(table));
    std::set<std::string> names;
    while (st.step()) {
        const Value name = st.column(0);
        if (const auto* text = std::get_if<std::string>(&name)) names.insert(*text);
    }
    return names;
}

// The first staged row's values for one stored row of the account whose hash
// was received (?2 its id): identical trades stage identical values. Both
// look-ups of trades_temp go through its hash index: the statement runs once
// per changed row, so a subquery that reads all staged rows would make the
// merge of a changed history quadratic.
const std::string& update_sql() {
    static const std::string sql = "UPDATE trades SET (" + joined(MERGED_COLUMNS) + ") = (SELECT " +
                                   joined(MERGED_COLUMNS, "t.") +
                                   " FROM trades_temp AS t WHERE t.trade_hash = trades.trade_hash ORDER BY t.id"
                                   " LIMIT 1) WHERE trades.id = ?2 AND trades.trade_account = ?1 AND"
                                   " EXISTS (SELECT 1 FROM trades_temp AS r WHERE r.trade_hash = trades.trade_hash"
                                   " AND r.trade_account = ?1);";
    return sql;
}

// One staged row (?1 its id) appended to trades.
const std::string& insert_sql() {
    static const std::string sql = "INSERT INTO trades (trade_hash, " + joined(MERGED_COLUMNS) +
                                   ") SELECT t.trade_hash, " + joined(MERGED_COLUMNS, "t.") +
                                   " FROM trades_temp AS t WHERE t.id = ?1;";
    return sql;
}

// One stored row (?2 its id) of the account whose hash was not received. The
// conditions are checked again as it is deleted: the journal may have
// annotated it meanwhile. Only the annotation columns the file has are looked
// at: the journal adds emotion_state and screenshot when it first opens the file.
// That the account has staged trades at all is not asked again: the plan
// lists no row to delete otherwise, and trades_temp cannot change while the
// merge holds the lock; asked per row, it would read the staged trades of
// the accounts before it each time.
std::string delete_sql(const std::set<std::string>& trades_columns) {
    std::string sql =
        "DELETE FROM trades WHERE id = ?2 AND trade_account = ?1 AND trade_hash IS NOT NULL"
        " AND NOT EXISTS (SELECT 1 FROM trades_temp AS t WHERE t.trade_account = ?1"
        " AND t.trade_hash = trades.trade_hash)";
    for (std::string_view column : ANNOTATION_COLUMNS) {
        if (!trades_columns.count(std::string(column))) continue;
        sql += " AND coalesce(length(";
        sql += column;
        sql += "), 0) = 0";
    }
    sql += ';';
    return sql;
}

// Every staged trade with the stored row of the same hash, if any, in staged
// order: whether the staged row is the account's, the stored row's id, whether
// it is the account's, and whether any merged value differs from it.
const std::string& staged_against_stored_sql() {
    static const std::string sql = [] {
        std::string differs;
        for (std::string_view column : MERGED_COLUMNS) {
            if (!differs.empty()) differs += " OR ";
            differs += "t." + std::string(column) + " IS NOT s." + std::string(column);
        }
        return "SELECT t.id, t.trade_hash, coalesce(t.trade_account = ?1, 0), s.id,"
               " coalesce(s.trade_account = ?1, 0), coalesce(" +
               differs +
               ", 0) FROM trades_temp AS t LEFT JOIN trades AS s ON s.trade_hash = t.trade_hash"
               " WHERE t.trade_hash IS NOT NULL ORDER BY t.id;";
    }();
    return sql;
}

// What a merge of one account writes, worked out by reading alone.
struct MergePlan {
    std::vector<std::int64_t> changed;  // stored rows whose received values differ
    std::vector<std::int64_t> added;    // staged rows whose hash no stored row has, in staged order
    // For each added row, whether a step may end after it: rows sharing a
    // hash go into one step, so that a kill between steps cannot leave one
    // of two identical trades stored and the other for ever judged stored.
    std::vector<bool> may_end_after;
    std::vector<std::int64_t> vanished;  // stored rows of the account whose hash was not received
};

std::int64_t integer_of(const Value& value) {
    const auto* i = std::get_if<std::int64_t>(&value);
    return i ? *i : 0;
}

MergePlan plan_merge(Connection& conn, const Value& account) {
    MergePlan plan;
    std::vector<std::int64_t> received;  // stored rows of the account whose hash was received
    std::vector<std::string> added_hashes;
    bool account_staged = false;
    {
        Statement st = conn.prepare(staged_against_stored_sql());
        st.bind(1, account);
        while (st.step()) {
            const std::int64_t staged_id = integer_of(st.column(0));
            const bool own = integer_of(st.column(2)) != 0;
            account_staged = account_staged || own;
            const Value stored = st.column(3);
            if (std::holds_alternative<Null>(stored)) {
                plan.added.push_back(staged_id);
                added_hashes.push_back(std::get<std::string>(st.column(1)));
            } else if (own && integer_of(st.column(4)) != 0) {
                received.push_back(integer_of(stored));
                if (integer_of(st.column(5)) != 0) plan.changed.push_back(integer_of(stored));
            }
        }
    }
    std::sort(plan.changed.begin(), plan.changed.end());
    plan.changed.erase(std::unique(plan.changed.begin(), plan.changed.end()), plan.changed.end());

    // A step may end after an added row once no hash seen so far comes again later.
    std::unordered_map<std::string_view, std::size_t> last_of;
    for (std::size_t i = 0; i < added_hashes.size(); ++i) last_of[added_hashes[i]] = i;
    plan.may_end_after.resize(plan.added.size());
    std::size_t open_until = 0;
    for (std::size_t i = 0; i < added_hashes.size(); ++i) {
        open_until = std::max(open_until, last_of[added_hashes[i]]);
        plan.may_end_after[i] = open_until == i;
    }

    if (account_staged) {
        std::sort(received.begin(), received.end());
        Statement st = conn.prepare("SELECT id FROM trades WHERE trade_account = ?1 AND trade_hash IS NOT NULL;");
        st.bind(1, account);
        while (st.step()) {
            const std::int64_t id = integer_of(st.column(0));
            if (!std::binary_search(received.begin(), received.end(), id)) plan.vanished.push_back(id);
        }
    }
    return plan;
}

lib::Json pick_keys(const lib::Json& message_map, std::span<const Column> columns) {
    require_map(message_map, "a received message");
    lib::Json out = lib::Json::object();
    for (const Column& c : columns)
        if (!c.key.empty()) out[std::string(c.key)] = field(message_map, c.key);
    return out;
}

}  // namespace

DBManager::DBManager(std::filesystem::path db_path) : DBManager(db_path, database_passphrase(db_path)) {}

DBManager::DBManager(std::filesystem::path db_path, std::string passphrase, StepLimits steps)
    : db_path_(std::move(db_path)), passphrase_(std::move(passphrase)), conn_(open_connection()), steps_(steps) {}

namespace {

void create_tables_in(Connection& conn) {
    TransactionGuard tx(conn);
    for (const Table& table : TABLES) conn.exec(create_table_sql(table));
    for (const Index& index : INDEXES) conn.exec(create_index_sql(index));
    tx.commit();
}

// Errors that a connection keeps once it has met them, and a fresh one may not.
bool fresh_connection_may_cure(int code) {
    switch (code & 0xff) {  // the primary code of an extended one
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

}  // namespace

Connection DBManager::open_connection() const {
    // The key and the cipher settings are issued as it opens.
    Connection conn = Connection::open_encrypted(db_path_, passphrase_);
    conn.exec("PRAGMA journal_mode = DELETE;");
    conn.exec("PRAGMA synchronous = NORMAL;");
    // Every cycle reads the whole history of each account, by hash; with
    // SQLite's default cache of 2 MB the pages of a large history are read
    // and deciphered again for nearly every row. The cache lives in this
    // process only and changes nothing in the file.
    conn.exec("PRAGMA cache_size = -" + std::to_string(CACHE_KIB) + ";");
    create_tables_in(conn);
    return conn;
}

void DBManager::note_failure() noexcept {
    try {
        throw;
    } catch (const DatabaseError& error) {
        if (fresh_connection_may_cure(error.code())) needs_new_connection_ = true;
    } catch (...) {
    }
}

template <typename F>
decltype(auto) DBManager::noting_failures(F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (...) {
        note_failure();
        throw;
    }
}

bool DBManager::renew_connection_if_needed() {
    if (!needs_new_connection_.load()) return false;
    std::lock_guard<std::mutex> hold(lock_);
    try {
        conn_ = open_connection();
    } catch (const DatabaseError&) {
        return false;  // the current connection stays; the operations' own errors say why
    }
    needs_new_connection_ = false;
    return true;
}

void DBManager::create_tables() {
    std::lock_guard<std::mutex> hold(lock_);
    noting_failures([&] { create_tables_in(conn_); });
}

void DBManager::insert_account(const lib::Json& account_data) {
    require_map(account_data, "an account");
    auto value_or_zero = [&](std::string_view key) {
        const auto it = account_data.find(key);
        return it == account_data.end() ? Value{std::int64_t{0}} : value_from_json(*it);
    };
    const Value account = value_from_json(field(account_data, "trade_account"));
    const Value balance = value_or_zero("current_balance");
    const Value base_capital = value_or_zero("base_capital");
    const Value stamp = utc_stamp_now();

    std::lock_guard<std::mutex> hold(lock_);
    noting_failures([&] {
        TransactionGuard tx(conn_);
        // A file of an older layout has no base_capital column; it is left as it
        // is (the journal adds the column) and the account is still recorded.
        if (column_names(conn_, "accounts").count("base_capital")) {
            Statement st = conn_.prepare(
                "INSERT OR IGNORE INTO accounts (trade_account, current_balance, base_capital, last_update)"
                " VALUES (?1, ?2, ?3, ?4);");
            st.bind_all({account, balance, base_capital, stamp});
            st.run();
        } else {
            Statement st = conn_.prepare(
                "INSERT OR IGNORE INTO accounts (trade_account, current_balance, last_update) VALUES (?1, ?2, ?3);");
            st.bind_all({account, balance, stamp});
            st.run();
        }
        tx.commit();
    });
}

void DBManager::insert_row(const std::string& sql, const std::vector<Value>& values) {
    std::lock_guard<std::mutex> hold(lock_);
    noting_failures([&] {
        TransactionGuard tx(conn_);
        Statement st = conn_.prepare(sql);
        st.bind_all(values);
        st.run();
        tx.commit();
    });
}

void DBManager::insert_account_balance(const lib::Json& balance_data) {
    require_map(balance_data, "a balance");
    static const std::string sql = insert_all_sql("account_balance", ACCOUNT_BALANCE);
    insert_row(sql, received_values(ACCOUNT_BALANCE, balance_data));
}

void DBManager::insert_position_update(const lib::Json& position_data) {
    require_map(position_data, "a position");
    // The generated id is the only key, so "OR REPLACE" never replaces: every
    // message adds a row.
    static const std::string sql = insert_all_sql("positions", POSITIONS);
    insert_row(sql, received_values(POSITIONS, position_data));
}

void DBManager::clear_trades_temp() {
    std::lock_guard<std::mutex> hold(lock_);
    noting_failures([&] {
        // A large history in one DELETE would hold the lock for its whole
        // length; each part is a step of its own, and the first row of a cycle
        // is staged only once all of them are gone.
        SteppedWrite steps(conn_, &pacer_, {1, steps_.budget}, &stopped_);
        Statement remove =
            conn_.prepare("DELETE FROM trades_temp WHERE id IN (SELECT id FROM trades_temp ORDER BY id LIMIT ?1);");
        remove.bind(1, static_cast<std::int64_t>(CLEAR_STEP_ROWS));
        for (;;) {
            steps.begin_row();
            remove.run();
            remove.reset();
            const bool more = conn_.changes() > 0;
            steps.end_row();
            if (!more) break;
        }
        steps.commit();
    });
}

namespace {

const std::string& insert_trade_temp_sql() {
    static const std::string sql =
        "INSERT INTO trades_temp (trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price,"
        " exit_price, profit_loss, quantity, fees, trade_type) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11);";
    return sql;
}

}  // namespace

StagedRow DBManager::staged_row(const lib::Json& trade_data) {
    require_map(trade_data, "a trade");
    return {
        compute_trade_hash(trade_data),
        value_from_json(field(trade_data, "TradeAccount")),
        text_or_null(trade_time_text(field(trade_data, "EntryDateTime"))),
        text_or_null(trade_time_text(field(trade_data, "ExitDateTime"))),
        value_from_json(field(trade_data, "Symbol")),
        rounded_amount(trade_data, "EntryPrice", PRICE_DECIMALS),
        rounded_amount(trade_data, "ExitPrice", PRICE_DECIMALS),
        rounded_amount(trade_data, "ClosedProfitLoss", MONEY_DECIMALS),
        trade_quantity(trade_data),
        rounded_amount(trade_data, "Commission", MONEY_DECIMALS),
        std::string(trade_type_text(field(trade_data, "TradeType"))),
    };
}

void DBManager::insert_trade_temp(const lib::Json& trade_data) {
    // The row is worked out before insert_row takes the lock.
    insert_row(insert_trade_temp_sql(), staged_row(trade_data));
}

std::vector<std::string> DBManager::insert_trades_temp(const std::vector<lib::Json>& trades,
                                                       const std::function<bool(std::size_t)>& admitted,
                                                       std::size_t* staged) {
    std::vector<StagedRow> rows;
    std::vector<std::size_t> indexes;
    std::vector<std::string> errors;
    rows.reserve(trades.size());
    if (staged) *staged = 0;
    for (std::size_t i = 0; i < trades.size(); ++i) {
        try {
            rows.push_back(staged_row(trades[i]));
            indexes.push_back(i);
        } catch (const std::logic_error& e) {  // a value that is not a number, a list where a value belongs
            errors.emplace_back(e.what());
        } catch (const nlohmann::json::exception& e) {  // a text that is not UTF-8
            errors.emplace_back(e.what());
        }
    }
    if (rows.empty()) return errors;
    if (admitted)
        insert_staged_rows(rows, [&](std::size_t r) { return admitted(indexes[r]); }, staged);
    else
        insert_staged_rows(rows, {}, staged);
    return errors;
}

void DBManager::insert_staged_rows(const std::vector<StagedRow>& rows, const std::function<bool(std::size_t)>& admitted,
                                   std::size_t* staged) {
    if (staged) *staged = 0;
    if (rows.empty()) return;
    Staging staging(*this);
    try {
        staging.write(rows, admitted);
        staging.commit();
    } catch (...) {
        if (staged) *staged = staging.committed();
        throw;
    }
    if (staged) *staged = staging.committed();
}

void DBManager::Staging::write(const std::vector<StagedRow>& rows, const std::function<bool(std::size_t)>& admitted) {
    if (rows.empty()) return;
    if (!hold_.owns_lock()) hold_.lock();
    try {
        if (!steps_) steps_.emplace(db_.conn_, &db_.pacer_, db_.steps_, &db_.stopped_);
        if (!insert_) insert_.emplace(db_.conn_.prepare(insert_trade_temp_sql()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (admitted && !admitted(r)) continue;
            steps_->begin_row();
            insert_->bind_all(rows[r]);
            insert_->run();
            insert_->reset();
            ++written_;
            steps_->end_row();
            // A full step commits here, and the next row begins another.
            if (!steps_->open()) {
                committed_ += written_;
                written_ = 0;
            }
        }
    } catch (...) {
        db_.note_failure();
        // A stop commits the open step before it ends the write.
        if (steps_ && !steps_->open()) committed_ += written_;
        abandon();
        throw;
    }
    if (!steps_->open()) release();
}

void DBManager::Staging::commit() {
    if (!steps_) return;
    try {
        steps_->commit();
    } catch (...) {
        db_.note_failure();
        abandon();
        throw;
    }
    committed_ += written_;
    written_ = 0;
    release();
}

void DBManager::Staging::release() noexcept {
    // Nothing is kept under the lock until the next row.
    insert_.reset();
    steps_.reset();
    if (hold_.owns_lock()) hold_.unlock();
}

void DBManager::Staging::abandon() noexcept {
    written_ = 0;
    release();  // an open step rolls back with its write
}

void DBManager::sync_trades_with_temp(const std::string& current_account) {
    std::lock_guard<std::mutex> hold(lock_);
    noting_failures([&] { merge_locked(current_account); });
}

bool DBManager::sync_trades_with_temp_if(const std::string& current_account, const std::function<bool()>& whole) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!whole()) return false;
    noting_failures([&] { merge_locked(current_account); });
    return true;
}

void DBManager::merge_locked(const std::string& current_account) {
    // Nothing to gain from reading the history once no step may follow.
    if (stopped_) throw WriteStopped();
    const Value account = current_account;
    // Read first, without the write lock: an unchanged history then writes
    // nothing but its status row, and no step holds the lock while the
    // whole history is compared.
    const MergePlan plan = plan_merge(conn_, account);

    SteppedWrite steps(conn_, &pacer_, steps_, &stopped_);
    // Runs `statement` once per row id, bound at `parameter`; a step may end
    // after a row unless `may_end_after` says otherwise.
    const auto each_row = [&](Statement& statement, int parameter, const std::vector<std::int64_t>& ids,
                              const std::vector<bool>* may_end_after = nullptr) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            steps.begin_row();
            statement.bind(parameter, ids[i]);
            statement.run();
            statement.reset();
            steps.end_row(!may_end_after || (*may_end_after)[i]);
        }
    };

    Statement update = conn_.prepare(update_sql());
    update.bind(1, account);
    each_row(update, 2, plan.changed);

    Statement insert = conn_.prepare(insert_sql());
    each_row(insert, 1, plan.added, &plan.may_end_after);

    if (!plan.vanished.empty()) {
        // The journal may add columns at any time, so the layout is read per merge.
        Statement remove = conn_.prepare(delete_sql(column_names(conn_, "trades")));
        remove.bind(1, account);
        each_row(remove, 2, plan.vanished);
    }

    steps.begin_row();
    Statement status = conn_.prepare(
        "INSERT OR REPLACE INTO sync_status (trade_account, last_sync, status) VALUES (?1, ?2, ?3);");
    status.bind_all({account, utc_stamp_now(), std::string("SYNCED")});
    status.run();
    steps.end_row(false);
    steps.commit();
}

void DBManager::update_statistics(const std::string& current_account, double closed_pl, std::int64_t total_trades,
                                  double filled_qty) {
    std::lock_guard<std::mutex> hold(lock_);
    noting_failures([&] {
        TransactionGuard tx(conn_);
        Statement st = conn_.prepare(
            "INSERT OR REPLACE INTO statistics (trade_account, closed_trades_profit_loss, total_trades,"
            " total_filled_quantity) VALUES (?1, ?2, ?3, ?4);");
        st.bind_all({current_account, closed_pl, total_trades, filled_qty});
        st.run();
        tx.commit();
    });
}

lib::Json balance_map(const lib::Json& message_map) { return pick_keys(message_map, ACCOUNT_BALANCE); }

lib::Json position_map(const lib::Json& message_map) { return pick_keys(message_map, POSITIONS); }

}  // namespace custom_dtc_client
