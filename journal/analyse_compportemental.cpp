/*
 * Scores closed trades against a table of behavioural rules and writes the outcome as JSON, as CSV
 * and as summaries per day, week, month and year. process_trades reads the trades from the
 * database or a CSV file, and score_trades drops the unusable ones, sorts the rest and hands each
 * to TradeAnalyser with the earlier trades of the same account and day. Opening order matters
 * throughout, because the rules look at the last or the last three earlier trades. Bad data raises
 * BehaviourError while reading or scoring, before the first result file is written.
 */
#include "analyse_compportemental.h"

#include "csv_export.h"
#include "db_utils.h"
#include "json_text.h"
#include "number_text.h"
#include "text_order.h"
#include "trade_row.h"
#include "whole_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace qv {

// ---------------------------------------------------------------------------
// Tables

constexpr std::array<BehaviourRule, RULE_COUNT> BEHAVIOUR_RULES = {{
    // The impulsivity rule's texts depend on the style: IMPULSIVITY_CASES.
    {IMPULSIVITE, 40, 10, nullptr, nullptr, nullptr},
    {REVENGE, 60, 12, QT_TRANSLATE_NOOP("Analysis", "Revenge Trading"),
     QT_TRANSLATE_NOOP("Analysis", "Faire une pause après une perte pour éviter une réaction émotionnelle."),
     QT_TRANSLATE_NOOP("Analysis", "Reprise de position rapide après une perte, signe typique de revenge trading.")},
    {EXPOSITION, 50, 11, QT_TRANSLATE_NOOP("Analysis", "Augmentation de taille anormale"),
     QT_TRANSLATE_NOOP("Analysis", "Standardiser le sizing sauf cas très spécifique."),
     QT_TRANSLATE_NOOP("Analysis", "Augmentation anormale de taille de position détectée.")},
    {OBSESSION, 40, 9, QT_TRANSLATE_NOOP("Analysis", "Répétition du même setup"),
     QT_TRANSLATE_NOOP("Analysis", "Réévaluer le setup pour éviter la compulsion."),
     QT_TRANSLATE_NOOP("Analysis", "Répétition du même setup identifiée.")},
    {FATIGUE, 20, 8, QT_TRANSLATE_NOOP("Analysis", "Horaire inhabituel"),
     QT_TRANSLATE_NOOP("Analysis", "Respecter les plages horaires optimales."),
     QT_TRANSLATE_NOOP("Analysis", "Trade réalisé à une heure inhabituelle.")},
    {DUREE_EXTREME, 30, 10, QT_TRANSLATE_NOOP("Analysis", "Durée anormale"),
     QT_TRANSLATE_NOOP("Analysis", "Vérifier la justification de la durée du trade."),
     QT_TRANSLATE_NOOP("Analysis", "Durée du trade significativement différente de la moyenne.")},
    {INTERVALLE_TRES_COURT, 30, 10, QT_TRANSLATE_NOOP("Analysis", "Intervalle trop court"),
     QT_TRANSLATE_NOOP("Analysis", "Prendre le temps d'analyser le marché entre trades."),
     QT_TRANSLATE_NOOP("Analysis", "Intervalle entre trades très court.")},
    {PERFORMANCE_ATYPIQUE, 30, 10, QT_TRANSLATE_NOOP("Analysis", "Performance atypique"),
     QT_TRANSLATE_NOOP("Analysis", "Vérifier la cohérence du trade par rapport aux autres trades."),
     QT_TRANSLATE_NOOP("Analysis", "Performance du trade très différente de la moyenne.")},
    {DRAWDOWN_PROLONGE, 50, 15, QT_TRANSLATE_NOOP("Analysis", "Drawdown prolongé détecté"),
     QT_TRANSLATE_NOOP("Analysis", "Faire une pause et réévaluer votre stratégie après des pertes importantes."),
     QT_TRANSLATE_NOOP("Analysis", "Séquence de pertes significative comparée à vos pertes moyennes habituelles.")},
}};

// Holds only what differs between styles; points and weight come from the impulsivity entry of
// BEHAVIOUR_RULES. Scalping has no case here, as analyser_trade handles it separately.
const std::array<ImpulsivityCase, 2> IMPULSIVITY_CASES = {{
    {TradingStyle::DayTrading, 60, QT_TRANSLATE_NOOP("Analysis", "Impulsivité détectée (trade < 1 min)"),
     QT_TRANSLATE_NOOP("Analysis", "Analyser si la sortie rapide était justifiée."),
     QT_TRANSLATE_NOOP("Analysis", "Trade très court pour un day trader, attention à l’impulsivité.")},
    {TradingStyle::SwingTrading, 300, QT_TRANSLATE_NOOP("Analysis", "Impulsivité détectée (trade < 5 min)"),
     QT_TRANSLATE_NOOP("Analysis", "Analyser la durée par rapport au plan de swing trading."),
     QT_TRANSLATE_NOOP("Analysis", "Durée de trade courte pour un swing trader, vérifiez votre stratégie.")},
}};

