/*
 * Runs the program as a child process for the end-to-end tests and reads back what it did, through
 * its log and its database. A KestruneRun installs the program into a folder, starts it with
 * stderr going to a file, and the waiting methods poll that file for lines. Database contents come
 * from a separate query tool that prints one JSON object per line. The numbered trades feed both
 * sides of a test: the scenario the test server plays and the rows expected in the database
 * afterwards.
 */
#include "e2e_support.h"

#include "CustomDTCClient/trade_hash.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace e2e {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

QStringList arguments_of(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments) list << q(argument);
    return list;
}

std::string program_file_name() {
    return std::filesystem::path(KESTRUNE_PROGRAM).filename().string();
}

}  // namespace

// The port must directly follow "-p": the KestruneRun constructor finds it there to set the probe
// port.
std::vector<std::string> journal_arguments(std::uint16_t port) {
    return {"-n", "127.0.0.1", "-l", "-p", std::to_string(port), "-q", "11098"};
}

ScratchFolder::ScratchFolder(const std::string& label) {
    static std::atomic<int> counter{0};
    std::string name = "kestrune-e2e-";
#ifndef _WIN32
    name += std::to_string(::getpid()) + "-";
#endif
    // The process id and the counter keep folders apart between test processes and within one. The
    // label may be a test name containing slashes, which would otherwise make nested folders, so
    // "a/b" becomes "a_b".
    name += std::to_string(counter++) + "-" + label;
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    // Process ids are reused, so a folder left by an earlier process may have this very name; a
    // test must start from an empty one.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path install_program(const std::filesystem::path& folder) {
    const std::filesystem::path source = KESTRUNE_PROGRAM;
    const std::filesystem::path target = folder / program_file_name();
    // A second run in the same folder starts the file already there, beside the database the first
    // run left.
    if (std::filesystem::exists(target)) return target;
    std::error_code ec;
    // A link costs nothing and still runs from this folder; another file
    // system needs a copy.
    std::filesystem::create_hard_link(source, target, ec);
    // Whatever made the link fail, the copy is tried; this overload throws, so a program that
    // cannot be installed stops the test here.
    if (ec) std::filesystem::copy_file(source, target);
    return target;
}

KestruneRun::KestruneRun(const std::filesystem::path& folder, std::vector<std::string> arguments, std::string pauses,
                         std::map<std::string, std::string> environment, std::filesystem::path log_folder)
    : process_(std::make_unique<QProcess>()) {
    const auto program = install_program(folder);
    static std::atomic<int> runs{0};
    // The counter gives each run its own log, so a restart in the same folder does not mix its
    // lines, or their counts, with those of the run before.
    log_file_ = (log_folder.empty() ? folder : log_folder) / ("kestrune-" + std::to_string(runs++) + ".log");
    // Another working directory: the database must still land beside the program.
    const auto elsewhere = folder / "working-directory";
    std::filesystem::create_directories(elsewhere);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("KESTRUNE_TEST_DISMISS_WARNING");
    if (!pauses.empty()) env.insert("KESTRUNE_TEST_CYCLE_PAUSES_MS", q(pauses));
    // The probe goes where the connection goes.
    env.remove("KESTRUNE_TEST_PROBE_PORT");
    // With "-p 5000" among the arguments the probe port becomes 5000; without "-p", or with
    // nothing after it, the variable stays unset. The caller's environment is applied afterwards
    // and can still override it.
    const auto port = std::find(arguments.begin(), arguments.end(), "-p");
    if (port != arguments.end() && std::next(port) != arguments.end())
        env.insert("KESTRUNE_TEST_PROBE_PORT", q(*std::next(port)));
    // An empty value removes the variable.
    for (const auto& [name, value] : environment) {
        if (value.empty())
            env.remove(q(name));
        else
            env.insert(q(name), q(value));
    }

    process_->setProcessEnvironment(env);
    process_->setWorkingDirectory(q(elsewhere));
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(q(log_file_));
    process_->start(q(program), arguments_of(arguments));
    if (!process_->waitForStarted(10000)) throw std::runtime_error("Kestrune did not start: " + program.string());
}

KestruneRun::~KestruneRun() {
    // A test that leaves early on a failed assertion gets here with the program still running.
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(10000);
    }
}

