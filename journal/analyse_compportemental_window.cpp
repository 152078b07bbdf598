/*
 * Loads five JSON result files and shows them as tables in a tabbed window, where a double-click
 * on a row opens that record as plain text. Constant tables of labels, keys and widths describe
 * the tabs and dialogs, so one table builder and a few text builders serve the different kinds of
 * record. The window's constructor reads the lists first and then builds the tabs from them; the
 * lists stay in the window because the double-click slots go back to them by row number. This
 * works only while table rows and list elements keep the same order. Records are read through a
 * checking wrapper that throws on a missing key or a wrong type: while the window is being built
 * the error leaves the constructor, while in a slot it ends in a message box.
 */
#include "analyse_compportemental_window.h"

#include "analyse_compportemental.h"
#include "number_text.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <span>
#include <string>

// QT_TRANSLATE_NOOP leaves the plain literal in place and only lets the translation tool find it.
// A text must match the literal used at the point of display character by character, or its
// translation is not found. The declared size has to follow the number of entries, here and in the
// header: too many entries do not compile, while too few leave null pointers at the end.
const std::array<TranslationMarker, 42> translations = {{
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Trade très court conforme au style scalping — pas d’inquiétude.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Impulsivité détectée (trade < 1 min)")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Analyser si la sortie rapide était justifiée.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Trade très long — peut-être une hésitation à clôturer.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Fatigue mentale possible (trade > 1h)")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Analyse si sortie retardée ou oubliée.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Séquence de pertes consécutives détectée.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Risque de revenge trading élevé.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Attention au risque de sur-réaction émotionnelle.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Gros trade isolé dans la journée.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Exposition anormale détectée.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Revoir les conditions de prise de position.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Plusieurs trades similaires consécutifs.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Possible sur-optimisation d'un setup.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Vérifier si les conditions de marché n’ont pas changé.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Trade pris hors plage horaire optimale.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Moins bon contrôle après X heures de trading.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Fatigue possible sur la fin de session.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Pas de biais comportemental détecté.")},
    {"Analysis", QT_TRANSLATE_NOOP("Analysis", "Trade discipliné conforme au plan.")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Analyse Comportementale - Quorvane")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "📋 Analyse comportementale par trade")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "📊 Résumé comportemental journalier")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "📊 Résumé hebdomadaire")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "📊 Résumé mensuel")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "📊 Résumé annuel")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Trades")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Journées")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Semaines")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Mois")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Année")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Compte")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Date")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "# Trades")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Disc. Globale")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Impulsivité")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Revenge")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Exposition")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Obs. Setup")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Fatigue")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Synthèse")},
    {"GUI", QT_TRANSLATE_NOOP("GUI", "Texte d'analyse")},
}};

