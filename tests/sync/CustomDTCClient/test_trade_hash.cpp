// The trade hash: canonical text and digest of received trades, and the fixed-decimal texts it relies on.
#include "CustomDTCClient/decimal_text.h"
#include "CustomDTCClient/trade_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <cmath>
#include <limits>

namespace custom_dtc_client {
namespace {

// Holds the text as well as the hash, since a differing hash alone would not tell which member was
// written wrongly.
struct HashCase {
    const char* name;
    const char* received;   // the received trade map as JSON text (integer and real kinds kept)
    const char* canonical;  // the text that is hashed
    const char* hash;
};

const std::array<HashCase, 8> HASH_CASES = {{
    {"reals_become_ten_decimal_texts", R"({"TradeType":1,"Symbol":"ESM5","EntryPrice":5000.25})",
     R"({"EntryPrice":"5000.2500000000","Symbol":"ESM5","TradeType":1})",
     "5041d2d3fc4612c34dcf75de8bf38a81c7501fb9b468ab89045aa25d5cf58b8c"},
    {"whole_trade_without_request_id",
     R"({"Type":10102,"RequestID":2224,"Symbol":"ESM5","TradeAccount":"ACC1","EntryDateTime":1741094100,)"
     R"("ExitDateTime":1741094400,"EntryPrice":5000.25,"ExitPrice":5010.5,"TradeType":1,"EntryQuantity":2,)"
     R"("ExitQuantity":2,"MaxOpenQuantity":2,"ClosedProfitLoss":1025.0,"MaximumOpenPositionLoss":-150.75,)"
     R"("MaximumOpenPositionProfit":1100.0,"Commission":4.2})",
     R"({"ClosedProfitLoss":"1025.0000000000","Commission":"4.2000000000","EntryDateTime":1741094100,)"
     R"("EntryPrice":"5000.2500000000","EntryQuantity":2,"ExitDateTime":1741094400,"ExitPrice":"5010.5000000000",)"
     R"("ExitQuantity":2,"MaxOpenQuantity":2,"MaximumOpenPositionLoss":"-150.7500000000",)"
     R"("MaximumOpenPositionProfit":"1100.0000000000","Symbol":"ESM5","TradeAccount":"ACC1","TradeType":1,"Type":10102})",
     "dfb6369e25564f43fb2e3e62bc8ef822b497b5eaa3d81161d519a6ca68576ac8"},
    {"only_request_id_hashes_empty_object", R"({"RequestID":7})", "{}",
     "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a"},
    {"escapes_quotes_controls_del_and_non_ascii",
     R"({"Symbol":"\u00c9S\u00e9 \"q\" \\ / \n\t\u0001\u007f \ud83d\ude00","TradeAccount":"Compte-\u00e9"})",
     R"({"Symbol":"\u00c9S\u00e9 \"q\" \\ / \n\t\u0001\u007f \ud83d\ude00","TradeAccount":"Compte-\u00e9"})",
     "42d1b5f73182b3dce40f96c4a25b508f2e09277ddeb21f966ec0d850c7d79fa2"},
    {"integer_stays_a_number", R"({"EntryPrice":4500})", R"({"EntryPrice":4500})",
     "b55ac111515350e4ec0b37ad1517990f50423a1f84aec1b94f307c868265addd"},
    {"real_of_same_value_is_a_text", R"({"EntryPrice":4500.0})", R"({"EntryPrice":"4500.0000000000"})",
     "583cfd640acceb4882ac93a8db628eb2e9a052575b569caadb823026ff489e6d"},
    {"signs_and_ties_to_even", R"({"A":-0.0,"B":-1e-12,"C":0.00048828125,"D":0.00146484375,"E":-2.675,"F":1e16})",
     R"({"A":"-0.0000000000","B":"-0.0000000000","C":"0.0004882812","D":"0.0014648438","E":"-2.6750000000",)"
     R"("F":"10000000000000000.0000000000"})",
     "e205c502b8f07fe17d97f9aaa2dcdea9750b13f0d7261d2b650fcec7eede2013"},
    {"booleans_null_and_wide_integers",
     R"({"Flag":true,"Off":false,"Nothing":null,"Big":18446744073709551615,"Neg":-9223372036854775808})",
     R"({"Big":18446744073709551615,"Flag":true,"Neg":-9223372036854775808,"Nothing":null,"Off":false})",
     "a23ac14eed598c3dafb3ef720a8d65084819be5324ad49d67a15d6809404f590"},
}};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its bytes.
void PrintTo(const HashCase& c, std::ostream* os) { *os << c.name; }

class TradeHash : public ::testing::TestWithParam<HashCase> {};

