// Reads an encrypted trades database from outside: runs SQL and prints each result row as one JSON line.
//
//   db_query DBFILE "SQL"
//
// The file is opened with the passphrase setting (TRADES_DB_PASSPHRASE, else
// trades.db.key beside the file, else the built-in default) and is never
// created. Each row is an object of column name -> value: integers as
// integers, reals as reals, NULL as null, texts as texts, blobs as hex text.
// Several statements separated by ";" run in order. Exit status 0 on success,
// 1 on a database error, 2 on wrong usage.
#include "CustomDTCClient/db_passphrase.h"
#include "CustomDTCClient/db_values.h"
#include "CustomDTCClient/sqlite_db.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

bool blank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') return false;
    return true;
}

void print_rows(custom_dtc_client::Statement& st) {
    const int columns = st.column_count();
    while (st.step()) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (int i = 0; i < columns; ++i) row[st.column_name(i)] = custom_dtc_client::json_from_value(st.column(i));
        std::cout << row.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: db_query DBFILE \"SQL\"\n";
        return 2;
    }
    try {
        using namespace custom_dtc_client;
        const std::string db_file = argv[1];
        Connection conn = Connection::open_encrypted(db_file, database_passphrase(db_file), OpenMode::existing);
        const std::string sql = argv[2];
        std::string_view rest = sql;
        while (!blank(rest)) {
            std::string_view tail;
            Statement st = conn.prepare(rest, &tail);
            print_rows(st);
            rest = tail;
        }
        std::cout.flush();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "db_query: " << e.what() << '\n';
        return 1;
    }
}
