#include "db_passphrase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

std::string database_passphrase(const QString& database_file) {
  const QByteArray env = qgetenv(PASSPHRASE_ENV);
  if (!env.isEmpty()) return env.toStdString();

  QFile key_file(QFileInfo(database_file).absoluteDir().filePath(QString::fromLatin1(PASSPHRASE_FILE)));
  if (key_file.open(QIODevice::ReadOnly)) {
    QByteArray line = key_file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) return line.toStdString();
  }
  return DB_KEY;
}

}  // namespace qv
