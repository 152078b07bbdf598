// Fuzz target: the reader of "suggestions.json" over any bytes a hand-edited file can hold.
//
// Whatever the bytes, reading never fails and never crashes, and a list it
// does read comes back unchanged through the file's own writer.
#include "fuzz_check.h"
#include "suggestions_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qv::StoredSuggestions stored = qv::parse_suggestions(bytes);

  const qv::Suggestions lists{stored.remark_suggestions.value_or(QStringList{}),
                              stored.emotion_states.value_or(QStringList{})};
  const qv::StoredSuggestions again = qv::parse_suggestions(qv::suggestions_text(lists));
  fuzz::check(again.remark_suggestions == lists.remark_suggestions && again.emotion_states == lists.emotion_states,
              "a list read from a file does not come back through the writer");
  return 0;
}
