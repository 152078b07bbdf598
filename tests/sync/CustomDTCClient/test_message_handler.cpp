// The message handler: what each received message type logs and stores.
#include "CustomDTCClient/message_handler.h"

#include "CustomDTCClient/trade_hash.h"
#include "dtc/util/message_util.h"
#include "lib/logging.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace custom_dtc_client {
namespace {

using testing::ScratchDir;
using testing::TEST_PASSPHRASE;
using testing::rows_of;

// Looks at `done` until it holds or `timeout` has passed.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // The steady clock is not moved by changes to the system time, so the timeout keeps its
    // length.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is looked at before the clock, so one that already holds gives true even with
    // a timeout of zero. It runs on the calling thread and is polled, so it may read only what is
    // safe to read while the workers run.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

dtc::RecordPtr received(const std::string& text) {
    auto record = dtc::MessageUtil::parse_incoming_message(text);
    // Stops the test with the text in the message, where a null record would be dereferenced by
    // the caller.
    if (!record) throw std::runtime_error("no record class for " + text);
    return record;
}

// Each i moves the entry by 60 seconds, so i = 2 gives 1741100120, and the trades differ in that
// field alone. That is enough for every one to have its own hash and row. The request number is
// the one HandlerReporting expects.
std::string trade_text(int i, const char* account = "ACC1") {
    return R"({"Type":10102,"RequestID":2224,"Symbol":"ESZ5","TradeAccount":")" + std::string(account) +
           R"(","EntryDateTime":)" + std::to_string(1741100000 + 60 * i) +
           R"(,"ExitDateTime":1741200000,"EntryPrice":5800.25,"ExitPrice":5802.5,"TradeType":1,)"
           R"("EntryQuantity":1,"ClosedProfitLoss":112.5,"Commission":4.5})";
}

// Adds up the rows of the four tables a message could reach, so the single result row holds 0 only
// when all of them are empty.
constexpr const char* NOTHING_STORED =
    "SELECT (SELECT count(*) FROM trades_temp) + (SELECT count(*) FROM account_balance) +"
    " (SELECT count(*) FROM positions) + (SELECT count(*) FROM accounts) AS n";

struct HandlerCase {
    const char* name;
    std::string message;
    // Compared as a whole and in order, so an extra line fails the case as much as a missing one.
    std::vector<std::string> log;  // every line, at DEBUG
    const char* query;
    // One JSON text per row, with the columns in the order the query names them; a null column
    // appears as null.
    std::vector<std::string> rows;
};

