// The synchronisation cycle against the test DTC server: accounts, request ids and the frames on the wire.
#include "CustomDTCClient/custom_dtc_client.h"

#include "dtc_server/server.h"
#include "lib/logging.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace custom_dtc_client {
namespace {

using namespace std::chrono_literals;
using testing::ScratchDir;
using testing::rows_of;

// Polls every 5 ms. The condition is tested before the clock, so one that already holds succeeds
// whatever the timeout, and a false result means it was still unmet at a poll that ended past the
// deadline.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// (Type, RequestID, TradeAccount) of one request the client sent.
struct Sent {
    int type;
    long long id;
    std::string account;
    // Lets the tests compare whole vectors of requests, so a wrong order, id or account fails in
    // one check.
    bool operator==(const Sent&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows the requests
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sent& s) {
    return out << "{" << s.type << ", " << s.id << ", '" << s.account << "'}";
}

// Runs a real client against a test server in the same process. A test fills in a scenario, calls
// start(), waits for a log line or a number of requests, and then checks the log, the frames the
// server received and the database. The client works on other threads meanwhile, so checks made
// while it runs have to allow for a further cycle having begun.
class SyncCycle : public ::testing::Test {
protected:
    // The server has to be started first, because its port goes into the client's arguments.
    // Scenario and database contents must be ready before this call, as the client begins to work
    // at once.
    void start(dtc_test::Scenario scenario, CyclePauses pauses) {
        server_ = std::make_unique<dtc_test::Server>(std::move(scenario));
        server_->start();
        const std::vector<std::string> argv{"Kestrune", "-n", "127.0.0.1", "-p", std::to_string(server_->port()),
                                            "-q", "11098", "-l"};
        // The last argument, 2222, sets where request ids begin: the first request in these tests
        // carries 2223.
        client_ = std::make_unique<CustomDTCClient>(argv, ClientSettings{dir_ / "trades.db", pauses}, "", "",
                                                    1741065600, 2222);
        // start() gets a thread of its own so that the test body can wait and check while the
        // client runs.
        runner_ = std::thread([this] { client_->start(); });
    }

    // Runs after a failed ASSERT too, and copes with tests that have already stopped, joined or
    // reset the client themselves. The join comes before the reset because the runner thread is
    // still using the client until start() returns.
    void TearDown() override {
        if (client_) client_->stop();
        if (runner_.joinable()) runner_.join();
        client_.reset();
    }

    // The requests sent so far, logon and heartbeats left out.
    std::vector<Sent> requests() const {
        std::vector<Sent> sent;
        for (const auto& frame : server_->frames()) {
            if (frame.type() == 1 || frame.type() == 3) continue;
            const auto& m = frame.message;
            // A request without one of these fields gets -1 or "-" in its place, which is why the
            // account list request is expected as {400, 2223, "-"}.
            sent.push_back({frame.type(), m.value("RequestID", -1LL), m.value("TradeAccount", std::string("-"))});
        }
        return sent;
    }

    // Asks for at least this many, since the cycles go on and may have sent more by the time of
    // the poll.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout = 30s) const {
        return wait_until([&] { return requests().size() >= count; }, timeout);
    }

    // Counts whole lines equal to the text, level and logger prefix included; a line that merely
    // contains it does not count.
    std::size_t count_lines(const std::string& text) const {
        const auto lines = log_.lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
    }

    // Members are destroyed in reverse order, so the log capture outlasts the client and server
    // that may still write to it, and the scratch folder outlasts the client that has its database
    // open.
    lib::ScopedLogCapture log_{lib::LogLevel::INFO};
    ScratchDir dir_;
    std::unique_ptr<dtc_test::Server> server_;
    std::unique_ptr<CustomDTCClient> client_;
    // Has to be joined before the fixture goes, since destroying a joinable std::thread terminates
    // the process.
    std::thread runner_;
};

// An account with no trade is waited for up to the limit, as an answer that
// may start late: a short one keeps these cycles quick.
constexpr CyclePauses QUICK{10ms, 300ms, 100ms, 100ms, 300ms};

// One list request, then two cycles of three requests for each of two accounts, make 1 + 2 * 2 * 3
// = 13 requests with ids 2223 to 2235. Sim2 is skipped and uses up no id: ACC1 ends at 2226 and
// ACC3 starts at 2227.
TEST_F(SyncCycle, request_ids_follow_the_listed_real_accounts) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1", "Sim2", "ACC3"};
    start(scenario, QUICK);
    ASSERT_TRUE(wait_for_requests(13));

