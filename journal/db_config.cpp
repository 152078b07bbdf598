/*
 * Remembers the database location in a small JSON file and lets the trader pick another one.
 * Loading goes from the file's bytes through the parser to a path, and failures raised on the way
 * end as one printed line and the default name. Saving builds the full text first and then
 * replaces the file in one call. The picker saves the chosen path before returning it.
 */
#include "db_config.h"

#include "whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>

namespace qv {

namespace {

// The text is translated here, at run time; callers wrap it in QT_TRANSLATE_NOOP so that the
// translation tools still find it.
void report(const char* source_text, const std::string& error) {
  std::cout << QCoreApplication::translate("db_config", source_text).toStdString() << ' ' << error << std::endl;
}

QByteArray read_setting(const QString& file_name) {
  QFile file(file_name);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  QByteArray bytes = file.readAll();
  // readAll has no failure result of its own, so without this check a partly read file would go on
  // to the parser.
  if (file.error() != QFileDevice::NoError) throw std::runtime_error(file.errorString().toStdString());
  return bytes;
}

}  // namespace

QString db_path_from_settings(const QByteArray& bytes) {
  // The JSON library would skip a byte-order mark; the setting is plain UTF-8.
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    throw std::runtime_error("unexpected UTF-8 byte-order mark at line 1, column 1");
  }
  const nlohmann::json doc = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
  if (!doc.is_object()) throw std::runtime_error(std::string("expected a JSON object, found ") + doc.type_name());
  const auto it = doc.find("db_path");
  if (it == doc.end()) return QString::fromLatin1(DB_NAME);
  // A missing key and a wrong type differ: {} gives the default name, while {"db_path": 5} gives
  // the empty text.
  if (!it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>());
}

QString load_db_path() {
  const QString file_name = QString::fromLatin1(JSON_FILE);
  if (!QFileInfo::exists(file_name)) return QString::fromLatin1(DB_NAME);
  try {
    return db_path_from_settings(read_setting(file_name));
  } catch (const std::exception& e) {
    report(QT_TRANSLATE_NOOP("db_config", "Erreur lors de la lecture de db_path.json :"), e.what());
  }
  return QString::fromLatin1(DB_NAME);
}

QByteArray db_path_settings_text(const QString& db_path) {
  const nlohmann::json value = db_path.toStdString();
  return QByteArray::fromStdString("{\"db_path\": " +
                                   value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + "}");
}

void save_db_path(const QString& db_path) {
  const QByteArray text = db_path_settings_text(db_path);
  try {
    write_whole_file(QString::fromLatin1(JSON_FILE), text);
  } catch (const FileSaveError& e) {
    report(QT_TRANSLATE_NOOP("db_config", "Erreur lors de la sauvegarde de db_path.json :"), e.reason().toStdString());
  }
}

std::optional<QString> ask_for_db_path(QWidget* parent) {
  const QString path = QFileDialog::getOpenFileName(
      parent, QCoreApplication::translate("db_config", "Sélectionnez la base de données"), QString(),
      QCoreApplication::translate("db_config", "Base de données (*.db *.sqlite)"));
  if (path.isEmpty()) return std::nullopt;
  // A failed save is only printed, so the picked path is still returned and can be used now even
  // if it is not remembered.
  save_db_path(path);
  return path;
}

}  // namespace qv
