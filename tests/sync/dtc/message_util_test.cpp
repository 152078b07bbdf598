// The reader of received texts: which texts give which record, no record, or which error.
#include "dtc/util/message_util.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using dtc::MessageUtil;

enum class Outcome { Record, NoRecord, ParseError, TypeError, MissingKey, FormError };

struct ParseCase {
    const char* label;
    std::string text;
    Outcome outcome;
    const char* class_name = "";
    const char* written = "";
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

std::string deeply_nested(int depth) {
    return R"({"Type": 3, "NumDroppedMessages": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

const std::array PARSE_CASES{
    ParseCase{"keyed", R"({"Type": 3, "NumDroppedMessages": 0, "CurrentDateTime": 12})", Outcome::Record,
              "Heartbeat", R"({"CurrentDateTime": 12, "NumDroppedMessages": 0, "Type": 3})"},
    ParseCase{"real_type", R"({"Type": 3.0, "NumDroppedMessages": 0, "CurrentDateTime": 12})", Outcome::Record,
              "Heartbeat", R"({"CurrentDateTime": 12, "NumDroppedMessages": 0, "Type": 3})"},
    ParseCase{"compact", R"({"Type": 3, "F": [0, 12]})", Outcome::Record, "Heartbeat",
              R"({"CurrentDateTime": 12, "NumDroppedMessages": 0, "Type": 3})"},
    ParseCase{"compact_wins_over_keys", R"({"Type": 3, "F": [1, 2], "CurrentDateTime": 99})", Outcome::Record,
              "Heartbeat", R"({"CurrentDateTime": 2, "NumDroppedMessages": 1, "Type": 3})"},
    ParseCase{"white_space_around", " \t\r\n{\"Type\": 5}\n ", Outcome::Record, "Logoff", R"({"Type": 5})"},
    ParseCase{"unknown_keys_ignored", R"({"Type": 6, "ProtocolVersion": 8, "Other": 1})", Outcome::Record,
              "EncodingRequest", R"({"ProtocolVersion": 8, "Type": 6})"},
    ParseCase{"nesting_at_the_limit", deeply_nested(511), Outcome::Record, "Heartbeat"},
    ParseCase{"type_as_text", R"({"Type": "3"})", Outcome::NoRecord},
    ParseCase{"type_143", R"({"Type": 143})", Outcome::NoRecord},
    ParseCase{"type_4", R"({"Type": 4})", Outcome::NoRecord},
    ParseCase{"type_fraction", R"({"Type": 3.5})", Outcome::NoRecord},
    ParseCase{"type_true", R"({"Type": true})", Outcome::NoRecord},
    ParseCase{"type_null", R"({"Type": null})", Outcome::NoRecord},
    ParseCase{"type_array", R"({"Type": [3]})", Outcome::NoRecord},
    ParseCase{"type_huge", R"({"Type": 1e300})", Outcome::NoRecord},
    ParseCase{"type_negative", R"({"Type": -3})", Outcome::NoRecord},
    ParseCase{"empty_text", "", Outcome::ParseError},
    ParseCase{"lone_brace", "{", Outcome::ParseError},
    ParseCase{"trailing_nul", std::string("{\"Type\": 3}\0", 12), Outcome::ParseError},
    ParseCase{"text_after_nul", std::string("{\"Type\": 3}\0xyz", 15), Outcome::ParseError},
    ParseCase{"byte_order_mark", "\xef\xbb\xbf{\"Type\": 3}", Outcome::ParseError},
    ParseCase{"second_value", R"({"Type": 3}{"Type": 3})", Outcome::ParseError},
    ParseCase{"nan_word", R"({"Type": 3, "CurrentDateTime": NaN})", Outcome::ParseError},
    ParseCase{"number_overflow", R"({"Type": 3, "CurrentDateTime": 1e400})", Outcome::ParseError},
    ParseCase{"nesting_too_deep", deeply_nested(600), Outcome::ParseError},
    ParseCase{"array", "[3]", Outcome::TypeError},
    ParseCase{"text", R"("Type")", Outcome::TypeError},
    ParseCase{"number", "3", Outcome::TypeError},
    ParseCase{"true", "true", Outcome::TypeError},
    ParseCase{"null", "null", Outcome::TypeError},
    ParseCase{"empty_object", "{}", Outcome::MissingKey},
    ParseCase{"lower_case_type", R"({"type": 3})", Outcome::MissingKey},
    ParseCase{"compact_short", R"({"Type": 3, "F": [0]})", Outcome::FormError},
    ParseCase{"compact_null", R"({"Type": 3, "F": null})", Outcome::FormError},
    ParseCase{"compact_text", R"({"Type": 3, "F": "ab"})", Outcome::FormError},
    ParseCase{"compact_number", R"({"Type": 3, "F": 12})", Outcome::FormError},
    ParseCase{"compact_object", R"({"Type": 3, "F": {"0": 1, "1": 2}})", Outcome::FormError},
};

class ParseIncomingMessage : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIncomingMessage, gives_the_expected_record_or_error) {
    const ParseCase& c = GetParam();
    auto run = [&] { return MessageUtil::parse_incoming_message(c.text); };
    switch (c.outcome) {
    case Outcome::Record: {
        auto record = run();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->get_message_type_name(), c.class_name);
        if (*c.written) {
            EXPECT_EQ(record->to_JSON(), c.written);
        }
        break;
    }
    case Outcome::NoRecord:
        EXPECT_EQ(run(), nullptr);
        break;
    case Outcome::ParseError:
        EXPECT_THROW(run(), lib::JsonParseError);
        break;
    case Outcome::TypeError:
        EXPECT_THROW(run(), dtc::MessageTypeError);
        break;
    case Outcome::MissingKey:
        try {
            run();
            ADD_FAILURE() << "no error";
        } catch (const dtc::MissingKeyError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Type\""), std::string::npos);
        }
        break;
    case Outcome::FormError:
        EXPECT_THROW(run(), dtc::RecordFormError);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseIncomingMessage, ::testing::ValuesIn(PARSE_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ParseIncomingMessage, record_type_comes_from_the_class) {
    auto record = MessageUtil::parse_incoming_message(R"({"Type": 3.0, "F": [1, 2]})");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->type().is_number_integer());
    EXPECT_EQ(record->type(), 3);
}