namespace {

// Evaluated at compile time so that the check below can use it. Weights are whole tenths, which
// keeps the weighted score in integer arithmetic.
constexpr int weight_sum() {
  int sum = 0;
  for (const BehaviourRule& rule : BEHAVIOUR_RULES) sum += rule.weight_tenths;
  return sum;
}
// The weights add up to 95 tenths. A weight changed in the table without the divisor would shift
// every overall score, so the build stops instead.
static_assert(weight_sum() == WEIGHT_SUM_TENTHS);

// Each list gives the leading members of a summary record and must keep the order and number of
// the texts that key_texts returns for that period.
constexpr const char* DAY_KEYS[] = {"trade_account", "date"};
constexpr const char* WEEK_KEYS[] = {"trade_account", "year", "week"};
constexpr const char* MONTH_KEYS[] = {"trade_account", "year", "month"};
constexpr const char* YEAR_KEYS[] = {"trade_account", "year"};

}  // namespace

const std::array<SummaryFile, 4> SUMMARY_FILES = {{
    {SummaryPeriod::Day, "resume_journalier.json", DAY_KEYS},
    {SummaryPeriod::Week, "resume_semaine.json", WEEK_KEYS},
    {SummaryPeriod::Month, "resume_mensuel.json", MONTH_KEYS},
    {SummaryPeriod::Year, "resume_annuel.json", YEAR_KEYS},
}};

// Must stay in descending order of `from`, since the first level reached wins: a mean of 40 is
// "Moyen" and 39 is "Élevé". Points are added for detected problems, so a higher mean stands for
// less discipline. The INT_MIN entry catches everything else.
const std::array<DisciplineLevel, 3> DISCIPLINE_LEVELS = {{
    {70, "Faible", "Forte activité émotionnelle."},
    {40, "Moyen", "Activité équilibrée."},
    {INT_MIN, "Élevé", "Trading discipliné."},
}};

namespace {

// ---------------------------------------------------------------------------
// Reading a trade's fields

constexpr qint64 SECONDS_PER_DAY = 86400;

QString trade_label(const BehaviourTrade& trade) { return QStringLiteral("trade %1").arg(value_text(trade.id)); }

// Unwraps a time that the rules cannot do without; the error names the trade and the field so that
// the row can be found in its source.
NaiveDateTime required_time(const BehaviourTrade& trade, const std::optional<NaiveDateTime>& time, const char* field) {
  if (!time) {
    throw BehaviourError(
        QStringLiteral("%1 : champ %2 manquant ou illisible").arg(trade_label(trade), QLatin1String(field)));
  }
  return *time;
}

[[noreturn]] void fail_not_number(const BehaviourTrade& trade, const TradeNumber& n, const char* field) {
  throw BehaviourError(
      QStringLiteral("%1 : %2 n'est pas un nombre (%3)").arg(trade_label(trade), QLatin1String(field), n.text));
}

// The number, or `missing` when the source has no such field.
double number_or(const BehaviourTrade& trade, const TradeNumber& n, double missing, const char* field) {
  switch (n.kind) {
    case TradeNumber::Kind::Number:
      return n.number;
    case TradeNumber::Kind::Missing:
      return missing;
    case TradeNumber::Kind::NotNumber:
      // Leaves the switch for the throwing helper below, which does not return, so no value has to
      // be made up for a text that is not a number.
      break;
  }
  fail_not_number(trade, n, field);
}

double required_number(const BehaviourTrade& trade, const TradeNumber& n, const char* field) {
  if (n.kind == TradeNumber::Kind::Missing) {
    throw BehaviourError(QStringLiteral("%1 : champ %2 manquant").arg(trade_label(trade), QLatin1String(field)));
  }
  return number_or(trade, n, 0.0, field);
}

// Numbers compare by value across types, so the integer 1 matches the real 1.0. When only one side
// gives a number, the two differ.
bool same_value(const Value& a, const Value& b) {
  const std::optional<double> na = number_of(a);
  const std::optional<double> nb = number_of(b);
  if (na || nb) return na && nb && *na == *nb;
  return a == b;
}

// Negative when `to` lies before `from`; the revenge and interval rules rely on this for trades
// that overlap.
double seconds_between(NaiveDateTime from, NaiveDateTime to) { return static_cast<double>(to.seconds - from.seconds); }

QString analysis_text(const char* source) { return QCoreApplication::translate("Analysis", source); }

// The result as the rules fill it.
struct Scoring {
  ScoringResult result;
  QStringList textes;

  // Adds one bias, one recommendation and one text per rule that fires, so the first two lists
  // stay parallel. The texts can hold more entries, since analyser_trade also adds remarks that
  // belong to no rule.
  void fire(ScoreKey key, int points, const char* bias, const char* recommendation, const char* text) {
    result.scores[key] += points;
    result.biais_detectes << analysis_text(bias);
    result.recommandations << analysis_text(recommendation);
    textes << analysis_text(text);
  }
  // Not for the impulsivity rule: its texts in the table are null and come from IMPULSIVITY_CASES
  // instead.
  void fire(const BehaviourRule& rule) { fire(rule.key, rule.points, rule.bias, rule.recommendation, rule.text); }
};

// ---------------------------------------------------------------------------
// Text order of account names: by code point, as the UTF-8 bytes compare;
// trades without an account last.
int compare_accounts(const std::optional<QString>& a, const std::optional<QString>& b) {
  // Two missing accounts must compare as equal, or the sort that uses this would not have a
  // consistent order.
  if (!a || !b) return a ? -1 : (b ? 1 : 0);
  return compare_code_points(*a, *b);
}

}  // namespace

// ---------------------------------------------------------------------------
// Scoring one trade