std::string KestruneRun::log() const {
    std::ifstream in(log_file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

std::vector<std::string> KestruneRun::log_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> KestruneRun::root_log_lines() const {
    std::vector<std::string> lines;
    // Only lines that begin with a level and ":root:" are kept, so the further lines of a
    // multi-line message are dropped. The line is moved into the result, so the break must follow:
    // the next level would otherwise be tested against a moved-from string.
    for (auto& line : log_lines())
        for (const char* level : {"DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL"})
            if (line.rfind(std::string(level) + ":root:", 0) == 0) {
                lines.push_back(std::move(line));
                break;
            }
    return lines;
}

std::size_t KestruneRun::count_log(const std::string& text) const {
    // Each look reads only what was written since the last one for the same
    // text: a flood makes the log hundreds of megabytes long. A line still
    // being written is read once it is whole.
    LogScan& scan = scans_[text];
    std::ifstream in(log_file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(scan.offset));
    // Reaching the end of the file inside getline means the last line has no newline yet. With
    // "abc\nde" the offset moves to 4, and "de" is left for the next look, which starts there. The
    // added 1 is the newline, and binary mode keeps these sums equal to file positions. A line
    // holding the text twice counts once.
    for (std::string line; std::getline(in, line) && !in.eof();) {
        scan.offset += line.size() + 1;
        if (line.find(text) != std::string::npos) ++scan.count;
    }
    return scan.count;
}

std::string KestruneRun::log_end(std::size_t bytes) const {
    std::ifstream in(log_file_, std::ios::binary | std::ios::ate);
    // tellg gives -1 when the file could not be opened, which is taken as size 0. For 1000 bytes
    // of log and a request for 300, reading starts at 700, possibly in the middle of a line.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(static_cast<std::streamoff>(size > bytes ? size - bytes : 0));
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

std::int64_t KestruneRun::pid() const { return static_cast<std::int64_t>(process_->processId()); }

// The count is a total since the start of the log, not a number of new lines: to wait for one
// more, pass the present count plus one. The log is looked at before the deadline, so even a zero
// timeout gets one look.
bool KestruneRun::wait_for_log(const std::string& text, std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (count_log(text) >= count) return true;
        if (std::chrono::steady_clock::now() > deadline || process_->state() == QProcess::NotRunning) return false;
        std::this_thread::sleep_for(10ms);
    }
}

bool KestruneRun::wait_for_cycles(std::size_t count, std::chrono::milliseconds timeout) const {
    return wait_for_log("INFO:root:[CustomDTCClient] Sync globale terminée", count, timeout);
}

std::optional<int> KestruneRun::wait_for_exit(std::chrono::milliseconds timeout) {
    // waitForFinished also returns false for a process that has already ended, so the state is
    // asked first. An empty result means either a timeout or an end that was not a normal exit,
    // such as death by a signal.
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(static_cast<int>(timeout.count())))
        return std::nullopt;
    if (process_->exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_->exitCode();
}

std::optional<int> KestruneRun::terminate() {
    // On Unix this sends SIGTERM, so an exit code is returned only if the program handles the
    // signal and exits by itself.
    process_->terminate();
    return wait_for_exit();
}

std::optional<int> KestruneRun::interrupt() {
#ifndef _WIN32
    ::kill(static_cast<pid_t>(process_->processId()), SIGINT);
#else
    process_->terminate();
#endif
    return wait_for_exit();
}

void KestruneRun::kill() {
    // The program gets no chance to clean up, which leaves the database as a crash would. The wait
    // lets the caller open or restart it afterwards.
    process_->kill();
    process_->waitForFinished(10000);
}

std::vector<Row> query(const std::filesystem::path& db_file, const std::string& sql) {
    QProcess tool;
    tool.start(DB_QUERY_PROGRAM, {q(db_file), q(sql)});
    // A tool that cannot start, runs past 60 s, crashes or reports failure ends in an exception,
    // so an empty result really means no rows.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error("db_query failed on \"" + sql + "\": " + tool.readAllStandardError().toStdString());
    std::vector<Row> rows;
    std::istringstream in(tool.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) rows.push_back(Row::parse(line));
    return rows;
}

void execute(const std::filesystem::path& db_file, const std::string& sql) { (void)query(db_file, sql); }

std::string text_of(const std::vector<Row>& rows) {
    std::string text;
    for (const auto& row : rows) text += row.dump() + "\n";
    return text;
}

std::string hash_of(const Json& trade, const std::string& account) {
    // Works on a copy, so the caller's trade stays without the two fields the hash input needs.
    Json received = trade;
    received["Type"] = 10102;
    received["TradeAccount"] = account;
    return custom_dtc_client::compute_trade_hash(received);
}

// The trade depends on i alone. Trade 0 is NQZ5 with TradeType 1, from 1741100000 to 1741100030;
// trade 1 is ESZ5 with TradeType 2 and starts 60 s later. The times make each trade distinct
// although prices and quantities repeat.
Json numbered_trade(int i) {
    return {{"Symbol", i % 2 ? "ESZ5" : "NQZ5"},
            {"EntryDateTime", 1741100000 + 60 * i},
            {"ExitDateTime", 1741100030 + 60 * i},
            {"EntryPrice", 5800.25},
            {"ExitPrice", 5802.5},
            {"TradeType", 1 + i % 2},
            {"EntryQuantity", 1},
            {"ClosedProfitLoss", 112.5},
            {"Commission", 4.5}};
}

// Holds trades 0 to count - 1. A history of 301 therefore repeats the 300 of a shorter one
// unchanged and adds a single new trade.
dtc_test::Scenario numbered_history(const std::string& account, int count, int spread_ms) {
    dtc_test::Scenario s;
    s.accounts = {account};
    for (int i = 0; i < count; ++i) s.trades[account].push_back(numbered_trade(i));
    s.replies[10100].spread_ms = spread_ms;
    return s;
}

std::vector<Row> trades_by_id(const std::filesystem::path& db_file) {
    // The order makes row-by-row comparison meaningful, and the columns must stay those that
    // numbered_trade_row builds.
    return query(db_file, "SELECT id, trade_hash, symbol, close_datetime FROM trades ORDER BY id");
}

// Ids start at 1 and trades at 0, so in an untouched history row id belongs to trade id - 1. Trade
// 0 closes at "2025-03-04 14:53:50", which with its terminator fills the 20 characters below.
Row numbered_trade_row(int id, int i, const std::string& account) {
    // The close time as the program writes it: UTC, to the second.
    const std::time_t close = 1741100030 + 60 * i;
    std::tm utc{};
    gmtime_r(&close, &utc);
    char text[20];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return Row{{"id", id}, {"trade_hash", hash_of(numbered_trade(i), account)}, {"symbol", i % 2 ? "ESZ5" : "NQZ5"},
               {"close_datetime", text}};
}

// Empty when the lists are equal; otherwise the two sizes and the first differing row, counted
// from 1, with "none" standing for a row past the end of the shorter list.
std::string difference(const std::vector<Row>& actual, const std::vector<Row>& expected) {
    if (actual == expected) return "";
    std::string text = std::to_string(actual.size()) + " rows instead of " + std::to_string(expected.size());
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const auto row = [i](const std::vector<Row>& rows) { return i < rows.size() ? rows[i].dump() : "none"; };
        if (row(actual) != row(expected))
            return text + "; row " + std::to_string(i + 1) + " is " + row(actual) + " instead of " + row(expected);
    }
    return text;
}

// The condition is tried before the deadline is checked, so it runs at least once, and a slow
// condition can outlast the timeout.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
}

bool is_utc_stamp(const Row& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    // "2025-03-04T05:20:00", optionally followed by ".123456".
    const std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddddd";
    // Only 19 or 26 characters pass, which also keeps the index below inside the shape. Only the
    // form is checked: a space instead of the "T" fails, while a month of 99 passes.
    if (text.size() != 19 && text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

std::vector<Row> with_stamps_masked(std::vector<Row> rows, const std::vector<std::string>& stamps) {
    for (auto& row : rows)
        for (const auto& name : stamps)
            if (row.contains(name)) row[name] = is_utc_stamp(row[name]) ? "<stamp>" : "<not a stamp>";
    return rows;
}

}  // namespace e2e
