// Export of an account's trades to a CSV file with semicolons.
#pragma once

#include "trade_row.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <stdexcept>

namespace qv {

// The source texts of the header labels (translation context "db_utils").
extern const std::array<const char*, TRADE_FIELD_COUNT> CSV_LABELS;

// The mark written for a trade that carries a screenshot; its bytes never
// reach the file.
inline constexpr char SCREENSHOT_MARK[] = "[Image]";

// Appends one CSV field: as it is, or in double quotes (inner quotes doubled)
// when it holds the separator, a double quote, CR or LF.
void append_csv_field(QByteArray& out, const QByteArray& field, char separator);

// A file that cannot be created or written.
class CsvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes every trade of `account`, in close-time order, to `csv_filename`:
// UTF-8 without byte-order mark, ";" between fields, CR LF after every row, a
// field quoted only when it holds ";", a double quote, CR or LF (inner quotes
// doubled). One header row of the translated labels, then one row per trade:
// its first 14 values as the database holds them (none empty, integers plain,
// reals in their shortest round-trip form) and the screenshot mark. The trades
// are read before the file is touched, so a database failure (DbError) leaves
// an existing file as it was; a file failure raises CsvError and leaves it as
// it was too: the file is replaced only once the new one is complete.
void export_trades_to_csv(const QString& db_file, const QString& account, const QString& csv_filename);

}  // namespace qv
