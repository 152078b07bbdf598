// The command-line parser that reports to the log, and the client's small stateless utilities.
#pragma once

#include "lib/json_text.h"
#include "lib/logging.h"
#include "lib/subprocess.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lib {

// A request to end the process with `status`. main catches it and returns the
// status. It derives from nothing on purpose: every "catch (const
// std::exception&)" that reports errors must let it pass, since the parser has
// already said all there is to say.
struct ProcessExit {
    int status = 0;
};

enum class ArgKind { Text, Integer, Flag };

// No value (an option not given and without a default), a flag, an integer or a text.
using ArgValue = std::variant<std::monostate, bool, long long, std::string>;

struct ArgOption {
    std::string short_name{};  // "-n"; may be empty when there is a long name
    std::string long_name{};   // "--host"; may be empty when there is a short name
    std::string help{};
    ArgKind kind = ArgKind::Text;
    bool required = false;
    // The value when the option is not given; a flag's is false.
    ArgValue default_value{};
    // The field of the result; by default the long name without its dashes
    // ("-" inside it read as "_"), else the short name's letter.
    std::string dest{};
};

// The parse of a command line: one field per option.
class ParsedArgs {
public:
    // Whether the field holds a value (given, or by default).
    bool has(std::string_view field) const;
    const ArgValue& value(std::string_view field) const;
    // The value, or none; a field of another kind is a std::logic_error and a
    // field that no option fills a std::out_of_range.
    std::optional<std::string> text(std::string_view field) const;
    std::optional<long long> integer(std::string_view field) const;
    bool flag(std::string_view field) const;

    void set(std::string field, ArgValue value);

private:
    std::map<std::string, ArgValue, std::less<>> values_;
};

// A command-line parser whose every text goes to the log at ERROR, never to
// an output stream. A rejected command line logs the fault, then the whole
// help text, then throws ProcessExit{2}; "-h" / "--help" logs the help text
// and throws ProcessExit{0}.
//
// Options may come in any order and the last of a repeated option wins.
// Values: "-n HOST", "-nHOST", "-n=HOST", "--host HOST", "--host=HOST"; a long
// name may be shortened to any unambiguous prefix; flags may be grouped ("-ls").
// A value may begin with "-" only when it is a negative number.
class ArgParser {
public:
    // `prog` names the program in the usage line; by default argument zero's
    // file name, or PROGRAM_NAME when the arguments come without it.
    explicit ArgParser(std::string description = {}, std::string prog = {});

    // A name that is malformed or already taken is a std::invalid_argument.
    ArgParser& add_argument(ArgOption option);

    // The process's arguments as kept by init_constants.
    ParsedArgs parse_args();
    // argv[0] is the program, the rest are parsed.
    ParsedArgs parse_args(int argc, const char* const argv[]);
    // Arguments only, without the program.
    ParsedArgs parse_args(const std::vector<std::string>& args);

    std::string format_usage() const;
    std::string format_help() const;
    void print_usage();
    void print_help();

    // Logs `message` unchanged, then the full help text, and ends the process with status 2.
    [[noreturn]] void error(std::string_view message);
    // Logs `message` when there is one and ends the process with `status`.
    [[noreturn]] void exit(int status = 0, std::string_view message = {});

private:
    // The one routine every text of the parser passes through.
    void print_message(std::string_view message);

    struct Option {
        ArgOption declared;
        bool help = false;
        std::string display;  // "-n/--host", as faults name it
    };
    const Option* find_short(std::string_view name) const;
    const Option* find_long(std::string_view name);  // exact, else a unique prefix
    std::string program() const;

    std::string description_;
    std::string prog_;
    std::string argv0_prog_;
    std::vector<Option> options_;
};

// Stateless helpers; never instantiated.
class Util {
public:
    Util() = delete;

    // Runs "ifconfig <interface_name> promisc" without a command interpreter
    // and waits; whether it could run or succeeded is not reported.
    static void set_promiscuous_mode(const std::string& interface_name);

    // The moment in local time as FILE_NAME_DATE_PREFIX, "2025-03-04_09_05_07";
    // now when none is given.
    static std::string get_timestamp_string(
        std::optional<std::chrono::system_clock::time_point> datetime_now = std::nullopt);

    // Names the root logger `logger_name`, attaches a LOG_FORMAT handler
    // appending to LOG_FILE (creating its folder) when `log_to_file`, and one
    // on standard error when `console`, then sets the level named by the
    // environment variable LOG_LEVEL, or DEFAULT_LOG_LEVEL when it is unset
    // or empty. Every call attaches anew. A folder or file that cannot be made
    // or opened, and an unknown level name, are errors to the caller; handlers
    // attached before the fault stay.
    static Logger& setup_logging(std::string_view logger_name, bool console = true, bool log_to_file = false);
    // The same, with the log file given.
    static Logger& setup_logging(std::string_view logger_name, bool console, bool log_to_file,
                                 const std::filesystem::path& log_file);

    using CallResult = ProgramOutput;
    // Runs the program with its arguments, no command interpreter, both
    // outputs captured; logs "returned status=%s stdout="%s" stderr="%s"" at
    // INFO with trailing white space trimmed. A program that cannot be started
    // is an error to the caller; a non-zero status is only logged and returned.
    static CallResult call(const std::vector<std::string>& argv);
    static void call_ls();

    // Today's date in UTC as "%Y%m%d" (of `now` when given).
    static std::string today_serial_date_part(std::optional<std::chrono::system_clock::time_point> now = std::nullopt);

    // The value laid out over lines, 4 blanks per level, members in their own
    // order, nulls kept, ASCII only.
    static std::string json_dumps(const OrderedJson& obj);
};

}  // namespace lib
