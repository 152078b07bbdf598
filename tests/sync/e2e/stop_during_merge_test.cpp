// A termination signal while the program merges a long history whose every stored row changed: it ends at
// once with status 0 between two write steps, the file whole, and the next run's merge finishes the rest.
#include "e2e_support.h"

#include "CustomDTCClient/db_passphrase.h"
#include "CustomDTCClient/sqlite_db.h"
#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* ACCOUNT = "ACC1";
// A trader's full history (a fifth of it in the sanitizer build, which still
// takes many steps to merge), whose merge rewrites every row.
constexpr int HISTORY = FULL_HISTORY;
// History 0 ms, answers 1 s, 0.2 s between cycles.
constexpr const char* SHORT_CYCLES = "0,1000,200";
// The commission of every numbered trade, as the merge writes it back.
constexpr const char* RESTORED = "fees = 4.5";
// What the program promises after a termination signal, whatever it is doing.
constexpr auto EXIT_BOUND = std::chrono::seconds(2);

// Counts the rows the running program has merged back, from a connection of
// the test's own: the file is read as the program commits each step.
class MergeWatch {
public:
    explicit MergeWatch(const std::filesystem::path& db)
        : conn_(custom_dtc_client::Connection::open_encrypted(db, custom_dtc_client::database_passphrase(db),
                                                              custom_dtc_client::OpenMode::existing)) {}

    std::int64_t restored() {
        custom_dtc_client::Statement st = conn_.prepare(std::string("SELECT count(*) FROM trades WHERE ") + RESTORED);
        st.step();
        return std::get<std::int64_t>(st.column(0));
    }

private:
    custom_dtc_client::Connection conn_;
};

std::int64_t restored_rows(const std::filesystem::path& db) {
    return query(db, std::string("SELECT count(*) AS n FROM trades WHERE ") + RESTORED).at(0)["n"].get<std::int64_t>();
}

std::vector<std::string> warnings_and_errors(const KestruneRun& run) {
    std::vector<std::string> lines;
    for (const auto& line : run.root_log_lines())
        if (line.rfind("WARNING:", 0) == 0 || line.rfind("ERROR:", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(StopDuringMerge, a_termination_signal_ends_the_program_between_steps_and_the_next_run_finishes_the_merge) {
    ScratchFolder folder("stop-during-merge");
    const auto db = folder.path() / "trades.db";
    dtc_test::Server server(numbered_history(ACCOUNT, HISTORY));
    ASSERT_NO_THROW(server.start()) << "the test server cannot listen";

    {
        KestruneRun run(folder.path(), journal_arguments(server.port()), SHORT_CYCLES);
        ASSERT_TRUE(run.wait_for_cycles(1, 600s)) << run.log().substr(0, 4000);
        ASSERT_EQ(run.terminate(), 0);
    }
    const std::vector<Row> stored = query(db, "SELECT * FROM trades ORDER BY id");
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(HISTORY));

    // Another writer (or an earlier version) left every stored row with
    // values other than the platform's: the next merge rewrites them all.
    execute(db, "UPDATE trades SET fees = fees + 1");
    ASSERT_EQ(restored_rows(db), 0);

    Clock::duration took{};
    std::int64_t seen = 0;
    {
        KestruneRun run(folder.path(), journal_arguments(server.port()), SHORT_CYCLES);
        MergeWatch watch(db);
        // The merge has begun once its first step is committed.
        ASSERT_TRUE(eventually([&] { return (seen = watch.restored()) > 0; }, 600s)) << run.log().substr(0, 4000);
        ASSERT_LT(seen, HISTORY) << "the merge ended before the test saw it under way";
        const auto signalled = Clock::now();
        const auto status = run.terminate();
        took = Clock::now() - signalled;
        EXPECT_EQ(status, 0);
        // A stop is no database error: nothing is said about it.
        EXPECT_EQ(warnings_and_errors(run), std::vector<std::string>{});
        EXPECT_EQ(run.count_log("Sync globale terminée"), 0u) << "the cycle was not cut short";
    }
    const std::int64_t merged_before_the_end = restored_rows(db);
    std::cout << "SIGTERM " << seen << " rows into a merge of " << HISTORY << " changed rows: ended after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms, "
              << merged_before_the_end << " rows merged\n";
    EXPECT_LE(took, EXIT_BOUND) << "the program went on with the merge";
    EXPECT_EQ(text_of(query(db, "PRAGMA integrity_check")), "{\"integrity_check\":\"ok\"}\n");

    {
        KestruneRun run(folder.path(), journal_arguments(server.port()), SHORT_CYCLES);
        ASSERT_TRUE(run.wait_for_cycles(1, 600s)) << run.log().substr(0, 4000);
        EXPECT_EQ(run.terminate(), 0);
    }
    EXPECT_EQ(difference(query(db, "SELECT * FROM trades ORDER BY id"), stored), "");
}

}  // namespace
}  // namespace e2e
