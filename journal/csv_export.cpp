/*
 * Reads an account's trades, builds header and rows as bytes in one buffer, and passes them to a
 * whole-file writer in large pieces. Text goes through the quoting function, other values go
 * straight to the buffer, and the file takes its final place only at the commit.
 */
#include "csv_export.h"

#include "db_utils.h"
#include "number_text.h"
#include "whole_file.h"

#include <QByteArray>
#include <QCoreApplication>

namespace qv {

// Entry i heads column i of a TradeRow, so the order must follow the row's fields. The macro only
// marks the texts; translation happens at export.
const std::array<const char*, TRADE_FIELD_COUNT> CSV_LABELS = {
    QT_TRANSLATE_NOOP("db_utils", "ID"),
    QT_TRANSLATE_NOOP("db_utils", "Compte"),
    QT_TRANSLATE_NOOP("db_utils", "Date d'ouverture"),
    QT_TRANSLATE_NOOP("db_utils", "Date de clôture"),
    QT_TRANSLATE_NOOP("db_utils", "Symbole"),
    QT_TRANSLATE_NOOP("db_utils", "Prix d'entrée"),
    QT_TRANSLATE_NOOP("db_utils", "Prix de sortie"),
    QT_TRANSLATE_NOOP("db_utils", "Profit/Perte"),
    QT_TRANSLATE_NOOP("db_utils", "Quantité"),
    QT_TRANSLATE_NOOP("db_utils", "Frais"),
    QT_TRANSLATE_NOOP("db_utils", "Type de trade"),
    QT_TRANSLATE_NOOP("db_utils", "Remarques"),
    QT_TRANSLATE_NOOP("db_utils", "Évaluation"),
    QT_TRANSLATE_NOOP("db_utils", "État émotionnel"),
    QT_TRANSLATE_NOOP("db_utils", "Capture d'écran"),
};

// Looks for a special character first, as the opening quote must precede the content: a"b;c
// becomes "a""b;c".
void append_csv_field(QByteArray& out, const QByteArray& field, char separator) {
  bool quote = false;
  for (const char c : field) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out.append(field);
    return;
  }
  out.append('"');
  for (const char c : field) {
    if (c == '"') out.append('"');
    out.append(c);
  }
  out.append('"');
}

namespace {

constexpr qsizetype FLUSH_AT = 1 << 20;

void append_value(QByteArray& out, const Value& v, QByteArray& scratch) {
  // Numbers and none never need quotes; texts and bytes may hold a separator.
  if (!is_text(v) && !is_bytes(v)) {
    append_value_text(out, v);
    return;
  }
  // The text is built apart from `out` because the need for quotes is known only once it is
  // complete; the caller's scratch buffer is reused between values.
  scratch.clear();
  append_value_text(scratch, v);
  append_csv_field(out, scratch, ';');
}

void write_out(WholeFileWriter& file, QByteArray& buffer) {
  file.write(buffer);
  buffer.clear();
}

}  // namespace

void export_trades_to_csv(const QString& db_file, const QString& account, const QString& csv_filename) {
  const std::vector<TradeRow> trades = fetch_all_trades_for_account(db_file, account);

  QByteArray buffer;
  buffer.reserve(FLUSH_AT + 4096);
  for (std::size_t i = 0; i < TRADE_FIELD_COUNT; ++i) {
    if (i) buffer.append(';');
    append_csv_field(buffer, QCoreApplication::translate("db_utils", CSV_LABELS[i]).toUtf8(), ';');
  }
  buffer.append("\r\n");

  // An earlier export of that name is replaced only by a complete one.
  try {
    WholeFileWriter file(csv_filename);
    QByteArray scratch;
    for (const TradeRow& trade : trades) {
      // Stops before the screenshot, whose content is replaced by a mark below. Without a
      // screenshot the field stays empty, but its separator is still written, keeping the column
      // count equal.
      for (std::size_t i = 0; i < TRADE_SCREENSHOT; ++i) {
        if (i) buffer.append(';');
        append_value(buffer, trade[i], scratch);
      }
      buffer.append(';');
      if (!is_null(trade[TRADE_SCREENSHOT])) buffer.append(SCREENSHOT_MARK);
      buffer.append("\r\n");
      if (buffer.size() >= FLUSH_AT) write_out(file, buffer);
    }
    // Writes what remains below the flush threshold, which for an account without trades is just
    // the header. It must come before the commit.
    write_out(file, buffer);
    file.commit();
  } catch (const FileSaveError& e) {
    throw CsvError(e.what());
  }
}

}  // namespace qv
