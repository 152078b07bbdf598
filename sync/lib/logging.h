// The process log: the root logger, its levels and handlers, and the %s message templates.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lib {

enum class LogLevel : int { NOTSET = 0, DEBUG = 10, INFO = 20, WARNING = 30, ERROR = 40, CRITICAL = 50 };

// "DEBUG", "INFO", ...; a number without a name reads "Level 25".
std::string level_name(LogLevel level);
// The level a name stands for: the five names, "WARN", "FATAL" and "NOTSET";
// letter case counts. No value for any other text.
std::optional<LogLevel> level_from_name(std::string_view name);

struct LogRecord {
    LogLevel level = LogLevel::INFO;
    std::string name;
    std::string message;
    std::chrono::system_clock::time_point created{};
};

// A handler receives every record the logger lets through. Handlers run one
// at a time under the logger's lock, so each writes a record whole; a handler
// must not log itself.
using LogHandler = std::function<void(const LogRecord&)>;
using HandlerId = std::uint64_t;

// Turns a record into its text. Fields: %(levelname)s, %(levelno)s,
// %(name)s, %(message)s and %(asctime)s (local "2025-03-04 09:05:07,123");
// "%%" is one "%". Any other field is refused with std::invalid_argument.
class LogFormatter {
public:
    explicit LogFormatter(std::string_view format);
    std::string format(const LogRecord& record) const;

private:
    enum class Field { Literal, LevelName, LevelNumber, Name, Message, AscTime };
    struct Segment {
        Field field;
        std::string literal;
    };
    std::vector<Segment> segments_;
};

// The console line: level name, logger name and message joined by colons.
inline constexpr std::string_view BASIC_FORMAT = "%(levelname)s:%(name)s:%(message)s";

// Writes each record's text and a line break to `stream` in one write, then flushes.
LogHandler stream_handler(std::FILE* stream, LogFormatter formatter);
// Appends each record's line to `path`, opened now; a file that cannot be
// opened is a std::system_error here, not on the first record.
LogHandler file_handler(const std::filesystem::path& path, LogFormatter formatter);

class Logger {
public:
    explicit Logger(std::string name, LogLevel level = LogLevel::INFO);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    std::string name() const;
    void set_name(std::string name);

    LogLevel level() const { return static_cast<LogLevel>(level_.load(std::memory_order_relaxed)); }
    void set_level(LogLevel level) { level_.store(static_cast<int>(level), std::memory_order_relaxed); }
    bool is_enabled_for(LogLevel level) const { return static_cast<int>(level) >= level_.load(std::memory_order_relaxed); }

    HandlerId add_handler(LogHandler handler);
    void remove_handler(HandlerId id);
    std::vector<HandlerId> handler_ids() const;

    // Hands the record to every handler in the order they were added, when
    // `level` passes the threshold. With no handler the record goes nowhere.
    void log(LogLevel level, std::string_view message);
    // The same for a message built for this record alone, taken without a copy.
    void emit(LogLevel level, std::string&& message);

private:
    mutable std::mutex mutex_;
    std::string name_;
    std::atomic<int> level_;
    HandlerId next_id_ = 1;
    std::vector<std::pair<HandlerId, LogHandler>> handlers_;
};

// The process's one log, named "root", threshold INFO, no handler until one is added.
Logger& root_logger();

// Attaches the standard-error handler writing BASIC_FORMAT lines to the root
// logger. Only the first call attaches it.
void basic_config();

bool log_enabled(LogLevel level);
void log(LogLevel level, std::string_view message);
inline void log_debug(std::string_view message) { log(LogLevel::DEBUG, message); }
inline void log_info(std::string_view message) { log(LogLevel::INFO, message); }
inline void log_warning(std::string_view message) { log(LogLevel::WARNING, message); }
inline void log_error(std::string_view message) { log(LogLevel::ERROR, message); }
inline void log_critical(std::string_view message) { log(LogLevel::CRITICAL, message); }

// ---- %s templates ----

// A real as its shortest round-trip text (1.0, 0.1, 1e+16); nan, inf, -inf.
std::string real_log_text(double value);

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// The text form of a log argument: texts as they are, numbers in decimal,
// booleans True and False, an absent value (nullptr, empty optional) None,
// an exception its what(), anything else through operator<<.
template <class T>
std::string to_log_text(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return real_log_text(static_cast<double>(value));
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return "None";
    } else if constexpr (std::is_pointer_v<std::decay_t<V>> &&
                         std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<V>>>, char>) {
        const char* text = value;
        return text == nullptr ? std::string("None") : std::string(text);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (is_optional<V>::value) {
        return value ? to_log_text(*value) : std::string("None");
    } else if constexpr (std::is_base_of_v<std::exception, V>) {
        return value.what();
    } else {
        std::ostringstream out;
        out << value;
        return std::move(out).str();
    }
}

// Fills each "%s" (or "%d") of `text` with the next argument and turns "%%"
// into "%". Placeholders without an argument stay as written; arguments
// without a placeholder are left out.
std::string fill_template(std::string_view text, const std::vector<std::string>& arguments);

// A template without arguments is the message as written, "%" and all.
template <class... Args>
std::string sformat(std::string_view text, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(text);
    } else {
        return fill_template(text, std::vector<std::string>{to_log_text(args)...});
    }
}

// The template is only filled when the level passes, so that a dropped DEBUG
// record costs no formatting.
template <class A, class... Rest>
void log(LogLevel level, std::string_view text, const A& first, const Rest&... rest) {
    if (log_enabled(level)) root_logger().emit(level, sformat(text, first, rest...));
}
template <class A, class... Rest>
void log_debug(std::string_view text, const A& first, const Rest&... rest) {
    log(LogLevel::DEBUG, text, first, rest...);
}
template <class A, class... Rest>
void log_info(std::string_view text, const A& first, const Rest&... rest) {
    log(LogLevel::INFO, text, first, rest...);
}
template <class A, class... Rest>
void log_warning(std::string_view text, const A& first, const Rest&... rest) {
    log(LogLevel::WARNING, text, first, rest...);
}
template <class A, class... Rest>
void log_error(std::string_view text, const A& first, const Rest&... rest) {
    log(LogLevel::ERROR, text, first, rest...);
}

// ---- capturing records, for tests ----

// Collects every record of the root logger while it lives. Given a level, it
// also sets the root threshold for its lifetime and puts the old one back.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(std::optional<LogLevel> level = std::nullopt);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<LogRecord> records() const;
    std::vector<std::string> messages() const;
    // Each record as its console line, "INFO:root:Connected".
    std::vector<std::string> lines() const;
    void clear();

private:
    struct Sink {
        mutable std::mutex mutex;
        std::vector<LogRecord> records;
    };
    std::shared_ptr<Sink> sink_;
    std::optional<LogLevel> previous_level_;
    HandlerId id_ = 0;
};

}  // namespace lib
