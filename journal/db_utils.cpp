/*
 * Reads and writes the journal's accounts and trades, opening a fresh keyed connection for each
 * operation. Reads first bring older tables up to date, then copy the selected columns by position
 * into rows. Single-row writes go through one helper that binds, runs and commits in its own
 * transaction. Fetching accounts can also ask the trader for a missing base capital and store the
 * answer.
 */
#include "db_utils.h"

#include "db_config.h"
#include "db_connection.h"
#include "number_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <string>

namespace qv {

namespace {

std::string join_columns(auto const& columns) {
  std::string out;
  for (const auto& c : columns) {
    if (!out.empty()) out += ", ";
    out += c;
  }
  return out;
}

// The select list is built from TRADE_COLUMNS, so result column i belongs in field i of a row; the
// fetch loop relies on that order. The text is built once and reused.
const std::string& select_trades_sql() {
  static const std::string sql = "SELECT " + join_columns(TRADE_COLUMNS) +
                                 " FROM trades WHERE trade_account = ? ORDER BY close_datetime ASC";
  return sql;
}

// Starts at TRADE_ACCOUNT, so the columns before it are left for the database to fill. Names and
// marks grow together: columns a and b give "(a, b) VALUES (?, ?)". The values bound by
// insert_trade must follow this same order.
const std::string& insert_trade_sql() {
  static const std::string sql = [] {
    std::string cols;
    std::string marks;
    for (std::size_t i = TRADE_ACCOUNT; i < TRADE_FIELD_COUNT; ++i) {
      if (!cols.empty()) {
        cols += ", ";
        marks += ", ";
      }
      cols += TRADE_COLUMNS[i];
      marks += "?";
    }
    return "INSERT INTO trades (" + cols + ") VALUES (" + marks + ")";
  }();
  return sql;
}

const std::string& select_accounts_sql() {
  static const std::string sql = "SELECT " + join_columns(ACCOUNT_COLUMNS) + " FROM accounts";
  return sql;
}

// The column names a table-information statement lists, compared exactly.
QStringList column_names(Connection& conn, const char* table_info_sql) {
  QStringList names;
  Statement st = conn.prepare(table_info_sql);
  // Rows: cid, name, type, notnull, dflt_value, pk.
  while (st.step()) names.append(text_of(st.column(1)));
  return names;
}

// One write statement in its own transaction; returns the rows it changed.
long long write_one(const QString& db_file, const std::string& sql, std::span<const Value> values) {
  Connection conn = get_connection(db_file);
  Transaction tx(conn);
  Statement st = conn.prepare(sql);
  st.bind_all(values);
  st.run();
  // Read straight after the statement it describes; 0 means that the WHERE clause matched no row.
  const long long changed = conn.changes();
  tx.commit();
  return changed;
}

// A braced list does not convert to a span by itself. The array behind it lives until the caller's
// full expression ends, so the span stays valid throughout the write.
long long write_one(const QString& db_file, const std::string& sql, std::initializer_list<Value> values) {
  return write_one(db_file, sql, std::span<const Value>(values.begin(), values.size()));
}

}  // namespace

// A folder is accepted in place of a file: an existing folder "data" leads to
// "data/trading_journal.db". A path that does not exist yet is not a folder and passes through
// unchanged.
Connection get_connection(const QString& db_file) {
  const QFileInfo info(db_file);
  const QString path = info.isDir() ? QDir(db_file).filePath(QString::fromLatin1(DB_NAME)) : db_file;
  return open_keyed_connection(path);
}

void ensure_base_capital_column_exists(const QString& db_file) {
  Connection conn = get_connection(db_file);
  // Adding a column that exists is an error in SQLite, so this check is what makes repeated calls
  // possible.
  if (column_names(conn, "PRAGMA table_info(accounts)").contains(QStringLiteral("base_capital"))) return;
  Transaction tx(conn);
  conn.exec("ALTER TABLE accounts ADD COLUMN base_capital REAL DEFAULT 0");
  tx.commit();
}

void ensure_trades_schema(const QString& db_file) {
  Connection conn = get_connection(db_file);
  const QStringList columns = column_names(conn, "PRAGMA table_info(trades)");
  const bool has_emotion = columns.contains(QStringLiteral("emotion_state"));
  const bool has_screenshot = columns.contains(QStringLiteral("screenshot"));
  // Leaves before a transaction starts, so an up-to-date file costs a read and no write.
  if (has_emotion && has_screenshot) return;
  // Both additions share one transaction, so they are committed together.
  Transaction tx(conn);
  if (!has_emotion) conn.exec("ALTER TABLE trades ADD COLUMN emotion_state TEXT");
  if (!has_screenshot) conn.exec("ALTER TABLE trades ADD COLUMN screenshot BLOB");
  tx.commit();
}

std::vector<AccountRow> fetch_all_accounts(const QString& db_file) {
  // Comes first because preparing a SELECT that names a missing column fails.
  ensure_base_capital_column_exists(db_file);
  std::vector<AccountRow> rows;
  {
    Connection conn = get_connection(db_file);
    Statement st = conn.prepare(select_accounts_sql());
    while (st.step()) {
      AccountRow row;
      for (std::size_t i = 0; i < ACCOUNT_FIELD_COUNT; ++i) row[i] = st.column(static_cast<int>(i));
      rows.push_back(std::move(row));
    }
  }
  // The prompts come after the connection is closed: none stays open while a
  // dialog waits for the trader.
  for (AccountRow& row : rows) {
    // Zero stands for "not filled in yet". An account whose prompt is cancelled, or answered with
    // 0, is therefore asked about again at the next fetch.
    if (equals_zero(row[ACCOUNT_BASE_CAPITAL])) {
      row[ACCOUNT_BASE_CAPITAL] = prompt_base_capital_for_account(db_file, value_text(row[ACCOUNT_TRADE_ACCOUNT]));
    }
  }
  return rows;
}

// Accepts 0 to 1000000000 with two decimals. Cancelling returns 0.0 and writes nothing; otherwise
// the value is stored before it is returned, so the caller's row and the table agree.
double prompt_base_capital_for_account(const QString& db_file, const QString& account) {
  const QString title = QCoreApplication::translate("db_utils", "Capital de Base");
  QString label =
      QCoreApplication::translate("db_utils", "Veuillez renseigner le capital de base pour le compte {account} :");
  // Filled in after translation, so a translated sentence may place the account wherever its
  // grammar needs it.
  label.replace(QStringLiteral("{account}"), account);
  bool ok = false;
  const double value = QInputDialog::getDouble(nullptr, title, label, 0.0, 0.0, 1000000000.0, 2, &ok);
  if (!ok) return 0.0;
  update_base_capital(db_file, account, value);
  return value;
}

std::vector<TradeRow> fetch_all_trades_for_account(const QString& db_file, const QString& account) {
  ensure_trades_schema(db_file);
  std::vector<TradeRow> rows;
  Connection conn = get_connection(db_file);
  Statement st = conn.prepare(select_trades_sql());
  st.bind(1, account);
  while (st.step()) {
    // The reference stays valid for the inner loop, since the next row is added only on the
    // following pass.
    TradeRow& row = rows.emplace_back();
    for (std::size_t i = 0; i < TRADE_FIELD_COUNT; ++i) row[i] = st.column(static_cast<int>(i));
  }
  return rows;
}

void insert_trade(const QString& db_file, const TradeData& trade_data) {
  write_one(db_file, insert_trade_sql(), trade_data);
}

// Returns the number of rows deleted: 0 for an unknown id, which is not an error.
long long delete_trade(const QString& db_file, long long trade_id) {
  return write_one(db_file, "DELETE FROM trades WHERE id = ?", {Value(trade_id)});
}

long long update_trade_evaluation(const QString& db_file, long long trade_id, const QString& remarks,
                                  double evaluation, const std::optional<QString>& emotion_state,
                                  const std::optional<QByteArray>& screenshot) {
  // NULL marks a trade as not evaluated: blank remarks with 0.0 store NULL, while "late entry"
  // with 0.0 stores 0.0 and blank remarks with 3.0 store 3.0.
  const Value stored_evaluation =
      (remarks.trimmed().isEmpty() && evaluation == 0.0) ? Value() : Value(evaluation);
  // The two optional arguments differ when absent: no emotion overwrites the stored one with NULL,
  // whereas no screenshot selects the statement that leaves the stored picture alone.
  const Value emotion = emotion_state ? Value(*emotion_state) : Value();
  if (screenshot) {
    return write_one(db_file,
                     "UPDATE trades SET remarks = ?, evaluation = ?, emotion_state = ?, screenshot = ? WHERE id = ?",
                     {Value(remarks), stored_evaluation, emotion, Value(*screenshot), Value(trade_id)});
  }
  return write_one(db_file, "UPDATE trades SET remarks = ?, evaluation = ?, emotion_state = ? WHERE id = ?",
                   {Value(remarks), stored_evaluation, emotion, Value(trade_id)});
}

// The row count is dropped, so an account name that matches nothing changes nothing and gives no
// sign of it.
void update_base_capital(const QString& db_file, const QString& account, double base_capital) {
  write_one(db_file, "UPDATE accounts SET base_capital = ? WHERE trade_account = ?",
            {Value(base_capital), Value(account)});
}

}  // namespace qv
