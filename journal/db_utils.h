// The journal's access to the trades database: keyed connections, schema upkeep, accounts, trades and the trader's annotations.
#pragma once

#include "sqlite_db.h"
#include "trade_row.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace qv {

// Every operation takes the database path `db_file` first, opens its own
// connection and closes it before returning; no connection outlives a call.
// Nothing is caught: a database failure raises DbError with the database's
// own message, and a failed write leaves the file as it was.

// An open connection, keyed and with the cipher settings applied. A path
// naming an existing folder opens DB_NAME inside it; any other path is opened
// as it is (and created when missing). The caller owns the connection.
Connection get_connection(const QString& db_file);

// Adds accounts.base_capital (REAL DEFAULT 0) when the table lacks it.
void ensure_base_capital_column_exists(const QString& db_file);

// Adds trades.emotion_state (TEXT) and trades.screenshot (BLOB) when missing.
void ensure_trades_schema(const QString& db_file);

// Every account in the table's stored order. An account whose stored base
// capital is a number equal to 0 is asked for it (one modal prompt after
// another, after the connection is closed) and carries the answer; a null base
// capital is never asked for.
std::vector<AccountRow> fetch_all_accounts(const QString& db_file);

// The modal question for the base capital of `account`: the accepted value,
// stored with update_base_capital, or 0 when cancelled (nothing stored).
double prompt_base_capital_for_account(const QString& db_file, const QString& account);

// The account's trades ordered by close time (the stored texts compared; a
// null close time comes first).
std::vector<TradeRow> fetch_all_trades_for_account(const QString& db_file, const QString& account);

// Stores a hand-entered trade; the database gives it its id and no trade hash.
// Runs no schema upkeep of its own.
void insert_trade(const QString& db_file, const TradeData& trade_data);

// Deletes the trade with this id, whatever its account; returns the number of
// rows removed (0 for an unknown id), so callers can tell the two apart.
long long delete_trade(const QString& db_file, long long trade_id);

// Writes the trader's evaluation of a trade. The evaluation is stored as null
// when the remarks are blank and the evaluation is 0. A null screenshot leaves
// the stored one in place: this never clears an image. Returns the number of
// rows changed: 0 when no trade has this id (a merge removed it meanwhile).
long long update_trade_evaluation(const QString& db_file, long long trade_id, const QString& remarks,
                                  double evaluation, const std::optional<QString>& emotion_state,
                                  const std::optional<QByteArray>& screenshot);

void update_base_capital(const QString& db_file, const QString& account, double base_capital);

}  // namespace qv