// Trades, rejects and account answers are logged in the display form with single quotes, balances,
// positions and unhandled messages as JSON. Both sort the keys, so Type comes first in the message
// and last in the log. Times arrive as Unix seconds and are stored as UTC text: 1741100000 becomes
// 2025-03-04 14:53:20. A trade without an exit gets a null close time but an exit price of 0.0.
const std::array<HandlerCase, 8> HANDLER_CASES{{
    {"historical_trade_is_staged",
     R"({"Type":10102,"RequestID":2224,"Symbol":"ESZ5","TradeAccount":"ACC1","EntryDateTime":1741100000,"TradeType":1,"EntryPrice":5800.25})",
     {"INFO:root:[CustomDTCClient] Reçu HISTORICAL_TRADES_RESPONSE : {'EntryDateTime': 1741100000, 'EntryPrice': "
      "5800.25, 'RequestID': 2224, 'Symbol': 'ESZ5', 'TradeAccount': 'ACC1', 'TradeType': 1, 'Type': 10102}"},
     "SELECT trade_account, open_datetime, close_datetime, symbol, entry_price, exit_price, profit_loss, quantity,"
     " fees, trade_type FROM trades_temp",
     {R"({"trade_account":"ACC1","open_datetime":"2025-03-04 14:53:20","close_datetime":null,"symbol":"ESZ5",)"
      R"("entry_price":5800.25,"exit_price":0.0,"profit_loss":0.0,"quantity":null,"fees":0.0,"trade_type":"BUY"})"}},
    {"history_reject_is_logged_at_error_only", R"({"Type":10101,"RequestID":5,"RejectText":"No such account"})",
     {"ERROR:root:[CustomDTCClient] Reçu HISTORICAL_TRADES_REJECT : {'RejectText': 'No such account', "
      "'RequestID': 5, 'Type': 10101}"},
     NOTHING_STORED,
     {R"({"n":0})"}},
    {"late_trade_account_is_logged_only", R"({"Type":401,"TradeAccount":"ACC9","RequestID":3})",
     {"INFO:root:[CustomDTCClient] Reçu TRADE_ACCOUNT_RESPONSE : {'RequestID': 3, 'TradeAccount': 'ACC9', "
      "'Type': 401}"},
     NOTHING_STORED,
     {R"({"n":0})"}},
    {"balance_without_currency_stores_null_and_drops_info_text",
     R"({"Type":600,"RequestID":9,"TradeAccount":"ACC1","CashBalance":100.5,"InfoText":"hello","DailyProfitLoss":3.0})",
     {R"(INFO:root:[CustomDTCClient] Reçu ACCOUNT_BALANCE_UPDATE : {"CashBalance": 100.5, "DailyProfitLoss": 3.0, )"
      R"("InfoText": "hello", "RequestID": 9, "TradeAccount": "ACC1", "Type": 600})"},
     "SELECT trade_account, request_id, cash_balance, balance_available, account_currency, securities_value,"
     " margin_requirement, total_number_messages, message_number, no_account_balances, unsolicited"
     " FROM account_balance",
     {R"({"trade_account":"ACC1","request_id":9,"cash_balance":100.5,"balance_available":null,)"
      R"("account_currency":null,"securities_value":null,"margin_requirement":null,"total_number_messages":null,)"
      R"("message_number":null,"no_account_balances":null,"unsolicited":null})"}},
    {"position_leaves_the_four_missing_fields_null",
     R"({"Type":306,"RequestID":4,"TotalNumberMessages":1,"MessageNumber":1,"Symbol":"ESZ5","Quantity":2,"TradeAccount":"ACC1"})",
     {R"(INFO:root:[CustomDTCClient] Reçu POSITION_UPDATE : {"MessageNumber": 1, "Quantity": 2, "RequestID": 4, )"
      R"("Symbol": "ESZ5", "TotalNumberMessages": 1, "TradeAccount": "ACC1", "Type": 306})"},
     "SELECT request_id, symbol, trade_account, quantity, open_profit_loss, high_price, low_price, quantity_limit"
     " FROM positions",
     {R"({"request_id":4,"symbol":"ESZ5","trade_account":"ACC1","quantity":2.0,"open_profit_loss":null,)"
      R"("high_price":null,"low_price":null,"quantity_limit":null})"}},
    {"positions_reject_is_debug_only", R"({"Type":307,"RequestID":4,"RejectText":"x"})",
     {R"(DEBUG:root:[CustomDTCClient] Message non géré : Type=307, {"RejectText": "x", "RequestID": 4, "Type": 307})"},
     NOTHING_STORED,
     {R"({"n":0})"}},
    {"balance_reject_is_debug_only", R"({"Type":602,"RequestID":6,"RejectText":"y"})",
     {R"(DEBUG:root:[CustomDTCClient] Message non géré : Type=602, {"RejectText": "y", "RequestID": 6, "Type": 602})"},
     NOTHING_STORED,
     {R"({"n":0})"}},
    {"order_update_is_debug_only", R"({"Type":301,"Symbol":"ESZ5"})",
     {R"(DEBUG:root:[CustomDTCClient] Message non géré : Type=301, {"Symbol": "ESZ5", "Type": 301})"},
     NOTHING_STORED,
     {R"({"n":0})"}},
}};

void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

// Every case starts with a fresh directory, database and handler, so the row counts need no
// clearing up between cases.
class HandledMessage : public ::testing::TestWithParam<HandlerCase> {
protected:
    // The order of the members matters: they are destroyed from the last to the first, so the
    // handler goes before the database it uses, and the database before the directory holding its
    // file.
    ScratchDir dir_;
    DBManager db_{dir_ / "trades.db", TEST_PASSPHRASE};
    SyncMessageHandler handler_{db_};
};

