// Calendar fields of a moment, in local time or in UTC, and their strftime texts.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace lib {

std::tm local_calendar(std::chrono::system_clock::time_point moment);
std::tm utc_calendar(std::chrono::system_clock::time_point moment);

// `format` is a strftime format; an empty result is an empty text.
std::string format_calendar(const std::tm& fields, const char* format);

}  // namespace lib
