// The behaviour rules on one trade: each rule at its thresholds, the weighted index, the texts, not-a-number profits and missing fields.
#include "analyse_compportemental.h"
#include "behaviour_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using behaviour_test::make_trade;
using behaviour_test::make_trades;
using behaviour_test::TradeSpec;
using behaviour_test::u8;
using qv::BehaviourTrade;
using qv::ScoreKey;
using qv::TradeAnalyser;

// A quiet NaN makes every ordered comparison false, so it satisfies neither a "less than zero"
// test for a loss nor a "greater than" test against a limit.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds the day from the earlier trades and scores one trade against it. The number 100
// identifies the scored trade and stays clear of the day's trades, which make_trades numbers from
// 1. The drawdown flag goes straight through, so that rule fires exactly when the caller asks for
// it.
qv::ScoringResult score(const TradeSpec& trade, const std::vector<TradeSpec>& earlier, bool drawdown = false) {
  const std::vector<BehaviourTrade> day = make_trades(earlier);
  // No style is passed here, so the profile comes from the trade's own duration. Tests that need a
  // trader's style call analyser_trade themselves with a fourth argument.
  return TradeAnalyser::analyser_trade(make_trade(trade, 100), day, drawdown);
}

// ---------------------------------------------------------------------------
// One rule at a time: does the rule under test fire for this day?

struct RuleCase {
  // Becomes part of the test name, so it must be unique in the table and hold only letters, digits
  // and underscores.
  const char* name;
  // Order matters: several rules look only at the last trade or the last three, so moving a row
  // can change the result.
  std::vector<TradeSpec> earlier;
  TradeSpec trade;
  // One key indexes the scores, the rule table and the key texts, so these three must keep the
  // same order.
  ScoreKey key;
  bool fires;
};

class RuleThreshold : public testing::TestWithParam<RuleCase> {};

// Checks a single slot of the scores, so other rules may fire in the same case. For example, a
// 10:00 trade after one 09:40 loss also meets the fatigue rule, and that does not matter here.
TEST_P(RuleThreshold, fires_exactly_at_its_condition) {
  const RuleCase& c = GetParam();
  const qv::ScoringResult result = score(c.trade, c.earlier);
  // Points come from the rule table, so changing a rule's points leaves these cases valid. The
  // literal points are pinned by the whole-result tests further down.
  const int points = qv::BEHAVIOUR_RULES[c.key].points;
  EXPECT_EQ(result.scores[c.key], c.fires ? points : 0) << qv::SCORE_KEYS[c.key];
}

// An earlier 20-minute win whose close leaves a long gap before 10:00.
constexpr TradeSpec EARLY_WIN{"2024-03-04 09:00:00", 1200, 5, 1, "BUY"};

