// Market-data and market-depth subscriptions of bridge sockets, forwarding, and data message classification.
#include "engine_harness.h"

#include "dtc/message_types/market_data_request.h"
#include "dtc/util/message_util.h"
#include "dtc_client/data_message_types.h"
#include "lib/logging.h"
#include "lib/symbol_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace engine_test {
namespace {

using dtc_client::DTCClient;
using dtc_client::SubscriptionDataType;
using dtc_test::Json;
using dtc_test::Server;

const std::string MARKET_DATA(SubscriptionDataType::MARKET_DATA);
const std::string MARKET_DEPTH(SubscriptionDataType::MARKET_DEPTH);

// The engine's requests carry this number as SymbolID, and updates pushed with it are matched to
// the subscribers of the symbol.
std::int64_t id_of(const std::string& symbol) { return lib::get_symbol_id(symbol); }

// Frames to the server end in one NUL byte. It is built by count because appending the literal
// "\0" would add nothing: the text would be taken to end before it.
std::string nul_ended(std::string text) { return text + std::string(1, '\0'); }

// One engine logged on to an empty server, and a handful of bridge sockets.
class Subscriptions : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, but TearDown still runs. The
    // client and its runner are both set before the assertion, so TearDown finds them in either
    // case.
    void SetUp() override {
        server.start();
        client = std::make_unique<DTCClient>(client_argv(server.port()), sink.handler());
        running = std::make_unique<RunningClient>(*client);
        ASSERT_TRUE(wait_until([&] { return client->is_logon(); }));
    }
    void TearDown() override {
        // Workers may still be calling the sink's handler, so they are joined here, before the
        // fixture's members are destroyed.
        running->stop();
        client->join_workers();
    }

    // Shows only what has reached the server so far. A test that wants to prove that nothing more
    // was sent has to call sync() before it looks.
    std::vector<std::string> payloads(int type) const {
        std::vector<std::string> out;
        for (const auto& frame : frames_of_type(server, type)) out.push_back(frame.payload);
        return out;
    }

    // A round trip through the server: every frame sent before it has arrived
    // and every text the server sent before its answer has been routed.
    void sync() {
        // This request is a frame of type 101 itself, so tests that look at that type afterwards
        // drop the last frame or count one more. A failed wait ends only this helper, not the test
        // that called it.
        client->send(dtc::MarketDataRequest({.request_action = 3, .symbol = "sync"}));
        ASSERT_TRUE(server.wait_for_frame(
            [](const dtc_test::ReceivedFrame& f) { return f.type() == 101 && f.message.value("Symbol", "") == "sync"; },
            10s));
    }

    Server server;
    MessageSink sink;
    std::unique_ptr<DTCClient> client;
    std::unique_ptr<RunningClient> running;
    std::shared_ptr<RecordingSocket> a = std::make_shared<RecordingSocket>();
    std::shared_ptr<RecordingSocket> b = std::make_shared<RecordingSocket>();
    std::shared_ptr<RecordingSocket> c = std::make_shared<RecordingSocket>();
};

// Four calls make two requests: a's subscribe opens the symbol, b's finds it open, a's unsubscribe
// leaves b, and b's closes it. RequestAction is 1 for opening and 2 for closing.
TEST_F(Subscriptions, first_subscriber_opens_and_last_one_closes_the_symbol) {
    const auto id = std::to_string(id_of("ESZ5"));
    EXPECT_TRUE(client->data_subscribe(a, "ESZ5", MARKET_DATA));
    EXPECT_TRUE(client->data_subscribe(b, "ESZ5", MARKET_DATA));
    EXPECT_EQ(client->subscriptions().size(), 2u);
    EXPECT_TRUE(client->data_unsubscribe(a, "ESZ5", MARKET_DATA));
    EXPECT_TRUE(client->data_unsubscribe(b, "ESZ5", MARKET_DATA));
    EXPECT_TRUE(client->subscriptions().empty());

    ASSERT_TRUE(wait_until([&] { return payloads(101).size() == 2; }));
    // The wait above is satisfied as soon as two frames are there. A surplus request would be
    // ahead of the sync frame, so after this it would show in the comparison.
    sync();
    const std::vector<std::string> expected{
        nul_ended(R"({"RequestAction": 1, "Symbol": "ESZ5", "SymbolID": )" + id + R"(, "Type": 101})"),
        nul_ended(R"({"RequestAction": 2, "Symbol": "ESZ5", "SymbolID": )" + id + R"(, "Type": 101})"),
    };
    auto got = payloads(101);
    got.pop_back();  // the sync frame
    EXPECT_EQ(got, expected);
}