TEST(ParseIncomingMessage, numbers_keep_their_kind) {
    auto record = MessageUtil::parse_incoming_message(R"({"Type": 3, "NumDroppedMessages": 12, "CurrentDateTime": 12.0})");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->get("NumDroppedMessages").is_number_integer());
    EXPECT_TRUE(record->get("CurrentDateTime").is_number_float());
}

struct IntegralCase {
    const char* label;
    const char* text;
    std::optional<std::int64_t> value;
};

void PrintTo(const IntegralCase& c, std::ostream* os) { *os << c.label; }

const std::array INTEGRAL_CASES{
    IntegralCase{"integer", "5", 5},
    IntegralCase{"negative", "-3", -3},
    IntegralCase{"integral_real", "5.0", 5},
    IntegralCase{"largest_signed", "9223372036854775807", INT64_MAX},
    IntegralCase{"unsigned_beyond_signed", "18446744073709551615", std::nullopt},
    IntegralCase{"fraction", "5.5", std::nullopt},
    IntegralCase{"real_beyond_64_bits", "1e300", std::nullopt},
    IntegralCase{"text", R"("5")", std::nullopt},
    IntegralCase{"boolean", "true", std::nullopt},
    IntegralCase{"null", "null", std::nullopt},
};

class IntegralValue : public ::testing::TestWithParam<IntegralCase> {};

TEST_P(IntegralValue, reads_only_numbers_with_an_integral_64_bit_value) {
    EXPECT_EQ(dtc::integral_value(dtc::Json::parse(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegralValue, ::testing::ValuesIn(INTEGRAL_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
