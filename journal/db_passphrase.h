// Where the journal finds the trades database's passphrase: the same setting the synchronisation client reads.
#pragma once

#include <QString>

#include <string>

namespace qv {

// The compiled default of the passphrase setting.
inline constexpr char DB_KEY[] =
    "7YTmlSYLUep5BPorz0D5qUYG-mvFXlKp5k3R_Z_EKnKAjNcDVpT1iSP_Cxv9cB1oxW-bLBIwiSalMhqIaUjGxlbT4eDR7xx=";

// The environment variable that overrides the passphrase when set and not empty.
inline constexpr char PASSPHRASE_ENV[] = "TRADES_DB_PASSPHRASE";
// The key file looked for beside the database file.
inline constexpr char PASSPHRASE_FILE[] = "trades.db.key";

// The passphrase for the database file `database_file`: the environment
// variable when set and not empty; else the first line (without its line end)
// of the key file in the database file's folder, when it exists and that line
// is not empty; else DB_KEY. The synchronisation client reads the setting by
// the same rule. A key file that is there but cannot be read (a folder, a
// broken link, no permission) raises DbError naming the file, never its
// content: the default would open another database, or none, and point the
// trader at the wrong cause. The result is only ever handed to sqlite3_key:
// never put it in SQL, a log line or an error text.
std::string database_passphrase(const QString& database_file);

}  // namespace qv
