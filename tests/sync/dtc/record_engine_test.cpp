// Every registered record class against its expected type, name and field
// count, and the record form's readers and writer run over all of them.
#include "dtc/message_types/heartbeat.h"
#include "dtc/message_types/logon_request.h"
#include "dtc/util/message_util.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using dtc::Json;
using dtc::MessageUtil;
using dtc::RecordSpec;

// One row of what the registry must hold. The type number both picks the class by lookup and is
// compared with the registry row at the same index. The field count leaves out "Type", which is no
// field of a layout: Heartbeat has 2, its date-time and its dropped-message count.
struct ExpectedClass {
    int type;
    const char* name;
    std::size_t field_count;
};

// In the order the parser tests its rows.
constexpr std::array EXPECTED_CLASSES{
    ExpectedClass{6, "EncodingRequest", 3},
    ExpectedClass{7, "EncodingResponse", 3},
    ExpectedClass{1, "LogonRequest", 11},
    ExpectedClass{2, "LogonResponse", 20},
    ExpectedClass{5, "Logoff", 2},
    ExpectedClass{3, "Heartbeat", 2},
    ExpectedClass{100, "MarketDataFeedStatus", 1},
    ExpectedClass{116, "MarketDataFeedSymbolStatus", 2},
    ExpectedClass{138, "TradingSymbolStatus", 2},
    ExpectedClass{101, "MarketDataRequest", 5},
    ExpectedClass{102, "MarketDepthRequest", 5},
    ExpectedClass{103, "MarketDataReject", 2},
    ExpectedClass{104, "MarketDataSnapshot", 20},
    ExpectedClass{125, "MarketDataSnapshotInt", 19},
    ExpectedClass{122, "MarketDepthSnapshotLevel", 9},
    ExpectedClass{145, "MarketDepthSnapshotLevelFloat", 7},
    ExpectedClass{132, "MarketDepthSnapshotLevelInt", 9},
    ExpectedClass{106, "MarketDepthUpdateLevel", 7},
    ExpectedClass{133, "MarketDepthUpdateLevelInt", 7},
    ExpectedClass{140, "MarketDepthUpdateLevelFloatWithMilliseconds", 8},
    ExpectedClass{141, "MarketDepthUpdateLevelNoTimestamp", 7},
    ExpectedClass{142, "MarketDataUpdateTradeNoTimestamp", 5},
    ExpectedClass{119, "MarketDataUpdateSessionSettlement", 3},
    ExpectedClass{131, "MarketDataUpdateSessionSettlementInt", 3},
    ExpectedClass{120, "MarketDataUpdateSessionOpen", 3},
    ExpectedClass{128, "MarketDataUpdateSessionOpenInt", 3},
    ExpectedClass{135, "MarketDataUpdateSessionNumTrades", 3},
    ExpectedClass{136, "MarketDataUpdateTradingSessionDate", 2},
    ExpectedClass{121, "MarketDepthReject", 2},
    ExpectedClass{107, "MarketDataUpdateTrade", 5},
    ExpectedClass{126, "MarketDataUpdateTradeInt", 5},
    ExpectedClass{137, "MarketDataUpdateTradeWithUnbundledIndicator", 10},
    ExpectedClass{108, "MarketDataUpdateBidAsk", 6},
    ExpectedClass{127, "MarketDataUpdateBidAskInt", 6},
    ExpectedClass{117, "MarketDataUpdateBidAskCompact", 6},
    ExpectedClass{144, "MarketDataUpdateBidAskFloatWithMilliseconds", 6},
    ExpectedClass{112, "MarketDataUpdateTradeCompact", 5},
    ExpectedClass{113, "MarketDataUpdateSessionVolume", 4},
    ExpectedClass{124, "MarketDataUpdateOpenInterest", 3},
    ExpectedClass{114, "MarketDataUpdateSessionHigh", 3},
    ExpectedClass{129, "MarketDataUpdateSessionHighInt", 3},
    ExpectedClass{115, "MarketDataUpdateSessionLow", 3},
    ExpectedClass{130, "MarketDataUpdateSessionLowInt", 3},
    ExpectedClass{134, "MarketDataUpdateLastTradeSnapshot", 4},
    ExpectedClass{208, "SubmitNewSingleOrder", 16},
    ExpectedClass{206, "SubmitNewSingleOrderInt", 16},
    ExpectedClass{209, "SubmitFlattenPositionOrder", 6},
    ExpectedClass{204, "CancelReplaceOrder", 11},
    ExpectedClass{205, "CancelReplaceOrderInt", 12},
    ExpectedClass{203, "CancelOrder", 2},
    ExpectedClass{201, "SubmitNewOCOOrder", 25},
    ExpectedClass{207, "SubmitNewOCOOrderInt", 23},
    ExpectedClass{300, "OpenOrdersRequest", 4},
    ExpectedClass{303, "HistoricalOrderFillsRequest", 5},
    ExpectedClass{308, "HistoricalOrderFillsReject", 2},
    ExpectedClass{305, "CurrentPositionsRequest", 2},
    ExpectedClass{307, "CurrentPositionsReject", 2},
    ExpectedClass{301, "OrderUpdate", 35},
    ExpectedClass{302, "OpenOrdersReject", 2},
    ExpectedClass{304, "HistoricalOrderFillResponse", 18},
    ExpectedClass{306, "PositionUpdate", 13},
    ExpectedClass{400, "TradeAccountsRequest", 1},
    ExpectedClass{401, "TradeAccountResponse", 4},
    ExpectedClass{500, "ExchangeListRequest", 1},
    ExpectedClass{501, "ExchangeListResponse", 4},
    ExpectedClass{502, "SymbolsForExchangeRequest", 5},
    ExpectedClass{503, "UnderlyingSymbolsForExchangeRequest", 3},
    ExpectedClass{504, "SymbolsForUnderlyingRequest", 4},
    ExpectedClass{508, "SymbolSearchRequest", 5},
    ExpectedClass{506, "SecurityDefinitionForSymbolRequest", 3},
    ExpectedClass{507, "SecurityDefinitionResponse", 30},
    ExpectedClass{509, "SecurityDefinitionReject", 2},
    ExpectedClass{601, "AccountBalanceRequest", 2},
    ExpectedClass{602, "AccountBalanceReject", 2},
    ExpectedClass{600, "AccountBalanceUpdate", 15},
    ExpectedClass{607, "AccountBalanceAdjustment", 6},
    ExpectedClass{608, "AccountBalanceAdjustmentReject", 2},
    ExpectedClass{609, "AccountBalanceAdjustmentComplete", 2},
    ExpectedClass{603, "HistoricalAccountBalancesRequest", 3},
    ExpectedClass{604, "HistoricalAccountBalancesReject", 2},
    ExpectedClass{606, "HistoricalAccountBalanceResponse", 9},
    ExpectedClass{700, "UserMessage", 2},
    ExpectedClass{701, "GeneralLogMessage", 1},
    ExpectedClass{702, "AlertMessage", 2},
    ExpectedClass{703, "JournalEntryAdd", 2},
    ExpectedClass{704, "JournalEntriesRequest", 2},
    ExpectedClass{705, "JournalEntriesReject", 2},
    ExpectedClass{706, "JournalEntryResponse", 3},
    ExpectedClass{800, "HistoricalPriceDataRequest", 10},
    ExpectedClass{801, "HistoricalPriceDataResponseHeader", 5},
    ExpectedClass{802, "HistoricalPriceDataReject", 4},
    ExpectedClass{803, "HistoricalPriceDataRecordResponse", 10},
    ExpectedClass{804, "HistoricalPriceDataTickRecordResponse", 6},
    ExpectedClass{805, "HistoricalPriceDataRecordResponseInt", 10},
    ExpectedClass{806, "HistoricalPriceDataTickRecordResponseInt", 6},
    ExpectedClass{807, "HistoricalPriceDataResponseTrailer", 2},
    ExpectedClass{10100, "HistoricalTradesRequest", 4},
    ExpectedClass{10101, "HistoricalTradesReject", 2},
    ExpectedClass{10102, "HistoricalTradesResponse", 15},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpectedClass. Without it a failing row would be printed as raw bytes instead of the class name.
void PrintTo(const ExpectedClass& c, std::ostream* os) { *os << c.name; }

// A distinct value of a varying kind for each compact position.
Json sample_value(std::size_t i) {
    // The kind cycles with the position: 0 gives 1, 1 gives 1.25, 2 gives "v2é", 3 gives 4. Since
    // the position is part of each value, a field filled from a neighbouring position compares
    // unequal.
    switch (i % 3) {
    case 0: return Json(static_cast<int>(i) + 1);
    // A quarter is exact in binary, so the value is still equal after being written as text and
    // parsed again.
    case 1: return Json(static_cast<double>(i) + 0.25);
    // The two bytes are one non-ASCII character in UTF-8, which takes the text through escaping
    // when a record is written and through unescaping when it is read back.
    default: return Json("v" + std::to_string(i) + "\xc3\xa9");
    }
}

// The element count is separate from the layout's own field count, so that callers can ask for one
// too many or one too few.
Json compact_message(const RecordSpec& layout, std::size_t elements) {
    // Starting from an explicit array matters when the count is 0: a default Json is null, and "F"
    // would then be null rather than an empty array.
    Json array = Json::array();
    for (std::size_t i = 0; i < elements; ++i) array.push_back(sample_value(i));
    return Json{{"Type", layout.type}, {"F", array}};
}

// Each test of this fixture runs once per row of EXPECTED_CLASSES, with GetParam() giving the row.
class EveryRecordClass : public ::testing::TestWithParam<ExpectedClass> {
protected:
    const RecordSpec& layout() const {
        // The lookup takes a Json because a message's "Type" arrives as one. It yields a pointer
        // that is null for an unknown number.
        const RecordSpec* found = MessageUtil::find_record_spec(Json(GetParam().type));
        // ASSERT macros need a function returning void, so a missing class is reported by
        // throwing; GoogleTest turns the exception into a failure of this one row.
        if (!found) throw std::runtime_error("no class registered for the type");
        return *found;
    }
};

// The registry is compared row by row and not as a set, so moving a row fails here even when no
// class is lost. A new class needs its row in EXPECTED_CLASSES at the same index.
TEST(RecordRegistry, holds_every_message_type_but_143_once) {
    const auto table = MessageUtil::dispatch_table();
    // This has to stop the test: the loop indexes EXPECTED_CLASSES by the registry's size and
    // would run past its end if the registry were longer.
    ASSERT_EQ(table.size(), EXPECTED_CLASSES.size());
    std::set<int> numbers;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i]().type, EXPECTED_CLASSES[i].type) << "row " << i + 1;
        numbers.insert(table[i]().type);
    }
    // A set drops repeats, so a number registered twice makes it smaller than the table. The row
    // comparison alone would miss a repeat that stood in both lists.
    EXPECT_EQ(numbers.size(), table.size());
    EXPECT_EQ(numbers.count(dtc::MessageTypes::MARKET_DATA_UPDATE_BID_ASK_NO_TIMESTAMP), 0u);
}

