// When a history answer counts as whole, still arriving, interrupted or not stored, and what ends a wait for it.
#include "CustomDTCClient/history_answers.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace custom_dtc_client {

// Found by the test framework beside the type it prints.
void PrintTo(HistoryAnswers::State state, std::ostream* out) {
    constexpr std::array<const char*, 5> names{"whole", "arriving", "interrupted", "not_stored", "stopped"};
    *out << names.at(static_cast<std::size_t>(state));
}

namespace {

using namespace std::chrono_literals;
using State = HistoryAnswers::State;
using Clock = HistoryAnswers::Clock;

constexpr std::int64_t REQUEST = 2224;
constexpr std::chrono::milliseconds QUIET{1000};

// One answer's story, every time in milliseconds after the request.
struct StateCase {
    const char* name;
    std::vector<int> received_at;
    int written;                     // how many of them were written...
    bool stored;                     // ...and whether their write succeeded
    std::optional<int> closed_at;    // when the connection ended, if it did
    int now;                         // when the state is asked for
    State expected;
};

const std::array<StateCase, 9> STATE_CASES{{
    {"nothing_received_is_whole", {}, 0, true, std::nullopt, 0, State::whole},
    {"a_trade_within_the_quiet_time_is_arriving", {0, 400}, 2, true, std::nullopt, 1399, State::arriving},
    {"a_whole_quiet_time_after_the_last_trade_is_whole", {0, 400}, 2, true, std::nullopt, 1400, State::whole},
    {"a_trade_received_but_not_written_is_arriving", {0, 400}, 1, true, std::nullopt, 60000, State::arriving},
    {"a_close_while_trades_arrive_interrupts", {0, 400}, 2, true, 900, 60000, State::interrupted},
    {"a_close_after_the_quiet_time_interrupts_nothing", {0, 400}, 2, true, 1400, 60000, State::whole},
    {"a_close_before_any_trade_interrupts_nothing", {}, 0, true, 0, 60000, State::whole},
    {"a_write_lost_to_the_database_is_not_stored", {0, 400}, 2, false, std::nullopt, 60000, State::not_stored},
    {"a_lost_write_outweighs_trades_still_arriving", {0, 400}, 1, false, std::nullopt, 500, State::not_stored},
}};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class AnswerState : public ::testing::TestWithParam<StateCase> {};

TEST_P(AnswerState, follows_the_trades_their_writes_and_the_connection) {
    const StateCase& c = GetParam();
    const auto sent = Clock::now();
    const auto at = [&](int ms) { return sent + std::chrono::milliseconds(ms); };
    HistoryAnswers answers(QUIET);
    answers.begin_cycle();
    answers.expect(REQUEST);
    for (const int ms : c.received_at) answers.trade_received(REQUEST, at(ms));
    const std::vector<std::int64_t> written(static_cast<std::size_t>(c.written), REQUEST);
    answers.trades_written(written, c.stored);
    if (c.closed_at) answers.connection_lost(at(*c.closed_at));

    EXPECT_EQ(answers.state_of(REQUEST, at(c.now)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerState, ::testing::ValuesIn(STATE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryAnswers, only_the_requests_of_the_current_cycle_are_followed) {
    HistoryAnswers answers(QUIET);
    const auto later = Clock::now() + 1h;
    answers.expect(REQUEST);
    answers.trade_received(REQUEST + 1, later);  // never named by the cycle
    EXPECT_EQ(answers.state_of(REQUEST + 1), State::whole);

    answers.trade_received(REQUEST, later);
    answers.begin_cycle();
    answers.expect(REQUEST + 3);
    answers.trade_received(REQUEST, later);  // a late trade of the earlier cycle
    EXPECT_EQ(answers.state_of(REQUEST), State::whole);
    EXPECT_EQ(answers.state_of(REQUEST + 3), State::whole);
}

TEST(HistoryAnswers, a_wait_ends_when_the_last_received_trade_is_written) {
    HistoryAnswers answers(QUIET);
    answers.expect(REQUEST);
    answers.trade_received(REQUEST, Clock::now() - 2 * QUIET);
    const std::int64_t written[] = {REQUEST};
    std::thread writer([&] { answers.trades_written(written, true); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::whole);
    writer.join();
}

TEST(HistoryAnswers, a_wait_ends_when_the_connection_closes_in_the_middle_of_the_answer) {
    HistoryAnswers answers(QUIET);
    answers.expect(REQUEST);
    // Stamped an hour ahead, the answer stays arriving until something else happens.
    const auto later = Clock::now() + 1h;
    answers.trade_received(REQUEST, later);
    const std::int64_t written[] = {REQUEST};
    answers.trades_written(written, true);
    std::thread connection([&] { answers.connection_lost(later); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::interrupted);
    connection.join();
}

TEST(HistoryAnswers, a_stop_ends_every_wait_for_good) {
    HistoryAnswers answers(QUIET);
    answers.expect(REQUEST);
    answers.trade_received(REQUEST, Clock::now() + 1h);
    std::thread stopper([&] { answers.stop(); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::stopped);
    stopper.join();
    EXPECT_EQ(answers.wait_for(REQUEST + 1, Clock::now() + 1h), State::stopped);
}

TEST(HistoryAnswers, the_deadline_ends_a_wait_on_an_answer_still_arriving) {
    HistoryAnswers answers(QUIET);
    answers.expect(REQUEST);
    answers.trade_received(REQUEST, Clock::now() + 1h);
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 20ms), State::arriving);
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() - 1ms), State::arriving) << "a deadline passed already";
}

}  // namespace
}  // namespace custom_dtc_client
