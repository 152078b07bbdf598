// The real program against database errors while it runs: a read-only database file, a read-only folder, a
// full disk, and a reader that holds its lock past the write wait. Each cycle that meets the error says so
// once, at ERROR, and leaves the account as it was; once the cause is gone, the next cycle merges everything.
//
// The faults are real: mounts in a private mount namespace of this test process (which the program, its
// child, shares) and a second encrypted connection. Root ignores permission bits, so a read-only mount is the
// way to make a file or folder read-only for it; without the right to mount, the tests are skipped.
#include "e2e_support.h"

#include "CustomDTCClient/db_passphrase.h"
#include "CustomDTCClient/sqlite_db.h"
#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sched.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr const char* ACCOUNT = "ACC1";
constexpr int HISTORY = 300;
// Answers 0.5 s, next cycle 1.5 s later; an answer is whole 8 s after its
// last trade, which leaves the full-disk case room to fill the disk after
// the cycle's trades are staged and before they are merged.
constexpr const char* PAUSES = "20,500,1500,8000,20000";
// Answers 0.5 s, next cycle 1.5 s later, an answer whole 1 s after its last trade.
constexpr const char* QUICK_CYCLES = "20,500,1500";

const std::string CYCLE_START = "INFO:root:[CustomDTCClient] Début d'un nouveau cycle de synchronisation globale";
const std::string DATABASE_ERROR = "ERROR:root:[CustomDTCClient] Erreur de base de données pour le compte ACC1 : ";
const std::string UNMERGED =
    "WARNING:root:[CustomDTCClient] Compte ACC1 non fusionné ce cycle : une erreur de base de données l'en a empêché";

std::string errno_text() { return std::strerror(errno); }

