// The real program cycling on a long history while a journal-like client annotates, adds and deletes trades
// through the journal's own store calls: no call fails or waits long, nothing the trader saved is lost, no
// trade is stored twice.
#include "e2e_support.h"

#include "db_utils.h"
#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* ACCOUNT = "ACC1";
// A trader's full history (a fifth of it in the sanitizer build).
constexpr int HISTORY = FULL_HISTORY;
// Cycles the journal works through, after the first one stored the history.
constexpr int BUSY_CYCLES = 3;
// History 0 ms, answers 1 s, 0.2 s between cycles.
constexpr const char* SHORT_CYCLES = "0,1000,200";
constexpr auto LONGEST_ALLOWED_CALL = std::chrono::milliseconds(1000);

Json trade(int i) {
    return {{"Symbol", i % 2 ? "ESZ5" : "NQZ5"},
            {"EntryDateTime", 1741100000 + 60 * i},
            {"ExitDateTime", 1741100030 + 60 * i},
            {"EntryPrice", 5800.25 + 0.25 * (i % 40)},
            {"ExitPrice", 5802.5},
            {"TradeType", 1 + i % 2},
            {"EntryQuantity", 1 + i % 3},
            {"ClosedProfitLoss", 112.5 - i % 7},
            {"Commission", 4.5}};
}

// The journal's side: its store calls, each timed, against the program's file.
class JournalClient {
public:
    explicit JournalClient(const std::filesystem::path& db) : db_(QString::fromStdString(db.string())) {}

    template <typename Call>
    void timed(const char* what, Call&& call) {
        const auto start = Clock::now();
        try {
            call();
        } catch (const std::exception& error) {
            failures_.push_back(std::string(what) + ": " + error.what());
        }
        const auto took = Clock::now() - start;
        if (took > longest_) {
            longest_ = took;
            longest_call_ = what;
        }
        ++calls_;
    }

    // Waits until the program has created the file and merged the account once.
    bool wait_for_first_merge(std::chrono::seconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (std::filesystem::exists(db_.toStdString())) {
                try {
                    if (!last_sync().empty()) return true;
                } catch (const std::exception&) {  // the tables are still being created
                }
            }
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    // The newest stamp of the account's merges, read as the journal reads.
    std::string last_sync() {
        qv::Connection conn = qv::get_connection(db_);
        qv::Statement st = conn.prepare("SELECT last_sync FROM sync_status WHERE trade_account = 'ACC1'");
        return st.step() ? qv::text_of(st.column(0)).toStdString() : std::string();
    }

    std::vector<long long> synchronised_ids() {
        qv::Connection conn = qv::get_connection(db_);
        qv::Statement st = conn.prepare("SELECT id FROM trades WHERE trade_hash IS NOT NULL ORDER BY id");
        std::vector<long long> ids;
        while (st.step()) ids.push_back(std::get<long long>(st.column(0)));
        return ids;
    }

    long long newest_hand_entered_id() {
        qv::Connection conn = qv::get_connection(db_);
        qv::Statement st = conn.prepare("SELECT max(id) FROM trades WHERE trade_hash IS NULL");
        if (!st.step()) return 0;
        const qv::Value id = st.column(0);
        return std::holds_alternative<long long>(id) ? std::get<long long>(id) : 0;
    }

    const QString& db() const { return db_; }
    const std::vector<std::string>& failures() const { return failures_; }
    Clock::duration longest() const { return longest_; }
    const std::string& longest_call() const { return longest_call_; }
    int calls() const { return calls_; }

private:
    QString db_;
    std::vector<std::string> failures_;
    Clock::duration longest_{};
    std::string longest_call_;
    int calls_ = 0;
};

qv::TradeData hand_entered(int n) {
    qv::TradeData t;
    t[qv::TRADE_ACCOUNT - 1] = QStringLiteral("ACC1");
    t[qv::TRADE_OPEN_DATETIME - 1] = QStringLiteral("2025-03-05 10:00:00");
    t[qv::TRADE_CLOSE_DATETIME - 1] = QStringLiteral("2025-03-05 11:00:00");
    t[qv::TRADE_SYMBOL - 1] = QStringLiteral("MANUAL%1").arg(n);
    t[qv::TRADE_ENTRY_PRICE - 1] = 10.0;
    t[qv::TRADE_EXIT_PRICE - 1] = 12.0;
    t[qv::TRADE_PROFIT_LOSS - 1] = 20.0;
    t[qv::TRADE_QUANTITY - 1] = 10.0;
    t[qv::TRADE_FEES - 1] = 1.0;
    t[qv::TRADE_TYPE - 1] = QStringLiteral("BUY");
    return t;
}

TEST(JournalBesideSynchronisation, store_calls_never_fail_or_wait_long_and_nothing_is_lost_or_doubled) {
    ScratchFolder folder("journal-beside-sync");
    dtc_test::Scenario scenario;
    scenario.accounts = {ACCOUNT};
    for (int i = 0; i < HISTORY; ++i) scenario.trades[ACCOUNT].push_back(trade(i));
    dtc_test::Server server(scenario);
    ASSERT_NO_THROW(server.start()) << "the test server cannot listen";

    KestruneRun run(folder.path(), journal_arguments(server.port()), SHORT_CYCLES);
    JournalClient journal(folder.path() / "trades.db");
    // Watched in the database: the program's log holds a line per trade.
    ASSERT_TRUE(journal.wait_for_first_merge(600s)) << run.log().substr(0, 4000);
    const std::vector<long long> stored = journal.synchronised_ids();
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(HISTORY));