TEST_P(EveryRecordClass, has_its_type_name_and_field_table) {
    const RecordSpec& s = layout();
    EXPECT_EQ(s.type, GetParam().type);
    EXPECT_EQ(s.name, GetParam().name);
    ASSERT_EQ(s.fields.size(), GetParam().field_count);
    std::set<std::string_view> keys;
    // The loop goes on after a mismatch, so one run names each faulty field of the class.
    for (const auto& field : s.fields) {
        EXPECT_TRUE(dtc::keyword_matches(field.key, field.keyword)) << field.key << " / " << field.keyword;
        // A record writes its own "Type" member beside its fields, and a field of that key would
        // compete for the same member.
        EXPECT_NE(field.key, "Type");
        keys.insert(field.key);
    }
    // Fields are fetched by key, so two fields sharing one could not be told apart. The set
    // compares the characters of the views, not their addresses.
    EXPECT_EQ(keys.size(), s.fields.size()) << "duplicate key";
}

TEST_P(EveryRecordClass, reads_compact_form_by_position_and_ignores_extra_elements) {
    const RecordSpec& s = layout();
    // One element more than the layout has: for Heartbeat, three elements for two fields. The
    // third must leave no trace, which the size check on values() confirms.
    Json message = compact_message(s, s.fields.size() + 1);
    // The assignment replaces the integer set by compact_message, so the dumped text has 3.0 where
    // it would have had 3.
    message["Type"] = static_cast<double>(s.type);  // a real of the same value selects the class too
    auto record = MessageUtil::parse_incoming_message(message.dump());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get_message_type_name(), GetParam().name);
    EXPECT_EQ(record->values().size(), s.fields.size());
    for (std::size_t i = 0; i < s.fields.size(); ++i) {
        EXPECT_EQ(record->get(s.fields[i].key), sample_value(i)) << s.fields[i].key;
        // Json equality treats 1 and 1.0 as the same number, so the check above would accept an
        // integer that had become a real. The kind is compared separately for that reason.
        EXPECT_EQ(record->get(s.fields[i].key).is_number_float(), sample_value(i).is_number_float())
            << s.fields[i].key;
    }
}