// A mount that is undone when it goes.
class Mount {
public:
    explicit Mount(std::filesystem::path target) : target_(std::move(target)) {}
    ~Mount() { ::umount2(target_.c_str(), MNT_DETACH); }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    // `source` (a file or a folder) shown read-only at the target.
    static std::unique_ptr<Mount> read_only(const std::filesystem::path& source, const std::filesystem::path& target) {
        if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            throw std::runtime_error("bind mount of " + target.string() + ": " + errno_text());
        auto mount = std::make_unique<Mount>(target);
        if (::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            throw std::runtime_error("read-only remount of " + target.string() + ": " + errno_text());
        return mount;
    }

    static std::unique_ptr<Mount> tmpfs(const std::filesystem::path& target, const std::string& size) {
        if (::mount("tmpfs", target.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            throw std::runtime_error("tmpfs on " + target.string() + ": " + errno_text());
        return std::make_unique<Mount>(target);
    }

    // A tmpfs that can hold no more than it holds now, or `size` again.
    void resize_tmpfs(const std::string& size) {
        if (::mount("tmpfs", target_.c_str(), "tmpfs", MS_REMOUNT, ("size=" + size).c_str()) != 0)
            throw std::runtime_error("tmpfs resize of " + target_.string() + ": " + errno_text());
    }
    void fill_tmpfs() {
        struct statvfs fs{};
        if (::statvfs(target_.c_str(), &fs) != 0) throw std::runtime_error("statvfs: " + errno_text());
        resize_tmpfs(std::to_string((fs.f_blocks - fs.f_bfree) * fs.f_frsize));
    }

private:
    std::filesystem::path target_;
};

// What one case does to the database, and undoes.
struct Fault {
    std::function<void()> remove;
    // Whether the database can be read from outside while the fault lasts.
    bool readable = true;
};

class DatabaseFault : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Mounts made from here on are this process's and its children's alone.
        private_mounts_ = ::unshare(CLONE_NEWNS) == 0 &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    DatabaseFault()
        : folder_(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          logs_(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-logs") {}

    void SetUp() override {
        if (!private_mounts_) GTEST_SKIP() << "needs the right to mount (root, or a user namespace)";
        ASSERT_NO_THROW(server_.start()) << "the test server cannot listen";
        program_ = folder_.path() / "program";
        std::filesystem::create_directories(program_);
    }

    std::filesystem::path db() const { return program_ / "trades.db"; }

    // Runs the program until it has stored the history, injects the fault
    // while the platform reports one more trade, waits for the cycle that
    // meets it, removes it, and checks that everything is merged.
    void check(const std::function<Fault(KestruneRun&)>& inject) {
        server_.set_scenario(numbered_history(ACCOUNT, HISTORY));
        KestruneRun run(program_, journal_arguments(server_.port()), PAUSES, {}, logs_.path());
        ASSERT_TRUE(run.wait_for_cycles(1, 120s)) << run.log();
        const auto stored = trades_by_id(db());
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(HISTORY));

        server_.set_scenario(numbered_history(ACCOUNT, HISTORY + 1));
        Fault fault = inject(run);
        ASSERT_TRUE(run.wait_for_log(DATABASE_ERROR, 1, 180s)) << run.log();
        if (fault.readable) {
            EXPECT_EQ(difference(trades_by_id(db()), stored), "") << "nothing lost while the error lasts";
        }
        fault.remove();

        // A cycle that starts once the cause is gone merges everything.
        const std::size_t started = run.count_log(CYCLE_START);
        ASSERT_TRUE(run.wait_for_log("INFO:root:[CustomDTCClient] Sync globale terminée", started + 1, 180s))
            << run.log();
        ASSERT_TRUE(eventually([&] { return trades_by_id(db()).size() == HISTORY + 1u; }, 120s)) << run.log();
        EXPECT_EQ(run.terminate(), 0);

        auto expected = stored;
        expected.push_back(numbered_trade_row(HISTORY + 1, HISTORY, ACCOUNT));
        EXPECT_EQ(difference(trades_by_id(db()), expected), "");
        expect_one_error_per_cycle(run);
    }

    // Every cycle that met the error has one ERROR line and one WARNING line
    // for the account; nothing else is logged at ERROR. Before the first
    // cycle, a failure to record the account is its one ERROR line.
    static void expect_one_error_per_cycle(const KestruneRun& run) {
        std::vector<std::vector<std::string>> cycles(1);
        for (const auto& line : run.root_log_lines()) {
            if (line == CYCLE_START) cycles.emplace_back();
            cycles.back().push_back(line);
        }
        std::size_t failed = 0;
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            std::size_t errors = 0, database_errors = 0, unmerged = 0;
            for (const auto& line : cycles[i]) {
                errors += line.rfind("ERROR:", 0) == 0;
                database_errors += line.rfind(DATABASE_ERROR, 0) == 0;
                unmerged += line == UNMERGED;
            }
            EXPECT_EQ(errors, database_errors) << run.log();
            EXPECT_LE(database_errors, 1u) << run.log();
            if (i > 0) {
                EXPECT_EQ(unmerged, database_errors) << run.log();
                failed += database_errors;
            } else {
                EXPECT_EQ(unmerged, 0u) << run.log();
            }
        }
        EXPECT_GE(failed, 1u);
    }

    static bool private_mounts_;
    ScratchFolder folder_;
    ScratchFolder logs_;
    std::filesystem::path program_;
    dtc_test::Server server_;
};

bool DatabaseFault::private_mounts_ = false;

TEST_F(DatabaseFault, a_read_only_database_file) {
    check([&](KestruneRun&) {
        // The file the program opens turns read-only under it: a read-only
        // copy taken now stands at its path, and SQLite refuses to write.
        const auto copy = logs_.path() / "trades-read-only.db";
        std::filesystem::copy_file(db(), copy);
        std::shared_ptr<Mount> mount = Mount::read_only(copy, db());
        return Fault{[mount]() mutable { mount.reset(); }};
    });
}

TEST_F(DatabaseFault, a_file_read_only_when_the_program_opens_it_is_written_once_it_is_writable) {
    server_.set_scenario(numbered_history(ACCOUNT, HISTORY));
    {
        KestruneRun run(program_, journal_arguments(server_.port()), QUICK_CYCLES, {}, logs_.path());
        ASSERT_TRUE(run.wait_for_cycles(1, 120s)) << run.log();
        EXPECT_EQ(run.terminate(), 0);
    }
    const auto stored = trades_by_id(db());
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(HISTORY));

    // The file itself turns read-only before the program opens it, and writable again while it runs.
    server_.set_scenario(numbered_history(ACCOUNT, HISTORY + 1));
    auto mount = Mount::read_only(db(), db());
    KestruneRun run(program_, journal_arguments(server_.port()), QUICK_CYCLES, {}, logs_.path());
    ASSERT_TRUE(run.wait_for_log(DATABASE_ERROR, 2, 120s)) << run.log();
    EXPECT_EQ(difference(trades_by_id(db()), stored), "") << "nothing lost while the file is read-only";
    mount.reset();

    // Within three cycles that start once the file is writable, everything is merged.
    const std::size_t started = run.count_log(CYCLE_START);
    ASSERT_TRUE(run.wait_for_log("INFO:root:[CustomDTCClient] Sync globale terminée", started + 3, 120s))
        << run.log();
    auto expected = stored;
    expected.push_back(numbered_trade_row(HISTORY + 1, HISTORY, ACCOUNT));
    EXPECT_EQ(difference(trades_by_id(db()), expected), "") << run.log();
    EXPECT_EQ(run.terminate(), 0);
    expect_one_error_per_cycle(run);
}

TEST_F(DatabaseFault, a_read_only_folder) {
    check([&](KestruneRun&) {
        // No journal can be created beside the database any more.
        std::shared_ptr<Mount> mount = Mount::read_only(program_, program_);
        return Fault{[mount]() mutable { mount.reset(); }};
    });
}

TEST_F(DatabaseFault, a_full_disk_during_the_merge) {
    // The program and its database on a disk of their own; the log elsewhere.
    auto disk = std::shared_ptr<Mount>(Mount::tmpfs(program_, "1g"));
    check([&](KestruneRun& run) {
        // Once this cycle's trades are staged, the disk takes nothing more:
        // the merge's journal cannot be written.
        const std::size_t cycles = run.count_log(CYCLE_START);
        EXPECT_TRUE(eventually([&] {
            return run.count_log(CYCLE_START) > cycles &&
                   text_of(query(db(), "SELECT count(*) AS n FROM trades_temp")) ==
                       "{\"n\":" + std::to_string(HISTORY + 1) + "}\n";
        }));
        disk->fill_tmpfs();
        return Fault{[disk] { disk->resize_tmpfs("1g"); }};
    });
}

TEST_F(DatabaseFault, a_reader_holding_its_lock_past_the_write_wait) {
    std::shared_ptr<custom_dtc_client::Connection> reader;
    check([&](KestruneRun&) {
        // Another program's read transaction: the program's commits wait
        // for it, and give up after their wait.
        reader = std::make_shared<custom_dtc_client::Connection>(custom_dtc_client::Connection::open_encrypted(
            db(), custom_dtc_client::database_passphrase(db()), custom_dtc_client::OpenMode::existing));
        reader->exec("BEGIN;");
        reader->exec("SELECT count(*) FROM trades;");
        // The program's commits queue for the lock, so no third connection could read meanwhile.
        return Fault{[&reader] {
                         reader->exec("COMMIT;");
                         reader.reset();
                     },
                     false};
    });
}

}  // namespace
}  // namespace e2e
