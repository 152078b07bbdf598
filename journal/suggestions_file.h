// The remark and emotional-state suggestions: the file "suggestions.json", its reading rule, its built-in lists and its writer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// Relative: the file lies in the working directory, and no other place is
// tried.
inline constexpr char SUGGESTIONS_FILE[] = "suggestions.json";
inline constexpr char REMARK_SUGGESTIONS_KEY[] = "remark_suggestions";
inline constexpr char EMOTION_STATES_KEY[] = "emotion_states";

enum class SuggestionList { Remarks, EmotionStates };

// The two lists, remarks first, as the editor keeps and writes them.
struct Suggestions {
  QStringList remark_suggestions;
  QStringList emotion_states;
  bool operator==(const Suggestions&) const = default;
};

// What a suggestions file holds for each list: the stored list, unchanged
// (blank, duplicate and untrimmed entries kept), or none where the file gives
// no list. The file gives none at all when it is not one JSON object in UTF-8
// without byte-order mark; a member that is missing, or is anything but an
// array of texts, gives none for its own list only.
struct StoredSuggestions {
  std::optional<QStringList> remark_suggestions;
  std::optional<QStringList> emotion_states;
  const std::optional<QStringList>& list(SuggestionList which) const {
    return which == SuggestionList::Remarks ? remark_suggestions : emotion_states;
  }
};

// The reading rule over a file's bytes. Never throws: any input is a file a
// trader may have edited by hand.
StoredSuggestions parse_suggestions(const QByteArray& bytes);

// The file read once: none for both lists when it is missing or cannot be
// read. Reports nothing.
StoredSuggestions read_suggestions_file();

// The built-in list, each entry translated in `context`, the class name of
// the reader ("CustomizeSuggestionsDialog", "TradeEvaluationDialog" or
// "AddTradeDialog").
QStringList default_suggestions(SuggestionList which, const char* context);

// One list by the reading rule: the file's, else the built-in one translated
// in `context`. Reads the file each time.
QStringList read_suggestion_list(SuggestionList which, const char* context);

// Both lists read in one pass, each falling back to its built-in list.
Suggestions read_suggestions(const char* context);

// The file's text: the two members in order, indented by two spaces, non-ASCII
// characters written as themselves, the platform's line ends, none after the
// closing brace.
QByteArray suggestions_text(const Suggestions& suggestions);

// Replaces the file whole: written beside it and renamed over it, so a
// failure leaves the previous file as it was. The error text, or none.
std::optional<QString> save_suggestions(const Suggestions& suggestions);

}  // namespace qv
