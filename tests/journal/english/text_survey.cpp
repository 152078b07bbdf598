/*
 * Walks Qt windows for the texts they show, parses a Qt translation file, and compares the two to
 * list texts in the wrong language. read_ts feeds both the sets of Catalogue and
 * translation_file_faults. Survey::collect hands a window and its child widgets to collect_widget,
 * whose texts reach texts_ through add, except standard dialog buttons, which go to toolkit_.
 * french_in_english and english_in_french then cut each text up with pieces and look the pieces up
 * in a Catalogue. LookupRecorder works from the other end: it notes what was asked of the
 * translator, so missing covers only the lookups made before it is called.
 */
#include "text_survey.h"

#include "chart_canvas.h"
#include "untranslated_texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <stdexcept>
#include <vector>

namespace english_test {

namespace {

// The meta-object gives the dynamic class with its namespace; a subclass without Q_OBJECT reports
// its nearest base that has it.
QString class_name(const QObject& object) { return QString::fromLatin1(object.metaObject()->className()); }

QString where_of(const QObject& object) {
  const QString name = object.objectName();
  return name.isEmpty() ? class_name(object) : class_name(object) + u' ' + name;
}

// Words that no English text of ours holds, and the letters of French.
const QRegularExpression& french_word() {
  // The word boundaries keep "les" from matching inside "files". Unicode properties make accented
  // letters count as word characters, so the boundary after the last letter of "résumé" holds.
  // Case is ignored, so "Prix" matches "prix". The pattern is compiled once, on first use.
  static const QRegularExpression pattern(
      QStringLiteral("\\b(le|la|les|des|du|une|et|est|pour|avec|sur|dans|aucun|aucune|erreur|compte|comptes|"
                     "veuillez|fichier|fichiers|données|sélectionner|sélectionnez|choisir|ajouter|supprimer|"
                     "enregistrer|annuler|fermer|oui|jour|jours|mois|année|semaine|résumé|synthèse|remarques|"
                     "écran|quantité|frais|prix|symbole|ouverture|clôture|perte|gagnants|perdants|moyenne|moyen|"
                     "taux|calculer|rapport|thème|aide|outils|quitter|langue|graphique|évolution|répartition|"
                     "trouvé|introuvable|ici|cliquez)\\b|[àâäçéèêëîïôöûùüÿœæÀÂÄÇÉÈÊËÎÏÔÖÛÙÜŸŒÆ«»]"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

// Builds one report line, such as: MainWindow / tip / QLabel total: French word "Prix".
QString fault(const SeenText& seen, const QString& piece, const char* what) {
  QString line = seen.scope + QStringLiteral(" / ") + seen.origin + QStringLiteral(" / ") + seen.where +
                 QStringLiteral(": ") + what + QStringLiteral(" \"") + piece + u'"';
  // The full text is added only when the piece is a part of it, so a fault in one line of a long
  // text can still be found on screen.
  if (piece != seen.text) line += QStringLiteral(" in \"") + seen.text + u'"';
  return line;
}

}  // namespace

namespace {

struct TsEntry {
  QString context;
  QString source;
  QString translation;
  QString kind;  // the translation's type: "unfinished", "vanished", "obsolete" or none
};

// Reads the file as a stream, keeping the last context name and source seen: one name serves all
// the messages after it, and an entry is stored when its translation element arrives.
// readElementText accepts no child elements, so a translation with nested tags, such as plural
// forms, ends in the exception below.
std::vector<TsEntry> read_ts(const QString& ts_file) {
  QFile file(ts_file);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + ts_file.toStdString());
  QXmlStreamReader xml(&file);
  std::vector<TsEntry> entries;
  QString context;
  QString source;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      // The type is read first because readElementText moves the reader on to the end tag, where
      // the attributes are gone.
      const QString kind = xml.attributes().value(QLatin1String("type")).toString();
      entries.push_back({context, source, xml.readElementText(), kind});
    }
  }
  // An XML error also makes atEnd true, so this check tells a broken file from a finished one. The
  // entries read up to the error are dropped.
  if (xml.hasError()) throw std::runtime_error("bad translation file: " + xml.errorString().toStdString());
  return entries;
}

}  // namespace

// Lets the exceptions of read_ts through. The translation's type is not looked at, so an
// unfinished or obsolete entry counts like the others.
Catalogue::Catalogue(const QString& ts_file) {
  for (const TsEntry& entry : read_ts(ts_file)) {
    sources_.insert(entry.source);
    entries_.insert(entry.context + u'\x1f' + entry.source);
    // With "Prix" as "Price" and "Total" as "Total", both sources are known and have entries, but
    // only "Prix" counts as French and only "Price" as English. "Total" reads the same in both
    // languages and can't show which one is on screen.
    if (!entry.translation.isEmpty() && entry.translation != entry.source) {
      french_.insert(entry.source);
      english_.insert(entry.translation);
    }
  }
}

// Unlike Catalogue, reports a file that can't be read as a single fault line instead of throwing.
// One entry can give several lines.
QStringList translation_file_faults(const QString& ts_file) {
  static const QRegularExpression placeholder(QStringLiteral("\\{[^}]*\\}|%\\d"));
  const auto placeholders = [](const QString& text) {
    QStringList found;
    for (const auto& m : placeholder.globalMatch(text)) found << m.captured();
    // Sorting lets a translation change the order of its placeholders: "{a} of {b}" and "{b} of
    // {a}" compare equal. Repeats are kept, so "%1 %1" and "%1" differ.
    found.sort();
    return found;
  };
  // Codes the two ends of a text as s for a blank and t for anything else: "Total: " gives "ts",
  // "Total" gives "tt" and an empty text "--". How many blanks there are plays no part.
  const auto ends = [](const QString& text) {
    return QString(text.isEmpty() ? u'-' : (text.front().isSpace() ? u's' : u't')) +
           (text.isEmpty() ? u'-' : (text.back().isSpace() ? u's' : u't'));
  };
  std::vector<TsEntry> entries;
  try {
    entries = read_ts(ts_file);
  } catch (const std::exception& e) {
    return {QString::fromUtf8(e.what())};
  }
  QStringList faults;
  for (const TsEntry& e : entries) {
    const QString entry = e.context + QStringLiteral(" / \"") + e.source + u'"';
    if (!e.kind.isEmpty()) faults << entry + QStringLiteral(": ") + e.kind;
    // An empty translation of a non-empty source is also reported for its ends, since "--" equals
    // no other code.
    if (e.translation.isEmpty()) faults << entry + QStringLiteral(": no translation");
    if (placeholders(e.translation) != placeholders(e.source)) faults << entry + QStringLiteral(": placeholders differ");
    if (e.translation.count(u'\n') != e.source.count(u'\n')) faults << entry + QStringLiteral(": line breaks differ");
    if (ends(e.translation) != ends(e.source)) faults << entry + QStringLiteral(": blanks at the ends differ");
  }
  return faults;
}

// Takes ownership of the translator, which may be null: translate then returns a null string and
// Qt shows the source text.
LookupRecorder::LookupRecorder(std::unique_ptr<QTranslator> english) : english_(std::move(english)) {}

QString LookupRecorder::translate(const char* context, const char* source, const char* disambiguation, int n) const {
  const QString ctx = QString::fromUtf8(context);
  // A capital Q followed by another capital at the start marks a toolkit context: "QFileDialog" is
  // left out, "Quotes" is recorded.
  static const QRegularExpression toolkit(QStringLiteral("\\AQ[A-Z]"));
  if (source != nullptr && *source != '\0' && !toolkit.match(ctx).hasMatch()) {
    // Lookups can come from several threads. The lock covers only the insertion and is released
    // before the English translator is called.
    const QMutexLocker lock(&mutex_);
    lookups_.insert({ctx, QString::fromUtf8(source)});
  }
  return english_ ? english_->translate(context, source, disambiguation, n) : QString();
}

QStringList LookupRecorder::lookups() const {
  const QMutexLocker lock(&mutex_);
  QStringList out;
  for (const auto& [context, source] : lookups_) out << context + QStringLiteral(" / ") + source;
  // A QSet has no fixed order; sorting makes the list the same from run to run.
  out.sort();
  return out;
}

// With "Prix" as "Price" under one context, looking up "Prix" under another is reported, while
// "Price" passes as an English text. A source whose translation is identical passes under any
// context, since falling back to it shows the same words.
QStringList LookupRecorder::missing(const Catalogue& catalogue) const {
  const QMutexLocker lock(&mutex_);
  QStringList out;
  for (const auto& [context, source] : lookups_) {
    if (catalogue.has_entry(context, source)) continue;
    if (catalogue.is_french_source(source) || !catalogue.knows(source)) {
      out << QStringLiteral("no entry for ") + context + QStringLiteral(" / \"") + source + u'"';
    }
  }
  out.sort();
  return out;
}

// The whole text comes first, so a source of several lines can match as one. "A\nB" gives "A\nB",
// "A" and "B".
QStringList pieces(const QString& text) {
  QStringList out{text};
  const auto add_lines = [&out](const QString& whole) {
    QString normalised = whole;
    // Qt's rich text uses its own paragraph and line separators; they become line feeds so the
    // split finds them and the text can equal a catalogue source.
    normalised.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    if (normalised != whole) out << normalised;
    if (!normalised.contains(u'\n')) return;
    for (const QString& line : normalised.split(u'\n')) out << line;
  };
  add_lines(text);
  // The raw markup stays in the list, as a source may itself hold tags. "<b>Prix</b><br>Total"
  // adds "Prix\nTotal", "Prix" and "Total".
  if (Qt::mightBeRichText(text)) {
    const QString plain = QTextDocumentFragment::fromHtml(text).toPlainText();
    out << plain;
    add_lines(plain);
  }
  out.removeDuplicates();
  return out;
}

// Drops blank texts, so callers can pass unset tips and titles unchecked. Others are stored
// untrimmed, as shown.
void Survey::add(const QString& scope, const QString& origin, const QString& where, const QString& text) {
  if (text.trimmed().isEmpty()) return;
  texts_.push_back({scope, origin, where, text});
}

QStringList Survey::toolkit_texts() const {
  QStringList out(toolkit_.begin(), toolkit_.end());
  out.sort();
  return out;
}

// A window appears here only if it gave at least one text that is not blank.
QSet<QString> Survey::scopes() const {
  QSet<QString> out;
  for (const SeenText& seen : texts_) out.insert(seen.scope);
  return out;
}

// Any widget of a window will do, as window() climbs to the top. Collecting a window again appends
// its texts again; the fault lists drop the repeats. findChildren ignores visibility, so hidden
// tab pages are read too.
void Survey::collect(QWidget& window) {
  QWidget& top = *window.window();
  const QString scope = class_name(top);
  add(scope, QStringLiteral("title"), where_of(top), top.windowTitle());
  // The toolkit's choosers: only the title and the filters are ours.
  if (auto* files = qobject_cast<QFileDialog*>(&top)) {
    for (const QString& filter : files->nameFilters()) add(scope, QStringLiteral("item"), where_of(top), filter);
    return;
  }
  if (qobject_cast<QColorDialog*>(&top) != nullptr) return;
  collect_widget(top, scope);
  for (QWidget* child : top.findChildren<QWidget*>()) {
    // A window of its own (a popup, a dialog left over) is collected when it shows.
    if (child->window() != &top) continue;
    collect_widget(*child, scope);
  }
}

void Survey::collect_actions(const QList<QAction*>& actions, const QString& scope, const QString& where) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    add(scope, QStringLiteral("menu"), where, action->text());
    // An unset tooltip falls back to the action's text without its mnemonic. "Q&uitter" therefore
    // also gives "Quitter", which the word pattern can match, while a tip equal to the text adds
    // nothing.
    if (action->toolTip() != action->text()) add(scope, QStringLiteral("tip"), where, action->toolTip());
    add(scope, QStringLiteral("tip"), where, action->statusTip());
    if (QMenu* menu = action->menu()) {
      add(scope, QStringLiteral("menu"), where, menu->title());
      // Submenus are followed to any depth and keep the location of the widget that holds the
      // outermost action.
      collect_actions(menu->actions(), scope, where);
    }
  }
}