    // The journal works while the program runs BUSY_CYCLES more cycles: one
    // annotation, one trade added and one deleted (in turn a synchronised
    // trade the platform still reports, which comes back, and one of its
    // own) per round, a few rounds a second.
    std::map<long long, QString> annotated;
    std::vector<long long> own_trades;
    int hand_entered_rows = 0;
    std::set<std::string> merges_seen = {journal.last_sync()};
    const auto deadline = Clock::now() + 600s;
    int round = 0;
    while (merges_seen.size() < 1 + BUSY_CYCLES && Clock::now() < deadline) {
        const long long annotate_id = stored[(static_cast<std::size_t>(round) * 2 * 7919) % stored.size()];
        const long long delete_id = stored[(static_cast<std::size_t>(round) * 2 * 7919 + 1) % stored.size()];
        if (!annotated.count(annotate_id) && !annotated.count(delete_id)) {
            const QString remark = QStringLiteral("note %1").arg(round);
            journal.timed("update_trade_evaluation", [&] {
                qv::update_trade_evaluation(journal.db(), annotate_id, remark, 3.0, QStringLiteral("calme"),
                                            std::nullopt);
            });
            annotated[annotate_id] = remark;
        }
        journal.timed("insert_trade", [&] {
            qv::insert_trade(journal.db(), hand_entered(round));
            ++hand_entered_rows;
        });
        if (const long long newest = journal.newest_hand_entered_id();
            newest > 0 && (own_trades.empty() || own_trades.back() != newest))
            own_trades.push_back(newest);
        if (round % 2 == 0 && !annotated.count(delete_id)) {
            journal.timed("delete_trade (synchronised)", [&] { qv::delete_trade(journal.db(), delete_id); });
        } else if (own_trades.size() > 1) {
            journal.timed("delete_trade (hand-entered)", [&] {
                if (qv::delete_trade(journal.db(), own_trades.front()) == 1) --hand_entered_rows;
            });
            own_trades.erase(own_trades.begin());
        }
        merges_seen.insert(journal.last_sync());
        ++round;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(merges_seen.size(), static_cast<std::size_t>(1 + BUSY_CYCLES)) << "the cycles did not go on";

    // One more cycle brings back the synchronised trades deleted meanwhile.
    const std::string last = journal.last_sync();
    while (journal.last_sync() == last && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(run.terminate(), 0);

    std::cout << "The slowest of " << journal.calls() << " store calls over " << BUSY_CYCLES << " cycles of "
              << HISTORY << " trades (" << journal.longest_call() << ") took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(journal.longest()).count() << " ms\n";
    EXPECT_EQ(journal.failures(), std::vector<std::string>{});
    EXPECT_LE(journal.longest(), LONGEST_ALLOWED_CALL)
        << "the slowest of " << journal.calls() << " store calls, " << journal.longest_call() << ", took "
        << std::chrono::duration_cast<std::chrono::milliseconds>(journal.longest()).count() << " ms";

    const auto db = folder.path() / "trades.db";
    std::map<long long, std::string> remarks;
    for (const auto& row : query(db, "SELECT id, remarks FROM trades WHERE remarks IS NOT NULL"))
        remarks[row["id"].get<long long>()] = row["remarks"].get<std::string>();
    std::vector<std::string> lost;
    for (const auto& [id, remark] : annotated)
        if (remarks[id] != remark.toStdString()) lost.push_back(std::to_string(id));
    EXPECT_EQ(lost, std::vector<std::string>{}) << "annotated trades whose remark is gone";
    EXPECT_EQ(text_of(query(db, "SELECT trade_hash, count(*) AS n FROM trades WHERE trade_hash IS NOT NULL"
                                " GROUP BY trade_hash HAVING count(*) > 1 LIMIT 5")),
              "")
        << "trades stored twice";
    EXPECT_EQ(text_of(query(db, "SELECT count(*) AS n FROM trades WHERE trade_hash IS NOT NULL")),
              "{\"n\":" + std::to_string(HISTORY) + "}\n");
    EXPECT_EQ(text_of(query(db, "SELECT count(*) AS n FROM trades WHERE trade_hash IS NULL")),
              "{\"n\":" + std::to_string(hand_entered_rows) + "}\n")
        << "hand-entered trades";
}

}  // namespace
}  // namespace e2e
