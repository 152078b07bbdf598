// When a history answer counts as whole, still arriving, interrupted or not stored, which trades may be staged,
// and what ends a wait for it.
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
    // The texts are looked up by the enumerator's value, so they must stay in the order in which
    // State declares its values. A value past the fifth makes at() throw std::out_of_range instead
    // of reading beyond the array.
    constexpr std::array<const char*, 5> names{"whole", "arriving", "interrupted", "not_stored", "stopped"};
    *out << names.at(static_cast<std::size_t>(state));
}

namespace {

using namespace std::chrono_literals;
using State = HistoryAnswers::State;
using Clock = HistoryAnswers::Clock;

// The other request numbers in these tests are counted up from this one: REQUEST + 3 stands for a
// second account's history request and REQUEST + 4 for the balance request sent after it.
constexpr std::int64_t REQUEST = 2224;
// The account's balance request, sent after its history request.
constexpr std::int64_t BALANCE = 2225;
// Counts from the last trade once a later reply has followed it: with the last trade at 400 the
// answer is still arriving at 1399 and whole at 1400, so the limit itself belongs to whole.
constexpr std::chrono::milliseconds QUIET{1000};
// Applies when the replies came before the answer and so cannot confirm its end: with a reply at
// 100 and the last trade at 900, the answer is arriving at 10899 and whole at 10900.
constexpr std::chrono::milliseconds UNCONFIRMED_QUIET{10000};
// The merge's deadline in the table below, in milliseconds after the request.
constexpr int DEADLINE = 60000;

// One answer's story, every time in milliseconds after the request.
struct StateCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    // In ascending order, since the test replays the trades as listed. Empty means that the answer
    // never started.
    std::vector<int> received_at;
    std::vector<int> replied_at;     // replies to the balance request, in time order with the trades
    // Fewer than received leaves trades outstanding, which keeps the answer arriving even past the
    // deadline.
    int written;                     // how many trades were written...
    bool stored;                     // ...and whether their write succeeded
    // What matters is whether the answer was whole by then: with the last trade at 400 and a reply
    // at 450, a close at 1400 changes nothing, while a close at 900 with no reply interrupts.
    std::optional<int> closed_at;    // when the connection ended, if it did
    bool rejected;                   // whether the server rejected the request
    int now;                         // when the state is asked for
    State expected;
};