TEST_P(EveryRecordClass, refuses_a_compact_form_one_element_short) {
    const RecordSpec& s = layout();
    // The count is unsigned, so taking one from an empty layout would wrap to a huge number and
    // the builder would loop over it.
    if (s.fields.empty()) GTEST_SKIP() << "no fields";
    // A short array is refused as a whole rather than leaving the last field null. For a class
    // with one field the message carries an empty "F".
    EXPECT_THROW(MessageUtil::parse_incoming_message(compact_message(s, s.fields.size() - 1).dump()),
                 dtc::RecordFormError);
}

// Compact text is read, written by keys, read again and written again. A key that the writer and
// the reader spell differently would lose its value on the second reading.
TEST_P(EveryRecordClass, keyed_text_reads_back_to_the_same_record) {
    const RecordSpec& s = layout();
    auto from_compact = MessageUtil::parse_incoming_message(compact_message(s, s.fields.size()).dump());
    ASSERT_TRUE(from_compact);
    // The default text is the one for the log, so for LogonRequest it carries the mask in place of
    // the password. The comparisons below still hold, because masking the mask gives the same text
    // and keyed_map() masks by default too.
    const std::string keyed_text = from_compact->to_JSON();
    auto from_keyed = MessageUtil::parse_incoming_message(keyed_text);
    ASSERT_TRUE(from_keyed);
    // Text equality is stricter than the map comparison that follows: it also tells 1 from 1.0 and
    // notices a change in member order.
    EXPECT_EQ(from_keyed->to_JSON(), keyed_text);
    EXPECT_EQ(from_keyed->keyed_map(), from_compact->keyed_map());
    EXPECT_EQ(from_keyed->type(), Json(s.type));
}

