/*
 * Sends records through the process-wide root logger and reads them back from a handler on a
 * temporary file or from a scoped capture. Because the tests share that logger, handlers added in
 * this process are detached when their test ends, and basic_config, whose handler stays, runs in a
 * child process. The formatter, level name and placeholder tests call their functions directly and
 * need no handler.
 */
#include "lib/logging.h"

#include "lib/constants.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using lib::LogLevel;

// unique_ptr calls its deleter only for a non-null pointer, so fclose never receives null. Closing
// a tmpfile also deletes it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TempFile = std::unique_ptr<std::FILE, FileCloser>;

// The handler writes through this same FILE*, and C requires a flush or a reposition before a
// stream switches from writing to reading. Rewinding makes the read start at the first record.
std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

// A root-log handler for the lifetime of the test, writing to a temporary file.
class ScopedStreamHandler {
public:
    explicit ScopedStreamHandler(std::string_view format = lib::BASIC_FORMAT)
        : file_(std::tmpfile()), id_(lib::root_logger().add_handler(lib::stream_handler(file_.get(), lib::LogFormatter(format)))) {}
    // The destructor body runs before the members are destroyed, so the handler is detached while
    // its file is still open.
    ~ScopedStreamHandler() { lib::root_logger().remove_handler(id_); }
    std::string text() { return read_all(file_.get()); }

private:
    // Must stay declared before id_: members are initialised in declaration order, and the
    // initialiser of id_ uses file_.get().
    TempFile file_;
    lib::HandlerId id_;
};

struct LineCase {
    LogLevel level;
    const char* message;
    const char* written;
};

// An empty message still gives a line, inner line breaks are kept, and "50% done" passes through
// because lib::log takes a finished message, not a format.
constexpr std::array<LineCase, 4> LINE_CASES{{
    {LogLevel::INFO, "Connected", "INFO:root:Connected\n"},
    {LogLevel::WARNING, "", "WARNING:root:\n"},
    {LogLevel::ERROR, "usage: Kestrune [-h]\n\noptions:", "ERROR:root:usage: Kestrune [-h]\n\noptions:\n"},
    {LogLevel::CRITICAL, "Erreur: 50% done", "CRITICAL:root:Erreur: 50% done\n"},
}};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.written; }

class ConsoleLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConsoleLines, read_level_colon_root_colon_message_written_unchanged) {
    ScopedStreamHandler handler;
    lib::log(GetParam().level, GetParam().message);
    EXPECT_EQ(handler.text(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Levels, ConsoleLines, ::testing::ValuesIn(LINE_CASES));

TEST(RootLogger, is_named_root_with_threshold_info_and_drops_debug) {
    EXPECT_EQ(lib::root_logger().name(), "root");
    EXPECT_EQ(lib::root_logger().level(), LogLevel::INFO);
    EXPECT_FALSE(lib::log_enabled(LogLevel::DEBUG));
    EXPECT_TRUE(lib::log_enabled(LogLevel::INFO));
    // A capture made without a level still misses DEBUG records, so only "shown" arrives.
    lib::ScopedLogCapture capture;
    lib::log_debug("hidden %s", "detail");
    lib::log_info("shown");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"INFO:root:shown"});
}

TEST(ScopedLogCapture, sets_the_threshold_for_its_scope_and_then_detaches) {
    // Compared after the inner block has destroyed the capture, to show that it removed its own
    // handler and no other.
    const auto handlers_before = lib::root_logger().handler_ids();
    {
        lib::ScopedLogCapture capture(LogLevel::DEBUG);
        lib::log_debug("Sending %s:\n%s", "LogonRequest", "{}");
        ASSERT_EQ(capture.records().size(), 1u);
        EXPECT_EQ(capture.records()[0].level, LogLevel::DEBUG);
        EXPECT_EQ(capture.messages()[0], "Sending LogonRequest:\n{}");
    }
    EXPECT_EQ(lib::root_logger().level(), LogLevel::INFO);
    EXPECT_EQ(lib::root_logger().handler_ids(), handlers_before);
}

TEST(BasicConfig, attaches_one_standard_error_handler_however_often_it_is_called) {
    // Run in a child process: the handler stays attached for the rest of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The anchors span everything the child writes to standard error, so a second handler, which
    // would repeat each line, breaks the match. The statement has to end the process itself, hence
    // the exit call.
    EXPECT_EXIT(
        {
            lib::basic_config();
            lib::basic_config();
            lib::log_info("Connected");
            lib::log_error("Erreur: %s", "Select live or simulated mode");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^INFO:root:Connected\nERROR:root:Erreur: Select live or simulated mode\n$");
}

TEST(RootLogger, writes_records_from_many_threads_whole) {
    ScopedStreamHandler handler;
    constexpr int threads = 4;
    constexpr int records = 200;
    const std::string payload(300, 'x');
    {
        // jthread joins in its destructor, so the end of this block waits for every writer before
        // the file is read.
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop changes it while the workers run; payload
            // outlives them and can be shared by reference.
            workers.emplace_back([&, t] {
                for (int i = 0; i < records; ++i) lib::log_warning("%s %s", t, payload);
            });
        }
    }
    std::istringstream lines(handler.text());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // "WARNING:root:" has 13 characters, followed by the thread digit and a blank, so a whole
        // line has 13 + 2 + 300 = 315. The length is tested first, which makes line[13] valid. The
        // upper bound '3' belongs to threads = 4 and must change with it.
        const bool whole = line.size() == 13 + 2 + payload.size() && line.starts_with("WARNING:root:") &&
                           line[13] >= '0' && line[13] <= '3' && line.ends_with(" " + payload);
        EXPECT_TRUE(whole) << line.substr(0, 40);
        ++count;
    }
    EXPECT_EQ(count, threads * records);
}

