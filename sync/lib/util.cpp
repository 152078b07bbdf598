/*
 * Turns a command line into named, typed fields, and holds the client's helpers for logging setup,
 * running programs, dates and JSON. Options are declared with add_argument first; the parse_args
 * overloads then reduce their input to a plain list, which one routine classifies word by word
 * before it stores any value. Every refusal goes through error and exit, which log and then throw
 * ProcessExit, so code after such a call does not run. During a parse, tokens hold pointers into
 * options_, so the option list must not change until it ends.
 */
#include "lib/util.h"

#include "lib/calendar.h"
#include "lib/constants.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <cstdlib>
#include <stdexcept>

namespace lib {

// ---- ParsedArgs ----

bool ParsedArgs::has(std::string_view field) const {
    // An undeclared field reads as false here, whereas value() throws for it.
    const auto it = values_.find(field);
    return it != values_.end() && !std::holds_alternative<std::monostate>(it->second);
}

const ArgValue& ParsedArgs::value(std::string_view field) const {
    const auto it = values_.find(field);
    if (it == values_.end()) throw std::out_of_range("no command-line option fills '" + std::string(field) + "'");
    return it->second;
}

namespace {

// Separates three cases: no value gives none, the expected type gives a copy, and another type is
// a programming error. Asking integer() for a field that holds a text throws std::logic_error.
template <class T>
std::optional<T> typed_value(const ArgValue& value, std::string_view field, const char* kind) {
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw std::logic_error("command-line field '" + std::string(field) + "' is not " + kind);
}

}  // namespace

std::optional<std::string> ParsedArgs::text(std::string_view field) const {
    return typed_value<std::string>(value(field), field, "a text");
}

std::optional<long long> ParsedArgs::integer(std::string_view field) const {
    return typed_value<long long>(value(field), field, "an integer");
}

bool ParsedArgs::flag(std::string_view field) const {
    return typed_value<bool>(value(field), field, "a flag").value_or(false);
}

// Replaces an earlier value, which lets a given option override its default and a repeated option
// override itself.
void ParsedArgs::set(std::string field, ArgValue value) { values_.insert_or_assign(std::move(field), std::move(value)); }

// ---- ArgParser ----

namespace {

// Usage lines are broken to fit this width, as on an 80-column terminal.
constexpr std::size_t TEXT_WIDTH = 78;
// Help texts start in this column when the option's names leave room.
constexpr std::size_t HELP_COLUMN = 24;

bool starts_with_dash(std::string_view arg) { return !arg.empty() && arg.front() == '-'; }

// "-5", "-1.5", "-.5": a value, not an option, since no option looks like one.
bool is_negative_number(std::string_view arg) {
    // A lone "-" is too short to be a number.
    if (arg.size() < 2 || arg.front() != '-') return false;
    const std::string_view rest = arg.substr(1);
    const std::size_t dot = rest.find('.');
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (dot == std::string_view::npos) return digits(rest);
    // For "-1.5" the rest is "1.5" with the dot at 1, so "1" and "5" are checked. The part before
    // the dot may be empty, as in "-.5", but "-5." is refused because nothing follows the dot.
    return digits(rest.substr(0, dot)) && dot + 1 < rest.size() && digits(rest.substr(dot + 1));
}

// Accepts blanks around the number and one sign, then decimal digits only. None means the text is
// not an integer or does not fit in long long.
std::optional<long long> parse_integer(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign directly, so "", "-" and "+ 5" give none.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Refuses both a magnitude beyond 64 bits and leftover characters, as in "12a".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The negative range reaches one further: 9223372036854775808 is accepted after a minus and
    // refused without one.
    if (magnitude > max + (negative ? 1 : 0)) return std::nullopt;
    // That lowest value has no positive counterpart in long long, so it is returned directly
    // instead of being negated.
    if (negative) return magnitude == max + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

std::string upper(std::string_view text) {
    std::string out(text);
    // The cast matters because toupper is undefined for negative char values, which bytes outside
    // ASCII can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

bool valid_short(std::string_view name) { return name.size() == 2 && name[0] == '-' && name[1] != '-'; }
// "=" is barred from long names because the parser cuts "--name=value" at the first one.
bool valid_long(std::string_view name) {
    return name.size() > 2 && name.substr(0, 2) == "--" && name.find('=') == std::string_view::npos;
}

}  // namespace

ArgParser::ArgParser(std::string description, std::string prog)
    : description_(std::move(description)), prog_(std::move(prog)) {
    // Registered first, so add_argument refuses a later "-h" or "--help" as already defined.
    Option help;
    help.declared = ArgOption{"-h", "--help", "show this help message and exit", ArgKind::Flag};
    help.declared.dest = "help";
    help.help = true;
    help.display = "-h/--help";
    options_.push_back(std::move(help));
}

ArgParser& ArgParser::add_argument(ArgOption option) {
    if (option.short_name.empty() && option.long_name.empty()) {
        throw std::invalid_argument("a command-line option needs a short or a long name");
    }
    if (!option.short_name.empty() && !valid_short(option.short_name)) {
        throw std::invalid_argument("bad short option name '" + option.short_name + "'");
    }
    if (!option.long_name.empty() && !valid_long(option.long_name)) {
        throw std::invalid_argument("bad long option name '" + option.long_name + "'");
    }
    // Each new name is compared with both names of every known option. The list is still untouched
    // here, so a refused option leaves the parser as it was.
    for (const auto& known : options_) {
        for (const auto* name : {&option.short_name, &option.long_name}) {
            if (!name->empty() && (*name == known.declared.short_name || *name == known.declared.long_name)) {
                throw std::invalid_argument("command-line option " + *name + " is already defined");
            }
        }
    }
    // "--log-file" fills "log_file", and "-n" without a long name fills "n".
    if (option.dest.empty()) {
        option.dest = option.long_name.empty() ? option.short_name.substr(1) : option.long_name.substr(2);
        std::replace(option.dest.begin(), option.dest.end(), '-', '_');
    }
    // As a result has() is true for a flag that was not given; flag() is what tells whether it was
    // set.
    if (option.kind == ArgKind::Flag && std::holds_alternative<std::monostate>(option.default_value)) {
        option.default_value = false;
    }
    Option entry;
    // Built before the move below, which leaves the names in `option` unspecified.
    entry.display = option.short_name.empty()        ? option.long_name
                    : option.long_name.empty()       ? option.short_name
                                                     : option.short_name + "/" + option.long_name;
    entry.declared = std::move(option);
    options_.push_back(std::move(entry));
    return *this;
}

const ArgParser::Option* ArgParser::find_short(std::string_view name) const {
    for (const auto& option : options_) {
        if (!option.declared.short_name.empty() && option.declared.short_name == name) return &option;
    }
    return nullptr;
}

// `name` includes its dashes. With "--host" and "--hostname" declared, "--host" is exact and wins
// at once, "--hostn" finds the second, and "--ho" ends the parse as ambiguous. "--help" takes part
// as well, so "--he" may stand for it.
const ArgParser::Option* ArgParser::find_long(std::string_view name) {
    std::vector<const Option*> matches;
    for (const auto& option : options_) {
        if (option.declared.long_name.empty()) continue;
        if (option.declared.long_name == name) return &option;
        if (option.declared.long_name.starts_with(name)) matches.push_back(&option);
    }
    if (matches.size() > 1) {
        std::vector<std::string> names;
        for (const auto* option : matches) names.push_back(option->declared.long_name);
        error("ambiguous option: " + std::string(name) + " could match " + join(names, ", "));
    }
    return matches.empty() ? nullptr : matches.front();
}

// Prefers the name given to the constructor, then the one taken from argument zero, then the
// constant.
std::string ArgParser::program() const {
    if (!prog_.empty()) return prog_;
    if (!argv0_prog_.empty()) return argv0_prog_;
    return PROGRAM_NAME;
}

ParsedArgs ArgParser::parse_args() {
    const auto& arguments = process_arguments();
    // Nothing was kept, so there is no program name to drop. An empty list is still parsed, which
    // applies defaults and reports missing required options.
    if (arguments.empty()) return parse_args(std::vector<std::string>{});
    // Set before parsing, since a refusal prints the usage line with this name.
    argv0_prog_ = program_name_from(arguments.front());
    return parse_args(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

ParsedArgs ArgParser::parse_args(int argc, const char* const argv[]) {
    std::vector<std::string> args;
    // A null entry becomes an empty argument, as a std::string cannot be built from a null
    // pointer.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    if (argc > 0 && argv[0] != nullptr) argv0_prog_ = program_name_from(argv[0]);
    return parse_args(args);
}

// Works in order: classify the words before "--", set the defaults, walk the tokens and store
// values, then check for missing options and finally for leftovers. A help flag ends the walk at
// once, so it wins over missing options and stray words, but not over an ambiguous name, which is
// already refused while classifying.
ParsedArgs ArgParser::parse_args(const std::vector<std::string>& args) {
    // What one argument is: a value (or a stray word), one of our options
    // (with the value written into it, if any), or an option we do not know.
    struct Token {
        const Option* option = nullptr;
        std::optional<std::string> attached;
        bool unknown_option = false;
    };
    // Declared options are tried first; only a dashed word that matches none is then judged as a
    // negative number or a text.
    auto classify = [&](const std::string& arg) -> Token {
        if (!starts_with_dash(arg) || arg == "-") return {};
        const std::size_t equals = arg.find('=');
        if (arg.starts_with("--")) {
            // Without "=" the count is npos and the whole word is the name. "--host=a=b" splits
            // into "--host" and "a=b".
            const std::string_view name = std::string_view(arg).substr(0, equals);
            // A bare "--", as left from "--=x", is not looked up, because it would be a prefix of
            // every long name.
            if (const Option* option = name.size() > 2 ? find_long(name) : nullptr) {
                if (equals == std::string::npos) return {option, std::nullopt};
                return {option, arg.substr(equals + 1)};
            }
        } else {
            if (const Option* option = find_short(std::string_view(arg).substr(0, 2))) {
                if (arg.size() == 2) return {option, std::nullopt};
                // "-n=HOST" and "-nHOST" both carry the value in the argument.
                return {option, arg[2] == '=' ? arg.substr(3) : arg.substr(2)};
            }
        }
        // A dashed word containing a blank, such as a quoted "-a b", counts as a value.
        if (is_negative_number(arg) || arg.find(' ') != std::string::npos) return {};
        return {nullptr, std::nullopt, true};
    };

    std::vector<Token> tokens;
    // Tokens stop at "--", so tokens[i] describes args[i] throughout. Without a "--" this stays at
    // the size, and the loop over the trailing words below runs zero times.
    std::size_t end_of_options = args.size();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            end_of_options = i;
            break;
        }
        tokens.push_back(classify(args[i]));
    }

    ParsedArgs result;
    // Gives each declared field an entry, so value() does not throw for an option that was left
    // out. Help has no field in the result.
    for (const auto& option : options_) {
        if (!option.help) result.set(option.declared.dest, option.declared.default_value);
    }
    // Holds addresses of entries in options_, which the check for required options compares.
    std::vector<const Option*> seen;
    std::vector<std::string> unrecognized;

    auto store_value = [&](const Option& option, const std::string& text) {
        if (option.declared.kind == ArgKind::Integer) {
            const auto number = parse_integer(text);
            // The text must be a whole integer: "--count=" carries an empty text and is refused
            // here, while a text option would store it.
            if (!number) error("argument " + option.display + ": invalid int value: '" + text + "'");
            result.set(option.declared.dest, *number);
        } else {
            result.set(option.declared.dest, text);
        }
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.option == nullptr) {
            // Collected rather than refused at once, so that one message can name all stray words
            // and unknown options.
            unrecognized.push_back(args[i]);
            continue;
        }
        const Option* option = token.option;
        std::optional<std::string> attached = token.attached;
        // A flag followed by more letters is a group of short options ("-ls").
        while (option->declared.kind == ArgKind::Flag) {
            seen.push_back(option);
            if (option->help) {
                print_help();
                exit(0);
            }
            result.set(option->declared.dest, true);
            if (!attached) break;
            // Only letters straight after a short flag can form a group. "--list=x", "-l=x" and
            // "-l=" are refused, because a flag takes no value.
            const bool grouped = !args[i].starts_with("--") && !attached->empty() && args[i][2] != '=';
            const Option* next = grouped ? find_short(std::string("-") + attached->front()) : nullptr;
            if (next == nullptr) error("argument " + option->display + ": ignored explicit argument '" + *attached + "'");
            option = next;
            attached = attached->size() > 1 ? std::optional<std::string>(attached->substr(1)) : std::nullopt;
        }
        // The loop ended at a flag with nothing attached, so this word is done. Otherwise `option`
        // needs a value.
        if (option->declared.kind == ArgKind::Flag) continue;
        seen.push_back(option);
        if (attached) {
            store_value(*option, *attached);
        } else if (i + 1 < tokens.size() && tokens[i + 1].option == nullptr && !tokens[i + 1].unknown_option) {
            // Stepping `i` consumes the value, which would otherwise be reported as a stray word.
            store_value(*option, args[++i]);
        } else {
            error("argument " + option->display + ": expected one argument");
        }
    }

    std::vector<std::string> missing;
    for (const auto& option : options_) {
        // Looks at what was given, not at the stored value, so a default does not satisfy a
        // required option.
        if (option.declared.required && std::find(seen.begin(), seen.end(), &option) == seen.end()) {
            missing.push_back(option.display);
        }
    }
    if (!missing.empty()) error("the following arguments are required: " + join(missing, ", "));

    // Words after "--" are refused too, as the parser has no positional arguments. The "--" itself
    // is not named.
    for (std::size_t i = end_of_options + 1; i < args.size(); ++i) unrecognized.push_back(args[i]);
    if (!unrecognized.empty()) error("unrecognized arguments: " + join(unrecognized, " "));
    return result;
}

std::string ArgParser::format_usage() const {
    std::vector<std::string> parts;
    for (const auto& option : options_) {
        const ArgOption& declared = option.declared;
        // The short name is preferred. A required option shows as "-n HOST", an optional one as
        // "[-n HOST]".
        std::string part = declared.short_name.empty() ? declared.long_name : declared.short_name;
        if (declared.kind != ArgKind::Flag) {
            part += ' ';
            part += upper(declared.dest);
        }
        parts.push_back(declared.required ? part : "[" + part + "]");
    }
    const std::string head = "usage: " + program();
    const std::string indent(head.size() + 1, ' ');
    std::string out = head;
    std::size_t line_length = head.size();
    for (const auto& part : parts) {
        // With 60 columns used, a part of 17 makes 78 and stays, while one of 18 moves to a new
        // line. The second condition keeps the first part beside the program name however long it
        // is.
        if (line_length + 1 + part.size() > TEXT_WIDTH && line_length > indent.size()) {
            out += '\n';
            out += indent;
            out += part;
            line_length = indent.size() + part.size();
        } else {
            out += ' ';
            out += part;
            line_length += 1 + part.size();
        }
    }
    return out;
}

std::string ArgParser::format_help() const {
    std::string out = format_usage() + "\n";
    if (!description_.empty()) out += "\n" + description_ + "\n";
    out += "\noptions:";
    for (const auto& option : options_) {
        const ArgOption& declared = option.declared;
        std::vector<std::string> names;
        for (const auto* name : {&declared.short_name, &declared.long_name}) {
            if (name->empty()) continue;
            names.push_back(declared.kind == ArgKind::Flag ? *name : *name + " " + upper(declared.dest));
        }
        std::string line = "  " + join(names, ", ");
        if (!declared.help.empty()) {
            // Leaves at least two blanks before the help text. "  -h, --help" takes 12 columns and
            // is padded to 24; names reaching 23 columns put their help on the next line.
            const bool fits = line.size() + 2 <= HELP_COLUMN;
            line += fits ? std::string(HELP_COLUMN - line.size(), ' ') : "\n" + std::string(HELP_COLUMN, ' ');
            line += declared.help;
        }
        out += "\n" + line;
    }
    return out;
}

void ArgParser::print_message(std::string_view message) { log_error(message); }

void ArgParser::print_usage() { print_message(format_usage()); }

void ArgParser::print_help() { print_message(format_help()); }

// The fault is logged before the help so that it comes first in the log.
void ArgParser::error(std::string_view message) {
    log_error(message);
    print_help();
    exit(2);
}

void ArgParser::exit(int status, std::string_view message) {
    if (!message.empty()) print_message(message);
    // Thrown rather than calling the system's exit, so the stack unwinds and destructors run on
    // the way to main.
    throw ProcessExit{status};
}

// ---- Util ----

namespace {

std::string trim_trailing_blanks(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

}  // namespace

void Util::set_promiscuous_mode(const std::string& interface_name) {
    try {
        run_and_wait({"ifconfig", interface_name, "promisc"});
    } catch (const std::exception&) {
        // Best effort by design: a missing ifconfig or a refusal changes nothing for the caller.
    }
}

std::string Util::get_timestamp_string(std::optional<std::chrono::system_clock::time_point> datetime_now) {
    const auto moment = datetime_now.value_or(std::chrono::system_clock::now());
    // Uses local time, whereas today_serial_date_part uses UTC, so around midnight the two can
    // name different days.
    return format_calendar(local_calendar(moment), std::string(FILE_NAME_DATE_PREFIX).c_str());
}

Logger& Util::setup_logging(std::string_view logger_name, bool console, bool log_to_file) {
    return setup_logging(logger_name, console, log_to_file, std::filesystem::path(LOG_FILE));
}

Logger& Util::setup_logging(std::string_view logger_name, bool console, bool log_to_file,
                            const std::filesystem::path& log_file) {
    Logger& root = root_logger();
    root.set_name(std::string(logger_name));
    const LogFormatter formatter(LOG_FORMAT);
    if (log_to_file) {
        const auto folder = log_file.parent_path();
        // A bare file name has no parent folder, and create_directories is not called for an empty
        // path.
        if (!folder.empty() && !std::filesystem::exists(folder)) std::filesystem::create_directories(folder);
        root.add_handler(file_handler(log_file, formatter));
    }
    if (console) root.add_handler(stream_handler(stderr, formatter));
    const char* chosen = std::getenv(std::string(LOG_LEVEL).c_str());
    const std::string name = chosen != nullptr && *chosen != '\0' ? std::string(chosen) : std::string(DEFAULT_LOG_LEVEL);
    // Resolved only after the handlers are attached. An unknown name throws before set_level,
    // leaving the root logger's previous level in place.
    const auto level = level_from_name(name);
    if (!level) throw std::invalid_argument("Unknown level: '" + name + "'");
    root.set_level(*level);
    return root;
}

Util::CallResult Util::call(const std::vector<std::string>& argv) {
    CallResult output = run_captured(argv);
    // The trimming works on copies, so the caller receives the captured texts with their trailing
    // line breaks.
    log_info("returned status=%s stdout=\"%s\" stderr=\"%s\"", output.status,
             trim_trailing_blanks(output.standard_output), trim_trailing_blanks(output.standard_error));
    return output;
}

// The result is dropped; the listing appears only in the log line that call writes.
void Util::call_ls() { call({"ls"}); }

std::string Util::today_serial_date_part(std::optional<std::chrono::system_clock::time_point> now) {
    return format_calendar(utc_calendar(now.value_or(std::chrono::system_clock::now())), "%Y%m%d");
}

std::string Util::json_dumps(const OrderedJson& obj) { return write_json(obj, ordered_form(true)); }

}  // namespace lib