TradeNumber TradeNumber::from_value(const Value& v) {
  // Keeps three situations apart: a readable number, a null, which becomes not-a-number and makes
  // later comparisons false, and a text that is no number, which is kept for the error message.
  if (const std::optional<double> n = number_of(v)) return of(*n);
  if (is_null(v)) return of(std::numeric_limits<double>::quiet_NaN());
  return {Kind::NotNumber, std::numeric_limits<double>::quiet_NaN(), value_text(v)};
}

// Both limits are inclusive: 300 seconds is still scalping and 3600 still day trading. A trade
// that closes before it opens has a negative duration and also falls under scalping.
TradingStyle profile_of(double duration_seconds) {
  if (duration_seconds <= 300) return TradingStyle::Scalping;
  if (duration_seconds <= 3600) return TradingStyle::DayTrading;
  return TradingStyle::SwingTrading;
}

// Uses the ordered JSON type so that members appear in the order in which they are added; the
// scores follow SCORE_KEYS, whose positions must match the score indices.
nlohmann::ordered_json to_json(const ScoringResult& result) {
  nlohmann::ordered_json scores = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < SCORE_COUNT; ++i) scores[SCORE_KEYS[i]] = result.scores[i];
  const auto texts = [](const QStringList& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString& text : list) array.push_back(text.toStdString());
    return array;
  };
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["scores"] = std::move(scores);
  json["biais_detectes"] = texts(result.biais_detectes);
  json["analyse_textuelle"] = result.analyse_textuelle.toStdString();
  json["recommandations"] = texts(result.recommandations);
  return json;
}

// Works out the drawdown verdict from the history for a single call. Code that scores many trades
// against one history computes the verdict once and uses the other overload, as score_trades does.
ScoringResult TradeAnalyser::analyser_trade(const BehaviourTrade& trade_row,
                                            std::span<const BehaviourTrade> trades_journee,
                                            std::span<const BehaviourTrade> full_history) {
  return analyser_trade(trade_row, trades_journee, drawdown_prolonge(full_history));
}

