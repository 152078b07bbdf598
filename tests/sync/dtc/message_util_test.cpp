// The reader of received texts: which texts give which record, no record, or which error.
#include "dtc/util/message_util.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using dtc::MessageUtil;

// NoRecord is a null result without an exception; the last four each stand for a different
// exception type.
enum class Outcome { Record, NoRecord, ParseError, TypeError, MissingKey, FormError };

struct ParseCase {
    const char* label;
    // A std::string rather than a C string, because some cases contain a NUL byte that has to
    // count as part of the text.
    std::string text;
    Outcome outcome;
    // Left empty, as is the written text, by cases that end without a record.
    const char* class_name = "";
    const char* written = "";
};

// Prints the label, since the text itself may be very long or contain control bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

// The surrounding object adds one level to the arrays: a depth of 511 makes 512 levels, which is
// accepted, and 600 makes 601, which is refused.
std::string deeply_nested(int depth) {
    return R"({"Type": 3, "NumDroppedMessages": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// In the compact form "F" lists the values in field order, so [0, 12] gives NumDroppedMessages 0
// and CurrentDateTime 12, and it overrides keys written beside it. A Type that is present but
// names no record, by kind or by value, gives no record; a missing one is an error. 3.0 counts as
// 3, but 3.5 does not. The explicit lengths 12 and 15 keep the NUL byte and what follows it, which
// a plain literal would cut off.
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

// One test body serves every outcome, so a new text needs just a row in the table.
TEST_P(ParseIncomingMessage, gives_the_expected_record_or_error) {
    const ParseCase& c = GetParam();
    // Wrapped in a lambda so that each branch decides how the call is made: kept as a result, or
    // run inside a check for an exception.
    auto run = [&] { return MessageUtil::parse_incoming_message(c.text); };
    switch (c.outcome) {
    case Outcome::Record: {
        auto record = run();
        // An ASSERT, because the lines below dereference the record.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->get_message_type_name(), c.class_name);
        // An empty expected text skips this check, as for the nesting case, whose output would be
        // hundreds of brackets.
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
        // Caught by hand instead of with EXPECT_THROW because the message is examined too: it has
        // to name the missing key in quotes. A call that returns normally reaches ADD_FAILURE.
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

// The text says 3.0, yet the record reports the integer 3, so the number kind of the received Type
// does not leak into what is written later.
TEST(ParseIncomingMessage, record_type_comes_from_the_class) {
    auto record = MessageUtil::parse_incoming_message(R"({"Type": 3.0, "F": [1, 2]})");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->type().is_number_integer());
    EXPECT_EQ(record->type(), 3);
}

// Unlike Type, ordinary fields keep the kind they arrived with: 12 stays an integer and 12.0 a
// real.
TEST(ParseIncomingMessage, numbers_keep_their_kind) {
    auto record = MessageUtil::parse_incoming_message(R"({"Type": 3, "NumDroppedMessages": 12, "CurrentDateTime": 12.0})");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->get("NumDroppedMessages").is_number_integer());
    EXPECT_TRUE(record->get("CurrentDateTime").is_number_float());
}

// Each text read by the full reader (the whole object, then the class's own
// reading of it) and by parse_incoming_message, which reads flat objects
// straight into their record: the same record, value for value and kind for kind.
struct SameRecordCase {
    const char* label;
    std::string text;
    bool flat;  // whether lib::read_flat_object takes it
};

void PrintTo(const SameRecordCase& c, std::ostream* os) { *os << c.label; }

// No expected records are listed here, since the full reader supplies them. With a key written
// twice, both readers have to settle on the same occurrence; for Type that even decides which
// class is built, 5 or 3. An array or object as a value makes a text not flat, which includes the
// compact form because of its "F" array.
const std::array SAME_RECORD_CASES{
    SameRecordCase{"trade", R"({"Type": 10102, "RequestID": 2224, "TradeAccount": "ACC1", "Symbol": "ESZ5",
        "EntryDateTime": 1741100000, "EntryPrice": 5800.25, "ClosedProfitLoss": -12.5, "IsFinalMessage": 0})", true},
    SameRecordCase{"key_written_twice", R"({"Type": 3, "CurrentDateTime": 1, "CurrentDateTime": 2.5})", true},
    SameRecordCase{"type_written_twice", R"({"Type": 5, "CurrentDateTime": 1, "Type": 3})", true},
    SameRecordCase{"number_kinds", R"({"Type": 3, "NumDroppedMessages": -0, "CurrentDateTime": 18446744073709551615})",
                   true},
    SameRecordCase{"integer_past_64_bits", R"({"Type": 3, "CurrentDateTime": 18446744073709551616})", true},
    SameRecordCase{"negative_zero_real", R"({"Type": 3, "CurrentDateTime": -0.0})", true},
    SameRecordCase{"escapes", R"({"Type": 10102, "Symbol": "\u00e9\"\\\/\n", "TradeAccount": "\ud83d\ude00"})", true},
    SameRecordCase{"null_true_false", R"({"Type": 3, "NumDroppedMessages": null, "CurrentDateTime": true})", true},
    SameRecordCase{"only_type", R"({"Type": 5})", true},
    SameRecordCase{"unknown_keys", R"({"Other": "x", "Type": 6, "ProtocolVersion": 8})", true},
    SameRecordCase{"compact", R"({"Type": 3, "F": [0, 12]})", false},
    SameRecordCase{"nested_value", R"({"Type": 3, "NumDroppedMessages": [1, {"a": 2}], "CurrentDateTime": {}})", false},
    SameRecordCase{"type_after_nested", R"({"CurrentDateTime": [], "Type": 3})", false},
};

