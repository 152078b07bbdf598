// Decoding of request targets into paths and query parameters.
#include "rest/query_params.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <optional>

namespace {

using rest::QueryParams;

// One query string, the parameter looked up in it and the value expected back.
struct DecodeCase {
    std::string_view name;
    friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
    std::string_view query;
    std::string_view parameter;
    // No value means the parameter must be absent. An empty text means it is present with nothing
    // to give, as for both "StartDateTime=" and a bare "Exchange".
    std::optional<std::string_view> value;
};

// The size is written out, so it has to change with the rows. In the last row %ff cannot start a
// UTF-8 character and becomes U+FFFD (ef bf bd), while %c3%a9 is a valid pair and stays.
constexpr std::array<DecodeCase, 11> DECODE_CASES{{
    {"plain", "TradeAccount=A1", "TradeAccount", "A1"},
    {"absent", "TradeAccount=A1", "Symbol", std::nullopt},
    {"empty_value", "StartDateTime=", "StartDateTime", ""},
    {"no_equals_sign", "Exchange", "Exchange", ""},
    {"first_value_wins", "Symbol=ES&Symbol=NQ", "Symbol", "ES"},
    {"case_counts", "symbol=ES", "Symbol", std::nullopt},
    {"percent_and_plus", "Symbol=ES%20Z5+x", "Symbol", "ES Z5 x"},
    {"encoded_name", "Trade%41ccount=A1", "TradeAccount", "A1"},
    {"second_equals_stays", "Symbol=a=b", "Symbol", "a=b"},
    {"malformed_escape_kept", "Symbol=100%zz%4", "Symbol", "100%zz%4"},
    {"invalid_utf8_replaced", "Symbol=%ff%c3%a9", "Symbol", "\xef\xbf\xbd\xc3\xa9"},
}};

class QueryDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(QueryDecoding, gives_the_first_decoded_value) {
    const DecodeCase& c = GetParam();
    const auto value = QueryParams::parse(c.query).first(c.parameter);
    // Ends the test on a mismatch, so that *c.value below is read only when it holds something.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
        EXPECT_EQ(*value, *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Query, QueryDecoding, ::testing::ValuesIn(DECODE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Target, splits_at_the_first_question_mark) {
    // The second question mark stays in the query.
    EXPECT_EQ(rest::split_target("/api/v1/x?a=1?b"), std::make_pair(std::string_view("/api/v1/x"), std::string_view("a=1?b")));
    EXPECT_EQ(rest::split_target("/api/v1/x"), std::make_pair(std::string_view("/api/v1/x"), std::string_view()));
}

}  // namespace
