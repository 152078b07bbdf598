/*
 * Sets up what the shell tests run against: a temporary working directory with its own settings
 * store, SQLite databases with predictable rows, obstacles that make a save fail, and readers for
 * the menus and for the client double's log. Each database helper opens its own connection from a
 * path, so a window under test shares nothing with it but the file. The working directory, the
 * settings paths, the theme table and the chart defaults belong to the whole process, which is why
 * a Workspace has to exist before a window is built or a theme is applied.
 */
#include "shell_test_support.h"

#include "chart_defaults.h"
#include "db_utils.h"
#include "language_setting.h"
#include "sqlite_db.h"
#include "theme_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <optional>
#include <stdexcept>

namespace shell_test {

namespace {

// Built anew on each call, because a QSettings object takes its location when it is constructed
// and must find the paths the current Workspace has set.
QSettings language_settings() {
  return QSettings(QString::fromLatin1(LANGUAGE_SETTINGS_ORGANISATION),
                   QString::fromLatin1(LANGUAGE_SETTINGS_APPLICATION));
}

// Trade ids come from AUTOINCREMENT, so in a fresh file they count up from 1 across all accounts.
// Tests name trades by these ids.
constexpr char SCHEMA[] =
    "CREATE TABLE IF NOT EXISTS accounts (trade_account TEXT PRIMARY KEY, current_balance REAL DEFAULT 0, "
    "base_capital REAL DEFAULT 0, last_update TEXT);"
    "CREATE TABLE IF NOT EXISTS trades (id INTEGER PRIMARY KEY AUTOINCREMENT, trade_hash TEXT, trade_account TEXT, "
    "open_datetime TEXT, close_datetime TEXT, symbol TEXT, entry_price REAL, exit_price REAL, profit_loss REAL, "
    "quantity REAL, fees REAL, trade_type TEXT, remarks TEXT, evaluation REAL, emotion_state TEXT, screenshot BLOB);"
    "CREATE TABLE IF NOT EXISTS statistics (trade_account TEXT PRIMARY KEY, closed_trades_profit_loss REAL "
    "DEFAULT 0, total_trades INTEGER DEFAULT 0, total_filled_quantity REAL DEFAULT 0);";

}  // namespace

Workspace::Workspace() : old_working_dir_(QDir::currentPath()) {
  // Checked before the working directory changes: a constructor that throws gets no destructor
  // call, so nothing would change the directory back.
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  QDir::setCurrent(dir_.path());
  const QString settings = dir_.filePath(QStringLiteral("settings"));
  // Only QSettings objects constructed after these two calls use the new folder.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
  // These tables outlive a test, so without the reset a theme customised by one test would show up
  // in the next.
  qv::reset_color_themes();
  qv::reset_chart_defaults();
  qv::THEME_TOOLTIP = qv::ThemeTooltip();
}

// The body runs before the members are destroyed, so the process has already left the folder when
// dir_ deletes it.
Workspace::~Workspace() { QDir::setCurrent(old_working_dir_); }

// Saving comes first because apply_theme() takes no argument and relies on the stored choice.
AppliedTheme::AppliedTheme(const QString& theme) {
  qv::save_theme_config(theme);
  qv::apply_theme();
}

AppliedTheme::~AppliedTheme() { qApp->setStyleSheet(QString()); }

QString Workspace::path(const QString& name) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }

QString Workspace::make_folder(const QString& name) const {
  QDir(dir_.path()).mkpath(name);
  return path(name);
}

void Workspace::write_file(const QString& name, const QByteArray& bytes) const {
  QFile file(path(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + name.toStdString());
  }
}

QByteArray Workspace::read_file(const QString& name) const {
  QFile file(path(name));
  // A missing file and an empty one both give an empty array, so a test that cares must check for
  // existence itself.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString Workspace::stored_language() const {
  QSettings settings = language_settings();
  const QString key = QString::fromLatin1(LANGUAGE_KEY);
  return settings.contains(key) ? settings.value(key).toString() : QString();
}

void Workspace::store_language(const QString& language) const {
  QSettings settings = language_settings();
  settings.setValue(QString::fromLatin1(LANGUAGE_KEY), language);
  settings.sync();
}

// Trades go in account by account. With A1 and A2 and two trades each, A1 gets ids 1 and 2, and A2
// gets 3 and 4.
void make_trades_db(const QString& path, const std::vector<AccountFixture>& accounts, int trades_per_account) {
  qv::Connection connection = qv::get_connection(path);
  connection.exec(SCHEMA);
  for (const AccountFixture& account : accounts) {
    connection.prepare("INSERT INTO accounts (trade_account, current_balance, base_capital, last_update) "
                       "VALUES (?, 0.0, ?, '2025-03-04T05:20:00')")
        .bind(1, qv::Value(account.name))
        .bind(2, qv::Value(account.base_capital))
        .run();
    // The index becomes the second digit of the closing hour: 0 gives 10:00:00 and 1 gives
    // 11:00:00. Ten trades per account is the limit, since index 10 would give 110:00:00.
    for (int i = 0; i < trades_per_account; ++i) {
      connection
          .prepare("INSERT INTO trades (trade_account, open_datetime, close_datetime, symbol, entry_price, "
                   "exit_price, profit_loss, quantity, fees, trade_type) "
                   "VALUES (?, '2025-03-05 09:00:00', ?, 'ESM5', 100.0, 101.0, 50.0, 1.0, 2.0, 'BUY')")
          .bind(1, qv::Value(account.name))
          .bind(2, qv::Value(QStringLiteral("2025-03-05 1%1:00:00").arg(i)))
          .run();
    }
  }
}