// trades_journee must be in ascending opening order, because the end of the list is taken as the
// most recent trade. A passed style affects only the impulsivity rule; the duration and interval
// rules go by the style derived from the trade's own duration. Throws BehaviourError when a field
// that a rule needs is missing or unreadable.
ScoringResult TradeAnalyser::analyser_trade(const BehaviourTrade& trade_row,
                                            std::span<const BehaviourTrade> trades_journee, bool drawdown,
                                            std::optional<TradingStyle> style) {
  const NaiveDateTime entry = required_time(trade_row, trade_row.open_datetime, "open_datetime");
  const NaiveDateTime close = required_time(trade_row, trade_row.close_datetime, "close_datetime");
  const double duration = seconds_between(entry, close);
  const TradingStyle profil = profile_of(duration);

  // Trades opened at the same second as this one are not earlier trades.
  std::vector<const BehaviourTrade*> previous;
  // Reserving for the whole day avoids regrowth; the list holds pointers into the caller's span,
  // which must outlive the call.
  previous.reserve(trades_journee.size());
  for (const BehaviourTrade& other : trades_journee) {
    // Requiring the opening time here is what allows the rules below to dereference it for each
    // earlier trade without another check.
    if (required_time(other, other.open_datetime, "open_datetime") < entry) previous.push_back(&other);
  }
  // Index of the first of the last three earlier trades: with 5 of them it is 2, so the loops
  // visit 2, 3 and 4. With three or fewer it is 0.
  const std::size_t last_three = previous.size() > 3 ? previous.size() - 3 : 0;
  const BehaviourTrade* last_loss = nullptr;
  for (std::size_t i = last_three; i < previous.size(); ++i) {
    // Later hits overwrite earlier ones, so the most recent loss remains. A missing profit counts
    // as 0 and a not-a-number fails the comparison, so neither is a loss.
    if (number_or(*previous[i], previous[i]->profit_loss, 0.0, "profit_loss") < 0) last_loss = previous[i];
  }

  Scoring s;
  const auto fire = [&s](ScoreKey key) { s.fire(BEHAVIOUR_RULES[key]); };

  // Impulsivity: at most one of the style's alternatives applies.
  const TradingStyle judged = style.value_or(profil);
  if (judged == TradingStyle::Scalping) {
    // Only a remark: it adds no points and no bias, but it keeps the list of texts from being
    // empty, so the no-risk sentence is not added for scalping.
    s.textes << analysis_text(SCALPING_TEXT);
  } else {
    for (const ImpulsivityCase& c : IMPULSIVITY_CASES) {
      if (c.style != judged) continue;
      if (duration < c.shorter_than) {
        s.fire(IMPULSIVITE, BEHAVIOUR_RULES[IMPULSIVITE].points, c.bias, c.recommendation, c.text);
      }
      // The matching style has been judged, whether or not it fired, and each style has one case.
      break;
    }
  }

  // Revenge: a loss among the last three earlier trades closed less than five
  // minutes before this one opened (or after it opened).
  if (last_loss != nullptr &&
      seconds_between(required_time(*last_loss, last_loss->close_datetime, "close_datetime"), entry) < 300) {
    // The limit is exclusive: a gap of 299 seconds fires and one of 300 does not.
    fire(REVENGE);
  }

  if (!previous.empty()) {
    const BehaviourTrade& last = *previous.back();
    // A missing quantity becomes 0 and fails the test that follows, so there is no verdict without
    // a base to compare with. That test also runs first: the trade's own quantity is required only
    // when the previous one is positive. After a quantity of 2, 3 is still accepted and 3.1 fires.
    const double last_qty = number_or(last, last.quantity, 0.0, "quantity");
    if (last_qty > 0 && required_number(trade_row, trade_row.quantity, "quantity") > last_qty * 1.5) fire(EXPOSITION);
  }

  // Fires when at least two of the last three earlier trades have this trade's type: after BUY,
  // SELL, BUY a further BUY fires and a SELL does not.
  if (previous.size() >= 2) {
    int same = 0;
    for (std::size_t i = last_three; i < previous.size(); ++i) {
      if (same_value(previous[i]->trade_type, trade_row.trade_type)) ++same;
    }
    if (same >= 2) fire(OBSESSION);
  }

  if (!previous.empty()) {
    // Marks the hours of the day at which earlier trades opened. The rule fires when these cover
    // at most two distinct hours and this trade's hour is not among them: after trades at 9 and
    // 10, one at 14 fires, but after 9, 10 and 11 it does not.
    std::array<bool, 24> seen{};
    int distinct = 0;
    for (const BehaviourTrade* other : previous) {
      bool& hour = seen[static_cast<std::size_t>(hour_of_day(*other->open_datetime))];
      if (!hour) ++distinct;
      hour = true;
    }
    if (distinct <= 2 && !seen[static_cast<std::size_t>(hour_of_day(entry))]) fire(FATIGUE);
  }

  // Scalping trades are left out of both the duration and the interval rule, since short holding
  // times and quick successions belong to that style.
  if (profil != TradingStyle::Scalping && !previous.empty()) {
    double sum = 0;
    for (const BehaviourTrade* other : previous) {
      sum += seconds_between(*other->open_datetime, required_time(*other, other->close_datetime, "close_datetime"));
    }
    // The average covers all earlier trades of the day. With durations of 600 and 1000 seconds it
    // is 800, so a trade under 400 or over 1200 seconds fires.
    const double avg = sum / static_cast<double>(previous.size());
    if (duration < 0.5 * avg || duration > 1.5 * avg) fire(DUREE_EXTREME);

    // The last trade by opening time, which need not be the last to close. If it is still open
    // when this one starts, the gap is negative and the rule fires too.
    const BehaviourTrade& last = *previous.back();
    if (seconds_between(required_time(last, last.close_datetime, "close_datetime"), entry) < 30) {
      fire(INTERVALLE_TRES_COURT);
    }
  }

  if (!previous.empty()) {
    std::vector<double> profits;
    profits.reserve(previous.size());
    double sum = 0;
    for (const BehaviourTrade* other : previous) {
      profits.push_back(number_or(*other, other->profit_loss, 0.0, "profit_loss"));
      sum += profits.back();
    }
    const double n = static_cast<double>(profits.size());
    const double avg_p = sum / n;
    // Sums absolute distances from the mean, so the yardstick is the mean absolute deviation and
    // not the standard deviation. Profits of 10, 20 and 30 have mean 20 and deviation 20 / 3,
    // which makes the limit 10: a profit of 35 fires, one of 25 does not. With a single earlier
    // trade the deviation is 0, so any different profit fires.
    double deviation_sum = 0;
    for (const double p : profits) deviation_sum += std::abs(p - avg_p);
    const double profit = number_or(trade_row, trade_row.profit_loss, 0.0, "profit_loss");
    // Not-a-number on either side makes the comparison false: no verdict.
    if (std::abs(profit - avg_p) > 1.5 * (deviation_sum / n)) fire(PERFORMANCE_ATYPIQUE);
  }

  if (drawdown) fire(DRAWDOWN_PROLONGE);

  // Every rule takes part, with 0 when it did not fire, and the total is always divided by the
  // full weight sum. Revenge alone gives 60 × 12 = 720, and 720 / 95 is cut to 7.
  int weighted_tenths = 0;
  for (const BehaviourRule& rule : BEHAVIOUR_RULES) weighted_tenths += s.result.scores[rule.key] * rule.weight_tenths;
  s.result.scores[DISCIPLINE_GLOBALE] = std::min(weighted_tenths / WEIGHT_SUM_TENTHS, 100);

  // Guarantees at least one line, so the joined text below is never a bare "- ".
  if (s.textes.isEmpty()) s.textes << analysis_text(NO_RISK_TEXT);
  // The separator carries the dash of each following line, so the first dash has to be put in
  // front by hand.
  s.result.analyse_textuelle = QStringLiteral("- ") + s.textes.join(QStringLiteral("\n- "));
  // A member of a local object is not moved automatically on return; without the explicit move the
  // lists would be copied.
  return std::move(s.result);
}

