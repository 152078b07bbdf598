// The texts the synchronisation client writes: its request records, its generic message and the log's display form.
#include "CustomDTCClient/account_balance.h"
#include "CustomDTCClient/cycle_pauses.h"
#include "CustomDTCClient/display_form.h"
#include "CustomDTCClient/my_generic_message.h"
#include "CustomDTCClient/position_update.h"
#include "CustomDTCClient/trade_accounts.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace custom_dtc_client {
namespace {

using lib::OrderedJson;

// The keys are written in the order they are set here, and the expected texts rely on it. The long
// fraction shows whether a real number is written without rounding.
OrderedJson history_request() {
    OrderedJson map = OrderedJson::object();
    map["Type"] = 10100;
    map["RequestID"] = 2224;
    map["Symbol"] = "";
    map["TradeAccount"] = "ACC1";
    map["StartDateTime"] = 45720.22222222222;
    return map;
}

// One text to be produced and the exact characters expected, spaces and line breaks included.
struct TextCase {
    const char* name;
    // A function and not a finished string, so the text is made while its own test runs. An
    // exception then fails that one case, where it would otherwise end the program while the table
    // is being set up.
    std::function<std::string()> text;
    const char* expected;
};

const std::array<TextCase, 17> TEXT_CASES{{
    {"balance_request", [] { return AccountBalanceRequest(7, "ACC1").to_JSON(); },
     R"({"Type": 601, "RequestID": 7, "TradeAccount": "ACC1"})"},
    {"balance_request_without_account_keeps_the_empty_text", [] { return AccountBalanceRequest(7).to_JSON(); },
     R"({"Type": 601, "RequestID": 7, "TradeAccount": ""})"},
    {"balance_request_with_null_account_keeps_the_null",
     [] { return AccountBalanceRequest(7, nullptr).to_JSON(); },
     R"({"Type": 601, "RequestID": 7, "TradeAccount": null})"},
    {"positions_request_keeps_member_order_and_empty_symbol",
     [] { return CurrentPositionsRequest(8, "", "ACC1").to_JSON(); },
     R"({"Type": 305, "RequestID": 8, "Symbol": "", "TradeAccount": "ACC1"})"},
    {"positions_request_pretty", [] { return CurrentPositionsRequest(8, "", "ACC1").to_JSON(true); },
     "{\n    \"Type\": 305,\n    \"RequestID\": 8,\n    \"Symbol\": \"\",\n    \"TradeAccount\": \"ACC1\"\n}"},
    {"trade_accounts_request_for_the_wire",
     [] { return TradeAccountsRequest(2223).to_JSON({.pretty = false, .logging = false}); },
     R"({"Type": 400, "RequestID": 2223})"},
    {"trade_accounts_request_for_the_log_is_the_same",
     [] { return TradeAccountsRequest(2223).to_JSON({.pretty = false, .logging = true}); },
     R"({"Type": 400, "RequestID": 2223})"},
    {"trade_accounts_request_pretty", [] { return TradeAccountsRequest(2223).to_JSON({.pretty = true}); },
     "{\n    \"Type\": 400,\n    \"RequestID\": 2223\n}"},
    {"trade_accounts_request_type_name", [] { return TradeAccountsRequest(1).get_message_type_name(); },
     "TradeAccountsRequest"},
    {"non_ascii_account_is_escaped",
     [] { return AccountBalanceRequest(1, "Compte \xc3\xa9\xf0\x9f\x98\x80").to_JSON(); },
     R"({"Type": 601, "RequestID": 1, "TradeAccount": "Compte \u00e9\ud83d\ude00"})"},
    {"generic_message_keeps_insertion_order", [] { return MyGenericMessage(history_request()).to_JSON(); },
     R"({"Type": 10100, "RequestID": 2224, "Symbol": "", "TradeAccount": "ACC1", "StartDateTime": 45720.22222222222})"},
    {"generic_message_keeps_nulls_and_real_points",
     [] {
         // The keys are deliberately out of alphabetical order, so a map that sorts them would
         // give a different text.
         OrderedJson map = OrderedJson::object();
         map["b"] = nullptr;
         // A whole real number keeps its point and must not turn into the integer 45720.
         map["a"] = 45720.0;
         // The exponent is written with two digits, as 1e-05.
         map["c"] = 1e-05;
         return MyGenericMessage(map).to_JSON();
     },
     R"({"b": null, "a": 45720.0, "c": 1e-05})"},
    {"generic_message_type_name", [] { return MyGenericMessage(history_request()).get_message_type_name(); },
     "CustomType_10100"},
    {"display_of_a_request_map", [] { return display_form(history_request()); },
     "{'Type': 10100, 'RequestID': 2224, 'Symbol': '', 'TradeAccount': 'ACC1', 'StartDateTime': 45720.22222222222}"},
    {"display_of_an_account_list", [] { return display_form(std::vector<std::string>{"ACC1", "Sim2"}); },
     "['ACC1', 'Sim2']"},
    {"display_of_none_booleans_and_nesting",
     [] { return display_form(lib::Json::parse(R"({"a": [null, true, false, 1.5], "b": {"c": 2}})")); },
     "{'a': [None, True, False, 1.5], 'b': {'c': 2}}"},
    {"display_of_quotes_and_line_breaks",
     [] { return display_form(std::vector<std::string>{"O'Neil", "a\"b'c", "x\ny"}); },
     R"(["O'Neil", 'a"b\'c', 'x\ny'])"},
}};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RequestText : public ::testing::TestWithParam<TextCase> {};

// The left side is a std::string, so the characters are compared and not the pointers.
TEST_P(RequestText, is_written_exactly) { EXPECT_EQ(GetParam().text(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Texts, RequestText, ::testing::ValuesIn(TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RequestRecords, an_escaped_account_reads_back_as_the_same_name) {
    const std::string name = "Compte \xc3\xa9\xf0\x9f\x98\x80";
    // Covers the way back: the escapes, including the surrogate pair, must decode to the same
    // UTF-8 bytes, or an account with such a name would no longer match itself.
    EXPECT_EQ(OrderedJson::parse(AccountBalanceRequest(1, name).to_JSON())["TradeAccount"], name);
}

TEST(RequestRecords, updates_carry_their_type_numbers_and_defaults) {
    // Only the request number and an empty account are given, so the other members show their
    // defaults.
    const AccountBalanceUpdate balance(0, std::string());
    EXPECT_EQ(balance.Type, 600);
    // Compared as text because that tells the real 0.0 from the integer 0: the amounts default to
    // reals, the counters and flags to integers. The two message numbers start at 1, as for a
    // single complete message.
    EXPECT_EQ(lib::Json::array({balance.CashBalance, balance.BalanceAvailableForNewPositions, balance.AccountCurrency,
                                balance.SecuritiesValue, balance.MarginRequirement, balance.TotalNumberMessages,
                                balance.MessageNumber, balance.NoAccountBalances, balance.Unsolicited})
                  .dump(),
              R"([0.0,0.0,"",0.0,0.0,1,1,0,0])");
    // An object without any field is enough: the type number does not come from the input.
    EXPECT_EQ(PositionUpdate(0, lib::Json::object()).Type, 306);
}

struct PauseCase {
    const char* name;
    const char* text;
    // Empty means that the text is refused as a whole; no pause is taken from a text that is
    // partly right.
    std::optional<CyclePauses> expected;
};

// Pauses left out keep their defaults, on both sides of the comparison: "20,1000,300" sets the
// first three and leaves the fourth at 1000 and the fifth at 60000. Three, five or six numbers are
// accepted, four are not. Zero is a valid pause, while a sign or a blank makes the text invalid.
const std::array<PauseCase, 9> PAUSE_CASES{{
    {"three_pauses", "20,1000,300", CyclePauses{std::chrono::milliseconds(20), std::chrono::milliseconds(1000),
                                std::chrono::milliseconds(300)}},
    {"zeros", "0,0,0", CyclePauses{std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0)}},
    {"two_pauses", "20,1000", std::nullopt},
    {"four_pauses", "20,1000,300,4", std::nullopt},
    {"five_pauses", "20,1000,300,200,2000",
     CyclePauses{std::chrono::milliseconds(20), std::chrono::milliseconds(1000), std::chrono::milliseconds(300),
                 std::chrono::milliseconds(200), std::chrono::milliseconds(2000)}},
    {"six_pauses", "20,1000,300,200,2000,3000",
     CyclePauses{std::chrono::milliseconds(20), std::chrono::milliseconds(1000), std::chrono::milliseconds(300),
                 std::chrono::milliseconds(200), std::chrono::milliseconds(2000), std::chrono::milliseconds(3000)}},
    {"seven_pauses", "20,1000,300,200,2000,3000,1", std::nullopt},
    {"a_negative_pause", "-1,1000,300", std::nullopt},
    {"a_blank", "20, 1000,300", std::nullopt},
}};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseSetting : public ::testing::TestWithParam<PauseCase> {};

// Compares the whole optional, so a refused text must give an empty result and an accepted one
// must match in every pause.
TEST_P(PauseSetting, reads_three_five_or_six_whole_milliseconds) {
    EXPECT_EQ(parse_cycle_pauses(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseSetting, ::testing::ValuesIn(PAUSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the defaults, on which the shorter settings above also rely. Five pauses are listed; the
// sixth is left to its default on both sides.
TEST(CyclePauses, ship_with_the_fixed_pauses) {
    EXPECT_EQ(CyclePauses{}, (CyclePauses{std::chrono::milliseconds(100), std::chrono::milliseconds(5000),
                                          std::chrono::milliseconds(30000), std::chrono::milliseconds(1000),
                                          std::chrono::milliseconds(60000)}));
}

}  // namespace
}  // namespace custom_dtc_client
