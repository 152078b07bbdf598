// Test support for the reports: a small account database with trades of every kind of value, the shipped banner in the workspace, the installed English translation and a recorder in place of the browser.
#pragma once

#include "report_generator.h"
#include "shell_test_support.h"
#include "value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace reports_test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }
// A text value.
inline qv::Value text(const char* t) { return qv::Value(QString::fromUtf8(t)); }

// One trade as the test database stores it.
struct TradeSpec {
  qv::Value open;
  qv::Value close;
  qv::Value symbol;
  qv::Value entry;
  qv::Value exit;
  qv::Value profit;
  qv::Value quantity;
  qv::Value fees;
  qv::Value type;
  qv::Value remarks;
  qv::Value evaluation;
};

// The five trades of the account "ACC-1" (base capital 10000), in the order
// the store gives them (by close time text):
//   1 BUY  ESM5 closed 2025-03-03 09:30:00, profit 50, remarks with markup, evaluation 3
//   2 SELL NQM5 closed 2025-03-04 10:00:00, profit -20, evaluation 0
//   3 BUY  ESM5 closed on the date 2025-03-05 alone, profit 30, no entry price
//   4 BUY  ESM5 closed 2025-03-06 15:00:00, profit 0 from equal prices, empty remarks
//   5 SELL ESM5 closed "bientôt" (no time), profit -10
// Totals: profit 50, 2 winners, 2 losers, 1 neutral; three dated points.
std::vector<TradeSpec> sample_trades();

inline const QString ACCOUNT = QStringLiteral("ACC-1");

// A database in the workspace with these accounts (name, base capital) and
// the given trades for the first one; returns its path.
QString make_report_db(shell_test::Workspace& ws, const std::vector<shell_test::AccountFixture>& accounts,
                       const std::vector<TradeSpec>& trades);
void add_trade(const QString& db, const QString& account, const TradeSpec& trade);

// Copies the shipped banner to "images/banner.png" in the workspace.
void install_banner(shell_test::Workspace& ws);

// Installs the compiled English translation for the scope.
class EnglishScope {
 public:
  EnglishScope();
  ~EnglishScope();
};

// Records the addresses open_report_in_browser is asked to open, for the scope.
class BrowserRecorder {
 public:
  BrowserRecorder();
  ~BrowserRecorder();
  const QList<QUrl>& urls() const { return *urls_; }

 private:
  std::shared_ptr<QList<QUrl>> urls_;
  qv::UrlOpener previous_;
};

// Sends the process's standard output into a file for the scope; text()
// reads what was written so far.
class StdoutCapture {
 public:
  explicit StdoutCapture(const QString& file);
  ~StdoutCapture();
  QString text() const;

 private:
  QString file_;
  int saved_fd_ = -1;
};

// The text of a file in lines, split at "\n".
QStringList file_lines(const QString& path);

// A program's standard output, or a failed test when it does not run.
QByteArray run_tool(const QString& program, const QStringList& arguments, int* exit_code = nullptr);

}  // namespace reports_test