const RuleCase RULE_CASES[] = {
    // Revenge: the last recent loss closed less than 300 s before the open.
    {"revenge_299_s_after_a_loss",
     {{"2024-03-04 09:40:00", 901, -5}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     true},
    {"revenge_300_s_after_a_loss",
     {{"2024-03-04 09:40:00", 900, -5}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     false},
    {"revenge_loss_closed_after_the_open",
     {{"2024-03-04 09:40:00", 3000, -5}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     true},
    {"revenge_loss_before_the_last_three",
     {{"2024-03-04 09:00:00", 3500, -5},
      {"2024-03-04 09:01:00", 60, 1},
      {"2024-03-04 09:02:00", 60, 1},
      {"2024-03-04 09:03:00", 60, 1}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     false},
    // Of two recent losses only the last in list order counts, though the
    // first closed later.
    {"revenge_only_the_last_loss_counts",
     {{"2024-03-04 09:00:00", 3550, -5}, {"2024-03-04 09:10:00", 2600, -5}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     false},
    {"revenge_win_is_no_loss", {{"2024-03-04 09:40:00", 1201, 5}}, {"2024-03-04 10:00:00", 1200}, qv::REVENGE, false},
    {"revenge_break_even_is_no_loss",
     {{"2024-03-04 09:40:00", 1201, 0}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     false},
    {"revenge_not_a_number_is_no_loss",
     {{"2024-03-04 09:40:00", 1201, NaN}},
     {"2024-03-04 10:00:00", 1200},
     qv::REVENGE,
     false},
    // Exposure: more than 1.5 times the last earlier quantity.
    {"exposure_2_then_3",
     {{"2024-03-04 09:00:00", 600, 0, 2}},
     {"2024-03-04 10:00:00", 1200, 0, 3},
     qv::EXPOSITION,
     false},
    {"exposure_2_then_4",
     {{"2024-03-04 09:00:00", 600, 0, 2}},
     {"2024-03-04 10:00:00", 1200, 0, 4},
     qv::EXPOSITION,
     true},
    {"exposure_after_quantity_0",
     {{"2024-03-04 09:00:00", 600, 0, 0}},
     {"2024-03-04 10:00:00", 1200, 0, 9},
     qv::EXPOSITION,
     false},
    {"exposure_after_no_quantity",
     {{"2024-03-04 09:00:00", 600, 0, NaN}},
     {"2024-03-04 10:00:00", 1200, 0, 9},
     qv::EXPOSITION,
     false},
    {"exposure_only_the_last_earlier_trade",
     {{"2024-03-04 09:00:00", 600, 0, 1}, {"2024-03-04 09:20:00", 600, 0, 3}},
     {"2024-03-04 10:00:00", 1200, 0, 4},
     qv::EXPOSITION,
     false},
    // Obsession: two of the last three earlier trades of the same type.
    {"obsession_two_earlier_same_type",
     {{"2024-03-04 09:00:00", 600}, {"2024-03-04 09:20:00", 600}},
     {"2024-03-04 10:00:00", 1200},
     qv::OBSESSION,
     true},
    {"obsession_one_earlier_same_type",
     {{"2024-03-04 09:00:00", 600}},
     {"2024-03-04 10:00:00", 1200},
     qv::OBSESSION,
     false},
    {"obsession_two_of_the_last_three",
     {{"2024-03-04 09:00:00", 600, 0, 1, "BUY"},
      {"2024-03-04 09:15:00", 600, 0, 1, "SELL"},
      {"2024-03-04 09:30:00", 600, 0, 1, "SELL"}},
     {"2024-03-04 10:00:00", 1200, 0, 1, "SELL"},
     qv::OBSESSION,
     true},
    {"obsession_letter_case_differs",
     {{"2024-03-04 09:00:00", 600, 0, 1, "buy"}, {"2024-03-04 09:20:00", 600, 0, 1, "buy"}},
     {"2024-03-04 10:00:00", 1200, 0, 1, "BUY"},
     qv::OBSESSION,
     false},
    {"obsession_two_missing_types_are_equal",
     {{"2024-03-04 09:00:00", 600, 0, 1, nullptr}, {"2024-03-04 09:20:00", 600, 0, 1, nullptr}},
     {"2024-03-04 10:00:00", 1200, 0, 1, nullptr},
     qv::OBSESSION,
     true},
    {"obsession_same_type_outside_the_last_three",
     {{"2024-03-04 09:00:00", 60, 0, 1, "BUY"},
      {"2024-03-04 09:02:00", 60, 0, 1, "BUY"},
      {"2024-03-04 09:04:00", 60, 0, 1, "SELL"},
      {"2024-03-04 09:06:00", 60, 0, 1, "SELL"},
      {"2024-03-04 09:08:00", 60, 0, 1, "BUY"}},
     {"2024-03-04 10:00:00", 1200, 0, 1, "BUY"},
     qv::OBSESSION,
     false},
    // Fatigue: at most two earlier hours, and this hour not among them.
    {"fatigue_9_10_then_11",
     {{"2024-03-04 09:00:00", 600}, {"2024-03-04 10:00:00", 600}},
     {"2024-03-04 11:00:00", 1200},
     qv::FATIGUE,
     true},
    {"fatigue_three_hours_seen",
     {{"2024-03-04 09:00:00", 600}, {"2024-03-04 10:00:00", 600}, {"2024-03-04 11:00:00", 600}},
     {"2024-03-04 12:00:00", 1200},
     qv::FATIGUE,
     false},
    {"fatigue_hour_already_seen", {{"2024-03-04 09:00:00", 600}}, {"2024-03-04 09:30:00", 1200}, qv::FATIGUE, false},
    {"fatigue_second_trade_another_hour", {EARLY_WIN}, {"2024-03-04 10:00:00", 1200}, qv::FATIGUE, true},
    // Extreme duration against the earlier mean of 1000 s.
    {"duration_499_of_1000", {{"2024-03-04 09:00:00", 1000}}, {"2024-03-04 11:00:00", 499}, qv::DUREE_EXTREME, true},
    {"duration_500_of_1000", {{"2024-03-04 09:00:00", 1000}}, {"2024-03-04 11:00:00", 500}, qv::DUREE_EXTREME, false},
    {"duration_1500_of_1000",
     {{"2024-03-04 09:00:00", 900}, {"2024-03-04 09:30:00", 1100}},
     {"2024-03-04 11:00:00", 1500},
     qv::DUREE_EXTREME,
     false},
    {"duration_1501_of_1000", {{"2024-03-04 09:00:00", 1000}}, {"2024-03-04 11:00:00", 1501}, qv::DUREE_EXTREME, true},
    {"duration_never_for_scalping",
     {{"2024-03-04 09:00:00", 3000}},
     {"2024-03-04 11:00:00", 300},
     qv::DUREE_EXTREME,
     false},
    // Very short interval after the last earlier trade closed.
    {"interval_29_s", {{"2024-03-04 09:30:00", 1771}}, {"2024-03-04 10:00:00", 1200}, qv::INTERVALLE_TRES_COURT, true},
    {"interval_30_s", {{"2024-03-04 09:30:00", 1770}}, {"2024-03-04 10:00:00", 1200}, qv::INTERVALLE_TRES_COURT, false},
    {"interval_earlier_still_open",
     {{"2024-03-04 09:30:00", 3600}},
     {"2024-03-04 10:00:00", 1200},
     qv::INTERVALLE_TRES_COURT,
     true},
    {"interval_never_for_scalping",
     {{"2024-03-04 09:30:00", 1790}},
     {"2024-03-04 10:00:00", 300},
     qv::INTERVALLE_TRES_COURT,
     false},
    {"interval_checked_for_301_s",
     {{"2024-03-04 09:30:00", 1790}},
     {"2024-03-04 10:00:00", 301},
     qv::INTERVALLE_TRES_COURT,
     true},
    // Atypical performance against one earlier profit of 10.
    {"performance_same_profit",
     {{"2024-03-04 09:00:00", 600, 10}},
     {"2024-03-04 10:00:00", 1200, 10},
     qv::PERFORMANCE_ATYPIQUE,
     false},
    {"performance_10_01",
     {{"2024-03-04 09:00:00", 600, 10}},
     {"2024-03-04 10:00:00", 1200, 10.01},
     qv::PERFORMANCE_ATYPIQUE,
     true},
    {"performance_within_1_5_deviations",
     {{"2024-03-04 09:00:00", 600, 0}, {"2024-03-04 09:20:00", 600, 20}},
     {"2024-03-04 10:00:00", 1200, 25},
     qv::PERFORMANCE_ATYPIQUE,
     false},
    {"performance_beyond_1_5_deviations",
     {{"2024-03-04 09:00:00", 600, 0}, {"2024-03-04 09:20:00", 600, 20}},
     {"2024-03-04 10:00:00", 1200, 25.01},
     qv::PERFORMANCE_ATYPIQUE,
     true},
    {"performance_earlier_not_a_number",
     {{"2024-03-04 09:00:00", 600, NaN}},
     {"2024-03-04 10:00:00", 1200, 50},
     qv::PERFORMANCE_ATYPIQUE,
     false},
    {"performance_own_not_a_number",
     {{"2024-03-04 09:00:00", 600, 10}},
     {"2024-03-04 10:00:00", 1200, NaN},
     qv::PERFORMANCE_ATYPIQUE,
     false},
    {"performance_also_for_scalping",
     {{"2024-03-04 09:00:00", 600, 10}},
     {"2024-03-04 10:00:00", 60, 11},
     qv::PERFORMANCE_ATYPIQUE,
     true},
    // A trade opened at the same second is no earlier trade.
    {"same_second_is_not_earlier",
     {{"2024-03-04 10:00:00", 10, -5, 1}},
     {"2024-03-04 10:00:00", 1200, 50, 9},
     qv::PERFORMANCE_ATYPIQUE,
     false},
    {"same_second_no_exposure",
     {{"2024-03-04 10:00:00", 10, -5, 1}},
     {"2024-03-04 10:00:00", 1200, 50, 9},
     qv::EXPOSITION,
     false},
    // The impulsivity rule judges the trade's own profile: it never fires.
    {"impulsivity_never_for_a_30_s_trade", {}, {"2024-03-04 10:00:00", 30}, qv::IMPULSIVITE, false},
    {"impulsivity_never_for_a_301_s_trade", {}, {"2024-03-04 10:00:00", 301}, qv::IMPULSIVITE, false},
};

// ValuesIn makes one test of each row, and the lambda names it after the row, so a failure shows
// which threshold broke.
INSTANTIATE_TEST_SUITE_P(Rules, RuleThreshold, testing::ValuesIn(RULE_CASES),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Whole results

QString no_risk() { return u8("- Aucun comportement risqué détecté."); }
// Includes the leading dash, because it stands as a full line of the text. It takes the place of
// the no-risk line when no rule fires.
QString scalping() { return u8("- Trade très court conforme au style scalping — pas d’inquiétude."); }

// With an empty day the comparing rules have nothing to compare with, and the drawdown flag is
// false, so even a normal trade must leave every list empty.
TEST(Scoring, first_trade_of_a_day_has_no_behaviour) {
  const qv::ScoringResult result = score({"2024-03-04 10:00:00", 1200}, {});
  // The value-initialised array is all zeros, so this covers the global index as well as the rule
  // scores.
  EXPECT_EQ(result.scores, (std::array<int, qv::SCORE_COUNT>{}));
  EXPECT_TRUE(result.biais_detectes.isEmpty());
  EXPECT_TRUE(result.recommandations.isEmpty());
  // The text is not empty when nothing fires: a fixed sentence stands in for the rule lines.
  EXPECT_EQ(result.analyse_textuelle, no_risk());
}

// There is no name field, so gtest numbers these tests by their position in the list.
struct ProfileCase {
  long long duration;
  bool scalping;
};

class Profile : public testing::TestWithParam<ProfileCase> {};

// The day is empty and the drawdown flag false, so the only thing that can vary with the duration
// is the profile's text.
TEST_P(Profile, scalping_up_to_300_seconds_adds_only_its_text) {
  const ProfileCase& c = GetParam();
  const qv::ScoringResult result = score({"2024-03-04 10:00:00", c.duration}, {});
  EXPECT_EQ(result.analyse_textuelle, c.scalping ? scalping() : no_risk());
  EXPECT_TRUE(result.biais_detectes.isEmpty());
  // The scalping line is information only: it adds no points and no bias.
  EXPECT_EQ(result.scores[qv::DISCIPLINE_GLOBALE], 0);
}

// 3600 and 3601 s give the same text, so the step from day to swing trading does not show here;
// profile_thresholds checks it. The -50 case, a close before the open, counts as scalping because
// only the upper limit is compared.
INSTANTIATE_TEST_SUITE_P(Durations, Profile,
                         testing::Values(ProfileCase{0, true}, ProfileCase{300, true}, ProfileCase{301, false},
                                         ProfileCase{3600, false}, ProfileCase{3601, false}, ProfileCase{-50, true}));

// Upper limits belong to the shorter style: 300 s is still scalping and 3600 s still day trading.
TEST(Scoring, profile_thresholds) {
  EXPECT_EQ(qv::profile_of(300), qv::TradingStyle::Scalping);
  EXPECT_EQ(qv::profile_of(301), qv::TradingStyle::DayTrading);
  EXPECT_EQ(qv::profile_of(3600), qv::TradingStyle::DayTrading);
  EXPECT_EQ(qv::profile_of(3601), qv::TradingStyle::SwingTrading);
}

// Rules 2 to 9 together, in rule order.
TEST(Scoring, every_rule_but_impulsivity_fires_in_rule_order) {
  // The last loss closes at 10:00:00, 10 s before the open, which meets both the revenge and the
  // interval rule. Quantity 2 exceeds 1.5 * 1, two earlier trades share the type, and hour 10 is
  // new after hour 9. 3000 s exceeds 1.5 * 600, and a profit of 100 differs from two equal profits
  // of -5, whose deviation is 0. The flag adds the drawdown.
  const qv::ScoringResult result = score({"2024-03-04 10:00:10", 3000, 100, 2},
                                         {{"2024-03-04 09:00:00", 600, -5, 1}, {"2024-03-04 09:50:00", 600, -5, 1}},
                                         /*drawdown=*/true);
  // The slots follow the ScoreKey order: impulsivity first, the global index last. Literal numbers
  // are used on purpose of exactness, so a changed score or weight shows up here.
  EXPECT_EQ(result.scores, (std::array<int, qv::SCORE_COUNT>{0, 60, 50, 40, 20, 30, 30, 30, 50, 36}));
  // A rule that does not fire leaves no empty entry: impulsivity is simply absent and the list
  // starts with the second rule.
  EXPECT_EQ(result.biais_detectes,
            QStringList({u8("Revenge Trading"), u8("Augmentation de taille anormale"), u8("Répétition du même setup"),
                         u8("Horaire inhabituel"), u8("Durée anormale"), u8("Intervalle trop court"),
                         u8("Performance atypique"), u8("Drawdown prolongé détecté")}));
  // Runs parallel to the list of biases: the entry at a given position belongs to the same rule in
  // both.
  EXPECT_EQ(
      result.recommandations,
      QStringList({u8("Faire une pause après une perte pour éviter une réaction émotionnelle."),
                   u8("Standardiser le sizing sauf cas très spécifique."),
                   u8("Réévaluer le setup pour éviter la compulsion."), u8("Respecter les plages horaires optimales."),
                   u8("Vérifier la justification de la durée du trade."),
                   u8("Prendre le temps d'analyser le marché entre trades."),
                   u8("Vérifier la cohérence du trade par rapport aux autres trades."),
                   u8("Faire une pause et réévaluer votre stratégie après des pertes importantes.")}));
  // One line for each rule that fired, joined by line breaks with none at the end. At 3000 s the
  // profile is not scalping, so no style line comes first.
  EXPECT_EQ(result.analyse_textuelle,
            u8("- Reprise de position rapide après une perte, signe typique de revenge trading.\n"
               "- Augmentation anormale de taille de position détectée.\n"
               "- Répétition du même setup identifiée.\n"
               "- Trade réalisé à une heure inhabituelle.\n"
               "- Durée du trade significativement différente de la moyenne.\n"
               "- Intervalle entre trades très court.\n"
               "- Performance du trade très différente de la moyenne.\n"
               "- Séquence de pertes significative comparée à vos pertes moyennes habituelles."));
}

TEST(Scoring, scalping_text_comes_before_the_rule_texts) {
  // The other trade opens in the same second and so is not an earlier one; no comparing rule can
  // fire. At 120 s the profile is scalping, and the drawdown flag supplies the only rule line.
  const qv::ScoringResult result = score({"2024-03-04 10:00:00", 120, 50}, {{"2024-03-04 10:00:00", 10}}, true);
  EXPECT_EQ(result.analyse_textuelle,
            scalping() + u8("\n- Séquence de pertes significative comparée à vos pertes moyennes habituelles."));
}

struct IndexCase {
  const char* name;
  TradeSpec trade;
  std::vector<TradeSpec> earlier;
  bool drawdown;
  // The weighted mean cut down to a whole number, not rounded: 5.79 gives 5.
  int index;
};

class Index : public testing::TestWithParam<IndexCase> {};

// The divisor stays 9.5 whichever rules fire, so a silent rule pulls the index down instead of
// dropping out of the mean.
TEST_P(Index, is_the_whole_part_of_the_weighted_mean) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(score(c.trade, c.earlier, c.drawdown).scores[qv::DISCIPLINE_GLOBALE], c.index);
}

// The sums follow from points times weight: drawdown gives 50 * 1.5 = 75, revenge 60 * 1.2 = 72
// and exposure 50 * 1.1 = 55. The trades measured against an earlier one last 60 s, a scalping
// profile, which keeps the duration and interval rules out of the sum; otherwise the 10 s gap in
// the second case would add points.
INSTANTIATE_TEST_SUITE_P(Examples, Index,
                         testing::Values(
                             // 75 / 9.5 = 7.89
                             IndexCase{"only_drawdown", {"2024-03-04 10:00:00", 1200}, {}, true, 7},
                             // 147 / 9.5 = 15.47: a loss closed 10 s earlier, same profit (no
                             // atypical performance), same hour, same quantity.
                             IndexCase{"revenge_and_drawdown",
                                       {"2024-03-04 10:30:00", 60, -5},
                                       {{"2024-03-04 10:00:00", 1790, -5, 1, "SELL"}},
                                       true,
                                       15},
                             // 55 / 9.5 = 5.79
                             IndexCase{"exposure_alone",
                                       {"2024-03-04 09:30:00", 60, 0, 3},
                                       {{"2024-03-04 09:00:00", 60, 0, 1, "SELL"}},
                                       false,
                                       5}),
                         [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The impulsivity rule against a style the trader gives

struct StyleCase {
  const char* name;
  // Passed to analyser_trade explicitly, where it takes the place of the style worked out from the
  // duration.
  qv::TradingStyle style;
  long long duration;
  const char* bias;  // nullptr: the rule does not fire
  const char* recommendation;
  // Has two forms. When the rule fires it is the sentence without its dash, which the test adds;
  // when it does not, it is the whole expected line, or nullptr for the no-risk text.
  const char* text;
};

class Impulsivity : public testing::TestWithParam<StyleCase> {};

TEST_P(Impulsivity, fires_for_a_trade_short_for_the_style) {
  const StyleCase& c = GetParam();
  // The empty day and the false flag silence the other rules, so whatever appears in the result
  // comes from the impulsivity rule or the style line.
  const qv::ScoringResult result =
      TradeAnalyser::analyser_trade(make_trade({"2024-03-04 10:00:00", c.duration}), {}, false, c.style);
  // A null bias marks a case where the rule stays silent. Returning here also keeps the null
  // recommendation from reaching u8 below.
  if (c.bias == nullptr) {
    EXPECT_EQ(result.scores[qv::IMPULSIVITE], 0);
    EXPECT_EQ(result.analyse_textuelle, c.text ? u8(c.text) : no_risk());
    return;
  }
  // Unlike the threshold table, this pins the rule's points as a number, since the index on the
  // next line depends on them.
  EXPECT_EQ(result.scores[qv::IMPULSIVITE], 40);
  EXPECT_EQ(result.scores[qv::DISCIPLINE_GLOBALE], 4);  // 40 / 9.5
  // Comparing with a one-element list also proves that no other rule added a bias.
  EXPECT_EQ(result.biais_detectes, QStringList{u8(c.bias)});
  EXPECT_EQ(result.recommandations, QStringList{u8(c.recommendation)});
  EXPECT_EQ(result.analyse_textuelle, QStringLiteral("- ") + u8(c.text));
}

// Both limits are strict: 59 s fires for a day trader and 60 s does not, 299 s fires for a swing
// trader and 300 s does not. The two-hour scalper shows that the style line follows the style
// given, not the duration.
INSTANTIATE_TEST_SUITE_P(
    Styles, Impulsivity,
    testing::Values(StyleCase{"day_trader_59_s", qv::TradingStyle::DayTrading, 59,
                              "Impulsivité détectée (trade < 1 min)", "Analyser si la sortie rapide était justifiée.",
                              "Trade très court pour un day trader, attention à l’impulsivité."},
                    StyleCase{"day_trader_60_s", qv::TradingStyle::DayTrading, 60, nullptr, nullptr, nullptr},
                    StyleCase{"swing_trader_299_s", qv::TradingStyle::SwingTrading, 299,
                              "Impulsivité détectée (trade < 5 min)",
                              "Analyser la durée par rapport au plan de swing trading.",
                              "Durée de trade courte pour un swing trader, vérifiez votre stratégie."},
                    StyleCase{"swing_trader_300_s", qv::TradingStyle::SwingTrading, 300, nullptr, nullptr, nullptr},
                    StyleCase{"scalper_2_hours", qv::TradingStyle::Scalping, 7200, nullptr, nullptr,
                              "- Trade très court conforme au style scalping — pas d’inquiétude."}),
    [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

// A plain test may share the fixture's name, because the parameterised runs are registered under
// the prefix Styles/ and form a separate suite.
TEST(Impulsivity, counts_in_the_index_with_the_other_rules) {
  const std::vector<BehaviourTrade> day =
      make_trades({{"2024-03-04 09:00:00", 600, -5, 1}, {"2024-03-04 09:50:00", 600, -5, 1}});
  // The same day and trade as in the rule-order test, now with a style given, so the two results
  // can be compared slot by slot.
  const qv::ScoringResult result = TradeAnalyser::analyser_trade(make_trade({"2024-03-04 10:00:10", 3000, 100, 2}), day,
                                                                 true, qv::TradingStyle::SwingTrading);
  EXPECT_EQ(result.scores[qv::IMPULSIVITE], 0);  // 3000 s is not short for a swing trader
  // The given style decides impulsivity (200 s is under the swing limit of 300), while the
  // duration and interval rules still go by the trade's own length. Without that, 200 s against a
  // mean of 600 and the 10 s gap would both score.
  const qv::ScoringResult short_one = TradeAnalyser::analyser_trade(make_trade({"2024-03-04 10:00:10", 200, 100, 2}),
                                                                    day, true, qv::TradingStyle::SwingTrading);
  // 200 s is a scalping profile: no duration or interval rule. 324 / 9.5 = 34.1
  EXPECT_EQ(short_one.scores, (std::array<int, qv::SCORE_COUNT>{40, 60, 50, 40, 20, 0, 0, 30, 50, 34}));
}

// ---------------------------------------------------------------------------
// The drawdown rule over the whole history

struct DrawdownCase {
  const char* name;
  std::vector<double> profits;  // one trade per hour, in this order
  bool fires;
};

class Drawdown : public testing::TestWithParam<DrawdownCase> {};

// Turns a list of profits into trades one hour apart, numbered from 1, so that list order and time
// order agree until a test disturbs them.
std::vector<BehaviourTrade> history(const std::vector<double>& profits) {
  std::vector<BehaviourTrade> trades;
  for (std::size_t i = 0; i < profits.size(); ++i) {
    BehaviourTrade t = make_trade({"2024-03-04 00:00:00", 60, profits[i]}, static_cast<long long>(i) + 1);
    // Adding seconds lets a history run past midnight: the longest one here has 39 trades and ends
    // 38 hours after the first, which an hour written into the time text could not express.
    t.open_datetime->seconds += static_cast<qint64>(i) * 3600;
    // The close must move with the open; otherwise trades after the first would close before they
    // open.
    t.close_datetime->seconds += static_cast<qint64>(i) * 3600;
    trades.push_back(t);
  }
  return trades;
}

// A streak of losses at the very end fires when it has at least three trades and its sum exceeds
// three times the mean of the last 20 losses.
TEST_P(Drawdown, judges_the_losses_at_the_end_of_the_history) {
  const DrawdownCase& c = GetParam();
  EXPECT_EQ(TradeAnalyser::drawdown_prolonge(history(c.profits)), c.fires);
}

// The 17 small losses need a tail of exactly three losses to make twenty. The 5 after each loss
// breaks the streak, so only the tail counts as trailing.
std::vector<double> twenty_small_losses_then(std::vector<double> tail) {
  // The large loss comes first, so it is the one pushed out of the window of 20 once the tail is
  // added.
  std::vector<double> p{-1000, 5};
  for (int i = 0; i < 17; ++i) {
    p.push_back(-1);
    p.push_back(5);
  }
  p.insert(p.end(), tail.begin(), tail.end());
  return p;
}

// Four losses of 10 have mean 10 and threshold 30, and their sum of 40 fires; three sum to exactly
// 30 and do not. Two losses of 50 sum to 100, above 3 * 20.6, yet stay silent because the streak
// is too short. An early loss of 100 lifts the mean to 28 and the threshold to 84, above the
// trailing 40. In the last case the trailing sum is 6 against 3.45; counting the -1000 would put
// the threshold near 146.
INSTANTIATE_TEST_SUITE_P(
    Histories, Drawdown,
    testing::Values(DrawdownCase{"three_losses_of_10_equal_the_threshold", {5, -10, -10, -10}, false},
                    DrawdownCase{"four_losses_of_10", {5, -10, -10, -10, -10}, true},
                    DrawdownCase{"ends_with_a_win", {-10, -10, -10, -10, 5}, false},
                    DrawdownCase{"ends_with_break_even", {-10, -10, -10, -10, 0}, false},
                    DrawdownCase{"two_trailing_losses", {-1, -1, -1, 5, -50, -50}, false},
                    DrawdownCase{"empty", {}, false},
                    DrawdownCase{"not_a_number_ends_the_streak", {-10, -10, -10, NaN, -10, -10}, false},
                    DrawdownCase{"a_big_early_loss_inside_the_last_20", {-100, 5, -10, -10, -10, -10}, false},
                    // The -1000 is not among the last 20 losses: mean 1.15, threshold 3.45.
                    DrawdownCase{"only_the_last_20_losses", twenty_small_losses_then({-2, -2, -2}), true}),
    [](const testing::TestParamInfo<DrawdownCase>& info) { return std::string(info.param.name); });

TEST(Drawdown, orders_the_history_by_open_time_without_times_last) {
  std::vector<BehaviourTrade> trades = history({5, -10, -10, -10, -10});
  // The open times travel with the trades. Judged by list position the history would end with a
  // win and not fire, so the next check passes only if the trades are ordered by time.
  std::swap(trades[0], trades[4]);  // the win, opened first, now stands last in the list
  EXPECT_TRUE(TradeAnalyser::drawdown_prolonge(trades));
  // The same trade now sorts behind the four losses and ends the streak, so the result turns
  // false.
  trades[4].open_datetime.reset();  // without a time the win goes last
  EXPECT_FALSE(TradeAnalyser::drawdown_prolonge(trades));
}

TEST(Drawdown, a_history_that_cannot_be_judged_never_fires) {
  std::vector<BehaviourTrade> trades = history({5, -10, -10, -10, -10});
  // The four trailing losses would fire by themselves. One unusable profit, even outside the
  // streak, makes the whole history unjudgeable, and the answer is false, not an exception.
  trades[0].profit_loss = qv::TradeNumber::missing();
  EXPECT_FALSE(TradeAnalyser::drawdown_prolonge(trades));
  // Text that is no number has the same effect as a missing value here, whereas analyser_trade
  // treats the two differently: missing counts as zero and text raises an error.
  trades[0].profit_loss = qv::TradeNumber::from_value(qv::Value(QStringLiteral("abc")));
  EXPECT_FALSE(TradeAnalyser::drawdown_prolonge(trades));
}

TEST(Drawdown, the_three_argument_form_judges_the_given_history) {
  const std::vector<BehaviourTrade> trades = history({5, -10, -10, -10, -10});
  // Passing a history in place of the flag selects the form that works out the drawdown itself.
  // The trade scored is the opening win, so the losses that trigger the rule all come after it:
  // the whole history is judged, not just the part before the trade.
  const qv::ScoringResult result = TradeAnalyser::analyser_trade(trades[0], {}, trades);
  EXPECT_EQ(result.scores[qv::DRAWDOWN_PROLONGE], 50);
  // 50 * 1.5 / 9.5 = 7.89, cut to 7, the same as when the flag is set by hand.
  EXPECT_EQ(result.scores[qv::DISCIPLINE_GLOBALE], 7);
}

// ---------------------------------------------------------------------------
// Missing fields and values that are no numbers

TEST(ScoringErrors, a_trade_without_its_times_cannot_be_scored) {
  // The number 7 is there to be found again in the error message below.
  BehaviourTrade t = make_trade({"2024-03-04 10:00:00", 60}, 7);
  t.close_datetime.reset();
  // Checks only the type, and reports the failure if nothing is thrown. The try block after it can
  // then deal with the message alone.
  EXPECT_THROW(TradeAnalyser::analyser_trade(t, {}, false), qv::BehaviourError);
  try {
    TradeAnalyser::analyser_trade(t, {}, false);
  } catch (const qv::BehaviourError& e) {
    // The message names the trade and the field, so the wording and the spacing around the colon
    // are part of what is checked.
    EXPECT_STREQ(e.what(), "trade 7 : champ close_datetime manquant ou illisible");
  }
}

TEST(ScoringErrors, missing_quantity_fails_only_when_the_exposure_rule_compares_it) {
  BehaviourTrade t = make_trade({"2024-03-04 10:00:00", 600});
  t.quantity = qv::TradeNumber::missing();
  // An earlier quantity of 0 ends the exposure rule before the trade's own quantity is read, so
  // the missing value goes unnoticed.
  std::vector<BehaviourTrade> day = make_trades({{"2024-03-04 09:00:00", 60, 0, 0}});
  EXPECT_NO_THROW(TradeAnalyser::analyser_trade(t, day, false));
  day[0].quantity = qv::TradeNumber::missing();  // counts as 0 in the earlier trade
  EXPECT_NO_THROW(TradeAnalyser::analyser_trade(t, day, false));
  // With a usable earlier quantity the rule has to compare, and now the missing quantity raises
  // the error.
  day[0].quantity = qv::TradeNumber::of(1);
  EXPECT_THROW(TradeAnalyser::analyser_trade(t, day, false), qv::BehaviourError);
}

TEST(ScoringErrors, missing_profit_counts_as_zero) {
  BehaviourTrade t = make_trade({"2024-03-04 10:00:00", 1200});
  t.profit_loss = qv::TradeNumber::missing();
  std::vector<BehaviourTrade> day = make_trades({{"2024-03-04 09:00:00", 600, 0}});
  day[0].profit_loss = qv::TradeNumber::missing();
  // Both profits count as 0, so the mean and the deviation are 0 and the difference is not greater
  // than 0: no error and no points.
  EXPECT_EQ(TradeAnalyser::analyser_trade(t, day, false).scores[qv::PERFORMANCE_ATYPIQUE], 0);
}

TEST(ScoringErrors, a_profit_that_is_no_number_fails_where_it_is_compared) {
  std::vector<BehaviourTrade> day = make_trades({{"2024-03-04 09:00:00", 600}});
  // The bad value sits in the earlier trade, not in the one being scored, so it is met only when
  // the performance rule gathers the earlier profits.
  day[0].profit_loss = qv::TradeNumber::from_value(qv::Value(QStringLiteral("abc")));
  try {
    TradeAnalyser::analyser_trade(make_trade({"2024-03-04 10:00:00", 1200}), day, false);
    // Reached only if nothing was thrown; without it the test would pass silently in that case.
    FAIL() << "no error";
  } catch (const qv::BehaviourError& e) {
    // Names trade 1, the earlier trade holding the bad value, and not the trade being scored. The
    // original text appears in brackets.
    EXPECT_STREQ(e.what(), "trade 1 : profit_loss n'est pas un nombre (abc)");
  }
  // The day's first trade compares nothing.
  BehaviourTrade alone = day[0];
  // The trade's own profit is still "abc", but with an empty day the performance rule never reads
  // it as a number, so the error depends on a comparison taking place.
  EXPECT_NO_THROW(TradeAnalyser::analyser_trade(alone, {}, false));
}

}  // namespace
