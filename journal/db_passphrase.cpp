/*
 * Chooses the database passphrase from three places in turn: the environment, a key file beside
 * the database, and the compiled default. An empty result from one place means "go on to the
 * next", while a key file that exists but cannot be read stops the search with an error.
 */
#include "db_passphrase.h"

#include "sqlite_db.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv {

namespace {

[[noreturn]] void unreadable(const std::filesystem::path& key_file) {
  throw DbError(SQLITE_CANTOPEN, "cannot read the passphrase file " + key_file.string());
}

// Anything under the key file's name counts as the key file, a folder or a
// broken link included: the trader meant it to hold the passphrase.
bool key_file_present(const std::filesystem::path& key_file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(key_file, ec);
  // Tested before the error code, because a missing file may set that code too and is a normal
  // case here.
  if (status.type() == std::filesystem::file_type::not_found) return false;
  if (ec) unreadable(key_file);
  return true;
}

std::string from_key_file(const QString& database_file) {
  const std::filesystem::path folder(QFile::encodeName(QFileInfo(database_file).absolutePath()).toStdString());
  const std::filesystem::path key_file = folder / PASSPHRASE_FILE;
  if (!key_file_present(key_file)) return {};
  std::ifstream in(key_file, std::ios::binary);
  if (!in) unreadable(key_file);
  std::string line;
  std::getline(in, line);
  // An empty file sets the end and fail flags but not bad, so it gives an empty line, not an
  // error.
  if (in.bad()) unreadable(key_file);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

std::string database_passphrase(const QString& database_file) {
  const QByteArray env = qgetenv(PASSPHRASE_ENV);
  // Returning here skips the key file entirely, so an unreadable one raises nothing while the
  // variable is set.
  if (!env.isEmpty()) return env.toStdString();
  if (std::string line = from_key_file(database_file); !line.empty()) return line;
  return DB_KEY;
}

}  // namespace qv
