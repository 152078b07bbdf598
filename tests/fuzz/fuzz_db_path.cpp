// Fuzzes the journal's reader of db_path.json and the save-then-load round trip of the path it gives.
#include "db_config.h"
#include "fuzz_check.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::optional<QString> path;
  try {
    path = qv::db_path_from_settings(bytes);
  } catch (const std::exception&) {
    // load_db_path prints the error and falls back to the default name.
    return 0;
  }
  // Whatever was read is saved and read back unchanged.
  const QByteArray saved = qv::db_path_settings_text(*path);
  fuzz::check(qv::db_path_from_settings(saved) == *path, "a saved path reads back otherwise");
  return 0;
}