// Tells whether the history ends in a run of at least three losses whose total exceeds three times
// the usual loss. It sorts pointers, so the caller's order is left alone and the input need not be
// sorted.
bool TradeAnalyser::drawdown_prolonge(std::span<const BehaviourTrade> full_history) {
  std::vector<const BehaviourTrade*> rows;
  rows.reserve(full_history.size());
  for (const BehaviourTrade& row : full_history) {
    // A history with a profit that is missing or no number cannot be judged.
    if (row.profit_loss.kind != TradeNumber::Kind::Number) return false;
    rows.push_back(&row);
  }
  // Trades without an opening time go to the end and equal times keep their given order. The
  // comparison must treat two missing times as equal to remain a valid ordering.
  std::stable_sort(rows.begin(), rows.end(), [](const BehaviourTrade* a, const BehaviourTrade* b) {
    if (!a->open_datetime || !b->open_datetime) return a->open_datetime.has_value() && !b->open_datetime.has_value();
    return *a->open_datetime < *b->open_datetime;
  });

  std::vector<double> losses;
  for (const BehaviourTrade* row : rows) {
    // A not-a-number profit is not below zero and so is not counted as a loss.
    if (row->profit_loss.number < 0) losses.push_back(row->profit_loss.number);
  }
  if (losses.empty()) return false;
  // Only the 20 latest losses set the yardstick, and the current run is part of them. With 17
  // losses of 10 followed by three of 100, the average is 470 / 20 = 23.5 and the limit 70.5; the
  // run totals 300, so the verdict is true.
  const std::size_t from = losses.size() > 20 ? losses.size() - 20 : 0;
  double sum = 0;
  for (std::size_t i = from; i < losses.size(); ++i) sum += losses[i];
  const double seuil = 3 * std::abs(sum / static_cast<double>(losses.size() - from));

  double cumul = 0;
  int streak = 0;
  // Walks back from the newest trade and stops at the first that is not a loss. The negated
  // comparison also stops at not-a-number, which `p >= 0` would let through.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const double p = (*it)->profit_loss.number;
    if (!(p < 0)) break;
    cumul += p;
    ++streak;
  }
  return streak >= 3 && std::abs(cumul) > seuil;
}

// ---------------------------------------------------------------------------
// Results and summaries

nlohmann::ordered_json convert_np(const Value& value) {
  // One overload per type a value can hold, so a new type in the variant fails to compile until it
  // is given a JSON form. Bytes have none here and raise an error.
  struct Json {
    nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
    nlohmann::ordered_json operator()(long long i) const { return i; }
    nlohmann::ordered_json operator()(double d) const { return d; }
    nlohmann::ordered_json operator()(const QString& s) const { return s.toStdString(); }
    nlohmann::ordered_json operator()(const QByteArray&) const {
      throw BehaviourError(QStringLiteral("Type bytes non sérialisable"));
    }
  };
  return std::visit(Json{}, value);
}

nlohmann::ordered_json convert_np(NaiveDateTime value) {
  QString text = value.to_text();
  // Index 10 is the blank between the day and the time of day in the text form; replacing it gives
  // the ISO 8601 separator.
  text[10] = u'T';
  return text.toStdString();
}

nlohmann::ordered_json to_json(const BehaviourTradeResult& result) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["id"] = convert_np(result.id);
  json["trade_account"] = result.trade_account.toStdString();
  json["date"] = period_key(result.date, Period::Day).toStdString();
  nlohmann::ordered_json scoring = to_json(result.scoring);
  // Puts the scoring members directly into the trade's object, after id, account and date, instead
  // of nesting them. `scoring` is a local copy, so its members can be moved out.
  for (auto& [key, member] : scoring.items()) json[key] = std::move(member);
  return json;
}

const DisciplineLevel& discipline_level(int rounded_mean) {
  for (const DisciplineLevel& level : DISCIPLINE_LEVELS) {
    if (rounded_mean >= level.from) return level;
  }
  // Only there so that each path returns a level: the last table entry already accepts any
  // integer.
  return DISCIPLINE_LEVELS.back();
}

namespace {

// A group of results: the account, then up to two numbers compared as such
// (the day; the ISO year and week; the year and month; the year).
struct GroupKey {
  QString account;
  qint64 first = 0;
  qint64 second = 0;
};

// Sets the order of the records in the summary files, since the map that uses it is walked in
// order. Numbers are compared as numbers, so week 9 comes before week 10, which their texts would
// reverse.
struct GroupKeyLess {
  bool operator()(const GroupKey& a, const GroupKey& b) const {
    if (const int c = compare_code_points(a.account, b.account)) return c < 0;
    if (a.first != b.first) return a.first < b.first;
    return a.second < b.second;
  }
};

GroupKey group_key(const BehaviourTradeResult& r, SummaryPeriod period) {
  switch (period) {
    case SummaryPeriod::Day:
      return {r.trade_account, day_number(r.date), 0};
    case SummaryPeriod::Week: {
      // Uses the year that the ISO week belongs to, not the calendar year: the last days of
      // December can fall in week 1 of the next year and must be grouped with it.
      const IsoWeek w = iso_week(r.date);
      return {r.trade_account, w.year, w.week};
    }
    case SummaryPeriod::Month: {
      const CivilDate d = civil_date(r.date);
      return {r.trade_account, d.year, d.month};
    }
    case SummaryPeriod::Year:
      // The year is handled after the switch, so that the function ends in a return on every path.
      break;
  }
  return {r.trade_account, civil_date(r.date).year, 0};
}

// The key members' texts, in the file's key order.
std::vector<std::string> key_texts(const BehaviourTradeResult& r, SummaryPeriod period) {
  // Has to split the date just as group_key does: summary_record takes the texts from the first
  // row of a group and uses them for the whole group.
  const std::string account = r.trade_account.toStdString();
  const CivilDate d = civil_date(r.date);
  switch (period) {
    case SummaryPeriod::Day:
      return {account, r.date.to_text().toStdString()};
    case SummaryPeriod::Week: {
      const IsoWeek w = iso_week(r.date);
      return {account, std::to_string(w.year), std::to_string(w.week)};
    }
    case SummaryPeriod::Month:
      return {account, std::to_string(d.year), std::to_string(d.month)};
    case SummaryPeriod::Year:
      break;
  }
  return {account, std::to_string(d.year)};
}

const SummaryFile& summary_file(SummaryPeriod period) {
  for (const SummaryFile& file : SUMMARY_FILES) {
    if (file.period == period) return file;
  }
  return SUMMARY_FILES.front();
}

nlohmann::ordered_json summary_record(std::span<const BehaviourTradeResult> results,
                                      const std::vector<std::size_t>& rows, const SummaryFile& file) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  // `rows` must not be empty: its first entry supplies the keys and its size is the divisor of the
  // means. Groups from summary_records hold at least one row each.
  const std::vector<std::string> keys = key_texts(results[rows.front()], file.period);
  for (std::size_t k = 0; k < file.idx_keys.size(); ++k) record[file.idx_keys[k]] = keys[k];
  record["nb_trades"] = rows.size();

