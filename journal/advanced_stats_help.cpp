/*
 * Renders the help on the statistics as one HTML document from a constant table of blocks, mixing
 * translated texts with the account's own figures. The constructor stores the statistics and then
 * calls setup_ui, which puts the result of documentation_text into a read-only text view.
 * documentation_text walks the table in order and has format_value turn each statistic into text.
 * The document is built once, so changing the stats member afterwards does not alter the window.
 */
#include "advanced_stats_help.h"

#include "number_text.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

using qv::AdvancedStat;
using Format = AdvancedStatsHelpDialog::Format;

namespace {

// Must equal the context literal written in the QT_TRANSLATE_NOOP marks below; the marks need a
// literal for text extraction, while the lookup at run time uses this constant.
constexpr char CONTEXT[] = "advanced_stats_help";

// Looks a marked text up at the time of the call; Qt returns the source text itself when it has no
// translation for it.
QString t(const char* source) { return QCoreApplication::translate(CONTEXT, source); }

// A piece of a "Valeur" line: a statistic's value in a format, or an
// untranslated joining text.
struct ValuePiece {
  const char* text;  // nullptr: the value of `stat`
  AdvancedStat stat;
  Format fmt;
};
// The null text is what tells documentation_text to print the statistic instead of a joining text.
constexpr ValuePiece value_of(AdvancedStat stat, Format fmt = Format::Default) { return {nullptr, stat, fmt}; }
// STAT_COUNT only fills the place of the statistic: it lies one past the last label, and is not
// used as an index because the text is tested first.
constexpr ValuePiece joined(const char* text) { return {text, qv::STAT_COUNT, Format::Default}; }

// The first three kinds get a bold label in front of their text; Indented is a paragraph of its
// own without a label.
enum class LineKind { Interpretation, Formula, Remark, Indented };
struct ExtraLine {
  LineKind kind;
  const char* text;
  // False for a text shown as written in every language, such as the win rate formula; it then
  // bypasses the lookup.
  bool translated;
};

// One block of the document: its heading (one statistic, or two joined by an
// untranslated text), its "Valeur" line, its "Définition" line and the lines
// after them.
struct Block {
  AdvancedStat heading;
  const char* heading_joiner;  // nullptr: one statistic
  // Read only when heading_joiner is set; blocks with one statistic hold STAT_COUNT here, which
  // would be out of range as a label index.
  AdvancedStat second_heading;
  std::array<ValuePiece, 5> value;
  // How many entries of `value` are used. The count must match the table entry: an unused piece
  // has a null text and would be printed as a statistic's value if the loop reached it.
  std::size_t value_pieces;
  const char* definition;
  std::array<ExtraLine, 2> extra;
  // How many entries of `extra` are used; those after it are NO_LINE, whose text is null and must
  // not be read.
  std::size_t extras;
};

// Pads the fixed-size array of extra lines; its kind has no meaning because `extras` stops the
// loop before it.
constexpr ExtraLine NO_LINE{LineKind::Interpretation, nullptr, false};

using namespace qv;

// The order here is the order on the page. The 15 blocks cover 19 statistics: 11 blocks have one
// and 4 have a pair. To add a block, raise the array size and set both counts to the entries
// really filled in.
constexpr std::array<Block, 15> BLOCKS = {{
    {STAT_TOTAL_PROFIT, nullptr, STAT_COUNT, {value_of(STAT_TOTAL_PROFIT)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Somme cumulée de tous les profits et pertes réalisés sur la période."),
     {ExtraLine{LineKind::Interpretation,
                QT_TRANSLATE_NOOP("advanced_stats_help",
                                  "Un Total Profit positif signifie un gain net, mis en perspective avec le capital initial."),
                true},
      NO_LINE},
     1},
    {STAT_TOTAL_TRADES, nullptr, STAT_COUNT, {value_of(STAT_TOTAL_TRADES, Format::Integer)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Nombre total de transactions exécutées (gagnantes et perdantes)."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_WINNING_TRADES, " / ", STAT_LOSING_TRADES,
     {value_of(STAT_WINNING_TRADES, Format::Integer), joined(" et "), value_of(STAT_LOSING_TRADES, Format::Integer)}, 3,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Répartition entre trades gagnants et perdants."), {NO_LINE, NO_LINE}, 0},
    {STAT_WIN_RATE, nullptr, STAT_COUNT, {value_of(STAT_WIN_RATE), joined("%")}, 2,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Pourcentage de trades gagnants sur le total."),
     {ExtraLine{LineKind::Formula, "(Winning Trades / Total Trades) × 100", false}, NO_LINE}, 1},
    {STAT_AVERAGE_PROFIT, nullptr, STAT_COUNT, {value_of(STAT_AVERAGE_PROFIT)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Profit moyen par transaction (Total Profit / Total Trades)."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_AVERAGE_WINNING_PROFIT, " / ", STAT_AVERAGE_LOSING_PROFIT,
     {value_of(STAT_AVERAGE_WINNING_PROFIT), joined(" (gagnants) et "), value_of(STAT_AVERAGE_LOSING_PROFIT),
      joined(" (perdants)")},
     4, QT_TRANSLATE_NOOP("advanced_stats_help", "Moyennes respectives des trades gagnants et perdants."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_GAIN_LOSS_RATIO, " et ", STAT_PROFIT_FACTOR, {value_of(STAT_GAIN_LOSS_RATIO)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Ratio entre le total des gains et des pertes absolues."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_RECOVERY_FACTOR, nullptr, STAT_COUNT, {value_of(STAT_RECOVERY_FACTOR)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Total Profit divisé par le Maximum Drawdown."), {NO_LINE, NO_LINE}, 0},
    {STAT_EXPECTANCY, nullptr, STAT_COUNT, {value_of(STAT_EXPECTANCY)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help",
                       "Valeur moyenne attendue par trade en fonction du taux de réussite et des gains/pertes moyens."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_VOLATILITY, nullptr, STAT_COUNT, {value_of(STAT_VOLATILITY)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Écart-type mesurant la dispersion des profits par trade."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_MAXIMUM_DRAWDOWN, nullptr, STAT_COUNT, {value_of(STAT_MAXIMUM_DRAWDOWN)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help", "La baisse maximale enregistrée dans la courbe d'équité (du pic au creux)."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_MAX_WINNING_STREAK, " / ", STAT_MAX_LOSING_STREAK,
     {value_of(STAT_MAX_WINNING_STREAK, Format::Integer), joined(" et "),
      value_of(STAT_MAX_LOSING_STREAK, Format::Integer)},
     3, QT_TRANSLATE_NOOP("advanced_stats_help", "Le nombre maximum de trades consécutifs gagnants ou perdants."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_SHARPE_RATIO, nullptr, STAT_COUNT, {value_of(STAT_SHARPE_RATIO)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help",
                       "Mesure la rémunération du risque, calculée ici par (Average Profit / Volatilité)."),
     {ExtraLine{LineKind::Remark,
                QT_TRANSLATE_NOOP("advanced_stats_help",
                                  "Le taux sans risque n'est pas pris en compte dans ce calcul simplifié."),
                true},
      NO_LINE},
     1},
    {STAT_SORTINO_RATIO, nullptr, STAT_COUNT, {value_of(STAT_SORTINO_RATIO)}, 1,
     QT_TRANSLATE_NOOP("advanced_stats_help",
                       "Mesure similaire au Sharpe Ratio mais qui ne prend en compte que la volatilité négative."),
     {NO_LINE, NO_LINE}, 0},
    {STAT_CAGR, nullptr, STAT_COUNT, {value_of(STAT_CAGR), joined("%")}, 2,
     QT_TRANSLATE_NOOP("advanced_stats_help", "Taux de croissance annuel composé, calculé par :"),
     {ExtraLine{LineKind::Indented,
                QT_TRANSLATE_NOOP("advanced_stats_help",
                                  "CAGR = [ (Final Balance / Base Capital)^(1/Années) - 1 ] × 100"),
                true},
      ExtraLine{LineKind::Remark,
                QT_TRANSLATE_NOOP("advanced_stats_help",
                                  "Un CAGR très élevé peut résulter d'une performance concentrée sur une période très "
                                  "courte ou d'un capital initial relativement faible."),
                true}},
     2},
}};

constexpr char DOC_TITLE[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Documentation : Statistiques Avancées");
// The labels carry no colon, since labelled_line adds " :" after each of them.
constexpr char LABEL_VALUE[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Valeur");
constexpr char LABEL_DEFINITION[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Définition");
constexpr char LABEL_INTERPRETATION[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Interprétation");
constexpr char LABEL_FORMULA[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Formule");
constexpr char LABEL_REMARK[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Remarque");
constexpr char CONCLUSION_TITLE[] = QT_TRANSLATE_NOOP("advanced_stats_help", "Conclusion Générale");
constexpr char CONCLUSION_TEXT[] = QT_TRANSLATE_NOOP(
    "advanced_stats_help",
    "Ces indicateurs révèlent que la stratégie est globalement rentable, mais qu'elle présente aussi des risques "
    "notables comme une forte volatilité et un important drawdown, lesquels méritent une surveillance continue.");

// The class name "stat" and the h2 and h3 tags must match the markup that documentation_text
// writes, or the rules have no effect.
constexpr char STYLE[] =
    "body { font-family: Arial, sans-serif; font-size: 13px; }\n"
    "h2 { color: #baba00; }\n"
    "h3 { color: #baba00; margin-bottom: 0px; }\n"
    "p { margin: 5px 0; }\n"
    ".stat { margin-bottom: 15px; }\n";

// Both arguments are inserted as HTML source, not as plain text: a "<" or "&" in a translation
// would be read as markup.
QString labelled_line(const QString& label, const QString& content) {
  return QStringLiteral("<p><b>") + label + QStringLiteral(" :</b> ") + content + QStringLiteral("</p>\n");
}

}  // namespace

AdvancedStatsHelpDialog::AdvancedStatsHelpDialog(std::optional<qv::AdvancedStatistics> stats_, QWidget* parent)
    : QDialog(parent), stats(std::move(stats_)) {
  setWindowTitle(t(QT_TRANSLATE_NOOP("advanced_stats_help", "Aide - Statistiques Avancées")));
  resize(900, 600);
  // Runs last because it renders the document from `stats`, which the initializer list has already
  // filled.
  setup_ui();
}

// Meant for one call per dialog: it creates the dialog's layout, and Qt does not replace a layout
// that is already installed.
void AdvancedStatsHelpDialog::setup_ui() {
  auto* layout = new QVBoxLayout(this);
  text_edit = new QTextEdit(this);
  text_edit->setReadOnly(true);
  text_edit->setAcceptRichText(true);
  text_edit->setHtml(documentation_text());
  layout->addWidget(text_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The standard Close button has the reject role, so its click arrives as `rejected` and not as
  // `accepted`.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
}

// Checks from the least to the most specific case: no value, integer, whole real, other real, then
// any other type. With Default, 12.0 gives "12" and 1234.567 gives "1,234.57"; with Integer,
// 1234.567 keeps its plain text because it has no whole form.
QString AdvancedStatsHelpDialog::format_value(const QString& key, Format fmt) const {
  if (!stats || stats->size() == 0) return QStringLiteral("N/A");
  const qv::Value* found = stats->find(key);
  // A label that is not found and a stored null look the same to the reader.
  if (found == nullptr || qv::is_null(*found)) return QStringLiteral("N/A");
  const qv::Value& v = *found;
  if (qv::is_integer(v)) return qv::integer_text(std::get<long long>(v));
  if (qv::is_real(v)) {
    const double x = std::get<double>(v);
    // Infinities and not-a-number have no nearest whole number: plain text.
    if (!std::isfinite(x)) return qv::repr_real(x);
    // The tolerance scales with the size of the number. For 1000000.0005 the gap of 0.0005 is
    // within 0.001, so it prints as a whole number; for 2.0000001 the gap of 0.0000001 exceeds
    // 0.000000002, so Default prints "2.00". The comparison includes equality so that 0.0, with
    // gap and tolerance both 0, counts as whole.
    const double whole = std::nearbyint(x);
    if (std::fabs(x - whole) <= 1e-9 * std::max(std::fabs(x), std::fabs(whole))) {
      return qv::fixed_text(whole + 0.0, 0);  // + 0.0: a negative zero prints as 0
    }
    return fmt == Format::Integer ? qv::repr_real(x) : qv::grouped_fixed_text(x, 2);
  }
  return qv::value_text(v);
}

QString AdvancedStatsHelpDialog::documentation_text() const {
  // The statistics are looked up by translated label, so the labels are translated here in the
  // "db_utils" context. If the language changed after the statistics were computed, the lookups
  // would miss and show "N/A".
  std::array<QString, qv::STAT_COUNT> keys;
  for (std::size_t i = 0; i < qv::STAT_COUNT; ++i) {
    keys[i] = QCoreApplication::translate("db_utils", qv::STATISTIC_LABELS[i]);
  }
  const QString label_value = t(LABEL_VALUE);
  const QString label_definition = t(LABEL_DEFINITION);

  QString html = QStringLiteral("<html><head><style>\n") + QLatin1String(STYLE) +
                 QStringLiteral("</style></head><body>\n<h2>") + t(DOC_TITLE) + QStringLiteral("</h2>\n");
  for (const Block& block : BLOCKS) {
    QString heading = keys[block.heading];
    // The joiner decides whether there is a second statistic; second_heading must not be used as
    // an index without it.
    if (block.heading_joiner != nullptr) heading += QString::fromUtf8(block.heading_joiner) + keys[block.second_heading];
    QString value;
    for (std::size_t i = 0; i < block.value_pieces; ++i) {
      const ValuePiece& piece = block.value[i];
      // The pieces are simply strung together: a win rate of 62.5 gives "62.50" and then "%",
      // shown as "62.50%".
      value += piece.text != nullptr ? QString::fromUtf8(piece.text) : format_value(keys[piece.stat], piece.fmt);
    }
    html += QStringLiteral("<div class=\"stat\">\n<h3>") + heading + QStringLiteral("</h3>\n") +
            labelled_line(label_value, value) + labelled_line(label_definition, t(block.definition));
    for (std::size_t i = 0; i < block.extras; ++i) {
      const ExtraLine& line = block.extra[i];
      // The untranslated formula holds non-ASCII characters such as "×", hence the decoding as
      // UTF-8.
      const QString text = line.translated ? t(line.text) : QString::fromUtf8(line.text);
      switch (line.kind) {
        case LineKind::Interpretation: html += labelled_line(t(LABEL_INTERPRETATION), text); break;
        case LineKind::Formula: html += labelled_line(t(LABEL_FORMULA), text); break;
        case LineKind::Remark: html += labelled_line(t(LABEL_REMARK), text); break;
        case LineKind::Indented: html += QStringLiteral("<p style=\"margin-left:20px;\">") + text + QStringLiteral("</p>\n"); break;
      }
    }
    html += QStringLiteral("</div>\n");
  }
  html += QStringLiteral("<h2>") + t(CONCLUSION_TITLE) + QStringLiteral("</h2>\n<p>") + t(CONCLUSION_TEXT) +
          QStringLiteral("</p>\n</body></html>");
  return html;
}