TEST_P(EveryRecordClass, keyed_form_leaves_missing_fields_absent_and_ignores_other_keys) {
    const RecordSpec& s = layout();
    Json message = {{"Type", s.type}, {"NotAField", 1}};
    // Only the last field is given, so a reader that filled fields in order of arrival would put
    // the value in the first place. The key is a string view and is copied to a string to serve as
    // a member name.
    if (!s.fields.empty()) message[std::string(s.fields.back().key)] = "last";
    auto record = MessageUtil::parse_incoming_message(message.dump());
    ASSERT_TRUE(record);
    // Written as i + 1 < size so that an empty layout gives no pass instead of an unsigned wrap.
    // The last field is left out because it was set.
    for (std::size_t i = 0; i + 1 < s.fields.size(); ++i) EXPECT_TRUE(record->values()[i].is_null());
    Json expected = {{"Type", s.type}};
    if (!s.fields.empty()) expected[std::string(s.fields.back().key)] = "last";
    // Whole-map equality proves two things at once: null fields have no member at all, and
    // "NotAField" was dropped. It holds for HistoricalTradesRequest as well, whose to_JSON does
    // write nulls.
    EXPECT_EQ(record->keyed_map(), expected);
}

// The class name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AllClasses, EveryRecordClass, ::testing::ValuesIn(EXPECTED_CLASSES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordText, logon_request_for_the_wire_and_for_the_log) {
    // Fields not named here stay null and are missing from the text. Designated initializers must
    // follow the order in which Args declares its members.
    dtc::LogonRequest plain({.protocol_version = 8,
                             .heartbeat_interval_in_seconds = 120,
                             .trade_mode = 3,
                             .client_name = "DTC Client"});
    EXPECT_EQ(plain.to_JSON({.logging = false}),
              R"({"ClientName": "DTC Client", "HeartbeatIntervalInSeconds": 120, "ProtocolVersion": 8, "TradeMode": 3, "Type": 1})");
    // Logging is left at its default here, yet no "Password" member appears, since none was given.
    EXPECT_EQ(plain.to_JSON({.pretty = true}),
              "{\n    \"ClientName\": \"DTC Client\",\n    \"HeartbeatIntervalInSeconds\": 120,\n"
              "    \"ProtocolVersion\": 8,\n    \"TradeMode\": 3,\n    \"Type\": 1\n}");

    dtc::LogonRequest with_login({.protocol_version = 8,
                                  .username = "trader",
                                  .password = "s3cret",
                                  .heartbeat_interval_in_seconds = 120,
                                  .trade_mode = 2,
                                  .client_name = "DTC Client"});
    EXPECT_EQ(with_login.to_JSON({.logging = false}),
              R"({"ClientName": "DTC Client", "HeartbeatIntervalInSeconds": 120, "Password": "s3cret", "ProtocolVersion": 8, "TradeMode": 2, "Type": 1, "Username": "trader"})");
    // Differs from the wire text above in the password alone; the user name is written as it is in
    // both.
    EXPECT_EQ(with_login.to_JSON(),
              R"({"ClientName": "DTC Client", "HeartbeatIntervalInSeconds": 120, "Password": "********", "ProtocolVersion": 8, "TradeMode": 2, "Type": 1, "Username": "trader"})");
    EXPECT_EQ(with_login.keyed_map()["Password"], "********");
    // Asked for after the masked forms, the real value is still there: the mask is applied to what
    // is handed out, not to the record.
    EXPECT_EQ(with_login.keyed_map(false)["Password"], "s3cret");
}

