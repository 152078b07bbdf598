/*
 * Turns an account's trades into eight summary figures and shows them as an HTML table in a modal
 * dialog. display_analysis_report reads the trades, compute_trade_analysis reduces them to
 * labelled values in one pass, and generate_report_table looks those values up again by label and
 * gives each row an observation and a recommendation. The Entry enumerators tie the steps
 * together: they index the labels and the computed values and name the entry a row shows. Labels
 * are translated both when stored and when looked up, so the interface language has to stay the
 * same between the two.
 */
#include "trades_analyse.h"

#include "db_utils.h"
#include "number_text.h"
#include "trade_time.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <exception>

namespace qv {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP calls, because translations are filed
// under that literal and looked up under this one. On a mismatch Qt falls back to the French
// source text.
constexpr char CONTEXT[] = "analyse";

QString t(const char* source) { return QCoreApplication::translate(CONTEXT, source); }

// The entries of the analysis, in order.
enum Entry : std::size_t {
  // The position of each enumerator is its index in LABELS and in the values array of
  // compute_trade_analysis, so a new entry needs the same place in all three, before ENTRY_COUNT.
  AVG_PROFIT,
  PROFIT_STD,
  AVG_DURATION,
  AVG_BUY,
  COUNT_BUY,
  AVG_SELL,
  COUNT_SELL,
  AVG_DIFF,
  ENTRY_COUNT
};

constexpr std::array<const char*, ENTRY_COUNT> LABELS = {
    QT_TRANSLATE_NOOP("analyse", "Profit/Loss moyen"),
    QT_TRANSLATE_NOOP("analyse", "Volatilité du profit/loss"),
    QT_TRANSLATE_NOOP("analyse", "Durée moyenne (sec)"),
    QT_TRANSLATE_NOOP("analyse", "Profit moyen pour BUY"),
    QT_TRANSLATE_NOOP("analyse", "Nombre de trades BUY"),
    QT_TRANSLATE_NOOP("analyse", "Profit moyen pour SELL"),
    QT_TRANSLATE_NOOP("analyse", "Nombre de trades SELL"),
    QT_TRANSLATE_NOOP("analyse", "Différence moyenne (rapporté - théorique)"),
};

// One row of the table. The value is the entry `value`; the recommendation
// is `above` when the value is strictly above `threshold`, else `otherwise`
// (the same text twice where the value does not matter).
struct TableRow {
  // Only displayed, never used for the lookup, which goes through `value`. That is why the last
  // row can add the footnote's asterisk to its label.
  const char* indicator;
  Entry value;
  const char* observation;  // nullptr: the BUY or SELL count template
  double threshold;
  const char* above;
  const char* otherwise;
};

// The placeholder is filled in after translation, so a translated text has to keep {count}
// unchanged or the number disappears from the row.
constexpr char BUY_TEMPLATE[] = QT_TRANSLATE_NOOP("analyse", "Nombre de trades BUY : {count}");
constexpr char SELL_TEMPLATE[] = QT_TRANSLATE_NOOP("analyse", "Nombre de trades SELL : {count}");

// Rows appear in this order. A row with a null observation has to be AVG_BUY or AVG_SELL, since
// generate_report_table treats every null that is not AVG_BUY as the SELL row.
constexpr std::array<TableRow, 6> TABLE_ROWS = {{
    {QT_TRANSLATE_NOOP("analyse", "Profit/Loss moyen"), AVG_PROFIT,
     QT_TRANSLATE_NOOP("analyse", "Performance globale par transaction"), 0.0,
     QT_TRANSLATE_NOOP("analyse", "Performance positive. Continuer à renforcer les stratégies gagnantes."),
     QT_TRANSLATE_NOOP("analyse", "Revoyez la stratégie globale.")},
    {QT_TRANSLATE_NOOP("analyse", "Volatilité du profit/loss"), PROFIT_STD,
     QT_TRANSLATE_NOOP("analyse", "Écart-type des résultats par transaction"), 0.0,
     QT_TRANSLATE_NOOP("analyse", "La volatilité élevée suggère une prise de risque importante."),
     QT_TRANSLATE_NOOP("analyse", "La volatilité élevée suggère une prise de risque importante.")},
    {QT_TRANSLATE_NOOP("analyse", "Durée moyenne (sec)"), AVG_DURATION,
     QT_TRANSLATE_NOOP("analyse", "Temps moyen de détention"), 0.0,
     QT_TRANSLATE_NOOP("analyse", "Le trading rapide pourrait bénéficier d'une optimisation du timing."),
     QT_TRANSLATE_NOOP("analyse", "Le trading rapide pourrait bénéficier d'une optimisation du timing.")},
    {QT_TRANSLATE_NOOP("analyse", "Profit moyen pour BUY"), AVG_BUY, nullptr, 0.0,
     QT_TRANSLATE_NOOP("analyse", "Stratégie BUY efficace. Continuer à surveiller la dispersion des résultats."),
     QT_TRANSLATE_NOOP("analyse", "Revoir l'approche BUY.")},
    {QT_TRANSLATE_NOOP("analyse", "Profit moyen pour SELL"), AVG_SELL, nullptr, 0.0,
     QT_TRANSLATE_NOOP("analyse", "Stratégie SELL efficace. Vérifier la cohérence du volume."),
     QT_TRANSLATE_NOOP("analyse", "Revoir l'approche SELL.")},
    {QT_TRANSLATE_NOOP("analyse", "Différence moyenne (rapporté - théorique)*"), AVG_DIFF,
     QT_TRANSLATE_NOOP("analyse", "Écart entre le profit déclaré et théorique."), 0.01,
     QT_TRANSLATE_NOOP("analyse", "Des écarts notables détectés : vérifiez le calcul du profit et l'enregistrement."),
     QT_TRANSLATE_NOOP("analyse", "Données cohérentes.")},
}};

constexpr char FOOTNOTE[] = QT_TRANSLATE_NOOP(
    "analyse",
    "La « Différence moyenne (rapporté - théorique) » représente l'écart moyen par trade entre le profit net "
    "déclaré par le broker et le profit théorique calculé à partir des prix d'entrée et de sortie, en tenant "
    "compte du pas de tick et de sa valeur. Un écart existe en raison d'arrondis, de différences dans le "
    "traitement des trades partiellement fermés ou d'autres ajustements internes réalisés par le broker. Ce "
    "résultat ne signifie pas que le broker vous « vole » de l'argent, mais qu'il existe des divergences "
    "normales dans la méthode de calcul du profit lorsque l'on compare une valeur déclarée et un calcul "
    "théorique simplifié.");

constexpr char STYLE[] =
    "body { font-family: Arial, sans-serif; font-size: 14px; margin: 20px; }\n"
    "table { border-collapse: collapse; width: 100%; }\n"
    "th, td { border: 1px solid #dddddd; padding: 8px; text-align: left; }\n"
    "th { background-color: #2A6EBB; color: white; }\n"
    "tr:nth-child(even) { background-color: #f2f2f2; }\n";

// An empty list gives 0.0 instead of the NaN of 0/0, so an account without SELL trades shows a
// SELL mean of 0.
double mean(const std::vector<double>& v) {
  if (v.empty()) return 0.0;
  double sum = 0.0;
  for (const double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// Divides by n - 1, the sample form: 10, 20 and 30 have the mean 20 and squares summing to 200, so
// the result is sqrt(200 / 2) = 10. Fewer than two values return early because the divisor would
// be zero, or would wrap around for an empty list.
double sample_stdev(const std::vector<double>& v) {
  if (v.size() < 2) return 0.0;
  const double m = mean(v);
  double squares = 0.0;
  for (const double x : v) squares += (x - m) * (x - m);
  return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

// The returned pointer refers into `analysis` and is valid only as long as that vector lives
// unchanged. With equal labels the first one wins.
const Value* find_entry(const TradeAnalysis& analysis, const QString& key) {
  for (const auto& [label, value] : analysis) {
    if (label == key) return &value;
  }
  return nullptr;
}

// Goes through number_of, so a stored count is widened to double, while a text counts as 0 even if
// it spells a number.
double entry_number(const TradeAnalysis& analysis, Entry entry) {
  const Value* v = find_entry(analysis, t(LABELS[entry]));
  return v ? number_of(*v).value_or(0.0) : 0.0;
}

QString count_text(const TradeAnalysis& analysis, Entry entry) {
  const Value* v = find_entry(analysis, t(LABELS[entry]));
  if (v == nullptr || is_null(*v)) return QStringLiteral("0");
  return value_text(*v);
}

void show_box(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
  // Plain text: an account name or an error text is never read as markup.
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

TradeAnalysis compute_trade_analysis(const std::vector<TradeRow>& trades) {
  constexpr double TICK_SIZE = 0.25;
  constexpr double TICK_VALUE = 1.25;

  std::vector<double> profits, durations, profit_diffs, buy_profits, sell_profits;
  profits.reserve(trades.size());
  durations.reserve(trades.size());
  profit_diffs.reserve(trades.size());

  for (const TradeRow& trade : trades) {
    const std::optional<NaiveDateTime> opened = parse_dt(trade[TRADE_OPEN_DATETIME]);
    const std::optional<NaiveDateTime> closed = parse_dt(trade[TRADE_CLOSE_DATETIME]);
    // A trade with an unreadable time still counts, as 0 seconds: one trade of 60 seconds and one
    // unreadable give a mean of 30. The profit and gap lists also get one value per trade, so all
    // three means divide by the number of trades.
    durations.push_back(opened && closed ? static_cast<double>(closed->seconds - opened->seconds) : 0.0);

    const double profit = read_real(trade[TRADE_PROFIT_LOSS]).value_or(0.0);
    profits.push_back(profit);

    // Blanks and case are ignored, so " buy " counts as BUY. A trade of any other type enters
    // neither group, and the two counts can add up to less than the number of trades.
    const QString type = value_text(trade[TRADE_TYPE]).trimmed().toUpper();
    const bool buy = type == QLatin1String("BUY");
    const bool sell = type == QLatin1String("SELL");
    if (buy) buy_profits.push_back(profit);
    if (sell) sell_profits.push_back(profit);

    const std::optional<double> entry = read_real(trade[TRADE_ENTRY_PRICE]);
    const std::optional<double> exit = read_real(trade[TRADE_EXIT_PRICE]);
    const std::optional<double> quantity = read_real(trade[TRADE_QUANTITY]);
    // The prices and the quantity are used together or not at all. If one is unreadable the
    // theoretical profit is 0, and the gap becomes the size of the reported profit.
    const bool priced = entry && exit && quantity;
    const double entry_price = priced ? *entry : 0.0;
    const double exit_price = priced ? *exit : 0.0;
    const double qty = priced ? *quantity : 0.0;

    // A SELL gains when the price falls, so its difference is reversed. A BUY of 2 from 100.00 to
    // 101.00 moves 1.00, which is 4 ticks, and 4 * 1.25 * 2 gives 10.00 in theory; a reported 9.50
    // then leaves a gap of 0.50.
    const double point_diff = buy ? exit_price - entry_price : sell ? entry_price - exit_price : 0.0;
    const double tick_count = point_diff / TICK_SIZE;
    const double theoretical = tick_count * TICK_VALUE * qty;
    // The absolute value keeps opposite gaps from cancelling: +2 and -2 average to 2, not 0.
    profit_diffs.push_back(std::fabs(profit - theoretical));
  }

  // Listed in the order of Entry, because the loop below pairs each value with the label of the
  // same index. The counts are cast since std::size_t converts to no alternative of Value without
  // narrowing.
  const Value values[ENTRY_COUNT] = {
      mean(profits),
      sample_stdev(profits),
      mean(durations),
      mean(buy_profits),
      static_cast<long long>(buy_profits.size()),
      mean(sell_profits),
      static_cast<long long>(sell_profits.size()),
      mean(profit_diffs),
  };
  TradeAnalysis analysis;
  for (std::size_t i = 0; i < ENTRY_COUNT; ++i) analysis.emplace_back(t(LABELS[i]), values[i]);
  return analysis;
}

QString generate_report_table(const TradeAnalysis& analysis) {
  const QString buy_template = t(BUY_TEMPLATE);
  const QString sell_template = t(SELL_TEMPLATE);
  const QString footnote = t(FOOTNOTE);

  QString html = QStringLiteral("<html><head><style>\n") + QLatin1String(STYLE) +
                 QStringLiteral("</style></head><body>\n<h2>") + t(QT_TRANSLATE_NOOP("analyse", "Synthèse et Recommandations")) +
                 QStringLiteral("</h2>\n<table>\n<tr><th>") + t(QT_TRANSLATE_NOOP("analyse", "Indicateur")) +
                 QStringLiteral("</th><th>") + t(QT_TRANSLATE_NOOP("analyse", "Valeur")) + QStringLiteral("</th><th>") +
                 t(QT_TRANSLATE_NOOP("analyse", "Observation")) + QStringLiteral("</th><th>") +
                 t(QT_TRANSLATE_NOOP("analyse", "Recommandation")) + QStringLiteral("</th></tr>\n");
  for (const TableRow& row : TABLE_ROWS) {
    const double value = entry_number(analysis, row.value);
    QString observation;
    if (row.observation != nullptr) {
      observation = t(row.observation);
    } else if (row.value == AVG_BUY) {
      // replace() edits the string in place, so it works on a copy and leaves the translated
      // template as it was.
      observation = QString(buy_template).replace(QLatin1String("{count}"), count_text(analysis, COUNT_BUY));
    } else {
      observation = QString(sell_template).replace(QLatin1String("{count}"), count_text(analysis, COUNT_SELL));
    }
    // The recommendation compares the unrounded value with the threshold, and strictly: a mean gap
    // of 0.012 is above 0.01, while exactly 0.01 takes the `otherwise` text.
    html += QStringLiteral("<tr><td>") + t(row.indicator) + QStringLiteral("</td><td>") + grouped_fixed_text(value, 2) +
            QStringLiteral("</td><td>") + observation + QStringLiteral("</td><td>") +
            t(value > row.threshold ? row.above : row.otherwise) + QStringLiteral("</td></tr>\n");
  }
  html += QStringLiteral("</table>\n<p style=\"font-size:12px; margin-top:20px;\">* ") + footnote +
          QStringLiteral("</p>\n</body></html>");
  return html;
}

void display_analysis_report(const QString& db_file, const QString& account, QWidget* parent) {
  std::vector<TradeRow> trades;
  // Only the read is guarded; an exception thrown while the report is computed or shown goes on to
  // the caller.
  try {
    trades = fetch_all_trades_for_account(db_file, account);
  } catch (const std::exception& e) {
    show_box(QMessageBox::Critical, t(QT_TRANSLATE_NOOP("analyse", "Erreur")),
             t(QT_TRANSLATE_NOOP("analyse", "Erreur lors de la récupération des transactions : {error}"))
                 .replace(QLatin1String("{error}"), QString::fromUtf8(e.what())),
             parent);
    return;
  }
  if (trades.empty()) {
    show_box(QMessageBox::Information, t(QT_TRANSLATE_NOOP("analyse", "Information")),
             t(QT_TRANSLATE_NOOP("analyse", "Aucune transaction trouvée pour le compte {account}."))
                 .replace(QLatin1String("{account}"), account),
             parent);
    return;
  }

  const QString document = generate_report_table(compute_trade_analysis(trades));
  QDialog dialog(parent);
  dialog.setWindowTitle(t(QT_TRANSLATE_NOOP("analyse", "Rapport d'analyse du Quorvane")));
  // The dialog owns the layout and the text view through Qt's parent links and deletes them when
  // it leaves scope, so neither needs a delete here.
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QTextEdit(&dialog);
  text->setReadOnly(true);
  text->setAcceptRichText(true);
  text->setHtml(document);
  layout->addWidget(text);
  dialog.resize(900, 500);
  // Blocks until the user closes the dialog, which is what allows it to live on the stack.
  dialog.exec();
}

}  // namespace qv
