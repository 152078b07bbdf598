// Reads back every text a window shows (titles, labels, buttons, headers, cells, items, tips, menus, chart texts) and checks it against the translation file: in English no French text of ours may show, in French no English one.
#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <memory>

#include <vector>

namespace english_test {

// One text on screen (or in a written report) and where it showed.
struct SeenText {
  QString scope;   // the class name of the window that shows it, or the report's kind
  QString origin;  // what kind of text: "title", "label", "button", "header", "cell", "item", "tip", ...
  QString where;   // the widget's class and object name, for the failure message
  QString text;
};

// The translation file: each source text with the English text that
// replaces it, for every entry whose English differs from its source.
class Catalogue {
 public:
  explicit Catalogue(const QString& ts_file);
  bool is_french_source(const QString& text) const { return french_.contains(text); }
  // Whether the file has an entry for this source text under this context.
  bool has_entry(const QString& context, const QString& source) const { return entries_.contains(context + u'\x1f' + source); }
  // An English text of ours that the French build must never show: a
  // translation that is no source text of its own anywhere in the file.
  bool is_english_only(const QString& text) const { return english_.contains(text) && !sources_.contains(text); }
  // A source text or an English translation of the file.
  bool knows(const QString& text) const { return sources_.contains(text) || english_.contains(text); }
  qsizetype size() const { return french_.size(); }

 private:
  QSet<QString> entries_;  // context and source, joined by a unit separator
  QSet<QString> sources_;  // every source text
  QSet<QString> french_;   // sources whose translation differs
  QSet<QString> english_;  // translations that differ from their source
};

// Installed on the application for a run: records every lookup of a text
// of ours (a context that is not one of the toolkit's own classes) and hands
// it to the English translation, when there is one.
class LookupRecorder : public QTranslator {
 public:
  explicit LookupRecorder(std::unique_ptr<QTranslator> english);
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override;
  bool isEmpty() const override { return false; }
  // Each context and source looked up, joined by " / ".
  QStringList lookups() const;
  // The lookups that fail in English: a French text without an entry under
  // the context it was looked up in, or a text the file does not know at
  // all. (A text translated already and looked up once more, as the theme
  // editor's row labels and the HTML report's statistic names are, is known
  // to the file as an English text and needs no entry of its own.)
  QStringList missing(const Catalogue& catalogue) const;

 private:
  std::unique_ptr<QTranslator> english_;
  mutable QMutex mutex_;
  mutable QSet<QPair<QString, QString>> lookups_;
};

// The texts seen so far, gathered from windows, dialogs and files.
class Survey {
 public:
  // Every text of `window` and of the widgets, actions and charts below it.
  // The toolkit's own dialogs (file and colour choosers) give only their
  // title and our filters; the standard buttons go to toolkit_texts.
  void collect(QWidget& window);
  // A text from somewhere else (a written report, a message's title).
  void add(const QString& scope, const QString& origin, const QString& where, const QString& text);

  const std::vector<SeenText>& texts() const { return texts_; }
  // The toolkit's standard button captions seen ("OK", "Cancel", ...).
  QStringList toolkit_texts() const;
  // The scopes seen, for making sure each window was reached.
  QSet<QString> scopes() const;

 private:
  void collect_widget(QWidget& widget, const QString& scope);
  void collect_actions(const QList<QAction*>& actions, const QString& scope, const QString& where);

  std::vector<SeenText> texts_;
  QSet<QString> toolkit_;
};

// The faults of an English run: every text that is a French source of the
// translation file with another English text, or that holds a French word or
// letter, and is not in the untranslated table. One line per fault.
QStringList french_in_english(const Survey& survey, const Catalogue& catalogue);
// The faults of a French run: every text of ours that is an English
// translation shown in place of its French source.
QStringList english_in_french(const Survey& survey, const Catalogue& catalogue);

// The faults of the translation file itself: an entry left unfinished,
// vanished or obsolete, an empty translation, or one that loses or adds a
// placeholder ({name}, {name:.2f}, %1), a line break or a blank at either end.
QStringList translation_file_faults(const QString& ts_file);

// The pieces of a text that are checked one by one: the text, each of its
// lines, and for rich text its plain form and that form's lines.
QStringList pieces(const QString& text);

}  // namespace english_test
