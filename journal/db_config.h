// The journal's remembered database location ("db_path.json" in the working directory) and the dialog that picks another database.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace qv {

// The settings file, relative: it lies in the working directory.
inline constexpr char JSON_FILE[] = "db_path.json";
// The default database file name, also relative; a store path naming a folder
// means this file inside it.
inline constexpr char DB_NAME[] = "trading_journal.db";

// The path stored under "db_path", else DB_NAME. A missing file gives DB_NAME
// silently; a file that cannot be read or parsed (a byte-order mark counts as
// unparsable) or holds no JSON object prints one line on the standard output
// and gives DB_NAME. A stored value that is not a text gives the empty text,
// which no caller takes for a database file. Never raises.
QString load_db_path();

// The path a settings file's bytes hold, as load_db_path reads them: DB_NAME
// when the object has no "db_path", the empty text when its value is not a
// text. Throws std::runtime_error (a byte-order mark, a value that is not an
// object) or nlohmann::json::exception (not JSON) with the line to print.
QString db_path_from_settings(const QByteArray& bytes);

// Replaces the settings file with the single key "db_path" on one line, every
// character outside ASCII written as a \u escape. A failure prints one line on
// the standard output and is otherwise ignored. Never raises.
void save_db_path(const QString& db_path);

// The exact text save_db_path writes.
QByteArray db_path_settings_text(const QString& db_path);

// The modal open-file dialog over `parent`. A picked file is saved with
// save_db_path and returned; cancelling returns nothing and stores nothing.
std::optional<QString> ask_for_db_path(QWidget* parent = nullptr);

}  // namespace qv
