/*
 * Checks the helpers of lib::Util by their results: time texts, JSON layout, the set-up of the
 * root logger and the running of other programs. Parameterised suites walk case tables, and a
 * case's name field becomes the test name. The tests share process-wide state, namely environment
 * variables, the time zone and the root logger. ScopedEnv and the SetupLogging fixture restore
 * that state and TempDir deletes its folder, so one test does not colour the next.
 */
#include "lib/util.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before apply() runs, because setenv may invalidate the text getenv
    // returned. For the name just the pointer is kept, so it must outlive the object; the tests
    // pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }

private:
    void apply(const std::optional<std::string>& value) {
        // No value and an empty value differ here: nullopt removes the variable, while "" leaves
        // it set to an empty text.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
        // The C library may keep the zone it read earlier, so a change of TZ is announced with
        // tzset, both when it is set and when it is put back.
        if (std::string_view(name_) == "TZ") ::tzset();
    }
    const char* name_;
    std::optional<std::string> old_;
};

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
        // this function owns.
        std::string pattern = (fs::temp_directory_path() / "sync_lib_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // The error_code overload is used because an exception leaving a destructor would end the
    // whole test program.
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty text, so it shows up as a failed comparison and
// not as an exception.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// sys_days counts from the Unix epoch in UTC, so the result does not depend on the TZ a test has
// set.
system_clock::time_point utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

// ---- time texts ----

TEST(GetTimestampString, writes_local_time_with_dashes_then_underscores) {
    ScopedEnv tz("TZ", "CET-1");  // one hour east of UTC, no daylight saving
    EXPECT_EQ(lib::Util::get_timestamp_string(utc(2025, 3, 4, 8, 5, 7)), "2025-03-04_09_05_07");
    // 23:00 UTC plus one hour is local midnight, so the hour, day, month and year all roll over
    // together.
    EXPECT_EQ(lib::Util::get_timestamp_string(utc(1999, 12, 31, 23, 0, 0)), "2000-01-01_00_00_00");
    // The current time cannot be predicted, so just the length is checked: 10 characters of date,
    // one underscore and 8 of time make 19.
    EXPECT_EQ(lib::Util::get_timestamp_string().size(), 19u);
}

TEST(TodaySerialDatePart, is_the_utc_date_even_just_after_local_midnight_east_of_utc) {
    ScopedEnv tz("TZ", "JST-9");
    // 00:30 on 4 March in Tokyo is still 3 March in UTC.
    EXPECT_EQ(lib::Util::today_serial_date_part(utc(2025, 3, 3, 15, 30, 0)), "20250303");
    // The same instant as local time is 15:30 plus 9 hours, 00:30 on the next day. This shows that
    // the zone is in force and that the serial date ignores it.
    EXPECT_EQ(lib::Util::get_timestamp_string(utc(2025, 3, 3, 15, 30, 0)), "2025-03-04_00_30_00");
    EXPECT_EQ(lib::Util::today_serial_date_part().size(), 8u);
}

// ---- json_dumps ----

struct DumpCase {
    const char* name;
    lib::OrderedJson value;
    const char* text;
};

// Empty containers stay on one line even when nested, as "c" shows, and a slash is not escaped. A
// four-byte UTF-8 character needs two escapes, the surrogates d83d and de00, since a JSON escape
// holds four hex digits. The real 1.0 keeps its ".0", which tells it from an integer.
const std::array<DumpCase, 8> DUMP_CASES{{
    {"empty_list", lib::OrderedJson::array(), "[]"},
    {"empty_map", lib::OrderedJson::object(), "{}"},
    {"subscription_list", lib::OrderedJson::array({{{"symbol", "ESH5"}, {"dataType", "depth"}}}),
     "[\n    {\n        \"symbol\": \"ESH5\",\n        \"dataType\": \"depth\"\n    }\n]"},
    {"members_keep_their_order_and_nulls", lib::OrderedJson{{"b", 1}, {"a", nullptr}, {"c", lib::OrderedJson::array()}},
     "{\n    \"b\": 1,\n    \"a\": null,\n    \"c\": []\n}"},
    {"non_ascii_escaped", lib::OrderedJson("\xC3\xA9\xF0\x9F\x98\x80"), "\"\\u00e9\\ud83d\\ude00\""},
    {"control_and_quote_escapes", lib::OrderedJson("a/b\t\"\\\n\x01"), "\"a/b\\t\\\"\\\\\\n\\u0001\""},
    {"reals_shortest_and_words",
     lib::OrderedJson::array({1.0, 0.1, std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()}),
     "[\n    1.0,\n    0.1,\n    NaN,\n    Infinity,\n    -Infinity\n]"},
    {"scalars", lib::OrderedJson::array({true, false, 12, -3}), "[\n    true,\n    false,\n    12,\n    -3\n]"},
}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DumpCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class JsonDumps : public ::testing::TestWithParam<DumpCase> {};

TEST_P(JsonDumps, lays_out_four_blanks_per_level_in_insertion_order) {
    EXPECT_EQ(lib::Util::json_dumps(GetParam().value), GetParam().text);
}

// The generated names must be unique within the suite and consist of letters, digits and
// underscores, which is why the table's names avoid blanks and dashes.
INSTANTIATE_TEST_SUITE_P(Values, JsonDumps, ::testing::ValuesIn(DUMP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- setup_logging ----

// Puts the root logger back as the test found it.
class SetupLogging : public ::testing::Test {
protected:
    SetupLogging()
        : handlers_(lib::root_logger().handler_ids()),
          name_(lib::root_logger().name()),
          level_(lib::root_logger().level()) {}
    // Removes just the handlers whose ids were not there at the start. The test body's locals are
    // gone by now, so a TempDir is deleted before the handler writing into it is removed.
    ~SetupLogging() override {
        for (const auto id : lib::root_logger().handler_ids()) {
            if (std::find(handlers_.begin(), handlers_.end(), id) == handlers_.end()) lib::root_logger().remove_handler(id);
        }
        lib::root_logger().set_name(name_);
        lib::root_logger().set_level(level_);
    }
    // The subtraction is unsigned, so it makes sense as long as a test adds handlers and does not
    // remove any that were there before.
    std::size_t added_handlers() const { return lib::root_logger().handler_ids().size() - handlers_.size(); }

private:
    std::vector<lib::HandlerId> handlers_;
    std::string name_;
    lib::LogLevel level_;
};

struct LevelCase {
    const char* name;
    std::optional<std::string> env;
    lib::LogLevel level;
};

// An empty LOG_LEVEL counts as unset and gives INFO; it is not reported as an unknown level.
const std::array<LevelCase, 4> LEVEL_CASES{{
    {"unset", std::nullopt, lib::LogLevel::INFO},
    {"empty", "", lib::LogLevel::INFO},
    {"debug", "DEBUG", lib::LogLevel::DEBUG},
    {"error", "ERROR", lib::LogLevel::ERROR},
}};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from SetupLogging.
class SetupLoggingLevels : public SetupLogging, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SetupLoggingLevels, take_the_level_from_LOG_LEVEL_or_the_default) {
    ScopedEnv env("LOG_LEVEL", GetParam().env);
    // With both flags false no handler is attached, yet the name and level are still set on the
    // root logger itself.
    lib::Logger& root = lib::Util::setup_logging("dtc", false, false);
    EXPECT_EQ(&root, &lib::root_logger());
    EXPECT_EQ(root.name(), "dtc");
    EXPECT_EQ(root.level(), GetParam().level);
    EXPECT_EQ(added_handlers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Env, SetupLoggingLevels, ::testing::ValuesIn(LEVEL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupLogging, creates_the_log_folder_and_writes_each_record_once_per_call) {
    ScopedEnv env("LOG_LEVEL", std::nullopt);
    TempDir dir;
    // None of the three folders under the temporary one exists yet, so the set-up has to create
    // the whole chain.
    const fs::path file = dir.path() / "var" / "log" / "dtc" / "Kestrune.log";
    lib::Util::setup_logging("Kestrune", false, true, file);
    lib::log_info("first");
    // A second call adds another handler for the same file and does not replace the first. "first"
    // is therefore written once and "second" twice.
    lib::Util::setup_logging("Kestrune", false, true, file);
    lib::log_warning("second");
    EXPECT_EQ(added_handlers(), 2u);

    std::istringstream lines(read_file(file));
    std::vector<std::string> tails;
    // Cuts everything before the first " - ", leaving name, level and message to compare. A line
    // without that separator makes substr throw, which also fails the test.
    for (std::string line; std::getline(lines, line);) tails.push_back(line.substr(line.find(" - ")));
    EXPECT_EQ(tails, (std::vector<std::string>{" - Kestrune - INFO - first", " - Kestrune - WARNING - second",
                                               " - Kestrune - WARNING - second"}));
}

TEST_F(SetupLogging, reports_an_unknown_level_and_keeps_the_handlers_it_attached) {
    ScopedEnv env("LOG_LEVEL", "VERBOSE");
    TempDir dir;
    EXPECT_THROW(lib::Util::setup_logging("dtc", false, true, dir.path() / "k.log"), std::invalid_argument);
    // One handler remains although the call threw, so the file handler goes on before the level is
    // rejected. The fixture takes it off again.
    EXPECT_EQ(added_handlers(), 1u);
}

TEST_F(SetupLogging, reports_a_log_file_that_cannot_be_opened) {
    TempDir dir;
    // The path is an existing folder, which cannot be opened for writing even by a user who may
    // ignore file permissions.
    EXPECT_THROW(lib::Util::setup_logging("dtc", false, true, dir.path()), std::system_error);
}

// ---- running programs ----

struct CallCase {
    const char* name;
    std::vector<std::string> argv;
    int status;
    const char* out;
    const char* err;
    // Expected log text without the "INFO:root:" prefix that the test adds. White space at the end
    // of an output is cut here, while out and err keep it: "out \n" is logged as "out".
    const char* logged;
};

// The second case passes a semicolon and a dollar sign that a shell would act on, and they come
// back unchanged. Its bare "echo" also needs the search through PATH.
const std::array<CallCase, 3> CALL_CASES{{
    {"echo", {"/bin/echo", "hello world"}, 0, "hello world\n", "", "returned status=0 stdout=\"hello world\" stderr=\"\""},
    {"arguments_stay_whole", {"echo", "a; echo b", "$HOME"}, 0, "a; echo b $HOME\n", "",
     "returned status=0 stdout=\"a; echo b $HOME\" stderr=\"\""},
    {"both_streams_and_status", {"/bin/sh", "-c", "printf 'out \\n'; printf 'err\\n\\n' >&2; exit 3"}, 3, "out \n",
     "err\n\n", "returned status=3 stdout=\"out\" stderr=\"err\""},
}};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class Call : public ::testing::TestWithParam<CallCase> {};

TEST_P(Call, captures_both_outputs_and_logs_the_status) {
    lib::ScopedLogCapture capture;
    const auto result = lib::Util::call(GetParam().argv);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.standard_output, GetParam().out);
    EXPECT_EQ(result.standard_error, GetParam().err);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{std::string("INFO:root:") + GetParam().logged});
}

INSTANTIATE_TEST_SUITE_P(Programs, Call, ::testing::ValuesIn(CALL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// If call() read standard output to its end first, the program would block on a full error pipe
// and never close its output, and both would wait forever.
TEST(CallLarge, reads_both_streams_at_once_so_a_chatty_program_finishes) {
    lib::ScopedLogCapture capture;
    // Far more than a pipe holds, on the stream read second.
    const auto result = lib::Util::call({"/bin/sh", "-c", "head -c 1000000 /dev/zero | tr '\\0' e >&2; echo done"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standard_output, "done\n");
    EXPECT_EQ(result.standard_error, std::string(1000000, 'e'));
}

TEST(CallFailures, a_program_that_cannot_start_is_an_error_and_a_signal_a_negative_status) {
    lib::ScopedLogCapture capture;
    EXPECT_THROW(lib::Util::call({"/nonexistent/program"}), std::system_error);
    EXPECT_THROW(lib::Util::call({}), std::invalid_argument);
    // Stands before the last call, because a program that did start is logged and would leave a
    // record.
    EXPECT_TRUE(capture.records().empty());
    // $$ is the shell's own process number, so the shell kills itself. Signal 9 is reported as -9,
    // which no exit status can equal.
    EXPECT_EQ(lib::Util::call({"/bin/sh", "-c", "kill -9 $$"}).status, -9);
}

TEST(SetPromiscuousMode, runs_ifconfig_with_the_name_as_one_argument_and_ignores_failure) {
    TempDir dir;
    const fs::path record = dir.path() / "args";
    {
        // The inner block closes the script before it is run. Otherwise its text might still sit
        // in the buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(dir.path() / "ifconfig");
        // Each argument is written on its own line in brackets, so the record shows where one
        // ends. The exit status 1 supplies the failure that has to be ignored.
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << record.string() << "'\nexit 1\n";
    }
    fs::permissions(dir.path() / "ifconfig", fs::perms::owner_all);
    {
        ScopedEnv path("PATH", dir.path().string());
        lib::Util::set_promiscuous_mode("eth0; touch pwned");
    }
    EXPECT_EQ(read_file(record), "[eth0; touch pwned]\n[promisc]\n");
    // This folder does not exist, so no ifconfig can be found at all. A program that cannot start
    // must be ignored just like one that fails.
    ScopedEnv path("PATH", (dir.path() / "empty").string());
    EXPECT_NO_THROW(lib::Util::set_promiscuous_mode("eth0"));
}

}  // namespace
