// The journal's texts that stay as they are in the English build, as one table: where each may show and what it reads.
#pragma once

#include <QString>

namespace english_test {

struct UntranslatedText {
  const char* scope;    // regular expression over the showing window's class; "" for anywhere
  const char* origin;   // the kind of text (see SeenText::origin); "" for any kind
  const char* pattern;  // regular expression that the whole text (or one of its lines) matches
  const char* why;
};

// Whether `piece`, a text or one line of it, seen in `scope` as `origin`, is
// one of the texts that are never translated.
bool is_untranslated(const QString& scope, const QString& origin, const QString& piece);

// The same, whatever kind of text `piece` was shown as.
bool is_untranslated_in(const QString& scope, const QString& piece);

}  // namespace english_test