  nlohmann::ordered_json means = nlohmann::ordered_json::object();
  int rounded_discipline = 0;
  for (std::size_t score = 0; score < SCORE_COUNT; ++score) {
    // Summed in a wider type than the scores, so a long period cannot overflow the total.
    long long sum = 0;
    for (const std::size_t row : rows) sum += results[row].scoring.scores[score];
    // nearbyint rounds an exact half to the even neighbour.
    const int mean = static_cast<int>(std::nearbyint(static_cast<double>(sum) / static_cast<double>(rows.size())));
    means[SCORE_KEYS[score]] = mean;
    // The level is chosen from the rounded mean that the record shows, so the two cannot disagree
    // at a limit.
    if (score == DISCIPLINE_GLOBALE) rounded_discipline = mean;
  }
  record["scores_moyens"] = std::move(means);

  // Counted in order of first occurrence, then the most frequent first.
  std::vector<std::pair<QString, int>> counts;
  // Maps a bias to its index in `counts`. The hash has no useful order of its own, so the vector
  // keeps the order of first occurrence, which the stable sort then preserves among equal counts.
  QHash<QString, std::size_t> position;
  for (const std::size_t row : rows) {
    for (const QString& bias : results[row].scoring.biais_detectes) {
      const auto found = position.constFind(bias);
      if (found != position.constEnd()) {
        ++counts[*found].second;
      } else {
        position.insert(bias, counts.size());
        counts.emplace_back(bias, 1);
      }
    }
  }
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  nlohmann::ordered_json frequent = nlohmann::ordered_json::object();
  for (const auto& [bias, count] : counts) frequent[bias.toStdString()] = count;
  record["biais_frequents"] = std::move(frequent);

  const DisciplineLevel& level = discipline_level(rounded_discipline);
  record["synthese"] = level.synthese;
  record["niveau_disciple"] = level.niveau;
  return record;
}

// ---------------------------------------------------------------------------
// Files

void write_result_file(const char* name, QByteArrayView text) {
  // Turns a failed save into the error type used elsewhere in the batch, keeping the path and the
  // reason in its message.
  try {
    write_whole_file(QString::fromUtf8(name), text);
  } catch (const FileSaveError& e) {
    throw BehaviourError(QStringLiteral("%1 : %2").arg(e.path(), e.reason()));
  }
}

// make_summary: one summary file of the results.
void make_summary(std::span<const BehaviourTradeResult> results, const SummaryFile& file) {
  const std::vector<nlohmann::ordered_json> records = summary_records(results, file.period);
  std::string text;
  // The spelled-out return type hands each record over by reference; a lambda with a deduced type
  // would copy the whole object.
  append_json_array(text, records.size(), [&](std::size_t i) -> const nlohmann::ordered_json& { return records[i]; });
  write_result_file(file.filename, text);
}

// The header names come from SCORE_KEYS and the values from the score array, so both must have the
// same order. Only the id and the account go through the field writer, since the day and the
// integer scores hold no separators or quotes.
QByteArray scores_csv(std::span<const BehaviourTradeResult> results) {
  QByteArray out;
  const QByteArray line_end = QByteArray(TEXT_FILE_LINE_END.data(), static_cast<qsizetype>(TEXT_FILE_LINE_END.size()));
  out.append("id,trade_account,date");
  for (const char* key : SCORE_KEYS) out.append(',').append(key);
  out.append(line_end);
  for (const BehaviourTradeResult& r : results) {
    // A real that is not a number has no text in the table.
    const bool nan_id = is_real(r.id) && std::isnan(std::get<double>(r.id));
    append_csv_field(out, nan_id ? QByteArray() : value_text(r.id).toUtf8(), ',');
    out.append(',');
    append_csv_field(out, r.trade_account.toUtf8(), ',');
    out.append(',').append(period_key(r.date, Period::Day).toLatin1());
    for (const int score : r.scoring.scores) out.append(',').append(QByteArray::number(score));
    out.append(line_end);
  }
  return out;
}

// ---------------------------------------------------------------------------
// A CSV file of trades

[[noreturn]] void fail_csv(const QString& path, const QString& what) {
  throw BehaviourError(QStringLiteral("%1 : %2").arg(path, what));
}