void exec_sql(const QString& path, const char* sql, const std::vector<qv::Value>& params) {
  qv::Connection connection = qv::get_connection(path);
  connection.prepare(sql).bind_all(params).run();
}

// Returns -1 when there is no row or the first column is not an integer, a result no COUNT(*) can
// produce.
long long count_rows(const QString& path, const char* sql, const std::vector<qv::Value>& params) {
  qv::Connection connection = qv::get_connection(path);
  qv::Statement statement = connection.prepare(sql);
  statement.bind_all(params);
  if (!statement.step()) return -1;
  const qv::Value value = statement.column(0);
  return qv::is_integer(value) ? std::get<long long>(value) : -1;
}

// The transaction is declared after the connection it works on, so it is destroyed first.
struct WriteLock::Held {
  qv::Connection connection;
  std::optional<qv::Transaction> transaction;
};

WriteLock::WriteLock(const QString& path) : held_(std::make_unique<Held>()) {
  held_->connection = qv::get_connection(path);
  // BEGIN IMMEDIATE: the write lock is taken at once and kept until the end.
  held_->transaction.emplace(held_->connection);
}

// Defined here because unique_ptr needs the complete Held type to delete it.
WriteLock::~WriteLock() = default;

void WriteLock::release() {
  held_->transaction.reset();
  held_->connection.close();
}

std::vector<std::vector<qv::Value>> rows_of(const QString& path, const char* sql) {
  qv::Connection connection = qv::get_connection(path);
  qv::Statement statement = connection.prepare(sql);
  std::vector<std::vector<qv::Value>> rows;
  while (statement.step()) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < statement.column_count(); ++i) row.push_back(statement.column(i));
  }
  return rows;
}

// For DatabaseLocked the trade id is not used. For TradeRemoved the whole row is copied before the
// delete, in table column order, which clear() depends on.
SaveBlocker::SaveBlocker(const QString& path, long long trade_id, Cause cause) : path_(path) {
  if (cause == DatabaseLocked) {
    lock_ = std::make_unique<WriteLock>(path);
    return;
  }
  qv::Connection connection = qv::get_connection(path);
  qv::Statement row = connection.prepare("SELECT * FROM trades WHERE id = ?");
  row.bind(1, qv::Value(trade_id));
  if (!row.step()) throw std::runtime_error("no trade to remove");
  for (int i = 0; i < row.column_count(); ++i) removed_row_.push_back(row.column(i));
  connection.prepare("DELETE FROM trades WHERE id = ?").bind(1, qv::Value(trade_id)).run();
}

// Releases a lock still held, but does not bring a removed trade back; only clear() does that.
SaveBlocker::~SaveBlocker() = default;

void SaveBlocker::clear() {
  if (lock_) {
    lock_->release();
    return;
  }
  if (removed_row_.empty()) return;
  QString marks;
  // Builds one placeholder per saved value, so three values would give "?, ?, ?". The insert names
  // no columns and therefore needs all of them in table order, the id included.
  for (std::size_t i = 0; i < removed_row_.size(); ++i) marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
  const QByteArray sql = (QStringLiteral("INSERT INTO trades VALUES (") + marks + u')').toUtf8();
  exec_sql(path_, sql.constData(), removed_row_);
  // Emptying the row turns a second clear() into a no-op instead of a duplicate insert.
  removed_row_.clear();
}

QStringList menu_tree(QWidget& window) {
  QStringList tree;
  auto* main_window = qobject_cast<QMainWindow*>(&window);
  if (main_window == nullptr) return tree;
  for (QAction* title : main_window->menuBar()->actions()) {
    QStringList entries;
    if (QMenu* menu = title->menu()) {
      for (QAction* entry : menu->actions()) entries << (entry->isSeparator() ? QStringLiteral("---") : entry->text());
    }
    tree << title->text() + QStringLiteral(": ") + entries.join(QStringLiteral(" | "));
  }
  return tree;
}

// Compares the exact text and looks one level deep, so entries of nested submenus are not found.
// The first match wins.
QAction* menu_entry(QMainWindow& window, const QString& text) {
  for (QAction* title : window.menuBar()->actions()) {
    if (QMenu* menu = title->menu()) {
      for (QAction* entry : menu->actions()) {
        if (!entry->isSeparator() && entry->text() == text) return entry;
      }
    }
  }
  return nullptr;
}

// A block counts only once its "end" line is there, so a launch still being written is left out.
// The lines launch, /x/Kestrune, -a, end give one list of two texts, the program name first. An
// argument that is itself "launch" or "end" would be taken for a marker.
QList<QStringList> recorded_launches(const QString& file) {
  QList<QStringList> launches;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return launches;
  QStringList current;
  bool open = false;
  for (const QByteArray& raw : in.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw);
    if (line == QLatin1String("launch")) {
      current.clear();
      open = true;
    } else if (line == QLatin1String("end") && open) {
      launches << current;
      open = false;
    } else if (open) {
      current << line;
    }
  }
  return launches;
}

QString kestrune_double_path() { return QString::fromUtf8(KESTRUNE_DOUBLE_PATH); }

void install_kestrune_double(const QString& base_dir) {
  QDir(base_dir).mkpath(QStringLiteral("Client_DTC"));
  const QString target = QDir(base_dir).filePath(QStringLiteral("Client_DTC/Kestrune"));
  // QFile::copy refuses to overwrite, so an earlier double has to go first.
  QFile::remove(target);
  if (!QFile::copy(kestrune_double_path(), target)) throw std::runtime_error("cannot install the client double");
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

}  // namespace shell_test
