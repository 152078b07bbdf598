/*
 * Runs one shared parser definition against command lines it must refuse, answer with help, or
 * accept. Lines that end in an exit go through a helper that captures the log, both standard
 * streams and the exit status, so the tests can require that text reaches the log and nowhere
 * else. Accepted lines are parsed directly and read back by option name through typed lookups. The
 * remaining tests pin the help text character by character and the exceptions for bad option names
 * and wrong lookups.
 */
#include "lib/util.h"

#include <gtest/gtest.h>

#include <array>
#include <type_traits>

namespace {

using lib::ArgKind;
using lib::ArgOption;

static_assert(!std::is_base_of_v<std::exception, lib::ProcessExit>,
              "handlers that report every std::exception must let the parser's exit pass");

// The engine's command line.
lib::ArgParser client_parser() {
    // The first string is the description printed below the usage, the second the program name
    // after "usage:".
    lib::ArgParser parser("DTC Client", "Kestrune");
    // Declaration order matters: the help, the list of missing arguments and the candidates for an
    // ambiguous prefix all follow it, with --help first. The trailing true marks an option as
    // required. -u and -x leave out the kind and are still read with text(). Lookups use the long
    // name without its dashes, as in "restport".
    parser.add_argument({"-n", "--host", "Websocket Host", ArgKind::Text, true})
        .add_argument({"-p", "--port", "SC Listening Port", ArgKind::Text, true})
        .add_argument({"-q", "--historyport", "SC Historical Data Port", ArgKind::Text, true})
        .add_argument({"-r", "--restport", "Local REST Server Port", ArgKind::Integer})
        .add_argument({"-l", "--live", "Live trading mode", ArgKind::Flag})
        .add_argument({"-s", "--simulated", "Simulated trading mode", ArgKind::Flag})
        .add_argument({"-u", "--username", "Server Username"})
        .add_argument({"-x", "--password", "Server Password"});
    return parser;
}

// status stays -1 when parse_args returns normally, so a command line that is wrongly accepted
// fails the status check instead of passing for exit 0.
struct Outcome {
    int status = -1;
    std::vector<lib::LogRecord> records;
    std::string out;
    std::string err;
};

Outcome parse_expecting_exit(const std::vector<std::string>& args) {
    Outcome outcome;
    // Must exist before the parse: the messages are read from the log, and the exception is used
    // only for its status.
    lib::ScopedLogCapture capture;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        client_parser().parse_args(args);
    } catch (const lib::ProcessExit& exit) {
        outcome.status = exit.status;
    }
    // These calls also end the captures and restore the streams. GoogleTest allows one active
    // capture per stream, so they have to run after an exit as well as after a normal return.
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    outcome.records = capture.records();
    return outcome;
}

// Must stay above the case tables: they call with_required while they are being initialised, and
// objects in one source file are initialised in the order of their definitions.
const std::vector<std::string> REQUIRED = {"-n", "127.0.0.1", "-p", "11099", "-q", "11098"};

// The extra arguments go after the required ones, so a repeated option in extra, such as -n other,
// overrides 127.0.0.1.
std::vector<std::string> with_required(std::vector<std::string> extra) {
    std::vector<std::string> args = REQUIRED;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

struct RejectCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// Each message is the exact text of the first log record. In unknown_option the -l after --bogus
// is still recognised, so only --bogus is reported. In value_is_an_option the word after -n is
// itself a known option, so -n is left without a value. --h fits three long names and is refused,
// while the accepted --ho fits only --host.
const std::array<RejectCase, 9> REJECT_CASES{{
    {"nothing", {}, "the following arguments are required: -n/--host, -p/--port, -q/--historyport"},
    {"missing_history_port", {"-n", "127.0.0.1", "-l", "-p", "11099"},
     "the following arguments are required: -q/--historyport"},
    {"unknown_option", with_required({"--bogus", "-l"}), "unrecognized arguments: --bogus"},
    {"stray_word", with_required({"extra"}), "unrecognized arguments: extra"},
    {"value_missing_at_end", with_required({"-u"}), "argument -u/--username: expected one argument"},
    {"value_is_an_option", {"-n", "-p", "11099", "-q", "1"}, "argument -n/--host: expected one argument"},
    {"rest_port_not_integer", with_required({"-r", "80a"}), "argument -r/--restport: invalid int value: '80a'"},
    {"flag_with_value", with_required({"--live=yes"}), "argument -l/--live: ignored explicit argument 'yes'"},
    {"ambiguous_prefix", with_required({"--h"}), "ambiguous option: --h could match --help, --host, --historyport"},
}};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the bytes of the struct.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class RejectedCommandLines : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedCommandLines, log_the_fault_then_the_help_and_exit_with_status_2) {
    const Outcome outcome = parse_expecting_exit(GetParam().args);
    EXPECT_EQ(outcome.status, 2);
    // A fatal assertion, because the lines below index both records and would read past the end of
    // a shorter vector.
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_EQ(outcome.records[0].level, lib::LogLevel::ERROR);
    EXPECT_EQ(outcome.records[0].message, GetParam().message);
    EXPECT_EQ(outcome.records[1].level, lib::LogLevel::ERROR);
    EXPECT_EQ(outcome.records[1].message, client_parser().format_help());
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

// The name field becomes the suffix of the test name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, RejectedCommandLines, ::testing::ValuesIn(REJECT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class HelpRequests : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HelpRequests, log_the_help_text_once_and_exit_with_status_0) {
    const Outcome outcome = parse_expecting_exit(GetParam());
    EXPECT_EQ(outcome.status, 0);
    ASSERT_EQ(outcome.records.size(), 1u);
    // Help is logged at ERROR even when it was asked for; only the status and the number of
    // records differ from a fault.
    EXPECT_EQ(outcome.records[0].level, lib::LogLevel::ERROR);
    EXPECT_EQ(outcome.records[0].message, client_parser().format_help());
    EXPECT_EQ(outcome.out + outcome.err, "");
}

