/*
 * Builds log records and delivers them to handlers. A message that passes the Logger's threshold
 * becomes a LogRecord with name and time, and goes to the handlers in turn under the logger's
 * mutex; the stream and file handlers render it with a LogFormatter that was parsed beforehand.
 * The free functions log and basic_config work on the one root logger, while fill_template makes
 * message texts from templates. ScopedLogCapture attaches a temporary handler to the root logger
 * and collects what arrives.
 */
#include "lib/logging.h"

#include "lib/calendar.h"
#include "lib/json_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace lib {

namespace {

// One accepted spelling of a level. level_name and level_from_name search the same rows in
// opposite directions.
struct LevelNameRow {
    std::string_view name;
    LogLevel level;
};

// The first row of a level is the name it is written with.
constexpr std::array<LevelNameRow, 8> LEVEL_NAMES{{
    {"CRITICAL", LogLevel::CRITICAL},
    {"FATAL", LogLevel::CRITICAL},
    {"ERROR", LogLevel::ERROR},
    {"WARNING", LogLevel::WARNING},
    {"WARN", LogLevel::WARNING},
    {"INFO", LogLevel::INFO},
    {"DEBUG", LogLevel::DEBUG},
    {"NOTSET", LogLevel::NOTSET},
}};

std::string asctime_text(std::chrono::system_clock::time_point created) {
    // The remainder is the part below a full second: 5123 ms leaves 123. For times before the
    // epoch it can be negative.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(created.time_since_epoch()).count() % 1000;
    std::string text = format_calendar(local_calendar(created), "%Y-%m-%d %H:%M:%S");
    char tail[8];
    // Adding 1000 brings a negative remainder into 0 to 999, so -1 is written as ,999. The comma,
    // three digits and terminator fit in the buffer.
    std::snprintf(tail, sizeof tail, ",%03d", static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return text + tail;
}

// Closes the log file when the last copy of its handler goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Takes the line by value so that the line break can be added and both go out in one fwrite. The
// flush hands the line to the system at once, so it does not wait in the process's buffer.
void write_line(std::FILE* stream, std::string line) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

std::string level_name(LogLevel level) {
    for (const auto& row : LEVEL_NAMES) {
        if (row.level == level) return std::string(row.name);
    }
    return "Level " + std::to_string(static_cast<int>(level));
}

std::optional<LogLevel> level_from_name(std::string_view name) {
    for (const auto& row : LEVEL_NAMES) {
        if (row.name == name) return row.level;
    }
    return std::nullopt;
}

// Cuts the format into literal and field segments once, so that format() just walks a list and a
// bad format fails here. BASIC_FORMAT gives five segments: level name, colon, name, colon,
// message.
LogFormatter::LogFormatter(std::string_view format) {
    static constexpr std::array<std::pair<std::string_view, Field>, 5> fields{{
        {"levelname", Field::LevelName},
        {"levelno", Field::LevelNumber},
        {"name", Field::Name},
        {"message", Field::Message},
        {"asctime", Field::AscTime},
    }};
    std::string literal;
    auto flush_literal = [&] {
        // The move leaves the string in an unspecified state, so the clear() below is needed
        // before it collects text again.
        if (!literal.empty()) segments_.push_back({Field::Literal, std::move(literal)});
        literal.clear();
    };
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            literal += format[i++];
            continue;
        }
        // Handled ahead of the placeholder test, which would refuse a doubled percent sign.
        if (format.substr(i, 2) == "%%") {
            literal += '%';
            i += 2;
            continue;
        }
        const std::size_t close = format.find(")s", i);
        // Refuses a percent sign at the end, one not followed by an opening parenthesis, and a
        // field without its closing ")s". Past this point close is at least i + 2, which the key's
        // length relies on.
        if (format.substr(i, 2) != "%(" || close == std::string_view::npos) {
            throw std::invalid_argument("log format: bad placeholder at offset " + std::to_string(i));
        }
        // For "%(name)s" at offset 0, close is 6, so the key is the four characters from offset 2,
        // and scanning resumes at 8.
        const std::string_view key = format.substr(i + 2, close - i - 2);
        const auto* row = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
        if (row == fields.end()) throw std::invalid_argument("log format: unknown field '" + std::string(key) + "'");
        // The text collected before this field must enter the list first, or it would be written
        // after it.
        flush_literal();
        segments_.push_back({row->second, {}});
        i = close + 2;
    }
    // Text after the last field is still pending here.
    flush_literal();
}

// Field values are appended as they are; a percent sign inside a message is not read as a
// placeholder.
std::string LogFormatter::format(const LogRecord& record) const {
    std::string out;
    for (const auto& segment : segments_) {
        switch (segment.field) {
            case Field::Literal: out += segment.literal; break;
            case Field::LevelName: out += level_name(record.level); break;
            case Field::LevelNumber: out += std::to_string(static_cast<int>(record.level)); break;
            case Field::Name: out += record.name; break;
            case Field::Message: out += record.message; break;
            case Field::AscTime: out += asctime_text(record.created); break;
        }
    }
    return out;
}

// The handler owns its formatter but merely borrows the stream, which must stay open as long as
// the handler can be called.
LogHandler stream_handler(std::FILE* stream, LogFormatter formatter) {
    return [stream, formatter = std::move(formatter)](const LogRecord& record) {
        write_line(stream, formatter.format(record));
    };
}

