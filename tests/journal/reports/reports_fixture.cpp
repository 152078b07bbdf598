/*
 * Builds the report tests' database and gives them scoped replacements for things the whole
 * process shares. Trades go from sample_trades() through make_report_db() into the workspace's
 * database, one insert each. The three scope classes change the installed translators, the URL
 * opener and standard output in their constructors and undo that in their destructors, so each
 * must outlive the code that relies on it. Setup failures are thrown as std::runtime_error.
 */
#include "reports_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTranslator>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace reports_test {

using qv::Value;

// The values follow the field order of TradeSpec. Value() stands for no value and text("") for an
// empty text, two cases the reports can meet in the remarks.
std::vector<TradeSpec> sample_trades() {
  return {
      {text("2025-03-03 09:00:00"), text("2025-03-03 09:30:00"), text("ESM5"), 5000.25, 5010.25, 50.0, 1.0, 2.5,
       text("BUY"), text("Bon <setup> & \"patience\" l'été"), 3.0},
      {text("2025-03-04 09:00:00"), text("2025-03-04 10:00:00"), text("NQM5"), 18000.0, 18010.0, -20.0, 2.0, 0.0,
       text("SELL"), Value(), 0.0},
      {text("2025-03-05 09:00:00"), text("2025-03-05"), text("ESM5"), Value(), 5020.0, 30.0, 1.0, 1.0, text("BUY"),
       text("Sortie rapide"), Value()},
      {text("2025-03-06 14:00:00"), text("2025-03-06 15:00:00"), text("ESM5"), 5000.0, 5000.0, 0.0, 1.0, 0.0,
       text("BUY"), text(""), 5.0},
      {text("2025-03-07 09:00:00"), text("bientôt"), text("ESM5"), 5000.0, 5002.0, -10.0, 1.0, 0.0, text("SELL"),
       Value(), Value()},
  };
}

// The bound values must keep the order of the column list, since the placeholders are positional.
void add_trade(const QString& db, const QString& account, const TradeSpec& t) {
  shell_test::exec_sql(db,
                       "INSERT INTO trades (trade_account, open_datetime, close_datetime, symbol, entry_price, "
                       "exit_price, profit_loss, quantity, fees, trade_type, remarks, evaluation) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {Value(account), t.open, t.close, t.symbol, t.entry, t.exit, t.profit, t.quantity, t.fees,
                        t.type, t.remarks, t.evaluation});
}

// `accounts` must hold at least one entry, because its first name is read for each trade.
QString make_report_db(shell_test::Workspace& ws, const std::vector<shell_test::AccountFixture>& accounts,
                       const std::vector<TradeSpec>& trades) {
  const QString db = ws.path(QStringLiteral("journal.db"));
  shell_test::make_trades_db(db, accounts, 0);
  for (const TradeSpec& t : trades) add_trade(db, accounts.front().name, t);
  return db;
}

// The folder has to exist before the copy. QFile::copy does not overwrite, so a second call in the
// same workspace throws.
void install_banner(shell_test::Workspace& ws) {
  ws.make_folder(QStringLiteral("images"));
  QFile source(QStringLiteral(QV_BANNER_FILE));
  if (!source.copy(ws.path(QStringLiteral("images/banner.png")))) {
    throw std::runtime_error("banner: " + source.errorString().toStdString());
  }
}

// The translator is a child of the application, which owns it once release() gives up the pointer;
// if loading fails, the unique_ptr still frees it.
EnglishScope::EnglishScope() {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral(QV_QM_FILE))) throw std::runtime_error("no English translation");
  QCoreApplication::installTranslator(translator.release());
}

// Takes out every translator found below the application object, not just this scope's own, so
// scopes must not be nested.
EnglishScope::~EnglishScope() {
  for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

// The opener holds its own share of the list, so the list lives as long as either the recorder or
// the opener does.
BrowserRecorder::BrowserRecorder() : urls_(std::make_shared<QList<QUrl>>()) {
  previous_ = qv::set_url_opener([urls = urls_](const QUrl& url) { urls->push_back(url); });
}

BrowserRecorder::~BrowserRecorder() { qv::set_url_opener(std::move(previous_)); }

// Flushing first sends text already buffered to the old destination instead of the file. The
// redirection works on the descriptor, so output that bypasses stdio is caught too.
StdoutCapture::StdoutCapture(const QString& file) : file_(file) {
  std::fflush(stdout);
  saved_fd_ = ::dup(STDOUT_FILENO);
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (saved_fd_ < 0 || fd < 0) throw std::runtime_error("cannot capture standard output");
  ::dup2(fd, STDOUT_FILENO);
  ::close(fd);
}

// The flush must come before the descriptor is restored, or the last buffered text would miss the
// file.
StdoutCapture::~StdoutCapture() {
  std::fflush(stdout);
  ::dup2(saved_fd_, STDOUT_FILENO);
  ::close(saved_fd_);
}

QString StdoutCapture::text() const {
  std::fflush(stdout);
  QFile file(file_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// A file that cannot be opened gives an empty list. A final line break gives an empty last entry:
// "a\nb\n" becomes "a", "b" and "".
QStringList file_lines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n');
}

// Waits up to 120 seconds. A program that cannot start also makes the wait return false and so
// throws, while a non-zero exit code is only reported through `exit_code`.
QByteArray run_tool(const QString& program, const QStringList& arguments, int* exit_code) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) throw std::runtime_error(program.toStdString() + " did not finish");
  if (exit_code != nullptr) *exit_code = process.exitCode();
  return process.readAllStandardOutput();
}

}  // namespace reports_test