// --he is a unique prefix, since --host and --historyport do not start with it. In the last form
// -h wins although -p and -q are missing and "bad" is no integer, so help must take effect before
// those checks are reported.
INSTANTIATE_TEST_SUITE_P(Forms, HelpRequests,
                         ::testing::Values(std::vector<std::string>{"-h"}, std::vector<std::string>{"--help"},
                                           std::vector<std::string>{"--he"},
                                           std::vector<std::string>{"-n", "h", "-h", "-r", "bad"}));

// nullopt stands for an option that was not given. host needs no optional because the option is
// required, and the flags read false when absent.
struct AcceptCase {
    const char* name;
    std::vector<std::string> args;
    const char* host;
    std::optional<long long> restport;
    bool live;
    bool simulated;
    std::optional<std::string> username;
};

// In "-ux y" everything after -u is its value, so the x does not select -x. "-ls" sets both flags,
// "+8081" reads as 8081, and a lone "-" or "-42" counts as a value despite the dash. --hist is
// long enough to single out --historyport.
const std::array<AcceptCase, 6> ACCEPT_CASES{{
    {"journal_launch", {"-n", "127.0.0.1", "-l", "-p", "11099", "-q", "11098"}, "127.0.0.1", std::nullopt, true, false,
     std::nullopt},
    {"long_forms_with_equals", {"--host=h", "--port=1", "--historyport=2", "--restport=-5", "--simulated"}, "h", -5,
     false, true, std::nullopt},
    {"attached_short_values", {"-nh", "-p1", "-q=2", "-r", "+8081", "-ux y"}, "h", 8081, false, false, "x y"},
    {"last_repeat_wins", with_required({"-r", "10", "-r", "20", "-n", "other"}), "other", 20, false, false,
     std::nullopt},
    {"grouped_flags_and_prefix", {"-ls", "--ho", "h", "--hist", "2", "-p", "1", "-u", "-"}, "h", std::nullopt, true,
     true, "-"},
    {"negative_number_value", with_required({"-u", "-42"}), "127.0.0.1", std::nullopt, false, false, "-42"},
}};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class AcceptedCommandLines : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptedCommandLines, fill_one_field_per_option_and_log_nothing) {
    lib::ScopedLogCapture capture;
    const lib::ParsedArgs args = client_parser().parse_args(GetParam().args);
    EXPECT_EQ(args.text("host"), GetParam().host);
    EXPECT_EQ(args.integer("restport"), GetParam().restport);
    EXPECT_EQ(args.flag("live"), GetParam().live);
    EXPECT_EQ(args.flag("simulated"), GetParam().simulated);
    EXPECT_EQ(args.text("username"), GetParam().username);
    // No case passes -x, so each row also checks that a text option left out reads as nullopt
    // rather than as an empty string.
    EXPECT_EQ(args.text("password"), std::nullopt);
    EXPECT_TRUE(capture.records().empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, AcceptedCommandLines, ::testing::ValuesIn(ACCEPT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArgParser, help_text_shows_usage_description_and_every_option) {
    // Usage continuation lines are indented by 16, the length of "usage: Kestrune ". Option help
    // starts at column 24: "  -n HOST, --host HOST" takes 22 characters and leaves room for two
    // blanks, while longer entries push their help to the next line. The text ends without a
    // newline.
    EXPECT_EQ(client_parser().format_help(),
              "usage: Kestrune [-h] -n HOST -p PORT -q HISTORYPORT [-r RESTPORT] [-l] [-s]\n"
              "                [-u USERNAME] [-x PASSWORD]\n"
              "\n"
              "DTC Client\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n"
              "  -n HOST, --host HOST  Websocket Host\n"
              "  -p PORT, --port PORT  SC Listening Port\n"
              "  -q HISTORYPORT, --historyport HISTORYPORT\n"
              "                        SC Historical Data Port\n"
              "  -r RESTPORT, --restport RESTPORT\n"
              "                        Local REST Server Port\n"
              "  -l, --live            Live trading mode\n"
              "  -s, --simulated       Simulated trading mode\n"
              "  -u USERNAME, --username USERNAME\n"
              "                        Server Username\n"
              "  -x PASSWORD, --password PASSWORD\n"
              "                        Server Password");
}

TEST(ArgParser, refuses_malformed_or_taken_option_names) {
    lib::ArgParser parser;
    // -h already belongs to the built-in help option, even in a parser with no options added.
    EXPECT_THROW(parser.add_argument({"-h", "--hold"}), std::invalid_argument);
    EXPECT_THROW(parser.add_argument({"n", "--host"}), std::invalid_argument);
    EXPECT_THROW(parser.add_argument({"", ""}), std::invalid_argument);
    // An equals sign inside a long name could not be told from the --name=value form.
    EXPECT_THROW(parser.add_argument({"-n", "--a=b"}), std::invalid_argument);
}

TEST(ParsedArgs, tells_a_field_of_another_kind_or_no_field_from_an_absent_value) {
    const lib::ParsedArgs args = client_parser().parse_args(REQUIRED);
    // A declared option without a value is a normal state and raises nothing. Asking for the wrong
    // kind or an undeclared name does raise. std::out_of_range derives from std::logic_error, so
    // code that handles the two apart must catch it first.
    EXPECT_FALSE(args.has("restport"));
    EXPECT_THROW(args.integer("host"), std::logic_error);
    EXPECT_THROW(args.text("nothing"), std::out_of_range);
}

}  // namespace
