// Behavioural analysis of an account's trades: the nine behaviour rules that score one trade, and the batch run that scores every trade and writes the per-trade results and their daily, weekly, monthly and yearly summaries.
#pragma once

#include "trade_time.h"
#include "value.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace qv {

// An analysis that cannot go on: no source, a missing field, a value that is
// no number, a file that cannot be read or written. The text is shown to the
// trader as it is.
class BehaviourError : public std::runtime_error {
 public:
  explicit BehaviourError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// ---------------------------------------------------------------------------
// The trade as the rules read it

// A profit or a quantity of a trade. A value the source left empty is a
// number, not-a-number, so every comparison with it is false. A field the
// source does not have at all counts as the default each rule gives; a value
// that is no number (a text in a CSV file) fails the rule that compares it.
struct TradeNumber {
  enum class Kind { Number, Missing, NotNumber };
  Kind kind = Kind::Number;
  double number = std::numeric_limits<double>::quiet_NaN();
  QString text;  // what a NotNumber held

  static TradeNumber of(double x) { return {Kind::Number, x, {}}; }
  static TradeNumber missing() { return {Kind::Missing, std::numeric_limits<double>::quiet_NaN(), {}}; }
  // An integer or a real as it is, none as not-a-number, anything else a NotNumber.
  static TradeNumber from_value(const Value& v);
};

// One trade of an account with the fields the rules read; times without time
// zone, none when the source's text is not a trade time.
struct BehaviourTrade {
  Value id;
  std::optional<QString> trade_account;
  std::optional<NaiveDateTime> open_datetime;
  std::optional<NaiveDateTime> close_datetime;
  TradeNumber profit_loss;
  TradeNumber quantity;
  // Compared for equality only: numbers by amount, texts by their characters;
  // two none values are equal.
  Value trade_type;
};

// ---------------------------------------------------------------------------
// The rules

enum ScoreKey : std::size_t {
  IMPULSIVITE,
  REVENGE,
  EXPOSITION,
  OBSESSION,
  FATIGUE,
  DUREE_EXTREME,
  INTERVALLE_TRES_COURT,
  PERFORMANCE_ATYPIQUE,
  DRAWDOWN_PROLONGE,
  DISCIPLINE_GLOBALE,
  SCORE_COUNT
};
inline constexpr std::size_t RULE_COUNT = DISCIPLINE_GLOBALE;

// The score keys in the order of every result and file.
inline constexpr std::array<const char*, SCORE_COUNT> SCORE_KEYS = {
    "impulsivite",
    "revenge",
    "exposition",
    "obsession",
    "fatigue",
    "duree_extreme",
    "intervalle_tres_court",
    "performance_atypique",
    "drawdown_prolonge",
    "discipline_globale",
};

// One behaviour rule: what it adds when it fires. Weights are in tenths, so
// the weighted index is computed exactly. Texts are the French sources of the
// translation context "Analysis"; the impulsivity rule's texts depend on the
// trading style (IMPULSIVITY_CASES).
struct BehaviourRule {
  ScoreKey key;
  int points;
  int weight_tenths;
  const char* bias;
  const char* recommendation;
  const char* text;
};
extern const std::array<BehaviourRule, RULE_COUNT> BEHAVIOUR_RULES;

// The sum of the weights, in tenths (9.5).
inline constexpr int WEIGHT_SUM_TENTHS = 95;

// A trading style: the profile of a trade's duration, or the style a trader
// is judged against.
enum class TradingStyle { Scalping, DayTrading, SwingTrading };

// "scalping" up to 300 seconds, "day_trading" up to 3600, "swing_trading" beyond.
TradingStyle profile_of(double duration_seconds);

// The impulsivity rule for a style: it fires for a trade shorter than
// `shorter_than` seconds.
struct ImpulsivityCase {
  TradingStyle style;
  double shorter_than;
  const char* bias;
  const char* recommendation;
  const char* text;
};
extern const std::array<ImpulsivityCase, 2> IMPULSIVITY_CASES;

// What a scalping trade gets in place of the impulsivity rule.
inline constexpr char SCALPING_TEXT[] =
    QT_TRANSLATE_NOOP("Analysis", "Trade très court conforme au style scalping — pas d’inquiétude.");
inline constexpr char NO_RISK_TEXT[] = QT_TRANSLATE_NOOP("Analysis", "Aucun comportement risqué détecté.");

// The scoring of one trade.
struct ScoringResult {
  std::array<int, SCORE_COUNT> scores{};
  QStringList biais_detectes;
  QString analyse_textuelle;
  QStringList recommandations;
};

// The result's members "scores", "biais_detectes", "analyse_textuelle" and
// "recommandations", in this order.
nlohmann::ordered_json to_json(const ScoringResult& result);

class TradeAnalyser {
 public:
  // Scores `trade_row` against the trades of the same account and day opened
  // before it (`trades_journee`, in open-time order) and the history that the
  // drawdown rule judges. Each text is translated (context "Analysis") as it
  // is added. Throws BehaviourError for a missing time, a missing quantity the
  // exposure rule needs, or a value that is no number where a rule compares it.
  static ScoringResult analyser_trade(const BehaviourTrade& trade_row, std::span<const BehaviourTrade> trades_journee,
                                      std::span<const BehaviourTrade> full_history);