// The size must match the number of entries: a larger one would add cases whose name is a null
// pointer. Neighbouring cases often differ by one millisecond or one field to pin a limit, so
// change such pairs together.
const std::array<StateCase, 19> STATE_CASES{{
    {"nothing_received_before_the_deadline_may_still_start", {}, {}, 0, true, std::nullopt, false, DEADLINE - 1,
     State::arriving},
    {"nothing_received_by_the_deadline_is_an_answer_with_no_trade", {}, {100}, 0, true, std::nullopt, false,
     DEADLINE, State::whole},
    {"a_rejected_request_is_an_answer_with_no_trade_at_once", {}, {}, 0, true, std::nullopt, true, 0, State::whole},
    {"an_answer_started_late_is_arriving", {30000}, {30010}, 1, true, std::nullopt, false, 30500, State::arriving},
    {"an_answer_started_late_is_whole_after_its_quiet_time", {30000}, {30010}, 1, true, std::nullopt, false, 31000,
     State::whole},
    {"a_trade_within_the_quiet_time_is_arriving", {0, 400}, {450}, 2, true, std::nullopt, false, 1399,
     State::arriving},
    {"a_quiet_time_after_a_later_reply_that_followed_the_last_trade_is_whole", {0, 400}, {450}, 2, true,
     std::nullopt, false, 1400, State::whole},
    // A platform that answers in order pauses in the middle of the history: the balance is still to come.
    {"a_quiet_answer_no_later_reply_has_followed_yet_is_arriving", {0, 400}, {}, 2, true, std::nullopt, false,
     DEADLINE - 1, State::arriving},
    {"an_answer_no_later_reply_follows_is_not_whole_even_at_the_deadline", {0, 400}, {}, 2, true, std::nullopt, false,
     DEADLINE, State::arriving},
    // A platform that answers the balance first.
    {"replies_before_the_answer_leave_it_arriving_for_the_longer_quiet_time", {500, 900}, {100}, 2, true,
     std::nullopt, false, 10899, State::arriving},
    {"replies_before_the_answer_make_it_whole_after_the_longer_quiet_time", {500, 900}, {100}, 2, true,
     std::nullopt, false, 10900, State::whole},
    {"a_reply_in_the_middle_of_the_answer_confirms_nothing_after_it", {0, 5000}, {100}, 2, true, std::nullopt, false,
     6000, State::arriving},
    {"a_trade_received_but_not_written_is_arriving", {0, 400}, {450}, 1, true, std::nullopt, false, DEADLINE + 1,
     State::arriving},
    {"a_close_while_trades_arrive_interrupts", {0, 400}, {}, 2, true, 900, false, DEADLINE, State::interrupted},
    {"a_close_before_any_later_reply_interrupts", {0, 400}, {}, 2, true, 5000, false, DEADLINE, State::interrupted},
    {"a_close_after_the_answer_is_whole_interrupts_nothing", {0, 400}, {450}, 2, true, 1400, false, DEADLINE,
     State::whole},
    {"a_close_before_any_trade_ends_the_wait_for_it", {}, {}, 0, true, 0, false, 1000, State::whole},
    {"a_write_lost_to_the_database_is_not_stored", {0, 400}, {450}, 2, false, std::nullopt, false, DEADLINE,
     State::not_stored},
    {"a_lost_write_outweighs_trades_still_arriving", {0, 400}, {}, 1, false, std::nullopt, false, 500,
     State::not_stored},
}};

// Lets a failing case show its name instead of the bytes of the struct. Argument-dependent lookup
// finds it, so it has to stay in the namespace of StateCase.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class AnswerState : public ::testing::TestWithParam<StateCase> {};