TEST(RecordText, password_mask_applies_to_any_present_value_and_adds_none) {
    // The mask is a fixed text of eight asterisks. It shows neither the length of the value nor
    // that it was a number.
    EXPECT_EQ(dtc::LogonRequest({.password = 1234}).to_JSON(), R"({"Password": "********", "Type": 1})");
    EXPECT_EQ(dtc::LogonRequest({.password = ""}).to_JSON({.logging = false}), R"({"Password": "", "Type": 1})");
    EXPECT_EQ(dtc::LogonRequest().to_JSON(), R"({"Type": 1})");
}

TEST(RecordText, nested_values_drop_null_members_at_every_depth) {
    // The two fields hold nested values with nulls in arrays and in objects, the two places where
    // a null is treated differently.
    dtc::LogonRequest record({.general_text_data = Json::parse(R"([1, null, {"b": null, "a": [null]}])"),
                              .trade_account = Json::parse(R"({"z": {"k": null}, "10": 1, "9": 2})")});
    // An array keeps its nulls, as dropping one would shift the elements after it. An object loses
    // its null members but stays in place when emptied, so "z" becomes {}. Keys sort as text,
    // which puts "10" before "9".
    EXPECT_EQ(record.to_JSON(),
              R"({"GeneralTextData": [1, null, {"a": [null]}], "TradeAccount": {"10": 1, "9": 2, "z": {}}, "Type": 1})");
    // The same content with four spaces per level; an object left without members stays on one
    // line as {}.
    EXPECT_EQ(record.to_JSON({.pretty = true}),
              "{\n    \"GeneralTextData\": [\n        1,\n        null,\n        {\n            \"a\": [\n"
              "                null\n            ]\n        }\n    ],\n    \"TradeAccount\": {\n"
              "        \"10\": 1,\n        \"9\": 2,\n        \"z\": {}\n    },\n    \"Type\": 1\n}");
}

TEST(RecordText, heartbeat_answer_keeps_the_kind_of_its_numbers) {
    EXPECT_EQ(dtc::Heartbeat({.current_date_time = 1700000000.25}).to_JSON(),
              R"({"CurrentDateTime": 1700000000.25, "Type": 3})");
    // The members arrive in another order than the one written. 5 and 5.0 are equal numbers but
    // must come back as they were sent, one integer and one real.
    auto record = MessageUtil::parse_incoming_message(R"({"Type": 3, "NumDroppedMessages": 5, "CurrentDateTime": 5.0})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->to_JSON(), R"({"CurrentDateTime": 5.0, "NumDroppedMessages": 5, "Type": 3})");
}

}  // namespace