// Checks the text before the digest, so a failure shows whether the canonical form or only the
// hashing went wrong.
TEST_P(TradeHash, writes_the_canonical_text_and_its_sha256) {
    const HashCase& c = GetParam();
    const lib::Json received = lib::Json::parse(c.received);
    EXPECT_EQ(canonical_trade_text(received), c.canonical);
    EXPECT_EQ(compute_trade_hash(received), c.hash);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the name of a new case.
INSTANTIATE_TEST_SUITE_P(Cases, TradeHash, ::testing::ValuesIn(HASH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The second trade has the same members in another order and with RequestID 99 instead of 1. Type
// is part of the hash, so changing 10102 to 10103 gives another one.
TEST(TradeHashIdentity, only_request_id_and_member_order_do_not_matter) {
    const lib::Json a = lib::Json::parse(R"({"Type":10102,"RequestID":1,"Symbol":"ESM5","EntryPrice":1.5})");
    const lib::Json b = lib::Json::parse(R"({"EntryPrice":1.5,"Symbol":"ESM5","RequestID":99,"Type":10102})");
    const lib::Json other_type = lib::Json::parse(R"({"Type":10103,"RequestID":1,"Symbol":"ESM5","EntryPrice":1.5})");
    // 1.50000000001 and 1.5 share their 10-decimal text.
    const lib::Json same_text = lib::Json::parse(R"({"Type":10102,"Symbol":"ESM5","EntryPrice":1.50000000001})");
    // The first two checks need each other: equal hashes alone would also come from a function
    // that ignored too much.
    EXPECT_EQ(compute_trade_hash(a), compute_trade_hash(b));
    EXPECT_NE(compute_trade_hash(a), compute_trade_hash(other_type));
    EXPECT_EQ(compute_trade_hash(a), compute_trade_hash(same_text));
}

// Only reals directly in the trade become texts; those inside an array or object stay numbers.
// RequestID is still present in this result, so canonicalize_trade_data is not the step that
// leaves it out of the hashed text.
TEST(TradeHashIdentity, canonicalize_leaves_its_argument_and_nested_values_alone) {
    const lib::Json trade = lib::Json::parse(R"({"P":2.5,"L":[1.5],"M":{"x":0.5},"RequestID":3})");
    const lib::Json canonical = canonicalize_trade_data(trade);
    EXPECT_EQ(canonical, lib::Json::parse(R"({"P":"2.5000000000","L":[1.5],"M":{"x":0.5},"RequestID":3})"));
    // The caller's trade still holds the number, not its text.
    EXPECT_EQ(trade["P"], 2.5);
}

struct DecimalCase {
    double value;
    int decimals;
    const char* text;
    double rounded;
};

// The double's exact value decides, not the decimal written in the source. 0.125 and 0.375 are
// exact in binary and so are true ties: the first goes down to 0.12, the second up to 0.38, both
// to an even digit. 2.675 is held slightly below the tie and simply rounds down.
const std::array<DecimalCase, 9> DECIMAL_CASES = {{
    {2.675, 2, "2.67", 2.67},  // held as 2.67499999...
    {0.125, 2, "0.12", 0.12},  // an exact tie goes to the even digit
    {0.375, 2, "0.38", 0.38},
    {1.0 / 2048, 10, "0.0004882812", 0.0004882812},
    {5000.12345, 4, "5000.1235", 5000.1235},  // held as 5000.123450000000...
    {-0.0, 2, "-0.00", -0.0},
    {-0.001, 2, "-0.00", -0.0},
    {1e16, 2, "10000000000000000.00", 1e16},
    {123.0, 4, "123.0000", 123.0},
}};

// Shows the value and the number of decimals, as these cases have no name.
void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.value << " to " << c.decimals; }

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, rounds_the_exact_value_ties_to_even) {
    const DecimalCase& c = GetParam();
    EXPECT_EQ(fixed_decimals_text(c.value, c.decimals), c.text);
    const double r = round_decimals(c.value, c.decimals);
    // An exact comparison without tolerance: the result has to be the very double that the rounded
    // decimal literal gives.
    EXPECT_EQ(r, c.rounded);
    // -0.0 and 0.0 compare equal, so the check above cannot see a lost minus sign; for -0.001 to
    // two decimals this one does.
    EXPECT_EQ(std::signbit(r), std::signbit(c.rounded));
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalText, ::testing::ValuesIn(DECIMAL_CASES));

// Infinity keeps its sign in the text, whereas NaN is written without one even when its sign bit
// is set. Rounding passes infinity through unchanged.
TEST(DecimalTextSpecial, values_that_are_not_finite_have_word_texts) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(fixed_decimals_text(inf, 10), "inf");
    EXPECT_EQ(fixed_decimals_text(-inf, 10), "-inf");
    EXPECT_EQ(fixed_decimals_text(std::numeric_limits<double>::quiet_NaN(), 10), "nan");
    EXPECT_EQ(fixed_decimals_text(-std::numeric_limits<double>::quiet_NaN(), 10), "nan");
    EXPECT_EQ(round_decimals(-inf, 2), -inf);
}

}  // namespace
}  // namespace custom_dtc_client
