/*
 * Serves the language question from the LANGUAGE_CHOICES table, so the shown item and the stored
 * code stay paired, and builds the English translation's relative path.
 */
#include "language_setting.h"

#include <QDir>

QStringList language_items() {
  QStringList items;
  for (const LanguageChoice& choice : LANGUAGE_CHOICES) items << QString::fromUtf8(choice.item);
  return items;
}

QString language_code(const QString& item) {
  for (const LanguageChoice& choice : LANGUAGE_CHOICES) {
    if (item == QString::fromUtf8(choice.item)) return QString::fromLatin1(choice.code);
  }
  return QStringLiteral("en");
}

QString english_translation_path() { return QDir::toNativeSeparators(QStringLiteral("translations/app_en.qm")); }