TEST(RootLogger, a_failing_handler_does_not_stop_the_others) {
    // The exception must stay inside the logger: its text goes to standard error, and the capture
    // still gets the record. The handler sits on the shared logger, so it has to be removed by id
    // before the test ends.
    const auto broken = lib::root_logger().add_handler([](const lib::LogRecord&) { throw std::runtime_error("disk full"); });
    lib::ScopedLogCapture capture;
    testing::internal::CaptureStderr();
    lib::log_error("still here");
    const std::string err = testing::internal::GetCapturedStderr();
    lib::root_logger().remove_handler(broken);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"still here"});
    EXPECT_NE(err.find("disk full"), std::string::npos);
}

TEST(LogFormatter, fills_the_file_format_with_time_name_level_and_message) {
    const lib::LogFormatter formatter(lib::LOG_FORMAT);
    const lib::LogRecord record{LogLevel::WARNING, "sync", "hi", std::chrono::system_clock::now()};
    // "2025-03-04 09:05:07,123 - sync - WARNING - hi": the time has a fixed width.
    const std::string text = formatter.format(record);
    // The time takes 10 characters for the date, a blank, 8 for the clock, a comma and 3 for the
    // milliseconds: 23 in all.
    EXPECT_EQ(text.size(), 23u + std::string(" - sync - WARNING - hi").size()) << text;
    EXPECT_TRUE(text.ends_with(" - sync - WARNING - hi")) << text;
    // Picks the dash after the year, the blank after the date and the comma before the
    // milliseconds, which checks the layout without knowing the time.
    EXPECT_EQ(text.substr(4, 1) + text.substr(10, 1) + text.substr(19, 1), "- ,") << text;
    // An unknown field is refused when the formatter is built, not when the first record is
    // written.
    EXPECT_THROW(lib::LogFormatter("%(thread)s"), std::invalid_argument);
    EXPECT_EQ(lib::LogFormatter("%(levelno)s %%").format(record), "30 %");
}

struct LevelNameCase {
    const char* name;
    std::optional<LogLevel> level;
};

// Names are case-sensitive, WARN is a second name for WARNING, and numbers are not accepted as
// levels.
const std::array<LevelNameCase, 8> LEVEL_NAME_CASES{{
    {"DEBUG", LogLevel::DEBUG},
    {"INFO", LogLevel::INFO},
    {"WARNING", LogLevel::WARNING},
    {"WARN", LogLevel::WARNING},
    {"ERROR", LogLevel::ERROR},
    {"CRITICAL", LogLevel::CRITICAL},
    {"debug", std::nullopt},
    {"10", std::nullopt},
}};

void PrintTo(const LevelNameCase& c, std::ostream* os) { *os << c.name; }

class LevelNames : public ::testing::TestWithParam<LevelNameCase> {};

TEST_P(LevelNames, name_the_known_levels_only) { EXPECT_EQ(lib::level_from_name(GetParam().name), GetParam().level); }

INSTANTIATE_TEST_SUITE_P(Names, LevelNames, ::testing::ValuesIn(LEVEL_NAME_CASES));

TEST(Sformat, fills_each_placeholder_with_the_text_form_of_its_argument) {
    EXPECT_EQ(lib::sformat("Error %s", std::runtime_error("Logon Error")), "Error Logon Error");
    EXPECT_EQ(lib::sformat("ws://%s:%s", std::string("127.0.0.1"), 11099), "ws://127.0.0.1:11099");
    // Reals keep their ".0", booleans read True or False, and an empty optional reads None.
    EXPECT_EQ(lib::sformat("%s %s %s %s", 2.0, 0.1, true, std::optional<int>{}), "2.0 0.1 True None");
    EXPECT_EQ(lib::sformat("%d%% of %s", 50, "total"), "50% of total");
    // A placeholder without an argument stays in the text instead of raising an error.
    EXPECT_EQ(lib::sformat("%s and %s", "one"), "one and %s");
    // The lone percent sign before the blank is no placeholder and is kept as written.
    EXPECT_EQ(lib::sformat("100% %s"), "100% %s");
    // A null C string is written as None and never read through. The cast selects the const char*
    // type, since a bare nullptr has a type of its own.
    EXPECT_EQ(lib::sformat("%s", static_cast<const char*>(nullptr)), "None");
}

}  // namespace