class FlatReading : public ::testing::TestWithParam<SameRecordCase> {};

// First checks which texts the flat reader takes, then builds the record by the long way and
// compares it with the result of parse_incoming_message.
TEST_P(FlatReading, gives_the_record_of_the_full_reader) {
    const SameRecordCase& c = GetParam();
    std::vector<lib::JsonMember> members;
    EXPECT_EQ(lib::read_flat_object(c.text, members), c.flat);
    if (!c.flat) {
        // A refusal must leave nothing behind, even when members such as Type were read before the
        // nested value was met.
        EXPECT_TRUE(members.empty());
    }

    const lib::Json whole = lib::parse_json_strict(c.text);
    // The layout found for Type builds the expected record and later names the fields in failure
    // messages.
    const dtc::RecordSpec* layout = MessageUtil::find_record_spec(whole.at("Type"));
    // Ends the test here if the type is unknown, as the layout is dereferenced next.
    ASSERT_NE(layout, nullptr);
    const dtc::RecordPtr expected = layout->from_message(lib::Json(whole));
    const dtc::RecordPtr read = MessageUtil::parse_incoming_message(c.text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->get_message_type_name(), expected->get_message_type_name());
    EXPECT_EQ(read->type(), expected->type());
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(read->values().size(), expected->values().size());
    for (std::size_t i = 0; i < read->values().size(); ++i) {
        // Kind and text are compared rather than the values themselves, because numeric equality
        // would let 12 pass for 12.0 and -0.0 for 0.0.
        EXPECT_EQ(read->values()[i].type(), expected->values()[i].type()) << layout->fields[i].key;
        EXPECT_EQ(read->values()[i].dump(), expected->values()[i].dump()) << layout->fields[i].key;
    }
    EXPECT_EQ(read->to_JSON(), expected->to_JSON());
}

INSTANTIATE_TEST_SUITE_P(Texts, FlatReading, ::testing::ValuesIn(SAME_RECORD_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

// The texts the full reader refuses, the flat reader leaves to it, for its error.
TEST(FlatReading, leaves_refused_texts_to_the_full_reader) {
    // Reuses the table above, so a malformed text added there is tried on the flat reader as well.
    // Cases with a missing key or a bad compact form are passed over, as their JSON is well formed
    // and fails for another reason.
    for (const ParseCase& c : PARSE_CASES) {
        if (c.outcome != Outcome::ParseError && c.outcome != Outcome::TypeError) continue;
        std::vector<lib::JsonMember> members;
        EXPECT_FALSE(lib::read_flat_object(c.text, members)) << c.label;
        EXPECT_TRUE(members.empty()) << c.label;
    }
}

struct IntegralCase {
    const char* label;
    const char* text;
    // No value means that the JSON has no integer that fits in a signed 64-bit number.
    std::optional<std::int64_t> value;
};

void PrintTo(const IntegralCase& c, std::ostream* os) { *os << c.label; }

// What counts is the value, not the notation: 5.0 gives 5, while 5.5 gives nothing.
// 9223372036854775807 is the largest that fits; 18446744073709551615 is a valid unsigned integer
// but too large for the signed result. The text "5" and true are not converted.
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
    // Comparing the optionals checks presence and value together, so an unexpected 0 cannot pass
    // for no value.
    EXPECT_EQ(dtc::integral_value(dtc::Json::parse(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegralValue, ::testing::ValuesIn(INTEGRAL_CASES),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
