// The passphrase setting of the trades database: environment, key file beside the database, built-in default.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace custom_dtc_client {

inline constexpr std::string_view PASSPHRASE_ENV_VAR = "TRADES_DB_PASSPHRASE";
inline constexpr std::string_view PASSPHRASE_FILE_NAME = "trades.db.key";

// The passphrase for the database file `db_file`, the first of:
// 1. the environment variable TRADES_DB_PASSPHRASE when it is set and not empty;
// 2. the first line (trailing CR/LF stripped) of "trades.db.key" in the folder
//    of `db_file`, when that file exists and the line is not empty;
// 3. the built-in default, the same as the journal program's.
// A key file that is there but cannot be read (a folder, a broken link, no
// permission) is an error (std::runtime_error, naming the file, never its
// content): silently falling back to the default would create a second,
// differently keyed database. The journal reads the setting by the same rule.
// The value must reach the database only through sqlite3_key; it is never
// logged, shown or put into an error text.
std::string database_passphrase(const std::filesystem::path& db_file);

// The built-in default passphrase.
std::string_view default_database_passphrase();

}  // namespace custom_dtc_client