// The records of a CSV text: fields split at ",", double quotes around a
// field that may hold separators, line breaks and doubled quotes; empty lines
// skipped.
std::vector<QStringList> csv_records(const QString& path, const QString& text) {
  std::vector<QStringList> records;
  QStringList fields;
  QString field;
  // While true, commas and line breaks are part of the field. The text a,"b,""c""" therefore gives
  // two fields: a, and b,"c" with its inner quotes.
  bool in_quotes = false;
  // Tells a line that holds only empty fields from an empty line: a lone comma gives a record of
  // two empty fields, while a blank line gives none.
  bool record_started = false;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (in_quotes) {
      if (c == u'"') {
        // Looks one character ahead: a doubled quote stands for one literal quote and both are
        // consumed, while a single one ends the quoted part.
        if (i + 1 < n && text[i + 1] == u'"') {
          field += u'"';
          ++i;
        } else {
          in_quotes = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == u',') {
      fields << field;
      field.clear();
      record_started = true;
    } else if (c == u'\r' || c == u'\n') {
      // Treats a carriage return with its line feed as one break; either character alone also ends
      // the record.
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      if (record_started || !field.isEmpty()) {
        fields << field;
        records.push_back(fields);
      }
      fields.clear();
      field.clear();
      record_started = false;
    } else if (c == u'"' && field.isEmpty()) {
      // Reached only while the field is still empty; a quote later in an unquoted field is kept as
      // an ordinary character.
      in_quotes = true;
      record_started = true;
    } else {
      field += c;
    }
  }
  // An unclosed quote would have swallowed the remaining records into one field, so the file is
  // refused.
  if (in_quotes) fail_csv(path, QStringLiteral("guillemet non refermé à la fin du fichier"));
  // Stores the last record when the file does not end in a line break.
  if (record_started || !field.isEmpty()) {
    fields << field;
    records.push_back(fields);
  }
  return records;
}

// A field as a value: empty is none, an integer or a real is that number,
// anything else a text.
Value typed_field(const QString& field) {
  if (field.isEmpty()) return {};
  bool integer = false;
  // Integers are tried first, so "12" stays an integer and "12.5" becomes a real; this keeps ids
  // in their original form in the results.
  const long long i = field.toLongLong(&integer);
  if (integer) return i;
  if (const std::optional<double> d = parse_real_text(field)) return *d;
  return field;
}

}  // namespace

std::vector<nlohmann::ordered_json> summary_records(std::span<const BehaviourTradeResult> results,
                                                    SummaryPeriod period) {
  // Groups hold indices into `results` in ascending order, so "first occurrence" in a record means
  // the order of the results.
  std::map<GroupKey, std::vector<std::size_t>, GroupKeyLess> groups;
  for (std::size_t i = 0; i < results.size(); ++i) groups[group_key(results[i], period)].push_back(i);
  const SummaryFile& file = summary_file(period);
  std::vector<nlohmann::ordered_json> records;
  records.reserve(groups.size());
  for (const auto& [key, rows] : groups) records.push_back(summary_record(results, rows, file));
  return records;
}

std::vector<BehaviourTrade> behaviour_trades_from_store(const QString& db_file, const QString& account) {
  const std::vector<TradeRow> rows = fetch_all_trades_for_account(db_file, account);
  std::vector<BehaviourTrade> trades;
  trades.reserve(rows.size());
  for (const TradeRow& row : rows) {
    BehaviourTrade t;
    t.id = row[TRADE_ID];
    if (!is_null(row[TRADE_ACCOUNT])) t.trade_account = value_text(row[TRADE_ACCOUNT]);
    // An unreadable time stays empty rather than raising an error here; score_trades later removes
    // such trades.
    t.open_datetime = parse_dt(row[TRADE_OPEN_DATETIME]);
    t.close_datetime = parse_dt(row[TRADE_CLOSE_DATETIME]);
    t.profit_loss = TradeNumber::from_value(row[TRADE_PROFIT_LOSS]);
    t.quantity = TradeNumber::from_value(row[TRADE_QUANTITY]);
    t.trade_type = row[TRADE_TYPE];
    trades.push_back(std::move(t));
  }
  return trades;
}

// Needs a header record and four columns: id, account and the two times. Profit, quantity and type
// are optional. Column order is free, since fields are found by name.
std::vector<BehaviourTrade> behaviour_trades_from_csv(const QString& trades_csv) {
  QFile file(trades_csv);
  if (!file.open(QIODevice::ReadOnly)) fail_csv(trades_csv, file.errorString());
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it got even after a failure, so the error state has to be asked for
  // separately.
  if (file.error() != QFileDevice::NoError) fail_csv(trades_csv, file.errorString());
  QStringDecoder decoder(QStringConverter::Utf8);  // skips a byte-order mark
  const QString text = decoder(bytes);
  if (decoder.hasError()) fail_csv(trades_csv, QStringLiteral("texte UTF-8 invalide"));

  const std::vector<QStringList> records = csv_records(trades_csv, text);
  if (records.empty()) fail_csv(trades_csv, QStringLiteral("fichier vide"));
  const QStringList& header = records.front();
  // Gives -1 for a column that is absent, which the code below uses as its test; with a repeated
  // name the first column counts.
  const auto column = [&](const char* name) -> qsizetype { return header.indexOf(QLatin1String(name)); };
  for (const char* required : {"id", "trade_account", "open_datetime", "close_datetime"}) {
    if (column(required) < 0)
      fail_csv(trades_csv, QStringLiteral("colonne manquante : %1").arg(QLatin1String(required)));
  }
  const qsizetype id = column("id");
  const qsizetype account = column("trade_account");
  const qsizetype open = column("open_datetime");
  const qsizetype close = column("close_datetime");
  const qsizetype profit = column("profit_loss");
  const qsizetype quantity = column("quantity");
  const qsizetype type = column("trade_type");

  std::vector<BehaviourTrade> trades;
  trades.reserve(records.size() - 1);
  for (std::size_t r = 1; r < records.size(); ++r) {
    const QStringList& fields = records[r];
    // Extra fields would leave it unclear which value belongs to which column, so the file is
    // refused. The reported number counts records from the header as 1; with skipped lines or
    // quoted line breaks it differs from the line number.
    if (fields.size() > header.size()) {
      fail_csv(trades_csv, QStringLiteral("l'enregistrement %1 a %2 champs pour %3 colonnes")
                               .arg(r + 1)
                               .arg(fields.size())
                               .arg(header.size()));
    }
    // A short record lacks its last values.
    const auto at = [&](qsizetype c) { return c < fields.size() ? fields[c] : QString(); };
    BehaviourTrade t;
    t.id = typed_field(at(id));
    if (!at(account).isEmpty()) t.trade_account = at(account);
    t.open_datetime = parse_dt(QStringView(at(open)));
    t.close_datetime = parse_dt(QStringView(at(close)));
    // An absent column and an empty field are not the same: the first is Missing, which counts as
    // a profit of 0, while the second becomes not-a-number and yields no verdict. The quantity
    // below follows the same split, and Missing is an error there if the exposure rule needs it.
    t.profit_loss = profit < 0 ? TradeNumber::missing() : TradeNumber::from_value(typed_field(at(profit)));
    t.quantity = quantity < 0 ? TradeNumber::missing() : TradeNumber::from_value(typed_field(at(quantity)));
    if (type >= 0) t.trade_type = typed_field(at(type));
    trades.push_back(std::move(t));
  }
  return trades;
}