    const auto sent = requests();
    // Only the first 13 are compared, as a third cycle may already have started.
    EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 13),
              (std::vector<Sent>{{400, 2223, "-"},
                                 {10100, 2224, "ACC1"}, {601, 2225, "ACC1"}, {305, 2226, "ACC1"},
                                 {10100, 2227, "ACC3"}, {601, 2228, "ACC3"}, {305, 2229, "ACC3"},
                                 {10100, 2230, "ACC1"}, {601, 2231, "ACC1"}, {305, 2232, "ACC1"},
                                 {10100, 2233, "ACC3"}, {601, 2234, "ACC3"}, {305, 2235, "ACC3"}}));
}

// Only the exact spelling "Sim" at the start marks a simulated account, so Sim1 and Simon are
// skipped while SIM1, sim1 and SIMULATED are kept. The repeated SIM1 and the empty name do not
// reach the list at all.
TEST_F(SyncCycle, simulated_accounts_are_skipped_by_their_exact_prefix) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"SIM1", "sim1", "Sim1", "SIMULATED", "Simon", "SIM1", ""};
    start(scenario, QUICK);
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") >= 1; }));

    EXPECT_EQ(count_lines("INFO:root:Liste des comptes de trading récupérés : ['SIM1', 'sim1', 'Sim1', "
                          "'SIMULATED', 'Simon']"),
              1u);
    EXPECT_EQ(count_lines("INFO:root:Compte simulé détecté (ignorer) : Sim1"), 1u);
    EXPECT_EQ(count_lines("INFO:root:Compte simulé détecté (ignorer) : Simon"), 1u);
    EXPECT_EQ(rows_of(client_->db, "SELECT trade_account FROM accounts ORDER BY rowid"),
              (std::vector<std::string>{R"({"trade_account":"SIM1"})", R"({"trade_account":"sim1"})",
                                        R"({"trade_account":"SIMULATED"})"}));
    const auto sent = requests();
    std::vector<std::string> asked;
    // Keeps the first cycle only. After the list request 2223, three accounts take ids 2224 to
    // 2232, with their 10100 requests at 2224, 2227 and 2230; the second cycle's first one would
    // be 2233.
    for (const auto& s : sent)
        if (s.type == 10100 && s.id <= 2231) asked.push_back(s.account);
    EXPECT_EQ(asked, (std::vector<std::string>{"SIM1", "sim1", "SIMULATED"}));
}

TEST_F(SyncCycle, an_account_already_recorded_keeps_its_row) {
    {
        // The manager lives only in this block, so the database is closed again before the client
        // opens the same file.
        DBManager db(dir_ / "trades.db");
        testing::exec(db, "INSERT INTO accounts VALUES ('ACC1', 12.5, 5000.0, '2025-01-01T00:00:00')");
    }
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    start(scenario, QUICK);
    // This line is logged for an account that already has a row too, so it only shows that the
    // insertion step has passed; the query below shows that the old balance, capital and date were
    // kept.
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:Compte inséré dans DB : ACC1") == 1; }));
    EXPECT_EQ(rows_of(client_->db, "SELECT * FROM accounts"),
              std::vector<std::string>{R"({"trade_account":"ACC1","current_balance":12.5,"base_capital":5000.0,)"
                                       R"("last_update":"2025-01-01T00:00:00"})"});
}

// Without an account list the cycles still run and finish, but have nobody to ask about. Waiting
// for two finished cycles shows that the list request is not repeated by the second one either:
// 2223 stays the only id used.
TEST_F(SyncCycle, a_failed_account_list_leaves_cycles_that_ask_nothing) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    scenario.replies[400].withhold = true;
    start(scenario, QUICK);
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") >= 2; }));

    EXPECT_EQ(count_lines("WARNING:root:Request 2223 has timed out"), 1u);
    EXPECT_EQ(count_lines("ERROR:root:Erreur lors de la récupération des comptes : Timed out waiting for a response."),
              1u);
    EXPECT_EQ(count_lines("INFO:root:Liste des comptes de trading récupérés : []"), 1u);
    EXPECT_EQ(requests(), (std::vector<Sent>{{400, 2223, "-"}}));
}

