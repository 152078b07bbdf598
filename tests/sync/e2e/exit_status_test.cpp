// The real program's exit statuses and log lines for each way a start can end.
#include "e2e_support.h"

#include "CustomDTCClient/server_probe.h"
#include "dtc_server/server.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#endif

namespace e2e {
namespace {

// Takes its first list by value, so the caller's list stays as it was and `more` lands at the end:
// with(journal_arguments(), {"-s"}) is the journal's launch plus one last option.
std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

const std::string WARNING_SHOWN =
    "Connexion impossible\nSierra Chart n'est pas ouvert ou le serveur n'est pas en marche.\nshown\n";
// Compared as a prefix, since the usage line goes on after it. As the sole `log` entry of a case
// it also selects the prefix check in the test instead of the exact one.
constexpr const char* HELP_START = "ERROR:root:usage: Kestrune [-h] -n HOST -p PORT -q HISTORYPORT";

struct StartCase {
    const char* name;
    bool server_up;
    std::vector<std::string> arguments;
    int status;
    // The root log lines, exactly; with `help_follows`, only the first one,
    // and the help text must follow it.
    std::vector<std::string> log;
    // Read before `log` is compared: when set, the second root line must begin with HELP_START.
    bool help_follows = false;
    // Whether the box report must exist; when false, a report that does exist fails the case.
    bool warning = false;
};

// The last two cases show that the server probe comes before the command line is judged: a lone
// "-z" with no server gives status 1 and the warning, while "-z" with a server up gives status 2
// and an error line. Keep the size equal to the number of cases: a missing one would be filled in
// with a null name.
const std::array<StartCase, 8> START_CASES{{
    {"unknown_option", true, with(journal_arguments(), {"-z"}), 2,
     {"ERROR:root:unrecognized arguments: -z"}, true},
    {"missing_history_port", true, {"-n", "127.0.0.1", "-l", "-p", "11099"}, 2,
     {"ERROR:root:the following arguments are required: -q/--historyport"}, true},
    {"rest_port_not_an_integer", true, with(journal_arguments(), {"-r", "abc"}), 2,
     {"ERROR:root:argument -r/--restport: invalid int value: 'abc'"}, true},
    {"neither_live_nor_simulated", true, {"-n", "127.0.0.1", "-p", "11099", "-q", "11098"}, 1,
     {"ERROR:root:Erreur: Select live or simulated mode"}},
    {"both_live_and_simulated", true, with(journal_arguments(), {"-s"}), 1,
     {"ERROR:root:Erreur: Select live or simulated mode but not both"}},
    {"help", true, {"-h"}, 0, {HELP_START}},
    {"no_server", false, journal_arguments(), 1, {}, false, true},
    {"no_server_and_a_malformed_command_line", false, {"-z"}, 1, {}, false, true},
}};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartEnd : public ::testing::TestWithParam<StartCase> {};

// A file that cannot be opened gives an empty string, just as an empty file does, so callers that
// care must check existence separately.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

TEST_P(StartEnd, ends_with_its_status_and_log) {
    const StartCase& c = GetParam();
    ScratchFolder folder(c.name);
    // Built for every case but listening only once start() is called, so the cases without a
    // server leave the port closed.
    dtc_test::Server server(dtc_test::Scenario{}, DTC_PORT);
    if (c.server_up) {
        ASSERT_NO_THROW(server.start()) << "port 11099 must be free for these tests";
    } else {
        ASSERT_FALSE(custom_dtc_client::check_server_connection("127.0.0.1", DTC_PORT, std::chrono::milliseconds(500)))
            << "something else listens on port 11099";
    }

    // Set in every case, so that an unexpected box cannot hang the test.
    const auto box_report = folder.path() / "warning.txt";
    KestruneRun run(folder.path(), c.arguments, "", {{"KESTRUNE_TEST_DISMISS_WARNING", box_report.string()}});
    // A time-out or a crash yields an empty optional, which equals no status, so it fails even
    // where 0 is expected.
    EXPECT_EQ(run.wait_for_exit(), c.status) << run.log();

    const auto lines = run.root_log_lines();
    if (c.help_follows) {
        // Fatal, because the next checks index lines[0] and lines[1].
        ASSERT_GE(lines.size(), 2u) << run.log();
        EXPECT_EQ(lines[0], c.log[0]);
        EXPECT_EQ(lines[1].rfind(HELP_START, 0), 0u) << lines[1];
    } else if (c.log.size() == 1 && c.log[0] == HELP_START) {
        ASSERT_EQ(lines.size(), 1u) << run.log();
        EXPECT_EQ(lines[0].rfind(HELP_START, 0), 0u) << lines[0];
    } else {
        // The cases without a server expect an empty list here, so a single root log line fails
        // them.
        EXPECT_EQ(lines, c.log) << run.log();
    }
    EXPECT_EQ(std::filesystem::exists(box_report), c.warning);
    if (c.warning) {
        EXPECT_EQ(file_text(box_report), WARNING_SHOWN);
    }
    // No start that ends here opens or creates the database.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "trades.db"));
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kestrune, StartEnd, ::testing::ValuesIn(START_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The server is up so that the start gets past the probe and reaches the database. The file must
// come out byte for byte as it went in: the program may neither repair nor replace it.
TEST(StartFailure, a_database_that_cannot_be_opened_ends_with_status_1) {
    ScratchFolder folder("unreadable_database");
    dtc_test::Server server(dtc_test::Scenario{}, DTC_PORT);
    ASSERT_NO_THROW(server.start()) << "port 11099 must be free for these tests";
    const std::string not_a_database(8192, 'x');
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the program starts.
    std::ofstream(folder.path() / "trades.db", std::ios::binary) << not_a_database;

    KestruneRun run(folder.path(), journal_arguments(), "");
    EXPECT_EQ(run.wait_for_exit(), 1) << run.log();
    const auto lines = run.root_log_lines();
    ASSERT_EQ(lines.size(), 1u) << run.log();
    EXPECT_EQ(lines[0].rfind("ERROR:root:Erreur: ", 0), 0u) << lines[0];
    EXPECT_EQ(file_text(folder.path() / "trades.db"), not_a_database);
}

#if defined(__linux__)
// Empty values remove the variables, which also undoes the offscreen platform KestruneRun sets.
// With no screen to show a box on, the same warning is expected as a single log line, still with
// status 1.
TEST(StartFailure, without_a_display_the_warning_goes_to_the_log) {
    ScratchFolder folder("no_display");
    ASSERT_FALSE(custom_dtc_client::check_server_connection("127.0.0.1", DTC_PORT, std::chrono::milliseconds(500)))
        << "something else listens on port 11099";
    KestruneRun run(folder.path(), journal_arguments(), "",
                    {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(run.wait_for_exit(), 1) << run.log();
    EXPECT_EQ(run.root_log_lines(),
              std::vector<std::string>{"WARNING:root:Connexion impossible: Sierra Chart n'est pas ouvert ou le "
                                       "serveur n'est pas en marche."})
        << run.log();
}
#endif

#ifndef _WIN32
struct SignalCase {
    const char* name;
    int signal_number;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalEnd : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnd, a_running_client_ends_with_status_0) {
    ScratchFolder folder(GetParam().name);
    dtc_test::Server server(dtc_test::Scenario{}, DTC_PORT);
    ASSERT_NO_THROW(server.start()) << "port 11099 must be free for these tests";

    // Pauses of 20 ms for the history, 1.5 s for the answer wait and 0.3 s between cycles. Waiting
    // for one whole cycle makes the signal reach a client at work, not one still starting.
    KestruneRun run(folder.path(), journal_arguments(), "20,1500,300");
    ASSERT_TRUE(run.wait_for_cycles(1)) << run.log();
    const auto status = GetParam().signal_number == SIGTERM ? run.terminate() : run.interrupt();
    EXPECT_EQ(status, 0) << run.log();
}

INSTANTIATE_TEST_SUITE_P(Kestrune, SignalEnd,
                         ::testing::Values(SignalCase{"termination", SIGTERM}, SignalCase{"interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace e2e
