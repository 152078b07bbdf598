// Request and response matching end to end: complete answers of every shape, time-outs and late replies.
#include "engine_harness.h"

#include "dtc/message_types/account_balance_request.h"
#include "dtc/message_types/exchange_list_request.h"
#include "dtc/message_types/trade_accounts_request.h"
#include "dtc_client/response.h"
#include "lib/logging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine_test {
namespace {

using dtc_client::DTCClient;
using dtc_test::Json;
using dtc_test::Scenario;
using dtc_test::Server;

// One engine logged on to a server playing `scenario`.
struct Session {
    // The server must be started before its port is read, and the sink must exist before the
    // client takes its handler. The constructor returns once the log-on is through, so a test can
    // send requests at once.
    explicit Session(Scenario scenario) : server(std::move(scenario)) {
        server.start();
        client = std::make_unique<DTCClient>(client_argv(server.port()), sink.handler());
        running = std::make_unique<RunningClient>(*client);
        // A failed log-on is recorded here but does not end the test: a constructor cannot use the
        // ASSERT form, so the body still runs against this session.
        EXPECT_TRUE(wait_until([&] { return client->is_logon(); }));
    }
    ~Session() {
        // The running engine stops first, then the workers are joined. Only after that do the
        // members go, so no worker can still be calling the sink's handler while the sink is
        // destroyed.
        running->stop();
        client->join_workers();
    }