namespace {

using Json = nlohmann::ordered_json;

// Qt looks the text up under the context "GUI" and gives back the source text when no installed
// translator has it, so the French literal is also the fallback.
QString gui_text(const char* source) { return QCoreApplication::translate("GUI", source); }

QString from_std(const std::string& text) { return QString::fromStdString(text); }

// ---------------------------------------------------------------------------
// Reading records

[[noreturn]] void fail(const QString& where, const QString& what) {
  // An empty place drops the " : " separator, so a dialog's message holds the reason alone while a
  // file error reads "file : reason".
  throw qv::BehaviourError(where.isEmpty() ? what : where + QStringLiteral(" : ") + what);
}

// A value as Python's str() writes it: a text as it is, an integer in
// decimal digits, a real in its shortest round-trip form.
QString text_form(const Json& v) {
  // The parser stores a non-negative integer as unsigned and a negative one as signed, so both
  // cases are needed: 45 takes the unsigned branch, -3 the signed one.
  switch (v.type()) {
    case Json::value_t::string:
      return from_std(v.get_ref<const std::string&>());
    case Json::value_t::number_integer:
      return qv::integer_text(v.get<long long>());
    case Json::value_t::number_unsigned:
      return QString::number(v.get<unsigned long long>());
    case Json::value_t::number_float:
      return qv::repr_real(v.get<double>());
    case Json::value_t::boolean:
      return v.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Json::value_t::null:
      return QStringLiteral("None");
    default:
      // Arrays and objects are written as compact JSON on one line. The replace handler
      // substitutes invalid UTF-8 instead of letting dump() throw.
      return from_std(v.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

// One record of a result file, read with the place it came from for errors.
class Record {
 public:
  // Keeps a reference to the JSON and not a copy, so the JSON must outlive the Record. The object
  // check comes first because the lookups below rely on key access. The place is read from where_,
  // since the parameter has already been moved from.
  Record(const Json& record, QString where) : record_(record), where_(std::move(where)) {
    if (!record_.is_object()) fail(where_, QStringLiteral("un objet JSON est attendu"));
  }

  // A key that is present with the value null counts as found; only a missing key throws. The
  // returned reference points into the record itself.
  const Json& required(const char* key) const {
    const auto found = record_.find(key);
    if (found == record_.end()) fail(where_, QStringLiteral("clé « %1 » absente").arg(QLatin1String(key)));
    return *found;
  }
  // Null pointer means the key is missing. A JSON null under the key still gives a valid pointer,
  // so callers must not take a non-null result for a usable value.
  const Json* optional(const char* key) const {
    const auto found = record_.find(key);
    return found == record_.end() ? nullptr : &*found;
  }
  // A map the record holds under `key` (required or not), or an empty one.
  const Json& map(const char* key, bool is_required) const {
    // Static, because the function returns a reference that must stay valid after the call.
    static const Json EMPTY = Json::object();
    const Json* value = is_required ? &required(key) : optional(key);
    if (value == nullptr) return EMPTY;
    // Optional covers absence only: a key that is present but holds null, a list or a number
    // throws here even when is_required is false.
    if (!value->is_object()) fail(where_, QStringLiteral("« %1 » n'est pas un objet").arg(QLatin1String(key)));
    return *value;
  }
  // A value that must already be a text.
  QString text(const Json& value, const char* key) const {
    if (!value.is_string()) fail(where_, QStringLiteral("« %1 » n'est pas un texte").arg(QLatin1String(key)));
    return from_std(value.get_ref<const std::string&>());
  }
  QString required_text_form(const char* key) const { return text_form(required(key)); }
  // The fallback replaces a missing key only; a key holding null comes out as "None".
  QString optional_text_form(const char* key, const QString& fallback) const {
    const Json* value = optional(key);
    return value ? text_form(*value) : fallback;
  }

 private:
  const Json& record_;
  QString where_;
};

// The entry of a score map, 0 when absent.
const Json& score_entry(const Json& scores, const char* key) {
  // Static for the same reason as the empty map: callers keep the reference. A missing score thus
  // reads as the number 0, which shows as "0" and is coloured green in a table. A score that is
  // present but null stays null and is not turned into 0.
  static const Json ZERO = 0;
  const auto found = scores.find(key);
  return found == scores.end() ? ZERO : *found;
}

// ---------------------------------------------------------------------------
// Dialog texts

void build_dialog(QDialog& dialog, const QString& title, const QString& text) {
  // The layout, editor and buttons are children of the dialog and are deleted with it.
  dialog.setWindowTitle(title);
  dialog.setMinimumSize(600, 400);
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QTextEdit(&dialog);
  // Plain text keeps record contents literal: markup in an analysis is shown as typed and not
  // rendered.
  edit->setPlainText(text);
  edit->setReadOnly(true);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  // Ok ends the modal exec() through accept(); without this connection the button would do
  // nothing.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
}

struct ScoreLine {
  const char* label;
  const char* key;
};

// Order and labels are those of the trade dialog. The summary list below differs from it:
// discipline comes first, there is no fatigue line, and the setup label is shorter.
constexpr ScoreLine TRADE_SCORE_LINES[] = {
    {"  - Impulsivité : ", "impulsivite"}, {"  - Revenge : ", "revenge"},
    {"  - Exposition : ", "exposition"},   {"  - Obsession du setup : ", "obsession"},
    {"  - Fatigue : ", "fatigue"},         {"  - Discipline globale : ", "discipline_globale"},
};

constexpr ScoreLine SUMMARY_SCORE_LINES[] = {
    {"  - Discipline globale : ", "discipline_globale"},
    {"  - Impulsivité : ", "impulsivite"},
    {"  - Revenge : ", "revenge"},
    {"  - Exposition : ", "exposition"},
    {"  - Obsession setup : ", "obsession"},
};

// Prints one line per table entry in table order, whatever order the map has, and ignores keys the
// table does not name. For example, a revenge score of 45 gives "  - Revenge : 45", and a missing
// one gives "  - Revenge : 0". Values are not checked to be numbers here, unlike in the tables.
void append_score_lines(QStringList& lines, std::span<const ScoreLine> score_lines, const Json& scores) {
  for (const ScoreLine& line : score_lines) {
    lines << QString::fromUtf8(line.label) + text_form(score_entry(scores, line.key));
  }
}

QString detail_title(const Record& trade) {
  return QStringLiteral("Détails du trade #") + trade.required_text_form("id");
}

// Collects the lines in a list and joins them with line feeds, so each empty QString becomes a
// blank line and the text opens with one. Identity, scores and analysis are required and throw
// when absent; only the recommendations may be missing.
QString detail_text(const Record& trade) {
  QStringList lines;
  lines << QString() << QStringLiteral("🧾 Trade ID : ") + trade.required_text_form("id")
        << QStringLiteral("👤 Compte : ") + trade.required_text_form("trade_account")
        << QStringLiteral("📅 Date : ") + trade.required_text_form("date") << QString()
        << QStringLiteral("🎯 Scores comportementaux :");
  append_score_lines(lines, TRADE_SCORE_LINES, trade.map("scores", true));
  lines << QString() << QStringLiteral("🧠 Analyse :") << trade.required_text_form("analyse_textuelle") << QString()
        << QStringLiteral("💡 Recommandations :");
  QStringList recommendations;
  if (const Json* list = trade.optional("recommandations")) {
    if (!list->is_array()) throw qv::BehaviourError(QStringLiteral("« recommandations » n'est pas une liste"));
    for (const Json& entry : *list) recommendations << trade.text(entry, "recommandations");
  }
  // The first dash is added by hand and the separator brings the others: "A" and "B" give "- A"
  // and "- B" on two lines. A missing or empty list still leaves a single "- " line.
  lines << QStringLiteral("- ") + recommendations.join(QStringLiteral("\n- "));
  return lines.join(u'\n');
}

struct HeadingLine {
  const char* label;
  const char* key;
};

enum class Closing {
  Day,     // two empty lines, the synthesis, a final line end
  Period,  // one empty line, the synthesis and the level, no final line end
};

// Shared by the day, week, month and year dialogs, which differ in the heading lines and the
// closing. Heading keys and nb_trades are required. The average scores, the biases, the synthesis
// and the level may be absent and then show as zeros, no lines or empty text.
QString summary_text(const Record& summary, std::span<const HeadingLine> heading, Closing closing) {
  QStringList lines;
  lines << QString();
  for (const HeadingLine& line : heading) lines << QString::fromUtf8(line.label) + summary.required_text_form(line.key);
  lines << QStringLiteral("🔢 Nombre de trades : ") + summary.required_text_form("nb_trades") << QString()
        << QStringLiteral("🎯 Scores moyens :");
  append_score_lines(lines, SUMMARY_SCORE_LINES, summary.map("scores_moyens", false));
  lines << QString() << QStringLiteral("📌 Biais fréquents :");
  // The ordered JSON type keeps the biases in file order. map() returns a reference into the
  // record or to the static empty object, so the items() view stays valid for the whole loop.
  for (const auto& [bias, count] : summary.map("biais_frequents", false).items()) {
    lines << QStringLiteral("  - ") + from_std(bias) + QStringLiteral(" : ") + text_form(count) +
                 QStringLiteral(" fois");
  }
  const QString synthese = summary.optional_text_form("synthese", QString());
  if (closing == Closing::Day) {
    // The last empty string adds the final line feed when the lines are joined.
    lines << QString() << QString() << QStringLiteral("🧠 Synthèse :") << synthese << QString();
  } else {
    lines << QString() << QStringLiteral("🧠 Synthèse :") << synthese
          << QStringLiteral("Niveau : ") + summary.optional_text_form("niveau_disciple", QString());
  }
  return lines.join(u'\n');
}

constexpr HeadingLine DAY_HEADING[] = {{"📆 Date : ", "date"}, {"👤 Compte : ", "trade_account"}};
constexpr HeadingLine WEEK_HEADING[] = {
    {"👤 Compte : ", "trade_account"}, {"📆 Année : ", "year"}, {"🗓 Semaine : ", "week"}};
constexpr HeadingLine MONTH_HEADING[] = {
    {"👤 Compte : ", "trade_account"}, {"📆 Année : ", "year"}, {"🗓 Mois : ", "month"}};
constexpr HeadingLine YEAR_HEADING[] = {{"👤 Compte : ", "trade_account"}, {"📆 Année : ", "year"}};

// ---------------------------------------------------------------------------
// Tabs

struct Column {
  const char* header;
  const char* key;
  bool text_form;  // turned into its text; otherwise the value must be a text
};

// An id may be of any JSON type, since it is turned into text, but the account and date of a trade
// must already be strings. The day table below is looser and accepts any type for its date.
constexpr Column TRADE_LEADING[] = {{"ID", "id", true}, {"Compte", "trade_account", false}, {"Date", "date", false}};
constexpr Column TRADE_SCORES[] = {{"Impulsivité", "impulsivite", true},
                                   {"Revenge", "revenge", true},
                                   {"Exposition", "exposition", true},
                                   {"Obs. Setup", "obsession", true},
                                   {"Fatigue", "fatigue", true}};
constexpr Column SUMMARY_SCORES[] = {{"Disc. Globale", "discipline_globale", true},
                                     {"Impulsivité", "impulsivite", true},
                                     {"Revenge", "revenge", true},
                                     {"Exposition", "exposition", true},
                                     {"Obs. Setup", "obsession", true}};
constexpr Column DAY_LEADING[] = {
    {"Compte", "trade_account", false}, {"Date", "date", true}, {"# Trades", "nb_trades", true}};
constexpr Column WEEK_LEADING[] = {{"Compte", "trade_account", false},
                                   {"Année", "year", true},
                                   {"Semaine", "week", true},
                                   {"# Trades", "nb_trades", true}};
constexpr Column MONTH_LEADING[] = {{"Compte", "trade_account", false},
                                    {"Année", "year", true},
                                    {"Mois", "month", true},
                                    {"# Trades", "nb_trades", true}};
constexpr Column YEAR_LEADING[] = {
    {"Compte", "trade_account", false}, {"Année", "year", true}, {"# Trades", "nb_trades", true}};

// Widths are matched to columns by position: leading columns, then five scores, then the text
// column. Trades need 3 + 5 + 1 = 9 entries, and weeks and months 4 + 5 + 1 = 10. Nothing checks
// this, so a column added above needs a width here too.
constexpr int TRADE_WIDTHS[] = {60, 80, 100, 90, 90, 90, 90, 90, 400};
constexpr int DAY_WIDTHS[] = {80, 100, 80, 100, 90, 90, 90, 90, 400};
constexpr int PERIOD_WIDTHS[] = {80, 80, 80, 80, 100, 90, 90, 90, 90, 400};
constexpr int YEAR_WIDTHS[] = {80, 80, 80, 100, 90, 90, 90, 90, 400};

// A relative path, resolved against the working directory.
constexpr char WINDOW_ICON[] = "Datas/pix.dat";

// One tab: its texts, its file, and the columns of its table.
struct TabSpec {
  const char* title;
  const char* heading;
  const char* file;
  // The spans do not own their elements. They point at the constant arrays above, which last as
  // long as the program; a temporary array here would dangle.
  std::span<const Column> leading;
  // Key of the object within each record that holds the scores.
  const char* score_map;
  bool trades;  // the trades tab: its score map and text column are required
  std::span<const Column> scores;
  // The wide text column at the right. It is filled apart from the others because it may be
  // missing in a summary.
  Column last;
  std::span<const int> widths;
};

}  // namespace

// ---------------------------------------------------------------------------
// Dialogs

DetailDialog::DetailDialog(const nlohmann::ordered_json& trade) : QDialog(nullptr) {
  // The empty place keeps error messages free of a file prefix. Title and text are complete before
  // any widget is created, so a bad record throws out of the constructor with the dialog still
  // empty.
  const Record record(trade, {});
  const QString title = detail_title(record);
  build_dialog(*this, title, detail_text(record));
}

// The date is required twice, for the title and for the heading, and takes any JSON type because
// both use its text form.
JournalDialog::JournalDialog(const nlohmann::ordered_json& jour) : QDialog(nullptr) {
  const Record record(jour, {});
  const QString title = QStringLiteral("Résumé de la journée du ") + record.required_text_form("date");
  build_dialog(*this, title, summary_text(record, DAY_HEADING, Closing::Day));
}

SemaineDialog::SemaineDialog(const nlohmann::ordered_json& periode) : QDialog(nullptr) {
  const Record record(periode, {});
  // Week and year are both needed to name the period, since a week number repeats every year.
  const QString title = QStringLiteral("Résumé - Semaine ") + record.required_text_form("week") +
                        QStringLiteral(" de ") + record.required_text_form("year");
  build_dialog(*this, title, summary_text(record, WEEK_HEADING, Closing::Period));
}

MensuelDialog::MensuelDialog(const nlohmann::ordered_json& periode) : QDialog(nullptr) {
  const Record record(periode, {});
  const QString title = QStringLiteral("Résumé - Mois ") + record.required_text_form("month") + QStringLiteral(" de ") +
                        record.required_text_form("year");
  build_dialog(*this, title, summary_text(record, MONTH_HEADING, Closing::Period));
}

AnnuelDialog::AnnuelDialog(const nlohmann::ordered_json& periode) : QDialog(nullptr) {
  const Record record(periode, {});
  const QString title = QStringLiteral("Résumé - Année ") + record.required_text_form("year");
  build_dialog(*this, title, summary_text(record, YEAR_HEADING, Closing::Period));
}

// ---------------------------------------------------------------------------
// The window

namespace {

// The one tab whose score map and text column are mandatory. Its heading and title are marked for
// translation here and translated when the tab is built.
const TabSpec TRADES_TAB{QT_TRANSLATE_NOOP("GUI", "Trades"),
                         QT_TRANSLATE_NOOP("GUI", "📋 Analyse comportementale par trade"),
                         qv::TRADES_RESULT_FILE,
                         TRADE_LEADING,
                         "scores",
                         true,
                         TRADE_SCORES,
                         {"Texte d'analyse", "analyse_textuelle", false},
                         TRADE_WIDTHS};

// The summary tabs differ only in their texts, their file, their leading
// columns and their widths.
TabSpec summary_tab(const char* title, const char* heading, const qv::SummaryFile& file,
                    std::span<const Column> leading, std::span<const int> widths) {
  return {title, heading, file.filename, leading, "scores_moyens", false, SUMMARY_SCORES,
          {"Synthèse", "synthese", false}, widths};
}

// The index chooses the file: 0 for days, 1 for weeks, 2 for months, 3 for years. Reordering
// SUMMARY_FILES would put another period's records under these columns. These objects may be
// initialised before main() starts, so the entries they read must have their values by then.
const TabSpec DAYS_TAB = summary_tab(QT_TRANSLATE_NOOP("GUI", "Journées"),
                                     QT_TRANSLATE_NOOP("GUI", "📊 Résumé comportemental journalier"),
                                     qv::SUMMARY_FILES[0], DAY_LEADING, DAY_WIDTHS);
const TabSpec WEEKS_TAB = summary_tab(QT_TRANSLATE_NOOP("GUI", "Semaines"),
                                      QT_TRANSLATE_NOOP("GUI", "📊 Résumé hebdomadaire"), qv::SUMMARY_FILES[1],
                                      WEEK_LEADING, PERIOD_WIDTHS);
const TabSpec MONTHS_TAB = summary_tab(QT_TRANSLATE_NOOP("GUI", "Mois"), QT_TRANSLATE_NOOP("GUI", "📊 Résumé mensuel"),
                                       qv::SUMMARY_FILES[2], MONTH_LEADING, PERIOD_WIDTHS);
const TabSpec YEARS_TAB = summary_tab(QT_TRANSLATE_NOOP("GUI", "Année"), QT_TRANSLATE_NOOP("GUI", "📊 Résumé annuel"),
                                      qv::SUMMARY_FILES[3], YEAR_LEADING, YEAR_WIDTHS);

// A result file's list.
Json load_list(const char* file) {
  // The "=" form matters: brace initialisation of this JSON type may wrap the value in a
  // one-element array, and the list check below would then pass for anything.
  Json list = GuiAnalyst::_load(QString::fromUtf8(file));
  if (!list.is_array()) fail(QString::fromUtf8(file), QStringLiteral("une liste JSON est attendue"));
  return list;
}

}  // namespace

GuiAnalyst::GuiAnalyst() : QMainWindow(nullptr) {
  setWindowTitle(gui_text("Analyse Comportementale - Quorvane"));
  const QPixmap icon(QString::fromLatin1(WINDOW_ICON));
  // QPixmap reports a missing or unreadable image only by being null; the window then keeps the
  // default icon.
  if (!icon.isNull()) setWindowIcon(QIcon(icon));
  resize(1200, 700);
  // Has to exist before the init calls, which append their pages to it.
  tabs = new QTabWidget(this);
  setCentralWidget(tabs);

  // All five files are read before the first table is built, so a missing or malformed file stops
  // construction before any record is laid out.
  trades_data = load_list(TRADES_TAB.file);
  jours_data = load_list(DAYS_TAB.file);
  semaine_data = load_list(WEEKS_TAB.file);
  mensuel_data = load_list(MONTHS_TAB.file);
  annuel_data = load_list(YEARS_TAB.file);

  // The order of these calls is the order of the tabs from left to right.
  init_trades_tab();
  init_jours_tab();
  init_semaine_tab();
  init_mensuel_tab();
  init_annuel_tab();
}

nlohmann::ordered_json GuiAnalyst::_load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(path, file.errorString());
  const QByteArray bytes = file.readAll();
  // readAll() returns whatever it got, possibly nothing, without signalling a failure, so the
  // error state has to be asked for separately. Otherwise a broken read would be reported as
  // invalid JSON.
  if (file.error() != QFileDevice::NoError) fail(path, file.errorString());
  // A byte-order mark is no part of a JSON text.
  if (bytes.startsWith("\xEF\xBB\xBF")) fail(path, QStringLiteral("marque d'ordre des octets inattendue"));
  try {
    // The whole byte range has to be one JSON value: an empty file, or extra text after the value,
    // is a parse error and is rethrown with the path in front.
    return Json::parse(bytes.constBegin(), bytes.constEnd());
  } catch (const Json::parse_error& e) {
    fail(path, QStringLiteral("JSON invalide (%1)").arg(QString::fromUtf8(e.what())));
  }
}

QColor GuiAnalyst::color_for_score(const nlohmann::ordered_json& score) {
  // Booleans, null and numeric strings are refused too: "45" in quotes throws, 45 does not.
  if (!score.is_number()) fail({}, QStringLiteral("score non numérique : %1").arg(text_form(score)));
  const double value = score.get<double>();
  // Tested from the highest limit down, each limit belonging to the upper colour: 70 is red, 69.9
  // and 40 are orange, 39.9 and 0 are green.
  if (value >= 70) return QColor(QStringLiteral("red"));
  if (value >= 40) return QColor(QStringLiteral("orange"));
  return QColor(QStringLiteral("green"));
}

namespace {

// Builds one tab of the window from its list and appends it to the tabs.
void build_tab(GuiAnalyst& window, const TabSpec& tab, const Json& list, QTableWidget** member,
               void (GuiAnalyst::*slot)(int, int)) {
  // The page belongs to nobody until it is a tab; a record that cannot be
  // shown drops it with its table.
  auto page = std::make_unique<QWidget>();
  // Layout and table are children of the page, so the single owner of the page frees them all if a
  // record throws during filling.
  auto* layout = new QVBoxLayout(page.get());
  auto* table = new QTableWidget(page.get());
  // The trades tab passes null because the window keeps no pointer to that table.
  if (member != nullptr) *member = table;

  QStringList headers;
  for (const Column& c : tab.leading) headers << QString::fromUtf8(c.header);
  for (const Column& c : tab.scores) headers << QString::fromUtf8(c.header);
  headers << QString::fromUtf8(tab.last.header);
  // Columns are counted before the labels are set and rows before the cells are filled, because
  // the table ignores labels and items outside its current size.
  table->setColumnCount(static_cast<int>(headers.size()));
  table->setHorizontalHeaderLabels(headers);
  table->setRowCount(static_cast<int>(list.size()));

  for (std::size_t r = 0; r < list.size(); ++r) {
    const int row = static_cast<int>(r);
    // The place is counted from 1 for the reader: the first record of a file is reported as
    // "élément 1".
    const Record record(list[r], QStringLiteral("%1, élément %2").arg(QString::fromUtf8(tab.file)).arg(r + 1));
    // For trades a missing map throws; for summaries it becomes an empty one, and all five scores
    // show as green zeros.
    const Json& scores = record.map(tab.score_map, tab.trades);
    int column = 0;
    for (const Column& c : tab.leading) {
      const Json& value = record.required(c.key);
      // Row r is filled from list element r and sorting is not switched on. The double-click slots
      // depend on this, as they use the row number as an index into the same list.
      table->setItem(row, column++, new QTableWidgetItem(c.text_form ? text_form(value) : record.text(value, c.key)));
    }
    for (const Column& c : tab.scores) {
      const Json& value = score_entry(scores, c.key);
      // Also acts as the type check for the score. It runs before the item is allocated, so a
      // throw here leaves no unowned item behind.
      const QColor colour = GuiAnalyst::color_for_score(value);
      auto* item = new QTableWidgetItem(text_form(value));
      item->setForeground(colour);
      item->setTextAlignment(Qt::AlignCenter);
      table->setItem(row, column++, item);
    }
    QString last;
    if (tab.trades) {
      // Trades need this text. A summary without it gets an empty cell, but one that holds
      // something other than a string still throws.
      last = record.text(record.required(tab.last.key), tab.last.key);
    } else if (const Json* value = record.optional(tab.last.key)) {
      last = record.text(*value, tab.last.key);
    }
    // After both loops the column counter stands on the last column, for trades 3 + 5 = 8 counted
    // from 0.
    table->setItem(row, column, new QTableWidgetItem(last));
  }

  // The user can drag the column borders; the widths set next are only the starting values.
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (std::size_t i = 0; i < tab.widths.size(); ++i) table->setColumnWidth(static_cast<int>(i), tab.widths[i]);
  QObject::connect(table, &QTableWidget::cellDoubleClicked, &window, slot);

  layout->addWidget(new QLabel(gui_text(tab.heading), page.get()));
  layout->addWidget(table);
  // Ownership passes from the unique_ptr to the tab widget here, after every record has been
  // accepted, so a half-filled page is not added.
  window.tabs->addTab(page.release(), gui_text(tab.title));
}

}  // namespace

// Needs trades_data loaded and the tab widget created. Each call appends a new page and does not
// replace an earlier one, which holds for the other init methods as well.
void GuiAnalyst::init_trades_tab() {
  build_tab(*this, TRADES_TAB, trades_data, nullptr, &GuiAnalyst::show_trade_details);
}
// Hands over the address of the table field, which build_tab sets to the new table.
void GuiAnalyst::init_jours_tab() {
  build_tab(*this, DAYS_TAB, jours_data, &jours_table, &GuiAnalyst::show_jour_details);
}
void GuiAnalyst::init_semaine_tab() {
  build_tab(*this, WEEKS_TAB, semaine_data, &semaine_table, &GuiAnalyst::show_semaine_details);
}
void GuiAnalyst::init_mensuel_tab() {
  build_tab(*this, MONTHS_TAB, mensuel_data, &mensuel_table, &GuiAnalyst::show_mensuel_details);
}
void GuiAnalyst::init_annuel_tab() {
  build_tab(*this, YEARS_TAB, annuel_data, &annuel_table, &GuiAnalyst::show_annuel_details);
}

// Common body of the double-click slots. It builds the requested dialog type from the record at
// the given row and blocks in exec() until the dialog is closed, so the local dialog object and
// the reference it was built from both stay valid. A constructor that throws skips exec() and goes
// to the message box.
template <typename Dialog>
void GuiAnalyst::open_detail(const nlohmann::ordered_json& list, int row) {
  // Nothing may escape a slot: a record the dialog cannot show is reported.
  try {
    // The negative test must come first, as the cast would turn -1 into a huge unsigned number.
    if (row < 0 || static_cast<std::size_t>(row) >= list.size()) return;
    Dialog dialog(list[static_cast<std::size_t>(row)]);
    // The dialogs have no parent, so the window's icon is passed on by hand.
    dialog.setWindowIcon(windowIcon());
    dialog.exec();
  } catch (const std::exception& e) {
    // "Erreur" is marked for translation on the spot because the table at the top does not contain
    // it.
    QMessageBox::critical(this, gui_text(QT_TRANSLATE_NOOP("GUI", "Erreur")), QString::fromUtf8(e.what()));
  }
}

// Each slot must pass the same list its table was filled from, together with the dialog type that
// knows those keys. With another list, the row number would open an unrelated record.
void GuiAnalyst::show_trade_details(int row, int) { open_detail<DetailDialog>(trades_data, row); }
void GuiAnalyst::show_jour_details(int row, int) { open_detail<JournalDialog>(jours_data, row); }
void GuiAnalyst::show_semaine_details(int row, int) { open_detail<SemaineDialog>(semaine_data, row); }
void GuiAnalyst::show_mensuel_details(int row, int) { open_detail<MensuelDialog>(mensuel_data, row); }
void GuiAnalyst::show_annuel_details(int row, int) { open_detail<AnnuelDialog>(annuel_data, row); }