// Replays a story without sleeping: every moment is computed from one starting point and handed
// in, including the "now" of the question, so the verdict does not depend on how fast the test
// runs.
TEST_P(AnswerState, follows_the_trades_the_later_replies_the_writes_and_the_connection) {
    const StateCase& c = GetParam();
    const auto sent = Clock::now();
    const auto at = [&](int ms) { return sent + std::chrono::milliseconds(ms); };
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.begin_cycle();
    answers.expect(REQUEST, "ACC1");
    // Ties the balance request to the history request. Without this link a reply to BALANCE would
    // say nothing about the answer to REQUEST.
    answers.follow(REQUEST, BALANCE);
    // Trades and replies in the order they arrive.
    std::size_t reply = 0;
    for (const int ms : c.received_at) {
        // A reply is reported without a time, so only its place among the trades counts. For
        // trades {0, 5000} and a reply at 100 the calls run trade, reply, trade, and the last
        // trade stays unconfirmed. A reply in the same millisecond as a trade would come after it.
        for (; reply < c.replied_at.size() && c.replied_at[reply] < ms; ++reply) answers.reply_received(BALANCE);
        answers.trade_received(REQUEST, at(ms));
    }
    // The replies left over came after the last trade, as the one at 450 does after trades at 0
    // and 400; these are the ones that confirm the answer.
    for (; reply < c.replied_at.size(); ++reply) answers.reply_received(BALANCE);
    // One entry per written trade, each naming the request it belongs to. Two received and one
    // written thus leaves one outstanding.
    const std::vector<std::int64_t> written(static_cast<std::size_t>(c.written), REQUEST);
    // An error text marks the whole batch as lost, whereas std::nullopt reports success.
    answers.trades_written(written, c.stored ? std::nullopt : std::optional<std::string>("database or disk is full"));
    if (c.closed_at) answers.connection_lost(at(*c.closed_at));
    if (c.rejected) answers.request_rejected(REQUEST);

    EXPECT_EQ(answers.state_of(REQUEST, at(DEADLINE), at(c.now)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerState, ::testing::ValuesIn(STATE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryAnswers, only_the_requests_of_the_current_cycle_are_followed) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    // An hour ahead, so that a trade wrongly counted would keep its request arriving and show up
    // in the checks below.
    const auto later = Clock::now() + 1h;
    // Used as a deadline that is over by the time of the question, which makes a request without
    // any counted trade whole.
    const auto passed = Clock::now();
    answers.expect(REQUEST);
    answers.trade_received(REQUEST + 1, later);  // never named by the cycle
    EXPECT_EQ(answers.state_of(REQUEST + 1, passed), State::whole);

    answers.trade_received(REQUEST, later);
    // Drops the requests of the earlier cycle, together with the trade already counted for
    // REQUEST.
    answers.begin_cycle();
    answers.expect(REQUEST + 3);
    answers.trade_received(REQUEST, later);  // a late trade of the earlier cycle
    EXPECT_EQ(answers.state_of(REQUEST, passed), State::whole);
    EXPECT_EQ(answers.state_of(REQUEST + 3, passed), State::whole);
}

// Admission is a verdict with a side effect: each refusal raises a count, and take_other_trades
// hands that count over and sets it back to zero.
TEST(HistoryAnswers, only_the_trades_of_the_current_requests_are_admitted_and_the_others_counted) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    EXPECT_TRUE(answers.admit(REQUEST));
    answers.begin_cycle();
    answers.expect(REQUEST + 3);
    EXPECT_FALSE(answers.admit(REQUEST)) << "a late trade of the earlier cycle's request";
    EXPECT_FALSE(answers.admit(std::nullopt)) << "a trade no request asked for";
    EXPECT_TRUE(answers.admit(REQUEST + 3));
    EXPECT_EQ(answers.take_other_trades(), 2u);
    EXPECT_EQ(answers.take_other_trades(), 0u) << "counted once";

    // A whole group at once gives the same verdicts and counts.
    const std::vector<std::optional<std::int64_t>> group{REQUEST, std::nullopt, REQUEST + 3, REQUEST + 3};
    // The verdicts keep the order of the group, and a request named twice is admitted twice, as
    // each entry is a trade of its own. The two refusals are counted as with single calls.
    EXPECT_EQ(answers.admit_each(group), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(answers.take_other_trades(), 2u);
}

// The failure is reported by account, and the name given to expect leads it to the request. The
// first error is kept, since a later one would hide the cause.
TEST(HistoryAnswers, a_database_error_of_the_account_leaves_its_answer_not_stored_with_the_error) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST, "ACC1");
    answers.expect(REQUEST + 3, "ACC3");
    answers.store_failed("ACC1", "attempt to write a readonly database");
    answers.store_failed("ACC1", "a later error");
    const auto passed = Clock::now();
    EXPECT_EQ(answers.state_of(REQUEST, passed), State::not_stored);
    EXPECT_EQ(answers.error_of(REQUEST), "attempt to write a readonly database");
    EXPECT_EQ(answers.state_of(REQUEST + 3, passed), State::whole);
    EXPECT_EQ(answers.error_of(REQUEST + 3), std::nullopt);
}

TEST(HistoryAnswers, a_wait_on_an_answer_not_begun_follows_it_once_it_starts) {
    // With no quiet time to sit out, the answer is whole as soon as a reply has followed its trade
    // and the trade is written.
    HistoryAnswers answers(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    answers.expect(REQUEST);
    answers.follow(REQUEST, BALANCE);
    const std::int64_t written[] = {REQUEST};
    // The write comes last because it completes the answer: before it the received trade is
    // outstanding. The result is the same whether the wait begins before, between or after these
    // calls.
    std::thread late_answer([&] {
        answers.trade_received(REQUEST);
        answers.reply_received(BALANCE);
        answers.trades_written(written);
    });
    // Ends on the write, long before the deadline.
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::whole);
    late_answer.join();
}

