// Test fixtures for the trade store: encrypted databases in the synchronisation client's layout and scoped settings.
#pragma once

#include "value.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

struct sqlite3;

namespace qv::test {

// Which columns the file has: the synchronisation client's current tables, or
// an older layout without accounts.base_capital, trades.emotion_state and
// trades.screenshot.
enum class Layout { Current, Old };

// A database written the way the synchronisation client writes it, through
// the SQLCipher C API directly (not through the store), so that the store is
// tested against an independent writer.
class FixtureDb {
 public:
  // Creates (or opens) `path` with `passphrase` and the cipher settings, and
  // creates the tables and indexes of `layout`.
  FixtureDb(const QString& path, Layout layout, const std::string& passphrase);
  // Opens an existing file without creating anything.
  FixtureDb(const QString& path, const std::string& passphrase);
  ~FixtureDb();
  FixtureDb(const FixtureDb&) = delete;
  FixtureDb& operator=(const FixtureDb&) = delete;

  void exec(const std::string& sql);
  // Runs one statement with bound values and returns every row.
  std::vector<std::vector<Value>> query(const std::string& sql, const std::vector<Value>& params = {});
  void close();

 private:
  sqlite3* db_ = nullptr;
};

// The SQL of the synchronisation client's seven tables and four indexes.
std::string kestrune_schema_sql(Layout layout);

// Forms of a passphrase key file that nobody can read, root included.
enum class UnreadableKeyFile { Folder, BrokenLink, LinkToItself };
// Puts one of them at `path`.
void make_unreadable_key_file(const QString& path, UnreadableKeyFile form);

// A fresh temporary folder per test.
class TempFolder {
 public:
  TempFolder();
  QString path(const QString& name = {}) const;

 private:
  QTemporaryDir dir_;
};

// Sets an environment variable for the scope (or unsets it when `value` is
// null) and restores the previous state afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// Makes `dir` the working directory for the scope.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const QString& dir);
  ~ScopedWorkingDir();

 private:
  QString old_;
};

}  // namespace qv::test
