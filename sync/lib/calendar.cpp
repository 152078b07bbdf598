#include "lib/calendar.h"

#include <stdexcept>

namespace lib {

namespace {

std::time_t to_time_t(std::chrono::system_clock::time_point moment) {
    // Whole seconds towards minus infinity, so that a moment just before a
    // second boundary does not round up into the next second.
    return static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count());
}

}  // namespace

std::tm local_calendar(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = to_time_t(moment);
    std::tm fields{};
#ifdef _WIN32
    if (localtime_s(&fields, &seconds) != 0) throw std::runtime_error("local time out of range");
#else
    if (localtime_r(&seconds, &fields) == nullptr) throw std::runtime_error("local time out of range");
#endif
    return fields;
}

std::tm utc_calendar(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = to_time_t(moment);
    std::tm fields{};
#ifdef _WIN32
    if (gmtime_s(&fields, &seconds) != 0) throw std::runtime_error("UTC time out of range");
#else
    if (gmtime_r(&seconds, &fields) == nullptr) throw std::runtime_error("UTC time out of range");
#endif
    return fields;
}

std::string format_calendar(const std::tm& fields, const char* format) {
    // The texts formed here are short; 256 bytes holds any of them.
    char buffer[256];
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
    return std::string(buffer, length);
}

}  // namespace lib