// Data goes out as type 101 and depth as type 102, each opened and closed for itself. Subscribing
// names 5 levels; unsubscribing names none, and its frame says 10, not the 5 from before. The data
// subscription is the one left at the end.
TEST_F(Subscriptions, data_and_depth_of_one_symbol_are_two_requests) {
    const auto id = std::to_string(id_of("NQH6"));
    client->data_subscribe(a, "NQH6", MARKET_DATA);
    client->data_subscribe(a, "NQH6", MARKET_DEPTH, 5);
    client->data_unsubscribe(a, "NQH6", MARKET_DEPTH);
    ASSERT_TRUE(wait_until([&] { return payloads(102).size() == 2 && payloads(101).size() == 1; }));
    EXPECT_EQ(payloads(102), (std::vector<std::string>{
                                 nul_ended(R"({"NumLevels": 5, "RequestAction": 1, "Symbol": "NQH6", "SymbolID": )" + id +
                                           R"(, "Type": 102})"),
                                 nul_ended(R"({"NumLevels": 10, "RequestAction": 2, "Symbol": "NQH6", "SymbolID": )" +
                                           id + R"(, "Type": 102})"),
                             }));
    EXPECT_EQ(client->subscriptions().size(), 1u);
}

// Both calls still return true: asking for a state that already holds is no failure. The sync
// frame shows that the second subscribe sent nothing either.
TEST_F(Subscriptions, repeated_subscribe_and_unknown_unsubscribe_change_nothing) {
    lib::ScopedLogCapture capture(lib::LogLevel::DEBUG);
    EXPECT_TRUE(client->data_unsubscribe(a, "NEVER", MARKET_DATA));
    EXPECT_TRUE(client->data_subscribe(a, "ESZ5", MARKET_DATA));
    EXPECT_TRUE(client->data_subscribe(a, "ESZ5", MARKET_DATA));
    EXPECT_EQ(client->subscriptions().size(), 1u);
    sync();
    EXPECT_EQ(payloads(101).size(), 2u);  // one SUBSCRIBE and the sync frame

    const auto messages = capture.messages();
    // The three calls give five lines: the unknown unsubscribe a notice and the empty list, the
    // first subscribe only the list, the repeated one a notice and the unchanged list.
    const std::vector<std::string> subscription_lines{
        "Subscription does not exist.",
        "Subscriptions: []",
        "Subscriptions: [\n    {\n        \"symbol\": \"ESZ5\",\n        \"dataType\": \"MARKET_DATA\"\n    }\n]",
        "Subscription already exists.",
        "Subscriptions: [\n    {\n        \"symbol\": \"ESZ5\",\n        \"dataType\": \"MARKET_DATA\"\n    }\n]",
    };
    std::vector<std::string> got;
    // At debug level the capture holds other lines as well, so only those about subscriptions are
    // compared, in their order.
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(got),
                 [](const std::string& m) { return m.starts_with("Subscription"); });
    EXPECT_EQ(got, subscription_lines);
}

TEST_F(Subscriptions, closing_socket_ends_all_its_subscriptions) {
    client->data_subscribe(a, "S1", MARKET_DATA);
    client->data_subscribe(a, "S2", MARKET_DATA);
    client->data_subscribe(a, "S3", MARKET_DATA);
    client->data_subscribe(b, "S2", MARKET_DATA);
    // S1 and S3 lose their only subscriber and are closed at the server. S2 still has b, so no
    // closing request goes out for it, just as b's subscribe sent no second opening one.
    client->data_unsubscribe_all_for_socket(a);
    const auto left = client->subscriptions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].client_ws, b);
    sync();
    std::vector<std::pair<int, std::string>> requests;
    for (const auto& frame : frames_of_type(server, 101))
        requests.emplace_back(frame.message["RequestAction"].get<int>(), frame.message["Symbol"].get<std::string>());
    requests.pop_back();  // the sync frame
    EXPECT_EQ(requests, (std::vector<std::pair<int, std::string>>{{1, "S1"}, {1, "S2"}, {1, "S3"}, {2, "S1"}, {2, "S3"}}));
}