LogHandler file_handler(const std::filesystem::path& path, LogFormatter formatter) {
    // Append mode creates a missing file and keeps what an existing one holds; binary mode leaves
    // the line breaks untranslated.
    std::FILE* raw = std::fopen(path.string().c_str(), "ab");
    if (raw == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot open log file " + path.string());
    }
    // std::function requires a copyable callable, so the copies of the handler share one open file
    // through this pointer.
    std::shared_ptr<std::FILE> file(raw, FileCloser{});
    return [file, formatter = std::move(formatter)](const LogRecord& record) {
        write_line(file.get(), formatter.format(record));
    };
}

Logger::Logger(std::string name, LogLevel level) : name_(std::move(name)), level_(static_cast<int>(level)) {}

// Returns a copy made under the lock, since set_name may replace the string from another thread.
std::string Logger::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Logger::set_name(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

// Ids count up from 1 and are not reused, so an outdated id cannot remove a later handler.
HandlerId Logger::add_handler(LogHandler handler) {
    std::lock_guard lock(mutex_);
    const HandlerId id = next_id_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

// An unknown id removes nothing. Handlers run under the same lock, so a call from another thread
// waits for a record in progress, and the handler is not run again afterwards.
void Logger::remove_handler(HandlerId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<HandlerId> Logger::handler_ids() const {
    std::lock_guard lock(mutex_);
    std::vector<HandlerId> ids;
    for (const auto& entry : handlers_) ids.push_back(entry.first);
    return ids;
}

void Logger::log(LogLevel level, std::string_view message) {
    // Tested before the message is copied, so a dropped record costs no allocation.
    if (!is_enabled_for(level)) return;
    emit(level, std::string(message));
}

void Logger::emit(LogLevel level, std::string&& message) {
    // emit is public and can be called without log(), so it tests the threshold itself.
    if (!is_enabled_for(level)) return;
    // Held until the last handler returns. The mutex is not recursive, which is why a handler may
    // not log to this logger.
    std::lock_guard lock(mutex_);
    const LogRecord record{level, name_, std::move(message), std::chrono::system_clock::now()};
    for (const auto& [id, handler] : handlers_) {
        // The try block sits inside the loop, so a handler that throws does not keep the record
        // from those after it.
        try {
            handler(record);
        } catch (const std::exception& e) {
            // A broken destination must not take the caller down, and the log
            // itself is what failed: standard error is all that is left.
            std::fprintf(stderr, "--- Logging error: %s ---\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "--- Logging error ---\n");
        }
    }
}

Logger& root_logger() {
    // Built on the first call, with the language guarding against concurrent construction, so it
    // also works during the start-up of other static objects.
    static Logger root("root", LogLevel::INFO);
    return root;
}

void basic_config() {
    static std::once_flag attached;
    // Concurrent first callers wait here until the handler is attached. If attaching throws, the
    // flag stays unset and a later call tries again.
    std::call_once(attached, [] { root_logger().add_handler(stream_handler(stderr, LogFormatter(BASIC_FORMAT))); });
}

bool log_enabled(LogLevel level) { return root_logger().is_enabled_for(level); }

void log(LogLevel level, std::string_view message) { root_logger().log(level, message); }

std::string real_log_text(double value) {
    // Lower-case words here differ from format_real, which would write NaN and Infinity.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return format_real(value);
}

// Scans the template once from left to right: "%s of %d%%" with 3 and 10 gives "3 of 10%".
// Inserted arguments are not scanned, so a %s inside one stays as it is.
std::string fill_template(std::string_view text, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(text.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size()) {
            const char kind = text[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Both kinds insert the prepared text unchanged. Once the arguments run out, the
            // percent sign falls through to the plain copy below and its letter follows on the
            // next pass.
            if ((kind == 's' || kind == 'd') && next < arguments.size()) {
                out += arguments[next++];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

ScopedLogCapture::ScopedLogCapture(std::optional<LogLevel> level) : sink_(std::make_shared<Sink>()) {
    // The threshold changes before the handler is attached, and the old value is remembered for
    // the destructor.
    if (level) {
        previous_level_ = root_logger().level();
        root_logger().set_level(*level);
    }
    // Captures the shared sink and not this object, so the handler's storage does not depend on
    // the capture's address. The sink has its own mutex because records() reads it without the
    // logger's lock.
    id_ = root_logger().add_handler([sink = sink_](const LogRecord& record) {
        std::lock_guard lock(sink->mutex);
        sink->records.push_back(record);
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    root_logger().remove_handler(id_);
    // Restored only if the constructor changed it. Nested captures that set a level must end in
    // reverse order, or an inner threshold would be put back last.
    if (previous_level_) root_logger().set_level(*previous_level_);
}

std::vector<LogRecord> ScopedLogCapture::records() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->records;
}

std::vector<std::string> ScopedLogCapture::messages() const {
    std::vector<std::string> out;
    // Works on the copy that records() returns, so the sink is not locked while the list is built.
    for (const auto& record : records()) out.push_back(record.message);
    return out;
}

std::vector<std::string> ScopedLogCapture::lines() const {
    const LogFormatter formatter(BASIC_FORMAT);
    std::vector<std::string> out;
    for (const auto& record : records()) out.push_back(formatter.format(record));
    return out;
}

// Drops what was collected so far; the handler stays attached and later records are still
// gathered.
void ScopedLogCapture::clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->records.clear();
}

}  // namespace lib