TEST_F(SyncCycle, a_stop_during_the_account_list_request_ends_the_thread_without_an_error) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    scenario.replies[400].withhold = true;
    start(scenario, QUICK);
    // Stopping only once the server has the request makes sure that the client is stopped while it
    // is owed an answer, not before it has asked.
    ASSERT_TRUE(server_->wait_for_type(400, 30s));
    client_->stop();
    runner_.join();
    // Waits for the synchronisation thread, which has ended.
    client_.reset();

    // With the client destroyed no further line can come from it, so a count of zero here is
    // final.
    EXPECT_EQ(count_lines("WARNING:root:Request 2223 has timed out"), 0u);
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const auto& line : log_.lines()) EXPECT_NE(line.rfind("ERROR:root:", 0), 0u) << line;
    EXPECT_EQ(count_lines("INFO:root:Liste des comptes de trading récupérés : []"), 0u);
    EXPECT_EQ(requests(), (std::vector<Sent>{{400, 2223, "-"}}));
}

// A second thread would show up as a second start line, a second 400 request or ids out of
// sequence. Instead the one thread carries on over the new connection: its second cycle takes ids
// 2227 to 2229, right after the first cycle's 2226.
TEST_F(SyncCycle, a_reconnection_starts_no_second_synchronisation_thread) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    // The pause after the cycle outlasts the engine's 5-second reconnection delay.
    start(scenario, CyclePauses{10ms, 300ms, 8000ms, 1000ms, 300ms});
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") >= 1; }));
    // The first cycle has just ended, so the connection drops during the pause and the client has
    // time to come back before the next requests.
    server_->disconnect_all();
    // Seven requests are the list plus two cycles of three. The longer timeout leaves room for the
    // 8-second pause between them.
    ASSERT_TRUE(wait_for_requests(7, 60s));

    EXPECT_EQ(count_lines("INFO:root:[CustomDTCClient] post_login_thread started"), 1u);
    // The original connection and the one made after the drop.
    EXPECT_EQ(server_->stats().connections, 2u);
    EXPECT_EQ(requests(), (std::vector<Sent>{{400, 2223, "-"},
                                             {10100, 2224, "ACC1"}, {601, 2225, "ACC1"}, {305, 2226, "ACC1"},
                                             {10100, 2227, "ACC1"}, {601, 2228, "ACC1"}, {305, 2229, "ACC1"}}));
}

TEST_F(SyncCycle, a_stop_ends_the_wait_for_an_answer_still_arriving) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    for (int i = 0; i < 600; ++i)
        scenario.trades["ACC1"].push_back(dtc_test::Json{{"Symbol", "ESZ5"}, {"EntryDateTime", 1741100000 + 60 * i}});
    // One trade every 100 ms for a minute: the merge would wait its whole limit.
    scenario.replies[10100].spread_ms = 60000;
    start(scenario, CyclePauses{10ms, 300ms, 100ms});
    // Ten trades take at least 900 ms, well past the 300 ms answer wait.
    ASSERT_TRUE(wait_until([&] { return client_->staged_trades() >= 10; }));
    // Stop, join and reset are done here rather than left to TearDown, so that the log is complete
    // before it is searched.
    client_->stop();
    runner_.join();
    client_.reset();

    // Had the wait outlived the stop, it would have ended at its limit with a
    // WARNING and finished the cycle.
    std::size_t warnings = 0;
    // The comparison gives a bool, which adds 1 for a line starting with the prefix and 0
    // otherwise.
    for (const auto& line : log_.lines()) warnings += line.rfind("WARNING:root:", 0) == 0;
    EXPECT_EQ(warnings, 0u);
    EXPECT_EQ(count_lines("INFO:root:[CustomDTCClient] Sync globale terminée"), 0u);
}

