/*
 * Loads and saves the two suggestion lists offered to the trader. Reading goes from the file's
 * bytes through the JSON parser to an optional list per kind, and an absent list is replaced by
 * its built-in one, translated for the asking class. Writing builds the JSON text and hands it to
 * write_whole_file. Nothing is cached, so each read goes back to the disk.
 */
#include "suggestions_file.h"

#include "whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <string_view>

namespace qv {

namespace {

using Json = nlohmann::ordered_json;

// One row per built-in entry. Each reader translates the entry in its own
// context, so the row marks the same source text once per reader for the
// translation file; the first column is the text itself.
struct RemarkDefault {
  const char* editor;
  const char* evaluation;
};
struct EmotionDefault {
  const char* editor;
  const char* evaluation;
  const char* add_trade;
};

constexpr RemarkDefault DEFAULT_REMARKS[] = {
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Achat d'un support"),
     QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Achat d'un support")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Vente sur résistance"),
     QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Vente sur résistance")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "VWAP"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "VWAP")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "VAH"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "VAH")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "VAL"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "VAL")},
};

constexpr EmotionDefault DEFAULT_EMOTIONS[] = {
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Calme"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Calme"),
     QT_TRANSLATE_NOOP("AddTradeDialog", "Calme")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Stressé"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Stressé"),
     QT_TRANSLATE_NOOP("AddTradeDialog", "Stressé")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Confiant"),
     QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Confiant"), QT_TRANSLATE_NOOP("AddTradeDialog", "Confiant")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Impulsif"),
     QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Impulsif"), QT_TRANSLATE_NOOP("AddTradeDialog", "Impulsif")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Neutre"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Neutre"),
     QT_TRANSLATE_NOOP("AddTradeDialog", "Neutre")},
    {QT_TRANSLATE_NOOP("CustomizeSuggestionsDialog", "Ennui"), QT_TRANSLATE_NOOP("TradeEvaluationDialog", "Ennui"),
     QT_TRANSLATE_NOOP("AddTradeDialog", "Ennui")},
};

// Compares the characters; comparing the two pointers would compare addresses.
constexpr bool same_texts(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

// default_suggestions translates the `editor` text in whatever context it is given. A row whose
// marks differed would have its translation filed under another source text and so not be found,
// which is why the build stops on a mismatch.
constexpr bool marks_agree() {
  for (const RemarkDefault& row : DEFAULT_REMARKS) {
    if (!same_texts(row.editor, row.evaluation)) return false;
  }
  for (const EmotionDefault& row : DEFAULT_EMOTIONS) {
    if (!same_texts(row.editor, row.evaluation) || !same_texts(row.editor, row.add_trade)) return false;
  }
  return true;
}
static_assert(marks_agree(), "every reader's mark of a built-in entry holds the same text");

// The member's list when it is an array of texts; none for anything else.
std::optional<QStringList> text_list(const Json& doc, const char* key) {
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return std::nullopt;
  QStringList list;
  list.reserve(static_cast<qsizetype>(it->size()));
  for (const Json& entry : *it) {
    // One entry of another type drops the whole list: ["VWAP", 3] gives none and so the built-in
    // list, while [] is a stored list and stays empty.
    if (!entry.is_string()) return std::nullopt;
    list << QString::fromStdString(entry.get_ref<const std::string&>());
  }
  return list;
}

Json text_array(const QStringList& list) {
  Json array = Json::array();
  for (const QString& entry : list) array.push_back(entry.toStdString());
  return array;
}

}  // namespace

StoredSuggestions parse_suggestions(const QByteArray& bytes) {
  // The JSON library would skip a byte-order mark; the file is plain UTF-8.
  if (bytes.startsWith("\xEF\xBB\xBF")) return {};
  // Without exceptions the parser gives a discarded value for any text that
  // is not JSON, invalid UTF-8 included.
  const Json doc = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  // A discarded value is not an object either, so text that is not JSON ends here too.
  if (!doc.is_object()) return {};
  return {text_list(doc, REMARK_SUGGESTIONS_KEY), text_list(doc, EMOTION_STATES_KEY)};
}

StoredSuggestions read_suggestions_file() {
  const QString name = QString::fromLatin1(SUGGESTIONS_FILE);
  if (!QFileInfo::exists(name)) return {};
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // readAll returns what it got before an error without saying so; a partly read file counts as
  // unreadable.
  if (file.error() != QFileDevice::NoError) return {};
  return parse_suggestions(bytes);
}

QStringList default_suggestions(SuggestionList which, const char* context) {
  QStringList list;
  if (which == SuggestionList::Remarks) {
    for (const RemarkDefault& row : DEFAULT_REMARKS) list << QCoreApplication::translate(context, row.editor);
  } else {
    for (const EmotionDefault& row : DEFAULT_EMOTIONS) list << QCoreApplication::translate(context, row.editor);
  }
  return list;
}

QStringList read_suggestion_list(SuggestionList which, const char* context) {
  const StoredSuggestions stored = read_suggestions_file();
  // value_or replaces a missing list, not an empty one: a trader who removed the entries gets an
  // empty list back. The built-in list is built either way, as the argument is evaluated first.
  return stored.list(which).value_or(default_suggestions(which, context));
}

Suggestions read_suggestions(const char* context) {
  // One read serves both lists, so they come from the same state of the file.
  const StoredSuggestions stored = read_suggestions_file();
  return {stored.remark_suggestions.value_or(default_suggestions(SuggestionList::Remarks, context)),
          stored.emotion_states.value_or(default_suggestions(SuggestionList::EmotionStates, context))};
}

QByteArray suggestions_text(const Suggestions& suggestions) {
  Json doc = Json::object();
  // The ordered JSON type keeps members as inserted; the sorting one would put "emotion_states"
  // first.
  doc[REMARK_SUGGESTIONS_KEY] = text_array(suggestions.remark_suggestions);
  doc[EMOTION_STATES_KEY] = text_array(suggestions.emotion_states);
  // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw.
  QByteArray text = QByteArray::fromStdString(doc.dump(2, ' ', false, Json::error_handler_t::replace));
#ifdef Q_OS_WIN
  // Line breaks inside texts are escaped, so every raw one ends a line.
  text.replace("\n", "\r\n");
#endif
  return text;
}

std::optional<QString> save_suggestions(const Suggestions& suggestions) {
  const QByteArray text = suggestions_text(suggestions);
  try {
    // The text is complete before the file is touched. A FileSaveError becomes the returned
    // reason; other exceptions pass through.
    write_whole_file(QString::fromLatin1(SUGGESTIONS_FILE), text);
  } catch (const FileSaveError& e) {
    return e.reason();
  }
  return std::nullopt;
}

}  // namespace qv