// Takes its own copy because it removes and reorders trades. The results come out by account and
// then by opening time, and trades with equal times keep their source order.
std::vector<BehaviourTradeResult> score_trades(std::vector<BehaviourTrade> trades) {
  // Must come before the sort, whose comparison dereferences the opening times.
  std::erase_if(trades, [](const BehaviourTrade& t) { return !t.open_datetime || !t.close_datetime; });
  std::stable_sort(trades.begin(), trades.end(), [](const BehaviourTrade& a, const BehaviourTrade& b) {
    if (const int c = compare_accounts(a.trade_account, b.trade_account)) return c < 0;
    return *a.open_datetime < *b.open_datetime;
  });

  // Every trade is judged against the same whole history, so its drawdown
  // verdict is the same for all of them.
  const bool drawdown = TradeAnalyser::drawdown_prolonge(trades);

  std::vector<BehaviourTradeResult> results;
  results.reserve(trades.size());
  // Index of the first trade with the current account and day; it only moves forward, as the sort
  // has made each such group contiguous.
  std::size_t day_start = 0;
  for (std::size_t i = 0; i < trades.size(); ++i) {
    const BehaviourTrade& t = trades[i];
    // Trades without an account have been sorted to the end, so skipping them does not break a
    // group. They get no result, though they did count in the drawdown verdict.
    if (!t.trade_account) continue;
    const qint64 day = day_number(*t.open_datetime);
    if (i == 0 || compare_accounts(trades[i - 1].trade_account, t.trade_account) != 0 ||
        day_number(*trades[i - 1].open_datetime) != day) {
      day_start = i;
    }
    // Passes the trades from the start of the day up to, but not including, this one: with a day
    // starting at index 4, trade 6 sees 4 and 5. The first trade of a day gets an empty span.
    ScoringResult scoring = TradeAnalyser::analyser_trade(
        t, std::span<const BehaviourTrade>(trades.data() + day_start, i - day_start), drawdown);
    // The date is cut to midnight, so all trades of one day carry the same value and fall into the
    // same summary groups.
    results.push_back({t.id, *t.trade_account, NaiveDateTime{day * SECONDS_PER_DAY}, std::move(scoring)});
  }
  return results;
}

BatchProcessor::BatchProcessor(BatchSettings settings)
    : trades_csv(std::move(settings.trades_csv)),
      db_file(std::move(settings.db_file)),
      account(std::move(settings.account)) {}

// The database is used only when both its file and the account are given and not empty; with one
// of them alone the CSV file is tried. A failure while saving stops the run and leaves the files
// written before it in place.
void BatchProcessor::process_trades() const {
  const auto given = [](const std::optional<QString>& setting) { return setting && !setting->isEmpty(); };
  std::vector<BehaviourTrade> trades;
  if (given(db_file) && given(account)) {
    trades = behaviour_trades_from_store(*db_file, *account);
  } else if (given(trades_csv)) {
    trades = behaviour_trades_from_csv(*trades_csv);
  } else {
    throw BehaviourError(QString::fromUtf8(NO_SOURCE_ERROR));
  }

  // All trades are scored before anything is saved, so an error in the data leaves the files of an
  // earlier run untouched.
  const std::vector<BehaviourTradeResult> results = score_trades(std::move(trades));

  std::string text;
  append_json_array(text, results.size(), [&](std::size_t i) { return to_json(results[i]); });
  write_result_file(TRADES_RESULT_FILE, text);
  write_result_file(SCORES_CSV_FILE, scores_csv(results));
  for (const SummaryFile& file : SUMMARY_FILES) make_summary(results, file);

  // Printed only after all the files are written, and flushed at once, so that a process waiting
  // for this line on a pipe sees it without delay.
  std::fputs(BATCH_DONE_LINE, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace qv
