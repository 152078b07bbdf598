/*
 * Decides whether a text seen in the English build is allowed to stay untranslated, by holding it
 * against a fixed table of permitted texts. On the first query rows() turns the table into
 * anchored regular expressions and keeps them for the rest of the process. Both query functions
 * then walk those rows and stop at the first one that fits; they differ only in whether the origin
 * counts. A text that no row fits is reported as not exempt.
 */
#include "untranslated_texts.h"

#include <QRegularExpression>

#include <array>
#include <vector>

namespace english_test {

namespace {

// Everything the English build may show in French (or as typed, whatever
// the language), and nothing else. Texts that are English in both builds
// (the start-up's language question and translation warnings, the
// suggestions editor's own texts, "Error" and "No account selected."), the
// fixed endings of the proposed file names ("_rapport.pdf", "_trades.csv",
// "_rapport.html", typed into the toolkit's save dialog) and the
// synchronisation client's warning box, which the journal never shows, need
// no row.
constexpr std::array<UntranslatedText, 17> UNTRANSLATED = {{
    {"QInputDialog", "item", "Français", "the language names of the language question"},
    {"QMessageBox", "", "Theme changed: (Thème Clair|Thème Foncé|Thème Bleu|BlackGold)",
     "the theme's own name in the theme-changed box"},
    {"", "", ".*(Supérieur à 1000000|Trop grand pour être calculé).*", "the two CAGR texts"},
    {"", "current", "Calme", "the emotional state a trade without one is opened with"},
    {"", "", "Images \\(\\*\\.png \\*\\.jpg \\*\\.bmp\\)", "the image filter of the chart's trade dialog"},
    {"", "cell", "\\[Image\\]", "the trade table's screenshot cell"},
    {"GuiAnalyst", "header",
     "ID|Compte|Date|# Trades|Disc\\. Globale|Impulsivité|Revenge|Exposition|Obs\\. Setup|Fatigue|Synthèse|"
     "Texte d'analyse|Année|Semaine|Mois",
     "the analysis window's column headers"},
    {"", "", "Forte activité émotionnelle\\.|Activité équilibrée\\.|Trading discipliné\\.",
     "the behavioural summaries' synthesis texts"},
    {"DetailDialog|JournalDialog|SemaineDialog|MensuelDialog|AnnuelDialog", "title",
     "Détails du trade #\\d+|Résumé de la journée du .+|Résumé - (Semaine|Mois) .+ de .+|Résumé - Année .+",
     "the detail dialogs' titles"},
    {"DetailDialog|JournalDialog|SemaineDialog|MensuelDialog|AnnuelDialog", "text",
     "(🧾 Trade ID|👤 Compte|📅 Date|📆 Date|📆 Année|🗓 Semaine|🗓 Mois|🔢 Nombre de trades) : .*|"
     "🎯 Scores comportementaux :|🎯 Scores moyens :|🧠 Analyse :|💡 Recommandations :|📌 Biais fréquents :|"
     "🧠 Synthèse :",
     "the detail dialogs' own lines"},
    {"DetailDialog|JournalDialog|SemaineDialog|MensuelDialog|AnnuelDialog", "text",
     "  - (Impulsivité|Revenge|Exposition|Obsession du setup|Obsession setup|Fatigue|Discipline globale) : -?\\d+",
     "the detail dialogs' score lines"},
    {"JournalDialog|SemaineDialog|MensuelDialog|AnnuelDialog", "text", "  - .+ : \\d+ fois",
     "the summary dialogs' bias counts (the label is the batch run's)"},
    {"SemaineDialog|MensuelDialog|AnnuelDialog", "text", "Niveau : (Faible|Moyen|Élevé)",
     "the discipline level"},
    {"QMessageBox", "label",
     ".*(non sérialisable|guillemet non refermé|champs pour \\d+ colonnes|n'est pas (un|une) |absente|"
     "est attendue?|octets inattendue|non numérique|Spécifier --db/--csv).*",
     "the behavioural analysis's error texts, shown as the error gives them"},
    {"AdvancedStatsHelpDialog", "", ".*( et | \\(gagnants\\) et |\\(perdants\\)).*",
     "the statistics documentation's joining texts"},
    {"CapitalTrackerWindow", "item", "Compte_\\d+", "the capital planner's default account name"},
    {"CapitalTrackerWindow", "label", "0,00", "the banners' text before the first account is shown"},
}};

// The table row in the form the queries use. The origin stays a plain string because it is
// compared for equality, whereas scope and pattern are matched as expressions.
struct CompiledRow {
  QRegularExpression scope;
  QString origin;
  QRegularExpression pattern;
};

// The group matters because many patterns are alternations: without it, "ID|Compte|Date" would tie
// only "ID" to the start and only "Date" to the end, so "Compte courant" would pass. A dot does
// not match a line break here, so a ".*" pattern fits a single line, not a text of several.
QRegularExpression whole(const char* pattern) {
  return QRegularExpression(QStringLiteral("\\A(?:") + QString::fromUtf8(pattern) + QStringLiteral(")\\z"));
}

// The static is filled by the first call, so the expressions are built once and the returned
// reference stays valid for later calls.
const std::vector<CompiledRow>& rows() {
  static const std::vector<CompiledRow> compiled = [] {
    std::vector<CompiledRow> out;
    for (const UntranslatedText& row : UNTRANSLATED) {
      // An empty scope becomes ".*" so that it fits any class name; left empty, it would fit only
      // an empty name. An empty origin is kept as it is and handled by the query.
      out.push_back({whole(*row.scope == '\0' ? ".*" : row.scope), QString::fromUtf8(row.origin), whole(row.pattern)});
    }
    return out;
  }();
  return compiled;
}

}  // namespace

// One row has to fit in scope, origin and pattern together; hits spread over different rows do not
// add up.
bool is_untranslated(const QString& scope, const QString& origin, const QString& piece) {
  for (const CompiledRow& row : rows()) {
    if (!row.origin.isEmpty() && row.origin != origin) continue;
    if (row.scope.match(scope).hasMatch() && row.pattern.match(piece).hasMatch()) return true;
  }
  return false;
}

// Looser than is_untranslated: "Calme" passes here whatever it was shown as, while there it needs
// the origin "current".
bool is_untranslated_in(const QString& scope, const QString& piece) {
  for (const CompiledRow& row : rows()) {
    if (row.scope.match(scope).hasMatch() && row.pattern.match(piece).hasMatch()) return true;
  }
  return false;
}

}  // namespace english_test
