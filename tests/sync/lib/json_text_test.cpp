// The JSON text forms: real numbers, escapes, null removal, layouts and the strict reader.
#include "lib/json_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using lib::Json;
using lib::OrderedJson;

struct RealCase {
    double value;
    const char* text;
};

// Fixed notation runs from 0.0001 up to below 1e16: 1e15 is written out with ".0", 1e16 becomes
// 1e+16 and 0.00001 becomes 1e-05. Exponents carry a sign and at least two digits. Whole values
// keep ".0", which marks them as reals. 1.7976931348623157e308 is the largest finite double and
// 5e-324 the smallest positive one.
constexpr std::array REAL_CASES{
    RealCase{1.0, "1.0"},
    RealCase{0.5, "0.5"},
    RealCase{0.1, "0.1"},
    RealCase{0.0001, "0.0001"},
    RealCase{1e-05, "1e-05"},
    RealCase{0.00000015, "1.5e-07"},
    RealCase{1e15, "1000000000000000.0"},
    RealCase{1e16, "1e+16"},
    RealCase{123456789.125, "123456789.125"},
    RealCase{-2.5, "-2.5"},
    RealCase{-0.0, "-0.0"},
    RealCase{1.7976931348623157e308, "1.7976931348623157e+308"},
    RealCase{5e-324, "5e-324"},
    RealCase{0.30000000000000004, "0.30000000000000004"},
    RealCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
    RealCase{std::numeric_limits<double>::infinity(), "Infinity"},
    RealCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
};

class ShortestReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(ShortestReal, is_written_in_the_shortest_round_trip_form) {
    EXPECT_EQ(lib::format_real(GetParam().value), GetParam().text);
    // NaN never equals itself, so the round trip is checked for finite values only. -0.0 compares
    // equal to 0.0, so its sign is checked by the text comparison above alone.
    if (std::isfinite(GetParam().value)) {
        EXPECT_EQ(std::strtod(GetParam().text, nullptr), GetParam().value);
    }
}

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.text; }

// Cases are named by index, since texts such as "-2.5" hold characters that test names do not
// allow.
INSTANTIATE_TEST_SUITE_P(Reals, ShortestReal, ::testing::ValuesIn(REAL_CASES),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

struct FormCase {
    const char* label;
    const char* input;  // read by nlohmann as is
    const char* record_line;
    // A null pointer means that the pretty layout is not checked for this case.
    const char* record_pretty;
};

// 18446744073709551615 is the largest unsigned 64-bit integer and would lose digits if it passed
// through a double. Code point order puts capitals before small letters and é last. Null members
// go at every depth, but an object emptied that way stays: {"c": null} becomes {}. Characters
// beyond U+FFFF are written as a surrogate pair, DEL is escaped and "/" is not.
const std::array FORM_CASES{
    FormCase{"integer_stays_integer", R"({"a": 3, "b": 3.0, "c": -7, "d": 18446744073709551615})",
             R"({"a": 3, "b": 3.0, "c": -7, "d": 18446744073709551615})",
             "{\n    \"a\": 3,\n    \"b\": 3.0,\n    \"c\": -7,\n    \"d\": 18446744073709551615\n}"},
    FormCase{"keys_by_code_point", R"({"amount": 1, "Zone": 2, "Type": 3, "TradeMode": 4, "\u00e9": 5})",
             R"({"TradeMode": 4, "Type": 3, "Zone": 2, "amount": 1, "\u00e9": 5})", nullptr},
    FormCase{"escapes", R"({"s": "q\" b\\ n\n r\r t\t b\b f\f c\u0001 del\u007f \u00e9 \ud83d\ude00 /"})",
             R"({"s": "q\" b\\ n\n r\r t\t b\b f\f c\u0001 del\u007f \u00e9 \ud83d\ude00 /"})", nullptr},
    FormCase{"null_members_go_null_elements_stay", R"({"a": null, "b": [1, null, {"c": null}], "d": {"e": null}})",
             R"({"b": [1, null, {}], "d": {}})",
             "{\n    \"b\": [\n        1,\n        null,\n        {}\n    ],\n    \"d\": {}\n}"},
    FormCase{"empty_containers", R"({"a": [], "b": {}})", R"({"a": [], "b": {}})",
             "{\n    \"a\": [],\n    \"b\": {}\n}"},
    FormCase{"booleans", R"([true, false, null])", "[true, false, null]", "[\n    true,\n    false,\n    null\n]"},
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.label; }

class RecordForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(RecordForm, writes_one_line_and_pretty_layouts) {
    const Json value = Json::parse(GetParam().input);
    EXPECT_EQ(lib::write_json(value, lib::record_form(false)), GetParam().record_line);
    if (GetParam().record_pretty) {
        EXPECT_EQ(lib::write_json(value, lib::record_form(true)), GetParam().record_pretty);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, RecordForm, ::testing::ValuesIn(FORM_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(OrderedForm, keeps_insertion_order_and_nulls) {
    OrderedJson value = OrderedJson::object();
    value["Type"] = 10100;
    value["RequestID"] = 7;
    value["Symbol"] = nullptr;
    value["Nested"] = OrderedJson::parse(R"({"z": 1, "a": null})");
    // Unlike the record form, this one writes Symbol as null, and the nested object keeps z before
    // a as parsed.
    EXPECT_EQ(lib::write_json(value, lib::ordered_form(false)),
              R"({"Type": 10100, "RequestID": 7, "Symbol": null, "Nested": {"z": 1, "a": null}})");
    EXPECT_EQ(lib::write_json(value, lib::ordered_form(true)),
              "{\n    \"Type\": 10100,\n    \"RequestID\": 7,\n    \"Symbol\": null,\n    \"Nested\": {\n"
              "        \"z\": 1,\n        \"a\": null\n    }\n}");
}

TEST(CanonicalForm, sorts_without_blanks_and_keeps_nulls) {
    OrderedJson value = OrderedJson::parse(R"({"b": 1.5, "a": "\u00e9", "c": [2, {"y": null, "x": 1}], "e": null, "f": true})");
    // OrderedJson holds b before a and y before x, so the sorting at both levels has to come from
    // the writer. Members added in another order therefore give the same text.
    EXPECT_EQ(lib::write_json(value, lib::canonical_form()),
              R"({"a":"\u00e9","b":1.5,"c":[2,{"x":1,"y":null}],"e":null,"f":true})");
}

TEST(WriteJson, refuses_text_that_is_not_utf8) {
    // The bytes FF and FE never occur in UTF-8. nlohmann accepts them when the value is built, so
    // the refusal comes at writing.
    EXPECT_THROW(lib::write_json(Json("\xff\xfe"), lib::record_form(false)), Json::type_error);
}

TEST(ParseJsonStrict, refuses_what_the_plain_reader_lets_through) {
    // The explicit length keeps the NUL in the string; a plain literal would end before it and
    // leave a valid "{}".
    EXPECT_THROW(lib::parse_json_strict(std::string("{}\0", 3)), lib::JsonParseError);
    EXPECT_THROW(lib::parse_json_strict(std::string("{}\0{", 4)), lib::JsonParseError);
    EXPECT_THROW(lib::parse_json_strict("\xef\xbb\xbf{}"), lib::JsonParseError);
    // The brackets balance, so the nesting depth alone is the reason for the refusal.
    EXPECT_THROW(lib::parse_json_strict(std::string(100000, '[') + std::string(100000, ']')), lib::JsonParseError);
    // The plain reader refuses these with an error of another kind.
    EXPECT_THROW(lib::parse_json_strict("1e400"), lib::JsonParseError);
    // 1e400 lies beyond the largest double, about 1.8e308, and must be refused inside containers
    // too.
    EXPECT_THROW(lib::parse_json_strict("{\"a\": [-1e400]}"), lib::JsonParseError);
    // Brackets inside texts are not nesting.
    EXPECT_NO_THROW(lib::parse_json_strict("{\"a\": \"" + std::string(1000, '[') + "\\\"\"}"));
    // Blanks and line ends around the value are allowed. The nested braces build the object {"a":
    // 1}, because nlohmann reads a list of pairs that start with a string as members.
    EXPECT_EQ(lib::parse_json_strict(" {\"a\": 1}\n"), Json({{"a", 1}}));
}

}  // namespace