    // Members are destroyed in reverse order, so the order here matters: the runner goes before
    // the client it refers to, and the client before the sink whose handler it was given.
    Server server;
    MessageSink sink;
    std::unique_ptr<DTCClient> client;
    std::unique_ptr<RunningClient> running;
};

enum class Request { trade_accounts, exchange_list, account_balance };

// The id ends up in the request itself. Callers pass the same id to request_response, since the
// replies are matched to the waiting request by it.
std::unique_ptr<lib::BaseMessageType> make_request(Request kind, std::int64_t id) {
    switch (kind) {
        case Request::trade_accounts:
            return std::make_unique<dtc::TradeAccountsRequest>(dtc::TradeAccountsRequest::Args{.request_id = id});
        case Request::exchange_list:
            return std::make_unique<dtc::ExchangeListRequest>(dtc::ExchangeListRequest::Args{.request_id = id});
        case Request::account_balance:
            return std::make_unique<dtc::AccountBalanceRequest>(dtc::AccountBalanceRequest::Args{.request_id = id});
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return nullptr;
}

struct AnswerCase {
    const char* name;
    // Changes the scenario before the server is built from it, so a case can set accounts,
    // exchanges or the reply to one request type, which is the key into the replies.
    std::function<void(Scenario&)> script;
    Request request;
    // The replies the answer holds, keyed as returned; empty: the request times out.
    std::vector<Json> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// The time-out check below spells this number out in its log text, so the two have to change
// together.
constexpr std::int64_t ID = 41;

// The list is built at the first call and then kept. An empty list of expected replies selects the
// time-out branch of the test, so a case that expects an answer must name at least one reply.
const std::vector<AnswerCase>& answer_cases() {
    static const std::vector<AnswerCase> cases{
        {"total_number_messages_completes_at_the_count",
         [](Scenario& s) { s.accounts = {"A1", "Sim2", "A3"}; },
         Request::trade_accounts,
         {
             {{"MessageNumber", 1}, {"RequestID", ID}, {"TotalNumberMessages", 3}, {"TradeAccount", "A1"}, {"Type", 401}},
             {{"MessageNumber", 2}, {"RequestID", ID}, {"TotalNumberMessages", 3}, {"TradeAccount", "Sim2"}, {"Type", 401}},
             {{"MessageNumber", 3}, {"RequestID", ID}, {"TotalNumberMessages", 3}, {"TradeAccount", "A3"}, {"Type", 401}},
         }},
        {"compact_replies_read_like_keyed_ones",
         [](Scenario& s) {
             // Only the form on the wire differs from the case above: the expected replies are
             // still written with their keys, so the answer must not show how it was sent.
             s.accounts = {"A1", "A3"};
             s.replies[400].form = dtc_test::ReplyForm::compact;
         },
         Request::trade_accounts,
         {
             {{"MessageNumber", 1}, {"RequestID", ID}, {"TotalNumberMessages", 2}, {"TradeAccount", "A1"}, {"Type", 401}},
             {{"MessageNumber", 2}, {"RequestID", ID}, {"TotalNumberMessages", 2}, {"TradeAccount", "A3"}, {"Type", 401}},
         }},
        {"final_message_flag_completes",
         [](Scenario& s) { s.exchanges = {{{"Exchange", "CME"}}, {{"Exchange", "EUREX"}}, {{"Exchange", "ICE"}}}; },
         Request::exchange_list,
         {
             {{"Exchange", "CME"}, {"IsFinalMessage", 0}, {"RequestID", ID}, {"Type", 501}},
             {{"Exchange", "EUREX"}, {"IsFinalMessage", 0}, {"RequestID", ID}, {"Type", 501}},
             {{"Exchange", "ICE"}, {"IsFinalMessage", 1}, {"RequestID", ID}, {"Type", 501}},
         }},
        {"reply_without_count_is_the_whole_answer",
         [](Scenario& s) { s.replies[601].reject = "No such account"; },
         Request::account_balance,
         {{{"RejectText", "No such account"}, {"RequestID", ID}, {"Type", 602}}}},
        {"first_true_total_counts",
         [](Scenario& s) {
             // The zero in A is not taken as a total, the 2 in B is, and at that point two replies
             // are there: the answer is complete. C comes too late to be part of it, and its 5
             // changes nothing. The script leaves RequestID out, yet the expected replies carry
             // the id of the request.
             s.replies[400].messages = std::vector<Json>{{{"Type", 401}, {"TradeAccount", "A"}, {"TotalNumberMessages", 0}},
                                                         {{"Type", 401}, {"TradeAccount", "B"}, {"TotalNumberMessages", 2}},
                                                         {{"Type", 401}, {"TradeAccount", "C"}, {"TotalNumberMessages", 5}}};
         },
         Request::trade_accounts,
         {
             {{"RequestID", ID}, {"TotalNumberMessages", 0}, {"TradeAccount", "A"}, {"Type", 401}},
             {{"RequestID", ID}, {"TotalNumberMessages", 2}, {"TradeAccount", "B"}, {"Type", 401}},
         }},
        {"total_is_read_before_the_final_flag",
         [](Scenario& s) {
             // Both replies name a total of 2 and neither is scripted with a final flag. A alone
             // is one of two and must keep the request waiting; B makes it two of two.
             s.replies[400].messages =
                 std::vector<Json>{{{"Type", 401}, {"TradeAccount", "A"}, {"TotalNumberMessages", 2}, {"MessageNumber", 1}},
                                   {{"Type", 401}, {"TradeAccount", "B"}, {"TotalNumberMessages", 2}, {"MessageNumber", 2}}};
         },
         Request::trade_accounts,
         {
             {{"MessageNumber", 1}, {"RequestID", ID}, {"TotalNumberMessages", 2}, {"TradeAccount", "A"}, {"Type", 401}},
             {{"MessageNumber", 2}, {"RequestID", ID}, {"TotalNumberMessages", 2}, {"TradeAccount", "B"}, {"Type", 401}},
         }},
        {"zero_totals_never_complete",
         [](Scenario& s) {
             // A total that is present but zero is not the same as no total: the rejected balance
             // request above is complete after one reply, while these two leave the request
             // waiting until it times out.
             s.replies[400].messages = std::vector<Json>{{{"Type", 401}, {"TradeAccount", "A"}, {"TotalNumberMessages", 0}},
                                                         {{"Type", 401}, {"TradeAccount", "B"}, {"TotalNumberMessages", 0}}};
         },
         Request::trade_accounts,
         {}},
        {"withheld_answer_times_out",
         [](Scenario& s) { s.replies[400].withhold = true; },
         Request::trade_accounts,
         {}},
    };
    return cases;
}

class AnswerShapes : public testing::TestWithParam<AnswerCase> {};

// Each case runs against a server and client of its own. The script has to run before the session
// is made, because the session hands the scenario to its server and logs on at once.
TEST_P(AnswerShapes, complete_the_request_or_time_it_out) {
    lib::ScopedLogCapture capture;
    Scenario scenario;
    GetParam().script(scenario);
    Session session(scenario);
    const auto request = make_request(GetParam().request, ID);

    if (GetParam().expected.empty()) {
        const auto started = std::chrono::steady_clock::now();
        try {
            session.client->request_response(ID, *request);
            FAIL() << "the request did not time out";
        } catch (const lib::RequestTimeoutError& error) {
            EXPECT_STREQ(error.what(), "Timed out waiting for a response.");
        }
        // Guards against an error that comes at once instead of after a real wait. The bound is
        // only a lower one, so a slow machine does not fail the test.
        EXPECT_GE(std::chrono::steady_clock::now() - started, 1900ms);
        const auto messages = capture.messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Request 41 has timed out"), messages.end());
    } else {
        const auto answer = session.client->request_response(ID, *request);
        ASSERT_TRUE(answer);
        // Comparing the whole arrays checks the number of replies, their order and every field, so
        // an extra or missing field fails the case as well.
        EXPECT_EQ(Json(*answer), Json(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerShapes, testing::ValuesIn(answer_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The delay of 2600 ms outlasts the wait of the request, so the error comes first. The two
// replies, one for each account, then find nobody waiting and have to reach the sink instead of
// being lost.
TEST(LateReply, after_the_time_out_goes_to_the_handler) {
    Scenario scenario;
    scenario.accounts = {"A1", "A2"};
    scenario.replies[400].delay_ms = 2600;
    Session session(scenario);
    EXPECT_THROW(session.client->request_response(5, dtc::TradeAccountsRequest({.request_id = 5})),
                 lib::RequestTimeoutError);
    ASSERT_TRUE(wait_until([&] { return session.sink.count_of_type(401) == 2; }));
}

// Each round brings six replies: three fill the answer and three are copies. A copy may come in
// before the waiting thread has woken. Added to the answer it would make four replies for a total
// of three, which no longer counts as complete, and the request would wait on. Over 20 rounds the
// sink must get 60 copies.
TEST(LateDuplicate, never_turns_a_complete_answer_into_a_time_out) {
    Scenario scenario;
    scenario.accounts = {"A1", "A2", "A3"};
    scenario.replies[400].duplicates = 1;  // the whole answer twice, back to back
    Session session(scenario);
    constexpr int rounds = 20;
    for (int i = 1; i <= rounds; ++i) {
        const auto answer = session.client->request_response(i, dtc::TradeAccountsRequest({.request_id = i}));
        ASSERT_TRUE(answer) << "round " << i;
        ASSERT_EQ(answer->size(), 3u) << "round " << i;
    }
    // The copies are replies for answers already complete: the handler gets them.
    ASSERT_TRUE(wait_until([&] { return session.sink.count_of_type(401) == 3 * rounds; }));
}

// Eight threads with 25 requests each share one client, which makes the 200 expected below. All
// answers look alike except for their RequestID, so the id is what shows that no thread got the
// answer of another.
TEST(ConcurrentWaiters, each_get_their_own_answer) {
    Scenario scenario;
    scenario.accounts = {"A1", "A2"};
    Session session(scenario);
    std::vector<std::thread> waiters;
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t) {
        waiters.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                // The ids come from the shared client because two requests waiting at the same
                // time must not have the same one.
                const auto id = session.client->get_next_request_id();
                const auto answer = session.client->request_response(id, dtc::TradeAccountsRequest({.request_id = id}));
                if (answer && answer->size() == 2 && (*answer)[0]["RequestID"] == id && (*answer)[1]["RequestID"] == id)
                    ++good;
            }
        });
    }
    // The threads use the session and the counter by reference, so they are joined before the
    // count is read and before either goes out of scope.
    for (auto& w : waiters) w.join();
    EXPECT_EQ(good.load(), 200);
}

// The collector alone, for the cases the server does not script.
TEST(ResponseCollector, two_uncounted_replies_exceed_the_total_of_one) {
    // The record is only something to collect: the total is handed over as an argument and not
    // read from it, so a request serves as well as a reply. One reply of one is complete, two of
    // one are not: the count has to match the total, not merely reach it.
    dtc_client::Response response(1);
    auto reply = std::shared_ptr<const dtc::MessageRecord>(
        std::make_shared<dtc::TradeAccountsRequest>(dtc::TradeAccountsRequest::Args{.request_id = 1}));
    response.new_message(reply, 1);
    EXPECT_TRUE(response.is_complete());
    response.new_message(reply, 1);
    EXPECT_FALSE(response.is_complete());
}

TEST(ResponseCollector, final_flag_zero_waits_and_one_completes) {
    dtc_client::Response response(1);
    auto reply = std::shared_ptr<const dtc::MessageRecord>(
        std::make_shared<dtc::TradeAccountsRequest>(dtc::TradeAccountsRequest::Args{.request_id = 1}));
    // A null total means that none was given, and then the flag decides. Two replies without it
    // leave the answer open however many have come; the third carries it and ends the answer.
    response.new_message(reply, nullptr, false);
    response.new_message(reply, nullptr, false);
    EXPECT_FALSE(response.is_complete());
    response.new_message(reply, nullptr, true);
    EXPECT_TRUE(response.is_complete());
}

struct TruthCase {
    Json value;
    bool truth;
};

// "X" followed by `i`: the name of the i-th exchange of a long list.
std::string exchange_name(int i) {
    std::string name = "X";
    name += std::to_string(i);
    return name;
}

// The workers parse the texts side by side, but route them in the order they
// arrived: an answer thousands of messages long that ends with its final flag
// is whole and in order, and the messages handed off meet the hand-off hook
// in the order they came.
TEST(ArrivalOrder, a_long_answer_is_whole_and_in_order) {
    // The server marks only the last entry as final. If that one were routed ahead of others, the
    // answer would be complete too early and the size check would fail; any other swap shows up in
    // the comparison entry by entry.
    constexpr int count = 5000;
    Scenario scenario;
    for (int i = 0; i < count; ++i) scenario.exchanges.push_back({{"Exchange", exchange_name(i)}});
    Session session(scenario);
    const auto answer = session.client->request_response(ID, dtc::ExchangeListRequest({.request_id = ID}));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ((*answer)[i].at("Exchange"), exchange_name(i)) << i;
}

// Notes the messages at the hook that runs before the hand-off, not in the handler, because
// handlers run on several workers and may finish in another order than the messages came.
class OrderedClient : public DTCClient {
public:
    using DTCClient::DTCClient;
    // The workers call the overridden hook and use the mutex and the list of this class. They must
    // have ended before those members are destroyed, and the base destructor would run too late
    // for that.
    ~OrderedClient() override { join_workers(); }
    std::vector<std::string> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

protected:
    void before_hand_off(const dtc::MessageRecord& message) override {
        std::lock_guard lock(mutex_);
        // Expects an Exchange text in every message handed off, which holds for the entries this
        // test pushes.
        seen_.push_back(message.get("Exchange").get<std::string>());
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
};

TEST(ArrivalOrder, the_hand_off_hook_sees_messages_as_they_came) {
    constexpr int count = 5000;
    Scenario scenario;
    // Exchange list entries that no request waits for, numbered, pushed right after the logon.
    for (int i = 0; i < count; ++i) scenario.after_logon.push_back({{"Type", 501}, {"Exchange", exchange_name(i)}});
    Server server(scenario);
    server.start();
    MessageSink sink;
    OrderedClient client(client_argv(server.port()), sink.handler());
    RunningClient running(client);
    // The list grows on the client's threads while the test looks on, so each look takes a copy
    // under the lock. The size must be reached exactly: one message too many, noted before a look,
    // keeps the condition false.
    ASSERT_TRUE(wait_until([&] { return client.seen().size() == static_cast<std::size_t>(count); }, 30s));
    const auto seen = client.seen();
    for (int i = 0; i < count; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], exchange_name(i)) << i;
    running.stop();
}

TEST(JsonTruth, follows_null_false_zero_and_empty_text) {
    // Text is judged by its length alone, so "0" is true, and an empty array is true where empty
    // text is not. The size has to match the entries: with too few of them the rest would be
    // filled with null and false, a pair that passes without testing anything.
    const std::array<TruthCase, 9> cases{{
        {nullptr, false}, {false, false}, {0, false}, {0.0, false}, {"", false},
        {true, true}, {3, true}, {"0", true}, {Json::array(), true},
    }};
    for (const auto& c : cases) EXPECT_EQ(dtc_client::json_truth(c.value), c.truth) << c.value.dump();
}

}  // namespace
}  // namespace engine_test