// One socket asked for data and the other for depth, yet both get the trade: forwarding goes by
// the symbol, not by the kind subscribed to.
TEST_F(Subscriptions, updates_reach_every_subscriber_of_the_symbol_with_its_own_symbol_text) {
    lib::ScopedLogCapture capture(lib::LogLevel::DEBUG);
    client->data_subscribe(a, "ESZ5", MARKET_DATA);
    client->data_subscribe(b, "ESZ5", MARKET_DEPTH);
    const auto id = std::to_string(id_of("ESZ5"));
    server.push(R"({"Type": 107, "SymbolID": )" + id +
                R"(, "AtBidOrAsk": 1, "Price": 4500.25, "Volume": 2, "DateTime": 1700000000})");
    server.push(R"({"Type": 104, "SymbolID": )" + id + R"(, "BidPrice": 4500.0})");  // a snapshot: not forwarded
    server.push(R"({"Type": 107, "SymbolID": 12345, "Price": 1.5})");                 // nobody's symbol
    // The handler gets all three messages, also the two that no socket is sent. The sockets are
    // read right after this without another wait, so the forwarding has to be done by the time the
    // handler has seen the messages.
    ASSERT_TRUE(wait_until([&] { return sink.count_of_type(107) == 2 && sink.count_of_type(104) == 1; }));

    // The pushed update has only the SymbolID; the forwarded text gains the Symbol the sockets
    // subscribed with. Its keys are in alphabetical order and, unlike the frames to the server, it
    // has no NUL at its end.
    const std::string expected = R"({"AtBidOrAsk": 1, "DateTime": 1700000000, "Price": 4500.25, "Symbol": "ESZ5", )"
                                 R"("SymbolID": )" + id + R"(, "Type": 107, "Volume": 2})";
    EXPECT_EQ(a->texts(), std::vector<std::string>{expected});
    EXPECT_EQ(b->texts(), std::vector<std::string>{expected});

    // Data messages stay out of the debug log unless LOG_DATA asks for them; a snapshot is no data message.
    const auto messages = capture.messages();
    EXPECT_FALSE(std::any_of(messages.begin(), messages.end(),
                             [](const std::string& m) { return m.starts_with("Received MarketDataUpdateTrade"); }));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.starts_with("Received MarketDataSnapshot"); }));
}

TEST_F(Subscriptions, failed_socket_loses_its_subscriptions_and_the_others_still_receive) {
    lib::ScopedLogCapture capture;
    client->data_subscribe(a, "ESZ5", MARKET_DATA);
    client->data_subscribe(b, "ESZ5", MARKET_DATA);
    client->data_subscribe(c, "ESZ5", MARKET_DEPTH);
    client->data_subscribe(a, "OTHER", MARKET_DEPTH);
    // The client is not told of this. It finds out when it forwards the next update, and then
    // drops everything a had: ESZ5, and OTHER too, for which no update came. Of four
    // subscriptions, those of b and c are left.
    a->close();
    const auto id = std::to_string(id_of("ESZ5"));
    server.push(R"({"Type": 106, "SymbolID": )" + id + R"(, "Side": 1, "Price": 10.0, "Quantity": 3})");
    ASSERT_TRUE(wait_until([&] { return sink.count_of_type(106) == 1; }));

    EXPECT_EQ(b->texts().size(), 1u);
    EXPECT_EQ(c->texts().size(), 1u);
    for (const auto& s : client->subscriptions()) EXPECT_NE(s.client_ws, a);
    EXPECT_EQ(client->subscriptions().size(), 2u);
    const auto records = capture.records();
    // The failed send must not stop the forwarding to the others; it leaves a warning with the
    // socket's own error text.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const lib::LogRecord& r) {
        return r.level == lib::LogLevel::WARNING && r.message == "socket is closed";
    }));
    // "OTHER" had no other subscriber: its depth is closed at the server.
    ASSERT_TRUE(wait_until([&] {
        for (const auto& f : frames_of_type(server, 102))
            if (f.message["RequestAction"] == 2 && f.message["Symbol"] == "OTHER") return true;
        return false;
    }));
}