TEST_F(SyncCycle, an_answer_that_starts_after_the_answer_wait_is_merged_in_its_own_cycle) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    for (int i = 0; i < 5; ++i)
        scenario.trades["ACC1"].push_back(dtc_test::Json{{"Symbol", "ESZ5"}, {"EntryDateTime", 1741100000 + 60 * i}});
    // Nothing comes within the 300 ms answer wait; everything within the limit.
    scenario.replies[10100].delay_ms = 1000;
    // The 60-second pause after the cycle keeps a second cycle from running before the query, so
    // the five trades found there must have been merged by the first. The answer starts after 1
    // second, well inside the 30-second limit given last.
    start(scenario, CyclePauses{10ms, 300ms, 60000ms, 200ms, 30000ms});
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") >= 1; }));
    EXPECT_EQ(rows_of(client_->db, "SELECT count(*) AS n FROM trades"), std::vector<std::string>{R"({"n":5})"});
}

TEST_F(SyncCycle, a_rejected_history_request_is_not_waited_for) {
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    scenario.replies[10100].reject = "No history";
    // With the shipped one-minute limit, a wait for an answer that never
    // starts would outlast the test.
    start(scenario, CyclePauses{10ms, 300ms, 60000ms});
    // The 20-second timeout is deliberately shorter than the one-minute limit: the cycle can
    // finish in time only if the rejection ends the wait.
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") >= 1; },
                           20s));
    EXPECT_EQ(rows_of(client_->db, "SELECT status FROM sync_status"),
              std::vector<std::string>{R"({"status":"SYNCED"})"});
}

TEST_F(SyncCycle, an_account_the_database_refuses_is_left_unmerged_and_recorded_once_it_can_be) {
    {
        DBManager db(dir_ / "trades.db");
        // The trigger is stored in the database file, so it also refuses the inserts that the
        // client makes later through its own connection.
        testing::exec(db, "CREATE TRIGGER no_accounts BEFORE INSERT ON accounts BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    dtc_test::Scenario scenario;
    scenario.accounts = {"ACC1"};
    scenario.trades["ACC1"] = {dtc_test::Json{{"Symbol", "ESZ5"}, {"EntryDateTime", 1741100000}}};
    start(scenario, CyclePauses{10ms, 300ms, 100ms, 100ms, 2000ms});
    const std::string error = "ERROR:root:[CustomDTCClient] Erreur de base de données pour le compte ACC1 : ";
    const auto errors = [&] {
        std::size_t n = 0;
        // Matches by prefix because the database's own message follows the account name.
        for (const auto& line : log_.lines()) n += line.rfind(error, 0) == 0;
        return n;
    };
    // Refused when the thread starts, and again by the first cycle, which leaves the account unmerged.
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") >= 1; }));
    EXPECT_EQ(errors(), 2u);
    EXPECT_EQ(count_lines("WARNING:root:[CustomDTCClient] Compte ACC1 non fusionné ce cycle : une erreur de base de "
                          "données l'en a empêché"),
              1u);
    EXPECT_EQ(rows_of(client_->db, "SELECT count(*) AS n FROM trades"), std::vector<std::string>{R"({"n":0})"});

    // Dropped through the client's database while its cycles are running, so one of them may just
    // have been refused.
    testing::exec(client_->db, "DROP TRIGGER no_accounts");
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:Compte inséré dans DB : ACC1") == 1; }));
    // The account may be recorded in the middle of a cycle, before its trades are merged. Counting
    // the finished cycles now and waiting for one more means that a merge made after the account
    // was recorded is complete when the trades are counted.
    const std::size_t done = count_lines("INFO:root:[CustomDTCClient] Sync globale terminée");
    ASSERT_TRUE(wait_until([&] { return count_lines("INFO:root:[CustomDTCClient] Sync globale terminée") > done; }));
    EXPECT_EQ(rows_of(client_->db, "SELECT trade_account FROM accounts"),
              std::vector<std::string>{R"({"trade_account":"ACC1"})"});
    EXPECT_EQ(rows_of(client_->db, "SELECT count(*) AS n FROM trades"), std::vector<std::string>{R"({"n":1})"});
    EXPECT_LE(errors(), 3u) << "at most the cycle that was under way when the cause went";
}

}  // namespace
}  // namespace custom_dtc_client