TEST(HistoryAnswers, a_wait_on_a_request_that_receives_nothing_ends_at_the_deadline_as_an_answer_with_no_trade) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 20ms), State::whole);
}

TEST(HistoryAnswers, a_wait_ends_when_the_last_received_trade_is_written) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    answers.follow(REQUEST, BALANCE);
    // Two seconds old, so the quiet time of one second is over already and only the write is
    // missing.
    answers.trade_received(REQUEST, Clock::now() - 2 * QUIET);
    answers.reply_received(BALANCE);
    const std::int64_t written[] = {REQUEST};
    std::thread writer([&] { answers.trades_written(written); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::whole);
    writer.join();
}

TEST(HistoryAnswers, a_wait_on_a_quiet_answer_ends_when_a_later_reply_comes) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    answers.follow(REQUEST, BALANCE);
    // Here the quiet time is over and the trade is written, which leaves the reply as the only
    // thing the wait can end on.
    answers.trade_received(REQUEST, Clock::now() - 2 * QUIET);
    const std::int64_t written[] = {REQUEST};
    answers.trades_written(written);
    std::thread platform([&] { answers.reply_received(BALANCE); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::whole);
    platform.join();
}

TEST(HistoryAnswers, a_reply_confirms_only_the_answer_whose_request_it_followed) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST, "ACC1");
    answers.follow(REQUEST, BALANCE);
    answers.expect(REQUEST + 3, "ACC3");
    answers.follow(REQUEST + 3, REQUEST + 4);
    const auto long_ago = Clock::now() - 2 * QUIET;
    answers.trade_received(REQUEST, long_ago);
    answers.trade_received(REQUEST + 3, long_ago);
    const std::int64_t written[] = {REQUEST, REQUEST + 3};
    // Both answers are now equally old and fully written, so the reply alone can make their states
    // differ.
    answers.trades_written(written);
    answers.reply_received(BALANCE);
    answers.reply_received(REQUEST + 100);  // no request of this cycle
    EXPECT_EQ(answers.state_of(REQUEST, Clock::now() + 1h), State::whole);
    EXPECT_EQ(answers.state_of(REQUEST + 3, Clock::now() + 1h), State::arriving);
}

TEST(HistoryAnswers, a_wait_ends_when_the_connection_closes_in_the_middle_of_the_answer) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    // Stamped an hour ahead, the answer stays arriving until something else happens.
    const auto later = Clock::now() + 1h;
    answers.trade_received(REQUEST, later);
    const std::int64_t written[] = {REQUEST};
    answers.trades_written(written);
    // The close carries the same moment as the last trade and so falls within its quiet time,
    // which makes it an interruption.
    std::thread connection([&] { answers.connection_lost(later); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::interrupted);
    connection.join();
}

TEST(HistoryAnswers, a_stop_ends_every_wait_for_good) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    answers.trade_received(REQUEST, Clock::now() + 1h);
    std::thread stopper([&] { answers.stop(); });
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 1h), State::stopped);
    stopper.join();
    // Holds even for a request never named, which would otherwise count as whole: after a stop, a
    // wait returns at once whatever it asks for.
    EXPECT_EQ(answers.wait_for(REQUEST + 1, Clock::now() + 1h), State::stopped);
}

TEST(HistoryAnswers, the_deadline_ends_a_wait_on_an_answer_still_arriving) {
    HistoryAnswers answers(QUIET, UNCONFIRMED_QUIET);
    answers.expect(REQUEST);
    answers.trade_received(REQUEST, Clock::now() + 1h);
    // The deadline ends the wait but does not make the answer whole; the caller gets the state as
    // it stands.
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() + 20ms), State::arriving);
    EXPECT_EQ(answers.wait_for(REQUEST, Clock::now() - 1ms), State::arriving) << "a deadline passed already";
}

}  // namespace
}  // namespace custom_dtc_client