// A kind that is neither data nor depth is kept in the list, but there is no request to send for
// it, so the server sees neither type 101 nor type 102.
TEST_F(Subscriptions, another_kind_is_listed_but_never_requested) {
    client->data_subscribe(a, "ESZ5", "HISTORY");
    EXPECT_EQ(client->subscriptions().size(), 1u);
    sync();
    EXPECT_EQ(payloads(101).size(), 1u);  // only the sync frame
    EXPECT_TRUE(payloads(102).empty());
}

TEST_F(Subscriptions, a_symbol_that_is_no_text_is_refused) {
    // Subscribing needs a text to build the request from and throws. Unsubscribing only looks for
    // an entry, finds none and returns true, as for any unknown symbol.
    EXPECT_THROW(client->data_subscribe(a, nullptr, MARKET_DATA), lib::InvalidArgumentsError);
    EXPECT_TRUE(client->data_unsubscribe(a, nullptr, MARKET_DATA));
    EXPECT_TRUE(client->subscriptions().empty());
}

TEST(SubscribeWithoutConnection, raises_and_lists_nothing) {
    // The client is made but never run, so it has no connection and needs no server on that port.
    // Since the opening request cannot go out, the subscription must not stay in the list: a later
    // subscribe would take the symbol for open.
    DTCClient client(client_argv(4242), nullptr);
    auto socket = std::make_shared<RecordingSocket>();
    EXPECT_THROW(client.data_subscribe(socket, "ESZ5", MARKET_DATA), dtc_client::ConnectionClosedError);
    EXPECT_TRUE(client.subscriptions().empty());
}

// ---------------------------------------------------------------- classification

struct KindCase {
    int type;
    bool data;
    bool market_data;
    bool market_depth;
    bool historical;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.type; }

class DataClassification : public testing::TestWithParam<KindCase> {};

TEST_P(DataClassification, by_type_number_alone) {
    // The message has nothing but its type, so no other field can sway the result.
    const auto record = dtc::MessageUtil::parse_incoming_message(R"({"Type": )" + std::to_string(GetParam().type) + "}");
    ASSERT_TRUE(record);
    EXPECT_EQ(DTCClient::is_data(*record), GetParam().data);
    EXPECT_EQ(DTCClient::is_market_data(*record), GetParam().market_data);
    EXPECT_EQ(DTCClient::is_market_depth(*record), GetParam().market_depth);
    EXPECT_EQ(DTCClient::is_historical_data(*record), GetParam().historical);
}

// A type counts as data exactly when it is in one of the three groups, and none here is in two.
// The snapshots and 10102 are in none. The array size must match the rows, or the rest would
// become cases of type 0.
const std::array<KindCase, 9> KIND_CASES{{
    {104, false, false, false, false},  // market-data snapshot
    {122, false, false, false, false},  // market-depth snapshot
    {107, true, true, false, false},
    {144, true, true, false, false},
    {136, true, true, false, false},
    {106, true, false, true, false},
    {133, true, false, true, false},
    {803, true, false, false, true},
    {10102, false, false, false, false},
}};
INSTANTIATE_TEST_SUITE_P(Cases, DataClassification, testing::ValuesIn(KIND_CASES),
                         [](const auto& info) { return "type_" + std::to_string(info.param.type); });

TEST(DataClassification, lists_hold_33_types_and_143_has_no_record) {
    // The three sizes are added up, so a type put into a list or taken out changes this number.
    // Type 143 is in the market-data list although the parser makes no record of it, so it can
    // only be checked by its number.
    EXPECT_EQ(dtc_client::MARKET_DATA_MESSAGE_TYPES.size() + dtc_client::MARKET_DEPTH_MESSAGE_TYPES.size() +
                  dtc_client::HISTORICAL_DATA_MESSAGE_TYPES.size(),
              33u);
    EXPECT_TRUE(dtc_client::is_market_data_type(143));
    EXPECT_FALSE(dtc::MessageUtil::parse_incoming_message(R"({"Type": 143})"));
}

}  // namespace
}  // namespace engine_test
