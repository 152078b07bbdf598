// The trades database file: SQLCipher 4 encryption with our settings, and its exact schema.
#include "test_support.h"

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace custom_dtc_client::testing {
namespace {

// Checks what DBManager leaves in its file by looking at it from two sides: through the manager
// itself, where rows_of gives each row as a JSON text, and through connections or plain file reads
// that bypass it. The fixture supplies only a path in a scratch directory, so a test decides
// whether the file is first made by DBManager or laid out by hand. Where a test opens the file a
// second time to see what was stored, an inner block closes the first connection beforehand.
class DatabaseFile : public ::testing::Test {
protected:
    ScratchDir dir;
    // Must stay below dir, since members are initialized in order of declaration and this path is
    // built from it.
    std::filesystem::path file = dir / "trades.db";
};

// Runs `sql` on a connection opened by hand with `key` (none when null) and
// `extra` settings, bypassing our layer, and returns SQLite's result code.
int raw_read(const std::filesystem::path& file, const char* key, const char* extra = nullptr) {
    // Only the result of the last query is returned. Opening and keying do not tell whether the
    // key is right: SQLite reads the file at the first statement that needs a page, so the SELECT
    // on sqlite_master is what yields SQLITE_OK or SQLITE_NOTADB. Without SQLITE_OPEN_CREATE a
    // missing file is an error instead of a new empty database.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (key) sqlite3_key(db, key, static_cast<int>(std::strlen(key)));
    // Cipher settings take effect only between giving the key and the first page read, so this has
    // to stay between those two calls.
    if (extra) sqlite3_exec(db, extra, nullptr, nullptr, nullptr);
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return rc;
}

TEST_F(DatabaseFile, is_a_sqlcipher_4_file_with_our_cipher_settings) {
    {
        DBManager db(file, TEST_PASSPHRASE);
        EXPECT_EQ(rows_of(db, "PRAGMA cipher_version;"), std::vector<std::string>{R"({"cipher_version":"4.5.5 community"})"});
        EXPECT_EQ(rows_of(db, "PRAGMA cipher_page_size;"), std::vector<std::string>{R"({"cipher_page_size":"4096"})"});
        EXPECT_EQ(rows_of(db, "PRAGMA kdf_iter;"), std::vector<std::string>{R"({"kdf_iter":"256000"})"});
        EXPECT_EQ(rows_of(db, "PRAGMA cipher_hmac_algorithm;"),
                  std::vector<std::string>{R"({"cipher_hmac_algorithm":"HMAC_SHA512"})"});
        EXPECT_EQ(rows_of(db, "PRAGMA cipher_kdf_algorithm;"),
                  std::vector<std::string>{R"({"cipher_kdf_algorithm":"PBKDF2_HMAC_SHA512"})"});
        EXPECT_EQ(rows_of(db, "PRAGMA journal_mode;"), std::vector<std::string>{R"({"journal_mode":"delete"})"});
        // 1 is SQLite's number for NORMAL. It comes back as an integer, while the cipher settings
        // above come back as texts, hence the missing quotes.
        EXPECT_EQ(rows_of(db, "PRAGMA synchronous;"), std::vector<std::string>{R"({"synchronous":1})"});
    }

    std::ifstream in(file, std::ios::binary);
    std::array<char, 16> header{};
    in.read(header.data(), header.size());
    // A plain SQLite file begins with this 16-byte text, its final zero byte included. The
    // explicit length 16 keeps that zero, which a string built from the literal alone would lose.
    EXPECT_NE(std::string(header.data(), header.size()), std::string("SQLite format 3\0", 16));

    EXPECT_EQ(raw_read(file, TEST_PASSPHRASE), SQLITE_OK) << "the SQLCipher 4 defaults read it";
    EXPECT_EQ(raw_read(file, nullptr), SQLITE_NOTADB) << "no key";
    EXPECT_EQ(raw_read(file, "another passphrase"), SQLITE_NOTADB) << "another key";
    // The passphrase is right here, but the version 3 settings derive another key and expect
    // another page layout, so the first page cannot be read.
    EXPECT_EQ(raw_read(file, TEST_PASSPHRASE, "PRAGMA cipher_compatibility = 3;"), SQLITE_NOTADB)
        << "not a SQLCipher 3 file";
}

// The journal holds the write lock for its store calls; a write of the
// client meeting it waits (up to 5 s) instead of failing at once.
TEST_F(DatabaseFile, a_write_waits_for_another_connections_write_lock) {
    // Opened before the lock is taken, so that creating the schema does not have to wait and the
    // insert below is the one write that meets the lock.
    DBManager db(file, TEST_PASSPHRASE);
    Connection journal = Connection::open_encrypted(file, TEST_PASSPHRASE, OpenMode::existing);
    // IMMEDIATE takes the write lock now; a plain BEGIN would take none until the first write and
    // the insert would meet nothing.
    journal.exec("BEGIN IMMEDIATE;");
    // The insert blocks this thread, so another one has to end the transaction. The 1.5 s are long
    // enough for the insert to meet the lock and well below the 5 s it may wait.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        journal.exec("COMMIT;");
    });
    // The macro also catches an exception, so join() below is reached; destroying a std::thread
    // that was not joined would end the whole test program.
    EXPECT_NO_THROW(db.insert_account({{"trade_account", "ACC1"}}));
    release.join();
    EXPECT_EQ(rows_of(db, "SELECT trade_account FROM accounts;"),
              std::vector<std::string>{R"({"trade_account":"ACC1"})"});
}

