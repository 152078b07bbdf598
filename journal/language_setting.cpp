#include "language_setting.h"

#include <QDir>

QString english_translation_path() { return QDir::toNativeSeparators(QStringLiteral("translations/app_en.qm")); }
