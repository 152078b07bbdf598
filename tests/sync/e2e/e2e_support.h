// Runs copies of the Kestrune program and reads their trades.db from outside, for the end-to-end tests.
#pragma once

#include "dtc_server/scenario.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace e2e {

using Json = nlohmann::json;
using Row = nlohmann::ordered_json;
using namespace std::chrono_literals;

// A trader's full history. The sanitizer build runs both programs several
// times slower: there a 100,000-trade history took two minutes to store, and
// the slowest store call of the journal beside it just over 1 s, the
// program's reads and commits being slowed as much as its rows. So the
// sanitized tests run on a fifth of it, which they check in the same way.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int FULL_HISTORY = 20000;
#else
inline constexpr int FULL_HISTORY = 100000;
#endif

// The one port the program probes, and the journal's launch arguments, or
// the same with the DTC port of a test's own server. KestruneRun makes the
// program probe the port that `-p` names: each test then has a port of its
// own, and the tests run side by side; only those that need 11099 itself
// (the journal's own launch, nothing listening there) take turns on it.
inline constexpr std::uint16_t DTC_PORT = 11099;
std::vector<std::string> journal_arguments(std::uint16_t port = DTC_PORT);

// A folder of its own per test, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One run of a private copy of the program, in `folder` (so it keeps its own
// trades.db there), with the offscreen Qt platform and the test-only pauses.
class KestruneRun {
public:
    // `pauses`: history, answer wait and cycle pause in milliseconds;
    // `environment`: variables to set, an empty value removing one;
    // `log_folder`: where the log file goes, when not in `folder`.
    KestruneRun(const std::filesystem::path& folder, std::vector<std::string> arguments, std::string pauses,
                std::map<std::string, std::string> environment = {}, std::filesystem::path log_folder = {});
    ~KestruneRun();
    KestruneRun(const KestruneRun&) = delete;
    KestruneRun& operator=(const KestruneRun&) = delete;

    // The log lines so far that contain `text`.
    std::size_t count_log(const std::string& text) const;
    // Waits until the log holds `count` lines that contain `text`.
    bool wait_for_log(const std::string& text, std::size_t count = 1, std::chrono::milliseconds timeout = 60s) const;
    // Completed cycles, counted on the log.
    bool wait_for_cycles(std::size_t count, std::chrono::milliseconds timeout = 60s) const;
    // The exit status once the program ends by itself; nothing on time-out or a crash.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = 60s);
    // Sends the termination signal (SIGTERM) and waits for the end.
    std::optional<int> terminate();
    // Sends the interrupt signal and waits for the end.
    std::optional<int> interrupt();
    // Ends the program at once, without a chance to clean up.
    void kill();
    // The running program's process id.
    std::int64_t pid() const;

    // Standard error: the program's log.
    std::string log() const;
    // Its last `bytes` bytes, for a failure's message when the log is long.
    std::string log_end(std::size_t bytes = 8192) const;
    std::vector<std::string> log_lines() const;
    // The lines written on the root logger ("LEVEL:root:..."), continuation lines left out.
    std::vector<std::string> root_log_lines() const;

private:
    // How far count_log has read the log for one text, and what it found.
    struct LogScan {
        std::uint64_t offset = 0;
        std::size_t count = 0;
    };

    std::unique_ptr<QProcess> process_;
    std::filesystem::path log_file_;
    mutable std::map<std::string, LogScan> scans_;
};

// The program copied into `folder`: it keeps its database beside itself.
std::filesystem::path install_program(const std::filesystem::path& folder);

// Every row of `sql` read by the db_query tool, one object per row in column order.
std::vector<Row> query(const std::filesystem::path& db_file, const std::string& sql);
// Runs statements that return no rows (annotations, hand-entered trades).
void execute(const std::filesystem::path& db_file, const std::string& sql);

// One row per line, as the rows' JSON texts.
std::string text_of(const std::vector<Row>& rows);

// The hash the program gives a trade the server sent for `account`.
std::string hash_of(const Json& trade, const std::string& account);

// The i-th closed trade of a test history, each one distinct.
Json numbered_trade(int i);
// The account's history of `count` numbered trades, each answer sent over
// `spread_ms` (0: all at once).
dtc_test::Scenario numbered_history(const std::string& account, int count, int spread_ms = 0);
// The id, hash, symbol and close time of every trade, by id.
std::vector<Row> trades_by_id(const std::filesystem::path& db_file);
// The row numbered_trade(i) gets when stored under `id` for `account`.
Row numbered_trade_row(int id, int i, const std::string& account);
// Empty when the rows are the same; else their counts and the first row that
// differs, rather than thousands of rows.
std::string difference(const std::vector<Row>& actual, const std::vector<Row>& expected);

// Looks at `done` until it holds or `timeout` has passed; whether it held.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 60s);

// True for a stamp of the form 2025-03-04T05:20:00[.123456].
bool is_utc_stamp(const Row& value);
// The rows with every member named in `stamps` checked by is_utc_stamp and
// replaced by "<stamp>" (or "<not a stamp>").
std::vector<Row> with_stamps_masked(std::vector<Row> rows, const std::vector<std::string>& stamps);

}  // namespace e2e
