// Test support for the application shell: an isolated workspace, small encrypted databases and the responder that answers the modal dialogs the real windows open.
#pragma once

#include "modal_responder.h"
#include "value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMainWindow;

namespace shell_test {

// A fresh folder that is the working directory and holds the settings store
// for the scope; the theme table and the chart defaults start afresh.
class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  QString path(const QString& name = {}) const;
  // Creates the folder (and its parents) under the workspace.
  QString make_folder(const QString& name) const;
  void write_file(const QString& name, const QByteArray& bytes) const;
  QByteArray read_file(const QString& name) const;

  // The stored language, or a null text when none is stored.
  QString stored_language() const;
  void store_language(const QString& language) const;

 private:
  QTemporaryDir dir_;
  QString old_working_dir_;
};

// The journal's look for the scope, as at its start: the theme chosen in the
// working directory's theme settings file and applied (the application style
// sheet and the chart defaults). The style sheet goes again at the end, so a
// later test sees the toolkit's own look.
class AppliedTheme {
 public:
  explicit AppliedTheme(const QString& theme);
  ~AppliedTheme();
  AppliedTheme(const AppliedTheme&) = delete;
  AppliedTheme& operator=(const AppliedTheme&) = delete;
};

struct AccountFixture {
  QString name;
  double base_capital = 1000.0;  // not 0, so no base-capital question is asked
};

// An encrypted database holding the tables the journal reads, with these
// accounts in this order, each with `trades_per_account` trades.
void make_trades_db(const QString& path, const std::vector<AccountFixture>& accounts, int trades_per_account = 2);
// Runs one statement on such a database.
void exec_sql(const QString& path, const char* sql, const std::vector<qv::Value>& params = {});
long long count_rows(const QString& path, const char* sql, const std::vector<qv::Value>& params = {});

// A second connection to such a database holding its write lock, as the
// synchronisation client does while it merges an account: every writer waits
// for it, and fails once its busy wait is over, until release() or the end of
// the scope. It writes nothing itself.
class WriteLock {
 public:
  explicit WriteLock(const QString& path);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  void release();

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

// The rows of `sql`, every value with its kind, for comparing what a table
// holds before and after.
std::vector<std::vector<qv::Value>> rows_of(const QString& path, const char* sql);

// What keeps a save of a trade's annotation from such a database: the trade
// removed behind the dialog's back (as a merge removes it), or the write lock
// held by a second connection for longer than the busy wait.
class SaveBlocker {
 public:
  enum Cause { TradeRemoved, DatabaseLocked };
  SaveBlocker(const QString& path, long long trade_id, Cause cause);
  ~SaveBlocker();
  SaveBlocker(const SaveBlocker&) = delete;
  SaveBlocker& operator=(const SaveBlocker&) = delete;
  // Takes the cause away: the trade comes back as it was, under its id, or
  // the lock is released.
  void clear();

 private:
  QString path_;
  std::vector<qv::Value> removed_row_;
  std::unique_ptr<WriteLock> lock_;
};

// The one responder to modal dialogs of every journal test.
using qv::test::ModalResponder;
using qv::test::SeenDialog;

// The menu bar of a window as texts: one "Title: entry | entry | --- | ..."
// line per menu, "---" for a separator.
QStringList menu_tree(QWidget& window);

// The entry of the window's menu bar whose text is `text`, or null.
QAction* menu_entry(QMainWindow& window, const QString& text);

// The texts of a file written by the test double of the synchronisation
// client: one block per launch, each line one argument.
QList<QStringList> recorded_launches(const QString& file);

// The test double's executable, built with the tests.
QString kestrune_double_path();
// Installs the double as the client beside a program whose folder is `base_dir`.
void install_kestrune_double(const QString& base_dir);

}  // namespace shell_test