  // The same with the drawdown rule's verdict already given (it depends on
  // the history alone), and the style the impulsivity rule judges against
  // (none: the trade's own profile, so the rule never fires).
  static ScoringResult analyser_trade(const BehaviourTrade& trade_row, std::span<const BehaviourTrade> trades_journee,
                                      bool drawdown_prolonge, std::optional<TradingStyle> style = std::nullopt);

  // The drawdown rule over a history: at least three losses at the end of the
  // history in open-time order whose sum exceeds three times the mean of its
  // last 20 losses. False whenever the history cannot be judged (a profit
  // missing or no number). Never throws.
  static bool drawdown_prolonge(std::span<const BehaviourTrade> full_history);
};

// ---------------------------------------------------------------------------
// The batch run and its files

inline constexpr char TRADES_RESULT_FILE[] = "analyse_trades_comportementale.json";
inline constexpr char SCORES_CSV_FILE[] = "resume_scores.csv";
inline constexpr char NO_SOURCE_ERROR[] = "Spécifier --db/--csv et --account si nécessaire.";
inline constexpr char BATCH_DONE_LINE[] = "✅ Analyse par lots terminée.";

// One scored trade: its id, account and day, and the scoring.
struct BehaviourTradeResult {
  Value id;
  QString trade_account;
  NaiveDateTime date;  // midnight of the trade's open day
  ScoringResult scoring;
};

// "id", "trade_account", "date" ("%Y-%m-%d"), then the scoring's members.
nlohmann::ordered_json to_json(const BehaviourTradeResult& result);

enum class SummaryPeriod { Day, Week, Month, Year };

// A summary file: its period, name and key members in order.
struct SummaryFile {
  SummaryPeriod period;
  const char* filename;
  std::span<const char* const> idx_keys;
};
extern const std::array<SummaryFile, 4> SUMMARY_FILES;

// A discipline level, from the rounded mean "discipline_globale" `from` on.
// Written in French whatever the language.
struct DisciplineLevel {
  int from;
  const char* niveau;
  const char* synthese;
};
extern const std::array<DisciplineLevel, 3> DISCIPLINE_LEVELS;
const DisciplineLevel& discipline_level(int rounded_mean);

// The records of one summary file, one per group of results (the account and
// the period), groups in ascending order of their keys compared as values.
std::vector<nlohmann::ordered_json> summary_records(std::span<const BehaviourTradeResult> results,
                                                    SummaryPeriod period);

// The JSON form of a value the writer has no form of its own for: an
// integer or a real as that number, a text as itself, none as null, a
// date-time as its ISO 8601 text with "T"; bytes raise "Type bytes non
// sérialisable".
nlohmann::ordered_json convert_np(const Value& value);
nlohmann::ordered_json convert_np(NaiveDateTime value);

// The trades of an account as the store returns them, as the rules read them.
std::vector<BehaviourTrade> behaviour_trades_from_store(const QString& db_file, const QString& account);
// Every trade of a CSV file (first line the column names, "," between
// fields, fields that read as numbers are numbers, empty fields none); it
// must have the columns "id", "trade_account", "open_datetime" and
// "close_datetime".
std::vector<BehaviourTrade> behaviour_trades_from_csv(const QString& trades_csv);

// Scores a table of trades: drops the trades without an open or close time,
// orders them by account and open time, and scores each one against its
// day's earlier trades and the whole table. A trade without an account is
// not scored. Results in table order.
std::vector<BehaviourTradeResult> score_trades(std::vector<BehaviourTrade> trades);

// What a batch run reads: each setting none unless given, as in
// BatchProcessor({.db_file = db, .account = name}).
struct BatchSettings {
  std::optional<QString> trades_csv = std::nullopt;
  std::optional<QString> db_file = std::nullopt;
  std::optional<QString> account = std::nullopt;
};

// The batch run of an account's trades, or of a CSV file's.
class BatchProcessor {
 public:
  explicit BatchProcessor(BatchSettings settings = {});

  // Reads the trades (the database when both db_file and account are given,
  // else the CSV file, else BehaviourError NO_SOURCE_ERROR before anything is
  // read or written), scores them, and writes into the working directory the
  // per-trade file, the score table and the four summaries, in this order.
  // Each file is replaced whole; a failure leaves the files not yet reached
  // as they were. An account without usable trades gives empty files.
  void process_trades() const;

  std::optional<QString> trades_csv;
  std::optional<QString> db_file;
  std::optional<QString> account;
};

}  // namespace qv
