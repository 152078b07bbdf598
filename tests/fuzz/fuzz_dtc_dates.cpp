// Fuzzes Kestrune's readers of received times: the trade time text of a JSON value and the DTC date of a Unix time.
#include "CustomDTCClient/dtc_dates.h"
#include "fuzz_check.h"
#include "lib/json_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using custom_dtc_client::trade_time_text;
using custom_dtc_client::unix_timestamp_to_dtc_days;
using lib::Json;

// "YYYY-MM-DD HH:MM:SS" with a valid month, day and time of day.
void check_trade_time(const std::optional<std::string>& text) {
    if (!text) return;
    fuzz::check(text->size() == 19, "a trade time text of another length");
    const std::string& t = *text;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        fuzz::check(t[i] >= '0' && t[i] <= '9', "a trade time text with a non-digit");
    fuzz::check(t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':',
                "a trade time text with misplaced separators");
    const int month = std::stoi(t.substr(5, 2));
    const int day = std::stoi(t.substr(8, 2));
    fuzz::check(month >= 1 && month <= 12 && day >= 1 && day <= 31 && std::stoi(t.substr(11, 2)) < 24 &&
                    std::stoi(t.substr(14, 2)) < 60 && std::stoi(t.substr(17, 2)) < 60,
                "a trade time text out of its fields' ranges");
}

// 0001-01-01 and 10000-01-01 as DTC days.
constexpr double FIRST_DTC_DAY = -693593.0;
constexpr double END_DTC_DAY = 2958466.0;

void check_real(double unix_seconds) {
    const auto text = trade_time_text(Json(unix_seconds));
    check_trade_time(text);
    std::optional<double> days;
    try {
        days = unix_timestamp_to_dtc_days(unix_seconds);
    } catch (const std::out_of_range&) {
    }
    fuzz::check(days.has_value() == text.has_value(), "a time with a trade time text but no DTC date, or the reverse");
    if (days) fuzz::check(*days >= FIRST_DTC_DAY && *days < END_DTC_DAY, "a DTC date outside the years 1 to 9999");
}

// The C library's calendar of a whole Unix second, as "YYYY-MM-DD HH:MM:SS".
std::optional<std::string> libc_trade_time(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm fields{};
    if (gmtime_r(&t, &fields) == nullptr) return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return std::string(text);
}

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 as Unix seconds.
constexpr std::int64_t FIRST_SECOND = -62135596800;
constexpr std::int64_t LAST_SECOND = 253402300799;

// An integer time in the years 1 to 9999 gives the C library's calendar
// text, and the DTC day that holds it; outside, neither.
void check_integer(std::int64_t unix_seconds) {
    const auto text = trade_time_text(Json(unix_seconds));
    check_trade_time(text);
    const bool in_range = unix_seconds >= FIRST_SECOND && unix_seconds <= LAST_SECOND;
    fuzz::check(text.has_value() == in_range, "an integer time read outside the years 1 to 9999, or refused inside");
    if (!in_range) return;
    fuzz::check(text == libc_trade_time(unix_seconds), "a trade time text differs from the C library's calendar");
    // Exactly representable as a double, so the DTC date's whole days are exact too.
    if (unix_seconds > -(std::int64_t{1} << 53) && unix_seconds < (std::int64_t{1} << 53)) {
        const double days = unix_timestamp_to_dtc_days(static_cast<double>(unix_seconds));
        const std::int64_t since_dtc_epoch = unix_seconds + 25569LL * 86400;
        const std::int64_t whole_days = since_dtc_epoch / 86400 - (since_dtc_epoch % 86400 < 0 ? 1 : 0);
        fuzz::check(std::floor(days) == static_cast<double>(whole_days), "a DTC date on another day");
    }
}

template <typename T>
T read_bytes(const std::uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A received member, as text.
    try {
        check_trade_time(trade_time_text(lib::parse_json_strict({reinterpret_cast<const char*>(data), size})));
    } catch (const lib::JsonParseError&) {
    }
    // The same bytes as a number of each kind.
    if (size >= 8) {
        const double real = read_bytes<double>(data);
        check_real(real);
        const auto integer = read_bytes<std::int64_t>(data);
        check_integer(integer);
        // The same integer spread over the years 1 to 9999, where the calendar is.
        check_integer(FIRST_SECOND + static_cast<std::int64_t>(read_bytes<std::uint64_t>(data) %
                                                               static_cast<std::uint64_t>(LAST_SECOND - FIRST_SECOND + 1)));
        const auto integer_text = trade_time_text(Json(integer));
        check_trade_time(trade_time_text(Json(read_bytes<std::uint64_t>(data))));
        // An integer and the real of the same value give the same text.
        if (integer > -(std::int64_t{1} << 53) && integer < (std::int64_t{1} << 53))
            fuzz::check(integer_text == trade_time_text(Json(static_cast<double>(integer))),
                        "an integer and its real give different trade times");
    }
    return 0;
}