TEST_P(HandledMessage, is_logged_and_stored_as_its_type_says) {
    const HandlerCase& c = GetParam();
    // Parsed before the capture begins, so that the captured lines can come only from the
    // handling.
    const auto message = received(c.message);
    // Captures from DEBUG up, because the unhandled types leave their only trace at that level.
    lib::ScopedLogCapture log(lib::LogLevel::DEBUG);
    handler_.on_message_thread(*message);
    EXPECT_EQ(log.lines(), c.log);
    // Read straight after the call with no wait between, so a single message must have its row in
    // the database by the time its call returns.
    EXPECT_EQ(rows_of(db_, c.query), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Messages, HandledMessage, ::testing::ValuesIn(HANDLER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The same set-up for tests without a parameter; FullQueue builds on it too.
class Handler : public ::testing::Test {
protected:
    ScratchDir dir_;
    DBManager db_{dir_ / "trades.db", TEST_PASSPHRASE};
    SyncMessageHandler handler_{db_};
};

TEST_F(Handler, a_history_answer_of_n_trades_gives_n_rows_whatever_the_threads) {
    constexpr int threads = 8;
    constexpr int per_thread = 60;
    std::vector<dtc::RecordPtr> messages;
    std::set<std::string> hashes;
    for (int i = 0; i < threads * per_thread; ++i) {
        messages.push_back(received(trade_text(i)));
        // The hash is computed from the message here, apart from the handler, which gives the
        // expected contents of the table whatever order the threads store them in.
        hashes.insert(compute_trade_hash(messages.back()->keyed_map()));
    }
    // Keeps the INFO line of every trade out of the test's output.
    lib::ScopedLogCapture quiet(lib::LogLevel::WARNING);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // The threads take turns through the list: thread 3 sends the messages 3, 11, 19 and
            // so on up to 475, so each of the 480 is sent exactly once.
            for (int i = t; i < threads * per_thread; i += threads) handler_.on_message_thread(*messages[i]);
        });
    for (auto& worker : workers) worker.join();

    EXPECT_EQ(handler_.staged_trades(), static_cast<std::uint64_t>(threads * per_thread));
    std::set<std::string> stored;
    db_.with_connection([&](Connection& conn) {
        Statement st = conn.prepare("SELECT trade_hash FROM trades_temp");
        while (st.step()) stored.insert(std::get<std::string>(st.column(0)));
    });
    // Sets show that no trade is missing or foreign but hide a trade stored twice, which is why
    // the rows are counted as well.
    EXPECT_EQ(stored, hashes);
    EXPECT_EQ(rows_of(db_, "SELECT count(*) AS n FROM trades_temp"),
              std::vector<std::string>{R"({"n":)" + std::to_string(threads * per_thread) + "}"});
}

// The price is a text, so the trade is refused with an exception in the call that brought it, and
// the next call works as usual. This handler was given no HistoryAnswers, so the missing request
// number does not keep the trade out.
TEST_F(Handler, a_trade_that_cannot_be_stored_fails_only_its_own_call) {
    const auto bad = received(R"({"Type":10102,"Symbol":"ESZ5","TradeAccount":"ACC1","EntryPrice":"cheap"})");
    const auto good = received(trade_text(1));
    lib::ScopedLogCapture quiet(lib::LogLevel::WARNING);
    EXPECT_THROW(handler_.on_message_thread(*bad), std::invalid_argument);
    handler_.on_message_thread(*good);
    EXPECT_EQ(rows_of(db_, "SELECT count(*) AS n FROM trades_temp"), std::vector<std::string>{R"({"n":1})"});
}

// While the writer cannot write (the database held, as by a merge), the queue fills up to its bound and the
// workers with one more trade wait: until the writer takes the queue, or until the client stops.
struct FullQueueCase {
    const char* name;
    bool stop;  // stopped while the database is held, else the database let go first
};

void PrintTo(const FullQueueCase& c, std::ostream* os) { *os << c.name; }

// Handler is a test class already, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class FullQueue : public Handler, public ::testing::WithParamInterface<FullQueueCase> {};

TEST_P(FullQueue, holds_the_workers_until_the_writer_takes_it) {
    constexpr int threads = 4;
    // The writer's first step (what is queued once it has MIN_STEP_TRADES),
    // a full queue behind it, and more.
    constexpr int count = static_cast<int>(4 * MAX_QUEUED_TRADES);
    std::vector<dtc::RecordPtr> messages;
    // Built beforehand, so that the workers spend their time in the handler and fill the queue
    // quickly. With four threads, the share of each is MAX_QUEUED_TRADES messages.
    for (int i = 0; i < count; ++i) messages.push_back(received(trade_text(i)));
    lib::ScopedLogCapture quiet(lib::LogLevel::WARNING);

    std::mutex gate_mutex;
    std::condition_variable gate;
    // Both flags are read and written under gate_mutex only.
    bool held = false;
    bool released = false;
    std::thread holder([&] {
        // The connection stays taken for as long as this callback runs, so blocking inside it is
        // what keeps the writer out.
        db_.with_connection([&](Connection&) {
            std::unique_lock lock(gate_mutex);
            held = true;
            gate.notify_all();
            // The condition is checked before waiting and after every wake-up, so neither a
            // spurious wake-up nor a release that came early can go wrong.
            gate.wait(lock, [&] { return released; });
        });
    });
    {
        // No worker may start before the database is held, or the writer could store trades freely
        // and the queue might never fill.
        std::unique_lock lock(gate_mutex);
        gate.wait(lock, [&] { return held; });
    }

    // May run twice, once from the test and once from the ending: setting the flag again changes
    // nothing.
    const auto release = [&] {
        {
            std::lock_guard lock(gate_mutex);
            released = true;
        }
        gate.notify_all();
    };
    // Raised before a call and matched by returned after it, so the difference is the number of
    // calls in progress.
    std::atomic<int> begun{0};
    std::atomic<int> returned{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    // Whatever the outcome, the threads end before the test does.
    struct Ending {
        std::function<void()> end;
        // A failed ASSERT leaves the test function early, and destroying a thread that is still
        // joinable would terminate the program. This object is declared after the threads, so it
        // is destroyed, and joins them, before they are.
        ~Ending() { end(); }
    } ending{[&] {
        // Stopping frees the workers waiting for room in the queue, and releasing frees the holder
        // and whoever waits for the database. Both have to come before the joins, which would
        // otherwise block forever.
        handler_.stop();
        release();
        // The joinable checks let the ending run a second time from the destructor after the test
        // has called it itself.
        for (auto& worker : workers)
            if (worker.joinable()) worker.join();
        if (holder.joinable()) holder.join();
    }};
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = t; i < count; i += threads) {
                ++begun;
                handler_.on_message_thread(*messages[i]);
                ++returned;
            }
            ++finished;
        });
    const auto in_calls = [&] { return begun.load() - returned.load(); };
    // Full: the writer waits for the database with its first step, and the
    // queue behind it holds its bound.
    ASSERT_TRUE(wait_until(
        [&] {
            // A queue beyond its bound also ends the wait, so that the exact check below reports
            // it at once instead of after 60 seconds. At the bound, all four workers must be
            // inside a call at the same moment.
            const std::size_t queued = handler_.queued_trades();
            return queued > MAX_QUEUED_TRADES || (queued == MAX_QUEUED_TRADES && in_calls() == threads);
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(handler_.queued_trades(), MAX_QUEUED_TRADES);
    // No worker can be through its share while the database is held.
    EXPECT_EQ(finished.load(), 0);

    if (!GetParam().stop) {
        // The writer takes the queue: the waiting workers go on.
        const int before = returned.load();
        release();
        // The four calls in progress may return by themselves, so a fifth return is asked for:
        // with 100 returned before, the wait ends at 105, which proves that new calls get through.
        ASSERT_TRUE(wait_until([&] { return returned.load() > before + threads; }, std::chrono::seconds(60)));
    }
    // In the stopped case the database is still held here. The check that follows asks for three
    // of the four workers, which leaves room for one still kept inside its call.
    handler_.stop();
    // The waits end, and the later trades are not queued (the writer may
    // still be waiting for the database).
    ASSERT_TRUE(wait_until([&] { return finished.load() >= threads - 1; }, std::chrono::seconds(60)));
    // Run by hand so that every thread has ended before the counts are read; in the stopped case
    // this is also what lets the database go.
    ending.end();

    const std::uint64_t staged = handler_.staged_trades();
    // The trades that came after the stop were never queued, so not all can be staged. The row
    // count must still match the handler's own count, which shows that no trade was counted
    // without being stored.
    EXPECT_LT(staged, static_cast<std::uint64_t>(count));
    EXPECT_EQ(rows_of(db_, "SELECT count(*) AS n FROM trades_temp"),
              std::vector<std::string>{R"({"n":)" + std::to_string(staged) + "}"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FullQueue,
                         ::testing::Values(FullQueueCase{"goes_on_once_the_database_is_free", false},
                                           FullQueueCase{"is_left_when_the_client_stops", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With quiet times of 0, an answer whose balance reply came after its trades is whole as soon as every
// received trade is written.
class HandlerReporting : public ::testing::Test {
protected:
    // Starts each test with three trades received, the reply after them and nothing written, so
    // exactly three finished writes separate the answer from being whole.
    HandlerReporting() {
        answers_.expect(2224, "ACC1");
        answers_.follow(2224, 2225);
        for (int i = 0; i < 3; ++i) answers_.trade_received(2224);
        answers_.reply_received(2225);
    }

    ScratchDir dir_;
    DBManager db_{dir_ / "trades.db", TEST_PASSPHRASE};
    HistoryAnswers answers_{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    // Takes a pointer to answers_, which is therefore declared earlier and outlives the handler.
    SyncMessageHandler handler_{db_, &answers_};
    lib::ScopedLogCapture quiet_{lib::LogLevel::WARNING};
};

TEST_F(HandlerReporting, an_answer_is_whole_once_its_last_trade_is_written) {
    const auto bad = received(R"({"Type":10102,"RequestID":2224,"TradeAccount":"ACC1","EntryPrice":"cheap"})");
    handler_.on_message_thread(*received(trade_text(1)));
    EXPECT_THROW(handler_.on_message_thread(*bad), std::invalid_argument);
    // One trade is written and one refused, so two of three are accounted for and the answer must
    // wait for the last.
    EXPECT_EQ(answers_.state_of(2224, HistoryAnswers::Clock::now()), HistoryAnswers::State::arriving);
    handler_.on_message_thread(*received(trade_text(2)));
    // The refused trade counts as written: no cycle could ever store it.
    EXPECT_EQ(answers_.state_of(2224, HistoryAnswers::Clock::now()), HistoryAnswers::State::whole);
}

TEST_F(HandlerReporting, trades_lost_to_a_database_error_leave_the_answer_not_stored) {
    // Without its table every write fails in the database itself, unlike a refused trade, which is
    // at fault on its own and still counts as written.
    testing::exec(db_, "DROP TABLE trades_temp");
    for (int i = 0; i < 3; ++i) EXPECT_ANY_THROW(handler_.on_message_thread(*received(trade_text(i))));
    EXPECT_EQ(answers_.state_of(2224, HistoryAnswers::Clock::now()), HistoryAnswers::State::not_stored);
}

TEST_F(HandlerReporting, a_late_trade_of_an_earlier_request_is_not_staged_but_counted) {
    handler_.on_message_thread(*received(trade_text(1)));
    // The new cycle forgets 2224, so the next trade with that number belongs to no current
    // request. Its call returns normally: being late is no error for the sender.
    answers_.begin_cycle();
    answers_.expect(2227, "ACC1");
    handler_.on_message_thread(*received(trade_text(2)));  // still carries 2224
    EXPECT_EQ(rows_of(db_, "SELECT count(*) AS n FROM trades_temp"), std::vector<std::string>{R"({"n":1})"});
    EXPECT_EQ(handler_.staged_trades(), 1u);
    EXPECT_EQ(answers_.take_other_trades(), 1u);
}

TEST_F(HandlerReporting, a_balance_lost_to_a_database_error_leaves_the_account_not_stored) {
    testing::exec(db_, "DROP TABLE account_balance");
    // The caller sees the exception, and the handler also reports the failure for the account.
    // That is how a balance message with the number 2225 marks the history answer 2224: both
    // belong to ACC1.
    EXPECT_THROW(handler_.on_message_thread(
                     *received(R"({"Type":600,"RequestID":2225,"TradeAccount":"ACC1","CashBalance":50000.0})")),
                 DatabaseError);
    // None of the three trades is written, so the answer would be arriving; the failed store takes
    // precedence.
    EXPECT_EQ(answers_.state_of(2224, HistoryAnswers::Clock::now()), HistoryAnswers::State::not_stored);
    // With no error recorded, the empty fallback makes the search fail, so the check reports it
    // without an exception.
    EXPECT_NE(answers_.error_of(2224).value_or("").find("no such table: account_balance"), std::string::npos);
}

}  // namespace
}  // namespace custom_dtc_client
