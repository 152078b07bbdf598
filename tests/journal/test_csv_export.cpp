// The CSV export's exact bytes and its failure order.
#include "csv_export.h"
#include "db_passphrase.h"
#include "db_utils.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace qv {
namespace {

using test::FixtureDb;
using test::Layout;
using test::TempFolder;

// The literals are split after \xA9 where the next letter is e or c, because the hex escape would
// swallow it as another digit. The export starts without a byte order mark and ends its records
// with CRLF.
const QByteArray HEADER =
    "ID;Compte;Date d'ouverture;Date de cl\xC3\xB4ture;Symbole;Prix d'entr\xC3\xA9""e;Prix de sortie;Profit/Perte;"
    "Quantit\xC3\xA9;Frais;Type de trade;Remarques;\xC3\x89valuation;\xC3\x89tat \xC3\xA9motionnel;"
    "Capture d'\xC3\xA9""cran\r\n";

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class CsvExport : public ::testing::Test {
 protected:
  void SetUp() override { client_ = std::make_unique<FixtureDb>(db(), Layout::Current, DB_KEY); }
  QString db() const { return folder_.path(QStringLiteral("trades.db")); }
  QString csv() const { return folder_.path(QStringLiteral("export.csv")); }
  void exec(const std::string& sql) { client_->exec(sql); }
  // Declared before client_, so the connection is closed before the folder is deleted.
  TempFolder folder_;
  std::unique_ptr<FixtureDb> client_;
};

TEST_F(CsvExport, writes_semicolons_minimal_quotes_and_value_forms) {
  exec(
      "INSERT INTO trades (id, trade_hash, trade_account, open_datetime, close_datetime, symbol, entry_price, "
      "exit_price, profit_loss, quantity, fees, trade_type, remarks, evaluation, emotion_state, screenshot) VALUES "
      "(1, 'h1', 'ACC', '2025-03-04 09:00:00', '2025-03-04 10:00:00', 'ESH5', 5000.25, 5001.5, 62.5, 1, 4.5, 'BUY', "
      " 'Entrée; \"propre\"', 3, 'Calme', x'89504E47'),"
      "(2, 'h2', 'OTHER', '2025-03-04 09:00:00', '2025-03-04 10:30:00', 'ESH5', 1, 2, 3, 1, 0, 'BUY', "
      " NULL, NULL, NULL, NULL),"
      "(3, 'h3', 'ACC', '2025-03-05 09:00:00', '2025-03-05 11:00:00', 'NQM5', 18000, 17990.75, -185, 2, 0, 'SELL', "
      " 'Sortie trop tôt' || char(10) || 'à revoir', NULL, NULL, NULL),"
      "(4, NULL, 'ACC', '2025-03-06 09:00:00', '2025-03-06 10:00:00', 'CL', 70.1, 70.0, 0, 1e16, 0.00001, '', "
      " NULL, 0, 'Stressé', x'');");
  export_trades_to_csv(db(), QStringLiteral("ACC"), csv());
  // Row 2 belongs to another account and is left out. REAL columns turn 1 into 1.0, 1e16 prints as
  // 1e+16 and 0.00001 as 1e-05. NULL gives an empty field, but an empty blob still gives [Image].
  // The line break inside the remark stays a bare LF, unlike the CRLF that ends a record.
  const QByteArray expected =
      HEADER +
      "1;ACC;2025-03-04 09:00:00;2025-03-04 10:00:00;ESH5;5000.25;5001.5;62.5;1.0;4.5;BUY;"
      "\"Entr\xC3\xA9""e; \"\"propre\"\"\";3.0;Calme;[Image]\r\n"
      "3;ACC;2025-03-05 09:00:00;2025-03-05 11:00:00;NQM5;18000.0;17990.75;-185.0;2.0;0.0;SELL;"
      "\"Sortie trop t\xC3\xB4t\n\xC3\xA0 revoir\";;;\r\n"
      "4;ACC;2025-03-06 09:00:00;2025-03-06 10:00:00;CL;70.1;70.0;0.0;1e+16;1e-05;;;0.0;Stress\xC3\xA9;[Image]\r\n";
  EXPECT_EQ(read_all(csv()), expected);
}

TEST_F(CsvExport, account_without_trades_gives_the_header_alone) {
  export_trades_to_csv(db(), QStringLiteral("NOBODY"), csv());
  EXPECT_EQ(read_all(csv()), HEADER);
}

TEST_F(CsvExport, replaces_an_existing_file) {
  QFile f(csv());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 5000 bytes are longer than the header, so a file that was overwritten but not truncated would
  // show leftover x bytes.
  f.write(QByteArray(5000, 'x'));
  f.close();
  export_trades_to_csv(db(), QStringLiteral("NOBODY"), csv());
  EXPECT_EQ(read_all(csv()), HEADER);
}

TEST_F(CsvExport, database_failure_leaves_an_existing_file_untouched) {
  QFile f(csv());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("previous export");
  f.close();
  // Makes the query fail. An export that opened the CSV file for writing before querying would
  // already have emptied it.
  exec("DROP TABLE trades;");
  EXPECT_THROW(export_trades_to_csv(db(), QStringLiteral("ACC"), csv()), DbError);
  EXPECT_EQ(read_all(csv()), QByteArray("previous export"));
}

TEST_F(CsvExport, file_that_cannot_be_created_raises) {
  // The parent folders do not exist, and the export reports that as a CsvError, not a DbError.
  EXPECT_THROW(export_trades_to_csv(db(), QStringLiteral("ACC"), folder_.path(QStringLiteral("no/such/dir.csv"))),
               CsvError);
}

}  // namespace
}  // namespace qv
