/*
 * Overwrites forbidden characters one for one in a copy of the name; the ending is appended
 * unchecked.
 */
#include "proposed_file_name.h"

QString proposed_file_name(const QString& account, const QString& ending) {
  static const QString reserved = QStringLiteral("/\\:*?\"<>|");
  QString name = account;
  for (QChar& c : name) {
    if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'_';
  }
  return name + ending;
}