// Records the tips and actions that any widget can have, then the texts of its own type, and last
// the model of an item view.
void Survey::collect_widget(QWidget& w, const QString& scope) {
  const QString where = where_of(w);
  add(scope, QStringLiteral("tip"), where, w.toolTip());
  add(scope, QStringLiteral("tip"), where, w.statusTip());
  add(scope, QStringLiteral("tip"), where, w.whatsThis());
  collect_actions(w.actions(), scope, where);

  if (auto* label = qobject_cast<QLabel*>(&w)) {
    add(scope, QStringLiteral("label"), where, label->text());
  } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
    auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
    // Standard buttons get their captions from Qt, so they are kept apart from the checked texts.
    // A custom button in the same box gives NoButton and is recorded as ours.
    if (box != nullptr && box->standardButton(button) != QDialogButtonBox::NoButton) {
      toolkit_.insert(button->text());
    } else {
      add(scope, QStringLiteral("button"), where, button->text());
    }
  } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
    add(scope, QStringLiteral("group"), where, group->title());
  } else if (auto* tabs = qobject_cast<QTabWidget*>(&w)) {
    for (int i = 0; i < tabs->count(); ++i) {
      add(scope, QStringLiteral("tab"), where, tabs->tabText(i));
      add(scope, QStringLiteral("tip"), where, tabs->tabToolTip(i));
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(&w)) {
    for (int i = 0; i < combo->count(); ++i) add(scope, QStringLiteral("item"), where, combo->itemText(i));
    // An editable combo can hold typed text that is not among its items.
    if (combo->isEditable()) add(scope, QStringLiteral("current"), where, combo->currentText());
    add(scope, QStringLiteral("placeholder"), where, combo->placeholderText());
  } else if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
    add(scope, QStringLiteral("placeholder"), where, edit->placeholderText());
    // The fields inside combos and spin boxes show their owner's text.
    QWidget* owner = edit->parentWidget();
    if (qobject_cast<QComboBox*>(owner) == nullptr && qobject_cast<QAbstractSpinBox*>(owner) == nullptr) {
      add(scope, QStringLiteral("field"), where, edit->text());
    }
  } else if (auto* text = qobject_cast<QTextEdit*>(&w)) {
    add(scope, QStringLiteral("text"), where, text->toPlainText());
    add(scope, QStringLiteral("placeholder"), where, text->placeholderText());
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&w)) {
    add(scope, QStringLiteral("text"), where, plain->toPlainText());
    add(scope, QStringLiteral("placeholder"), where, plain->placeholderText());
  } else if (auto* spin = qobject_cast<QSpinBox*>(&w)) {
    add(scope, QStringLiteral("label"), where, spin->prefix());
    add(scope, QStringLiteral("label"), where, spin->suffix());
    add(scope, QStringLiteral("label"), where, spin->specialValueText());
  } else if (auto* chart = qobject_cast<qv::chart::ChartCanvas*>(&w)) {
    // The part of the chart is appended to the location, so a fault tells a legend entry from a
    // wedge label.
    const qv::chart::DisplayList list = chart->display_list();
    const QString origin = QStringLiteral("chart");
    for (const auto& t : list.texts) add(scope, origin, where + u' ' + t.role, t.text);
    for (const auto& entry : list.legend) add(scope, origin, where + QStringLiteral(" legend"), entry.text);
    for (const auto& callout : list.callouts) add(scope, origin, where + QStringLiteral(" annotation"), callout.text);
    for (const auto& line : list.lines) add(scope, origin, where + QStringLiteral(" line"), line.label);
    for (const auto& wedge : list.wedges) add(scope, origin, where + QStringLiteral(" wedge"), wedge.label);
  }

  auto* view = qobject_cast<QAbstractItemView*>(&w);
  // A header is an item view on its table's model; without this test the table's cells would be
  // recorded again under the header.
  if (view == nullptr || qobject_cast<QHeaderView*>(&w) != nullptr || view->model() == nullptr) return;
  const QAbstractItemModel& model = *view->model();
  for (int c = 0; c < model.columnCount(); ++c) {
    add(scope, QStringLiteral("header"), where, model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  // Reads the model rather than the painted view, so rows scrolled out of sight are included. Only
  // rows at the root of the model are visited.
  for (int r = 0; r < model.rowCount(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex index = model.index(r, c);
      add(scope, QStringLiteral("cell"), where, model.data(index, Qt::DisplayRole).toString());
      add(scope, QStringLiteral("tip"), where, model.data(index, Qt::ToolTipRole).toString());
    }
  }
}

// Exemptions are tested piece by piece, so exempting one line leaves the rest of its text checked.
QStringList french_in_english(const Survey& survey, const Catalogue& catalogue) {
  QStringList faults;
  for (const SeenText& seen : survey.texts()) {
    for (const QString& piece : pieces(seen.text)) {
      if (is_untranslated(seen.scope, seen.origin, piece)) continue;
      if (catalogue.is_french_source(piece) || catalogue.is_french_source(piece.trimmed())) {
        // The exact match goes first and names a known source. Otherwise the word pattern is
        // tried, so "Prix: 12" is caught even if only "Prix" is in the file. Texts with line
        // breaks skip that step because their lines follow as pieces of their own.
        faults << fault(seen, piece, "French source text");
      } else if (!piece.contains(u'\n') && french_word().match(piece).hasMatch()) {
        faults << fault(seen, piece, "French word");
      }
    }
  }
  faults.removeDuplicates();
  return faults;
}

// Compares whole pieces only, with no word pattern and no exemptions. With "Prix" as "Price", the
// text "Price" is a fault and "Price: 12" is not; a translation that is also a source somewhere in
// the file is never one.
QStringList english_in_french(const Survey& survey, const Catalogue& catalogue) {
  QStringList faults;
  for (const SeenText& seen : survey.texts()) {
    for (const QString& piece : pieces(seen.text)) {
      if (catalogue.is_english_only(piece) || catalogue.is_english_only(piece.trimmed())) {
        faults << fault(seen, piece, "English translation");
      }
    }
  }
  faults.removeDuplicates();
  return faults;
}

}  // namespace english_test