TEST_F(DatabaseFile, another_passphrase_fails_without_revealing_either) {
    { DBManager db(file, TEST_PASSPHRASE); }
    try {
        // Construction itself must fail: the manager reads the file while opening it, so a wrong
        // passphrase does not go unnoticed until the first query.
        DBManager db(file, "the-wrong-one");
        FAIL() << "opened with a wrong passphrase";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
        const std::string text = e.what();
        EXPECT_NE(text.find("file is not a database"), std::string::npos) << text;
        EXPECT_EQ(text.find("the-wrong-one"), std::string::npos) << text;
        EXPECT_EQ(text.find(TEST_PASSPHRASE), std::string::npos) << text;
    }
}

// PRAGMA table_info rows as "name type notnull default pk".
std::vector<std::string> columns_of(DBManager& db, const std::string& table) {
    // The table name is pasted into the SQL, so pass only plain names such as those in
    // TABLE_CASES. "notnull" is quoted because it is an SQL keyword, and ordering by cid keeps the
    // columns as declared.
    std::vector<std::string> out;
    for (const auto& row : rows_of(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('" +
                                           table + "') ORDER BY cid;")) {
        // SQLite gives the default as the text of its expression, or null when there is none,
        // shown here as "-". A REAL column current_balance with DEFAULT 0 becomes "current_balance
        // REAL 0 0 0"; a TEXT primary key without default becomes "trade_account TEXT 0 - 1".
        const auto j = nlohmann::json::parse(row);
        out.push_back(j["name"].get<std::string>() + " " + j["type"].get<std::string>() + " " +
                      std::to_string(j["notnull"].get<int>()) + " " +
                      (j["dflt_value"].is_null() ? "-" : j["dflt_value"].get<std::string>()) + " " +
                      std::to_string(j["pk"].get<int>()));
    }
    return out;
}

// One table with its expected columns, written as columns_of gives them and in declared order.
struct TableCase {
    const char* table;
    std::vector<std::string> columns;
};

// The primary keys show notnull 0 because SQLite reports only a NOT NULL written in the
// declaration. trades_temp has the first 12 of the 16 columns of trades; the four it lacks
// (remarks, evaluation, emotion_state, screenshot) are the trader's own annotations. A column
// added to the schema has to be added here at the same position.
const std::array<TableCase, 7> TABLE_CASES = {{
    {"accounts",
     {"trade_account TEXT 0 - 1", "current_balance REAL 0 0 0", "base_capital REAL 0 0 0", "last_update TEXT 0 - 0"}},
    {"trades",
     {"id INTEGER 0 - 1", "trade_hash TEXT 0 - 0", "trade_account TEXT 0 - 0", "open_datetime TEXT 0 - 0",
      "close_datetime TEXT 0 - 0", "symbol TEXT 0 - 0", "entry_price REAL 0 - 0", "exit_price REAL 0 - 0",
      "profit_loss REAL 0 - 0", "quantity REAL 0 - 0", "fees REAL 0 - 0", "trade_type TEXT 0 - 0",
      "remarks TEXT 0 - 0", "evaluation REAL 0 - 0", "emotion_state TEXT 0 - 0", "screenshot BLOB 0 - 0"}},
    {"trades_temp",
     {"id INTEGER 0 - 1", "trade_hash TEXT 0 - 0", "trade_account TEXT 0 - 0", "open_datetime TEXT 0 - 0",
      "close_datetime TEXT 0 - 0", "symbol TEXT 0 - 0", "entry_price REAL 0 - 0", "exit_price REAL 0 - 0",
      "profit_loss REAL 0 - 0", "quantity REAL 0 - 0", "fees REAL 0 - 0", "trade_type TEXT 0 - 0"}},
    {"statistics",
     {"trade_account TEXT 0 - 1", "closed_trades_profit_loss REAL 0 0 0", "total_trades INTEGER 0 0 0",
      "total_filled_quantity REAL 0 0 0"}},
    {"sync_status", {"trade_account TEXT 0 - 1", "last_sync TEXT 0 - 0", "status TEXT 0 - 0"}},
    {"account_balance",
     {"trade_account TEXT 0 - 1", "request_id INTEGER 0 - 0", "cash_balance REAL 0 - 0",
      "balance_available REAL 0 - 0", "account_currency TEXT 0 - 0", "securities_value REAL 0 - 0",
      "margin_requirement REAL 0 - 0", "total_number_messages INTEGER 0 - 0", "message_number INTEGER 0 - 0",
      "no_account_balances INTEGER 0 - 0", "unsolicited INTEGER 0 - 0", "last_update TEXT 0 - 0"}},
    {"positions",
     {"id INTEGER 0 - 1", "request_id INTEGER 0 - 0", "symbol TEXT 0 - 0", "exchange TEXT 0 - 0",
      "trade_account TEXT 0 - 0", "quantity REAL 0 - 0", "average_price REAL 0 - 0",
      "position_identifier TEXT 0 - 0", "margin_requirement REAL 0 - 0", "entry_datetime TEXT 0 - 0",
      "open_profit_loss REAL 0 - 0", "high_price REAL 0 - 0", "low_price REAL 0 - 0", "quantity_limit REAL 0 - 0",
      "no_positions INTEGER 0 - 0", "unsolicited INTEGER 0 - 0", "last_update TEXT 0 - 0"}},
}};

TEST_F(DatabaseFile, new_file_holds_exactly_the_seven_empty_tables_and_four_indexes) {
    DBManager db(file, TEST_PASSPHRASE);
    for (const TableCase& t : TABLE_CASES) {
        EXPECT_EQ(columns_of(db, t.table), t.columns) << t.table;
        EXPECT_EQ(rows_of(db, std::string("SELECT count(*) AS n FROM ") + t.table + ";"),
                  std::vector<std::string>{R"({"n":0})"})
            << t.table;
    }
    // Tables SQLite makes for itself, such as sqlite_sequence for AUTOINCREMENT, are left out by
    // their reserved prefix. Ordering by rowid gives the order of creation, so the expected list
    // depends on it.
    EXPECT_EQ(rows_of(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
                          " ORDER BY rowid;"),
              (std::vector<std::string>{R"({"name":"accounts"})", R"({"name":"trades"})", R"({"name":"trades_temp"})",
                                        R"({"name":"statistics"})", R"({"name":"sync_status"})",
                                        R"({"name":"account_balance"})", R"({"name":"positions"})"}));
    // Index, table, uniqueness and indexed columns.
    EXPECT_EQ(rows_of(db, "SELECT m.name, m.tbl_name, l.\"unique\", group_concat(i.name, ',') AS columns"
                          " FROM sqlite_master AS m, pragma_index_list(m.tbl_name) AS l, pragma_index_info(m.name) AS i"
                          " WHERE m.type = 'index' AND l.name = m.name AND m.name NOT LIKE 'sqlite_%'"
                          " GROUP BY m.name ORDER BY m.rowid;"),
              (std::vector<std::string>{
                  R"({"name":"idx_trades_account_close","tbl_name":"trades","unique":0,"columns":"trade_account,close_datetime"})",
                  R"({"name":"idx_trades_trade_hash","tbl_name":"trades","unique":0,"columns":"trade_hash"})",
                  R"({"name":"idx_trades_temp_trade_hash","tbl_name":"trades_temp","unique":0,"columns":"trade_hash"})",
                  R"({"name":"idx_account_balance_trade_account","tbl_name":"account_balance","unique":0,"columns":"trade_account"})",
              }));
}

TEST_F(DatabaseFile, reopening_changes_neither_schema_nor_rows) {
    std::vector<std::string> schema;
    {
        DBManager db(file, TEST_PASSPHRASE);
        db.insert_account({{"trade_account", "ACC1"}});
        // The sql column holds the CREATE texts, so a table dropped and made again in a different
        // wording would show up as well as a changed column.
        schema = rows_of(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name;");
    }
    DBManager db(file, TEST_PASSPHRASE);
    EXPECT_EQ(rows_of(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name;"), schema);
    EXPECT_EQ(rows_of(db, "SELECT trade_account FROM accounts;"), std::vector<std::string>{R"({"trade_account":"ACC1"})"});
}

TEST_F(DatabaseFile, older_layout_keeps_its_columns_and_still_records_accounts) {
    {
        // Lays out the file by hand before DBManager sees it: accounts without base_capital,
        // trades without emotion_state and screenshot.
        Connection conn = Connection::open_encrypted(file, TEST_PASSPHRASE);
        conn.exec("CREATE TABLE accounts (trade_account TEXT PRIMARY KEY, current_balance REAL DEFAULT 0,"
                  " last_update TEXT);");
        conn.exec("CREATE TABLE trades (id INTEGER PRIMARY KEY AUTOINCREMENT, trade_hash TEXT, trade_account TEXT,"
                  " open_datetime TEXT, close_datetime TEXT, symbol TEXT, entry_price REAL, exit_price REAL,"
                  " profit_loss REAL, quantity REAL, fees REAL, trade_type TEXT, remarks TEXT, evaluation REAL);");
    }
    DBManager db(file, TEST_PASSPHRASE);
    // The write must cope with the missing base_capital column, so it cannot rely on the current
    // layout of accounts.
    db.insert_account({{"trade_account", "ACC1"}});
    EXPECT_EQ(rows_of(db, "SELECT name FROM pragma_table_info('accounts') WHERE name = 'base_capital';"),
              std::vector<std::string>{});
    // 14 are the 16 columns of a new file less emotion_state and screenshot: opening adds none to
    // a table that already exists.
    EXPECT_EQ(rows_of(db, "SELECT count(*) AS n FROM pragma_table_info('trades');"),
              std::vector<std::string>{R"({"n":14})"});
    EXPECT_EQ(rows_of(db, "SELECT trade_account, current_balance FROM accounts;"),
              std::vector<std::string>{R"({"trade_account":"ACC1","current_balance":0.0})"});
}

}  // namespace
}  // namespace custom_dtc_client::testing
