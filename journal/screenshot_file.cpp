/*
 * Reads a whole file into memory; readAll returns no failure itself, so the error state is checked
 * afterwards.
 */
#include "screenshot_file.h"

#include <QFile>

namespace qv {

std::optional<QByteArray> read_screenshot_file(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace qv
